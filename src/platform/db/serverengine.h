#pragma once

#include "platform/db/pqlib.h"

#include <QString>
#include <memory>

namespace db {

// libpq's answer to one statement, let go of with it.
using ServerResult = std::unique_ptr<PGresult, decltype(PqLibrary::PQclear)>;

// A server's failure in its own words with its state code, as the driver gives it.
QString serverFailure(PGconn* handle, const PGresult* result);

// The server's word that it ended the session (its administrator, a shutdown, a crash of another process)
// or that the connection failed: the socket may close only a moment after the answer comes.
bool serverEnded(PGconn* handle, const PGresult* result);

} // namespace db
