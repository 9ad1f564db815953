#pragma once

#include "platform/db/connection.h"
#include "support/fixture.h"

#include <QString>
#include <memory>

class frmMainMenu;

// A run of the main window in a test: a new run per test function, the user logged in and the window
// shown as start-up shows it.
namespace mainwindowrun {

// The one-second splash and the characters' animations quickened (call in initTestCase()).
void quicken();
// A new run: no main window yet, the drug lists as start-up makes them, a fresh database at the site.
std::unique_ptr<testsupport::Fixture> newRun(const QString& site = QStringLiteral("DEMO"),
                                             testsupport::Fixture::Data data = testsupport::Fixture::Data::Minimal);
// Ends the run: the main window goes (without its unload), then the database.
void endRun(std::unique_ptr<testsupport::Fixture>& fixture);
// Logs the user in and shows the main window.
frmMainMenu& open(testsupport::Fixture& fixture, const QString& user = QStringLiteral("1001"));

} // namespace mainwindowrun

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
