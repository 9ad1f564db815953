#include "platform/reports/textmetrics.h"

#include "platform/reports/render.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPageLayout>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <array>
#include <map>

namespace reports {

namespace {

// The face's size is two thirds of a line: room above and below for the capitals and the descenders.
constexpr double kFaceOfLine = 0.66;

// Fonts need the application's font database: without one (a tool that only fills reports) a text is
// measured as the plain text counts it, a column a character.
bool fontsAvailable() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

QList<qsizetype> characterEnds(QStringView text) {
    QList<qsizetype> ends;
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x300; })) {
        ends.reserve(text.size());
        for (qsizetype i = 1; i <= text.size(); ++i)
            ends << i;
        return ends;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    for (qsizetype at = finder.toNextBoundary(); at >= 0; at = finder.toNextBoundary())
        ends << at;
    return ends;
}

qsizetype characterCount(QStringView text) {
    // Below the combining accents every code is a character of its own.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x300; }))
        return text.size();
    return characterEnds(text).size();
}

QString leftCharacters(const QString& text, qsizetype n) {
    if (n <= 0)
        return {};
    const QList<qsizetype> ends = characterEnds(text);
    return n >= ends.size() ? text : text.left(ends[n - 1]);
}

double facePixels(double lineHeight, double size) {
    return lineHeight * kFaceOfLine * size;
}

Face::Face(bool bold) : m_font(QStringLiteral("DejaVu Sans")), m_glyphs(0x10000) {
    m_font.setBold(bold);
    m_font.setPixelSize(int(kReferencePixels));
    m_font.setHintingPreference(QFont::PreferNoHinting);
    m_font.setKerning(false);
    if (fontsAvailable())
        m_raw = QRawFont::fromFont(m_font);
}

const Face& Face::of(bool bold) {
    static const Face regular(false);
    static const Face heavy(true);
    return bold ? heavy : regular;
}

QRawFont Face::rawFont(double pixels) const {
    // A few sizes serve a whole run (the page's text size at each resolution and its headings): kept, so a
    // page of a long PDF does not load its font again.
    static std::map<std::pair<const Face*, double>, QRawFont> made;
    auto it = made.find({this, pixels});
    if (it == made.end()) {
        if (made.size() > 64)
            made.clear();
        QRawFont raw = m_raw;
        raw.setPixelSize(pixels);
        it = made.emplace(std::pair{this, pixels}, raw).first;
    }
    return it->second;
}

const Face::Glyph& Face::entry(QChar c) const {
    Glyph& g = m_glyphs[c.unicode()];
    if (g.advance < 0) {
        g = Glyph{0, 0};
        if (m_raw.isValid() && !c.isSurrogate()) {
            const QList<quint32> indexes = m_raw.glyphIndexesForString(QString(c));
            if (indexes.size() == 1 && indexes[0] != 0) {
                g.index = indexes[0];
                g.advance =
                    m_raw.advancesForGlyphIndexes(indexes, QRawFont::UseDesignMetrics).value(0).x() / kReferencePixels;
            }
        }
    }
    return g;
}

bool Face::glyph(QChar c, quint32& index, double& advance) const {
    const Glyph& g = entry(c);
    index = g.index;
    advance = g.advance;
    return g.index != 0;
}

bool Face::hasGlyphs(QStringView text) const {
    for (const QChar c : text) {
        if (entry(c).index == 0)
            return false;
    }
    return true;
}

double Face::ems(QStringView text) const {
    double sum = 0;
    for (const QChar c : text) {
        const Glyph& g = entry(c);
        if (g.index == 0)
            return QFontMetricsF(m_font).horizontalAdvance(text.toString()) / kReferencePixels;
        sum += g.advance;
    }
    return sum;
}

TextMeasure::TextMeasure(const PageSetup& setup) {
    const QRectF area = pageLayout(setup).paintRect(QPageLayout::Millimeter);
    m_aspect = (area.height() / setup.lines) / (area.width() / setup.columns);
}

double TextMeasure::columns(QStringView text, double size, bool bold) const {
    if (!fontsAvailable())
        return double(characterCount(text));
    return Face::of(bold).ems(text) * kFaceOfLine * size * m_aspect;
}

bool TextMeasure::fits(QStringView text, int width, double size, bool bold) const {
    // A hair of slack: a text measured to fill its columns exactly is not broken by the rounding of a sum.
    return characterCount(text) <= width && columns(text, size, bold) <= width + 1e-6;
}

QStringList TextMeasure::wrap(const QString& text, int width, double size, bool bold) const {
    return wrapWords(text, [&](QStringView line) { return fits(line, width, size, bold); });
}

QStringList wrapWords(const QString& text, const std::function<bool(QStringView)>& fits) {
    QStringList out;
    const QStringList paragraphs = QString(text).remove(u'\r').split(u'\n');
    for (const QString& paragraph : paragraphs) {
        QString line;
        for (QString word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            if (!line.isEmpty()) {
                const QString longer = line + u' ' + word;
                if (fits(longer)) {
                    line = longer;
                    continue;
                }
                out << line;
            }
            // A word wider than a line is broken where the line is full (a character at least a line).
            while (!fits(word)) {
                const QList<qsizetype> ends = characterEnds(word);
                qsizetype n = 0;
                while (n + 1 < ends.size() && fits(QStringView(word).left(ends[n + 1])))
                    ++n;
                if (n + 1 >= ends.size())
                    break;
                out << word.left(ends[n]);
                word.remove(0, ends[n]);
            }
            line = word;
        }
        out << line;
    }
    return out;
}

} // namespace reports
