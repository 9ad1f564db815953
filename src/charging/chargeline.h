#pragma once

#include "platform/forms/msgbox.h"

#include <QList>
#include <QString>
#include <optional>

namespace charging {

// The columns of the request windows' item grid, in order.
enum ChargeColumn {
    ColFixrate,
    ColDept,
    ColCode,
    ColDescription,
    ColType,
    ColPrice,
    ColQuantity,
    ColAmount,
    ColReaderCode,
    ColReaderName,
    ColReaderFee,
    ColWithItems,
    ColLocationID,
    ColBasePrice,
    ColInventoryCode,
    ChargeColumnCount
};

// One line of a request window's item grid (grid rows 1 and up): every cell is text, as typed or as the
// look-ups wrote it.
struct ChargeLine {
    QString Fixrate;     // "N": the price or amount of the line may be typed
    QString Dept;        // "Dept.": the line's department (revenue) code
    QString Code;        // "Code"
    QString Description; // the item's, or after a save the department's, description
    QString Type;        // "ROUTINE" or "STAT"
    QString Price;       // "Price"
    QString Quantity;    // "Quantity"
    QString Amount;      // "Amount"
    QString ReaderCode;  // reader's code, name and fee (hidden)
    QString ReaderName;
    QString ReaderFee;
    QString WithItems;     // "WithItems"
    QString LocationID;    // "LocationID": inventory location, set for medicines and supplies
    QString BasePrice;     // base price
    QString InventoryCode; // "InventoryCode"

    // A cell by its grid column (0 to 14); another column reads empty and takes no text.
    QString cell(int column) const;
    void setCell(int column, const QString& text);

    bool operator==(const ChargeLine&) const = default;
};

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
