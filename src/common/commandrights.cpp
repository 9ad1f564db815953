#include "common/commandrights.h"

#include "common/sessionqueries.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "platform/forms/msgbox.h"
#include "suite/currentuser.h"

namespace commands {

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
    return denied("");
}

QString refusalText(Refusal refusal) {
    return refusal == Refusal::Unauthorized ? QStringLiteral("Unauthorized Access.") : QStringLiteral("Access denied");
}

bool holds(db::Connection& connection, const QString& user, Command command) {
    connection.call(sessionqueries::kSavedUserRights, {user});
    return !connection.open(sessionqueries::RightGranted.sql, {rightOf(command).right.trimmed(), user}).eof();
}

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
