#pragma once

#include <QString>

// The number patterns of formatNumber (vbnumbers.h) as the reports read them. Beside the windows' patterns
// ("0", "0.00", "#####.00", "##,###.00", "#,##0.00") a report writes a quantity that may be a part of an
// item as "0.###": a decimal written "#" shows only where it is not a trailing 0, and a point with no
// decimal after it is left out (2.5 shows "2.5", 3 shows "3", 1/3 shows "0.333").
namespace compat {

// The most decimals a pattern shows: 2 for "#,##0.00", 3 for "0.###", 0 for "0".
int shownDecimals(const QString& pattern);

// The value as formatNumber shows it with `decimals` decimals: rounded half away from zero on the value as
// written (83.525 is 83.53).
double roundAsShown(double value, int decimals);

} // namespace compat
