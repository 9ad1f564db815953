#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <utility>

// The rules of the result work list (result entry and request cancellation), without widgets.
namespace resultentry {

// The grid positions Process reads from the list procedures' rows (counted from 0).
constexpr int kRequestNumColumn = 5;
constexpr int kHospNumColumn = 7;
constexpr int kIdNumColumn = 8;

// The search-by items, in their order; the first is chosen when the window loads.
QStringList searchByItems();

// A column's width in twips after a search; no value for the columns that keep the grid's default.
std::optional<int> columnWidth(int column);

// A name typed with a comma, split at its first comma: the family name with the comma, and everything
// after it, leading blanks kept ("DELA CRUZ, JUAN" gives "DELA CRUZ," and " JUAN"). No value without a
// comma. The result inquiry splits the same way but leaves the comma out (keepComma false).
std::optional<std::pair<QString, QString>> splitAtComma(const QString& text, bool keepComma);

// One call of a list procedure.
struct ListCall {
    QString procedure;
    QVariantList values;
};

// The list procedure and values for a search (the text as typed); no value for a search that has no list
// in the mode (result entry has none by charge slip) or an item that is not one of the four.
std::optional<ListCall> listCall(bool cancelMode, const QString& searchBy, const QString& text);

// Said when a search has no list in the result-entry mode.
QString noListByChargeSlipText();

} // namespace resultentry
