#pragma once

#include "platform/db/connection.h"

// The two connections the patient windows name: the shared connection of the program and the current-user
// component's own (one object in this program). Both throw db::DbError when there is none.
namespace patients {

db::Connection& sharedConnection();
db::Connection& userConnection();

} // namespace patients
