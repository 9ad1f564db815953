#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// The rules of the early assessment grid, without its window: at most eight exams of the other revenues,
// each with its price, quantity and amount.
namespace earlyassessment {

enum Column : int { ExamCode = 1, ExamName = 2, ExamPrice = 3, Quantity = 4, Amount = 5 };
inline constexpr int kColumns = 6;
inline constexpr int kItemRows = 8;

QStringList headers();
QVector<int> widthsTwips();
// The editor tables: only the name is closed to the editor, the code runs the look-up, the code is typed in
// capitals and the quantity takes numbers.
QVector<bool> lockedColumns();
QVector<bool> lookupColumns();
QVector<int> keyFilters();

// Where Enter sends the editor from a cell: the next open column on the right, else the next row's first
// open column; none from the last item row (the grid holds eight items only).
struct Cell {
    int row;
    int col;
};
std::optional<Cell> nextCell(int row, int col, const QVector<bool>& locked);

// Val(Price) x Val(Quantity) as "0.00"; the total of the amounts as "0.00" (no grouping).
QString rowAmount(const QString& price, const QString& quantity);
QString total(const QStringList& amounts);
// A typed price or amount as "0.00" of its leading number.
QString formatted(const QString& cell);

} // namespace earlyassessment
