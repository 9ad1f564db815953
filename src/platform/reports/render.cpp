#include "platform/reports/render.h"

#include "platform/reports/pagedrawing.h"
#include "platform/reports/report.h"
#include "platform/reports/textmetrics.h"

#include <QFile>
#include <QGlyphRun>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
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

namespace drawing {

namespace {

// The page's faces, one per size and weight, made once per page rather than once per element.
int faceOf(Drawing& drawing, double size, bool bold, double lineHeight) {
    for (int i = 0; i < drawing.faces.size(); ++i) {
        if (drawing.faces[i].size == size && drawing.faces[i].bold == bold)
            return i;
    }
    FaceSize face;
    face.face = &Face::of(bold);
    face.bold = bold;
    face.size = size;
    face.pixels = facePixels(lineHeight, size);
    face.raw = face.face->rawFont(face.pixels);
    drawing.faces << face;
    return int(drawing.faces.size() - 1);
}

// Report texts are single lines of Latin text in one face, so a text is drawn as a run of glyphs whose
// indexes and advances come straight from the face, character by character, rather than by shaping and
// laying out every value: in a long PDF that shaping cost more than everything else. The advances are the
// ones the layout measured the text by. A text with a character the face lacks goes the general way, at the
// same width.
//
// The layout made every line fit its box; one that is wider anyway (a text that does not grow, on a printer
// whose margins differ from the report's) is narrowed whole, its glyphs with their places, so that nothing
// is cut and no glyph covers another.
void place(Drawing& drawing, int faceIndex, const QRectF& box, const QString& shown, Align align) {
    const FaceSize& face = drawing.faces[faceIndex];
    Text text;
    text.face = faceIndex;
    text.text = shown;
    double width = 0;
    bool glyphs = face.raw.isValid();
    if (glyphs) {
        text.glyphs.reserve(shown.size());
        text.offsets.reserve(shown.size());
        for (const QChar ch : shown) {
            quint32 index = 0;
            double advance = 0;
            if (!face.face->glyph(ch, index, advance)) {
                glyphs = false;
                break;
            }
            text.glyphs << index;
            text.offsets << width;
            width += advance * face.pixels;
        }
    }
    if (!glyphs) {
        text.general = true;
        text.glyphs.clear();
        text.offsets.clear();
        width = face.face->ems(shown) * face.pixels;
    }
    text.scale = width > box.width() ? box.width() / width : 1.0;
    const double shownWidth = width * text.scale;
    double x = box.left();
    if (align == Align::Right)
        x = box.right() - shownWidth;
    else if (align == Align::Center)
        x = box.left() + (box.width() - shownWidth) / 2;
    // Centred on the box as a line of the face's ascent and descent is.
    text.origin = QPointF(x, box.center().y() + (face.raw.ascent() - face.raw.descent()) / 2);
    drawing.items << std::move(text);
}

} // namespace

Drawing drawPage(const PageSetup& setup, const Page& page, const QRectF& area) {
    Drawing drawing;
    const double cw = area.width() / setup.columns;
    const double lh = area.height() / setup.lines;
    drawing.penWidth = qMax(1.0, lh * 0.05);
    for (const Element& e : page.elements) {
        const QRectF box(area.left() + e.column * cw, area.top() + e.line * lh, e.width * cw, e.height * lh);
        if (e.kind != Element::Kind::Text) {
            const double y = box.center().y();
            if (e.kind == Element::Kind::Line) {
                drawing.items << Line{QPointF(box.left(), y), QPointF(box.right(), y)};
            } else {
                drawing.items << Line{QPointF(box.left(), y - lh * 0.1), QPointF(box.right(), y - lh * 0.1)};
                drawing.items << Line{QPointF(box.left(), y + lh * 0.1), QPointF(box.right(), y + lh * 0.1)};
            }
            continue;
        }
        if (e.text.isEmpty() && e.lines.isEmpty())
            continue;
        const int face = faceOf(drawing, e.size, e.bold, lh);
        if (e.lines.isEmpty()) {
            place(drawing, face, box, fitted(e.text, e.width), e.align);
            continue;
        }
        for (int i = 0; i < e.lines.size(); ++i)
            place(drawing, face, QRectF(box.left(), box.top() + i * lh, box.width(), lh), e.lines[i], e.align);
    }
    return drawing;
}

} // namespace drawing

namespace {

// The general text drawing, for a character the face lacks: the reference font scaled to the face's size,
// from the painter's origin.
void drawGeneral(QPainter& painter, const drawing::FaceSize& face, const QString& text) {
    const double scale = face.pixels / Face::kReferencePixels;
    painter.save();
    painter.setFont(face.face->referenceFont());
    painter.scale(scale, scale);
    painter.drawText(QPointF(0, 0), text);
    painter.restore();
}

void drawRun(QPainter& painter, const QRawFont& raw, const QList<quint32>& glyphs, const QList<QPointF>& positions,
             const QPointF& origin) {
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(origin, run);
}

} // namespace

void paintPage(QPainter& painter, const PageSetup& setup, const Page& page, const QRectF& area) {
    const drawing::Drawing drawing = drawing::drawPage(setup, page, area);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QPen pen(Qt::black);
    pen.setWidthF(drawing.penWidth);
    painter.setPen(pen);
    // The glyphs that stand on the grid are kept and drawn with the page's others of the face in one run: a
    // PDF writes a text's colour, font and matrix for every run, which for a report's short values cost more
    // than the glyphs themselves.
    QList<QList<quint32>> pageGlyphs(drawing.faces.size());
    QList<QList<QPointF>> pagePositions(drawing.faces.size());
    for (const auto& item : drawing.items) {
        if (const auto* line = std::get_if<drawing::Line>(&item)) {
            painter.drawLine(line->from, line->to);
            continue;
        }
        const auto& text = std::get<drawing::Text>(item);
        const drawing::FaceSize& face = drawing.faces[text.face];
        if (text.general || text.scale < 1.0) {
            painter.save();
            painter.translate(text.origin);
            if (text.scale < 1.0)
                painter.scale(text.scale, 1.0);
            if (text.general) {
                drawGeneral(painter, face, text.text);
            } else {
                QList<QPointF> positions;
                positions.reserve(text.offsets.size());
                for (const double offset : text.offsets)
                    positions << QPointF(offset, 0);
                drawRun(painter, face.raw, text.glyphs, positions, QPointF(0, 0));
            }
            painter.restore();
            continue;
        }
        pageGlyphs[text.face] << text.glyphs;
        for (int g = 0; g < text.glyphs.size(); ++g)
            pagePositions[text.face] << drawing::gridPosition(text, g);
    }
    for (int f = 0; f < drawing.faces.size(); ++f) {
        if (!pageGlyphs[f].isEmpty())
            drawRun(painter, drawing.faces[f].raw, pageGlyphs[f], pagePositions[f], QPointF(0, 0));
    }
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

// Qt's print engine takes a buffer of megabytes for every page it writes and gives it back when the page is
// done. With the C library's own thresholds that memory went back to the system after each page and was taken
// and faulted in again for the next, which cost a long report more than its drawing. While a printing runs the
// heap keeps what is freed; after it both thresholds are set back to the library's defaults and the heap gives
// its free top back at the next release. (The whole heap is not trimmed at the end: that alone cost a small
// report more than all its pages.)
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
    // Qt's print engine ends a file with the pages printed so far: a cancelled print to a file leaves nothing
    // that could pass for the whole report.
    if (!done && printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        QFile::remove(printer.outputFileName());
    return done;
}

} // namespace reports
