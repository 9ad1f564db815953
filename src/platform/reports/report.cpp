#include "platform/reports/report.h"

#include "platform/compat/vbdates.h"
#include "platform/compat/vbnumbers.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"

#include <QDate>

namespace reports {

namespace {

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

Report::Report(ReportDefinition definition, QString path)
    : m_definition(std::move(definition)), m_path(std::move(path)) {
    m_values.resize(m_definition.parameters.size());
}

void Report::setHeadingTexts(const QString& company, const QString& address1) {
    m_company = company;
    m_address1 = address1;
}

void Report::setParameterValue(int index, const QVariant& value) {
    if (index < 0 || index >= parameterCount())
        throw ReportError(QStringLiteral("The report has no parameter field %1.").arg(index));
    const ParameterField& f = parameterField(index);
    m_filled = false;
    const bool emptyText = value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty();
    if (value.isNull() || (emptyText && f.type != ParameterType::Text)) {
        m_values[index].reset();
        return;
    }
    switch (f.type) {
    case ParameterType::Text:
        if (value.typeId() == QMetaType::QDate)
            m_values[index] = compat::shortDate(value.toDate());
        else
            m_values[index] = value.toString();
        return;
    case ParameterType::Date: {
        if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
            m_values[index] = value.toDate();
            return;
        }
        const auto d = compat::parseDateTime(value.toString());
        if (!d)
            throw ReportError(
                QStringLiteral("The value \"%1\" of parameter %2 is not a date.").arg(value.toString(), f.name));
        m_values[index] = d->date();
        return;
    }
    case ParameterType::Number: {
        bool ok = false;
        double n = value.toDouble(&ok);
        if (value.typeId() == QMetaType::QString) {
            const auto parsed = compat::toDouble(value.toString());
            ok = parsed.has_value();
            n = parsed.value_or(0);
        }
        if (!ok)
            throw ReportError(
                QStringLiteral("The value \"%1\" of parameter %2 is not a number.").arg(value.toString(), f.name));
        m_values[index] = n;
        return;
    }
    }
}

QVariant Report::parameterValue(int index) const {
    const auto& v = m_values.value(index);
    return v ? *v : QVariant();
}

QVariant Report::parameter(const QString& name) const {
    for (int i = 0; i < parameterCount(); ++i) {
        if (parameterField(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return parameterValue(i);
    }
    return {};
}

QString Report::parameterText(int index) const {
    const QVariant v = parameterValue(index);
    if (v.typeId() == QMetaType::QDate)
        return compat::shortDate(v.toDate());
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest);
    return v.toString();
}

ReportTable* Report::table(const QString& name) {
    for (ReportTable& t : m_definition.tables) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

void Report::setConnection(std::shared_ptr<db::Connection> connection) {
    m_connection = std::move(connection);
    m_filled = false;
}

void Report::logOn(ReportTable& table, const QString& database) {
    if (!m_connection || !m_connection->isOpen())
        throw ReportError(
            QStringLiteral("Report %1: log-on failed, the program has no open connection.").arg(m_definition.fileName));
    if (!db::dialect::hospitalDatabases().contains(database.toUpper()))
        throw ReportError(QStringLiteral("Report %1: log-on failed, there is no database \"%2\".")
                              .arg(m_definition.fileName, database));
    table.logOnDatabase = database;
    m_filled = false;
}

void Report::relocate(ReportTable& table, const QString& database) {
    const qsizetype dot = table.location.indexOf(u'.');
    if (dot < 0)
        throw ReportError(QStringLiteral("Table \"%1\" has the location \"%2\", which names no database part.")
                              .arg(table.name, table.location));
    table.location = database + table.location.mid(dot);
}

QString Report::statement() const {
    // {Table} becomes the table's location and :Parameter a '?' whose value boundValues() gives; quoted
    // literals and comments pass through untouched.
    const QString& sql = m_definition.sql;
    QString out;
    out.reserve(sql.size() + 64);
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == u'\'') {
            const qsizetype end = sql.indexOf(u'\'', i + 1);
            const qsizetype stop = end < 0 ? sql.size() - 1 : end;
            out += sql.mid(i, stop - i + 1);
            i = stop;
        } else if (c == u'-' && sql.mid(i, 2) == u"--") {
            const qsizetype end = sql.indexOf(u'\n', i);
            const qsizetype stop = end < 0 ? sql.size() - 1 : end;
            out += sql.mid(i, stop - i + 1);
            i = stop;
        } else if (c == u'{') {
            const qsizetype end = sql.indexOf(u'}', i);
            const QString name = end < 0 ? QString() : sql.mid(i + 1, end - i - 1).trimmed();
            const ReportTable* t = nullptr;
            for (const ReportTable& table : m_definition.tables) {
                if (table.name.compare(name, Qt::CaseInsensitive) == 0)
                    t = &table;
            }
            if (!t)
                throw ReportError(QStringLiteral("Report %1: the data set names an unknown table {%2}.")
                                      .arg(m_definition.fileName, name));
            QString location = t->location;
            if (!location.contains(u'.'))
                location = QStringLiteral(".dbo.") + location;
            if (location.startsWith(u'.'))
                location = (t->logOnDatabase.isEmpty() ? QStringLiteral("CLINICAL_AREA") : t->logOnDatabase) + location;
            out += location;
            i = end;
        } else if (c == u':' && i + 1 < sql.size() && (sql.at(i + 1).isLetter() || sql.at(i + 1) == u'_') &&
                   (i == 0 || sql.at(i - 1) != u':')) {
            qsizetype j = i + 1;
            while (j < sql.size() && isNameChar(sql.at(j)))
                ++j;
            out += u'?';
            i = j - 1;
        } else {
            out += c;
        }
    }
    return out;
}

QVariantList Report::boundValues() const {
    const QString& sql = m_definition.sql;
    QVariantList values;
    bool inQuote = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == u'\'') {
            inQuote = !inQuote;
        } else if (!inQuote && c == u'-' && sql.mid(i, 2) == u"--") {
            const qsizetype end = sql.indexOf(u'\n', i);
            i = end < 0 ? sql.size() : end;
        } else if (!inQuote && c == u':' && i + 1 < sql.size() && (sql.at(i + 1).isLetter() || sql.at(i + 1) == u'_') &&
                   (i == 0 || sql.at(i - 1) != u':')) {
            qsizetype j = i + 1;
            while (j < sql.size() && isNameChar(sql.at(j)))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            int index = -1;
            for (int p = 0; p < parameterCount(); ++p) {
                if (parameterField(p).name.compare(name, Qt::CaseInsensitive) == 0)
                    index = p;
            }
            if (index < 0)
                throw ReportError(QStringLiteral("Report %1: the data set names an unknown parameter :%2.")
                                      .arg(m_definition.fileName, name));
            values << bindValue(index);
            i = j - 1;
        }
    }
    return values;
}

QVariant Report::bindValue(int index) const {
    const QVariant v = parameterValue(index);
    if (v.typeId() == QMetaType::QDate)
        return compat::toIso(v.toDate()); // the stand-in keeps dates as ISO text
    return v;
}

void Report::fill() {
    m_filled = false;
    if (m_definition.sql.trimmed().isEmpty()) {
        m_rows = db::Recordset();
    } else {
        if (!m_connection || !m_connection->isOpen())
            throw ReportError(QStringLiteral("Report %1: there is no open connection to read its data from.")
                                  .arg(m_definition.fileName));
        m_rows = m_connection->open(statement(), boundValues());
    }
    checkFields();
    m_filled = true;
}

const db::Recordset& Report::data() {
    if (!m_filled)
        fill();
    return m_rows;
}

void Report::checkFields() const {
    if (m_definition.sql.trimmed().isEmpty())
        return;
    auto check = [this](const QString& name) {
        if (name.startsWith(u'@'))
            return;
        for (const ParameterField& p : m_definition.parameters) {
            if (p.name.compare(name, Qt::CaseInsensitive) == 0)
                return;
        }
        if (m_rows.columns().isEmpty() || m_rows.indexOf(name) >= 0)
            return;
        throw ReportError(
            QStringLiteral("Report %1: its data set has no field \"%2\".").arg(m_definition.fileName, name));
    };
    auto checkBand = [&](const Band& band) {
        for (const Row& r : band) {
            for (const Item& i : r.items) {
                if (i.kind == ItemKind::Field || i.kind == ItemKind::Sum)
                    check(i.field);
                for (const auto& p : placeholders(i.text))
                    check(p.first);
            }
        }
    };
    checkBand(m_definition.reportHeader);
    checkBand(m_definition.pageHeader);
    checkBand(m_definition.detail);
    checkBand(m_definition.reportFooter);
    checkBand(m_definition.pageFooter);
    for (const Group& g : m_definition.groups) {
        check(g.field);
        checkBand(g.header);
        checkBand(g.footer);
    }
}

} // namespace reports
