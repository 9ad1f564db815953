#pragma once

#include <QString>
#include <optional>

// The number rules the windows were designed on: how text becomes a number and how a number is rounded.
// Every number the program reads or writes goes through here (or money.h), never through the C library
// or the workstation's locale, so "1250.50" is 1250.5 whatever LANG the workstation has.
namespace compat {

// Reads the leading number of a text the way the old runtime's Val did: blanks anywhere are skipped,
// reading stops at the first character that cannot continue a number ("1,250.00" reads 1, "12abc" 12,
// "abc" 0). Accepts a sign, one decimal point, an exponent (E or D) and the &H / &O prefixes.
double val(const QString& text);

// The locale conversion with digit grouping (CDbl on an en-US workstation): "1,250.00" reads 1250,
// "(12.50)" reads -12.5, surrounding blanks are allowed. Empty or malformed text has no value.
std::optional<double> toDouble(const QString& text);

// The one reading of a number a user types (a quantity, a price, an amount, a fee, a set-up number), the
// same on every workstation whatever its locale: blanks around it, an optional sign, the whole part plain
// ("1234") or grouped by commas in threes ("1,234", "12,345,678"), then at most one decimal point and its
// digits. Anything else has no value: a decimal comma ("1234,50"), commas that group nothing ("1,2,3",
// "12,34"), an exponent, parentheses, a lone sign, text.
std::optional<double> typedNumber(const QString& text);

// A number typedNumber took, as a line keeps it for its statements: without its grouping commas
// ("1,250.50" is kept as "1250.50"), any other text as it stands.
QString ungrouped(const QString& typed);

// True when toDouble would succeed (the old IsNumeric).
bool isNumeric(const QString& text);

// The value as it is meant when written with 15 significant digits: 2.675, stored as 2.67499999…, is
// 2.675. The rounding rules decide halves on it.
double asWritten(double value);

// Rounds to a whole number, halves to the even neighbour (CInt, CLng, Round without digits).
double roundHalfEven(double value);

// Rounds to `digits` decimals, halves to even on the decimal value as written (Round(x, n)).
double roundHalfEven(double value, int digits);

// CInt: half-to-even rounding into a 16-bit integer; no value on overflow.
std::optional<qint16> toInt16(double value);

// CLng: half-to-even rounding into a 32-bit integer; no value on overflow.
std::optional<qint32> toInt32(double value);

// Formats a number with one of the patterns the windows use: "0", "0.00", "#####.00" (zero shows ".00"),
// "##,###.00" and "#,##0.00". Rounds half away from zero at the last digit shown, as Format did.
QString formatNumber(double value, const QString& pattern);

} // namespace compat
