#pragma once

#include "platform/db/connection.h"

#include <QStringList>

namespace hospitaldb {

// The demo data set: a small, believable pulmonary section.
void loadDemoData(db::Connection& connection);

// Adds a user record with a password (kept as the check procedures expect: an Argon2id value of the
// password), the departments the user works in and the granted access rights; all or nothing. Throws
// db::DbError for a password the scramble cannot carry (a character outside Windows-1252, or NUL).
void addUser(db::Connection& connection, const QString& code, const QString& lastName, const QString& firstName,
             const QString& middleName, const QString& password, const QStringList& departments,
             const QStringList& rights);

// The hospital and settings rows of a site (tests and the demo set).
void addHospitalRows(db::Connection& connection, const QString& clientName);

} // namespace hospitaldb
