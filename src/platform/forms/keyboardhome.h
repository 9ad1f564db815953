#pragma once

class QWidget;

// Where the keyboard rests when a window opens: on a box the user sees and can type in, never on a box of
// a page not shown, and never unseen on a button. A window that gives the keyboard to a button, a choice
// or a list (by its code or as it becomes active) has that control's focus frame drawn at once, as a Tab
// draws it: a Space or an Enter never presses a button the user cannot see holds the keyboard.
namespace forms {

// The first box of a window's keyboard order that the user sees and can type in (a text box not locked,
// a number or date box, a list box that takes typing); nullptr when the window has none.
QWidget* firstShownBox(QWidget* window);

// Gives the keyboard to `preferred` when the user sees it in its window and it takes the keyboard, else
// to the window's first shown box; leaves it where it is when there is neither.
void focusShownBox(QWidget* window, QWidget* preferred = nullptr);

// Watches every window of the application from its start (every program and every test program alike):
// a control other than a text box given the keyboard by the program, not by the mouse, shows its frame.
void drawEveryKeyboardHolder();

} // namespace forms
