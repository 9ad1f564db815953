#pragma once

namespace db {
class Connection;
}

namespace hospitaldb {

// Reads the user table for no one (an empty user ID) by the statement of the log-in's check, twice: a
// server's session opened while the log-in dialog waits then has the table, its index and their statistics
// at hand when the user's check comes, which a new session otherwise looks up first as it plans the check,
// and has the statement prepared, so that the check goes out by its name. Nothing is written.
void readyLogInCheck(db::Connection& connection);

} // namespace hospitaldb
