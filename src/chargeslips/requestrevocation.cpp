#include "chargeslips/requestrevocation.h"

#include "chargeslips/frmcancelqueries.h"
#include "chargeslips/slipparts.h"
#include "charging/chargenumbering.h"
#include "charging/requestrules.h"
#include "common/modglobals.h"
#include "common/modmain.h"
#include "common/sessionqueries.h"
#include "common/sessiontrail.h"
#include "patients/chargegates.h"
#include "platform/compat/vbdates.h"
#include "platform/compat/vbnumbers.h"
#include "platform/db/dberror.h"
#include "suite/drug.h"
#include "suite/patientrecords.h"

namespace requestcancel {

namespace {

namespace q = queries;

const QString kSection = QStringLiteral("PA");

// The records take texts: an empty value goes as an empty text, never as a null.
QVariantList texts(QVariantList values) {
    for (QVariant& v : values) {
        if (v.typeId() == QMetaType::QString && v.toString().isNull())
            v = QStringLiteral("");
    }
    return values;
}

// The section's own items and the doctors' fees are charged on the patient's bill, every other item is
// issued from the stock card.
bool billedLine(const CancelLine& line) {
    return line.RevenueID == u"PA" || line.RevenueID == u"MD";
}

// Whether the charge of the line posted what a revocation takes back: its bill line or its stock issue under
// the slip. A line the cashier was paid for under another reference than an official receipt (the older cash
// request) posted neither; a revocation that posted a reversal for it would credit the bill or the stock with
// what they never gave. Whatever the patient's number, a charge that was posted is taken back.
bool chargePosted(db::Connection& c, const RevocationInput& in) {
    const db::Query& posted = billedLine(in.line) ? q::ChargeBilled : q::ChargeIssued;
    return c.scalar(posted.sql, {in.shown.ChargeSlip.trimmed(), in.shown.IdNum.trimmed(), in.line.ItemID.trimmed()})
               .toInt() > 0;
}

// The first nurse row the check answers is marked revoked.
void markNurseRow(db::Connection& c, const QString& procedure, const QVariantList& values) {
    db::Recordset row = c.call(procedure, texts(values));
    if (row.eof())
        return;
    row.setValue(QStringLiteral("RecordStatus"), QStringLiteral("R"));
    row.update();
}

// The nurse's rows of a line are revoked with it, whichever path revokes it: the nurse request the line
// came from, or the log-book row its charge wrote under the request's own number (a line paid under a
// receipt carries no nurse request number). The charge marks them for every line of a nurse's request.
void markNurseRows(db::Connection& c, const RevocationInput& in) {
    const QString type = billPatientType(in.shown.Room);
    const QString item = in.line.ItemID.trimmed();
    const QString nurse =
        in.line.NurseRequestNum.trimmed().isEmpty() ? in.PatRequestNum.trimmed() : in.line.NurseRequestNum;
    markNurseRow(c, q::kCheckCommunicationFile, {QStringLiteral("1"), type, kSection, item, in.PatIdNum, nurse});
    markNurseRow(c, q::kCheckLogBook, {QStringLiteral("1"), type, in.shown.IdNum, kSection, item, nurse});
}

void takeOutOfBilling(db::Connection& c, Zembrak::clsDrug& drug, const RevocationInput& in, Branch branch,
                      const QDateTime& moment) {
    if (billedLine(in.line)) {
        const bool ownInPatient = in.line.RevenueID == u"PA" && branch == Branch::InPatient;
        c.call(ownInPatient ? q::kAddBillOwnInPatient : q::kAddBill,
               texts(reversingBillLine(in.shown, in.line, branch, moment, in.employeeCode)));
        return;
    }
    modMain::PostStockCard(drug, stockCardReturn(in.shown, in.line), moment, in.employeeCode);
}

void cashUpdate(db::Connection& c, const RevocationInput& in) {
    c.call(q::kCashUpdate, {in.shown.ChargeSlip, kSection, in.line.ItemID, QStringLiteral("")});
}

void recordRevocation(const rights::Passage& passage, const RevocationInput& in) {
    AuditTrail().SaveAuditTrail_UserLogFile(passage, kSection, in.employeeCode,
                                            auditText(in.shown.ChargeSlip, in.line.ItemID));
    modGlobals::LogUserUpdate(passage, in.employeeCode, kSection, userUpdateText(in.shown.ChargeSlip));
}

} // namespace

Path choosePath(const Shown& shown, suite::clsAdmission& admission) {
    if (charging::isOfficialReceipt(shown.ChargeSlip))
        return {Branch::Cash, false};
    if (!admission.OpenAdmission(shown.IdNum.trimmed()))
        return {Branch::OutPatient, false};
    return {Branch::InPatient, !admission.BillingDate().isEmpty()};
}

bool isClearedInDepartment(db::Connection& c, const QString& idNum) {
    const db::Recordset notice = c.open(q::DischargeNotice.sql, {idNum.trimmed()});
    return !notice.eof() && !notice.text(QStringLiteral("PAClearDate")).trimmed().isEmpty();
}

Outcome revoke(const rights::Gate& gate, db::Connection& c, Zembrak::clsDrug& drug, const RevocationInput& in,
               const Path& path) {
    const bool whole = isWholeLine(in.shown.Quantity, in.line);
    rights::Passage tx = gate.enter(c);
    chargegates::holdAdmission(c, in.shown.IdNum.trimmed());
    if (isClearedInDepartment(c, in.shown.IdNum))
        return Outcome::Cleared;
    if (path.branch == Branch::InPatient &&
        !c.scalar(q::AdmissionBill.sql, {in.shown.IdNum.trimmed()}).toString().isEmpty())
        return Outcome::AccountClosed;
    // A line paid under a receipt posted nothing of its own: the cashier's cash update takes it back.
    const bool posted = path.branch != Branch::Cash && chargePosted(c, in);
    if (!whole && !pathTakesQuantity(path.branch, posted))
        return Outcome::WholeLineOnly;
    // The stock card must be written inside this revocation's transaction.
    if (posted && !billedLine(in.line) && drug.connection.get() != &c)
        throw db::DbError(QStringLiteral("The drug component is not connected to this database, so the item cannot "
                                         "be returned to the stock card."));
    const QDateTime moment = modMain::GetServerDate(c);
    const QString requestNum = in.PatRequestNum.trimmed();
    const QString when = compat::toIso(moment);
    if (whole) {
        if (c.execute(q::RequestRevoked.sql,
                      {in.shown.Reason, in.employeeCode, when, requestNum, in.line.ChargedQuantity}) == 0)
            return Outcome::RequestChanged;
        // The paid line the request took waits again (a credit memo is refused for such a line: the cashier
        // refunds no part of it).
        c.execute(q::PaidLineLetGo.sql, {requestNum.toLongLong(), requestNum.toLongLong()});
    } else {
        // A credit memo: the units kept stay on the request, the units returned become a revoked row.
        const Remainder kept = remainderAfter(in.shown.Quantity, in.line);
        if (c.execute(q::RequestReduced.sql, {kept.quantity, kept.amount, requestNum, in.line.ChargedQuantity}) == 0)
            return Outcome::RequestChanged;
        const qint64 part = charging::drawRequestNumber(c).toLongLong();
        c.execute(q::RevokedPartAdded.sql, {part, returnedAmount(in.shown.Quantity, in.line),
                                            typedQuantity(in.shown.Quantity), in.shown.Reason, in.employeeCode, when,
                                            requestNum});
    }
    // The nurse's request stands while any of it is still charged.
    if (whole)
        markNurseRows(c, in);
    switch (path.branch) {
    case Branch::Cash:
        cashUpdate(c, in);
        break;
    case Branch::InPatient:
        if (posted)
            takeOutOfBilling(c, drug, in, path.branch, moment);
        break;
    case Branch::OutPatient:
        if (posted)
            takeOutOfBilling(c, drug, in, path.branch, moment);
        cashUpdate(c, in);
        break;
    }
    recordRevocation(tx, in);
    tx.commit();
    return Outcome::Revoked;
}


} // namespace requestcancel
