#pragma once

#include "platform/forms/msgbox.h"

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

// The command as the button bar names it ("Assessment Status").
QString nameOf(Command command);

// The text of a refusal.
QString refusalText(Refusal refusal);

// Whether the user at the keyboard now (after an unlock, the new user) holds the command's right; when
// not, the refusal is shown and false comes back. A check that cannot run throws db::DbError: it is
// neither a grant nor a refusal, and the calling handler's boundary says so once.
bool mayRun(Command command);

// A refusal that names what is missing: the command's refusal ("Access denied"), then the right, what it
// is needed for ("revoke the assessment") and the user who lacks it.
QString refusalNaming(Command command, const QString& what, const QString& user);
// The icon of the command's refusal.
forms::Icon refusalIcon(Command command);

// At a press in a window that stays open while its user works (a list going from one patient to the
// next): whether the user at the keyboard now still holds the command's right. When not, the refusal that
// names the right and `what` the press would do is shown, and false comes back. A check that cannot run
// throws db::DbError.
bool mayStill(Command command, const QString& what);

// Whether a user holds the command's right, asked on the given connection (inside an action's
// transaction, so that the action and the right it asks stand or fall together). It reads the rights as
// the user-rights window saved them, committed, and writes nothing, so it holds no lock that another
// workstation's check or save would wait for. Shows nothing.
bool holds(db::Connection& connection, const QString& user, Command command);

} // namespace commands
