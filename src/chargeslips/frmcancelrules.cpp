#include "chargeslips/frmcancelrules.h"

#include "chargeslips/slipparts.h"
#include "platform/compat/money.h"
#include "platform/compat/vbdates.h"
#include "platform/compat/vbnumbers.h"

namespace requestcancel {

QString lineDepartment(const QString& revenueId, const QString& stockCardRevenueId) {
    if (revenueId == u"PA")
        return QStringLiteral("PA");
    return stockCardRevenueId.isEmpty() ? QStringLiteral("MD") : revenueId;
}

QString billLineKind(const QString& revenueId) {
    return revenueId == u"PA" ? QStringLiteral("D") : QStringLiteral("P");
}

int chargedQuantity(const QVariant& quantity) {
    return int(compat::roundHalfEven(quantity.toDouble()));
}

double unitPrice(const QVariant& amount, const QString& quantityText) {
    const double quantity = compat::val(quantityText);
    if (!(quantity > 0))
        return 0;
    return (amount.isNull() ? 0.0 : amount.toDouble()) / quantity;
}

QString priceText(const QString& quantityText, double unitPrice) {
    return chargeslips::plainNumber(money::roundCent(compat::val(quantityText) * unitPrice));
}

QuantityProblem quantityProblem(const QString& quantityText, int charged, bool zeroCounts) {
    const double quantity = compat::val(quantityText);
    if (quantity > charged)
        return QuantityProblem::AboveCharged;
    if (zeroCounts && !(quantity > 0))
        return QuantityProblem::Zero;
    return QuantityProblem::None;
}

QString quantityMessage(QuantityProblem problem) {
    switch (problem) {
    case QuantityProblem::AboveCharged:
        return QStringLiteral("You cannot post a quantity higher than what is originally charged.");
    case QuantityProblem::Zero:
        return QStringLiteral("You cannot post a zero quantity.");
    case QuantityProblem::None:
        break;
    }
    return QString();
}

QString billPatientType(const QString& room) {
    return room == u"OPD" ? QStringLiteral("O") : QStringLiteral("I");
}

bool billsOutPatient(const QString& idNum) {
    return !idNum.startsWith(u'T');
}

QVariantList reversingBillLine(const Shown& shown, const CancelLine& line, Branch branch, const QDateTime& moment,
                               const QString& employeeCode) {
    const double quantity = compat::val(shown.Quantity);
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

modMain::StockCardPost stockCardReturn(const Shown& shown, const CancelLine& line) {
    return {line.StockCardRevenueID,
            shown.HospNum,
            shown.IdNum.trimmed(),
            line.ItemID.trimmed(),
            shown.ChargeSlip.trimmed(),
            -compat::val(shown.Quantity),
            -money::parse(shown.Price),
            QString(),
            line.LocationID,
            shown.Room.trimmed()};
}

QString auditText(const QString& chargeSlip, const QString& itemId) {
    return QStringLiteral("Cancel Request : ") + chargeSlip.trimmed() + QStringLiteral(" - ") + itemId;
}

QString userUpdateText(const QString& chargeSlip) {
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
