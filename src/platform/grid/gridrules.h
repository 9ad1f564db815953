#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The grid's small rules, kept apart from the widget.
namespace Tessellon::rules {

// The items of a drop-down editor: the parts of the text between CR-LF pairs, empty parts dropped
// ("ROUTINE\r\nSTAT\r\n" gives ROUTINE and STAT).
QStringList listItems(const QString& items);

// A width in twips on a screen of `dotsPerInch`: 0 stays 0 (a hidden column); any other width is at
// least one pixel, so the 10-twip columns are there but barely visible.
int twipsToPixels(int twips, int dotsPerInch);

// A number written into a cell: up to 15 significant digits, no trailing zeros ("450", "1250.75",
// "-0.5"), as the old runtime turned a Double into text.
QString numberText(double value);

// A cell's number when a column is summed (see ctlGrid::ColumnTotal).
double cellNumber(const QString& text);

// What a number column takes at a commit: nothing, or a number as every typed number is read
// (compat::typedNumber): "12.5", "-3", "1,250.50". "1e3", "1250,50", "1,2,3", "12x" and a lone "-" are not.
bool isPlainNumber(const QString& text);

} // namespace Tessellon::rules
