#pragma once

#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace db {

// The embedded engine's rows read from its statement, after the driver ran it (the driver steps to the
// first row as it executes the statement, so that row is the statement's current one, or there is none).
// Each value is the one the driver would give, which the dialect reads as it is: a whole number 64-bit, a
// real double, text a string, bytes as bytes, a null a null text. The driver's own reading
// copies every row into a cache of its own and out again, value by value. A step that fails is thrown with
// the engine's words, as the driver's own reading reports it. False, nothing read, when the driver gave no
// statement.
bool readEmbeddedRows(QSqlQuery& q, const QString& sql, int width, QList<QVariantList>& rows);

} // namespace db
