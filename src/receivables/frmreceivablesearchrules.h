#pragma once

#include <QList>
#include <QString>

// The billed-patient search's rules: the patient type handed to the request window, the closed account's
// message, and the grid's layout. The late-charge gate itself is one of the charge gates.
namespace receivablesearch {

// "O" when the number ends in an upper-case "B" (a visit), "I" for anything else.
QString patientType(const QString& idNum);

// What the gate (chargegates::lateChargeRefusal) shows for a closed account.
QString closedAccountMessage();

// One grid column after each search: its heading and width in twips (0: not seen).
struct GridColumn {
    QString heading;
    int twips = 0;
};
// The 20 columns; column 0 is the row header, the search's columns fill 1 onward.
QList<GridColumn> gridLayout();

// The grid column of the admission or visit number.
constexpr int kIdNumColumn = 2;

} // namespace receivablesearch
