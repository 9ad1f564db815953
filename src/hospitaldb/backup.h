#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The hospital's safe copies: the embedded file copied by the engine's own backup, or a server's hospital
// dumped by pg_dump, each as the hospital stood at one moment while the workstations go on saving.
namespace hospitaldb {

struct BackupOptions {
    QString hospital;    // a hospital's folder, or a server's postgresql:// address
    QString destination; // an existing folder that takes the copy
    int keep = 14;       // the copies of this kind kept in the folder, the new one included
};

struct BackupReport {
    QString copy;        // the new copy's path
    int tables = 0;      // the tables counted in it
    qint64 rows = 0;     // their rows together
    QStringList removed; // the older copies removed to keep the last ones
};

// Makes a dated copy (hospital-yyyy-MM-dd-HHmmss.db, or .dump of a server's hospital), checks it (the
// engine's integrity check of a file; a dump that pg_restore reads; every table's rows counted against the
// hospital's at the copy's moment), and only then gives it its name and removes the oldest copies beyond
// `keep`. The hospital is only read: a file is opened read-only, so a user who may only read its folder
// copies it too. Throws db::DbError with what failed; a copy that failed its check is removed.
BackupReport backup(const BackupOptions& options, const std::function<void(const QString&)>& say = {});

} // namespace hospitaldb
