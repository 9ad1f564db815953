#pragma once

namespace db {

class Connection;

// Ties the database layer into the windows' error boundary: a failed handler's transactions are rolled back
// to where they stood when it started, and database failures are told in plain words. Connections join
// when they open and leave when they close; a connection opened on one thread and handed to another for
// its work joins again there, and from then on belongs to that thread's handlers.
void joinBoundary(Connection* connection);
void leaveBoundary(Connection* connection);

} // namespace db
