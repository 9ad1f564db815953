/*
 * Writes a request's complete lines to the log book after checking the patient's account once more
 * inside the write's transaction. SaveRequest returns 0 before touching the database when no line
 * is complete. Otherwise it enters the gate's transaction and holds the visit or admission row. It
 * then runs accountRefusal, which reads the account row (and, for an out-patient, the visit row)
 * and passes their fields to the rules. After that come one server time for all lines, one
 * log-book call and one audit row per complete line, and the pharmacy's user-update row, before
 * the commit.
 */
#include "supplies/supplyrequestsave.h"

#include "common/modglobals.h"
#include "common/modmain.h"
#include "common/sessiontrail.h"
#include "patients/chargegates.h"
#include "platform/compat/vbdates.h"
#include "platform/db/connection.h"
#include "supplies/supplyrequestqueries.h"

#include <algorithm>

namespace supplyrequest {

// The account row is read for both kinds of patient. A confined patient with no such row is
// accepted.
AccountRefusal accountRefusal(db::Connection& connection, Kind kind, const Header& header) {
    const QString idNum = header.idNum.trimmed();
    const db::Recordset account = connection.open(queries::accountHeld.sql, {idNum});
    if (!header.outPatient)
        return {account.eof() ? QString()
                              : confinedRefusal(true, account.value(QStringLiteral("Askcashbasis")),
                                                account.value(QStringLiteral("okeyklv")), kind)};
    // With no visit row, the billing date is empty and the registration does not stand, so the
    // central-supply window refuses the patient as revoked.
    const db::Recordset visit = connection.open(queries::visitGates.sql, {idNum});
    return outPatientRefusal(visit.eof() ? QString() : visit.text(QStringLiteral("BillingDate")), !account.eof(),
                             account.eof() ? QVariant() : account.value(QStringLiteral("AskCashbasis")),
                             registrationActive(!visit.eof(), visit.eof() ? QVariant()
                                                                          : visit.value(QStringLiteral("OPDStatus"))),
                             kind);
}

int SaveRequest(const rights::Gate& gate, db::Connection& connection, const Twin& twin, const Header& header, const QList<Line>& lines,
                const QString& user, const QString& clientName) {
    // A request without a complete line is no request: nothing is logged for it.
    if (std::none_of(lines.begin(), lines.end(), [&](const Line& l) { return isComplete(l, twin.kind); }))
        return 0;
    // The patient's row is held only after the transaction is entered, so the checks below see it
    // as it stands inside the transaction.
    rights::Passage tx = gate.enter(connection);
    if (header.outPatient)
        chargegates::holdVisit(connection, header.idNum.trimmed());
    else
        chargegates::holdAdmission(connection, header.idNum.trimmed());
    AccountRefusal refusal = accountRefusal(connection, twin.kind, header);
    // Thrown before any line is written.
    if (!refusal.text.isEmpty())
        throw AccountRefused(std::move(refusal));
    // The server's clock is read once, so every line of one save carries the same request time.
    const QString requestTime =
        compat::formatDate(modMain::GetServerDate(connection), QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM"));
    int sent = 0;
    for (const Line& line : lines) {
        if (!isComplete(line, twin.kind))
            continue;
        connection.call(queries::kAppendLine, SupplyRequestLine(twin, header, line, requestTime, user, clientName));
        // The line's audit row goes with it, on the save's connection and inside its transaction.
        AuditTrail().SaveAuditTrail_UserLogFile(tx, QStringLiteral("PA"), user,
                                                auditText(twin, header.patientName, line.value(Code)));
        ++sent;
    }
    // Only the pharmacy logs the user-update row. It is written after all lines, inside the same
    // transaction.
    if (twin.kind == Kind::Pharmacy)
        modGlobals::LogUserUpdate(tx, user, QStringLiteral("PA"), saveAction(header.idNum));
    // Commits only once every line, audit row and the pharmacy's user-update row has been written.
    tx.commit();
    return sent;
}

} // namespace supplyrequest
