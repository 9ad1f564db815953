#pragma once

#include "common/approvalrules.h"
#include "platform/db/connection.h"

#include <QString>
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

// Why a check refused a pair: the password (or the user code) was wrong, or the password was the user's and
// the user does not work for the department the check asks for.
enum class Refusal { WrongPassword, OutsideDepartment };
Refusal whyRefused(db::Connection& connection, const QString& user, const QString& password);

// The rights gate (see gateAnswer).
GateAnswer checkGatePassword(db::Connection& connection, const QString& typed);

// One try of the rights gate by a user, through the gate's entry of the rights table, slowed after wrong ones
// as every password gate is (db::wrongtries): while the wait that the user's wrong tries of the last hour call
// for is not over, nothing is compared and waitMs says how much of it is left (the try waits it, then comes
// again and is asked the same); otherwise the typed text is compared, and a wrong one, or a right
// one after wrong ones, is kept in the audit trail under the user with this workstation's name. Throws
// db::DbError when a statement fails (nothing is kept then).
struct GateTry {
    GateAnswer answer = GateAnswer::Refused;
    qint64 waitMs = 0;
    int wrongBefore = 0;
};
GateTry tryGatePassword(db::Connection& connection, const QString& user, const QString& typed);

} // namespace approval
