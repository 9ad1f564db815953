#pragma once

#include "platform/db/connection.h"

#include <QString>

namespace modGlobals {

// Code "8" makes the section's department codes "PA"; any other code changes nothing.
void SetDepartment(const QString& code);

// One row of the hospital-wide user-update log: the user, the department (or area) and the action text in
// capitals directly followed by the record's key. Throws db::DbError when the statement fails.
void LogUserUpdate(db::Connection& connection, const QString& user, const QString& department,
                   const QString& actionWithKey);

} // namespace modGlobals
