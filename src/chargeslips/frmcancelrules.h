#pragma once

#include "charging/stockcard.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>

// The rules of the request cancellation, without its window: the loaded line, the quantity checks of a
// partial revocation, the branch a revocation takes and the values of its records.
namespace requestcancel {

// The request line as the window loads it and the revocation reverses it.
struct CancelLine {
    QString ItemID;
    QString RevenueID;
    QString LocationID;
    QString StockCardRevenueID;
    QString NurseRequestNum;
    QString LineDept;     // "PA", a stock department, or "MD"
    QString BillLineKind; // the kind of the line's reversing bill line
    int ChargedQuantity = 0;
    double UnitPrice = 0;
};

// The line's department: "PA" for the section's own line, the revenue code for a department with a
// stock-card revenue, "MD" for any other (a doctor's fee).
QString lineDepartment(const QString& revenueId, const QString& stockCardRevenueId);

// The kind a reversing bill line carries: the kind the charge posted the line with, "D" for the section's
// own line and "P" for a doctor's fee.
QString billLineKind(const QString& revenueId);

// The whole number of the charged quantity (halves to even).
int chargedQuantity(const QVariant& quantity);

// The price of one unit: the amount (empty counts as 0) over the quantity box's number; 0 when that is
// not above 0.
double unitPrice(const QVariant& amount, const QString& quantityText);

// The price box for a quantity: its number times the unit price, to the cent, as a plain number.
QString priceText(const QString& quantityText, double unitPrice);

enum class QuantityProblem { None, AboveCharged, Zero };
// What is wrong with a quantity box for the charged quantity: above it, or (when zero counts) 0 or less.
QuantityProblem quantityProblem(const QString& quantityText, int charged, bool zeroCounts);
QString quantityMessage(QuantityProblem problem);

// The revocation's path: a line paid under an official receipt, an in-patient admission, or an out-patient
// visit or cash patient.
enum class Branch { Cash, InPatient, OutPatient };

// "O" when the room box reads exactly "OPD", else "I".
QString billPatientType(const QString& room);

// An out-patient number beginning with "T" is not billed: no bill line or stock-card return.
bool billsOutPatient(const QString& idNum);

// The boxes a revocation reads, as the window shows them.
struct Shown {
    QString HospNum;
    QString IdNum;
    QString Room;
    QString ChargeSlip;
    QString Quantity;
    QString Price;
    QString Reason;
};

// The reversing bill line's twelve values for the line's department ("PA" own line, "MD" doctor's fee).
QVariantList reversingBillLine(const Shown& shown, const CancelLine& line, Branch branch, const QDateTime& moment,
                               const QString& employeeCode);

// The stock-card return of a line of any other department.
modMain::StockCardPost stockCardReturn(const Shown& shown, const CancelLine& line);

QString auditText(const QString& chargeSlip, const QString& itemId);
QString userUpdateText(const QString& chargeSlip);

QString clearedPatientText();
QString closedAccountText();

} // namespace requestcancel
