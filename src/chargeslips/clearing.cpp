#include "chargeslips/clearing.h"

#include "chargeslips/dischargequeries.h"
#include "chargeslips/dischargerules.h"
#include "common/actionrights.h"
#include "common/modglobals.h"
#include "common/sessiontrail.h"
#include "patients/chargegates.h"
#include "platform/db/connection.h"

namespace discharge {

namespace {
const QString kSection = QStringLiteral("PA");
}

Clearing clearForDischarge(const rights::Gate& gate, db::Connection& c, const ClearingInput& in) {
    namespace q = discharge::queries;
    // The clearing, its log row and its audit row, all or none, through the gate.
    rights::Passage tx = gate.enter(c);
    // A request may have come in since the notice was chosen: a pending request still stops the clearing. The
    // admission is held first, as a charge save holds it before its gate: a charge under way is committed
    // (and pending) before this reads, or finds the patient cleared.
    chargegates::holdAdmission(c, in.idNum);
    if (!c.call(q::kPendingRequests, {in.idNum, in.department}).isEmpty())
        return Clearing::PendingRequests;
    const db::Recordset cleared = c.call(q::kClear, {in.idNum, in.user, in.remarks});
    if (cleared.eof() || cleared.value(QStringLiteral("Cleared")).toInt() == 0)
        return Clearing::ClearedMeanwhile;
    modGlobals::LogUserUpdate(tx, in.user, kSection, userUpdateText(in.idNum));
    AuditTrail().SaveAuditTrail_UserLogFile(tx, kSection, in.user, auditText(in.lastName, in.firstName));
    tx.commit();
    return Clearing::Cleared;
}

} // namespace discharge
