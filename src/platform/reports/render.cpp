#include "platform/reports/render.h"

#include "platform/compat/dynamiclibrary.h"
#include "platform/forms/heap.h"
#include "platform/reports/pdftext.h"
#include "platform/reports/report.h"
#include "platform/reports/textmetrics.h"

#include <QFile>
#include <QHash>
#include <QPageLayout>
#include <QPageRanges>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>

namespace reports {

namespace {

QPageSize pageSizeOf(const PageSetup& setup) {
    const QString s = setup.size.toLower();
    if (s == u"a4")
        return QPageSize(QPageSize::A4);
    if (s == u"a5")
        return QPageSize(QPageSize::A5);
    if (s == u"legal")
        return QPageSize(QPageSize::Legal);
    return QPageSize(QPageSize::Letter);
}

// The plain text's grid holds a character a column. A character that a reader counts as one but that is
// written with more than one code (a letter with an accent typed after it) stands in its column as one code of
// the private-use area while the pages are put together, and is written out whole at the end.
class Columns {
public:
    // The text with a code a column.
    QString encoded(const QString& text) {
        if (characterCount(text) == text.size() && !hasPrivateUse(text))
            return text;
        QString out;
        qsizetype from = 0;
        for (const qsizetype to : characterEnds(text)) {
            const QString character = text.mid(from, to - from);
            from = to;
            if (character.size() == 1 && !hasPrivateUse(character)) {
                out += character;
                continue;
            }
            auto it = m_codes.constFind(character);
            if (it == m_codes.cend()) {
                if (m_characters.size() >= kCodes) {
                    out += character;
                    continue;
                }
                it = m_codes.insert(character, QChar(char16_t(kFirstCode + m_characters.size())));
                m_characters << character;
            }
            out += *it;
        }
        return out;
    }
    // A line of the grid as it prints.
    QString decoded(const QString& line) const {
        if (m_characters.isEmpty())
            return line;
        QString out;
        for (const QChar c : line) {
            const int code = c.unicode() - kFirstCode;
            out += code >= 0 && code < m_characters.size() ? m_characters[code] : QString(c);
        }
        return out;
    }

private:
    static constexpr int kFirstCode = 0xE000;
    static constexpr int kCodes = 0xF900 - kFirstCode;
    static bool hasPrivateUse(const QString& text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_PrivateUse; });
    }
    QHash<QString, QChar> m_codes;
    QStringList m_characters;
};

// Puts a text on one line of the page's grid, within its element's columns and alignment.
void putText(Columns& columns, QString& line, const Element& e, const QString& shown) {
    const QString text = columns.encoded(fitted(shown, e.width));
    int start = e.column;
    if (e.align == Align::Right)
        start += e.width - int(text.size());
    else if (e.align == Align::Center)
        start += (e.width - int(text.size())) / 2;
    line.replace(start, text.size(), text);
}

} // namespace

QString fitted(const QString& text, int width) {
    if (characterCount(text) <= width)
        return text;
    return leftCharacters(text, qMax(0, width - 1)) + u'\u2026';
}

QStringList wrapText(const QString& text, int width) {
    width = qMax(1, width);
    return wrapWords(text, [width](QStringView line) { return characterCount(line) <= width; });
}

QString toText(const Document& document) {
    const int columns = document.setup.columns;
    Columns codes;
    QStringList out;
    for (int p = 0; p < document.pages.size(); ++p) {
        const Page& page = document.pages[p];
        const int lines = document.setup.lines;
        QList<QString> grid(lines, QString(columns, u' '));
        for (const Element& e : page.elements) {
            if (e.line < 0 || e.line >= lines)
                continue;
            if (e.kind == Element::Kind::Line)
                putText(codes, grid[e.line], e, QString(e.width, u'-'));
            else if (e.kind == Element::Kind::DoubleLine)
                putText(codes, grid[e.line], e, QString(e.width, u'='));
            else if (e.lines.isEmpty())
                putText(codes, grid[e.line], e, e.text);
            for (int i = 0; i < e.lines.size() && e.line + i < lines; ++i)
                putText(codes, grid[e.line + i], e, e.lines[i]);
        }
        if (p > 0)
            out << QStringLiteral("\f");
        // The plain text leaves out the blank stretch between the body and the page footer.
        for (int l = 0; l < lines; ++l) {
            if (l >= page.bodyEnd && l < page.footerTop)
                continue;
            QString line = grid[l];
            while (line.endsWith(u' '))
                line.chop(1);
            out << codes.decoded(line);
        }
    }
    return out.join(u'\n') + u'\n';
}

QString renderText(Report& report) {
    return toText(layOut(report));
}

QPageLayout pageLayout(const PageSetup& setup) {
    return QPageLayout(pageSizeOf(setup), setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
}

namespace {
std::atomic<int> gPageImagesDrawn{0};
} // namespace

int pageImagesDrawn() {
    return gPageImagesDrawn.load();
}

QImage pageImage(const PageSetup& setup, const Page& page, int dpi) {
    ++gPageImagesDrawn;
    const QPageLayout layout = pageLayout(setup);
    const QRect full = layout.fullRectPixels(dpi);
    const QRect paint = layout.paintRectPixels(dpi);
    QImage image(full.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(int(dpi / 0.0254));
    image.setDotsPerMeterY(int(dpi / 0.0254));
    QPainter painter(&image);
    paintPage(painter, setup, page, QRectF(paint));
    return image;
}

QImage pageImage(const Document& document, int page, int dpi) {
    return pageImage(document.setup, document.pages.value(page), dpi);
}

namespace {

// The options a printer hands its queue with the job, as a print dialog leaves them: name, value, name, value.
constexpr auto kQueueOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

QStringList queueOptions(const QPrinter& printer) {
    return printer.printEngine() ? printer.printEngine()->property(kQueueOptions).toStringList() : QStringList();
}

QString queueOption(const QPrinter& printer, const QString& name) {
    const QStringList options = queueOptions(printer);
    for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
        if (options[i] == name)
            return options[i + 1];
    }
    return {};
}

// The report's page layout on a paper: the paper's size, the report's orientation, and on every side the
// report's margin or the printer's own where that is wider (a printer cannot print nearer the edge than that).
// A file has no unprintable margins, whatever printer the layout was first set up for.
QPageLayout layoutOnPaper(const QPageLayout& paper, const PageSetup& setup, bool toFile = false) {
    const QPageLayout own = pageLayout(setup);
    QPageLayout printer = paper;
    printer.setUnits(QPageLayout::Millimeter);
    const QMarginsF least = toFile ? QMarginsF() : printer.minimumMargins();
    const double margin = std::max({own.margins().left(), least.left(), least.top(), least.right(), least.bottom()});
    QPageLayout out(printer.pageSize(), own.orientation(), QMarginsF(margin, margin, margin, margin),
                    QPageLayout::Millimeter);
    return out;
}

} // namespace

void keepPageSet(QPrinter& printer, const QString& set) {
    if (!printer.printEngine())
        return;
    QStringList options = queueOptions(printer);
    for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
        if (options[i] == u"page-set") {
            options.remove(i, 2);
            break;
        }
    }
    if (set == u"odd" || set == u"even")
        options << QStringLiteral("page-set") << set;
    printer.printEngine()->setProperty(kQueueOptions, options);
}

void setUpDevice(QPagedPaintDevice& device, const PageSetup& setup) {
    if (device.setPageLayout(pageLayout(setup)))
        return;
    // The printer's margins are wider than the report's: its paper and orientation all the same, within the
    // printer's margins.
    device.setPageSize(pageSizeOf(setup));
    device.setPageLayout(layoutOnPaper(device.pageLayout(), setup));
}

void setUpPrinter(QPrinter& printer, const PagedReport& pages) {
    setUpDevice(printer, pages.setup());
    printer.setDocName(pages.title());
}

QList<int> pagesToPrint(const QPrinter& printer, int pageCount, int current) {
    QList<int> asked;
    const QPageRanges ranges = printer.pageRanges();
    if (printer.printRange() == QPrinter::CurrentPage) {
        if (current >= 0 && current < pageCount)
            asked << current;
    } else {
        // The page set (odd or even pages) goes by the report's page numbers, whatever the range.
        const QString set = queueOption(printer, QStringLiteral("page-set"));
        const bool ranged = printer.printRange() == QPrinter::PageRange && !ranges.isEmpty();
        for (int p = 1; p <= pageCount; ++p) {
            if ((!ranged || ranges.contains(p)) && (set != u"odd" || p % 2 == 1) && (set != u"even" || p % 2 == 0))
                asked << p - 1;
        }
    }
    if (printer.pageOrder() == QPrinter::LastPageFirst)
        std::reverse(asked.begin(), asked.end());
    const int copies = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());
    if (copies == 1)
        return asked;
    QList<int> out;
    if (printer.collateCopies()) {
        for (int c = 0; c < copies; ++c)
            out << asked;
    } else {
        for (const int p : std::as_const(asked)) {
            for (int c = 0; c < copies; ++c)
                out << p;
        }
    }
    return out;
}

double paperScale(const QPrinter& printer, const PageSetup& setup) {
    const QSizeF own = pageLayout(setup).paintRect(QPageLayout::Point).size();
    const QSizeF paper =
        layoutOnPaper(printer.pageLayout(), setup, printer.outputFormat() == QPrinter::PdfFormat)
            .paintRect(QPageLayout::Point)
            .size();
    if (own.isEmpty() || paper.isEmpty())
        return 0;
    const double scale = qMin(paper.width() / own.width(), paper.height() / own.height());
    // The report's own paper, within a rounding of its margins.
    return qAbs(scale - 1) < 1e-3 ? 1.0 : scale;
}

namespace {

// A print queue's job, written by Qt's print engine into a file of the program's (so that its text can be
// marked before it goes) rather than handed to the queue by the engine itself, and then handed to the queue with
// what the engine would have told it: the paper, the copies and their collation, the sides, the orientation and
// the dialog's own options.
class QueueJob {
public:
    explicit QueueJob(QPrinter& printer) : m_printer(printer) {
        if (printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty() ||
            printer.printerName().isEmpty())
            return;
        if (!m_folder.isValid())
            throw ReportError(QStringLiteral("The printer could not start printing: no temporary folder to write in."));
        // Not named ".pdf": that would turn the printer into a PDF writer of its own.
        m_file = m_folder.filePath(QStringLiteral("report.job"));
        printer.setOutputFileName(m_file);
    }
    ~QueueJob() {
        if (!m_file.isEmpty())
            m_printer.setOutputFileName(QString());
    }
    QueueJob(const QueueJob&) = delete;
    QueueJob& operator=(const QueueJob&) = delete;

    // The file the job is written into; empty when the printer writes where the user said.
    QString file() const { return m_file; }

    // Hands the written file to the queue; throws ReportError when the queue does not take it.
    void submit(const QStringList& queueOptions) const {
        struct Option {
            char* name;
            char* value;
        };
        using PrintFile = int (*)(const char*, const char*, const char*, int, Option*);
        using LastError = const char* (*)();
        static compat::DynamicLibrary cups("libcups.so.2");
        static PrintFile printFile = nullptr;
        static LastError lastError = nullptr;
        if (!printFile) {
            cups.resolve(printFile, "cupsPrintFile");
            cups.resolve(lastError, "cupsLastErrorString");
        }
        const QString title = m_printer.docName();
        if (!printFile)
            throw ReportError(QStringLiteral("\"%1\" could not be sent to the printer: %2").arg(title, cups.failure()));
        QList<QByteArray> named;
        const QPageLayout layout = m_printer.pageLayout();
        named << "media" << layout.pageSize().key().toLocal8Bit();
        const int copies = m_printer.copyCount();
        if (copies > 1) {
            named << "copies" << QByteArray::number(copies);
            if (m_printer.collateCopies())
                named << "Collate" << "True";
        }
        const QPrinter::DuplexMode duplex = m_printer.duplex();
        const bool longEdge = duplex == QPrinter::DuplexLongSide ||
                              (duplex == QPrinter::DuplexAuto && layout.orientation() == QPageLayout::Portrait);
        named << "sides"
              << (duplex == QPrinter::DuplexNone ? "one-sided"
                  : longEdge                     ? "two-sided-long-edge"
                                                 : "two-sided-short-edge");
        if (layout.orientation() == QPageLayout::Landscape)
            named << "landscape" << "";
        for (const QString& option : queueOptions)
            named << option.toLocal8Bit();
        QList<Option> options;
        for (qsizetype i = 0; i + 1 < named.size(); i += 2)
            options << Option{named[i].data(), named[i + 1].data()};
        // A queue's name may carry an instance after a slash: the queue is the name before it.
        const QByteArray queue = m_printer.printerName().section(u'/', 0, 0).toLocal8Bit();
        if (printFile(queue.constData(), QFile::encodeName(m_file).constData(), title.toLocal8Bit().constData(),
                      int(options.size()), options.data()) == 0)
            throw ReportError(QStringLiteral("\"%1\" could not be sent to the printer: %2")
                                  .arg(title, lastError ? QString::fromLocal8Bit(lastError()) : QString()));
    }

private:
    QPrinter& m_printer;
    QTemporaryDir m_folder;
    QString m_file;
};

} // namespace

bool printPages(const PagedReport& pages, QPrinter& printer, const Progress& progress, int current) {
    // Qt's print engine takes a buffer of megabytes for every page it writes and gives it back when the page is
    // done: with the C library's own thresholds that memory went back to the system after each page and was
    // taken and faulted in again for the next, which cost a long report more than its drawing. The session's
    // start keeps the heap already; a program that prints without that start keeps it from its first printing.
    forms::keepHeap();
    if (printer.docName().isEmpty())
        printer.setDocName(pages.title());
    const QList<int> asked = pagesToPrint(printer, pages.pageCount(), current);
    // The range and the page set are the program's to print: the queue, told them as well, would pick again
    // from the pages the program sends it.
    QStringList options = queueOptions(printer);
    for (qsizetype i = 0; i + 1 < options.size();) {
        if (options[i] == u"page-ranges" || options[i] == u"page-set" || options[i] == u"outputorder")
            options.remove(i, 2);
        else
            i += 2;
    }
    if (printer.printEngine() && options != queueOptions(printer))
        printer.printEngine()->setProperty(kQueueOptions, options);
    // The report's orientation on the paper chosen, within the printer's margins.
    if (!printer.setPageLayout(
            layoutOnPaper(printer.pageLayout(), pages.setup(), printer.outputFormat() == QPrinter::PdfFormat)))
        throw ReportError(QStringLiteral("The printer could not take the page of \"%1\".").arg(pages.title()));
    // The PDF written, to a file or for a queue: the texts Qt's writer does not read back are marked in it.
    QueueJob job(printer);
    const QString written = !job.file().isEmpty()                        ? job.file()
                            : printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName()
                                                                            : QString();
    QList<PageText> texts;
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("The printer could not start printing \"%1\".").arg(pages.title()));
    // The report's page on the printer's paper: filling its printable area on the report's own paper, scaled
    // whole and centred across it on another.
    const QSizeF paper(printer.pageLayout().paintRectPixels(printer.logicalDpiX()).size());
    QRectF area(QPointF(0, 0), paper);
    const double scale = paperScale(printer, pages.setup());
    if (scale != 1.0) {
        const QSizeF own =
            pageLayout(pages.setup()).paintRect(QPageLayout::Point).size() * (printer.logicalDpiX() / 72.0) * scale;
        area = QRectF(QPointF((paper.width() - own.width()) / 2, 0), own);
    }
    // The pages one after the other, each laid out just before it is painted.
    const int count = int(asked.size());
    bool done = true;
    for (int i = 0; i < count; ++i) {
        if (progress && !progress(i, count)) {
            done = false;
            break;
        }
        if (i > 0)
            printer.newPage();
        PageText text;
        paintPage(painter, pages.setup(), pages.page(asked[i]), area, written.isEmpty() ? nullptr : &text);
        texts << std::move(text);
    }
    if (done && progress)
        progress(count, count);
    if (!done)
        printer.abort();
    painter.end();
    // Qt's print engine ends a file with the pages printed so far: a cancelled print to a file leaves nothing
    // that could pass for the whole report.
    if (!done && printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        QFile::remove(printer.outputFileName());
    if (!done)
        return false;
    // What the pages look like is printed whatever comes of the marking; a reader's search then lacks the texts.
    if (!written.isEmpty() && !markWrittenText(written, texts))
        qWarning("The printed text of \"%s\" could not be marked with its letters.", qPrintable(pages.title()));
    if (!job.file().isEmpty())
        job.submit(options);
    return true;
}

} // namespace reports
