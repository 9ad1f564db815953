#pragma once

namespace db {
class Connection;
}

namespace hospitaldb {

// Reads the user table for no one by the statement of the log-in's check: a server's session opened while
// the log-in dialog waits then has the table, its index and the statement's plan at hand when the user's
// check comes, which a new session otherwise looks up first. Nothing is written.
void readyLogInCheck(db::Connection& connection);

} // namespace hospitaldb
