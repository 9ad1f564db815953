#pragma once

#include "platform/db/connection.h"

// The connections the windows name: the shared connection of the program, the current-user component's
// own and the log-in row's (one object until an unlock by another user gives the component a connection
// of its own). Each throws db::DbError when there is none or it is closed.
namespace common {

db::Connection& sharedConnection();
db::Connection& userConnection();
// The connection of the log-in row and the click trail.
db::Connection& loginConnection();

} // namespace common
