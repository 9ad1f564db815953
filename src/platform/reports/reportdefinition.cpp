#include "platform/reports/reportdefinition.h"

#include "platform/db/cashiercolumns.h"
#include "platform/db/sqlscanner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QRegularExpression>

namespace reports {

namespace {

[[noreturn]] void fail(const QString& file, const QString& what) {
    throw ReportError(QStringLiteral("Report %1: %2").arg(file.isEmpty() ? QStringLiteral("definition") : file, what));
}

QString joinedText(const QJsonValue& v) {
    if (v.isArray()) {
        QStringList lines;
        for (const QJsonValue& line : v.toArray())
            lines << line.toString();
        return lines.join(u'\n');
    }
    return v.toString();
}

// A file's text without its '#' comment lines, kept blank so that line numbers stay right.
QString withoutComments(const QString& text) {
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        if (line.trimmed().startsWith(u'#'))
            line.clear();
    }
    return lines.join(u'\n');
}

// The program's own reading of the cashier's paid lines (cashiercolumns.h) as shared rules, so that a report
// reads a receipt as every window does, the rule written once: CashierLineKept (not revoked by the cashier,
// however the mark is stored), CashierLineRequestable (a line that can become a request: no void, line a void
// cancelled, adjustment or line of no quantity), CashierPaidQuantity and CashierPaidAmount (what the line
// holds once the cashier's voids in part are taken off it). A report that uses them names the cashier's
// table Assessment.
QString builtInRule(const QString& name) {
    static const QHash<QString, QString> rules = [] {
        const QString row = QStringLiteral("{row}");
        const auto ownTable = [](QString sql) {
            return sql.replace(QStringLiteral("BILLING..tbCashAssessment"), QStringLiteral("{Assessment}"));
        };
        return QHash<QString, QString>{
            {QStringLiteral("cashierlinekept"), ownTable(db::cashier::notRevoked(row))},
            {QStringLiteral("cashierlinerequestable"), ownTable(db::cashier::paidLineOffered(row))},
            {QStringLiteral("cashierpaidquantity"), ownTable(db::cashier::paidQuantity(row))},
            {QStringLiteral("cashierpaidamount"), ownTable(db::cashier::paidAmount(row))}};
    }();
    return rules.value(name.toLower());
}

// A rule that several reports share (which request line is a cash patient's) is written once, in the folder
// Shared beside the report files: {Rule(alias)} in a data set stands for the condition or value of
// Shared/Rule.sql, in parentheses, with the alias given for its {row}. A rule may use another. Literals and
// comments are left alone; {Table} stays for the report to point at its table when it is opened.
QString withSharedRules(const QString& sql, const QString& rulesFolder, const QString& file, const QString& row = {},
                        int depth = 0) {
    if (depth > 8)
        fail(file, QStringLiteral("the shared rules use each other without end"));
    const QList<db::sql::Token> t = db::sql::scan(sql);
    QString out;
    out.reserve(sql.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const auto symbol = [&](qsizetype at, QStringView s) { return at < t.size() && t[at].isSymbol(s); };
        const auto word = [&](qsizetype at) { return at < t.size() && t[at].kind == db::sql::Kind::Word; };
        if (!row.isEmpty() && symbol(i, u"{") && word(i + 1) && t[i + 1].isWord(u"row") && symbol(i + 2, u"}")) {
            out += row;
            i += 2;
        } else if (symbol(i, u"{") && word(i + 1) && symbol(i + 2, u"(") && word(i + 3) && symbol(i + 4, u")") &&
                   symbol(i + 5, u"}")) {
            const QString name = t[i + 1].text;
            const QString alias = row.isEmpty() || !t[i + 3].isWord(u"row") ? t[i + 3].text : row;
            QString rule = builtInRule(name);
            if (rule.isEmpty()) {
                QFile f(QDir(rulesFolder).filePath(name + QStringLiteral(".sql")));
                if (rulesFolder.isEmpty() || !f.open(QIODevice::ReadOnly))
                    fail(file, QStringLiteral("the data set uses the shared rule {%1(%2)}, which is not found in %3")
                                   .arg(name, alias, QDir::toNativeSeparators(rulesFolder)));
                rule = withoutComments(QString::fromUtf8(f.readAll())).trimmed();
            }
            out += u'(' + withSharedRules(rule, rulesFolder, file, alias, depth + 1) + u')';
            i += 5;
        } else {
            out += t[i].text;
        }
    }
    return out;
}

Align alignOf(const QString& file, const QString& text) {
    const QString a = text.toLower();
    if (a.isEmpty() || a == u"left")
        return Align::Left;
    if (a == u"right")
        return Align::Right;
    if (a == u"center" || a == u"centre")
        return Align::Center;
    fail(file, QStringLiteral("unknown alignment \"%1\"").arg(text));
}

Item itemOf(const QString& file, const QJsonObject& o, int columns) {
    Item item;
    item.at = o.value(u"at").toInt(0);
    item.width = o.value(u"width").toInt(columns - item.at);
    item.align = alignOf(file, o.value(u"align").toString());
    item.bold = o.value(u"bold").toBool(false);
    item.size = o.value(u"size").toDouble(1.0);
    item.format = o.value(u"format").toString();
    if (o.contains(u"line")) {
        item.kind = o.value(u"line").toString() == u"double" ? ItemKind::DoubleLine : ItemKind::Line;
    } else if (o.contains(u"field")) {
        item.kind = ItemKind::Field;
        item.field = o.value(u"field").toString();
        item.caption = o.value(u"caption").toString(item.field);
    } else if (o.contains(u"sum")) {
        item.kind = ItemKind::Sum;
        item.field = o.value(u"sum").toString();
    } else if (o.contains(u"count")) {
        item.kind = ItemKind::Count;
    } else if (o.contains(u"text")) {
        item.kind = ItemKind::Text;
        item.text = o.value(u"text").toString();
    } else {
        fail(file, QStringLiteral("an item needs one of text, field, sum, count or line"));
    }
    item.grow = o.value(u"grow").toBool(false);
    if (item.grow && item.kind != ItemKind::Text && item.kind != ItemKind::Field)
        fail(file, QStringLiteral("only a text or a field can grow"));
    if (item.at < 0 || item.width <= 0 || item.at + item.width > columns)
        fail(file, QStringLiteral("an item at column %1, %2 wide, leaves the page's %3 columns")
                       .arg(item.at)
                       .arg(item.width)
                       .arg(columns));
    return item;
}

Band bandOf(const QString& file, const QJsonValue& v, int columns) {
    Band band;
    for (const QJsonValue& r : v.toArray()) {
        Row row;
        QJsonArray items;
        if (r.isObject()) {
            row.height = qMax(1, r.toObject().value(u"height").toInt(1));
            items = r.toObject().value(u"items").toArray();
            const QString pages = r.toObject().value(u"pages").toString();
            if (!pages.isEmpty() && pages != u"later")
                fail(file, QStringLiteral("a row prints on \"later\" pages or on every page, not on \"%1\"").arg(pages));
            row.laterPagesOnly = pages == u"later";
        } else if (r.isArray()) {
            items = r.toArray();
        } else {
            fail(file, QStringLiteral("a band's row must be a list of items"));
        }
        for (const QJsonValue& i : items)
            row.items << itemOf(file, i.toObject(), columns);
        band << row;
    }
    return band;
}

ParameterType typeOf(const QString& file, const QString& text) {
    const QString t = text.toLower();
    if (t.isEmpty() || t == u"text")
        return ParameterType::Text;
    if (t == u"date")
        return ParameterType::Date;
    if (t == u"number")
        return ParameterType::Number;
    fail(file, QStringLiteral("unknown parameter type \"%1\"").arg(text));
}

ParameterDefault defaultOf(const QString& file, const QString& text, ParameterType type) {
    const QString d = text.toLower();
    if (d.isEmpty())
        return ParameterDefault::None;
    if (d == u"today" && type == ParameterType::Date)
        return ParameterDefault::Today;
    if (d == u"user" && type == ParameterType::Text)
        return ParameterDefault::User;
    fail(file, QStringLiteral("a parameter cannot default to \"%1\" (a date may default to today, a text to "
                              "user)")
                   .arg(text));
}

} // namespace

int ReportDefinition::bandHeight(const Band& band) const {
    int h = 0;
    for (const Row& r : band)
        h += r.height;
    return h;
}

QList<Item> ReportDefinition::detailFields() const {
    QList<Item> out;
    for (const Row& r : detail) {
        for (const Item& i : r.items) {
            if (i.kind == ItemKind::Field)
                out << i;
        }
    }
    return out;
}

QList<QPair<QString, QString>> placeholders(const QString& templ) {
    static const QRegularExpression re(QStringLiteral(R"(\{(@?[A-Za-z_][A-Za-z0-9_]*)(?::([^}]*))?\})"));
    QList<QPair<QString, QString>> out;
    auto it = re.globalMatch(templ);
    while (it.hasNext()) {
        const auto m = it.next();
        out.append({m.captured(1), m.captured(2)});
    }
    return out;
}

ReportDefinition parseDefinition(const QString& text, const QString& fileName, const QString& rulesFolder) {
    // '#' lines are the file's own comments; JSON has none, so they are blanked before parsing.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(withoutComments(text).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        fail(fileName,
             QStringLiteral("not a readable definition (%1 at offset %2)").arg(error.errorString()).arg(error.offset));
    const QJsonObject o = doc.object();

    ReportDefinition d;
    d.fileName = fileName;
    d.title = o.value(u"title").toString();
    const QJsonObject page = o.value(u"page").toObject();
    d.page.size = page.value(u"size").toString(d.page.size);
    d.page.landscape = page.value(u"orientation").toString().compare(u"landscape", Qt::CaseInsensitive) == 0;
    d.page.columns = page.value(u"columns").toInt(d.page.columns);
    d.page.lines = page.value(u"lines").toInt(d.page.lines);
    if (d.page.columns < 20 || d.page.lines < 10)
        fail(fileName, QStringLiteral("the page needs at least 20 columns and 10 lines"));

    for (const QJsonValue& v : o.value(u"parameters").toArray()) {
        const QJsonObject p = v.toObject();
        ParameterField f;
        f.name = p.value(u"name").toString();
        f.type = typeOf(fileName, p.value(u"type").toString());
        f.prompt = p.value(u"prompt").toString(f.name);
        f.fallback = defaultOf(fileName, p.value(u"default").toString(), f.type);
        if (f.name.isEmpty())
            fail(fileName, QStringLiteral("a parameter without a name"));
        d.parameters << f;
    }
    static const QRegularExpression location(QStringLiteral(R"(^[A-Za-z0-9_.]+$)"));
    for (const QJsonValue& v : o.value(u"tables").toArray()) {
        const QJsonObject t = v.toObject();
        ReportTable table;
        table.name = t.value(u"name").toString();
        table.location = t.value(u"location").toString();
        table.relocatable = t.value(u"relocate").toBool(true);
        // The location becomes part of the statement's text, so it may only be a name.
        if (table.name.isEmpty() || !location.match(table.location).hasMatch())
            fail(fileName, QStringLiteral("table \"%1\" needs a name and a location such as "
                                          "CLINICAL_AREA.dbo.tbName")
                               .arg(table.name));
        d.tables << table;
    }
    d.sql = withSharedRules(joinedText(o.value(u"data")), rulesFolder, fileName);
    d.emptyText = o.value(u"emptyText").toString();
    const int cols = d.page.columns;
    d.reportHeader = bandOf(fileName, o.value(u"reportHeader"), cols);
    d.pageHeader = bandOf(fileName, o.value(u"pageHeader"), cols);
    for (const QJsonValue& v : o.value(u"groups").toArray()) {
        const QJsonObject g = v.toObject();
        Group group;
        group.field = g.value(u"field").toString();
        group.format = g.value(u"format").toString();
        group.label = g.value(u"label").toString(QStringLiteral("{%1}").arg(group.field));
        group.caption = g.value(u"caption").toString();
        if (group.field.isEmpty())
            fail(fileName, QStringLiteral("a group without a field"));
        group.header = bandOf(fileName, g.value(u"header"), cols);
        group.footer = bandOf(fileName, g.value(u"footer"), cols);
        d.groups << group;
    }
    d.detail = bandOf(fileName, o.value(u"detail"), cols);
    d.reportFooter = bandOf(fileName, o.value(u"reportFooter"), cols);
    d.pageFooter = bandOf(fileName, o.value(u"pageFooter"), cols);
    // Only the page's heading knows which page it stands on.
    QList<const Band*> others{&d.reportHeader, &d.detail, &d.reportFooter, &d.pageFooter};
    for (const Group& g : d.groups)
        others << &g.header << &g.footer;
    for (const Band* band : others) {
        for (const Row& r : *band) {
            if (r.laterPagesOnly)
                fail(fileName, QStringLiteral("only a row of the page heading prints on later pages alone"));
        }
    }
    if (d.bandHeight(d.reportHeader) + d.bandHeight(d.pageHeader) + d.bandHeight(d.pageFooter) +
            d.bandHeight(d.detail) >
        d.page.lines)
        fail(fileName, QStringLiteral("the headings, a detail row and the page footer do not fit on a page"));
    return d;
}

namespace {

// What a definition is read from: the report file's text and the shared rules' files as they are.
struct Source {
    QByteArray text;
    QMap<QString, QByteArray> rules;
    bool operator==(const Source&) const = default;
};

QMap<QString, QByteArray> rulesIn(const QString& rulesFolder) {
    QMap<QString, QByteArray> rules;
    const QDir dir(rulesFolder);
    for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
        QFile f(dir.filePath(name));
        rules.insert(name, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return rules;
}

} // namespace

ReportDefinition loadDefinition(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Report file not found: %1").arg(path));
    const QFileInfo file(path);
    const QString rulesFolder = file.dir().filePath(QStringLiteral("Shared"));
    Source source{f.readAll(), rulesIn(rulesFolder)};
    // A report opened again (the census at each launch) is not read again while its file and the shared rules
    // are as they were: reading one cost the census launch more than its data set, and the memory the
    // reading took and let go of went back to the system each time, to be taken and faulted in again.
    static QMutex lock;
    static QHash<QString, std::pair<Source, ReportDefinition>> read;
    constexpr qsizetype kKept = 200;
    {
        const QMutexLocker l(&lock);
        const auto it = read.constFind(path);
        if (it != read.constEnd() && it->first == source)
            return it->second;
    }
    ReportDefinition d = parseDefinition(QString::fromUtf8(source.text), file.fileName(), rulesFolder);
    const QMutexLocker l(&lock);
    if (read.size() >= kKept)
        read.clear();
    read.insert(path, {std::move(source), d});
    return d;
}

} // namespace reports
