#include "patients/chargegates.h"

#include "common/connections.h"
#include "common/sessionstate.h"
#include "patients/frmlistpatientqueries.h"
#include "patients/frmlistpatientrules.h"
#include "platform/compat/vbdates.h"
#include "platform/forms/msgbox.h"

namespace chargegates {

Refusal rowRefusal(const QString& billingDate, const QString& row1Admission, const QString& accountBasis,
                   const QString& creditStatus) {
    if (!billingDate.isEmpty())
        return Refusal::ClosedBill;
    if (listpatient::cashBasisRefused(settings().IsAllowChargeCashBasis, settings().AllowUnrestrictedValidation,
                                      row1Admission, accountBasis, creditStatus))
        return Refusal::CashBasis;
    return Refusal::None;
}

bool IsClearedInDepartment(const QString& idNum) {
    const db::Recordset rs = common::userConnection().open(listpatient::queries::clearance.sql, {idNum});
    return !rs.eof() && listpatient::clearedInDepartment(rs.value(QStringLiteral("PAClearDate")));
}

Refusal listedRefusal(const QString& idNum) {
    const db::Recordset rs =
        common::sharedConnection().call(listpatient::queries::spInPatientByIdNum, {QStringLiteral("I"), idNum});
    if (rs.eof())
        return Refusal::NotListed;
    auto column = [&rs](int c) { return rs.value(c).isNull() ? QString() : rs.value(c).toString(); };
    return rowRefusal(column(3), column(1), column(4), column(5));
}

Refusal check(const QString& idNum) {
    const Refusal row = listedRefusal(idNum);
    if (row != Refusal::None)
        return row;
    return IsClearedInDepartment(idNum) ? Refusal::Cleared : Refusal::None;
}

void showRefusal(Refusal refusal) {
    QString text;
    forms::Icon icon = forms::Icon::None;
    switch (refusal) {
    case Refusal::None:
        return;
    case Refusal::NotListed:
        text = QStringLiteral("No Existing Patient Found.");
        break;
    case Refusal::ClosedBill:
        text = QStringLiteral("Patient`s account has already been closed.\r\n"
                              "If you have charges to make, pls. notify the billing for further instructions.");
        break;
    case Refusal::CashBasis:
        text = QStringLiteral("Patient`s account has been placed under cash basis.\r\n"
                              "Pls. refer to Credit and Collection Dept. for further instructions.");
        break;
    case Refusal::Cleared:
        text = QStringLiteral("Patient is already cleared in your department. \r\n"
                              "Please refer to Billing department for further instructions");
        icon = forms::Icon::Exclamation;
        break;
    case Refusal::ClosedVisit:
        forms::msgBox(QStringLiteral("Cannot post charges because the patient's account has already been closed. "
                                     "\r\nPlease contact BILLING DEPARTMENT for further instructions."),
                      forms::Buttons::Ok, forms::Icon::Exclamation, QStringLiteral("Closed Bill"));
        return;
    }
    forms::msgBox(text, forms::Buttons::Ok, icon, QStringLiteral("Message"));
}

bool isClosedBillToday(const QString& billingDate, const QString& admDate, const QDate& today) {
    if (billingDate.trimmed().isEmpty())
        return false;
    const auto admitted = compat::parseDateTime(admDate.trimmed());
    return admitted && admitted->date() == today;
}

} // namespace chargegates
