#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// The billed-patient search's rules: the patient type handed to the request window, the master that holds
// the late-charge flag, the flag itself, and the grid's layout.
namespace receivablesearch {

// "O" when the number ends in an upper-case "B" (a visit), "I" for anything else.
QString patientType(const QString& idNum);

// True when the flag lives with the admissions: the number reads as a number. Any other number, an empty
// one too, is looked up among the visits, whatever its last letter.
bool flagWithAdmissions(const QString& idNum);

// Only a flag that says no closes the account: yes and unset both leave it open.
bool accountClosed(const QVariant& lateCharges);

// What the gate shows for a closed account.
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
