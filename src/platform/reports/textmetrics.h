#pragma once

#include "platform/reports/reportdefinition.h"

#include <QFont>
#include <QList>
#include <QRawFont>
#include <QStringView>
#include <functional>
#include <vector>

// The pages' one typeface and how wide its texts stand on a page. Texts are drawn in DejaVu Sans, regular or
// bold, at a size that follows the page's line height, with every glyph placed by the font's own design
// advance (no hinting, no kerning): a text then takes the same share of a column at any resolution, on paper,
// in a PDF and on screen, and the layout measures it with the very widths the painting places the glyphs by.
namespace reports {

// One weight of the typeface: its glyph indexes and design advances, read once per character and kept for
// the run, whatever size a page draws it at.
class Face {
public:
    static const Face& of(bool bold);

    // The face at a size in pixels, for painting.
    QRawFont rawFont(double pixels) const;
    // The font for texts the face has no glyph for (drawn by the general text drawing), at the reference size.
    const QFont& referenceFont() const { return m_font; }
    static constexpr double kReferencePixels = 64;

    // The glyph of a character and its advance in ems; false when the face has no glyph for it.
    bool glyph(QChar c, quint32& index, double& advance) const;
    // A text's width in ems: the sum of its glyphs' advances, or, where the face lacks a glyph, the width
    // the general text drawing gives it.
    double ems(QStringView text) const;
    // Whether every character of the text has a glyph of the face (the text is drawn glyph by glyph).
    bool hasGlyphs(QStringView text) const;

private:
    explicit Face(bool bold);
    struct Glyph {
        quint32 index = 0;
        double advance = -1; // ems; negative until read, 0 with index 0 for a character the face lacks
    };
    const Glyph& entry(QChar c) const;

    QFont m_font;
    QRawFont m_raw;
    mutable std::vector<Glyph> m_glyphs; // by character code, the basic plane
};

// A text's count of characters as a reader counts them (a letter with an accent typed after it is one), which is
// how many columns it takes in the plain text.
qsizetype characterCount(QStringView text);
// The first `n` characters of a text, counted so.
QString leftCharacters(const QString& text, qsizetype n);
// Where a text may be cut without parting a letter from an accent typed after it: the end of each of its
// characters, counted so.
QList<qsizetype> characterEnds(QStringView text);

// A page's grid in the face: how many columns a text takes.
class TextMeasure {
public:
    explicit TextMeasure(const PageSetup& setup);

    // The width of a text in columns, at a size relative to the page's text size.
    double columns(QStringView text, double size, bool bold) const;
    // Whether a text fits `width` columns on paper and in the plain text: its width in the face, and its
    // count of characters (one a column there).
    bool fits(QStringView text, int width, double size, bool bold) const;
    // A text cut into lines that each fit `width` columns so: at its line breaks, then between words; a word
    // longer than a line is broken where the line is full. Every character but the blanks at a break is kept.
    QStringList wrap(const QString& text, int width, double size, bool bold) const;

    // A line's height over a column's width, of this page.
    double aspect() const { return m_aspect; }

private:
    double m_aspect = 1;
};

// A text cut into lines that each fit as `fits` says: at its line breaks, then between words; a word that fits
// no line alone is broken where the line is full, never inside a character (a letter keeps the accent typed
// after it). Every character but the blanks at a break is kept.
QStringList wrapWords(const QString& text, const std::function<bool(QStringView)>& fits);

// The face's size in pixels on a page whose lines are `lineHeight` pixels high, at a size relative to the
// page's text size.
double facePixels(double lineHeight, double size);

} // namespace reports
