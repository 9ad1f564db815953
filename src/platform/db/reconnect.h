#pragma once

#include "platform/db/dberror.h"

#include <QString>

namespace db {

// A statement that only reads: sent again after a lost connection, it cannot do anything twice (the
// server's functions that statements call only compute).
bool onlyReads(const QString& sql);

// The failure of a COMMIT, or of a write outside a transaction, whose answer went with the connection.
DbError unknownOutcome(const QString& engineText, const QString& sql, bool stillAway);

} // namespace db
