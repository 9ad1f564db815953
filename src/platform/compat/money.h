#pragma once

#include <QString>

// Money is a double rounded to the cent; every window parses and shows it through these helpers.
namespace money {

// Rounds to the cent, halves away from zero on the decimal value as written (2.675 gives 2.68).
double roundCent(double value);

// Reads a grid or box text: grouping accepted ("1,250.50"), blanks trimmed; empty or malformed text is 0.
double parse(const QString& text);

// "0.00": 1250.5 shows "1250.50".
QString plain(double value);
// "#####.00": prices; zero shows ".00".
QString price(double value);
// "##,###.00": totals with grouping; zero shows ".00".
QString total(double value);
// Two decimals with grouping and a leading zero ("#,##0.00"): 0 shows "0.00".
QString grouped(double value);

} // namespace money
