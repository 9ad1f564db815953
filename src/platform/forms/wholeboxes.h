#pragma once

class QLineEdit;

// What a text box shows of the value put in it. Every text box of every window shows the value the program
// puts in it whole where the screen allows: the box is widened as far as the value needs and its window
// grows with it, within its screen; a value longer than that shows from its first letter, and the box's
// tip holds it whole. What the user types is left where the user types it.
namespace forms {

// The room a box gives its text, and the width its text needs, as the box lays it out (its frame, its
// text margins, two pixels either side, a button inside it and its gap).
int boxRoom(const QLineEdit* box);
int boxNeeds(const QLineEdit* box);

// Watches every text box of the application from its start (every program and every test program alike).
void showEveryBoxWhole();

} // namespace forms
