#pragma once

#include "supplies/supplyrequestrules.h"

namespace db {
class Connection;
}

namespace supplyrequest {

// Sends the complete lines of a request to the nursing station's log book, in one transaction on the
// connection: one line and one audit row per complete line, in grid order and under one server time, and
// for the pharmacy the user-update row. Every row or none: any failure rolls back what was written and
// throws db::DbError, leaving the caller's lines as they are. Answers the number of lines sent; without a
// complete line nothing is written at all (0).
int SaveRequest(db::Connection& connection, const Twin& twin, const Header& header, const QList<Line>& lines,
                const QString& user, const QString& clientName);

} // namespace supplyrequest
