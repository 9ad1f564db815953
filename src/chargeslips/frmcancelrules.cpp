/*
 * Computes what a request cancellation needs, apart from its window: the department and bill-line
 * kind of a loaded line, how a typed quantity is read, checked and priced, what stays charged
 * after a partial return, and the values of the records that reverse it. The quantity text goes
 * through typedQuantity into isWholeLine, returnedAmount and quantityProblem, and returnedAmount
 * feeds both priceText and remainderAfter. reversingBillLine and stockCardReturn read the quantity
 * and price from the shown boxes, not from the line, so the price box is expected to hold the
 * returned amount by then.
 */
#include "chargeslips/frmcancelrules.h"

#include "chargeslips/slipparts.h"
#include "platform/compat/money.h"
#include "platform/compat/vbdates.h"
#include "platform/compat/vbnumbers.h"

#include <cmath>

namespace requestcancel {

// "PA" is checked before the stock-card revenue: revenue "XR" with stock-card revenue "XR" gives
// "XR", with an empty one "MD".
QString lineDepartment(const QString& revenueId, const QString& stockCardRevenueId) {
    if (revenueId == u"PA")
        return QStringLiteral("PA");
    return stockCardRevenueId.isEmpty() ? QStringLiteral("MD") : revenueId;
}

// Any revenue other than exactly "PA" gives "P", an "MD" line included.
QString billLineKind(const QString& revenueId) {
    return revenueId == u"PA" ? QStringLiteral("D") : QStringLiteral("P");
}

namespace {

// Quantities are compared as stored; the margin only absorbs the last bit of a stored double that the
// box shows with fifteen digits.
constexpr double kSameQuantity = 1e-9;

// The margin is absolute, not relative, so 2 and 2.0000000001 count as the same quantity.
bool sameQuantity(double a, double b) {
    return std::abs(a - b) < kSameQuantity;
}

// A quantity left after a part was taken, without the last bit a subtraction of doubles leaves.
double cleanQuantity(double value) {
    // Rounds to six decimals: 0.3 - 0.1 gives 0.19999999999999998, which becomes 0.2.
    return std::round(value * 1e6) / 1e6;
}

} // namespace

double storedNumber(const QVariant& value) {
    return value.isNull() ? 0.0 : value.toDouble();
}

double unitPrice(double chargedAmount, double chargedQuantity) {
    // The negated test also turns a NaN quantity into 0, and it keeps a zero quantity from
    // dividing.
    if (!(chargedQuantity > 0))
        return 0;
    return chargedAmount / chargedQuantity;
}

double typedQuantity(const QString& quantityText) {
    // A text typedNumber cannot read gives 0, so a bad box reads as nothing returned.
    return compat::typedNumber(quantityText).value_or(0.0);
}

bool isWholeLine(const QString& quantityText, const CancelLine& line) {
    // An empty box counts as the whole line only when the charged quantity is 0.
    return sameQuantity(typedQuantity(quantityText), line.ChargedQuantity);
}

double returnedAmount(const QString& quantityText, const CancelLine& line) {
    // The whole line gives back its stored amount, not the quantity times a rounded unit price; a
    // part is priced per unit: 1 of 3 charged for 100.00 gives 33.33.
    if (isWholeLine(quantityText, line))
        return line.ChargedAmount;
    return money::roundCent(typedQuantity(quantityText) * line.UnitPrice);
}

QString priceText(const QString& quantityText, const CancelLine& line) {
    return chargeslips::plainNumber(returnedAmount(quantityText, line));
}

// Checks run in order, and the first match wins. With 5 charged: "2.5" gives NotWhole, "7" gives
// AboveCharged, "-1" gives NotANumber, and "0" gives Zero when zero counts. With 2.5 charged,
// "2.5" passes because it is the whole line.
QuantityProblem quantityProblem(const QString& quantityText, double charged, bool zeroCounts) {
    if (quantityText.trimmed().isEmpty())
        return zeroCounts && !sameQuantity(0, charged) ? QuantityProblem::Zero : QuantityProblem::None;
    const auto quantity = compat::typedNumber(quantityText);
    if (!quantity || *quantity < 0)
        return QuantityProblem::NotANumber;
    // A fraction passes only when it equals the charged quantity.
    if (*quantity != std::floor(*quantity) && !sameQuantity(*quantity, charged))
        return QuantityProblem::NotWhole;
    if (*quantity > charged && !sameQuantity(*quantity, charged))
        return QuantityProblem::AboveCharged;
    // Negatives are already refused here, so this catches exactly 0; a line charged with 0 still
    // passes with "0".
    if (zeroCounts && !(*quantity > 0) && !sameQuantity(*quantity, charged))
        return QuantityProblem::Zero;
    return QuantityProblem::None;
}

// Example: 3 charged for 100.00 with "1" typed leaves quantity 2 and the amount 100.00 less 33.33.
Remainder remainderAfter(const QString& quantityText, const CancelLine& line) {
    // What stays charged is exactly what was not given back, not rounded to the centavo: a line stored
    // below the centavo (100.005) keeps its part of a centavo until its last return takes it, so that the
    // returns of a line add up to what was charged, neither more nor less.
    return {cleanQuantity(line.ChargedQuantity - typedQuantity(quantityText)),
            compat::asWritten(line.ChargedAmount - returnedAmount(quantityText, line))};
}

QString quantityMessage(QuantityProblem problem) {
    // None gives an empty message.
    switch (problem) {
    case QuantityProblem::AboveCharged:
        return QStringLiteral("You cannot post a quantity higher than what is originally charged.");
    case QuantityProblem::Zero:
        return QStringLiteral("You cannot post a zero quantity.");
    case QuantityProblem::NotANumber:
        return QStringLiteral("Please enter the quantity as a number of items, such as 1 or 2.");
    case QuantityProblem::NotWhole:
        return QStringLiteral("Please enter the quantity as a whole number of items, from 1 to the quantity charged.");
    case QuantityProblem::None:
        break;
    }
    return QString();
}

QString billPatientType(const QString& room) {
    // The comparison is untrimmed and case-sensitive: " OPD" or "opd" gives "I".
    return room == u"OPD" ? QStringLiteral("O") : QStringLiteral("I");
}

bool pathTakesQuantity(Branch branch, bool chargePosted) {
    // Cash never takes a quantity; the other branches take one only when the charge was posted.
    return branch != Branch::Cash && chargePosted;
}

QString wholeLineOnlyText() {
    return QStringLiteral("Only the whole quantity of this line can be revoked: it goes back through the "
                          "cashier, whose refund takes no quantity. Put back the charged quantity, or refer the "
                          "partial return to the cashier.");
}

// Example: returning 2 for 66.66 gives quantity 2 and amount -66.66 on the in-patient bill, and
// quantity -2 on the out-patient one; the tenth value is "PA" only for an "MD" line.
QVariantList reversingBillLine(const Shown& shown, const CancelLine& line, Branch branch, const QDateTime& moment,
                               const QString& employeeCode) {
    const double quantity = typedQuantity(shown.Quantity);
    const double amount = money::parse(shown.Price);
    const bool fee = line.RevenueID == u"MD";
    // The in-patient bill takes the quantity returned as it stands; the out-patient bill as a negative one.
    const double billedQuantity = branch == Branch::InPatient ? quantity : -quantity;
    return {billPatientType(shown.Room),
            shown.IdNum,
            compat::toHospitalText(moment),
            shown.ChargeSlip.trimmed(),
            line.ItemID.trimmed(),
            -amount,
            line.LineDept,
            employeeCode,
            billedQuantity,
            fee ? QStringLiteral("PA") : QString(),
            line.BillLineKind,
            shown.Room.trimmed()};
}

// Quantity and price are both negated, so the stock card is credited with what was returned; the
// eighth value is left empty.
modMain::StockCardPost stockCardReturn(const Shown& shown, const CancelLine& line) {
    return {line.StockCardRevenueID,
            shown.HospNum,
            shown.IdNum.trimmed(),
            line.ItemID.trimmed(),
            shown.ChargeSlip.trimmed(),
            -typedQuantity(shown.Quantity),
            -money::parse(shown.Price),
            QString(),
            line.LocationID,
            shown.Room.trimmed()};
}

QString auditText(const QString& chargeSlip, const QString& itemId) {
    // The charge slip is trimmed but the item ID goes in as given.
    return QStringLiteral("Cancel Request : ") + chargeSlip.trimmed() + QStringLiteral(" - ") + itemId;
}

QString userUpdateText(const QString& chargeSlip) {
    // The charge slip is used untrimmed here.
    return QStringLiteral("CANCEL REQUEST ") + chargeSlip;
}

QString clearedPatientText() {
    return QStringLiteral("Patient is already cleared in your department. \nPlease refer to Billing department for "
                          "further instructions");
}

QString closedAccountText() {
    return QStringLiteral("Patient`s account has already been closed.\nIf you have charges to adjust, pls. notify "
                          "the billing for further instructions.");
}

} // namespace requestcancel
