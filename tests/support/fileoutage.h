#pragma once

// The embedded database's file made unreachable for a while, as when the share it lives on drops: every
// file SQLite opens goes through a thin layer over its own, which, while the file is away, answers an I/O
// error to every open, read, write, size and lock (letting go of a lock and closing still work, as they do
// on a share that dropped). Installed as SQLite's default before the test opens any connection.
namespace testsupport::fileoutage {

void install();
void setAway(bool away);
bool isAway();

} // namespace testsupport::fileoutage
