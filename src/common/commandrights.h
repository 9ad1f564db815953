#pragma once

#include <QString>

namespace db {
class Connection;
}

// The work the section's access rights guard, each command with its numbered right and the refusal its
// user sees. Every road to a command asks here: the button bar, the menu bar and its pop-ups, the hot
// keys, the announcer characters and the nurse list's Choose, so a right held back on one road is held
// back on all of them, with the same words.
namespace commands {

enum class Refusal {
    AccessDenied, // "Access denied", critical icon
    Unauthorized, // "Unauthorized Access.", no icon
};

enum class Command {
    Assessment,          // 1
    ChargeEntry,         // 2: out-patient charges
    InPatientRequest,    // 3
    DischargeNotice,     // 4
    PharmacyRequest,     // 5
    SupplyRequest,       // 5
    ResultEntry,         // 6
    ResultInquiry,       // 7
    RequestCancellation, // 8
    RePrintChargeslip,   // 9
    PatientLedger,       // 10
    CensusByStation,     // 11
    AllPatientCensus,    // 12
    ReceivableEntry,     // 20, "Unauthorized Access."
    AuditReport,         // 14: the transaction report and the audit reports
    StatisticalReport,   // 15: the statistical reports
    MonthlyReport,       // 16: the reports of the "Reports" menu
    DailyIncomeReport,   // 17
    AssessmentStatus,    // 18
    PharmacyStatus,      // 19
    SupplyStatus,        // 19
    ResultCancellation,  // 20
};

struct CommandRight {
    QString right; // "1" to "20"
    Refusal refusal = Refusal::AccessDenied;
};

// The right and refusal of a command.
CommandRight rightOf(Command command);

// The text of a refusal.
QString refusalText(Refusal refusal);

// Whether the user at the keyboard now (after an unlock, the new user) holds the command's right; when
// not, the refusal is shown and false comes back. A check that cannot run throws db::DbError: it is
// neither a grant nor a refusal, and the calling handler's boundary says so once.
bool mayRun(Command command);

// Whether a user holds the command's right, asked on the given connection (inside a save's transaction,
// so that the save and the right it asks stand or fall together). Shows nothing.
bool holds(db::Connection& connection, const QString& user, Command command);

} // namespace commands
