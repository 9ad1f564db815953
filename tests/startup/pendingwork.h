#pragma once

#include "platform/db/connection.h"

#include <QString>

// Work waiting elsewhere in the hospital that the main window's notifiers poll for, and the log-in rows
// they leave: rows a test adds to the fixture's database.
namespace pendingwork {

// Pending nurse requests, each one a request of its own (numbered on from the rows already there).
void addPendingRequests(db::Connection& db, int count);
// Discharge notices not yet cleared by the section.
void addDischargeNotices(db::Connection& db, int count);
// Processed package lines whose request has not been printed.
void addPackageLines(db::Connection& db, int count);
// Open log-in rows of a user.
int openLoginRows(db::Connection& db, const QString& user);

} // namespace pendingwork
