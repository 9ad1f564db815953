#pragma once

#include <QString>
#include <functional>

// A hospital that outgrew its file: every table of the embedded file copied into an empty database of a
// PostgreSQL server, so that the section's workstations, pointed at the server, go on where the file
// stood.
namespace hospitaldb {

struct MoveReport {
    int tables = 0;   // the tables copied
    qint64 rows = 0;  // their rows together
    int numbers = 0;  // the numeric columns whose sums were compared
};

// Copies the hospital file of `folder` into the server's database `address` in one server transaction:
// the schema made by the program's own schema creation (or an empty one of this version taken as it is),
// every row of every table as the file holds it, the counter tables as rows and every key counter set past
// the highest key copied; then every table's rows counted and each numeric column summed on both sides.
// The file is held by an exclusive lock from the first read to the end, so no workstation writes meanwhile,
// and one that has it open refuses the lock: the move is then refused. The file must be of this program's
// schema version. Any failure (a refused lock, a server that is not empty, a row the server refuses, a
// count or a sum that differs) throws db::DbError saying which, and the server's transaction is rolled back,
// leaving its database as it was; the file is never changed.
MoveReport moveToServer(const QString& folder, const QString& address,
                        const std::function<void(const QString&)>& say = {});

} // namespace hospitaldb
