#pragma once

#include "platform/db/connection.h"

#include <QString>
#include <memory>

// The stand-in for the hospital's database server: one SQLite file holding every hospital database the
// program reads and writes, with the stored procedures and server functions registered by name.
namespace hospitaldb {

// The version of the schema files; a database of an older version is upgraded (a demo database is rebuilt).
int schemaVersion();

// Registers every procedure and server function (once per process; connections opened afterwards get
// the server functions).
void ensureRegistered();

// The whole schema as one script, in hospital names.
QString schemaScript();

// Creates every missing table, column, index and view; sets the schema version.
void applySchema(db::Connection& connection);

// The folder of the embedded demo database: $XDG_DATA_HOME/pulmo, else ~/.local/share/pulmo.
QString defaultFolder();

// The folder in use: PULMO_DATABASE when set, else defaultFolder().
QString configuredFolder();

// The hospital file inside a database folder.
QString databaseFile(const QString& folder);

// Opens the hospital database of a folder, creating it with the schema and the demo data set when it
// does not exist yet, rebuilding an older demo database and upgrading any other.
std::shared_ptr<db::Connection> openHospital(const QString& folder);

// A new empty database with the whole schema (tests, the large-data generator).
std::shared_ptr<db::Connection> createEmpty(const QString& file);

} // namespace hospitaldb
