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

} // namespace

const CipherSettings& cipherSettings() {
    return settingsStore();
}

void setCipherSettings(const CipherSettings& settings) {
    settingsStore() = settings;
}

QString CipherText(const QString& mode, const QString& key, const QString& text, int seed) {
    if (key.isEmpty())
        return QString();
    const QByteArray k = compat::toCp1252(key);
    const QString m = mode.toUpper();
    if (m == u"E") {
        int feedback = seed;
        QString out = hex2(seed);
        int keyPos = 0;
        for (QChar c : text) {
            int v = (compat::asc(c) + feedback) % 255;
            keyPos = keyPos >= k.size() ? 1 : keyPos + 1;
            v ^= static_cast<unsigned char>(k.at(keyPos - 1));
            out += hex2(v);
            feedback = v;
        }
        return out;
    }
    if (m == u"D") {
        if (text.size() < 2)
            return QString();
        bool ok = false;
        int feedback = text.left(2).trimmed().toInt(&ok, 16);
        if (!ok)
            return QString();
        QString out;
        int keyPos = 0;
        for (int i = 2; i < text.size(); i += 2) {
            const int pair = text.mid(i, 2).trimmed().toInt(&ok, 16);
            if (!ok)
                return QString();
            keyPos = keyPos >= k.size() ? 1 : keyPos + 1;
            const int v = pair ^ static_cast<unsigned char>(k.at(keyPos - 1));
            const int code = v <= feedback ? v + 255 - feedback : v - feedback;
            out += compat::chr(code);
            feedback = pair;
        }
        return out;
    }
    return QString();
}

QString CipherText(const QString& mode, const QString& key, const QString& text) {
    return CipherText(mode, key, text, cipherSettings().seed);
}

} // namespace modEncryption
