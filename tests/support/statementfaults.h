#pragma once

#include "platform/db/connection.h"

#include <QStringList>

// A failure injected at one statement of a save: every insert and update of the tables named counts, and
// the one numbered by failAt() fails with "injected failure", so a test can walk a save's statements one by
// one and see that a failure at any of them leaves nothing.
namespace testsupport {

// Installs the counting triggers on the tables (hospital names) of the fixture's database.
void installFaults(db::Connection& c, const QStringList& tables);

// The statement to fail from now on (counting from 1, the count restarting); 0 fails none.
void failAt(db::Connection& c, int statement);

} // namespace testsupport
