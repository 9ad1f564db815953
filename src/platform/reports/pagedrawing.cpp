// What a laid-out page draws, and its painting on any device (a printer, the preview's page image): the one
// place where an element's box, a text's shaped glyphs, its alignment, baseline and narrowing are worked out.

#include "platform/reports/pdftext.h"
#include "platform/reports/render.h"
#include "platform/reports/textmetrics.h"

#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <cmath>
#include <variant>

namespace reports {

namespace {

// A straight line in the page's pen.
struct Line {
    QPointF from;
    QPointF to;
};

// One font's glyphs of a text, each `offsets` from the text's origin at the text's full size.
struct Glyphs {
    int font = 0; // in Drawing::fonts
    QList<quint32> glyphs;
    QList<QPointF> offsets;
    QList<GlyphLetters> clusters; // what the glyphs stand for, where they do not read back as it
};

// One line of text, its baseline starting at `origin`, narrowed by `scale` when it is wider than its box.
struct Text {
    QPointF origin;
    double scale = 1.0;
    QList<Glyphs> runs;
    bool readsBack = true; // its glyphs read back from a PDF as its letters
};

struct Drawing {
    double penWidth = 1;
    QList<QRawFont> fonts;                 // at the sizes the page draws them, in the order it first uses them
    QList<std::variant<Line, Text>> items; // in the page's order of elements
};

// A face at one size as a page draws it.
struct FaceSize {
    const Face* face = nullptr;
    bool bold = false;
    double size = 1.0; // relative to the page's text size
    double pixels = 0;
    double baseline = 0; // from the middle of a line to the baseline
    int font = 0;        // the face's own font, in Drawing::fonts
};

class PageDrawer {
public:
    PageDrawer(const PageSetup& setup, const QRectF& area)
        : m_area(area), m_cw(area.width() / setup.columns), m_lh(area.height() / setup.lines) {
        m_drawing.penWidth = qMax(1.0, m_lh * 0.05);
    }

    Drawing draw(const Page& page) {
        for (const Element& e : page.elements) {
            const QRectF box(m_area.left() + e.column * m_cw, m_area.top() + e.line * m_lh, e.width * m_cw,
                             e.height * m_lh);
            if (e.kind != Element::Kind::Text) {
                const double y = box.center().y();
                if (e.kind == Element::Kind::Line) {
                    m_drawing.items << Line{QPointF(box.left(), y), QPointF(box.right(), y)};
                } else {
                    m_drawing.items << Line{QPointF(box.left(), y - m_lh * 0.1), QPointF(box.right(), y - m_lh * 0.1)};
                    m_drawing.items << Line{QPointF(box.left(), y + m_lh * 0.1), QPointF(box.right(), y + m_lh * 0.1)};
                }
                continue;
            }
            if (e.text.isEmpty() && e.lines.isEmpty())
                continue;
            const FaceSize& face = faceOf(e.size, e.bold);
            if (e.lines.isEmpty()) {
                place(face, box, fitted(e.text, e.width), e.align);
                continue;
            }
            for (int i = 0; i < e.lines.size(); ++i)
                place(face, QRectF(box.left(), box.top() + i * m_lh, box.width(), m_lh), e.lines[i], e.align);
        }
        return std::move(m_drawing);
    }

private:
    // The page's faces, one per size and weight, made once per page rather than once per element.
    const FaceSize& faceOf(double size, bool bold) {
        for (const FaceSize& f : m_faces) {
            if (f.size == size && f.bold == bold)
                return f;
        }
        FaceSize f;
        f.face = &Face::of(bold);
        f.bold = bold;
        f.size = size;
        f.pixels = facePixels(m_lh, size);
        const QRawFont raw = f.face->rawFont(f.pixels);
        // Centred on its line as a line of the face's ascent and descent is.
        f.baseline = (raw.ascent() - raw.descent()) / 2;
        f.font = int(m_drawing.fonts.size());
        m_drawing.fonts << raw;
        m_faces << f;
        return m_faces.last();
    }

    // A font Qt fell back to for a character the faces lack, at a size.
    int otherFont(const QRawFont& reference, double pixels) {
        const QString key = fontKey(reference) + u'|' + QString::number(pixels);
        auto it = m_others.constFind(key);
        if (it != m_others.cend())
            return *it;
        QRawFont sized = reference;
        sized.setPixelSize(pixels);
        m_drawing.fonts << sized;
        return *m_others.insert(key, int(m_drawing.fonts.size() - 1));
    }

    // A text drawn as Qt's text layout shapes it, glyph for glyph with the places the layout measured it by.
    // The layout made every line fit its box; one that is wider anyway (a text that does not grow, on a printer
    // whose margins differ from the report's) is narrowed whole, its glyphs with their places, so that nothing
    // is cut and no glyph covers another.
    void place(const FaceSize& face, const QRectF& box, const QString& shown, Align align) {
        const ShapedText shaped = face.face->shaped(shown);
        Text text;
        for (const ShapedRun& run : shaped.runs) {
            Glyphs glyphs;
            glyphs.font = run.ownFace ? face.font : otherFont(run.font, face.pixels);
            glyphs.glyphs = run.glyphs;
            glyphs.offsets.reserve(run.places.size());
            for (const QPointF& p : run.places)
                glyphs.offsets << p * face.pixels;
            if (!shaped.readsBack)
                glyphs.clusters = run.clusters;
            text.runs << std::move(glyphs);
        }
        text.readsBack = shaped.readsBack;
        const double width = shaped.advance * face.pixels;
        text.scale = width > box.width() ? box.width() / width : 1.0;
        const double shownWidth = width * text.scale;
        double x = box.left();
        if (align == Align::Right)
            x = box.right() - shownWidth;
        else if (align == Align::Center)
            x = box.left() + (box.width() - shownWidth) / 2;
        text.origin = QPointF(x, box.center().y() + face.baseline);
        m_drawing.items << std::move(text);
    }

    const QRectF m_area;
    const double m_cw;
    const double m_lh;
    Drawing m_drawing;
    QList<FaceSize> m_faces;
    QHash<QString, int> m_others;
};

// Where a glyph drawn at its text's full size stands: on the device's whole pixel nearest to its place along
// the line (half a pixel at most from it, never adding up along the line), so that a PDF writes short whole
// numbers; an accent's height is kept as the layout placed it.
QPointF gridPosition(const Text& text, const QPointF& offset) {
    return QPointF(std::round(text.origin.x() + offset.x()), text.origin.y() + offset.y());
}

// Draws glyph runs, counting those a PDF writes as text (one text object each). A run of no glyphs writes nothing;
// one in the stand-in that has no font file (the missing-glyph boxes) is written as the boxes' outlines.
class RunDrawer {
public:
    RunDrawer(QPainter& painter, const QList<QRawFont>& fonts) : m_painter(painter), m_fonts(fonts) {
        for (const QRawFont& font : fonts)
            m_asText << !fontKey(font).isEmpty();
    }
    // True when the run is written as a text object.
    bool draw(int font, const QList<quint32>& glyphs, const QList<QPointF>& positions) {
        if (glyphs.isEmpty())
            return false;
        QGlyphRun run;
        run.setRawFont(m_fonts[font]);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        m_painter.drawGlyphRun(QPointF(0, 0), run);
        if (!m_asText[font])
            return false;
        ++m_drawn;
        return true;
    }
    int drawn() const { return m_drawn; }

private:
    QPainter& m_painter;
    const QList<QRawFont>& m_fonts;
    QList<bool> m_asText;
    int m_drawn = 0;
};

} // namespace

void paintPage(QPainter& painter, const PageSetup& setup, const Page& page, const QRectF& area, PageText* written) {
    const Drawing drawing = PageDrawer(setup, area).draw(page);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QPen pen(Qt::black);
    pen.setWidthF(drawing.penWidth);
    painter.setPen(pen);
    RunDrawer runs(painter, drawing.fonts);
    // The glyphs that stand on the grid are kept and drawn with the page's others of the font in one run: a
    // PDF writes a text's colour, font and matrix for every run, which for a report's short values cost more
    // than the glyphs themselves. A text whose glyphs do not read back as its letters is drawn apart, its runs
    // one after the other, so that its letters can be written around them.
    QList<QList<quint32>> pageGlyphs(drawing.fonts.size());
    QList<QList<QPointF>> pagePositions(drawing.fonts.size());
    for (const auto& item : drawing.items) {
        if (const auto* line = std::get_if<Line>(&item)) {
            painter.drawLine(line->from, line->to);
            continue;
        }
        const auto& text = std::get<Text>(item);
        if (text.scale < 1.0 || !text.readsBack) {
            // Narrowed, about its origin; else on the grid as the page's other glyphs stand.
            const bool narrowed = text.scale < 1.0;
            if (narrowed) {
                painter.save();
                painter.translate(text.origin);
                painter.scale(text.scale, 1.0);
            }
            for (const Glyphs& run : text.runs) {
                QList<QPointF> positions = run.offsets;
                if (!narrowed) {
                    for (QPointF& p : positions)
                        p = gridPosition(text, p);
                }
                const int at = runs.drawn();
                if (runs.draw(run.font, run.glyphs, positions) && written && !run.clusters.isEmpty())
                    written->marked << WrittenRun{at, run.clusters};
            }
            if (narrowed)
                painter.restore();
            continue;
        }
        for (const Glyphs& run : text.runs) {
            pageGlyphs[run.font] << run.glyphs;
            for (const QPointF& offset : run.offsets)
                pagePositions[run.font] << gridPosition(text, offset);
        }
    }
    for (int f = 0; f < drawing.fonts.size(); ++f)
        runs.draw(f, pageGlyphs[f], pagePositions[f]);
    painter.restore();
    if (written)
        written->runs = runs.drawn();
}

void paintPage(QPainter& painter, const Document& document, int page, const QRectF& area) {
    if (page < 0 || page >= document.pages.size())
        return;
    paintPage(painter, document.setup, document.pages[page], area);
}

} // namespace reports
