#pragma once

#include <QString>

namespace db {
class Connection;
}

namespace rights {
class Gate;
}

// The section's clearing of an admission for discharge, without its window.
namespace discharge {

enum class Clearing {
    Cleared,          // the clearing, its user-update log row and its audit row were written
    PendingRequests,  // the admission still has a request of the section pending: nothing was written
    ClearedMeanwhile, // the notice was cleared at another workstation: nothing was written
};

// What the clearing records: the admission, the clearing user, the remarks as typed and the patient's
// names for the audit row.
struct ClearingInput {
    QString idNum;
    QString department; // whose pending requests stop the clearing: the session's ("PA")
    QString user;
    QString remarks;
    QString lastName;
    QString firstName;
};

// Clears the admission in one transaction on the connection, through the action's gate (its right asked
// inside the transaction first: taken away, rights::Refused): a request of the section still pending stops
// it, and so does a notice cleared meanwhile. Throws db::DbError, having written nothing.
Clearing clearForDischarge(const rights::Gate& gate, db::Connection& c, const ClearingInput& in);

} // namespace discharge
