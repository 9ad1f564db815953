#pragma once

#include "platform/db/connection.h"

#include <QString>
#include <optional>

// The credential checks behind the approval prompts. The password is scrambled before it leaves the
// workstation and is never logged; every value is a bound parameter. A password the scramble cannot carry
// goes as an empty scramble, which no user record accepts.
namespace approval {

// The user check (a section user) and the department check (department "29"): the accepted user's
// name ("Last, First Middle"), or no value when the pair is refused. Throws db::DbError.
std::optional<QString> checkUser(db::Connection& connection, const QString& user, const QString& password);
std::optional<QString> checkDepartment(db::Connection& connection, const QString& user, const QString& password);

// The cancellation check of the password verification: the accepted user's VerifyName. Throws db::DbError.
std::optional<QString> checkCancel(db::Connection& connection, const QString& department, const QString& user,
                                   const QString& password);

// The rights gate: the site code followed by the out-patient password of the hospital information,
// compared exactly (case counts, no trimming). No hospital row, or an empty joined value, accepts
// nothing. Throws db::DbError.
enum class GateAnswer { NoHospitalRow, Accepted, Refused };
GateAnswer checkGatePassword(db::Connection& connection, const QString& typed);

} // namespace approval
