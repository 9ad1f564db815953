#pragma once

#include <QString>
#include <QVariantList>

// The code picker's rules, without widgets.
namespace search {

// The value that stands for the search text in a caller's query.
inline const QString Placeholder = QStringLiteral("##");

// The query's values with every placeholder replaced by the search text, which is bound like any other
// value and never put into the statement. An empty search text is text, not null.
QVariantList boundValues(const QVariantList& values, const QString& criteria);

// What the user types is searched in capitals.
QString typedCriteria(const QString& typed);

// Select works when the list has at least one row.
bool selectEnabled(int rows);

// The list's column widths, designed in twips (200, 4150 and 1500), in pixels.
int columnWidth(int column);

} // namespace search
