#pragma once

#include "platform/reports/pdftext.h"
#include "platform/reports/reportdefinition.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QStringView>
#include <QTextOption>
#include <functional>
#include <vector>

class QGlyphRun;
class QTextLine;

// The pages' one typeface and how wide its texts stand on a page. Texts are drawn in DejaVu Sans, regular or
// bold, at a size that follows the page's line height, shaped as Qt's text layout shapes them (an accent typed
// after its letter drawn over it) with the font's own design advances (no hinting, no kerning, no ligatures: a
// PDF's text then holds the letters the page shows): a text then takes the same share of a column at any resolution, on paper and on screen, and the
// layout measures it with the very glyphs and places the painting draws.
namespace reports {

// One font's glyphs of a shaped text, each placed from the start of the text's baseline, in ems (y downwards).
struct ShapedRun {
    QRawFont font;        // at the face's reference size
    bool ownFace = false; // the font is the face's own
    QList<quint32> glyphs;
    QList<QPointF> places;
    QList<GlyphLetters> clusters; // what the glyphs stand for, in their order
};

// A text as Qt's text layout shapes it in a face: its glyphs in runs of one font (the face's, or the font Qt
// falls back to for a character the face lacks), and its advance in ems.
struct ShapedText {
    QList<ShapedRun> runs;
    double advance = 0;
    // Whether a PDF reads the glyphs back as the text's letters: each character drawn as its own glyph of the face,
    // which no lower code of the basic plane shares (a PDF writer maps a glyph to the first code that has it).
    // A text shaped together (an accent over its letter, a script whose letters join or move, a letter beyond the
    // basic plane) or drawn in another font is not: its letters are written into the PDF with it.
    bool readsBack = true;
};

// What tells a font from another (its family, style, weight and slant); empty for the stand-in Qt shapes a text
// with where no installed font has its characters, which draws each as the missing-glyph box.
QString fontKey(const QRawFont& font);

// One weight of the typeface. Shaping a text through Qt's text layout costs tens of microseconds, more than
// all the rest of a page's drawing, so the face keeps what the layout answers: each character's glyph alone,
// and whether two characters side by side shape as each alone (the font's ligatures and accents are where
// they do not). A text whose neighbours all do is its characters' glyphs one after the other; the stretches
// that do not are laid out whole, and kept for the run.
class Face {
public:
    static const Face& of(bool bold);

    static constexpr double kReferencePixels = 64;

    // The text shaped: what is drawn, glyph for glyph.
    ShapedText shaped(QStringView text) const;
    // The text's advance in ems: the width of what shaped() draws.
    double ems(QStringView text) const;
    // The face's own font at a size in pixels.
    QRawFont rawFont(double pixels) const;

private:
    explicit Face(bool bold);
    struct Char {
        quint32 glyph = 0;
        double advance = 0; // ems
        qint8 alone = -1;   // 1: drawn as its own glyph of the face whatever stands beside it; 0: not; -1: unknown
        bool readsBack = false; // the glyph's first code in the face is this character
    };
    const Char& character(char16_t c) const {
        const Char& ch = m_chars[c];
        return ch.alone >= 0 ? ch : learnCharacter(c);
    }
    const Char& learnCharacter(char16_t c) const;
    // The lowest code of the basic plane the face draws with a glyph, as a PDF writer reads the glyph back.
    char16_t firstCode(quint32 glyph) const;
    // Whether two neighbours that each stand alone shape as each alone: 1 they do, 0 they do not, -1 not known.
    qint8 pair(char16_t a, char16_t b) const {
        if (a < kTablePairs && b < kTablePairs)
            return m_latinPairs[size_t(a) * kTablePairs + b];
        const auto known = m_pairs.constFind((quint32(a) << 16) | b);
        return known == m_pairs.cend() ? qint8(-1) : qint8(*known);
    }
    void setPair(char16_t a, char16_t b, bool apart) const;
    // Asks Qt's layout how the neighbours of a text not known yet shape.
    void learnPairs(QStringView text) const;
    // Asks it at once how a character shapes beside each character met so far, either way round.
    void learnRow(char16_t c) const;
    // Whether a run of glyphs of the face is that of the characters alone, one after the other.
    bool shapesApart(const ShapedText& laid, QStringView text) const;
    // Walks a text once: `single(i, character)` for a character drawn as its own glyph of the face,
    // `joined(from, to)` for a stretch [from, to) that must be laid out whole. Two neighbours are joined unless
    // both stand alone and shape apart; a stretch is what its joins hold together, and a character that cannot
    // stand alone is a stretch of its own at least. Most texts have none.
    template <typename Single, typename Joined>
    void walk(QStringView text, const Single& single, const Joined& joined) const;
    const ShapedText& laidOut(QStringView stretch) const;
    // The text laid out; `letters`: with what each glyph stands for (which costs a layout of each character).
    ShapedText layOut(const QString& text, bool letters = false) const;
    static void clusterLetters(const QTextLine& line, const QList<QGlyphRun>& runs, const QString& text,
                               ShapedText& out);

    QFont m_font;
    QRawFont m_raw;
    QTextOption m_option;
    mutable std::vector<Char> m_chars; // by character code, the basic plane
    mutable std::vector<char16_t> m_firstCodes; // by glyph: the lowest code of the basic plane drawn with it
    // Two neighbours' shaping as pair() answers it: the pairs of the Latin-1 characters (the codes below
    // kTablePairs: the letters, their accented forms, the digits and punctuation) in a table, the others by
    // their codes.
    static constexpr char16_t kTablePairs = 0x100;
    mutable std::vector<qint8> m_latinPairs;
    mutable QHash<quint32, bool> m_pairs;
    mutable QList<char16_t> m_alone;       // the characters met so far that stand alone, in the order met
    mutable std::vector<bool> m_rowsAsked; // by character code: learnRow() done
    mutable QHash<QString, ShapedText> m_stretches;
};

// A text's count of characters as a reader counts them (a letter with an accent typed after it is one), which is
// how many columns it takes in the plain text.
qsizetype characterCount(QStringView text);
// The first `n` characters of a text, counted so.
QString leftCharacters(const QString& text, qsizetype n);
// Where a text may be cut without parting a letter from an accent typed after it: the end of each of its
// characters, counted so.
QList<qsizetype> characterEnds(QStringView text);

// A text as a page prints it. Where an item may take more lines (`breaks`), a line or paragraph separator, a
// form feed, a vertical tab, a next-line and a carriage return (alone or before a line feed) each end a line, as
// a line feed does; on an item of one line they are blanks. A tab or any other control character is a blank, so
// a line may be broken there. No letter is dropped, and none is joined to its neighbour.
QString printable(const QString& text, bool breaks);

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
