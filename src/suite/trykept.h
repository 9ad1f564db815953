#pragma once

#include "platform/db/wrongtries.h"

#include <QString>

#include <functional>

namespace Tavrin_User {

// A try of a user's password kept in the log-in log as the log-in keeps its own (keepLogInTry()), made at
// another window that takes the password under the log-in's rule: `door` names it (an approval prompt).
void keepTryAtDoor(db::Connection& c, const QString& user, const db::wrongtries::Try& kept, const QString& door);

// One try of a user's password at such a door, in a transaction of its own as the log-in's try is made: the
// user ID's wrong tries counted and the wait they call for asked under the log-in's gate, `compare` run only
// once it is over, and the try kept as above.
db::wrongtries::Try tryPasswordAtDoor(db::Connection& c, const QString& user, const QString& door,
                                      const std::function<db::wrongtries::Compared()>& compare);

} // namespace Tavrin_User
