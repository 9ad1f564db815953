#pragma once

// The embedded database's file made unreachable for a while, as when the share it lives on drops: every
// file SQLite opens goes through a thin layer over its own, which, while the file is away, answers an I/O
// error to every open, read, write, size and lock (letting go of a lock and closing still work, as they do
// on a share that dropped). Installed as SQLite's default before the test opens any connection.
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

} // namespace testsupport::fileoutage
