/*
 * Scrambles and restores passwords with a feedback cipher. The output starts with the seed as one
 * pair. Each character's code is added to the previous output pair modulo 255, then XORed with the
 * next key byte, cycling through the key, and written as another pair. descramble reads the first
 * pair as the starting feedback and undoes each step in turn. One shared settings object holds the
 * key and seed that cipherSettings reads and setCipherSettings replaces.
 */
#include "platform/compat/ciphertext.h"

#include "platform/compat/vbtext.h"

namespace modEncryption {

namespace {

CipherSettings& settingsStore() {
    static CipherSettings s;
    return s;
}

// Upper-case hexadecimal right-aligned in two characters: 7 gives " 7", not "07".
QString hex2(int v) {
    return QString::number(v, 16).toUpper().rightJustified(2, u' ');
}

// Reads one pair as hex2 writes it; -1 when it is not one.
int pairValue(QStringView pair) {
    const auto digit = [](QChar c) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            return int(u - u'0');
        if (u >= u'A' && u <= u'F')
            return int(u - u'A' + 10);
        if (u >= u'a' && u <= u'f')
            return int(u - u'a' + 10);
        return -1;
    };
    const int low = digit(pair[1]);
    if (low < 0)
        return -1;
    // A blank high digit stands for zero, as hex2 pads values below 16.
    if (pair[0] == u' ')
        return low;
    const int high = digit(pair[0]);
    return high < 0 ? -1 : high * 16 + low;
}

// The key position advances by one and starts again at 1 past the key's last letter.
int nextKeyPosition(int position, qsizetype keyLength) {
    // Position 0 starts the walk at 1. With a key of length 3 the positions run 1, 2, 3, 1, and so
    // on.
    return position >= keyLength ? 1 : position + 1;
}

} // namespace

const CipherSettings& cipherSettings() {
    return settingsStore();
}

void setCipherSettings(const CipherSettings& settings) {
    settingsStore() = settings;
}

bool canScramble(const QString& text) {
    for (QChar c : text) {
        const int code = compat::asc(c);
        // A code of 0, or one that does not map back to the same character, means the character
        // has no single-byte code of its own.
        if (code == 0 || compat::chr(code) != c)
            return false;
    }
    return true;
}

QString CipherText(const QString& mode, const QString& key, const QString& text, int seed) {
    if (key.isEmpty())
        return QString();
    const QString m = mode.toUpper();
    if (m == u"D")
        return descramble(key, text).value_or(QString());
    if (m != u"E" || !canScramble(text))
        return QString();
    const QByteArray k = compat::toCp1252(key);
    int feedback = seed;
    QString out = hex2(seed);
    int keyPos = 0;
    for (QChar c : text) {
        // For example, 'A' (65) with a feedback of 87 gives 152 before the key byte is applied.
        int v = (compat::asc(c) + feedback) % 255;
        keyPos = nextKeyPosition(keyPos, k.size());
        v ^= static_cast<unsigned char>(k.at(keyPos - 1));
        out += hex2(v);
        feedback = v;
    }
    return out;
}

QString CipherText(const QString& mode, const QString& key, const QString& text) {
    return CipherText(mode, key, text, cipherSettings().seed);
}

std::optional<QString> descramble(const QString& key, const QString& scrambled) {
    if (key.isEmpty() || scrambled.size() < 2 || scrambled.size() % 2 != 0)
        return std::nullopt;
    const QByteArray k = compat::toCp1252(key);
    int feedback = pairValue(QStringView(scrambled).left(2));
    if (feedback < 0)
        return std::nullopt;
    QString out;
    int keyPos = 0;
    for (qsizetype i = 2; i < scrambled.size(); i += 2) {
        const int pair = pairValue(QStringView(scrambled).mid(i, 2));
        if (pair < 0)
            return std::nullopt;
        keyPos = nextKeyPosition(keyPos, k.size());
        const int v = pair ^ static_cast<unsigned char>(k.at(keyPos - 1));
        // Undoes the modulo-255 sum. A feedback of 200 and a code of 100 scramble to 45. Since 45
        // is at most 200, this gives 45 + 255 − 200 = 100.
        const int code = v <= feedback ? v + 255 - feedback : v - feedback;
        // After a feedback of 255 the codes 255 and 0 make the same pair; a scrambled text holds no NUL.
        out += compat::chr(code == 0 ? 255 : code);
        feedback = pair;
    }
    return out;
}

} // namespace modEncryption
