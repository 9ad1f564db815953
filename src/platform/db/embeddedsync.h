#pragma once

namespace db {

// The embedded file's syncs to the disk (every commit's, since each commit is synced before it is answered,
// and the log's copies) made with the windows drawn: on the thread that draws the windows a sync is handed
// to a thread of its own, and the windows are drawn while it runs; one that takes longer than a blink is said
// on the status line, counted each second, until the disk confirms it. Other threads sync as the engine does.
// A layer over the engine's own file layer, made the engine's default once, before the first embedded file
// is opened.
void syncWithTheWindowsDrawn();

} // namespace db
