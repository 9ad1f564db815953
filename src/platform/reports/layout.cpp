// Pagination and page layout. A report is cut into pages once, recording only which band stands where;
// the elements of a page are made when the page is asked for. The cutting reads no more than each row's
// group keys, each formatted once, so its time follows the rows, and a page's layout follows what it shows.

#include "platform/compat/numberpatterns.h"
#include "platform/compat/vbdates.h"
#include "platform/compat/vbnumbers.h"
#include "platform/forms/clock.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "platform/reports/textmetrics.h"

#include <QHash>
#include <QRegularExpression>
#include <cmath>

namespace reports {

// The layout's own pieces; named rather than anonymous because PagedReport's data holds them.
namespace paging {

// What a template, field or total reads from: the row it stands on and the rows its totals cover. Page
// bands also see the page's number and the count of pages; other bands read 0 for both. A group's heading
// repeated at the top of a page its group runs on to is `continued`.
struct Scope {
    int row = -1;
    int from = 0;
    int to = 0;
    int page = 0;
    bool pageBand = false;
    bool continued = false;
};

// A template cut into literal text and placeholders once, not at every row.
struct Template {
    struct Part {
        QString text; // literal text, or the placeholder's name
        QString format;
        bool placeholder = false;
    };
    QList<Part> parts;
};

// One band placed on a page: its top line and the rows it reads. A band taller than a page's room prints
// over several pages: each placement then shows `take` of its lines from line `skip` on.
struct Placement {
    const Band* band = nullptr;
    Scope scope;
    int y = 0;
    int skip = 0;
    int take = 0;
    bool whole = true;
};

struct PagePlan {
    QList<Placement> placements;
    int bodyEnd = 0;
    int footerTop = 0;
};

// Evaluates items against the rows: fields, totals, counts and templates.
class Evaluator {
public:
    Evaluator(const Report& report, const ReportDefinition& def, const db::Recordset& rows, QDateTime printDate)
        : m_report(report), m_def(def), m_rows(rows), m_printDate(std::move(printDate)), m_measure(def.page) {}

    int column(const QString& name) const {
        auto it = m_columns.constFind(name);
        if (it == m_columns.cend())
            it = m_columns.insert(name, m_rows.indexOf(name));
        return *it;
    }

    QVariant fieldValue(const QString& name, int row) const {
        if (row < 0)
            return {};
        return m_rows.at(row, column(name));
    }

    // The elements of a band whose top stands on line y. A growing item that needs more than its line
    // prints on as many lines as it needs, and the items of the rows below it move down.
    void put(QList<Element>& out, const Band& band, const Scope& scope, int y, int pages) const {
        for (const Row& r : band) {
            if (!prints(r, scope))
                continue;
            int height = r.height;
            for (const Item& item : r.items) {
                Element e;
                e.column = item.at;
                e.line = y;
                e.width = item.width;
                e.height = r.height;
                e.align = item.align;
                e.bold = item.bold;
                e.size = item.size;
                if (item.kind == ItemKind::Line || item.kind == ItemKind::DoubleLine) {
                    e.kind = item.kind == ItemKind::Line ? Element::Kind::Line : Element::Kind::DoubleLine;
                } else {
                    e.value = rawValue(item, scope);
                    e.field = item.field;
                    e.format = formatOf(item);
                    e.text = printable(item.kind == ItemKind::Text ? evaluate(item.text, scope, pages)
                                                                   : formatValue(e.value, e.format),
                                       item.grow);
                    if (item.grow) {
                        QStringList lines = spaced(item, wrapped(item, e.text));
                        if (lines.size() > 1) {
                            e.lines = std::move(lines);
                            e.height = int(e.lines.size());
                            height = qMax(height, e.height);
                        }
                    }
                }
                out << e;
            }
            y += height;
        }
    }

    // The lines a band takes where it reads these rows: its written height, more where an item grows.
    int height(const Band& band, const Scope& scope, int pages) const {
        int h = 0;
        for (const Row& r : band) {
            if (!prints(r, scope))
                continue;
            int rowHeight = r.height;
            for (const Item& item : r.items) {
                if (!item.grow)
                    continue;
                const QString text =
                    printable(item.kind == ItemKind::Text ? evaluate(item.text, scope, pages)
                                                          : formatValue(rawValue(item, scope), formatOf(item)),
                              true);
                rowHeight = qMax(rowHeight, int(spaced(item, wrapped(item, text)).size()));
            }
            h += rowHeight;
        }
        return h;
    }

    QString evaluate(const QString& templ, const Scope& scope, int pages) const {
        const Template& t = parsed(templ);
        QString out;
        for (const Template::Part& part : t.parts) {
            if (!part.placeholder) {
                out += part.text;
                continue;
            }
            QVariant v;
            if (part.text.startsWith(u'@')) {
                v = special(part.text, scope, pages);
            } else {
                bool isParameter = false;
                for (int p = 0; p < m_report.parameterCount(); ++p) {
                    if (m_report.parameterField(p).name.compare(part.text, Qt::CaseInsensitive) == 0) {
                        isParameter = true;
                        v = m_report.parameterValue(p);
                    }
                }
                if (!isParameter)
                    v = fieldValue(part.text, scope.row);
            }
            out += formatValue(v, part.format);
        }
        return out;
    }

private:
    // Whether a row prints where the band stands: a row for later pages not on the first.
    static bool prints(const Row& row, const Scope& scope) {
        return !row.laterPagesOnly || (scope.pageBand && scope.page > 1);
    }

    // A growing item's text in the lines it prints on: as many as it needs for each to fit the item's columns,
    // by the width the page's face gives it and by its count of characters.
    QStringList wrapped(const Item& item, const QString& text) const {
        if (!text.contains(u'\n') && m_measure.fits(text, item.width, item.size, item.bold))
            return {text};
        return m_measure.wrap(text, item.width, item.size, item.bold);
    }

    // A wrapped text larger than the page's text size takes as many of the page's lines a line as its size
    // needs, each text line followed by blank ones: at one and a half times the size, every second line.
    static QStringList spaced(const Item& item, QStringList lines) {
        const int step = qMax(1, int(std::ceil(item.size - 1e-9)));
        if (lines.size() < 2 || step == 1)
            return lines;
        QStringList out;
        for (const QString& line : std::as_const(lines)) {
            out << line;
            for (int i = 1; i < step; ++i)
                out << QString();
        }
        return out;
    }

    static QString formatOf(const Item& item) {
        // A total without a format of its own is money.
        return item.kind == ItemKind::Sum && item.format.isEmpty() ? QStringLiteral("#,##0.00") : item.format;
    }

    // The number pattern a total's lines count with: the one its field prints with on the report's lines,
    // or, where the lines do not print it as a number, the total's own; empty where neither shows a number.
    QString summedFormat(const Item& sum) const {
        const QString key = sum.field.toLower() + u'\n' + sum.format;
        auto it = m_summed.constFind(key);
        if (it != m_summed.cend())
            return *it;
        const auto numberFormat = [](const QString& format) { return !format.isEmpty() && !isDateFormat(format); };
        QString format = numberFormat(formatOf(sum)) ? formatOf(sum) : QString();
        for (const Row& r : m_def.detail) {
            for (const Item& item : r.items) {
                if (item.kind == ItemKind::Field && item.field.compare(sum.field, Qt::CaseInsensitive) == 0 &&
                    numberFormat(item.format))
                    format = item.format;
            }
        }
        return *m_summed.insert(key, format);
    }

    // A field's, total's or count's value; invalid for the other items.
    QVariant rawValue(const Item& item, const Scope& scope) const {
        switch (item.kind) {
        case ItemKind::Field:
            return fieldValue(item.field, scope.row);
        case ItemKind::Sum: {
            // A total adds up its lines as they print: each rounded as its line shows it, so that what a
            // reader adds up under the column is what the total says.
            const int c = column(item.field);
            const QString format = summedFormat(item);
            double total = 0;
            for (int i = scope.from; i < scope.to; ++i)
                total += format.isEmpty() ? m_rows.at(i, c).toDouble()
                                          : compat::roundAsShown(m_rows.at(i, c).toDouble(), format);
            return total;
        }
        case ItemKind::Count:
            return scope.to - scope.from;
        case ItemKind::Text:
        case ItemKind::Line:
        case ItemKind::DoubleLine:
            break;
        }
        return {};
    }

    QVariant special(const QString& name, const Scope& scope, int pages) const {
        const QString n = name.toLower();
        if (n == u"@company")
            return m_report.company();
        if (n == u"@address1")
            return m_report.address1();
        if (n == u"@title")
            return m_def.title;
        if (n == u"@page")
            return scope.pageBand ? scope.page : 0;
        if (n == u"@pages")
            return scope.pageBand ? pages : 0;
        if (n == u"@printdate")
            return m_printDate;
        if (n == u"@recordcount")
            return m_rows.recordCount();
        if (n == u"@rownumber")
            return scope.row + 1;
        if (n == u"@continued")
            return scope.continued ? QStringLiteral(" (continued)") : QString();
        return {};
    }

    const Template& parsed(const QString& templ) const {
        auto it = m_templates.constFind(templ);
        if (it != m_templates.cend())
            return *it;
        static const QRegularExpression re(QStringLiteral(R"(\{(@?[A-Za-z_][A-Za-z0-9_]*)(?::([^}]*))?\})"));
        Template t;
        qsizetype pos = 0;
        auto matches = re.globalMatch(templ);
        while (matches.hasNext()) {
            const auto m = matches.next();
            if (m.capturedStart() > pos)
                t.parts << Template::Part{templ.mid(pos, m.capturedStart() - pos), {}, false};
            t.parts << Template::Part{m.captured(1), m.captured(2), true};
            pos = m.capturedEnd();
        }
        if (pos < templ.size())
            t.parts << Template::Part{templ.mid(pos), {}, false};
        return *m_templates.insert(templ, t);
    }

    const Report& m_report;
    const ReportDefinition& m_def;
    const db::Recordset& m_rows;
    QDateTime m_printDate;
    TextMeasure m_measure;
    mutable QHash<QString, int> m_columns;
    mutable QHash<QString, Template> m_templates;
    mutable QHash<QString, QString> m_summed; // a total's field and format: the pattern its lines count with
};

// The one pass that cuts the rows into pages: the group breaks, the bands' heights and the page breaks.
class Paginator {
public:
    Paginator(const ReportDefinition& def, const db::Recordset& rows, const Evaluator& eval, const Band& emptyBand)
        : m_def(def), m_rows(rows), m_eval(eval), m_emptyBand(emptyBand) {
        // The page footer stands as tall on every page: what it prints is the report's (the user who prints,
        // the package, the day), and its growing items take their room from the body of every page.
        m_footerHeight = qMax(m_def.bandHeight(m_def.pageFooter),
                              m_eval.height(m_def.pageFooter, pageScope(m_rows.recordCount() > 0 ? 0 : -1), 0));
    }

    // False when the progress cancelled; the pages so far are then closed and kept.
    bool run(QList<PagePlan>& pages, QList<GroupMark>& marks, const Progress& progress) {
        m_pages = &pages;
        const int n = m_rows.recordCount();
        const int levels = int(m_def.groups.size());
        QList<int> groupStart(levels, 0);
        QList<int> keyColumn(levels);
        for (int g = 0; g < levels; ++g)
            keyColumn[g] = m_eval.column(m_def.groups[g].field);
        QStringList previous(levels), current(levels), next(levels);
        m_openedAt = QList<int>(levels, 0);
        newPage(n > 0 ? 0 : -1);
        if (n == 0 && !m_def.emptyText.isEmpty())
            place(m_emptyBand, Scope{-1, 0, 0});

        // Each row's keys are formatted once: read one row ahead, so a row knows the groups it closes.
        auto keysOf = [&](int row, QStringList& keys) {
            for (int g = 0; g < levels; ++g)
                keys[g] = formatValue(m_rows.at(row, keyColumn[g]), m_def.groups[g].format);
        };
        // The first level whose key differs between two rows' keys; `levels` when none does.
        auto firstChange = [levels](const QStringList& a, const QStringList& b) {
            for (int g = 0; g < levels; ++g) {
                if (a[g] != b[g])
                    return g;
            }
            return levels;
        };
        if (n > 0)
            keysOf(0, next);
        bool complete = true;
        for (int i = 0; i < n; ++i) {
            if (progress && (i % 2048) == 0 && !progress(i, n)) {
                complete = false;
                break;
            }
            std::swap(current, next);
            if (i + 1 < n)
                keysOf(i + 1, next);
            int changed = 0;
            if (i > 0) {
                changed = firstChange(current, previous);
                for (int g = levels - 1; g >= changed; --g) {
                    m_open = g + 1;
                    place(m_def.groups[g].footer, Scope{i - 1, groupStart[g], i});
                }
            }
            // The footers that close after this row stay on its page: a total is never cut from its lines.
            const int closes = i + 1 < n ? firstChange(next, current) : 0;
            int closingHeight = 0;
            for (int g = closes; g < levels; ++g)
                closingHeight += m_def.bandHeight(m_def.groups[g].footer);
            const int detailHeight = m_eval.height(m_def.detail, Scope{i, i, i + 1}, 0);
            for (int g = changed; g < levels; ++g) {
                groupStart[g] = i;
                const Scope scope{i, i, i + 1};
                m_open = g;
                place(m_def.groups[g].header, scope, detailHeight + closingHeight);
                m_openedAt[g] = i;
                marks << GroupMark{g, printable(m_eval.evaluate(m_def.groups[g].label, scope, 0), false),
                                   int(pages.size()) - 1};
            }
            m_open = levels;
            place(m_def.detail, Scope{i, i, i + 1}, closingHeight);
            std::swap(previous, current);
        }
        if (complete) {
            if (n > 0) {
                for (int g = levels - 1; g >= 0; --g) {
                    m_open = g + 1;
                    place(m_def.groups[g].footer, Scope{n - 1, groupStart[g], n});
                }
            }
            m_open = 0;
            place(m_def.reportFooter, Scope{n - 1, 0, n});
        }
        finishPage(!complete ? m_lastRow : n > 0 ? n - 1 : -1);
        if (progress && complete)
            progress(n, n);
        return complete;
    }

private:
    Scope pageScope(int row) const {
        return Scope{row, 0, m_rows.recordCount(), m_pages ? int(m_pages->size()) : 1, true};
    }

    void putAt(const Band& band, const Scope& scope) {
        const int h = m_eval.height(band, scope, 0);
        m_pages->last().placements << Placement{&band, scope, m_y, 0, h, true};
        m_y += h;
    }

    void newPage(int row) {
        m_pages->append(PagePlan{});
        m_y = 0;
        m_headerEnd = 0;
        if (m_pages->size() == 1) {
            // A heading that grew taller than the page goes on over the next pages, each under its own page
            // heading; the first page's is then left out.
            place(m_def.reportHeader, pageScope(row));
            if (m_pages->size() > 1)
                return;
        }
        putAt(m_def.pageHeader, pageScope(row));
        // The groups the page goes on with name themselves again under the page's heading, outermost first, so
        // that no page begins in the middle of a day or a department without saying which.
        for (int g = 0; g < m_open; ++g) {
            const int opened = m_openedAt[g];
            putAt(m_def.groups[g].header, Scope{opened, opened, opened + 1, 0, false, true});
        }
        m_headerEnd = m_y;
        m_lastRow = row;
    }

    void finishPage(int row) {
        PagePlan& page = m_pages->last();
        page.bodyEnd = m_y;
        page.footerTop = m_def.page.lines - m_footerHeight;
        m_y = page.footerTop;
        putAt(m_def.pageFooter, pageScope(row));
    }

    void place(const Band& band, const Scope& scope, int keepWithNext = 0) {
        const int h = m_eval.height(band, scope, 0);
        if (h == 0)
            return;
        const int bottom = m_def.page.lines - m_footerHeight;
        if (m_y + h + keepWithNext > bottom && m_y > m_headerEnd) {
            finishPage(m_lastRow);
            newPage(scope.row);
        }
        if (scope.row >= 0)
            m_lastRow = scope.row;
        // A band taller than a whole page's room (a long text that grew) goes on over the next pages.
        int skip = 0;
        while (m_y + h - skip > bottom) {
            const int take = qMax(1, bottom - m_y);
            m_pages->last().placements << Placement{&band, scope, m_y, skip, take, false};
            skip += take;
            m_y += take;
            finishPage(m_lastRow);
            newPage(scope.row);
        }
        m_pages->last().placements << Placement{&band, scope, m_y, skip, h - skip, skip == 0};
        m_y += h - skip;
    }

    const ReportDefinition& m_def;
    const db::Recordset& m_rows;
    const Evaluator& m_eval;
    const Band& m_emptyBand;
    QList<PagePlan>* m_pages = nullptr;
    int m_footerHeight = 0;
    // The groups open where the band being placed stands (the outer m_open levels), and the row each of them
    // began on: their headings are repeated on a new page.
    int m_open = 0;
    QList<int> m_openedAt;
    int m_headerEnd = 0;
    int m_y = 0;
    int m_lastRow = -1;
};

Band emptyTextBand(const ReportDefinition& def) {
    Row row;
    Item item;
    item.width = def.page.columns;
    item.text = def.emptyText;
    item.align = Align::Center;
    row.items << item;
    return {row};
}

} // namespace paging

using namespace paging;

struct PagedReport::Data {
    explicit Data(Report& r)
        : def(r.definition()), rows(r.data()), eval(r, def, rows, Clock::now()), emptyBand(emptyTextBand(def)) {}
    // Copies: the bands placed on the pages point into them, whatever happens to the report's own.
    const ReportDefinition def;
    const db::Recordset rows;
    Evaluator eval;
    const Band emptyBand;
    QList<PagePlan> pages;
    QList<GroupMark> marks;
    bool cancelled = false;
};

PagedReport::PagedReport(Report& report, const Progress& progress) : d(std::make_unique<Data>(report)) {
    Paginator paginator(d->def, d->rows, d->eval, d->emptyBand);
    d->cancelled = !paginator.run(d->pages, d->marks, progress);
}

PagedReport::~PagedReport() = default;

bool PagedReport::cancelled() const {
    return d->cancelled;
}

int PagedReport::pageCount() const {
    return int(d->pages.size());
}

const PageSetup& PagedReport::setup() const {
    return d->def.page;
}

QString PagedReport::title() const {
    return d->def.title;
}

const QList<GroupMark>& PagedReport::marks() const {
    return d->marks;
}

Page PagedReport::page(int index) const {
    Page page;
    if (index < 0 || index >= d->pages.size())
        return page;
    const PagePlan& plan = d->pages[index];
    page.bodyEnd = plan.bodyEnd;
    page.footerTop = plan.footerTop;
    const int pages = pageCount();
    for (const Placement& p : plan.placements) {
        if (p.whole) {
            d->eval.put(page.elements, *p.band, p.scope, p.y, pages);
            continue;
        }
        // The part of a band that falls on this page: its lines from `skip` on, `take` of them.
        QList<Element> band;
        d->eval.put(band, *p.band, p.scope, p.y - p.skip, pages);
        const int top = p.y;
        const int bottom = p.y + p.take;
        for (Element& e : band) {
            if (!e.lines.isEmpty()) {
                const int first = qMax(e.line, top);
                const int last = qMin(e.line + int(e.lines.size()), bottom);
                if (first >= last)
                    continue;
                e.lines = e.lines.mid(first - e.line, last - first);
                e.line = first;
                e.height = last - first;
            } else if (e.line < top || e.line >= bottom) {
                continue;
            }
            page.elements << e;
        }
    }
    return page;
}

Document PagedReport::document() const {
    Document doc;
    doc.setup = d->def.page;
    doc.title = d->def.title;
    doc.marks = d->marks;
    doc.pages.reserve(pageCount());
    for (int p = 0; p < pageCount(); ++p)
        doc.pages << page(p);
    return doc;
}

Document layOut(Report& report) {
    return PagedReport(report).document();
}

QList<Element> layOutBand(Report& report, const Band& band, int row, int from, int to) {
    const Evaluator eval(report, report.definition(), report.data(), Clock::now());
    QList<Element> out;
    eval.put(out, band, Scope{row, from, to, 1, true}, 0, 1);
    return out;
}

bool isDateFormat(const QString& format) {
    return format.contains(u"yy", Qt::CaseInsensitive) || format.contains(u"dd", Qt::CaseInsensitive) ||
           format.contains(u"hh", Qt::CaseInsensitive) || format.contains(u"mmmm", Qt::CaseInsensitive);
}

QString formatValue(const QVariant& value, const QString& format) {
    if (value.isNull() || !value.isValid())
        return {};
    if (format.isEmpty()) {
        switch (value.typeId()) {
        case QMetaType::Double:
            return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
        case QMetaType::QDate:
            return compat::shortDate(value.toDate());
        case QMetaType::QDateTime:
            return compat::generalDate(value.toDateTime());
        default:
            return value.toString();
        }
    }
    if (isDateFormat(format)) {
        // A stored text is formatted from its fields: no QDateTime, whose local-time reckoning costs more.
        if (value.typeId() == QMetaType::QString) {
            const auto parts = compat::parseDateParts(value.toString());
            return parts ? compat::formatDate(parts->date, parts->time, format) : value.toString();
        }
        const auto d = asDate(value);
        return d ? compat::formatDate(*d, format) : value.toString();
    }
    const auto n = asNumber(value);
    return n ? compat::formatNumber(*n, format) : value.toString();
}

std::optional<QDateTime> asDate(const QVariant& value) {
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    return compat::parseDateTime(value.toString());
}

std::optional<double> asNumber(const QVariant& value) {
    if (value.typeId() == QMetaType::QString)
        return compat::toDouble(value.toString());
    bool ok = false;
    const double n = value.toDouble(&ok);
    return ok ? std::optional<double>(n) : std::nullopt;
}

} // namespace reports
