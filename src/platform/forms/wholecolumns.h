#pragma once

class QAbstractItemView;

// What a list shows of its columns. Every list of every window keeps each column at least as wide as its
// heading and the widest value it holds (a designed width is the least a column gets, never more than it
// shows), and a window grows, within its screen, until its lists show all their columns; a list whose
// columns the screen cannot hold scrolls. A column hidden, or as narrow as a line (a column the form keeps
// out of sight), is left as it is.
namespace forms {

// The width a column needs to show its heading and every value of its rows whole, each drawn as the list
// draws it (its font, its picture, a tree's indentation); 0 for a column with nothing to show.
int columnContentWidth(const QAbstractItemView* view, int column);

// Watches every list of the application from its start (every program and every test program alike).
void showEveryColumnWhole();

} // namespace forms
