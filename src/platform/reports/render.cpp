#include "platform/reports/render.h"

#include "platform/reports/report.h"
#include "platform/reports/textmetrics.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRawFont>
#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

// Puts a text on one line of the page's grid, within its element's columns and alignment.
void putText(QString& line, const Element& e, const QString& shown) {
    const QString text = fitted(shown, e.width);
    int start = e.column;
    if (e.align == Align::Right)
        start += e.width - int(text.size());
    else if (e.align == Align::Center)
        start += (e.width - int(text.size())) / 2;
    line.replace(start, text.size(), text);
}

} // namespace

QString fitted(const QString& text, int width) {
    if (text.size() <= width)
        return text;
    return text.left(qMax(0, width - 1)) + u'\u2026';
}

QStringList wrapText(const QString& text, int width) {
    width = qMax(1, width);
    return wrapWords(text, [width](QStringView line) { return line.size() <= width; });
}

QString toText(const Document& document) {
    const int columns = document.setup.columns;
    QStringList out;
    for (int p = 0; p < document.pages.size(); ++p) {
        const Page& page = document.pages[p];
        const int lines = document.setup.lines;
        QList<QString> grid(lines, QString(columns, u' '));
        for (const Element& e : page.elements) {
            if (e.line < 0 || e.line >= lines)
                continue;
            if (e.kind == Element::Kind::Line)
                putText(grid[e.line], e, QString(e.width, u'-'));
            else if (e.kind == Element::Kind::DoubleLine)
                putText(grid[e.line], e, QString(e.width, u'='));
            else if (e.lines.isEmpty())
                putText(grid[e.line], e, e.text);
            for (int i = 0; i < e.lines.size() && e.line + i < lines; ++i)
                putText(grid[e.line + i], e, e.lines[i]);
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
            out << line;
        }
    }
    return out.join(u'\n') + u'\n';
}

QString renderText(Report& report) {
    return toText(layOut(report));
}

namespace {

// Report texts are single lines of Latin text in one face, so a text is drawn as a run of glyphs whose
// indexes and advances come straight from the face, character by character, rather than by shaping and
// laying out every value: in a long PDF that shaping cost more than everything else. The advances are the
// ones the layout measured the text by. A text with a character the face lacks goes the general way, at the
// same width.
class TextFace {
public:
    TextFace(const Face& face, double pixels) : m_face(face), m_pixels(pixels), m_raw(face.rawFont(pixels)) {}

    // Draws a line of text in its box. The layout made every line fit its box; one that is wider anyway (a
    // text that does not grow, on a printer whose margins differ from the report's) is narrowed whole, its
    // glyphs with their places, so that nothing is cut and no glyph covers another.
    void draw(QPainter& painter, const QRectF& box, const QString& text, Align align) {
        const bool glyphs = m_raw.isValid() && layOut(text);
        const double wide = glyphs ? m_width : m_face.ems(text) * m_pixels;
        const double scale = wide > box.width() ? box.width() / wide : 1.0;
        const double shown = wide * scale;
        double x = box.left();
        if (align == Align::Right)
            x = box.right() - shown;
        else if (align == Align::Center)
            x = box.left() + (box.width() - shown) / 2;
        // Centred on the box as a line of the face's ascent and descent is.
        const double baseline = box.center().y() + (m_raw.ascent() - m_raw.descent()) / 2;
        if (scale < 1.0) {
            painter.save();
            painter.translate(x, baseline);
            painter.scale(scale, 1.0);
            paint(painter, QPointF(0, 0), text, glyphs, false);
            painter.restore();
            return;
        }
        paint(painter, QPointF(x, baseline), text, glyphs, true);
    }

    // Draws the glyphs kept for the page in one run.
    void flush(QPainter& painter) {
        if (m_pageIndexes.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(m_raw);
        run.setGlyphIndexes(m_pageIndexes);
        run.setPositions(m_pagePositions);
        painter.drawGlyphRun(QPointF(0, 0), run);
        m_pageIndexes.clear();
        m_pagePositions.clear();
    }

private:
    // The glyphs of the text at their design advances, and its width; false when the face lacks one of its
    // characters.
    bool layOut(const QString& text) {
        m_indexes.clear();
        m_offsets.clear();
        m_width = 0;
        for (const QChar ch : text) {
            quint32 index = 0;
            double advance = 0;
            if (!m_face.glyph(ch, index, advance))
                return false;
            m_indexes << index;
            m_offsets << m_width;
            m_width += advance * m_pixels;
        }
        return true;
    }

    // The glyphs laid out by layOut from `origin`. On the device's own grid each glyph stands on the whole
    // pixel nearest to its place (half a pixel at most from it, never adding up along the line): a PDF then
    // writes short whole numbers rather than fractions for every glyph. Those glyphs are kept and drawn with
    // the page's others of the face in one run (flush): a PDF writes a text's colour, font and matrix for
    // every run, which for a report's short values cost more than the glyphs themselves.
    void paint(QPainter& painter, const QPointF& origin, const QString& text, bool glyphs, bool onGrid) {
        if (!glyphs) {
            drawGeneral(painter, origin, text);
            return;
        }
        if (onGrid) {
            m_pageIndexes << m_indexes;
            for (const double offset : std::as_const(m_offsets))
                m_pagePositions << QPointF(std::round(origin.x() + offset), origin.y());
            return;
        }
        QList<QPointF> positions;
        positions.reserve(m_offsets.size());
        for (const double offset : std::as_const(m_offsets))
            positions << QPointF(offset, 0);
        QGlyphRun run;
        run.setRawFont(m_raw);
        run.setGlyphIndexes(m_indexes);
        run.setPositions(positions);
        painter.drawGlyphRun(origin, run);
    }

    // The general text drawing, for a character the face lacks: the reference font scaled to the face's size.
    void drawGeneral(QPainter& painter, const QPointF& origin, const QString& text) const {
        const double scale = m_pixels / Face::kReferencePixels;
        painter.save();
        painter.setFont(m_face.referenceFont());
        painter.translate(origin);
        painter.scale(scale, scale);
        painter.drawText(QPointF(0, 0), text);
        painter.restore();
    }

    const Face& m_face;
    double m_pixels;
    QRawFont m_raw;
    QList<quint32> m_indexes;
    QList<double> m_offsets;
    double m_width = 0;
    QList<quint32> m_pageIndexes;
    QList<QPointF> m_pagePositions;
};

// The page's faces: one per size and weight, made once per page rather than once per element.
class PageFonts {
public:
    explicit PageFonts(double lineHeight) : m_lineHeight(lineHeight) {}

    TextFace& face(double size, bool bold) {
        for (const auto& [key, face] : m_faces) {
            if (key.first == size && key.second == bold)
                return *face;
        }
        m_faces.emplace_back(std::pair{size, bold},
                             std::make_unique<TextFace>(Face::of(bold), facePixels(m_lineHeight, size)));
        return *m_faces.back().second;
    }

    // Draws what the faces kept for the page.
    void flush(QPainter& painter) {
        for (const auto& entry : m_faces)
            entry.second->flush(painter);
    }

private:
    double m_lineHeight;
    std::vector<std::pair<std::pair<double, bool>, std::unique_ptr<TextFace>>> m_faces;
};

} // namespace

void paintPage(QPainter& painter, const PageSetup& setup, const Page& page, const QRectF& area) {
    const double cw = area.width() / setup.columns;
    const double lh = area.height() / setup.lines;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QPen pen(Qt::black);
    pen.setWidthF(qMax(1.0, lh * 0.05));
    painter.setPen(pen);
    PageFonts fonts(lh);
    for (const Element& e : page.elements) {
        const QRectF box(area.left() + e.column * cw, area.top() + e.line * lh, e.width * cw, e.height * lh);
        if (e.kind != Element::Kind::Text) {
            const double y = box.center().y();
            if (e.kind == Element::Kind::Line) {
                painter.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
            } else {
                painter.drawLine(QPointF(box.left(), y - lh * 0.1), QPointF(box.right(), y - lh * 0.1));
                painter.drawLine(QPointF(box.left(), y + lh * 0.1), QPointF(box.right(), y + lh * 0.1));
            }
            continue;
        }
        if (e.text.isEmpty() && e.lines.isEmpty())
            continue;
        TextFace& face = fonts.face(e.size, e.bold);
        if (e.lines.isEmpty()) {
            face.draw(painter, box, fitted(e.text, e.width), e.align);
            continue;
        }
        for (int i = 0; i < e.lines.size(); ++i)
            face.draw(painter, QRectF(box.left(), box.top() + i * lh, box.width(), lh), e.lines[i], e.align);
    }
    fonts.flush(painter);
    painter.restore();
}

void paintPage(QPainter& painter, const Document& document, int page, const QRectF& area) {
    if (page < 0 || page >= document.pages.size())
        return;
    paintPage(painter, document.setup, document.pages[page], area);
}

QPageLayout pageLayout(const PageSetup& setup) {
    return QPageLayout(pageSizeOf(setup), setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
}

QImage pageImage(const PageSetup& setup, const Page& page, int dpi) {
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

void setUpDevice(QPagedPaintDevice& device, const PageSetup& setup) {
    device.setPageLayout(pageLayout(setup));
}

namespace {

// Qt's PDF engine, which printing goes through as well, takes a buffer of megabytes for every page it writes
// and gives it back when the page is done. With the C library's own thresholds that memory went back to the
// system after each page and was taken and faulted in again for the next, which cost a long report more
// than its drawing. While a printing or a PDF runs the heap keeps what is freed; after it both thresholds
// are set back to the library's defaults and the heap gives its free top back at the next release. (The
// whole heap is not trimmed at the end: that alone cost a small report more than all its pages.)
class KeptHeap {
public:
    KeptHeap() {
#if defined(__GLIBC__)
        mallopt(M_MMAP_THRESHOLD, kLargest);
        mallopt(M_TRIM_THRESHOLD, 2 * kLargest);
#endif
    }
    ~KeptHeap() {
#if defined(__GLIBC__)
        mallopt(M_TRIM_THRESHOLD, kDefault);
        mallopt(M_MMAP_THRESHOLD, kDefault);
#endif
    }
    KeptHeap(const KeptHeap&) = delete;
    KeptHeap& operator=(const KeptHeap&) = delete;

private:
    static constexpr int kLargest = 32 << 20; // the most the C library takes from the heap rather than mapping
    static constexpr int kDefault = 128 << 10; // its thresholds' values at start
};

// Paints the pages one after the other, each laid out just before it is painted; false when the progress
// cancelled.
bool paintAll(int pages, const std::function<Page(int)>& pageAt, const PageSetup& setup, QPagedPaintDevice& device,
              QPainter& painter, const Progress& progress) {
    const int dpi = device.logicalDpiX();
    const QRectF area(QPointF(0, 0), QSizeF(device.pageLayout().paintRectPixels(dpi).size()));
    for (int p = 0; p < pages; ++p) {
        if (progress && !progress(p, pages))
            return false;
        if (p > 0)
            device.newPage();
        paintPage(painter, setup, pageAt(p), area);
    }
    if (progress)
        progress(pages, pages);
    return true;
}

QString cannotWrite(const QString& path) {
    return QStringLiteral("The file %1 could not be written.").arg(QDir::toNativeSeparators(path));
}

// A PDF writer set up for the report's paper, at the resolution the printed pages use.
void setUpPdf(QPdfWriter& writer, const QString& title, const PageSetup& setup) {
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("pulmo"));
    writer.setResolution(300);
    setUpDevice(writer, setup);
}

} // namespace

bool printPages(const PagedReport& pages, QPrinter& printer, const Progress& progress) {
    const KeptHeap heap;
    setUpDevice(printer, pages.setup());
    printer.setDocName(pages.title());
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("The printer could not start printing \"%1\".").arg(pages.title()));
    const bool done = paintAll(
        pages.pageCount(), [&pages](int p) { return pages.page(p); }, pages.setup(), printer, painter, progress);
    if (!done)
        printer.abort();
    painter.end();
    return done;
}

bool writePdf(const PagedReport& pages, const QString& path, const Progress& progress) {
    const KeptHeap heap;
    bool done = false;
    {
        QPdfWriter writer(path);
        setUpPdf(writer, pages.title(), pages.setup());
        QPainter painter;
        if (!painter.begin(&writer))
            throw ReportError(cannotWrite(path));
        done = paintAll(
            pages.pageCount(), [&pages](int p) { return pages.page(p); }, pages.setup(), writer, painter, progress);
        if (!painter.end())
            throw ReportError(cannotWrite(path));
    }
    // A cancelled file is cut short: nothing is left that could pass for the whole report.
    if (!done)
        QFile::remove(path);
    return done;
}

void writePdf(const Document& document, const QString& path) {
    const KeptHeap heap;
    QPdfWriter writer(path);
    setUpPdf(writer, document.title, document.setup);
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(cannotWrite(path));
    paintAll(int(document.pages.size()), [&document](int p) { return document.pages[p]; }, document.setup, writer,
             painter, {});
    if (!painter.end())
        throw ReportError(cannotWrite(path));
}

void renderPdf(Report& report, const QString& path) {
    writePdf(PagedReport(report), path);
}

} // namespace reports
