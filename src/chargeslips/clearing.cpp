#include "chargeslips/clearing.h"

#include "chargeslips/dischargequeries.h"
#include "chargeslips/dischargerules.h"
#include "common/modglobals.h"
#include "common/sessionqueries.h"
#include "patients/chargegates.h"
#include "platform/db/connection.h"

namespace discharge {

namespace {
const QString kSection = QStringLiteral("PA");
}

Clearing clearForDischarge(db::Connection& c, const ClearingInput& in) {
    namespace q = discharge::queries;
    // The clearing, its log row and its audit row, all or none.
    db::Transaction tx(c);
    // A request may have come in since the notice was chosen: a pending request still stops the clearing. The
    // admission is held first, as a charge save holds it before its gate: a charge under way is committed
    // (and pending) before this reads, or finds the patient cleared.
    chargegates::holdAdmission(c, in.idNum);
    if (!c.call(q::kPendingRequests, {in.idNum, in.department}).isEmpty())
        return Clearing::PendingRequests;
    const db::Recordset cleared = c.call(q::kClear, {in.idNum, in.user, in.remarks});
    if (cleared.eof() || cleared.value(QStringLiteral("Cleared")).toInt() == 0)
        return Clearing::ClearedMeanwhile;
    modGlobals::LogUserUpdate(c, in.user, kSection, userUpdateText(in.idNum));
    c.call(sessionqueries::kSaveUserLogs, {kSection, in.user, auditText(in.lastName, in.firstName)});
    tx.commit();
    return Clearing::Cleared;
}

} // namespace discharge
