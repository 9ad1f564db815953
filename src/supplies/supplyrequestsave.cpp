#include "supplies/supplyrequestsave.h"

#include "common/modglobals.h"
#include "common/modmain.h"
#include "common/sessiontrail.h"
#include "platform/compat/vbdates.h"
#include "platform/db/connection.h"
#include "supplies/supplyrequestqueries.h"

#include <algorithm>

namespace supplyrequest {

int SaveRequest(db::Connection& connection, const Twin& twin, const Header& header, const QList<Line>& lines,
                const QString& user, const QString& clientName) {
    // A request without a complete line is no request: nothing is logged for it.
    if (std::none_of(lines.begin(), lines.end(), [&](const Line& l) { return isComplete(l, twin.kind); }))
        return 0;
    db::Transaction tx(connection);
    const QString requestTime =
        compat::formatDate(modMain::GetServerDate(connection), QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM"));
    int sent = 0;
    for (const Line& line : lines) {
        if (!isComplete(line, twin.kind))
            continue;
        connection.call(queries::kAppendLine, SupplyRequestLine(twin, header, line, requestTime, user, clientName));
        AuditTrail().SaveAuditTrail_UserLogFile(QStringLiteral("PA"), user,
                                                auditText(twin, header.patientName, line.value(Code)));
        ++sent;
    }
    if (twin.kind == Kind::Pharmacy)
        modGlobals::LogUserUpdate(connection, user, QStringLiteral("PA"), saveAction(header.idNum));
    tx.commit();
    return sent;
}

} // namespace supplyrequest
