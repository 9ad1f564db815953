/*
 * Maps each command to the numbered right that guards it and to the refusal its user sees, and
 * checks whether a user holds that right. rightOf feeds every other function here. mayRun and
 * mayStill ask clsCheckAccess about the current user and show a refusal box when the right is
 * missing, with mayStill also naming the right and the press. holds reads the saved rights on the
 * caller's connection and shows nothing.
 */
#include "common/commandrights.h"

#include "common/sessionqueries.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "platform/forms/msgbox.h"
#include "suite/currentuser.h"

namespace commands {

// Most commands get "Access denied" through the denied helper. ReceivableEntry is the one command
// built directly, with the Unauthorized refusal. Pharmacy and supply requests share right 5, and
// their status commands share right 19.
CommandRight rightOf(Command command) {
    auto denied = [](const char* right) { return CommandRight{QString::fromLatin1(right), Refusal::AccessDenied}; };
    switch (command) {
    case Command::Assessment:
        return denied("1");
    case Command::ChargeEntry:
        return denied("2");
    case Command::InPatientRequest:
        return denied("3");
    case Command::DischargeNotice:
        return denied("4");
    case Command::PharmacyRequest:
    case Command::SupplyRequest:
        return denied("5");
    case Command::ResultEntry:
        return denied("6");
    case Command::ResultInquiry:
        return denied("7");
    case Command::RequestCancellation:
        return denied("8");
    case Command::RePrintChargeslip:
        return denied("9");
    case Command::PatientLedger:
        return denied("10");
    case Command::CensusByStation:
        return denied("11");
    case Command::AllPatientCensus:
        return denied("12");
    case Command::ReceivableEntry:
        return {QStringLiteral("20"), Refusal::Unauthorized};
    case Command::AuditReport:
        return denied("14");
    case Command::StatisticalReport:
        return denied("15");
    case Command::MonthlyReport:
        return denied("16");
    case Command::DailyIncomeReport:
        return denied("17");
    case Command::AssessmentStatus:
        return denied("18");
    case Command::PharmacyStatus:
    case Command::SupplyStatus:
        return denied("19");
    case Command::ResultCancellation:
        return denied("20");
    }
    // Reached only by a value outside the listed enumerators, since every listed one returns
    // inside the switch.
    return denied("");
}

QString nameOf(Command command) {
    switch (command) {
    case Command::Assessment:
        return QStringLiteral("Assessment");
    case Command::ChargeEntry:
        return QStringLiteral("Charge Entry");
    case Command::InPatientRequest:
        return QStringLiteral("In-Patient Request Entry");
    case Command::DischargeNotice:
        return QStringLiteral("Discharge Notice");
    case Command::PharmacyRequest:
        return QStringLiteral("Pharmacy Request Entry");
    case Command::SupplyRequest:
        return QStringLiteral("CSR Request Entry");
    case Command::ResultEntry:
        return QStringLiteral("Result Entry");
    case Command::ResultInquiry:
        return QStringLiteral("Result Inquiry");
    case Command::RequestCancellation:
        return QStringLiteral("Request Cancellation");
    case Command::RePrintChargeslip:
        return QStringLiteral("Re-Print Chargeslip");
    case Command::PatientLedger:
        return QStringLiteral("Patient's Ledger");
    case Command::CensusByStation:
        return QStringLiteral("Census by Station");
    case Command::AllPatientCensus:
        return QStringLiteral("All Patient Census");
    case Command::ReceivableEntry:
        return QStringLiteral("Receivable Entry");
    case Command::AuditReport:
        return QStringLiteral("Audit Report");
    case Command::StatisticalReport:
        return QStringLiteral("Statistical Report");
    case Command::MonthlyReport:
        return QStringLiteral("Monthly Report");
    case Command::DailyIncomeReport:
        return QStringLiteral("Daily Income Report");
    case Command::AssessmentStatus:
        return QStringLiteral("Assessment Status");
    case Command::PharmacyStatus:
        return QStringLiteral("Pharmacy Request Status");
    case Command::SupplyStatus:
        return QStringLiteral("CSR Request Status");
    case Command::ResultCancellation:
        return QStringLiteral("Result Cancellation");
    }
    // Reached likewise only by an unlisted value, which gets an empty name.
    return QString();
}

// Every refusal other than Unauthorized reads as "Access denied".
QString refusalText(Refusal refusal) {
    return refusal == Refusal::Unauthorized ? QStringLiteral("Unauthorized Access.") : QStringLiteral("Access denied");
}

// Example: AssessmentStatus with what "revoke the assessment" and user "E01" gives "Access
// denied", a blank line, then "Right 18 (Assessment Status) is needed to revoke the assessment,
// and user E01 does not hold it now. …".
QString refusalNaming(Command command, const QString& what, const QString& user) {
    const CommandRight needed = rightOf(command);
    return refusalText(needed.refusal) + QStringLiteral("\n\n") +
           QStringLiteral("Right %1 (%2) is needed to %3, and user %4 does not hold it now. Nothing was done, "
                          "and the window keeps what was typed.")
               .arg(needed.right, nameOf(command), what, user);
}

// The icon matches the one mayRun picks: none for Unauthorized, critical otherwise.
forms::Icon refusalIcon(Command command) {
    return rightOf(command).refusal == Refusal::Unauthorized ? forms::Icon::None : forms::Icon::Critical;
}

bool mayStill(Command command, const QString& what) {
    const auto& current = session().CurrentUser;
    const QString user = current ? current->employeecode() : QString();
    // The current user is read at each call, so after an unlock the new user is the one checked.
    if (clsCheckAccess().WithRights(user, rightOf(command).right))
        return true;
    forms::msgBox(refusalNaming(command, what, user), forms::Buttons::Ok, refusalIcon(command));
    return false;
}

// Each saved row is read until one grants the right. No rows, or no matching row, gives false.
bool holds(db::Connection& connection, const QString& user, Command command) {
    const QString right = rightOf(command).right.trimmed();
    db::Recordset rows = connection.open(sessionqueries::SavedRights.sql, {user});
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        // "|1|3|16": every right follows a bar.
        QStringList saved = rows.text(QStringLiteral("EmployeeRights")).split(u'|');
        // Example: "|1|3|16" splits into "", "1", "3" and "16". Dropping the first piece leaves
        // the granted numbers, and the row's RightsID joins them, so MonthlyReport (right 16) is
        // held.
        saved.removeFirst();
        saved << rows.text(QStringLiteral("RightsID"));
        for (const QString& granted : std::as_const(saved)) {
            // Both sides are trimmed, so " 16 " in a saved row still matches right 16.
            if (granted.trimmed() == right)
                return true;
        }
    }
    return false;
}

// Unlike mayStill, the refusal shown here is only the bare text, with no right, name or user.
bool mayRun(Command command) {
    const CommandRight needed = rightOf(command);
    const auto& user = session().CurrentUser;
    if (clsCheckAccess().WithRights(user ? user->employeecode() : QString(), needed.right))
        return true;
    forms::msgBox(refusalText(needed.refusal), forms::Buttons::Ok,
                  needed.refusal == Refusal::Unauthorized ? forms::Icon::None : forms::Icon::Critical);
    return false;
}

} // namespace commands
