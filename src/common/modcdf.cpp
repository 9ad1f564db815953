/*
 * Key-press and text helpers with no state, working on character codes and QStrings.
 */
#include "common/modcdf.h"

namespace modCDF {

QString DigitChars() {
    return QStringLiteral("1234567890");
}

QString LetterChars() {
    return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

int FilterKeyAscii(const QString& Allowed, int& KeyAscii) {
    // Codes 97 to 122 are a to z, and subtracting 32 gives the capital: 'b' (98) becomes 'B' (66),
    // also in the caller's variable.
    if (KeyAscii >= 97 && KeyAscii <= 122)
        KeyAscii -= 32;
    // Back space, tab, enter and escape pass even when Allowed does not hold them.
    if (KeyAscii == 8 || KeyAscii == 9 || KeyAscii == 13 || KeyAscii == 27)
        return KeyAscii;
    for (const QChar c : Allowed) {
        if (c.unicode() == KeyAscii)
            return KeyAscii;
    }
    return 0;
}

int FilterCommaKey(const QString& Text, int KeyAscii) {
    // With text present only a second comma is refused, so "12" takes a comma and "1,2" does not;
    // on blank text a comma or space is refused.
    if (!Text.trimmed().isEmpty())
        return KeyAscii == ',' && Text.contains(u',') ? 0 : KeyAscii;
    return KeyAscii == ',' || KeyAscii == ' ' ? 0 : KeyAscii;
}

bool StartsWithLetter(QString& Text) {
    if (Text.isEmpty())
        return false;
    // Text is cut even when the answer is false.
    Text = Text.left(1);
    const QChar c = Text.at(0).toUpper();
    return c >= u'A' && c <= u'Z';
}

QString CleanUpper(const QString& Text) {
    return Text.trimmed().toUpper();
}

} // namespace modCDF
