#pragma once

#include "platform/db/connection.h"

#include <QString>
#include <memory>

// The stand-in for the hospital's database server: one SQLite file holding every hospital database the
// program reads and writes, with the stored procedures and server functions registered by name.
namespace hospitaldb {

// The version of the schema files; a database of an older version is upgraded in place, a newer one refused.
int schemaVersion();

// Registers every procedure and server function (once per process; connections opened afterwards get
// the server functions).
void ensureRegistered();

// The whole schema as one script, in hospital names.
QString schemaScript();

// Creates the whole schema in a database without tables, in one transaction, or brings an older one up to
// the current version in steps of their own (every missing table, column, index and view, then the rows
// an older version left to move; no table, column or row is dropped; upgrade.h). A newer database is
// refused and left as it is, and so is one that another program is upgrading, with how far it is.
void applySchema(db::Connection& connection);

// The folder of the embedded demo database: $XDG_DATA_HOME/pulmo, else ~/.local/share/pulmo.
QString defaultFolder();

// The folder in use: PULMO_DATABASE when set, else defaultFolder().
QString configuredFolder();

// The hospital file inside a database folder.
QString databaseFile(const QString& folder);

// What a hospital file that is missing or empty (0 bytes) becomes.
enum class NewHospital { Empty, WithDemoData };

// Opens the hospital database of a folder. A missing or empty file becomes a new hospital (the schema, and
// the demo data set when asked); a database of an older schema version is upgraded in place with every
// row kept; a newer one, a file that is no hospital database and one the user may not write are refused
// untouched, with a message that names the file and says what to do; one that another program is
// upgrading is refused with which step of how many its upgrade stands at.
std::shared_ptr<db::Connection> openHospital(const QString& folder, NewHospital whenNew);

// Whether opening was refused because another program is upgrading the hospital (its message says how far).
bool upgradeUnderWay(const db::DbError& refusal);

// The hospital the program works on: PULMO_DATABASE's folder (a new one starts empty), else the demo
// database of defaultFolder() (a new one gets the demo data set).
std::shared_ptr<db::Connection> openConfiguredHospital();

// Readies what opening the configured hospital on a server needs before its first statement, ahead
// (platform/forms/ahead.h), while the log-in dialog is up: the server's client library with the libraries it
// brings (two dozen to map and bind), and the schema's spelling of the column names, which a
// server hands back in lower case. Nothing is opened: whatever fails shows when the hospital is opened, as
// it always did. A hospital in a folder needs nothing of this.
void readyConfiguredHospitalAhead();

// After rows were written with keys of their own (demo data, a bulk load), a server's generated keys go on
// after the highest one (SQLite's do by themselves).
void continueKeyCounters(db::Connection& connection);

// Loads the demo data set into a hospital that holds no row yet; a hospital with any row is refused.
void addDemoData(db::Connection& connection);

// What the log-in says on a hospital without users: that it has none and how to add the demo ones, the
// command on a line of its own indented by four blanks. Empty when the hospital has users.
QString noUsersMessage(db::Connection& connection);

// What the hospital's cashier does once a receipt is paid, on the cashier's side of the hospital: each
// medicine and supply the receipt paid for is issued from the stock card under the receipt (the section's
// request of the receipt posts none, and the cashier's cash update of a line revoked since returns it).
// What the card already holds under the receipt counts, so a receipt is never issued twice.
void cashierPaid(db::Connection& connection, const QString& receipt);

// The database tool as a command names it: the pulmo-db beside the running program (an installed one), else
// the one the build made beside this library, by its full path; else its bare name.
QString toolCommand();

// Inside the caller's transaction on a server's database: readies it to take a whole hospital's rows. A
// database without the hospital's schema gets it, of this program's version; one with this version's
// schema and no row in any table is taken as it is. One that holds a hospital's rows, another schema
// version, or an upgrade under way is refused (db::DbError saying which), and nothing is changed. Holds the
// schema's lock to the end of the transaction, so that no workstation makes or upgrades it meanwhile.
void prepareEmptyServer(db::Connection& connection);

// A new empty database with the whole schema (tests, the large-data generator).
std::shared_ptr<db::Connection> createEmpty(const QString& file);

} // namespace hospitaldb
