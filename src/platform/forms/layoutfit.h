#pragma once

class QPoint;
class QRect;
class QWidget;

namespace forms {

// Closes up the rows of a window laid out as many rows of boxes, so that it fits a laptop's screen: every
// layout's vertical spacing becomes `spacing` pixels and every layout's top and bottom margins at most
// `margin`. The columns and the widgets' own sizes stay as designed.
void closeUpRows(QWidget* window, int spacing = 2, int margin = 6);

// Makes a work window no taller than the screen's room `area` lets it be with its frame: as short as its
// layout lets it be, and where that is still too tall, its body scrolls in a scroll area while the parts
// that hold its buttons (Save, Print, Close, and the totals beside them) stay outside it, always in view.
// The window is then moved up where its bottom would pass the screen's.
void fitScreenHeight(QWidget* window, const QRect& area);

// Makes a window no larger than the screen's room `area` with its frame, in either direction, as far as its
// least size lets it be; it is never made larger.
void fitWithinScreen(QWidget* window, const QRect& area);

// Moves a window so that its frame's top left corner stands at `at`, whether the window manager has framed
// it yet or not. A window placed by its dialog keeps being so placed at its next showing.
void placeFrame(QWidget* window, const QPoint& at);

// Brings a framed window's title bar down onto its screen where it stands above the screen's top (it could
// not be moved by it there), and says whether it did. A window the window manager frames only once shown
// may be placed meanwhile where its inside, not its frame, was meant to go.
bool keepTitleBarOnScreen(QWidget* window);

// Whether the window's body scrolls (fitScreenHeight put it in a scroll area).
bool scrollsBody(const QWidget* window);

} // namespace forms
