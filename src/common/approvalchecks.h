#pragma once

#include "common/approvalrules.h"
#include "platform/db/connection.h"

#include <QString>
#include <functional>
#include <optional>

// The credential checks behind the approval prompts. The password is scrambled before it leaves the
// workstation and is never logged; every value is a bound parameter. Each throws db::DbError when its
// statement fails.
namespace approval {

// The user check (a section user) and the department check (the clearance department): the accepted
// user's name ("Last, First Middle"), or no value when the pair is refused.
std::optional<QString> checkUser(db::Connection& connection, const QString& user, const QString& password);
std::optional<QString> checkDepartment(db::Connection& connection, const QString& user, const QString& password);

// The cancellation check of the password verification: the accepted user's VerifyName.
std::optional<QString> checkCancel(db::Connection& connection, const QString& department, const QString& user,
                                   const QString& password);

// One try of a user's password at an approval prompt (`door`, the prompt's heading), under the log-in's rule
// and in its count (Tavrin_User::logInGate): while the wait that the user ID's wrong tries of the last hour
// call for (at the log-in or any prompt, at any workstation) is not over by the database's clock, nothing is
// compared and waitMs says how much of it is left. Otherwise `check` runs, the prompt's own check; a
// refusal, whatever its reason (a wrong password, an unknown user, a user of another department), is a wrong
// try kept in the log-in log under the user ID as typed (trimmed) with the door and this workstation, and an
// acceptance after wrong ones is kept too. Throws db::DbError when a statement fails (nothing is kept then).
struct DoorTry {
    std::optional<QString> name; // the accepted user's name; none when refused or not compared
    qint64 waitMs = 0;
};
DoorTry tryAtDoor(db::Connection& connection, const QString& door, const QString& user,
                  const std::function<std::optional<QString>()>& check);

// The rights gate (see gateAnswer).
GateAnswer checkGatePassword(db::Connection& connection, const QString& typed);

// One try of the rights gate by the user at the keyboard: one door with the log-in and the prompts
// (tryAtDoor), the try counted under the user's ID and slowed by the wrong tries of the last hour wherever
// they were made. While the wait they call for is not over by the database's clock, nothing is compared and
// waitMs says how much of it is left (the try waits it, then comes again and is asked the same); otherwise
// the typed text is compared, and a wrong one, or a right one after wrong ones, is kept in the log-in log
// naming the gate (kGateDoor) with this workstation. Throws db::DbError when a statement fails (nothing is
// kept then).
struct GateTry {
    GateAnswer answer = GateAnswer::Refused;
    qint64 waitMs = 0;
    int wrongBefore = 0;
};
GateTry tryGatePassword(db::Connection& connection, const QString& user, const QString& typed);

} // namespace approval
