/*
 * Decides whether a patient may be charged and returns the first reason against it as a Refusal.
 * refusalMessage turns a refusal into message text and showRefusal displays it, showing nothing
 * for None. An admission is checked through its listed row and then its department clearance. A
 * visit is checked for a bill closed on its own admission day, and late charges are checked
 * against the admission or visit account. Each check with a connection has an overload using the
 * common connections: listedRefusal uses the shared connection, while IsClearedInDepartment uses
 * the user's connection.
 */
#include "patients/chargegates.h"

#include "common/connections.h"
#include "common/sessionstate.h"
#include "patients/frmlistpatientqueries.h"
#include "patients/frmlistpatientrules.h"
#include "platform/compat/vbdates.h"
#include "platform/compat/vbnumbers.h"
#include "platform/forms/clock.h"
#include "platform/forms/msgbox.h"

namespace chargegates {

// A billing date comes first, so a closed bill is reported even when cash basis would also refuse.
Refusal rowRefusal(const QString& billingDate, const QString& row1Admission, const QString& accountBasis,
                   const QString& creditStatus) {
    if (!billingDate.isEmpty())
        return Refusal::ClosedBill;
    if (listpatient::cashBasisRefused(settings().IsAllowChargeCashBasis, settings().AllowUnrestrictedValidation,
                                      row1Admission, accountBasis, creditStatus))
        return Refusal::CashBasis;
    return Refusal::None;
}

// Having no clearance row counts as not cleared.
bool IsClearedInDepartment(db::Connection& c, const QString& idNum) {
    const db::Recordset rs = c.open(listpatient::queries::clearance.sql, {idNum});
    return !rs.eof() && listpatient::clearedInDepartment(rs.value(QStringLiteral("PAClearDate")));
}

bool IsClearedInDepartment(const QString& idNum) {
    return IsClearedInDepartment(common::userConnection(), idNum);
}

// Each hold function runs its statement with the one ID and discards whatever it returns.
void holdAdmission(db::Connection& c, const QString& idNum) {
    c.open(listpatient::queries::admissionHeld.sql, {idNum});
}

void holdVisit(db::Connection& c, const QString& visitIdNum) {
    c.open(listpatient::queries::visitHeld.sql, {visitIdNum});
}

void holdAdmissionForCharges(db::Connection& c, const QString& idNum) {
    c.open(listpatient::queries::admissionHeldForCharges.sql, {idNum});
}

void holdVisitForCharges(db::Connection& c, const QString& visitIdNum) {
    c.open(listpatient::queries::visitHeldForCharges.sql, {visitIdNum});
}

// The list procedure is asked for type "I". Its columns are read by position: 3 is the billing
// date, 1 is passed as the admission, 4 is the account basis and 5 the credit status. A null cell
// becomes empty text, so a null billing date is not a closed bill.
Refusal listedRefusal(db::Connection& c, const QString& idNum) {
    const db::Recordset rs = c.call(listpatient::queries::spInPatientByIdNum, {QStringLiteral("I"), idNum});
    if (rs.eof())
        return Refusal::NotListed;
    auto column = [&rs](int col) { return rs.value(col).isNull() ? QString() : rs.value(col).toString(); };
    return rowRefusal(column(3), column(1), column(4), column(5));
}

Refusal listedRefusal(const QString& idNum) {
    return listedRefusal(common::sharedConnection(), idNum);
}

// The listed row is checked before clearance, so a patient who is not listed never reaches the
// clearance query.
Refusal check(db::Connection& c, const QString& idNum) {
    const Refusal row = listedRefusal(c, idNum);
    if (row != Refusal::None)
        return row;
    return IsClearedInDepartment(c, idNum) ? Refusal::Cleared : Refusal::None;
}

Refusal check(const QString& idNum) {
    const Refusal row = listedRefusal(idNum);
    if (row != Refusal::None)
        return row;
    return IsClearedInDepartment(idNum) ? Refusal::Cleared : Refusal::None;
}

// An ID that compat::isNumeric accepts is treated as an admission and any other as a visit. For
// example, "250102" is an admission and "310203B" a visit.
bool flagWithAdmissions(const QString& idNum) {
    return compat::isNumeric(idNum);
}

// A null or invalid value leaves the account open. A number closes it only when it is zero, so 0
// is closed and 1 is open. Any other value closes it only when its text is "false" in any case,
// with blanks ignored.
bool accountClosed(const QVariant& lateCharges) {
    if (lateCharges.isNull() || !lateCharges.isValid())
        return false;
    bool number = false;
    const double value = lateCharges.toDouble(&number);
    if (number)
        return value == 0;
    return lateCharges.toString().trimmed().compare(u"false", Qt::CaseInsensitive) == 0;
}

// A query that returns no row refuses as closed, the same as a closed account.
Refusal lateChargeRefusal(db::Connection& c, const QString& idNum) {
    const db::Query& query = flagWithAdmissions(idNum) ? listpatient::queries::admissionLateCharges
                                                       : listpatient::queries::visitLateCharges;
    const db::Recordset rs = c.open(query.sql, {idNum});
    if (rs.isEmpty() || accountClosed(rs.value(QStringLiteral("LateCharges"))))
        return Refusal::ClosedToLateCharges;
    // An admission's account placed under cash basis takes no charge, a late one neither.
    if (flagWithAdmissions(idNum)) {
        const db::Recordset basis = c.open(listpatient::queries::admissionCashBasis.sql, {idNum});
        if (!basis.eof() && listpatient::cashBasisRefused(settings().IsAllowChargeCashBasis,
                                                          settings().AllowUnrestrictedValidation, idNum,
                                                          basis.text(QStringLiteral("AccountBasis")),
                                                          basis.text(QStringLiteral("CreditStatus"))))
            return Refusal::CashBasis;
    }
    return Refusal::None;
}

// None maps to an empty message, which showRefusal skips. The return after the switch covers a
// value outside the enumeration.
RefusalMessage refusalMessage(Refusal refusal) {
    const QString title = QStringLiteral("Message");
    switch (refusal) {
    case Refusal::None:
        return {};
    case Refusal::NotListed:
        return {QStringLiteral("No Existing Patient Found."), title};
    case Refusal::ClosedBill:
        return {QStringLiteral("Patient`s account has already been closed.\r\n"
                               "If you have charges to make, pls. notify the billing for further instructions."),
                title};
    case Refusal::CashBasis:
        return {QStringLiteral("Patient`s account has been placed under cash basis.\r\n"
                               "Pls. refer to Credit and Collection Dept. for further instructions."),
                title};
    case Refusal::Cleared:
        return {QStringLiteral("Patient is already cleared in your department. \r\n"
                               "Please refer to Billing department for further instructions"),
                title, forms::Icon::Exclamation};
    case Refusal::ClosedVisit:
        return {QStringLiteral("Cannot post charges because the patient's account has already been closed. "
                               "\r\nPlease contact BILLING DEPARTMENT for further instructions."),
                QStringLiteral("Closed Bill"), forms::Icon::Exclamation};
    case Refusal::ClosedToLateCharges:
        return {QStringLiteral("Patient`s account has already been closed.\nIf you have charges to make, pls. "
                               "notify the Credit/Collections for further instructions."),
                title, forms::Icon::Information};
    }
    return {};
}

void showRefusal(Refusal refusal) {
    const RefusalMessage m = refusalMessage(refusal);
    if (!m.text.isEmpty())
        forms::msgBox(m.text, forms::Buttons::Ok, m.icon, m.title);
}

// A bill counts as closed today only when a billing date is present and the admission date parses
// to today's date. With a billing date set but an admission yesterday, or an unparsable date, the
// result is false.
bool isClosedBillToday(const QString& billingDate, const QString& admDate, const QDate& today) {
    if (billingDate.trimmed().isEmpty())
        return false;
    const auto admitted = compat::parseDateTime(admDate.trimmed());
    return admitted && admitted->date() == today;
}

// A visit with no row is not refused here, unlike listedRefusal, which returns NotListed for a
// missing admission.
Refusal visitRefusal(db::Connection& c, const QString& visitIdNum) {
    const db::Recordset visit = c.call(QStringLiteral("Clinical_Area..sp_pulmosearchoutpatient"), {visitIdNum});
    if (visit.eof())
        return Refusal::None;
    return isClosedBillToday(visit.text(QStringLiteral("BillingDate")), visit.text(QStringLiteral("AdmDate")),
                             Clock::today())
               ? Refusal::ClosedVisit
               : Refusal::None;
}

} // namespace chargegates
