#pragma once

#include "results/frmcancelresultrules.h"

namespace db {
class Connection;
}

namespace cancelresult {

// Cancels the retrieved result in one transaction on the connection: the cancellation record with the
// user and the reason, the result's header and values deleted, the request and the nurse's rows awaiting a
// result again, and the audit row. False, with nothing written, when the request no longer holds its
// result. Throws db::DbError, having written nothing.
bool cancelResult(db::Connection& c, const Retrieval& r, const QString& user, const QString& reason);

} // namespace cancelresult
