/*
 * Builds the early assessment grid's fixed tables and its money texts without any window: the
 * headers and widths, the locked, look-up and key-filter tables, the path of Enter's cursor, and
 * the amount and total texts. Each money text is parsed, rounded to the cent and written plain by
 * the money helpers.
 */
#include "cashpatients/frmassessrules.h"

#include "platform/compat/money.h"
#include "platform/compat/vbnumbers.h"

namespace earlyassessment {

QStringList headers() {
    return {QString(),
            QStringLiteral("Exam Code"),
            QStringLiteral("Exam Name"),
            QStringLiteral("Exam Price"),
            QStringLiteral("Quantity"),
            QStringLiteral("Amount")};
}

QVector<int> widthsTwips() {
    return {200, 1000, 4000, 1000, 1000, 1000};
}

QVector<bool> lockedColumns() {
    // The tables hold kColumns + 1 entries, seven for the six columns. Only column 0 and ExamName
    // start locked.
    QVector<bool> locked(kColumns + 1, false);
    locked[0] = true;
    locked[ExamName] = true;
    return locked;
}

QVector<bool> lookupColumns() {
    QVector<bool> lookup(kColumns + 1, false);
    lookup[ExamCode] = true;
    return lookup;
}

QVector<int> keyFilters() {
    QVector<int> filters(kColumns + 1, 0);
    filters[ExamCode] = 1;
    filters[Quantity] = 2;
    filters[ExamPrice] = 3;
    return filters;
}

std::optional<Cell> nextCell(int row, int col, const QVector<bool>& locked) {
    // The scan stops before kColumns, so Enter on Amount (5) always moves on to the next row.
    for (int c = col + 1; c < kColumns; ++c) {
        if (!locked.value(c))
            return Cell{row, c};
    }
    if (row >= kItemRows)
        return std::nullopt;
    int first = 1;
    // From row 2 with only columns 0 and 2 locked, the result is row 3, column 1. If every column
    // were locked, the loop would stop at Amount (5) rather than run past the grid.
    while (first < kColumns - 1 && locked.value(first))
        ++first;
    return Cell{row + 1, first};
}

QString rowAmount(const QString& price, const QString& quantity) {
    // Price "150" and quantity "3" give 450 rounded to the cent. The helpers parse each cell's
    // text.
    return money::plain(money::roundCent(money::parse(price) * money::parse(quantity)));
}

QString total(const QStringList& amounts) {
    double sum = 0;
    for (const QString& a : amounts)
        sum += money::parse(a);
    return money::plain(money::roundCent(sum));
}

QString formatted(const QString& cell) {
    return money::plain(money::roundCent(money::parse(cell)));
}

} // namespace earlyassessment
