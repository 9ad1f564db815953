#pragma once

// The embedded database's file made unreachable for a while, as when the share it lives on drops: every
// file SQLite opens goes through a thin layer over its own, which, while the file is away, answers an I/O
// error to every open, read, write, size and lock (letting go of a lock and closing still work, as they do
// on a share that dropped). Installed as SQLite's default before the test opens any connection.
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QTemporaryDir;
namespace db {
class Connection;
}

namespace testsupport::fileoutage {

void install();
void setAway(bool away);
bool isAway();
// The disk full: every write to a file answers as SQLite's own layer does when the disk has no room left
// (reads, locks and the rest go on working).
void setFull(bool full);
// The disk failing: every read and write answers an I/O error, while files still open.
void setFailing(bool failing);
// The disk slow: the next sync of any file takes `ms` milliseconds before it is made; with `fails`, the disk
// then answers that it could not make it (an I/O error), and nothing was synced.
void slowNextSync(int ms, bool fails = false);
// The disk refusing syncs: the next `count` syncs of any file answer an I/O error, and nothing is synced.
void refuseSyncs(int count);
// Runs `act` once, on the syncing thread, at the next sync refused by refuseSyncs, before the refusal is
// answered: the moment a power cut would leave what was written so far on the disk, synced or not.
void atRefusedSync(std::function<void()> act);

// What reached the files, in order, while recorded: each write and each sync that the disk made, with the
// file's path.
struct Reached {
    QString file;
    bool sync = false;
};
void startRecording();
QList<Reached> stopRecording();
// A folder's sync that the disk made, recorded with the rest while recording: a folder is synced beside the
// engine's files, so this layer does not see it, and a test that watches the syncs tells it here.
void recordFolderSync(const QString& folder);

// The database as a crash leaves it: the file and its log copied into `into` as they stand (without the
// shared index the running engines keep; the copy's path is answered), and opened from the copy, which
// rebuilds the index from the log.
QString copiedAsACrashLeavesIt(const QString& file, const QTemporaryDir& into);
std::shared_ptr<db::Connection> openedAfterACrash(const QString& file, const QTemporaryDir& into);

} // namespace testsupport::fileoutage
