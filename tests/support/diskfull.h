#pragma once

#include "platform/db/connection.h"

#include <QStringList>

// The hospital database's disk found full by the next write, on either engine. On the embedded engine every
// write to the file answers as SQLite's own layer answers a disk with no room left (the file layer of
// fileoutage.h, installed before the test opens any connection). On the server every insert into the
// tables named fails as the server fails a write that finds no room: its state disk_full, its own words.
namespace testsupport::diskfull {

// Installs the file layer on the embedded engine; call before any connection is opened.
void prepare();
void fill(db::Connection& c, const QStringList& tables);
void empty(db::Connection& c);

} // namespace testsupport::diskfull
