/*
 * Maps characters to single-byte Windows-1252 codes and back, and wraps string helpers in the old
 * runtime's forms. Codes below 0x80 and from 0xA0 to 0xFF are the character's own code point; the
 * 32 codes between go through one table that asc searches and chr indexes, so the two stay each
 * other's inverse on the code page. The Left$/Right$/Mid$ helpers turn out-of-range counts into
 * empty text.
 */
#include "platform/compat/vbtext.h"

#include <array>

namespace compat {

namespace {

// Windows-1252 codes 0x80..0x9F; 0 marks the five codes the page leaves undefined (kept as C1 controls).
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

int asc(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i) {
        // A 0 entry maps its code to itself, so an undefined code round-trips as a C1 control; any
        // defined slot's own C1 control falls through to '?'.
        if (kHigh[i] == u || (kHigh[i] == 0 && u == 0x80 + i))
            return 0x80 + i;
    }
    return '?';
}

QChar chr(int code) {
    // Only the low byte is kept: 321 gives the character of 65.
    code &= 0xFF;
    if (code >= 0x80 && code <= 0x9F && kHigh[code - 0x80] != 0)
        return QChar(kHigh[code - 0x80]);
    return QChar(char16_t(code));
}

QByteArray toCp1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text)
        out.append(char(asc(c)));
    return out;
}

QString fromCp1252(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes)
        out.append(chr(static_cast<unsigned char>(b)));
    return out;
}

QChar upperKey(QChar typed) {
    // Only ASCII a to z: an accented letter is kept as typed.
    if (typed >= u'a' && typed <= u'z')
        return QChar(char16_t(typed.unicode() - 32));
    return typed;
}

QString left(const QString& text, int n) {
    // QString::left with a negative count returns the whole text, so it is guarded here; the same
    // holds for right below.
    return n <= 0 ? QString() : text.left(n);
}

QString right(const QString& text, int n) {
    return n <= 0 ? QString() : text.right(n);
}

QString mid(const QString& text, int start, int length) {
    if (start < 1 || start > text.size())
        return QString();
    // A 1-based start of 0 or past the end gives empty text; a negative length takes the rest:
    // mid("abc", 2) gives "bc".
    return length < 0 ? text.mid(start - 1) : text.mid(start - 1, length);
}

QString properCase(const QString& text) {
    QString out = text.toLower();
    bool wordStart = true;
    for (QChar& c : out) {
        if (wordStart && c.isLetter())
            c = c.toUpper();
        // Only whitespace starts a word, so "o'neil-smith" gives "O'neil-smith".
        wordStart = c.isSpace();
    }
    return out;
}

} // namespace compat
