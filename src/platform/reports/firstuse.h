#pragma once

// The reports' one-off work of a run: what the first report opened in a session pays and a later one finds
// done. Each face's characters and how its neighbours shape (learned through Qt's text layout, tens of
// microseconds a text), the fonts' glyphs drawn once, and the viewer's window built and polished once (its
// widgets' classes, icons and style looked up). None of it reads a report's data.
namespace reports {

// Does the next piece of that work not done yet, a few milliseconds at most; false once nothing is left.
bool prepareFirstUseStep();

// Does every piece not done yet: a report's launch calls it first, so the pieces are counted where they are
// done whether or not the session prepared them ahead.
void prepareFirstUse();

// Does the pieces on the main thread one per turn of its event loop, from now: input and painting go
// between them.
void prepareFirstUseOnIdle();

// Whether the pieces are being done on idle (prepareFirstUseOnIdle) and some are left.
bool preparingFirstUse();

// The pieces done so far in the run, wherever they were done.
int firstUsePreparations();

// Whether every piece is done.
bool preparedForFirstUse();

} // namespace reports
