#include "chargeslips/requestrevocation.h"

#include "chargeslips/frmcancelqueries.h"
#include "chargeslips/slipparts.h"
#include "charging/chargenumbering.h"
#include "common/modglobals.h"
#include "common/modmain.h"
#include "common/sessiontrail.h"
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

bool postsStockCard(const RevocationInput& in, const Path& path) {
    const QString revenue = in.line.RevenueID;
    if (path.branch == Branch::Cash || revenue == u"PA" || revenue == u"MD")
        return false;
    return path.branch == Branch::InPatient || billsOutPatient(in.shown.IdNum);
}

// The first nurse row the check answers is marked revoked.
void markNurseRow(db::Connection& c, const QString& procedure, const QVariantList& values) {
    db::Recordset row = c.call(procedure, texts(values));
    if (row.eof())
        return;
    row.setValue(QStringLiteral("RecordStatus"), QStringLiteral("R"));
    row.update();
}

void takeOutOfBilling(db::Connection& c, Zembrak::clsDrug& drug, const RevocationInput& in, Branch branch,
                      const QDateTime& moment) {
    const QString revenue = in.line.RevenueID;
    if (revenue == u"PA" || revenue == u"MD") {
        const bool ownInPatient = revenue == u"PA" && branch == Branch::InPatient;
        c.call(ownInPatient ? q::kAddBillOwnInPatient : q::kAddBill,
               texts(reversingBillLine(in.shown, in.line, branch, moment, in.employeeCode)));
        return;
    }
    modMain::PostStockCard(drug, stockCardReturn(in.shown, in.line), moment, in.employeeCode);
}

void cashUpdate(db::Connection& c, const RevocationInput& in) {
    c.call(q::kCashUpdate, {in.shown.ChargeSlip, kSection, in.line.ItemID, QStringLiteral("")});
}

void recordRevocation(db::Connection& c, const RevocationInput& in) {
    AuditTrail().SaveAuditTrail_UserLogFile(kSection, in.employeeCode, auditText(in.shown.ChargeSlip, in.line.ItemID));
    modGlobals::LogUserUpdate(c, in.employeeCode, kSection, userUpdateText(in.shown.ChargeSlip));
}

} // namespace

Path choosePath(const Shown& shown, suite::clsAdmission& admission) {
    if (chargeslips::isOfficialReceipt(shown.ChargeSlip))
        return {Branch::Cash, false};
    if (!admission.OpenAdmission(shown.IdNum.trimmed()))
        return {Branch::OutPatient, false};
    return {Branch::InPatient, !admission.BillingDate().isEmpty()};
}

bool isClearedInDepartment(db::Connection& c, const QString& idNum) {
    const db::Recordset notice = c.open(q::DischargeNotice.sql, {idNum.trimmed()});
    return !notice.eof() && !notice.text(QStringLiteral("PAClearDate")).trimmed().isEmpty();
}

Outcome revoke(db::Connection& c, Zembrak::clsDrug& drug, const RevocationInput& in, const Path& path) {
    const bool whole = isWholeLine(in.shown.Quantity, in.line);
    if (!whole && !pathTakesQuantity(path.branch, in.shown.IdNum))
        return Outcome::WholeLineOnly;
    // The stock card must be written inside this revocation's transaction.
    if (postsStockCard(in, path) && drug.connection.get() != &c)
        throw db::DbError(QStringLiteral("The drug component is not connected to this database, so the item cannot "
                                         "be returned to the stock card."));
    db::Transaction tx(c);
    const QDateTime moment = modMain::GetServerDate(c);
    const QString requestNum = in.PatRequestNum.trimmed();
    const QString when = compat::toIso(moment);
    if (whole) {
        if (c.execute(q::RequestRevoked.sql,
                      {in.shown.Reason, in.employeeCode, when, requestNum, in.line.ChargedQuantity}) == 0)
            return Outcome::RequestChanged;
    } else {
        // A credit memo: the units kept stay on the request, the units returned become a revoked row.
        const Remainder kept = remainderAfter(in.shown.Quantity, in.line);
        if (c.execute(q::RequestReduced.sql, {kept.quantity, kept.amount, requestNum, in.line.ChargedQuantity}) == 0)
            return Outcome::RequestChanged;
        const qint64 part = charging::drawRequestNumber(c).toLongLong();
        c.execute(q::RevokedPartAdded.sql, {part, returnedAmount(in.shown.Quantity, in.line),
                                            compat::val(in.shown.Quantity), in.shown.Reason, in.employeeCode, when,
                                            requestNum});
    }
    switch (path.branch) {
    case Branch::Cash:
        cashUpdate(c, in);
        break;
    case Branch::InPatient: {
        // The nurse's request stands while any of it is still charged.
        if (in.line.LineDept == kSection && whole) {
            const QString type = billPatientType(in.shown.Room);
            const QString item = in.line.ItemID.trimmed();
            markNurseRow(c, q::kCheckCommunicationFile,
                         {QStringLiteral("1"), type, kSection, item, in.PatIdNum, in.line.NurseRequestNum});
            markNurseRow(c, q::kCheckLogBook,
                         {QStringLiteral("1"), type, in.shown.IdNum, kSection, item, in.line.NurseRequestNum});
        }
        takeOutOfBilling(c, drug, in, path.branch, moment);
        break;
    }
    case Branch::OutPatient:
        if (billsOutPatient(in.shown.IdNum))
            takeOutOfBilling(c, drug, in, path.branch, moment);
        cashUpdate(c, in);
        break;
    }
    recordRevocation(c, in);
    tx.commit();
    return Outcome::Revoked;
}


} // namespace requestcancel
