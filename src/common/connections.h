#pragma once

#include "platform/db/connection.h"

// The two connections the windows name: the shared connection of the program and the current-user
// component's own (one object in this program). Both throw db::DbError when there is none.
namespace common {

db::Connection& sharedConnection();
db::Connection& userConnection();
// The connection of the log-in row and the click trail.
db::Connection& loginConnection();

} // namespace common
