/*
 * Exports a report to an .xlsx workbook through libxlsxwriter, whose functions are resolved at run
 * time into a table that is built once, on first use. exportXlsx checks the target folder and the
 * library, then creates the workbook under a dot-prefixed temporary name beside the target and
 * sets its title and company. It hands the workbook to SheetWriter, which adds one worksheet and
 * writes the heading, the caption row, one row per record and the footer, all at one shared row
 * cursor. SheetWriter keeps only the first failed write and carries on. exportXlsx then closes the
 * workbook, throws on that failure or on a close error, and only after that renames the temporary
 * file over the target.
 */
#include "platform/reports/xlsxexport.h"

#include "platform/compat/dynamiclibrary.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMap>
#include <QUuid>
#include <xlsxwriter.h>

namespace reports {

namespace {

// The spreadsheet library, loaded at the first export: a run that exports nothing maps none of it, nor the
// zip and crypto libraries it brings. Its functions under their own names: m_lxw.workbook_new(...).
// clang-format off
#define PULMO_XLSX_FUNCTIONS(F)                                                                                      \
    F(workbook_new)                                                                                                  \
    F(workbook_set_properties)                                                                                       \
    F(workbook_add_worksheet)                                                                                        \
    F(workbook_add_format)                                                                                           \
    F(workbook_close)                                                                                                \
    F(worksheet_set_column)                                                                                          \
    F(worksheet_freeze_panes)                                                                                        \
    F(worksheet_repeat_rows)                                                                                         \
    F(worksheet_set_landscape)                                                                                       \
    F(worksheet_write_string)                                                                                        \
    F(worksheet_write_number)                                                                                        \
    F(worksheet_write_datetime)                                                                                      \
    F(format_set_num_format)                                                                                         \
    F(format_set_bold)                                                                                               \
    F(format_set_font_size)                                                                                          \
    F(format_set_bottom)                                                                                             \
    F(lxw_strerror)
// clang-format on

struct XlsxLibrary {
// Each listed function becomes a pointer member typed from the header's own declaration, so a call
// that does not match the library's signature fails to compile; each pointer stays nullptr until
// it is resolved.
#define PULMO_XLSX_MEMBER(name) decltype(&::name) name = nullptr;
    PULMO_XLSX_FUNCTIONS(PULMO_XLSX_MEMBER)
#undef PULMO_XLSX_MEMBER
    QString failure; // empty when every function was found
};

// The function-local static is initialised once, so the library is opened and resolved at most
// once per process. A failed load is remembered as well, and every later export reports the same
// failure without trying again.
const XlsxLibrary& xlsxLibrary() {
    static const XlsxLibrary loaded = [] {
        compat::DynamicLibrary library(PULMO_XLSXWRITER_SONAME);
        XlsxLibrary table;
#define PULMO_XLSX_RESOLVE(name) library.resolve(table.name, #name);
        PULMO_XLSX_FUNCTIONS(PULMO_XLSX_RESOLVE)
#undef PULMO_XLSX_RESOLVE
        table.failure = library.failure();
        return table;
    }();
    return loaded;
}

// The report's date patterns in the workbook's own notation.
QString excelDateFormat(const QString& format) {
    // Keys are the report's patterns in lower case, values the workbook's, where only the AM/PM
    // marker differs in case or spelling.
    static const QHash<QString, QString> known{
        {QStringLiteral("mm/dd/yyyy"), QStringLiteral("mm/dd/yyyy")},
        {QStringLiteral("hh:mmam/pm"), QStringLiteral("hh:mmAM/PM")},
        {QStringLiteral("hh:mm ampm"), QStringLiteral("hh:mm AM/PM")},
        {QStringLiteral("mm/dd/yyyy hh:mm:ss ampm"), QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM")},
        {QStringLiteral("yyyy.mm.dd.hh.mm.ss"), QStringLiteral("yyyy.mm.dd.hh.mm.ss")},
        {QStringLiteral("mm/dd/yyyy hh:mm"), QStringLiteral("mm/dd/yyyy hh:mm")},
        {QStringLiteral("mmmm dd, yyyy"), QStringLiteral("mmmm dd, yyyy")},
        {QStringLiteral("yyyy-mm-dd"), QStringLiteral("yyyy-mm-dd")},
    };
    // The lookup trims and lower-cases its input, so " HH:MM AMPM" matches "hh:mm ampm" and
    // becomes "hh:mm AM/PM". Any pattern not in the table falls back to "mm/dd/yyyy", so a date
    // cell always gets some date format.
    return known.value(format.trimmed().toLower(), QStringLiteral("mm/dd/yyyy"));
}

// The report's number patterns in the workbook's own notation: the same decimals and grouping, and always
// a whole digit, so that nothing shows as "0.00" rather than ".00".
QString excelNumberFormat(const QString& format) {
    const qsizetype point = format.indexOf(u'.');
    // Counts every character after the first point: for "#,##0.00" the point is at index 5 of 8
    // characters, so decimals is 2.
    const qsizetype decimals = point < 0 ? 0 : format.size() - point - 1;
    // Decimals shown only where they are not trailing zeros (a part of an item, "0.###"): the workbook's
    // own General writes 2.5 and 3 as the report does, where its "0.###" would write "3.".
    if (point >= 0 && format.mid(point + 1).contains(u'#'))
        return QStringLiteral("General");
    // Grouping is carried over only as the presence of a comma. "#,##0.00" gives "#,##0" plus
    // ".00", and "###" gives "0".
    QString out = format.contains(u',') ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0)
        out += u'.' + QString(decimals, u'0');
    return out;
}

// Turns each character the workbook forbids in a sheet name into a space, then trims and cuts the
// result to 31 characters. For example "A/B: [x]" becomes "A B   x". A title that is empty, or
// holds only forbidden characters and spaces, becomes "Report".
QString sheetName(const QString& title) {
    QString name = title;
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    for (QChar& c : name) {
        if (forbidden.contains(c))
            c = u' ';
    }
    name = name.trimmed().left(31);
    return name.isEmpty() ? QStringLiteral("Report") : name;
}

// A column of the sheet: a group's label (where the group asks for a column) or a field of the detail.
struct Column {
    QString caption;
    // Set to 12 for a group column and to the item's width for a detail column; write() adds 2 and
    // clamps the result to 8–60 when it sizes the sheet column.
    int width = 10;
    int group = -1; // the group whose label fills the column
    Item item;      // the detail's field, when group < 0
};

// Fills one worksheet of a workbook it does not own. m_row is the next zero-based row to write;
// every write goes there, and each line or table row moves it on, so the order of the writing
// steps decides the layout.
class SheetWriter {
public:
    // Adds the worksheet at construction. Group columns come first, but only for groups with a
    // caption, so a sheet column index is not a group index.
    SheetWriter(const XlsxLibrary& lxw, Report& report, lxw_workbook* workbook)
        : m_lxw(lxw), m_report(report), m_def(report.definition()), m_rows(report.data()), m_workbook(workbook) {
        const QByteArray sheet = sheetName(report.title()).toUtf8();
        m_sheet = m_lxw.workbook_add_worksheet(workbook, sheet.constData());
        for (int g = 0; g < m_def.groups.size(); ++g) {
            if (!m_def.groups[g].caption.isEmpty())
                m_columns << Column{m_def.groups[g].caption, 12, g, {}};
        }
        for (const Item& item : m_def.detailFields())
            m_columns << Column{item.caption, item.width, -1, item};
    }

    // Heading, blank row, captions, data rows and footer are written in that order, each starting
    // at m_row and leaving it on the next free row.
    void write() {
        const int n = m_rows.recordCount();
        writeHeading();
        ++m_row; // a blank row between the heading and the table

        const lxw_row_t captions = m_row;
        for (int c = 0; c < m_columns.size(); ++c) {
            const Column& column = m_columns[c];
            // Captions are bold and carry a thin bottom border, which style() gives them through
            // its heading flag.
            writeText(c, column.caption, style({}, true, 1.0, true));
            // For example, an item width of 5 gives 7, clamped up to 8; a width of 70 gives 72,
            // clamped down to 60.
            m_lxw.worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c), qBound(8, column.width + 2, 60), nullptr);
        }
        // Freezes every row above the first data row, so the heading and captions stay in view
        // while scrolling; the caption row also repeats on each printed page.
        m_lxw.worksheet_freeze_panes(m_sheet, captions + 1, 0);
        m_lxw.worksheet_repeat_rows(m_sheet, captions, captions);
        if (m_def.page.landscape)
            m_lxw.worksheet_set_landscape(m_sheet);
        ++m_row;

        // With no records, the definition's empty text goes into column A of the first data row
        // and moves the cursor on; the record loop then writes nothing.
        if (n == 0 && !m_def.emptyText.isEmpty())
            writeLine(m_def.emptyText, nullptr);
        for (int r = 0; r < n; ++r, ++m_row) {
            for (int c = 0; c < m_columns.size(); ++c) {
                const Column& column = m_columns[c];
                if (column.group >= 0)
                    writeText(c, groupLabel(column.group, r), nullptr);
                else
                    writeValue(c, m_rows.at(r, m_rows.indexOf(column.item.field)), column.item.format, false);
            }
        }
        // The footer follows the last data row directly, with no blank row between them.
        writeFooter(n);
    }

private:
    // The report's own heading, line by line as it prints; a report without one is named by its title,
    // the hospital and its parameters.
    void writeHeading() {
        const int n = m_rows.recordCount();
        const QList<Element> elements = layOutBand(m_report, m_def.reportHeader, n > 0 ? 0 : -1, 0, n);
        // Text elements are grouped by line number. QMap keeps the lines in ascending order, so
        // they come out top to bottom. Blank texts are dropped, so a header band holding only
        // empty fields counts as no heading.
        QMap<int, QList<Element>> lines;
        for (const Element& e : elements) {
            if (e.kind == Element::Kind::Text && !e.text.trimmed().isEmpty())
                lines[e.line] << e;
        }
        if (lines.isEmpty()) {
            writeLine(m_def.title, style({}, true, 1.4, false));
            // The company and the first address line are written only when they are non-empty.
            for (const QString& text : {m_report.company(), m_report.address1()}) {
                if (!text.isEmpty())
                    writeLine(text, nullptr);
            }
            for (int p = 0; p < m_report.parameterCount(); ++p) {
                // Only parameters that have a value are listed, each as "prompt: text" in column
                // A.
                if (m_report.hasValue(p))
                    writeLine(m_report.parameterField(p).prompt + QStringLiteral(": ") + m_report.parameterText(p),
                              nullptr);
            }
            return;
        }
        // All elements of one line go into a single cell, joined by three spaces. The line is bold
        // if any of its elements is, and takes the largest size, which style() turns into 14
        // points from 1.4 and 12 from 1.2.
        for (const QList<Element>& line : std::as_const(lines)) {
            QStringList texts;
            bool bold = false;
            double size = 1.0;
            for (const Element& e : line) {
                texts << e.text.trimmed();
                bold = bold || e.bold;
                size = qMax(size, e.size);
            }
            writeLine(texts.join(QStringLiteral("   ")), style({}, bold, size, false));
        }
    }

    // The report's closing totals, each under the column it sums or, for a label or a count, under the
    // column it stands over on paper.
    void writeFooter(int n) {
        // The footer band is laid out against the last record; with no records that index is -1.
        const QList<Element> elements = layOutBand(m_report, m_def.reportFooter, n - 1, 0, n);
        QMap<int, QList<Element>> lines;
        for (const Element& e : elements) {
            if (e.kind == Element::Kind::Text && !e.text.trimmed().isEmpty())
                lines[e.line] << e;
        }
        for (const QList<Element>& line : std::as_const(lines)) {
            // The taken flags are reset for each footer line, so two elements of the same line
            // never share a column, while different lines may reuse one.
            QList<bool> taken(m_columns.size(), false);
            for (const Element& e : line) {
                const int c = columnFor(e, taken);
                // An element that columnFor places nowhere is dropped from the sheet.
                if (c < 0)
                    continue;
                taken[c] = true;
                // A valid value goes in through writeValue as a number or a date; a label, which
                // has only text, goes in as its trimmed text.
                if (e.value.isValid())
                    writeValue(c, e.value, e.format, e.bold);
                else
                    writeText(c, e.text.trimmed(), style({}, e.bold, 1.0, false));
            }
            // Each footer line takes a row, even when all of its elements were dropped.
            ++m_row;
        }
    }

    // Scores each free detail column for the element. A case-insensitive field match scores 10000
    // and beats any position. Overlapping character spans score 1000 plus the overlap. Otherwise
    // the score is 999 minus the gaps between the spans' edges, so the nearest column wins.
    // Example for an element at 40, width 10: a column at 45, width 12 overlaps by 5 and scores
    // 1005; a column at 60, width 5 scores 999−10−20=969. Only a strictly higher score replaces
    // the best, so ties go to the leftmost column.
    int columnFor(const Element& e, const QList<bool>& taken) const {
        if (m_columns.isEmpty())
            return -1;
        int best = -1;
        int bestScore = -1;
        for (int c = 0; c < m_columns.size(); ++c) {
            const Column& column = m_columns[c];
            // Group columns hold labels, never totals, so they are never chosen.
            if (taken[c] || column.group >= 0)
                continue;
            int score = 0;
            if (!e.field.isEmpty() && column.item.field.compare(e.field, Qt::CaseInsensitive) == 0) {
                score = 10000;
            } else {
                const int overlap =
                    qMin(e.column + e.width, column.item.at + column.item.width) - qMax(e.column, column.item.at);
                // Beside every column: the nearest one.
                score = overlap > 0
                            ? 1000 + overlap
                            : 999 - qAbs(column.item.at - (e.column + e.width)) - qAbs(e.column - column.item.at);
            }
            if (score > bestScore) {
                best = c;
                bestScore = score;
            }
        }
        return best;
    }

    // Lays out a band of a single item holding the group's label expression, as wide as the page,
    // against this one record, and takes the first element's trimmed text; an empty layout gives
    // an empty cell.
    QString groupLabel(int group, int row) {
        Item label;
        label.width = m_def.page.columns;
        label.text = m_def.groups[group].label;
        const QList<Element> e = layOutBand(m_report, Band{Row{1, {label}}}, row, row, row + 1);
        return e.isEmpty() ? QString() : e.first().text.trimmed();
    }

    // Writes in column A and always moves on one row, whether or not the write succeeded.
    void writeLine(const QString& text, lxw_format* format) {
        writeText(0, text, format);
        ++m_row;
    }

    // The library takes UTF-8 C strings. An over-long text gets its own message giving its length;
    // any other error goes through check().
    void writeText(int column, const QString& text, lxw_format* format) {
        const QByteArray utf8 = text.toUtf8();
        const lxw_error result =
            m_lxw.worksheet_write_string(m_sheet, m_row, lxw_col_t(column), utf8.constData(), format);
        if (result == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
            failWith(QStringLiteral("a text of %1 characters is longer than a workbook cell holds (32,767 characters).")
                         .arg(QLocale::c().toString(text.size())));
        else
            check(result);
    }

    // The first write that did not go into the sheet: a workbook missing a value is no export.
    void check(lxw_error result) {
        if (result != LXW_NO_ERROR)
            failWith(QString::fromUtf8(m_lxw.lxw_strerror(result)));
    }
    // Only the first failure is kept, and writing continues after it; exportXlsx reports the
    // failure once the workbook is closed.
    void failWith(const QString& why) {
        if (m_failure.isEmpty())
            m_failure = why;
    }

public:
    // Why the sheet is not whole; empty when every value went in.
    const QString& failure() const { return m_failure; }

private:
    // A value in the report's format: a number as a number, a date as a date, anything else as the text the
    // report prints.
    void writeValue(int column, const QVariant& v, const QString& format, bool bold) {
        // A null or invalid value leaves its cell empty, with no format applied.
        if (v.isNull() || !v.isValid())
            return;
        const lxw_col_t col = lxw_col_t(column);
        // A value under a date format that asDate cannot read is not dropped: it falls through to
        // the text write at the end.
        if (isDateFormat(format)) {
            if (const auto d = asDate(v)) {
                lxw_datetime when{d->date().year(), d->date().month(),  d->date().day(),
                                  d->time().hour(), d->time().minute(), double(d->time().second())};
                check(m_lxw.worksheet_write_datetime(m_sheet, m_row, col, &when,
                                                     style(excelDateFormat(format), bold, 1.0, false)));
                return;
            }
        } else if (const auto n = asNumber(v)) {
            // A text holding a number is a number only where the report formats it as one.
            if (v.typeId() != QMetaType::QString || !format.isEmpty()) {
                // With no format the number gets no number format, so the workbook shows it in
                // General.
                const QString pattern = format.isEmpty() ? QString() : excelNumberFormat(format);
                check(m_lxw.worksheet_write_number(m_sheet, m_row, col, *n, style(pattern, bold, 1.0, false)));
                return;
            }
        }
        writeText(column, formatValue(v, format), style({}, bold, 1.0, false));
    }

    // One format per combination in use; none for a plain cell.
    lxw_format* style(const QString& numberFormat, bool bold, double size, bool heading) {
        // A size factor becomes a point size: 1.3 gives 12, and 1.0 gives 0, which means the
        // default size and adds no font setting.
        const int points = size >= 1.4 ? 14 : size >= 1.2 ? 12 : 0;
        if (numberFormat.isEmpty() && !bold && points == 0 && !heading)
            return nullptr;
        const QString key = numberFormat + u'|' + QString::number(bold) + u'|' + QString::number(points) + u'|' +
                            QString::number(heading);
        if (lxw_format* f = m_styles.value(key))
            return f;
        lxw_format* f = m_lxw.workbook_add_format(m_workbook);
        if (!numberFormat.isEmpty()) {
            const QByteArray pattern = numberFormat.toUtf8();
            m_lxw.format_set_num_format(f, pattern.constData());
        }
        if (bold)
            m_lxw.format_set_bold(f);
        if (points > 0)
            m_lxw.format_set_font_size(f, points);
        if (heading)
            m_lxw.format_set_bottom(f, LXW_BORDER_THIN);
        m_styles.insert(key, f);
        return f;
    }

    const XlsxLibrary& m_lxw;
    Report& m_report;
    const ReportDefinition& m_def;
    const db::Recordset& m_rows;
    lxw_workbook* m_workbook;
    lxw_worksheet* m_sheet = nullptr;
    QList<Column> m_columns;
    // Cached formats by key; the pointers come from workbook_add_format and belong to the
    // workbook.
    QHash<QString, lxw_format*> m_styles;
    lxw_row_t m_row = 0;
    QString m_failure;
};

} // namespace

void exportXlsx(Report& report, const QString& path) {
    report.data();
    const QFileInfo target(path);
    // For a target of /out/sales.xlsx this gives something like /out/.sales.xlsx.1a2b3c4d.tmp. The
    // name is in the same folder so the final rename stays within one file system, and the random
    // part keeps concurrent exports to the same name apart.
    const QString temp = target.absolutePath() + QStringLiteral("/.") + target.fileName() + u'.' +
                         QUuid::createUuid().toString(QUuid::Id128).left(8) + QStringLiteral(".tmp");
    // Every failure removes the temporary file before the error is thrown, including failures
    // before the file exists.
    auto failed = [&](const QString& why) {
        QFile::remove(temp);
        return ReportError(
            QStringLiteral("The report could not be exported to %1: %2").arg(QDir::toNativeSeparators(path), why));
    };
    if (!target.absoluteDir().exists())
        throw failed(QStringLiteral("the folder does not exist."));
    // The library is loaded only here, after the folder check, so an export to a missing folder
    // never loads it.
    const XlsxLibrary& lxw = xlsxLibrary();
    if (!lxw.failure.isEmpty())
        throw failed(QStringLiteral("the spreadsheet library could not be loaded (%1).").arg(lxw.failure));

    const QByteArray tempName = QFile::encodeName(temp);
    // encodeName gives the path in the local file-system encoding that the C library expects.
    lxw_workbook* workbook = lxw.workbook_new(tempName.constData());
    if (!workbook)
        throw failed(QStringLiteral("the file could not be created."));
    QByteArray title = report.title().toUtf8();
    QByteArray company = report.company().toUtf8();
    // Zero-initialised so that properties left unset stay null; title and company point into the
    // byte arrays above, which live until the function returns.
    lxw_doc_properties properties{};
    properties.title = title.data();
    properties.company = company.data();
    lxw.workbook_set_properties(workbook, &properties);
    SheetWriter sheet(lxw, report, workbook);
    sheet.write();
    // The workbook is closed even after a failed write, which writes the file. The writer's
    // failure is reported first because it is the earlier cause.
    const lxw_error result = lxw.workbook_close(workbook);
    if (!sheet.failure().isEmpty())
        throw failed(sheet.failure());
    if (result != LXW_NO_ERROR)
        throw failed(QString::fromUtf8(lxw.lxw_strerror(result)));
    // The old file is removed first because QFile::rename does not overwrite an existing file; if
    // the rename then fails, the old file is already gone.
    if (target.exists() && !QFile::remove(path))
        throw failed(QStringLiteral("the existing file could not be replaced."));
    if (!QFile::rename(temp, path))
        throw failed(QStringLiteral("the file could not be moved into place."));
}

// Gives the compile-time name without loading the library.
const char* xlsxLibraryName() {
    return PULMO_XLSXWRITER_SONAME;
}

} // namespace reports
