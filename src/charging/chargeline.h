#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace charging {

// The columns of the request windows' item grid; every cell holds text.
enum ChargeColumn : int {
    RateLock = 0,      // the Fixrate text of the line's item: "N" lets the price (or amount) be typed
    Dept = 1,          // department (revenue) code: "PA", "MD", "EQ", "OX", a stock department, ...
    Code = 2,          // item code
    Description = 3,   // the department's name, then the item's
    Type = 4,          // "ROUTINE" or "STAT"
    Price = 5,         // unit price
    Quantity = 6,      // quantity; the look-ups set "1"
    Amount = 7,        // line amount
    ReaderID = 8,      // reader's code
    ReaderName = 9,    // reader's name
    ReaderFee = 10,    // reader's fee
    WithItems = 11,    // the department's WithItems flag
    LocationID = 12,   // inventory location (non-empty on medicine and supply lines)
    BasePrice = 13,    // the price as looked up, before surcharges
    InventoryCode = 14 // the department's inventory code, for the stock card
};
inline constexpr int kChargeColumns = 15;

// One line of the item grid (ChargeLine): fifteen text cells, addressed by ChargeColumn.
struct ChargeLine {
    std::array<QString, kChargeColumns> cells;

    QString& operator[](int column) { return cells[std::size_t(column)]; }
    const QString& operator[](int column) const { return cells[std::size_t(column)]; }
    bool operator==(const ChargeLine&) const = default;

    // From and to a grid row's texts (a short list leaves the remaining cells empty).
    static ChargeLine fromCells(const QStringList& texts) {
        ChargeLine line;
        for (int c = 0; c < kChargeColumns && c < texts.size(); ++c)
            line[c] = texts.at(c);
        return line;
    }
    QStringList toCells() const { return QStringList(cells.begin(), cells.end()); }
};

// The lines of a grid, rows 1 and up: lines[0] is grid row 1.
using ChargeLines = QList<ChargeLine>;

} // namespace charging
