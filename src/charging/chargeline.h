#pragma once

#include "platform/forms/msgbox.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace charging {

// The columns of the request windows' item grid, in order; every cell holds text.
enum ChargeColumn : int {
    RateLock = 0,      // the Fixrate text of the line's item: "N" lets the price (or amount) be typed
    Dept = 1,          // department (revenue) code: "PA", "MD", "EQ", "OX", a stock department, ...
    Code = 2,          // item code
    Description = 3,   // the item's, or after a save the department's, description
    Type = 4,          // "ROUTINE" or "STAT"
    Price = 5,         // unit price
    Quantity = 6,      // quantity; the look-ups set "1"
    Amount = 7,        // line amount
    ReaderID = 8,      // reader's code (hidden)
    ReaderName = 9,    // reader's name (hidden)
    ReaderFee = 10,    // reader's fee (hidden)
    WithItems = 11,    // the department's WithItems flag
    LocationID = 12,   // inventory location (non-empty on medicine and supply lines)
    BasePrice = 13,    // the price as looked up, before surcharges
    InventoryCode = 14 // the department's inventory code, for the stock card
};
inline constexpr int kChargeColumns = 15;
// A department's code, or the first letters of its name that the department picker searches by, as the
// Dept. cell takes them: the masters' codes are no longer than this.
inline constexpr int kDeptCellLength = 20;

// One line of a request window's item grid (grid rows 1 and up): every cell is text, as typed or as the
// look-ups wrote it. Cells are reached by name (line.Code) or by grid column (line[Code], cell()).
struct ChargeLine {
    QString RateLock;
    QString Dept;
    QString Code;
    QString Description;
    QString Type;
    QString Price;
    QString Quantity;
    QString Amount;
    QString ReaderID;
    QString ReaderName;
    QString ReaderFee;
    QString WithItems;
    QString LocationID;
    QString BasePrice;
    QString InventoryCode;

    // A cell by its grid column (0 to 14).
    QString& operator[](int column);
    const QString& operator[](int column) const;
    // The same, forgiving: another column reads empty and takes no text.
    QString cell(int column) const;
    void setCell(int column, const QString& text);

    bool operator==(const ChargeLine&) const = default;

    // From and to a grid row's texts (a short list leaves the remaining cells empty).
    static ChargeLine fromCells(const QStringList& texts);
    QStringList toCells() const;
};

// The lines of a grid, rows 1 and up: lines[0] is grid row 1.
using ChargeLines = QList<ChargeLine>;

// The lines a save posts and a charge slip prints, as indexes into `lines`: every line with a code, in
// grid order. A line emptied between others is passed over and the walk goes on, so no complete line
// below it is left out.
QList<int> chargedLines(const QList<ChargeLine>& lines);

// A message for the window to show: text, title (empty: the program's title), icon, and the engine's own
// words folded under it after a failure.
struct ChargeMessage {
    QString text;
    QString title;
    forms::Icon icon = forms::Icon::None;
    QString details;
};

// A save needs the admission or visit the window opened: its hospital and admission numbers fill the
// header only when it was found. The message that refuses the save when they are missing.
std::optional<ChargeMessage> patientProblem(const QString& txtHospNum, const QString& txtIdNum);

// A cash-basis request posts no bill: its official receipt is what ties its lines to the payment. The
// message that refuses a cash-basis save without one.
std::optional<ChargeMessage> receiptProblem(bool cashBasis, const QString& cashOrNum);

// The entry checks of Save and Save and Print, in order: the requesting doctor, then each line (texts
// trimmed) for a description without code and department, a code without department, a department without
// code, and an amount that reads 0. The first failing check's message; no value when every check passes.
// `line` tells which line failed (an index into `lines`; -1 for the doctor).
struct EntryProblem {
    ChargeMessage message;
    int line = -1;
};
std::optional<EntryProblem> firstEntryProblem(const QString& txtDoctorID, const QString& txtDoctor,
                                              const QList<ChargeLine>& lines);

} // namespace charging
