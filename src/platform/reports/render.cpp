#include "platform/reports/render.h"

#include "platform/reports/report.h"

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

// A text cut to its column ends in an ellipsis, as on paper, so a reader sees that something is missing.
QString fitted(const QString& text, int width) {
    if (text.size() <= width)
        return text;
    return text.left(qMax(0, width - 1)) + u'\u2026';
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

QStringList wrapText(const QString& text, int width) {
    width = qMax(1, width);
    QStringList out;
    const QStringList paragraphs = QString(text).remove(u'\r').split(u'\n');
    for (const QString& paragraph : paragraphs) {
        QString line;
        for (QString word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            if (!line.isEmpty() && line.size() + 1 + word.size() <= width) {
                line += u' ' + word;
                continue;
            }
            if (!line.isEmpty())
                out << line;
            // A word longer than a line is broken where the line ends.
            while (word.size() > width) {
                out << word.left(width);
                word.remove(0, width);
            }
            line = word;
        }
        out << line;
    }
    return out;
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

// Report texts are single lines of Latin text in one font, so a text is drawn as a run of glyphs whose
// indexes and advances come straight from the font, character by character, rather than by shaping and
// laying out every value: in a long PDF that shaping cost more than everything else. A text with a
// character the font lacks (or outside the basic plane) goes the general way.
class TextFace {
public:
    explicit TextFace(const QFont& font) : m_font(font), m_metrics(font), m_raw(QRawFont::fromFont(font)) {
        const Glyph* dots = glyph(u'\u2026');
        m_ellipsis = dots ? *dots : Glyph{};
    }

    const QFont& font() const { return m_font; }

    // A text wider than its box is cut with an ellipsis; one `squeezed` (a line of a wrapped text, which
    // holds no more characters than its columns) is narrowed to the box instead, so nothing is cut.
    void draw(QPainter& painter, const QRectF& box, const QString& text, Align align, bool squeezed = false) {
        if (!m_raw.isValid() || !m_ellipsis.index || !layOut(text, box.width(), squeezed)) {
            drawGeneral(painter, box, text, align, squeezed);
            return;
        }
        double x = box.left();
        if (align == Align::Right)
            x = box.right() - m_width;
        else if (align == Align::Center)
            x = box.left() + (box.width() - m_width) / 2;
        // Centred on the box as a line of the font's ascent and descent is.
        const double baseline = box.center().y() + (m_raw.ascent() - m_raw.descent()) / 2;
        QGlyphRun run;
        run.setRawFont(m_raw);
        run.setGlyphIndexes(m_indexes);
        run.setPositions(m_positions);
        painter.drawGlyphRun(QPointF(x, baseline), run);
    }

private:
    struct Glyph {
        quint32 index = 0;
        double advance = 0;
    };

    const Glyph* glyph(char16_t c) {
        auto it = m_glyphs.constFind(c);
        if (it == m_glyphs.cend()) {
            const QChar ch(c);
            const QList<quint32> indexes = m_raw.glyphIndexesForString(QString(ch));
            Glyph g;
            if (indexes.size() == 1 && indexes[0] != 0) {
                g.index = indexes[0];
                g.advance = m_raw.advancesForGlyphIndexes(indexes).value(0).x();
            }
            it = m_glyphs.insert(c, g);
        }
        return it->index ? &*it : nullptr;
    }

    // The glyphs of the text, cut with an ellipsis (or narrowed, when squeezed) where it is wider than the
    // box; false when the font lacks one of its characters.
    bool layOut(const QString& text, double width, bool squeezed) {
        m_indexes.clear();
        m_positions.clear();
        m_width = 0;
        QList<double> advances;
        for (const QChar ch : text) {
            if (ch.isSurrogate())
                return false;
            const Glyph* g = glyph(ch.unicode());
            if (!g)
                return false;
            m_indexes << g->index;
            advances << g->advance;
            m_width += g->advance;
        }
        double scale = 1.0;
        if (m_width > width && squeezed) {
            scale = width / m_width;
            m_width = width;
        } else if (m_width > width) {
            while (!m_indexes.isEmpty() && m_width + m_ellipsis.advance > width) {
                m_width -= advances.takeLast();
                m_indexes.removeLast();
            }
            m_indexes << m_ellipsis.index;
            advances << m_ellipsis.advance;
            m_width += m_ellipsis.advance;
        }
        double x = 0;
        for (const double a : advances) {
            m_positions << QPointF(x, 0);
            x += a * scale;
        }
        return true;
    }

    void drawGeneral(QPainter& painter, const QRectF& box, const QString& text, Align align, bool squeezed) const {
        Qt::Alignment flags = Qt::AlignVCenter;
        flags |= align == Align::Right ? Qt::AlignRight : align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
        const double wide = m_metrics.horizontalAdvance(text);
        if (squeezed && wide > box.width()) {
            painter.save();
            painter.translate(box.left(), 0);
            painter.scale(box.width() / wide, 1.0);
            painter.drawText(QRectF(0, box.top(), wide, box.height()), int(flags) | Qt::TextSingleLine, text);
            painter.restore();
            return;
        }
        painter.drawText(box, int(flags) | Qt::TextSingleLine, m_metrics.elidedText(text, Qt::ElideRight, box.width()));
    }

    QFont m_font;
    QFontMetricsF m_metrics;
    QRawFont m_raw;
    QHash<char16_t, Glyph> m_glyphs;
    Glyph m_ellipsis;
    QList<quint32> m_indexes;
    QList<QPointF> m_positions;
    double m_width = 0;
};

// The page's faces: one per size and weight, made once per page rather than once per element.
class PageFonts {
public:
    explicit PageFonts(double lineHeight) : m_lineHeight(lineHeight) {}

    TextFace& face(double size, bool bold) {
        const int pixels = qMax(1, int(m_lineHeight * 0.66 * size));
        for (const auto& [key, face] : m_faces) {
            if (key.first == pixels && key.second == bold)
                return *face;
        }
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(pixels);
        font.setBold(bold);
        m_faces.emplace_back(std::pair{pixels, bold}, std::make_unique<TextFace>(font));
        return *m_faces.back().second;
    }

private:
    double m_lineHeight;
    std::vector<std::pair<std::pair<int, bool>, std::unique_ptr<TextFace>>> m_faces;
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
    const QFont* current = nullptr;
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
        if (current != &face.font()) {
            painter.setFont(face.font());
            current = &face.font();
        }
        if (e.lines.isEmpty()) {
            face.draw(painter, box, e.text, e.align);
            continue;
        }
        for (int i = 0; i < e.lines.size(); ++i)
            face.draw(painter, QRectF(box.left(), box.top() + i * lh, box.width(), lh), e.lines[i], e.align, true);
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
