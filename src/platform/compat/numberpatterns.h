#pragma once

#include <QString>

// The number patterns of formatNumber (vbnumbers.h) as the reports read them. Beside the windows' patterns
// ("0", "0.00", "#####.00", "##,###.00", "#,##0.00") a report writes a quantity that may be a part of an
// item as "0.###": decimals written only "#" show the value as it was stored, as written with 15 significant
// digits and without trailing zeros, and a point with no decimal after it is left out (2.5 shows "2.5", 3
// shows "3", 0.0004 shows "0.0004", never 0).
namespace compat {

// The most decimals a pattern shows: 2 for "#,##0.00", 0 for "0" (none of the patterns that show a value
// as stored, whose decimals are all "#").
int shownDecimals(const QString& pattern);

// Whether a pattern shows a value as it was stored: it has decimals, all of them written "#" ("0.###").
bool showsAsStored(const QString& pattern);

// The value as formatNumber shows it with `pattern`: as written with 15 significant digits where the
// pattern shows it as stored, otherwise rounded half away from zero to the pattern's decimals on the value
// as written (83.525 is 83.53 with "#,##0.00").
double roundAsShown(double value, const QString& pattern);

} // namespace compat
