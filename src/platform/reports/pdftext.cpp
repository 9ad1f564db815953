#include "platform/reports/pdftext.h"

#include <QByteArrayView>
#include <QFile>
#include <QRegularExpression>
#include <QtEndian>
#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace reports {

namespace {

// A PDF as Qt's writer leaves it: one cross-reference table at the end, each object found by its offset there.
class WrittenPdf {
public:
    explicit WrittenPdf(QByteArray data) : m_data(std::move(data)) {}

    // Reads the table and the trailer; false when the file is not one table and trailer as the writer ends it.
    bool readTable() {
        const qsizetype mark = m_data.lastIndexOf("startxref");
        if (mark < 0)
            return false;
        bool ok = false;
        m_tableAt = m_data.mid(mark + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
        if (!ok || m_tableAt <= 0 || m_tableAt >= mark || !m_data.mid(m_tableAt).startsWith("xref"))
            return false;
        // Sections "first count", then count rows of "offset generation n|f".
        qsizetype at = m_tableAt + 4;
        for (;;) {
            const QByteArray head = line(at);
            if (head.startsWith("trailer"))
                break;
            const QList<QByteArray> firstCount = head.simplified().split(' ');
            if (firstCount.size() != 2)
                return false;
            const int first = firstCount[0].toInt(&ok);
            const int count = ok ? firstCount[1].toInt(&ok) : 0;
            if (!ok || count < 0)
                return false;
            for (int i = 0; i < count; ++i) {
                const QList<QByteArray> row = line(at).simplified().split(' ');
                if (row.size() != 3)
                    return false;
                if (row[2] == "n")
                    m_offsets[first + i] = row[0].toLongLong();
            }
        }
        const qsizetype open = m_data.indexOf("<<", at);
        const qsizetype close = open < 0 ? -1 : m_data.indexOf(">>", open);
        if (close < 0 || close > mark)
            return false;
        m_trailer = m_data.mid(open + 2, close - open - 2);
        // A file updated before has more than one table: not what the writer has just written.
        return !m_trailer.contains("/Prev") && !m_trailer.contains("/XRefStm");
    }

    // An object's text from its number to "endobj", or nothing.
    QByteArray object(int number) const {
        const auto it = m_offsets.find(number);
        if (it == m_offsets.end() || it->second < 0 || it->second >= m_data.size())
            return {};
        const QByteArray head = QByteArray::number(number) + " 0 obj";
        if (!QByteArrayView(m_data).sliced(it->second).startsWith(head))
            return {};
        const qsizetype end = m_data.indexOf("endobj", it->second);
        return end < 0 ? QByteArray() : m_data.mid(it->second, end - it->second);
    }

    // The number of the object a key of an object's dictionary refers to ("/Key n 0 R").
    std::optional<int> reference(const QByteArray& object, const char* key) const {
        const QByteArray dictionary = head(object);
        const qsizetype at = dictionary.indexOf(key);
        if (at < 0)
            return std::nullopt;
        const QList<QByteArray> words = dictionary.mid(at + qstrlen(key), 32).simplified().split(' ');
        bool ok = false;
        const int number = words.value(0).toInt(&ok);
        if (!ok || words.value(1) != "0" || !words.value(2).startsWith('R'))
            return std::nullopt;
        return number;
    }

    // The page objects in the order of the page tree, which Qt writes as one list of kids.
    std::optional<QList<int>> pages() const {
        const QByteArray trailer = "<<" + m_trailer + ">>";
        const auto root = reference(trailer, "/Root");
        const auto tree = root ? reference(object(*root), "/Pages") : std::nullopt;
        if (!tree)
            return std::nullopt;
        const QByteArray node = object(*tree);
        const qsizetype kids = node.indexOf("/Kids");
        const qsizetype from = kids < 0 ? -1 : node.indexOf('[', kids);
        const qsizetype to = from < 0 ? -1 : node.indexOf(']', from);
        if (to < 0)
            return std::nullopt;
        QList<int> out;
        static const QRegularExpression kid(QStringLiteral("(\\d+)\\s+0\\s+R"));
        for (const auto& m : kid.globalMatch(QLatin1String(node.mid(from + 1, to - from - 1))))
            out << m.captured(1).toInt();
        return out;
    }

    // A stream object's content, inflated when it is compressed; nothing when it cannot be read.
    std::optional<QByteArray> stream(int number) const {
        const QByteArray object = this->object(number);
        const qsizetype start = object.indexOf("stream");
        if (start < 0)
            return std::nullopt;
        qsizetype data = start + 6;
        if (object.mid(data, 2) == "\r\n")
            data += 2;
        else if (object.mid(data, 1) == "\n")
            data += 1;
        else
            return std::nullopt;
        qsizetype length = -1;
        if (const auto ref = reference(object, "/Length")) {
            const QByteArray held = this->object(*ref);
            const qsizetype after = held.indexOf("obj");
            length = after < 0 ? -1 : held.mid(after + 3).trimmed().toLongLong();
        } else {
            static const QRegularExpression direct(QStringLiteral("/Length\\s+(\\d+)"));
            const QRegularExpressionMatch m = direct.match(QLatin1String(head(object)));
            length = m.hasMatch() ? m.captured(1).toLongLong() : -1;
        }
        if (length < 0 || data + length > object.size())
            return std::nullopt;
        const QByteArray raw = object.mid(data, length);
        const QByteArray dictionary = head(object);
        if (!dictionary.contains("/Filter"))
            return raw;
        if (!dictionary.contains("/FlateDecode") || dictionary.contains("["))
            return std::nullopt;
        // qUncompress takes zlib's stream after the expected size; a guess is enough, it grows as it must.
        QByteArray sized(4, '\0');
        qToBigEndian(quint32(std::min<qsizetype>(raw.size() * 8, 1 << 26)), sized.data());
        const QByteArray inflated = qUncompress(sized + raw);
        if (inflated.isEmpty() && !raw.isEmpty())
            return std::nullopt;
        return inflated;
    }

    // The update: the objects given written anew (each a stream, compressed), a table of them and a trailer that
    // points back to the file's own.
    QByteArray update(const std::map<int, QByteArray>& streams) const {
        QByteArray out;
        if (!m_data.endsWith('\n'))
            out += '\n';
        std::map<int, qsizetype> offsets;
        for (const auto& [number, content] : streams) {
            const QByteArray packed = qCompress(content, 1).mid(4);
            offsets[number] = m_data.size() + out.size();
            out += QByteArray::number(number) + " 0 obj\n<<\n/Length " + QByteArray::number(packed.size()) +
                   "\n/Filter /FlateDecode\n>>\nstream\n" + packed + "\nendstream\nendobj\n";
        }
        const qsizetype table = m_data.size() + out.size();
        out += "xref\n";
        for (const auto& [number, offset] : offsets)
            out += QByteArray::number(number) + " 1\n" + QByteArray::number(offset).rightJustified(10, '0') +
                   " 00000 n \n";
        out += "trailer\n<<" + m_trailer.trimmed() + "\n/Prev " + QByteArray::number(m_tableAt) + "\n>>\nstartxref\n" +
               QByteArray::number(table) + "\n%%EOF\n";
        return out;
    }

    qsizetype size() const { return m_data.size(); }

private:
    // The line at `at`, which moves past it.
    QByteArray line(qsizetype& at) const {
        while (at < m_data.size() && (m_data[at] == '\n' || m_data[at] == '\r'))
            ++at;
        qsizetype end = at;
        while (end < m_data.size() && m_data[end] != '\n' && m_data[end] != '\r')
            ++end;
        const QByteArray out = m_data.mid(at, end - at);
        at = end;
        return out;
    }
    // An object's dictionary, before its stream.
    static QByteArray head(const QByteArray& object) {
        const qsizetype start = object.indexOf("stream");
        return start < 0 ? object : object.left(start);
    }

    QByteArray m_data;
    std::map<int, qsizetype> m_offsets;
    qsizetype m_tableAt = 0;
    QByteArray m_trailer;
};

// Where an operator stands alone on its line in a page's content, as the writer writes its own.
QList<qsizetype> operatorLines(const QByteArray& content, QByteArrayView op) {
    QList<qsizetype> out;
    for (qsizetype at = content.indexOf(op); at >= 0; at = content.indexOf(op, at + 1)) {
        const bool starts = at == 0 || content[at - 1] == '\n';
        const qsizetype end = at + op.size();
        if (starts && end < content.size() && content[end] == '\n')
            out << at;
    }
    return out;
}

// A text as the PDF's text string of its letters: UTF-16, high byte first, after the byte order mark.
QByteArray textString(const QString& text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    QByteArray out = "<FEFF";
    out.reserve(6 + text.size() * 4);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        out += kDigits[u >> 12];
        out += kDigits[(u >> 8) & 0xf];
        out += kDigits[(u >> 4) & 0xf];
        out += kDigits[u & 0xf];
    }
    return out + '>';
}

// A text object of a page's content as the writer writes a glyph run: the font it selects ("/F<object> size Tf",
// the font's object number) and a glyph a line ("x y Td <glyph> Tj"), where each line starts.
struct TextObject {
    int font = -1;
    QList<qsizetype> glyphLines;
    qsizetype end = 0; // its "ET"
};

std::optional<TextObject> textObject(const QByteArray& content, qsizetype begin, qsizetype end) {
    TextObject out;
    out.end = end;
    for (qsizetype at = content.indexOf('\n', begin) + 1; at > 0 && at < end;) {
        const qsizetype next = content.indexOf('\n', at);
        if (next < 0 || next > end)
            return std::nullopt;
        const QByteArrayView line = QByteArrayView(content).sliced(at, next - at);
        if (line.endsWith("> Tj")) {
            out.glyphLines << at;
        } else if (line.startsWith("/F") && line.endsWith("Tm")) {
            bool ok = false;
            const int font = line.sliced(2, std::max<qsizetype>(0, line.indexOf(' ') - 2)).toInt(&ok);
            out.font = ok ? font : -1;
        }
        at = next + 1;
    }
    return out;
}

// A cluster of a right-to-left script. A span's letters are read as laid from left to right across its glyphs,
// which turns a right-to-left word about: such a cluster is left to its font's map of glyphs to letters, where
// readers read it in the order they read that script in, and the map is mended where it names a presentation form
// (a letter's shape at the start, middle or end of a word, or a ligature) for the letters the form stands for.
bool rightToLeft(const GlyphLetters& cluster) {
    return std::any_of(cluster.letters.cbegin(), cluster.letters.cend(), [](QChar c) {
        const QChar::Direction d = c.direction();
        return d == QChar::DirR || d == QChar::DirAL;
    });
}

// A page's content with each cluster of the marked runs in a span of its letters, within the run's text object
// (where a reader closing the span still has the run's font and size): from the line of its first glyph to that
// of its last; a right-to-left cluster is left to its font's map, the font noted. Nothing when the content's
// text objects or their glyphs are not those drawn.
std::optional<QByteArray> marked(const QByteArray& content, const PageText& page, std::set<int>& rightToLeftFonts) {
    const QList<qsizetype> begins = operatorLines(content, "BT");
    const QList<qsizetype> ends = operatorLines(content, "ET");
    if (begins.size() != page.runs || ends.size() != page.runs)
        return std::nullopt;
    std::map<qsizetype, QByteArray> inserts;
    for (const WrittenRun& run : page.marked) {
        if (run.run < 0 || run.run >= page.runs)
            return std::nullopt;
        const std::optional<TextObject> object = textObject(content, begins[run.run], ends[run.run]);
        if (!object || object->font < 0)
            return std::nullopt;
        qsizetype glyph = 0;
        for (const GlyphLetters& cluster : run.clusters) {
            if (cluster.glyphs <= 0 || glyph + cluster.glyphs > object->glyphLines.size())
                return std::nullopt;
            const qsizetype first = glyph;
            glyph += cluster.glyphs;
            if (cluster.readsBack)
                continue;
            if (rightToLeft(cluster)) {
                rightToLeftFonts.insert(object->font);
                continue;
            }
            inserts[object->glyphLines[first]] += "/Span << /ActualText " + textString(cluster.letters) + " >> BDC\n";
            const qsizetype after = glyph < object->glyphLines.size() ? object->glyphLines[glyph] : object->end;
            inserts[after] = "EMC\n" + inserts[after];
        }
        if (glyph != object->glyphLines.size())
            return std::nullopt;
    }
    QByteArray out;
    out.reserve(content.size() + qsizetype(inserts.size()) * 64);
    qsizetype at = 0;
    for (const auto& [where, what] : inserts) {
        out += QByteArrayView(content).sliced(at, where - at);
        out += what;
        at = where;
    }
    out += QByteArrayView(content).sliced(at);
    return out;
}

// A font's map of glyphs to letters as the writer writes it ("<first> <last> <letters>" or "<first> <last>
// [<letters> ...]" a line), each presentation form of a right-to-left script in it replaced by its letters.
std::optional<QByteArray> mendedMap(const QByteArray& map) {
    const qsizetype start = map.indexOf("endcodespacerange");
    const qsizetype stop = map.indexOf("endcmap");
    if (start < 0 || stop < start)
        return std::nullopt;
    const qsizetype from = map.indexOf('\n', start) + 1;
    std::map<quint32, QByteArray> letters;
    static const QRegularExpression range(
        QStringLiteral("^<([0-9A-Fa-f]+)> <([0-9A-Fa-f]+)> (\\[[^\\]]*\\]|<[0-9A-Fa-f]+>)$"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression each(QStringLiteral("<([0-9A-Fa-f]+)>"));
    for (const auto& m : range.globalMatch(QString::fromLatin1(map.mid(from, stop - from)))) {
        const quint32 first = m.captured(1).toUInt(nullptr, 16);
        const quint32 last = m.captured(2).toUInt(nullptr, 16);
        const QString to = m.captured(3);
        if (last < first || last > 0xffff)
            return std::nullopt;
        if (to.startsWith(u'[')) {
            quint32 code = first;
            for (const auto& e : each.globalMatch(to))
                letters[code++] = e.captured(1).toLatin1();
        } else {
            const quint32 base = to.mid(1, to.size() - 2).toUInt(nullptr, 16);
            for (quint32 code = first; code <= last; ++code)
                letters[code] = QByteArray::number(base + code - first, 16).toUpper().rightJustified(4, '0');
        }
    }
    bool mended = false;
    for (auto& [glyph, text] : letters) {
        const uint code = text.size() == 4 ? text.toUInt(nullptr, 16) : 0;
        if (!((code >= 0xFB50 && code <= 0xFDFF) || (code >= 0xFE70 && code <= 0xFEFF)))
            continue;
        const QString form = QString(QChar(char16_t(code))).normalized(QString::NormalizationForm_KC);
        if (form.size() == 1 && form[0].unicode() == code)
            continue;
        text = textString(form).mid(5).chopped(1);
        mended = true;
    }
    if (!mended)
        return map;
    QByteArray out = map.left(from);
    QByteArray block;
    int inBlock = 0;
    const auto flush = [&] {
        if (inBlock > 0)
            out += QByteArray::number(inBlock) + " beginbfchar\n" + block + "endbfchar\n";
        block.clear();
        inBlock = 0;
    };
    for (const auto& [code, text] : letters) {
        block += '<' + QByteArray::number(code, 16).toUpper().rightJustified(4, '0') + "> <" + text + ">\n";
        if (++inBlock == 100)
            flush();
    }
    flush();
    return out + map.mid(stop);
}

} // namespace

bool markWrittenText(const QString& path, const QList<PageText>& pages) {
    if (std::all_of(pages.cbegin(), pages.cend(), [](const PageText& p) { return p.marked.isEmpty(); }))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    WrittenPdf pdf(file.readAll());
    file.close();
    if (!pdf.readTable())
        return false;
    const auto pageObjects = pdf.pages();
    if (!pageObjects || pageObjects->size() != pages.size())
        return false;
    std::map<int, QByteArray> streams;
    std::set<int> rightToLeftFonts;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        if (pages[p].marked.isEmpty())
            continue;
        const auto object = pdf.reference(pdf.object(pageObjects->at(p)), "/Contents");
        const auto content = object ? pdf.stream(*object) : std::nullopt;
        const auto amended = content ? marked(*content, pages[p], rightToLeftFonts) : std::nullopt;
        if (!amended)
            return false;
        streams[*object] = *amended;
    }
    for (const int font : rightToLeftFonts) {
        const auto map = pdf.reference(pdf.object(font), "/ToUnicode");
        const auto text = map ? pdf.stream(*map) : std::nullopt;
        const auto mended = text ? mendedMap(*text) : std::nullopt;
        if (!mended)
            return false;
        if (*mended != *text)
            streams[*map] = *mended;
    }
    const QByteArray update = pdf.update(streams);
    if (!file.open(QIODevice::Append))
        return false;
    if (file.write(update) != update.size() || !file.flush()) {
        file.resize(pdf.size());
        return false;
    }
    return true;
}

} // namespace reports
