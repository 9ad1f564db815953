#pragma once

#include <QString>

// Small text and key-press filters.
namespace modCDF {

QString DigitChars();
QString LetterChars();

// A lower-case letter becomes its capital in KeyAscii too; the result is the key when Allowed holds it or
// it is back space, tab, enter or escape, else 0.
int FilterKeyAscii(const QString& Allowed, int& KeyAscii);

// Refuses a comma or blank at the start of Text and a second comma.
int FilterCommaKey(const QString& Text, int KeyAscii);

// Cuts Text to its first character; true when that is a letter A to Z (either case).
bool StartsWithLetter(QString& Text);

QString CleanUpper(const QString& Text);

} // namespace modCDF
