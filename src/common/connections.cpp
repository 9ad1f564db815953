/*
 * Hands out the session's connections by reference, each through usable, which throws db::DbError
 * unless the pointer is set and open.
 */
#include "common/connections.h"

#include "common/sessionstate.h"
#include "platform/db/dberror.h"

namespace common {

namespace {
db::Connection& usable(const std::shared_ptr<db::Connection>& c) {
    if (!c || !c->isOpen())
        throw db::DbError(QStringLiteral("The connection is closed."));
    return *c;
}
} // namespace

db::Connection& sharedConnection() {
    return usable(session().SharedConnection);
}

db::Connection& loginConnection() {
    return usable(session().LoginConnection);
}

db::Connection& userConnection() {
    const auto& user = session().CurrentUser;
    // No current user gives a null pointer, which usable turns into the same closed-connection
    // error.
    return usable(user ? user->sqlconnection() : nullptr);
}

} // namespace common
