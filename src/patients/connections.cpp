/*
 * Returns the program's shared connection, or the current user's own connection, by reference;
 * either one throws db::DbError with the same closed-connection text when it is missing.
 */
#include "patients/connections.h"

#include "platform/db/dberror.h"
#include "startup/sessionstate.h"

namespace patients {

db::Connection& sharedConnection() {
    if (!session().SharedConnection)
        throw db::DbError(QStringLiteral("The connection is closed."));
    return *session().SharedConnection;
}

db::Connection& userConnection() {
    if (!session().CurrentUser || !session().CurrentUser->sqlconnection())
        throw db::DbError(QStringLiteral("The connection is closed."));
    return *session().CurrentUser->sqlconnection();
}

} // namespace patients
