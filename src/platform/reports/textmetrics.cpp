#include "platform/reports/textmetrics.h"

#include "platform/reports/render.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QPageLayout>
#include <QTextBoundaryFinder>
#include <QSet>
#include <QTextLayout>
#include <algorithm>
#include <map>

namespace reports {

namespace {

// The face's size is two thirds of a line: room above and below for the capitals and the descenders.
constexpr double kFaceOfLine = 0.66;
// What two placings of a glyph may differ by and still be the same place: far below a device's pixel.
constexpr double kSamePlace = 1e-6;
// The stretches laid out whole kept for the run, at the most: a long report's names and values are many.
constexpr qsizetype kKeptStretches = 8192;
// A text of more characters than this is not laid out whole to learn its neighbours at once.
constexpr qsizetype kLearnedAtOnce = 256;

// Fonts need the application's font database: without one (a tool that only fills reports) a text is
// measured as the plain text counts it, a column a character.
bool fontsAvailable() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// Whether a character may be drawn as its own glyph whatever stands beside it, as far as its kind tells: not
// a mark, a format or control character (they join or move their neighbours), not half of a pair, not of a
// script whose letters take their forms from their neighbours or are written from right to left.
bool mayStandAlone(QChar c) {
    if (c.isSurrogate())
        return false;
    switch (c.category()) {
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_NotAssigned:
        return false;
    default:
        break;
    }
    switch (c.script()) {
    case QChar::Script_Common:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
        break;
    default:
        return false;
    }
    const QChar::Direction d = c.direction();
    return d != QChar::DirR && d != QChar::DirAL;
}

// A character that ends a line where it stands: the line feed and the others that systems write for it.
bool endsLine(char16_t c) {
    return c == u'\n' || c == u'\r' || c == 0x0b || c == 0x0c || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool samePlace(const QPointF& a, const QPointF& b) {
    return qAbs(a.x() - b.x()) < kSamePlace && qAbs(a.y() - b.y()) < kSamePlace;
}

bool sameFont(const QRawFont& a, const QRawFont& b) {
    const QString key = fontKey(a);
    return !key.isEmpty() && key == fontKey(b);
}

} // namespace

QString fontKey(const QRawFont& font) {
    // The stand-in has no font file, so no tables; its family is not to be asked for (Qt fails on it).
    if (!font.isValid() || font.fontTable("head").isEmpty())
        return {};
    return QStringLiteral("%1|%2|%3|%4")
        .arg(font.familyName(), font.styleName())
        .arg(font.weight())
        .arg(int(font.style()));
}

double facePixels(double lineHeight, double size) {
    return lineHeight * kFaceOfLine * size;
}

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

Face::Face(bool bold)
    : m_font(QStringLiteral("DejaVu Sans")), m_chars(0x10000), m_latinPairs(size_t(kTablePairs) * kTablePairs, -1),
      m_rowsAsked(0x10000, false) {
    m_font.setBold(bold);
    m_font.setPixelSize(int(kReferencePixels));
    m_font.setHintingPreference(QFont::PreferNoHinting);
    m_font.setKerning(false);
    // No ligatures: a glyph drawn for "fi" or "ffi" reads back from a PDF as one character of its own, and a
    // search for "office" would not find it. Qt leaves the font's ligatures out of a text whose letters are
    // spaced; spaced at 100 %, they stand where they stood.
    m_font.setLetterSpacing(QFont::PercentageSpacing, 100);
    m_option.setUseDesignMetrics(true);
    m_option.setWrapMode(QTextOption::NoWrap);
    m_option.setTextDirection(Qt::LeftToRight);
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
    // page of a long print job does not load its font again.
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

// The text laid out on one line by Qt's text layout, as it draws it: its glyph runs, each glyph's place from
// the start of the baseline, and the line's advance.
ShapedText Face::layOut(const QString& given, bool letters) const {
    ShapedText out;
    // One line: a separator would end it there and leave the rest of the text undrawn.
    QString text = given;
    for (QChar& c : text) {
        if (c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
            c = u' ';
    }
    QTextLayout layout(text, m_font);
    layout.setTextOption(m_option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return out;
    }
    line.setLineWidth(1e9);
    layout.endLayout();
    out.advance = line.horizontalAdvance() / kReferencePixels;
    const double baseline = line.ascent();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    for (const QGlyphRun& run : runs) {
        ShapedRun r;
        r.font = run.rawFont();
        r.ownFace = sameFont(r.font, m_raw);
        r.glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        r.places.reserve(positions.size());
        for (const QPointF& p : positions)
            r.places << QPointF(p.x() / kReferencePixels, (p.y() - baseline) / kReferencePixels);
        out.runs << r;
    }
    if (letters)
        clusterLetters(line, runs, given, out);
    return out;
}

// What each glyph of a laid-out text stands for. Each character as a reader counts it (a letter with its marks,
// a consonant with its vowel sign) spans a stretch of the line, from its leading to its trailing edge as the
// layout places a cursor there; a glyph stands for the characters its own stretch lies across (a ligature for
// all it joins; a mark for the one it sits on). Characters that share a glyph are one cluster, and a character
// no glyph lies across goes with the one before it. Each run's glyphs are then parted where their cluster
// changes, the first part of a cluster carrying its letters.
void Face::clusterLetters(const QTextLine& line, const QList<QGlyphRun>& runs, const QString& text, ShapedText& out) {
    const QList<qsizetype> ends = characterEnds(text);
    const qsizetype n = ends.size();
    QList<qsizetype> starts{0};
    starts << ends.mid(0, n - 1);
    QList<std::pair<double, double>> spans;
    for (qsizetype c = 0; c < n; ++c) {
        int at = int(starts[c]);
        const double lead = line.cursorToX(&at, QTextLine::Leading);
        at = int(starts[c]);
        const double trail = line.cursorToX(&at, QTextLine::Trailing);
        spans << std::pair{std::min(lead, trail), std::max(lead, trail)};
    }
    std::vector<qsizetype> cluster(static_cast<size_t>(n));
    for (qsizetype c = 0; c < n; ++c)
        cluster[size_t(c)] = c;
    const auto root = [&](qsizetype c) {
        while (cluster[size_t(c)] != c)
            c = cluster[size_t(c)] = cluster[size_t(cluster[size_t(c)])];
        return c;
    };
    std::vector<bool> given(static_cast<size_t>(n), false);
    QList<QList<qsizetype>> owner(runs.size());
    for (qsizetype r = 0; r < runs.size(); ++r) {
        const QList<quint32> ids = runs[r].glyphIndexes();
        const QList<QPointF> places = runs[r].positions();
        const QList<QPointF> advances = runs[r].rawFont().advancesForGlyphIndexes(ids);
        owner[r].fill(-1, ids.size());
        for (qsizetype k = 0; k < ids.size(); ++k) {
            const double from = places[k].x();
            const double width = advances.value(k).x();
            for (qsizetype c = 0; c < n; ++c) {
                const auto [left, right] = spans[c];
                const double over = std::min(from + width, right) - std::max(from, left);
                // A glyph of no width (a mark) stands for the character it sits within.
                const bool across = width > kSamePlace ? over > 0.3 * std::min(width, right - left)
                                                       : from >= left - kSamePlace && from < right - kSamePlace;
                if (!across || right - left <= kSamePlace)
                    continue;
                given[size_t(c)] = true;
                if (owner[r][k] < 0)
                    owner[r][k] = c;
                else
                    cluster[size_t(root(c))] = root(owner[r][k]);
            }
        }
    }
    for (qsizetype c = 1; c < n; ++c) {
        if (!given[size_t(c)])
            cluster[size_t(root(c))] = root(c - 1);
    }
    QHash<qsizetype, QString> letters;
    for (qsizetype c = 0; c < n; ++c)
        letters[root(c)] += text.mid(starts[c], ends[c] - starts[c]);
    QSet<qsizetype> carried;
    for (qsizetype r = 0; r < runs.size() && r < out.runs.size(); ++r) {
        QList<GlyphLetters>& parts = out.runs[r].clusters;
        qsizetype last = -2;
        for (qsizetype k = 0; k < owner[r].size(); ++k) {
            // A glyph that lies across no character goes with the glyph before it.
            const qsizetype c = owner[r][k] < 0 ? last : root(owner[r][k]);
            if (c != last || parts.isEmpty()) {
                parts << GlyphLetters{0, c >= 0 && !carried.contains(c) ? letters.value(c) : QString(), false};
                if (c >= 0)
                    carried.insert(c);
                last = c;
            }
            ++parts.last().glyphs;
        }
    }
}

const Face::Char& Face::learnCharacter(char16_t c) const {
    Char& ch = m_chars[c];
    if (ch.alone < 0) {
        ch.alone = 0;
        if (m_raw.isValid() && mayStandAlone(QChar(c))) {
            const ShapedText s = layOut(QString(QChar(c)));
            if (s.runs.size() == 1 && s.runs[0].glyphs.size() == 1 && s.runs[0].glyphs[0] != 0 && s.runs[0].ownFace &&
                samePlace(s.runs[0].places[0], QPointF(0, 0))) {
                ch.glyph = s.runs[0].glyphs[0];
                ch.advance = s.advance;
                ch.alone = 1;
                // A blank read back as a tab (the first code a font without a tab draws as a blank) is a blank.
                const char16_t first = firstCode(ch.glyph);
                ch.readsBack = first == c || (QChar(c).isSpace() && QChar(first).isSpace());
                m_alone << c;
            }
        }
    }
    return ch;
}

char16_t Face::firstCode(quint32 glyph) const {
    if (m_firstCodes.empty()) {
        // Every code of the basic plane once; the halves of pairs, which have no glyph of their own, as code 0.
        QString codes(0x10000, Qt::Uninitialized);
        for (int c = 0; c < 0x10000; ++c)
            codes[c] = QChar::isSurrogate(char32_t(c)) ? QChar(u'\0') : QChar(char16_t(c));
        const QList<quint32> glyphs = m_raw.glyphIndexesForString(codes);
        if (glyphs.size() != codes.size())
            return 0xffff;
        m_firstCodes.assign(size_t(*std::max_element(glyphs.cbegin(), glyphs.cend())) + 1, 0xffff);
        for (int c = 0x10000 - 1; c >= 0; --c)
            m_firstCodes[glyphs[c]] = char16_t(c);
    }
    return glyph < m_firstCodes.size() ? m_firstCodes[glyph] : 0xffff;
}

void Face::setPair(char16_t a, char16_t b, bool apart) const {
    if (a < kTablePairs && b < kTablePairs)
        m_latinPairs[size_t(a) * kTablePairs + b] = apart ? 1 : 0;
    else
        m_pairs.insert((quint32(a) << 16) | b, apart);
}

bool Face::shapesApart(const ShapedText& laid, QStringView text) const {
    if (laid.runs.size() != 1 || laid.runs[0].glyphs.size() != text.size())
        return false;
    double x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const Char& ch = character(text[i].unicode());
        if (laid.runs[0].glyphs[i] != ch.glyph || !samePlace(laid.runs[0].places[i], QPointF(x, 0)))
            return false;
        x += ch.advance;
    }
    return true;
}

// The character between each character met so far in turn ("a!a\"a#a..."): when that shapes as its characters
// alone, so do all those pairs, asked of the layout once for all; otherwise they are asked as texts come.
void Face::learnRow(char16_t c) const {
    m_rowsAsked[c] = true;
    for (qsizetype from = 0; from < m_alone.size(); from += kLearnedAtOnce / 2) {
        const QList<char16_t> others = m_alone.mid(from, kLearnedAtOnce / 2);
        QString probe = QString(QChar(c));
        for (const char16_t other : others) {
            probe += QChar(other);
            probe += QChar(c);
        }
        if (!shapesApart(layOut(probe), probe))
            continue;
        for (const char16_t other : others) {
            setPair(c, other, true);
            setPair(other, c, true);
        }
    }
}

// Every two neighbours are asked of Qt's layout once a run: first a character beside all met so far at once
// (learnRow); a text whose neighbours are not all known then is laid out whole once: when it shapes as its
// characters alone, so do all its neighbours; otherwise the neighbours not known are laid out pair by pair.
void Face::learnPairs(QStringView text) const {
    const qsizetype n = text.size();
    const auto alone = [&](qsizetype i) { return character(text[i].unicode()).alone == 1; };
    bool unknown = false;
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const char16_t a = text[i].unicode(), b = text[i + 1].unicode();
        if (!alone(i) || !alone(i + 1) || pair(a, b) >= 0)
            continue;
        if (!m_rowsAsked[a])
            learnRow(a);
        if (pair(a, b) < 0 && !m_rowsAsked[b])
            learnRow(b);
        unknown = unknown || pair(a, b) < 0;
    }
    if (!unknown)
        return;
    bool allAlone = true;
    for (qsizetype i = 0; allAlone && i < n; ++i)
        allAlone = alone(i);
    if (allAlone && n <= kLearnedAtOnce && shapesApart(layOut(text.toString()), text)) {
        for (qsizetype i = 0; i + 1 < n; ++i)
            setPair(text[i].unicode(), text[i + 1].unicode(), true);
        return;
    }
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const char16_t a = text[i].unicode(), b = text[i + 1].unicode();
        if (!alone(i) || !alone(i + 1) || pair(a, b) >= 0)
            continue;
        const QChar two[] = {QChar(a), QChar(b)};
        setPair(a, b, shapesApart(layOut(QString(two, 2)), QStringView(two, 2)));
    }
}

template <typename Single, typename Joined>
void Face::walk(QStringView text, const Single& single, const Joined& joined) const {
    const qsizetype n = text.size();
    bool learned = false;
    qsizetype i = 0;
    while (i < n) {
        const Char& first = character(text[i].unicode());
        const Char* before = &first;
        qsizetype end = i + 1;
        for (; end < n; ++end) {
            const Char& next = character(text[end].unicode());
            if (before->alone == 1 && next.alone == 1) {
                qint8 apart = pair(text[end - 1].unicode(), text[end].unicode());
                if (apart < 0 && !learned) {
                    learnPairs(text);
                    learned = true;
                    apart = pair(text[end - 1].unicode(), text[end].unicode());
                }
                if (apart == 1)
                    break;
            }
            before = &next;
        }
        if (end - i > 1 || first.alone != 1)
            joined(i, end);
        else
            single(i, first);
        i = end;
    }
}

const ShapedText& Face::laidOut(QStringView stretch) const {
    const QString key = stretch.toString();
    auto it = m_stretches.constFind(key);
    if (it != m_stretches.cend())
        return *it;
    if (m_stretches.size() >= kKeptStretches)
        m_stretches.clear();
    return *m_stretches.insert(key, layOut(key, true));
}

ShapedText Face::shaped(QStringView text) const {
    ShapedText out;
    if (!m_raw.isValid())
        return out;
    ShapedRun own;
    own.font = m_raw;
    own.ownFace = true;
    own.glyphs.reserve(text.size());
    own.places.reserve(text.size());
    double x = 0;
    walk(
        text,
        [&](qsizetype i, const Char& ch) {
            out.readsBack = out.readsBack && ch.readsBack;
            if (!ch.readsBack)
                own.clusters << GlyphLetters{1, text.mid(i, 1).toString(), false};
            else if (!own.clusters.isEmpty() && own.clusters.last().readsBack)
                ++own.clusters.last().glyphs;
            else
                own.clusters << GlyphLetters{1, QString(), true};
            own.glyphs << ch.glyph;
            own.places << QPointF(x, 0);
            x += ch.advance;
        },
        [&](qsizetype from, qsizetype to) {
            out.readsBack = false;
            const ShapedText& whole = laidOut(text.mid(from, to - from));
            for (const ShapedRun& run : whole.runs) {
                ShapedRun* into = &own;
                if (!run.ownFace) {
                    out.runs << ShapedRun{run.font, false, {}, {}, {}};
                    into = &out.runs.last();
                }
                into->glyphs << run.glyphs;
                into->clusters << run.clusters;
                for (const QPointF& p : run.places)
                    into->places << p + QPointF(x, 0);
            }
            x += whole.advance;
        });
    out.advance = x;
    if (!own.glyphs.isEmpty())
        out.runs.prepend(own);
    return out;
}

double Face::ems(QStringView text) const {
    if (!m_raw.isValid())
        return 0;
    double sum = 0;
    walk(
        text, [&](qsizetype, const Char& ch) { sum += ch.advance; },
        [&](qsizetype from, qsizetype to) { sum += laidOut(text.mid(from, to - from)).advance; });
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

QString printable(const QString& text, bool breaks) {
    const auto plain = [](QChar c) { return c.unicode() >= 0x20 && (c.unicode() < 0x7f || c.unicode() > 0x9f) &&
                                            c.unicode() != 0x2028 && c.unicode() != 0x2029; };
    if (std::all_of(text.begin(), text.end(), plain))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (plain(c)) {
            out += c;
        } else if (endsLine(c.unicode())) {
            // A carriage return before a line feed is one end of line with it.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += breaks ? u'\n' : u' ';
        } else {
            out += u' ';
        }
    }
    return out;
}

namespace {

// The characters that mark where a word may be broken: a zero-width space, and a soft hyphen (a hyphen where
// the line breaks there). Neither shows elsewhere.
bool breaksWord(QChar c) {
    return c == QChar(0x200b) || c == QChar(0x00ad);
}

// A line as it shows: without its break marks, a soft hyphen that ends it a hyphen.
QString shownLine(const QString& line) {
    if (std::none_of(line.begin(), line.end(), breaksWord))
        return line;
    QString out;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (!breaksWord(line[i]))
            out += line[i];
        else if (line[i] == QChar(0x00ad) && i == line.size() - 1)
            out += u'-';
    }
    return out;
}

// A word cut after each of its break marks.
QStringList wordParts(const QString& word) {
    QStringList parts;
    qsizetype from = 0;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (breaksWord(word[i])) {
            parts << word.mid(from, i + 1 - from);
            from = i + 1;
        }
    }
    if (from < word.size() || parts.isEmpty())
        parts << word.mid(from);
    return parts;
}

} // namespace

QStringList wrapWords(const QString& text, const std::function<bool(QStringView)>& fits) {
    QStringList out;
    const auto fitsShown = [&](const QString& line) { return fits(shownLine(line)); };
    const QStringList paragraphs = printable(text, true).split(u'\n');
    for (const QString& paragraph : paragraphs) {
        QString line;
        for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            const QStringList parts = wordParts(word);
            for (qsizetype k = 0; k < parts.size(); ++k) {
                QString part = parts[k];
                if (!line.isEmpty()) {
                    const QString longer = k == 0 ? line + u' ' + part : line + part;
                    if (fitsShown(longer)) {
                        line = longer;
                        continue;
                    }
                    out << shownLine(line);
                }
                // A word wider than a line is broken where the line is full (a character at least a line).
                while (!fitsShown(part)) {
                    const QList<qsizetype> ends = characterEnds(part);
                    qsizetype n = 0;
                    while (n + 1 < ends.size() && fitsShown(part.left(ends[n + 1])))
                        ++n;
                    if (n + 1 >= ends.size())
                        break;
                    out << shownLine(part.left(ends[n]));
                    part.remove(0, ends[n]);
                }
                line = part;
            }
        }
        out << shownLine(line);
    }
    return out;
}

} // namespace reports
