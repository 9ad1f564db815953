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
    // The request row's quantity and amount as stored (an empty one counts as 0): the most that can be
    // revoked, and what a revocation of the whole line reverses.
    double ChargedQuantity = 0;
    double ChargedAmount = 0;
    double UnitPrice = 0;
};

// The line's department: "PA" for the section's own line, the revenue code for a department with a
// stock-card revenue, "MD" for any other (a doctor's fee).
QString lineDepartment(const QString& revenueId, const QString& stockCardRevenueId);

// The kind a reversing bill line carries: the kind the charge posted the line with, "D" for the section's
// own line and "P" for a doctor's fee.
QString billLineKind(const QString& revenueId);

// A stored quantity or amount as a number, exactly as stored; an empty one is 0.
double storedNumber(const QVariant& value);

// The price of one unit: the amount over the charged quantity; 0 when that is not above 0.
double unitPrice(double chargedAmount, double chargedQuantity);

// Whether the quantity box asks for the whole line: its number is the charged quantity (compared as
// stored, not rounded; an empty box reads 0).
bool isWholeLine(const QString& quantityText, const CancelLine& line);

// What the quantity in the box takes back: the whole line its stored amount; a part its number times the
// unit price, to the cent.
double returnedAmount(const QString& quantityText, const CancelLine& line);
// The price box for a quantity: the returned amount as a plain number.
QString priceText(const QString& quantityText, const CancelLine& line);

// The quantity box's number as every typed number is read; 0 for a text the checks below refuse.
double typedQuantity(const QString& quantityText);

enum class QuantityProblem { None, AboveCharged, Zero, NotANumber, NotWhole };
// What is wrong with a quantity box for the charged quantity: no number or a negative one, a part of an item
// (a credit memo takes whole items; the charged quantity itself is always taken), above it, or (when zero
// counts) nothing asked of a line charged with something. A line charged with nothing is revoked
// whole with 0. An empty box is nothing asked.
QuantityProblem quantityProblem(const QString& quantityText, double charged, bool zeroCounts);
QString quantityMessage(QuantityProblem problem);

// The revocation's path: a line paid under an official receipt, an in-patient admission, or an out-patient
// visit or cash patient.
enum class Branch { Cash, InPatient, OutPatient };

// "O" when the room box reads exactly "OPD", else "I".
QString billPatientType(const QString& room);

// Whether the path gives back a quantity: a line paid under a receipt, and a line whose charge posted
// nothing to the bill or the stock card (the cashier had the money), go back through the cashier's cash
// update alone, which takes none, so only their whole line can go.
bool pathTakesQuantity(Branch branch, bool chargePosted);
QString wholeLineOnlyText();

// The reason of a revocation is a line of words, as a cancelled result's is: the request row's reason
// holds up to this many characters, and the reason box refuses more in words (nothing is cut). A reason of
// blanks alone is no reason.
inline constexpr int kReasonLength = 100;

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

// What stays charged on the request row after a part of the line was revoked: the charged quantity less
// the part, and the stored amount less the amount the part took back (exactly: a part of a centavo the
// charge held stays until the line's last return gives it back).
struct Remainder {
    double quantity = 0;
    double amount = 0;
};
Remainder remainderAfter(const QString& quantityText, const CancelLine& line);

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
