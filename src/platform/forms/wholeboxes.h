#pragma once

class QLineEdit;

// What a text box shows of the value put in it. Every text box of every window shows the value the program
// puts in it whole where the screen allows: the width the screen allows a window is shared among its boxes
// by need (a short value, a number, a date or a code, always whole; each longer one as much as it needs up
// to a share the same for all; what is left to the longest) and the window grows with them, within its
// screen. A value longer than its box shows from its first letter whenever the user is not in the box, at
// every width the box is given, and the box's tip holds it whole. What the user types is left where the
// user types it.
namespace forms {

// The room a box gives its text, and the width its text needs, as the box lays it out (its frame, its
// text margins, two pixels either side, a button inside it and its gap).
int boxRoom(const QLineEdit* box);
int boxNeeds(const QLineEdit* box);

// Watches every text box of the application from its start (every program and every test program alike).
void showEveryBoxWhole();

} // namespace forms
