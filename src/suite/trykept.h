#pragma once

#include "platform/db/wrongtries.h"

#include <QString>

namespace Tavrin_User {

// A try of a user's password kept in the log-in log as the log-in keeps its own (keepLogInTry()), made at
// another window that takes the password under the log-in's rule: `door` names it (an approval prompt).
void keepTryAtDoor(db::Connection& c, const QString& user, const db::wrongtries::Try& kept, const QString& door);

} // namespace Tavrin_User
