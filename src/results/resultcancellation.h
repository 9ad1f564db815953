#pragma once

#include "results/frmcancelresultrules.h"

namespace db {
class Connection;
}

namespace rights {
class Gate;
}

namespace cancelresult {

// The reason of a cancellation is a line of words: the reason box takes up to this many characters and
// refuses more in words (nothing is cut).
inline constexpr int kReasonLength = 100;

// Cancels the retrieved result in one transaction on the connection, through the action's gate (its right
// asked inside the transaction first: taken away, rights::Refused): the cancellation record with the
// user and the reason, the result's header and its values or peak-flow readings deleted (nothing of it is
// left for a result entered again), the request and the nurse's rows awaiting a result again, and the
// audit row. False, with nothing written, when the request no longer holds its result. Throws db::DbError,
// having written nothing.
bool cancelResult(const rights::Gate& gate, db::Connection& c, const Retrieval& r, const QString& user,
                  const QString& reason);

} // namespace cancelresult
