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

} // namespace approval
