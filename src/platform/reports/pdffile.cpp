/*
 * Writes a report as a PDF file of its own making, with no painter: each page's drawing becomes a
 * deflated content stream of lines and glyph runs, and each face the pages use becomes an embedded
 * TrueType subset. A PdfFile is built once with the page setup, takes pages one by one through
 * addPage and is closed by finish, which returns the file's bytes; nothing more may be added after
 * it. Object numbers are reserved as they are needed and their byte offsets recorded when written,
 * so the cross-reference table at the end can list them. Font objects are reserved when a page
 * first uses a face, but written only in finish, once every page has numbered its glyphs.
 */
#include "platform/reports/pdffile.h"

#include "platform/reports/pagedrawing.h"
#include "platform/reports/textmetrics.h"

#include <QDateTime>
#include <QPageLayout>
#include <QtEndian>
#include <algorithm>
#include <charconv>
#include <zlib.h>
#include <cmath>
#include <functional>
#include <map>

namespace reports {

namespace {

// A font table's numbers, big-endian; 0 past the table's end.
quint16 u16(const QByteArray& data, qsizetype at) {
    // Out-of-range reads give 0, so a short or damaged table yields zeros rather than reading past
    // its end; u32 and i16 inherit this.
    if (at < 0 || at + 2 > data.size())
        return 0;
    return quint16(quint8(data.at(at)) << 8 | quint8(data.at(at + 1)));
}

qint16 i16(const QByteArray& data, qsizetype at) {
    return qint16(u16(data, at));
}

quint32 u32(const QByteArray& data, qsizetype at) {
    return quint32(u16(data, at)) << 16 | u16(data, at + 2);
}

void put16(QByteArray& data, qsizetype at, quint16 value) {
    qToBigEndian(value, data.data() + at);
}

void append16(QByteArray& data, quint16 value) {
    char bytes[2];
    qToBigEndian(value, bytes);
    data.append(bytes, 2);
}

void append32(QByteArray& data, quint32 value) {
    char bytes[4];
    qToBigEndian(value, bytes);
    data.append(bytes, 4);
}

// A number as a PDF writes it: whole numbers without a point, others with at most six decimals.
void number(QByteArray& out, double value) {
    // Whole values such as 3.0 become "3 "; others are fixed to six decimals and stripped of
    // trailing zeros, so 0.1234567 becomes "0.123457 " and 2.50 becomes "2.5 ". A trailing space
    // separates each operand from the next token.
    char buffer[48];
    std::to_chars_result r;
    if (value == std::floor(value) && std::abs(value) < 1e15)
        r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
    else {
        r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
        while (r.ptr[-1] == '0')
            --r.ptr;
        if (r.ptr[-1] == '.')
            --r.ptr;
    }
    out.append(buffer, r.ptr - buffer);
    out.append(' ');
}

// Four uppercase hex digits of the low 16 bits, the two-byte code of a glyph under an Identity
// encoding.
void hex4(QByteArray& out, unsigned value) {
    static const char digits[] = "0123456789ABCDEF";
    const char bytes[4] = {digits[(value >> 12) & 15], digits[(value >> 8) & 15], digits[(value >> 4) & 15],
                           digits[value & 15]};
    out.append(bytes, 4);
}

// A text string of the document's information: UTF-16 with its byte-order mark, brackets and backslashes escaped.
QByteArray textString(const QString& text) {
    // The escape is applied to each byte, including the high byte of a character: U+0028 gives the
    // bytes 00 5C 28.
    QByteArray out("(\xfe\xff");
    for (const QChar c : text) {
        for (const char byte : {char(c.unicode() >> 8), char(c.unicode() & 0xff)}) {
            if (byte == '(' || byte == ')' || byte == '\\')
                out.append('\\');
            out.append(byte);
        }
    }
    out.append(')');
    return out;
}

// Deflates a stream for a PDF's filter into `out` (kept by the caller from one stream to the next). One
// compressor serves the run: setting one up takes a quarter of a megabyte from the heap and clears it, which
// for a page's few tens of kilobytes cost more than the compressing itself. It compresses at zlib's fastest
// level: at its usual one the compressing was half the time of a small report's file, for streams a third
// smaller (a census of 7 pages is 48 KB so, as Qt's engine wrote it; the month's 686 pages of transactions
// 3.8 MB, where Qt's engine wrote 2.4).
void deflate(const QByteArray& data, QByteArray& out) {
    struct Compressor {
        z_stream stream{};
        // deflateInit runs once, on first use; if it fails, ready stays false and every call takes
        // the fallback below.
        bool ready = deflateInit(&stream, Z_BEST_SPEED) == Z_OK;
        ~Compressor() {
            if (ready)
                deflateEnd(&stream);
        }
    };
    static Compressor compressor;
    // deflateReset keeps the compressor's allocated state while clearing the previous stream.
    if (compressor.ready && deflateReset(&compressor.stream) == Z_OK) {
        z_stream& z = compressor.stream;
        // deflateBound is the worst-case size for the input, so one Z_FINISH call with this buffer
        // can complete the stream.
        out.resize(qsizetype(deflateBound(&z, uLong(data.size()))));
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
        z.avail_in = uInt(data.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        if (::deflate(&z, Z_FINISH) == Z_STREAM_END) {
            out.resize(qsizetype(z.total_out));
            return;
        }
    }
    // qCompress prefixes the zlib stream with a four-byte length, which the Flate filter would not
    // accept, so it is dropped.
    out = qCompress(data).mid(4); // a zlib stream after four bytes of length
}

// A face's tables as a font file holds them, read once a run: what the embedded fonts are made of.
struct FontProgram {
    bool valid = false;
    QByteArray head, hhea, maxp, hmtx, glyf;
    QList<quint32> loca;
    int glyphCount = 0;
    int metricCount = 0;
    int unitsPerEm = 1000;
    QByteArray postscriptName;
    double ascent = 0, descent = 0, capHeight = 0;
    double box[4] = {0, 0, 0, 0};

    // The offsets read below follow the TrueType layout: unitsPerEm at 18 and the index-to-loca
    // format at 50 in head, numberOfHMetrics at 34 in hhea, numGlyphs at 4 in maxp. Any check that
    // fails leaves valid false, and addPage then refuses the page.
    explicit FontProgram(const Face& face) {
        const QRawFont raw = face.rawFont(Face::kReferencePixels);
        if (!raw.isValid())
            return;
        head = raw.fontTable("head");
        hhea = raw.fontTable("hhea");
        maxp = raw.fontTable("maxp");
        hmtx = raw.fontTable("hmtx");
        glyf = raw.fontTable("glyf");
        const QByteArray locaTable = raw.fontTable("loca");
        if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6 || glyf.isEmpty() || locaTable.isEmpty())
            return;
        unitsPerEm = qMax<int>(1, u16(head, 18));
        glyphCount = u16(maxp, 4);
        metricCount = u16(hhea, 34);
        const bool longOffsets = i16(head, 50) == 1;
        // The loca table needs glyphCount + 1 entries; hmtx needs a full metric for each of the
        // first metricCount glyphs and a left bearing for each glyph after them.
        if ((longOffsets ? 4 : 2) * (glyphCount + 1) > locaTable.size() || metricCount < 1 ||
            hmtx.size() < 4 * metricCount + 2 * (glyphCount - metricCount))
            return;
        loca.reserve(glyphCount + 1);
        for (int g = 0; g <= glyphCount; ++g)
            loca << (longOffsets ? u32(locaTable, 4 * g) : 2u * u16(locaTable, 2 * g));
        if (loca.last() > quint32(glyf.size()))
            return;
        // Converts font units to the thousandths of an em that PDF font metrics use: with 2048
        // units per em, an ascender of 1900 becomes about 927.7.
        const double scale = 1000.0 / unitsPerEm;
        for (int i = 0; i < 4; ++i)
            box[i] = i16(head, 36 + 2 * i) * scale;
        ascent = i16(hhea, 4) * scale;
        descent = i16(hhea, 6) * scale;
        const QByteArray os2 = raw.fontTable("OS/2");
        // sCapHeight exists only from OS/2 version 2, at offset 88; an older or absent table falls
        // back to the ascent.
        capHeight = u16(os2, 0) >= 2 && os2.size() >= 90 ? i16(os2, 88) * scale : ascent;
        postscriptName = nameOf(raw.fontTable("name"));
        if (postscriptName.isEmpty())
            postscriptName = raw.familyName().remove(u' ').toLatin1();
        valid = true;
    }

    int advance(quint32 glyph) const {
        // Glyphs past the last full metric share its advance, as the hmtx layout defines.
        return u16(hmtx, 4 * qMin<int>(int(glyph), metricCount - 1));
    }
    qint16 leftBearing(quint32 glyph) const {
        if (int(glyph) < metricCount)
            return i16(hmtx, 4 * glyph + 2);
        // A left bearing past the full metrics comes from the array of bare bearings that follows
        // them.
        return i16(hmtx, 4 * metricCount + 2 * (glyph - metricCount));
    }
    QByteArray outline(quint32 glyph) const {
        // An out-of-range glyph or a reversed loca pair yields an empty outline, which embeds the
        // glyph with no contours.
        if (int(glyph) >= glyphCount || loca[glyph + 1] < loca[glyph])
            return {};
        return glyf.mid(loca[glyph], loca[glyph + 1] - loca[glyph]);
    }

    static const FontProgram& of(const Face& face) {
        // Programs are cached by face address for the whole run, so each face's tables are read
        // and checked once, including a failed read.
        static std::map<const Face*, std::unique_ptr<FontProgram>> programs;
        auto& program = programs[&face];
        if (!program)
            program = std::make_unique<FontProgram>(face);
        return *program;
    }

private:
    // The PostScript name (name 6), from the Windows or the Macintosh record.
    static QByteArray nameOf(const QByteArray& name) {
        // The name table holds the record count at 2 and the start of its string storage at 4;
        // each 12-byte record from offset 6 gives platform, name ID at +6, length at +8 and offset
        // at +10.
        const int count = u16(name, 2);
        const int strings = u16(name, 4);
        for (int i = 0; i < count; ++i) {
            const qsizetype record = 6 + 12 * i;
            if (u16(name, record + 6) != 6)
                continue;
            const int platform = u16(name, record);
            const QByteArray bytes = name.mid(strings + u16(name, record + 10), u16(name, record + 8));
            QByteArray out;
            if (platform == 3) {
                // Platform 3 strings are UTF-16 big-endian; only each unit's low byte is kept,
                // which is enough for the ASCII characters of a PostScript name.
                for (qsizetype c = 0; c + 1 < bytes.size(); c += 2)
                    out.append(bytes[c + 1]);
            } else if (platform == 1) {
                out = bytes;
            }
            if (!out.isEmpty())
                return out;
        }
        return {};
    }
};

// A glyph's outline without its hinting instructions, which the embedded font does not carry (as Qt's PDF
// engine embeds glyphs too), its components renumbered by `renumber`.
QByteArray plainOutline(const QByteArray& outline, const std::function<quint16(quint16)>& renumber) {
    if (outline.size() < 10)
        return {};
    const qint16 contours = i16(outline, 0);
    if (contours >= 0) {
        // A simple glyph has a 10-byte header, then one end point per contour, then the length of
        // its instructions; that length is rewritten as 0 and the instructions are skipped.
        const qsizetype lengthAt = 10 + 2 * contours;
        const qsizetype instructions = u16(outline, lengthAt);
        QByteArray out = outline.left(lengthAt);
        append16(out, 0);
        out += outline.mid(lengthAt + 2 + instructions);
        return out;
    }
    // A composite glyph: its components, each a glyph of the font placed by offsets or points.
    constexpr quint16 wordArguments = 0x0001, scale = 0x0008, moreComponents = 0x0020, xyScale = 0x0040,
                      twoByTwo = 0x0080, haveInstructions = 0x0100;
    QByteArray out = outline;
    qsizetype at = 10;
    quint16 flags = moreComponents;
    // Each component starts with flags and a glyph index, followed by two arguments of one byte or
    // one word each, then an optional transform of one, two or four words. Flags 0x0021, for
    // example, mean word arguments and a component after this one, a step of 8 bytes.
    while ((flags & moreComponents) && at + 4 <= out.size()) {
        flags = u16(out, at);
        put16(out, at, flags & ~haveInstructions);
        put16(out, at + 2, renumber(u16(out, at + 2)));
        at += 4 + ((flags & wordArguments) ? 4 : 2);
        if (flags & scale)
            at += 2;
        else if (flags & xyScale)
            at += 4;
        else if (flags & twoByTwo)
            at += 8;
    }
    // Cutting after the last component drops the composite's trailing instructions, whose flag has
    // been cleared on every component.
    out.truncate(qMin(at, out.size()));
    return out;
}

// The sum of the table's big-endian 32-bit words after zero-padding to a multiple of four,
// wrapping on overflow as TrueType checksums do.
quint32 checksum(const QByteArray& table) {
    quint32 sum = 0;
    QByteArray padded = table;
    while (padded.size() % 4)
        padded.append('\0');
    for (qsizetype at = 0; at < padded.size(); at += 4)
        sum += u32(padded, at);
    return sum;
}

// A TrueType file of the given tables.
QByteArray fontFile(std::map<QByteArray, QByteArray> tables) {
    QByteArray out;
    const int count = int(tables.size());
    // With 6 tables, the largest power of two not above the count is 4 and its log is 2, so
    // searchRange is 64, entrySelector 2 and rangeShift 32.
    int power = 1, log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    append32(out, 0x00010000);
    append16(out, quint16(count));
    append16(out, quint16(16 * power));
    append16(out, quint16(log2));
    append16(out, quint16(16 * (count - power)));
    quint32 offset = 12 + 16 * count;
    qsizetype headAt = -1;
    // The std::map gives the tables in ascending tag order, which the table directory requires;
    // each table's data starts on a four-byte boundary after the 12-byte header and 16-byte
    // entries.
    for (const auto& [tag, data] : tables) {
        out.append(tag);
        append32(out, checksum(data));
        append32(out, offset);
        append32(out, quint32(data.size()));
        if (tag == "head")
            headAt = offset;
        offset += (data.size() + 3) & ~3;
    }
    for (const auto& [tag, data] : tables) {
        out += data;
        while (out.size() % 4)
            out.append('\0');
    }
    // The checksum adjustment in head, at offset 8, must already be zero (writeFont clears it) so
    // the file's checksum can be taken and the adjustment set as TrueType defines.
    if (headAt >= 0)
        qToBigEndian(quint32(0xB1B0AFBA - checksum(out)), out.data() + headAt + 8);
    return out;
}

} // namespace

struct PdfFile::Data {
    // A face as the document uses it: its glyphs numbered in the order of first use (0 the missing glyph),
    // with the character each stands for.
    struct UsedFace {
        const Face* face = nullptr;
        int object = 0;
        // Entry 0 of both lists is the missing glyph, so used glyphs are numbered from 1.
        QList<quint32> glyphs{0};
        QList<char16_t> characters{0};
        std::vector<int> numbers; // by glyph of the face: its number here, 0 when not used yet

        // A glyph's first use appends it with the character it stood for; later uses return the
        // same number, so the first character seen for a glyph is the one its ToUnicode entry maps
        // back to. For example, on a fresh face glyph 37 becomes 1 and glyph 12 becomes 2.
        int number(quint32 glyph, char16_t character) {
            if (glyph >= numbers.size())
                numbers.resize(glyph + 1, 0);
            int& n = numbers[glyph];
            if (n == 0) {
                n = int(glyphs.size());
                glyphs << glyph;
                characters << character;
            }
            return n;
        }
    };

    QString title;
    PageSetup setup;
    QPageLayout layout;
    QRectF area;
    // The operands of a cm that maps device pixels, top-down from the paint rectangle's corner, to
    // PDF points measured upwards from the page's bottom.
    QByteArray matrix; // device pixels to the page's points
    QSizeF points;
    QByteArray out;
    // Entry 0 stands for the free object 0; every other index is an object number, holding its
    // byte offset in out, or -1 while reserved and not yet written.
    QList<qint64> offsets{0};
    QList<int> pages;
    std::vector<UsedFace> faces;
    int pageRoot = 0;

    int reserve() {
        offsets << -1;
        return int(offsets.size() - 1);
    }
    void begin(int object) {
        // Records where the object starts, for its entry in the cross-reference table.
        offsets[object] = out.size();
        out += QByteArray::number(object) + " 0 obj\n";
    }
    QByteArray content; // a page's stream, and the same deflated: kept from page to page
    QByteArray packed;

    void stream(int object, const QByteArray& dictionary, const QByteArray& data, bool compress) {
        begin(object);
        if (compress)
            deflate(data, packed);
        const QByteArray& body = compress ? packed : data;
        out += "<<" + dictionary + " /Length " + QByteArray::number(body.size()) +
               (compress ? " /Filter /FlateDecode" : "") + ">>\nstream\n";
        out += body;
        out += "\nendstream\nendobj\n";
    }
    UsedFace& used(const Face* face) {
        for (UsedFace& f : faces) {
            if (f.face == face)
                return f;
        }
        // A face's Type0 font object is reserved at its first use, so pages can refer to it before
        // finish writes it.
        faces.push_back(UsedFace{face, reserve(), {0}, {0}, {}});
        return faces.back();
    }

    void writeFont(const UsedFace& used);
};

PdfFile::PdfFile(const QString& title, const PageSetup& setup) : d(std::make_unique<Data>()) {
    d->title = title;
    d->setup = setup;
    d->layout = pageLayout(setup);
    // The drawing area starts at the origin with the paint rectangle's size; the matrix below adds
    // the margins back.
    const QRect paint = d->layout.paintRectPixels(kDpi);
    d->area = QRectF(QPointF(0, 0), QSizeF(paint.size()));
    d->points = d->layout.fullRectPoints().size();
    // The matrix maps x to x·s plus the left margin and y to the page height minus y·s minus the
    // top margin, with s points per device pixel, so the page's drawing keeps its y-down pixel
    // coordinates.
    const double scale = 72.0 / kDpi;
    number(d->matrix, scale);
    d->matrix += "0 0 ";
    number(d->matrix, -scale);
    number(d->matrix, paint.left() * scale);
    number(d->matrix, d->points.height() - paint.top() * scale);
    d->matrix += "cm\n";
    // The comment line of four high bytes marks the file as binary for programs that check.
    d->out = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    // The page tree root is reserved first, so every page dictionary can name it as its parent.
    d->pageRoot = d->reserve();
}

PdfFile::~PdfFile() = default;

// Returns false before writing anything to the file when a text needs the general text drawing or
// a face's font tables cannot be used.
bool PdfFile::addPage(const Page& page) {
    const drawing::Drawing drawing = drawing::drawPage(d->setup, page, d->area);
    for (const auto& item : drawing.items) {
        if (const auto* text = std::get_if<drawing::Text>(&item); text && text->general)
            return false;
    }
    // A face whose tables cannot be read (a font file of another form) is embedded by Qt's engine too.
    for (const drawing::FaceSize& face : drawing.faces) {
        if (!FontProgram::of(*face.face).valid)
            return false;
    }
    QByteArray& content = d->content;
    content.resize(0);
    content += d->matrix;
    // Black stroke and fill; the line cap and join styles are both 2, projecting square caps and
    // bevel joins.
    content += "0 0 0 RG 0 0 0 rg\n";
    number(content, drawing.penWidth);
    content += "w 2 J 2 j\n";
    // The glyphs of each face that stand on the grid, drawn after the rest as a painter draws them.
    QList<QList<const drawing::Text*>> onGrid(drawing.faces.size());
    // The font object of each of the drawing's faces, 0 for one the page never uses; several sizes
    // of one face share an object.
    QList<int> fontObjects(drawing.faces.size(), 0);
    auto font = [&](int f) -> Data::UsedFace& {
        Data::UsedFace& used = d->used(drawing.faces[f].face);
        fontObjects[f] = used.object;
        return used;
    };
    auto glyphs = [&](const drawing::Text& text, Data::UsedFace& used, auto position) {
        QPointF last(0, 0);
        for (int g = 0; g < text.glyphs.size(); ++g) {
            // Places as a glyph run holds them, in 64ths of a pixel.
            const QPointF p = position(g);
            // Positions are rounded to 64ths of a pixel before the moves are taken, so the moves
            // are differences of rounded values.
            const QPointF at(std::round(p.x() * 64) / 64, std::round(p.y() * 64) / 64);
            number(content, at.x() - last.x());
            // The text matrix set in beginText flips y back against the page matrix, so a downward
            // move in pixels is a negative y in text space.
            number(content, last.y() - at.y());
            content += "Td <";
            hex4(content, unsigned(used.number(text.glyphs[g], text.text[g].unicode())));
            content += "> Tj\n";
            last = at;
        }
    };
    auto beginText = [&](int f) {
        content += "BT\n/F";
        content += QByteArray::number(fontObjects[f]);
        content += ' ';
        number(content, drawing.faces[f].pixels);
        // The font size is the face's size in pixels and the text matrix flips y, so glyphs stand
        // upright under the y-down page matrix.
        content += "Tf 1 0 0 -1 0 0 Tm\n";
    };
    for (const auto& item : drawing.items) {
        if (const auto* line = std::get_if<drawing::Line>(&item)) {
            number(content, line->from.x());
            number(content, line->from.y());
            content += "m ";
            number(content, line->to.x());
            number(content, line->to.y());
            content += "l S\n";
            continue;
        }
        const auto& text = std::get<drawing::Text>(item);
        Data::UsedFace& used = font(text.face);
        // Text at full width is gathered per face and drawn later in one run; only narrowed text
        // is drawn in the page's order.
        if (text.scale >= 1.0) {
            onGrid[text.face] << &text;
            continue;
        }
        // Narrowed to its box: the run's glyphs at their places from its start, the whole scaled across.
        content += "q ";
        // The cm scales x by the text's narrowing and moves to its origin, so each glyph is placed
        // at its offset from the run's start and the whole line is compressed together.
        number(content, text.scale);
        content += "0 0 1 ";
        number(content, text.origin.x());
        number(content, text.origin.y());
        content += "cm\n";
        beginText(text.face);
        glyphs(text, used, [&text](int g) { return QPointF(text.offsets[g], 0); });
        content += "ET Q\n";
    }
    for (int f = 0; f < drawing.faces.size(); ++f) {
        if (onGrid[f].isEmpty())
            continue;
        Data::UsedFace& used = font(f);
        beginText(f);
        // One run for the page's glyphs of the face: each glyph's move is from the one before.
        QPointF last(0, 0);
        for (const drawing::Text* text : std::as_const(onGrid[f])) {
            for (int g = 0; g < text->glyphs.size(); ++g) {
                const QPointF p = drawing::gridPosition(*text, g);
                // x is already a whole pixel from gridPosition; only y is rounded to 64ths.
                const QPointF at(p.x(), std::round(p.y() * 64) / 64);
                number(content, at.x() - last.x());
                number(content, last.y() - at.y());
                content += "Td <";
                hex4(content, unsigned(used.number(text->glyphs[g], text->text[g].unicode())));
                content += "> Tj\n";
                last = at;
            }
        }
        content += "ET\n";
    }

    const int pageObject = d->reserve();
    const int contentObject = d->reserve();
    // The content object is written before the page dictionary that names it; the order of objects
    // in the file does not matter because the cross-reference table records each one's offset.
    d->stream(contentObject, {}, content, true);
    d->begin(pageObject);
    QByteArray dictionary = "<</Type /Page /Parent " + QByteArray::number(d->pageRoot) + " 0 R /Contents " +
                            QByteArray::number(contentObject) + " 0 R /MediaBox [0 0 ";
    number(dictionary, d->points.width());
    number(dictionary, d->points.height());
    dictionary += "] /Resources <</Font <<";
    QList<int> listed;
    // The resource name /F is followed by the font's object number, which is what beginText
    // writes, so one face keeps one name on every page.
    for (const int object : std::as_const(fontObjects)) {
        if (object == 0 || listed.contains(object))
            continue;
        listed << object;
        dictionary += " /F" + QByteArray::number(object) + ' ' + QByteArray::number(object) + " 0 R";
    }
    dictionary += ">> >> >>\nendobj\n";
    d->out += dictionary;
    d->pages << pageObject;
    return true;
}

void PdfFile::Data::writeFont(const UsedFace& used) {
    const FontProgram& program = FontProgram::of(*used.face);
    // The four objects are reserved together after every page, so they follow the pages in the
    // file.
    const int descendant = reserve(), descriptor = reserve(), file = reserve(), toUnicode = reserve();
    const double scale = 1000.0 / program.unitsPerEm;

    // The embedded font: the document's glyphs in their order here, with the glyphs their composites are made of.
    QList<quint32> glyphs = used.glyphs;
    std::map<quint32, quint16> numbers;
    for (int i = 0; i < glyphs.size(); ++i)
        numbers.emplace(glyphs[i], quint16(i));
    // A component glyph not yet in the subset is appended to glyphs, and the loop below, which
    // reads glyphs.size() each time, embeds it too; its number is its index in the subset.
    auto renumber = [&](quint16 glyph) -> quint16 {
        const auto [it, added] = numbers.emplace(glyph, quint16(glyphs.size()));
        if (added)
            glyphs << glyph;
        return it->second;
    };
    QByteArray glyf, loca, hmtx;
    for (int i = 0; i < glyphs.size(); ++i) {
        append32(loca, quint32(glyf.size()));
        glyf += plainOutline(program.outline(glyphs[i]), renumber);
        while (glyf.size() % 4)
            glyf.append('\0');
        // Every glyph gets a full metric, which is why hhea's numberOfHMetrics is set to the
        // subset's glyph count below.
        append16(hmtx, quint16(program.advance(glyphs[i])));
        append16(hmtx, quint16(program.leftBearing(glyphs[i])));
    }
    append32(loca, quint32(glyf.size()));
    QByteArray head = program.head.left(54);
    // The subset's loca always holds long offsets, so head's format field is set to match, and its
    // checksum adjustment is cleared for fontFile to recompute.
    put16(head, 50, 1); // long offsets
    qToBigEndian(quint32(0), head.data() + 8);
    QByteArray hhea = program.hhea.left(36);
    put16(hhea, 34, quint16(glyphs.size()));
    QByteArray maxp = program.maxp;
    put16(maxp, 4, quint16(glyphs.size()));
    const QByteArray fontData = fontFile(
        {{"glyf", glyf}, {"head", head}, {"hhea", hhea}, {"hmtx", hmtx}, {"loca", loca}, {"maxp", maxp}});
    // Length1 is the uncompressed size of the font file.
    stream(file, " /Length1 " + QByteArray::number(fontData.size()), fontData, true);

    // A subset's name: six capitals of its own, then the face's.
    QByteArray tag;
    // Letters come from the descriptor's object number in base 26, lowest digit first: object 30
    // gives "EBAAAA", so each subset in a file gets a different tag.
    for (int n = descriptor, i = 0; i < 6; ++i, n /= 26)
        tag.append(char('A' + n % 26));
    const QByteArray name = tag + '+' + program.postscriptName;
    begin(descriptor);
    out += "<</Type /FontDescriptor /FontName /" + name + " /Flags 4 /FontBBox [";
    for (const double v : program.box)
        number(out, v);
    out += "] /ItalicAngle 0 /Ascent ";
    number(out, program.ascent);
    out += "/Descent ";
    number(out, program.descent);
    out += "/CapHeight ";
    number(out, program.capHeight);
    out += "/StemV 80 /FontFile2 " + QByteArray::number(file) + " 0 R>>\nendobj\n";

    begin(descendant);
    out += "<</Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
           " /CIDSystemInfo <</Registry (Adobe) /Ordering (Identity) /Supplement 0>> /FontDescriptor " +
           QByteArray::number(descriptor) + " 0 R /CIDToGIDMap /Identity /W [0 [";
    for (const quint32 glyph : std::as_const(used.glyphs))
        number(out, std::round(program.advance(glyph) * scale));
    out += "]]>>\nendobj\n";

    QByteArray map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo <</Registry (Adobe) /Ordering (UCS) /Supplement 0>> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // CID 0, the missing glyph, gets no entry; the rest go in blocks of at most 100 entries, the
    // limit on a bfchar block: 249 used glyphs make blocks of 100, 100 and 49.
    for (qsizetype from = 1; from < used.glyphs.size(); from += 100) {
        const qsizetype to = qMin(from + 100, used.glyphs.size());
        map += QByteArray::number(to - from) + " beginbfchar\n";
        for (qsizetype n = from; n < to; ++n) {
            map += '<';
            hex4(map, unsigned(n));
            map += "> <";
            hex4(map, used.characters[n]);
            map += ">\n";
        }
        map += "endbfchar\n";
    }
    map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    stream(toUnicode, {}, map, true);

    begin(used.object);
    out += "<</Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts [" +
           QByteArray::number(descendant) + " 0 R] /ToUnicode " + QByteArray::number(toUnicode) + " 0 R>>\nendobj\n";
}

QByteArray PdfFile::finish() {
    // A file has a page at least, blank when the report has none (as Qt's engine writes it).
    if (d->pages.isEmpty())
        addPage(Page{});
    // Fonts are written only after the last page so each subset holds every glyph the file uses.
    for (const Data::UsedFace& used : d->faces)
        d->writeFont(used);
    d->begin(d->pageRoot);
    d->out += "<</Type /Pages /Count " + QByteArray::number(d->pages.size()) + " /Kids [";
    for (const int page : std::as_const(d->pages))
        d->out += QByteArray::number(page) + " 0 R ";
    d->out += "]>>\nendobj\n";
    const int catalog = d->reserve();
    d->begin(catalog);
    d->out += "<</Type /Catalog /Pages " + QByteArray::number(d->pageRoot) + " 0 R>>\nendobj\n";
    const int info = d->reserve();
    d->begin(info);
    const QDateTime now = QDateTime::currentDateTime();
    const int offset = now.offsetFromUtc() / 60;
    QByteArray zone = "Z";
    if (offset != 0)
        zone = QStringLiteral("%1%2'%3'")
                   .arg(offset < 0 ? u'-' : u'+')
                   .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                   .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'))
                   .toLatin1();
    d->out += "<</Title " + textString(d->title) + " /Creator " + textString(QStringLiteral("pulmo")) +
              " /CreationDate (D:" + now.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + zone +
              ")>>\nendobj\n";
    const qint64 xref = d->out.size();
    // The free entry for object 0 comes first; each written object's offset is padded to ten
    // digits.
    d->out += "xref\n0 " + QByteArray::number(d->offsets.size()) + "\n0000000000 65535 f \n";
    for (qsizetype i = 1; i < d->offsets.size(); ++i)
        d->out += QByteArray::number(d->offsets[i]).rightJustified(10, '0') + " 00000 n \n";
    d->out += "trailer\n<</Size " + QByteArray::number(d->offsets.size()) + " /Root " + QByteArray::number(catalog) +
              " 0 R /Info " + QByteArray::number(info) + " 0 R>>\nstartxref\n" + QByteArray::number(xref) +
              "\n%%EOF\n";
    return std::move(d->out);
}

} // namespace reports
