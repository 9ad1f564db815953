#pragma once

#include "platform/db/dberror.h"

namespace db {

// The embedded file's syncs to the disk (every commit's, since each commit is synced before it is answered,
// and the log's copies) made with the windows drawn: on the thread that draws the windows a sync is handed
// to a thread of its own, and the windows are drawn while it runs; one that takes longer than a blink is said
// on the status line, counted each second, until the disk confirms it. Other threads sync as the engine does.
// A layer over the engine's own file layer, made the engine's default once, before the first embedded file
// is opened.
void syncWithTheWindowsDrawn();

// A commit whose sync of the file's log the disk refused, as the layer left it on the disk: undone (the
// header of the commit's first frame in the log zeroed and synced, so that no later opening takes its pages
// as committed), or not undone (that write or its sync refused as well: an opening after a stop may still
// take them as committed, until the next commit writes over them). This thread's last refused commit,
// taken once: the next call answers None until another commit is refused.
enum class RefusedCommit { None, Undone, NotUndone };
RefusedCommit takeRefusedCommit();

// The failure of a COMMIT on the embedded file that the disk refused and whose pages could not be undone
// in the file's log: the database does not hold the transaction now, but may hold it once opened again
// after a stop, until the next commit on it, so a look at the data does not tell yet. A CommitUnknown.
class UndecidedCommit : public DbError {
public:
    UndecidedCommit(const QString& engineText, const QString& sql, bool stillAway);
};

} // namespace db
