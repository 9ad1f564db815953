#pragma once

#include "platform/reports/reportdefinition.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QPrinter;
class QPagedPaintDevice;
class QPageLayout;

namespace reports {

class Report;
struct PageText;

// A report laid out on pages: every element sits in the page's grid of columns and lines, so the same
// pages paint on a printer, a PDF or a preview image, and print as plain text.
struct Element {
    enum class Kind { Text, Line, DoubleLine };
    Kind kind = Kind::Text;
    int column = 0;
    int line = 0;
    int width = 1;
    int height = 1;
    QString text;
    // A growing item's text cut into the lines it prints on, one per line of its height, when it needs
    // more than one; empty otherwise (the text prints on its one line).
    QStringList lines;
    Align align = Align::Left;
    bool bold = false;
    double size = 1.0;
    // What a field, total or count printed, before formatting, with the item's field and format: the
    // spreadsheet export writes the value, not the text.
    QVariant value;
    QString field;
    QString format;
};

struct Page {
    QList<Element> elements;
    int bodyEnd = 0;   // lines used above the page footer
    int footerTop = 0; // first line of the page footer
};

// Where a group begins, for the viewer's group tree.
struct GroupMark {
    int level = 0;
    QString label;
    int page = 0;
};

struct Document {
    PageSetup setup;
    QString title;
    QList<Page> pages;
    QList<GroupMark> marks;
};

// A value as the report prints it with a format: numbers with "0.00", "##,###.00", "#####.00"...,
// dates with "mm/dd/yyyy" and the other date patterns; without a format the value as it stands.
QString formatValue(const QVariant& value, const QString& format);
// A text as a line of `width` columns shows it: whole when it has no more characters than columns, else cut
// to them with an ellipsis at its end, so a reader sees that something is missing; the same on paper and
// in the plain text.
QString fitted(const QString& text, int width);
// A text cut into lines of at most `width` characters: at its line breaks, then between words; a word
// longer than a line is broken where the line ends. Every character but the blanks at a break is kept.
QStringList wrapText(const QString& text, int width);

// Whether a format is a date pattern ("mm/dd/yyyy", "hh:mmAM/PM"...) rather than a number's.
bool isDateFormat(const QString& format);
// A value read as a date: a date, a date and time, or a text in one of the forms dates are kept or sent in.
std::optional<QDateTime> asDate(const QVariant& value);
// A value read as a number: a number, or a text read with grouping ("1,250.50").
std::optional<double> asNumber(const QVariant& value);

// Told how far a long job has come (done of total); answers false to cancel it.
using Progress = std::function<bool(int done, int total)>;

// A report cut into pages once: where every band falls, page by page. A page's elements are laid out only
// when it is asked for, so a long report shows its first page without laying out the rest, and "Page n of
// m" knows m from the start. The report must outlive it.
class PagedReport {
public:
    // Fills the report when needed and paginates it. A progress that cancels leaves it incomplete:
    // cancelled() is true and the pages counted so far are all it has.
    explicit PagedReport(Report& report, const Progress& progress = {});
    ~PagedReport();
    PagedReport(const PagedReport&) = delete;
    PagedReport& operator=(const PagedReport&) = delete;

    bool cancelled() const;
    int pageCount() const;
    const PageSetup& setup() const;
    QString title() const;
    const QList<GroupMark>& marks() const;
    // Lays out one page (zero-based); an empty page out of range.
    Page page(int index) const;
    // Every page laid out.
    Document document() const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// One band as it prints: `row` the row it stands on (-1 for none), its totals over the rows [from, to).
// Lines count from 0; page numbers read 1 of 1.
QList<Element> layOutBand(Report& report, const Band& band, int row, int from, int to);

// Fills the report when needed and lays out every page.
Document layOut(Report& report);

// The pages as plain text: each page's lines, trailing blanks removed, pages parted by a form-feed line.
QString toText(const Document& document);
QString renderText(Report& report);

// The report's paper, its orientation and its margins: the printable area that the page's grid fills.
QPageLayout pageLayout(const PageSetup& setup);
// Paints one page into the printable area of a device (or any rectangle of a painter). `written`, when given, is
// told the texts whose glyphs do not read back as their letters, for the PDF the painter writes.
void paintPage(QPainter& painter, const PageSetup& setup, const Page& page, const QRectF& area,
               PageText* written = nullptr);
void paintPage(QPainter& painter, const Document& document, int page, const QRectF& area);
// A page as an image, white paper with its margins, at the given resolution.
QImage pageImage(const PageSetup& setup, const Page& page, int dpi);
QImage pageImage(const Document& document, int page, int dpi);
// How many page images the program has drawn so far: a page drawn again for nothing is time the user waits.
int pageImagesDrawn();
// Sets a printer's paper and margins to the report's.
void setUpDevice(QPagedPaintDevice& device, const PageSetup& setup);
// Sets a printer up for a report before anyone is asked: the report's paper, orientation and margins and its
// name. A print dialog then opens on them; what the user changes there is what printPages() prints on.
void setUpPrinter(QPrinter& printer, const PagedReport& pages);
// Keeps the page set a print dialog was answered with ("odd" or "even" pages by the report's own page numbers;
// anything else: all) with the printer, for pagesToPrint().
void keepPageSet(QPrinter& printer, const QString& set);
// The pages (zero-based) a printer was asked for, in the order it is to print them and as often: its range of
// pages (or the page `current` alone when it was asked for the current page), of those the odd or even ones
// when so asked, last page first when so asked, and its copies, collated or not, where the printer does not
// make the copies itself. The range and the page set are never left to the printer's queue.
QList<int> pagesToPrint(const QPrinter& printer, int pageCount, int current);
// What the report's page is scaled by on the printer's paper: 1 on the report's own paper and margins; on
// another, the page's whole printable area fits the printer's, its proportions kept.
double paperScale(const QPrinter& printer, const PageSetup& setup);
// The least a page may be scaled by and still be read: a paper on which it would be smaller is refused.
inline constexpr double kSmallestPaperScale = 0.75;
// Prints the pages the printer was asked for (pagesToPrint(), `current` the page the user looks at) on the
// paper it holds (scaled by paperScale()), laying each out as it goes; throws ReportError when the printer
// cannot start or its queue does not take the job. The PDF written has its texts' letters marked (pdftext.h): a
// print to a file in the file; for a print queue, in a file of the program's that is then handed to the queue
// with what Qt's print engine would have told it. False when the progress cancelled it (the printer's job is then
// aborted: a print to a file leaves no file, and a queue is handed nothing).
bool printPages(const PagedReport& pages, QPrinter& printer, const Progress& progress = {}, int current = 0);

} // namespace reports
