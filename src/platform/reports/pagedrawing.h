#pragma once

#include "platform/reports/render.h"

#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <variant>

// What a laid-out page draws, in a device's pixels: the one place where an element's box, a text's glyphs,
// its alignment, baseline and narrowing are worked out, for every painter (a printer, the preview).
namespace reports {

class Face;

namespace drawing {

// A straight line in the page's pen.
struct Line {
    QPointF from;
    QPointF to;
};

// The face at one size as the page uses it.
struct FaceSize {
    const Face* face = nullptr;
    bool bold = false;
    double size = 1.0; // relative to the page's text size
    double pixels = 0; // the face's size in pixels
    QRawFont raw;
};

// One line of text: its glyphs, each `offsets` from the baseline's start `origin`, narrowed by `scale` when it
// is wider than its box; `text` has one character a glyph. When the face lacks a character, `general` is set
// and the text goes to the general text drawing, without glyphs.
struct Text {
    int face = 0; // in Drawing::faces
    QPointF origin;
    double scale = 1.0;
    bool general = false;
    QString text;
    QList<quint32> glyphs;
    QList<double> offsets;
};

struct Drawing {
    double penWidth = 1;
    QList<FaceSize> faces; // in the order the page first uses them
    QList<std::variant<Line, Text>> items; // in the page's order of elements
};

// The page's drawing in the rectangle `area` of a device.
Drawing drawPage(const PageSetup& setup, const Page& page, const QRectF& area);

// Where a glyph drawn at its text's full size stands: on the device's whole pixel nearest to its place (half
// a pixel at most from it, never adding up along the line), so that a PDF writes short whole numbers.
inline QPointF gridPosition(const Text& text, int glyph) {
    return QPointF(std::round(text.origin.x() + text.offsets[glyph]), text.origin.y());
}

} // namespace drawing
} // namespace reports
