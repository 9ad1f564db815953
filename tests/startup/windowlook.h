#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class QAbstractItemView;
class QLabel;
class QRect;
class QTemporaryDir;
class QWidget;

// What a user sees of a window on the smallest desktop the program is made for, a 1366 x 768 screen with a
// 40-pixel panel: whether the window fits, and which of its boxes, labels and list columns show their
// values whole. Where the platform draws no frame (offscreen) or a thinner one than a desktop's, a 30-pixel
// title bar and 4-pixel borders are added to the window's own size.
namespace windowlook {

constexpr int kScreenWidth = 1366;
constexpr int kUsableHeight = 768 - 40;
constexpr int kTitleBar = 30;
constexpr int kBorder = 4;

// The window's size with its frame.
QSize frameOf(const QWidget* w);

// Why a label does not show its whole text at its size, or nothing when it does.
QString cutShort(const QLabel* label);

// The text boxes of a window (a date box's and a drop-down box's text included) whose value does not fit
// the room the box gives it, as the window shows it, while the window could still grow within the screen;
// and, where the screen allows no more, those that hide their value's first letters or do not hold it whole
// in their tip.
QStringList boxesCutShort(QWidget* window);

// The labels of a window that show a value (any text but a caption ending in a colon) cut short.
QStringList labelsCutShort(QWidget* window);

// Each column of a list narrower than its heading or one of its values, in the font the value is drawn in
// (a bold row's included), with what it cuts. A column hidden, or as narrow as a line, is left out.
QStringList columnsCutShort(QAbstractItemView* view);

// The lists of a window whose columns run past what the list shows while the window could still grow
// within the screen to show them.
QStringList columnsOutOfView(QWidget* window);

// Every list of a window: its columns cut short and its columns out of view.
QStringList listsCutShort(QWidget* window);

// The room the screen the program opens on gives its windows (below its panels), in the program's pixels.
QRect screenRoom();

// A value a clerk reads whole or not at all: a number, a date, a code, a few characters with no words to
// them.
bool shortValue(const QString& text);

// The buttons and totals of a window a user does not see whole: past the screen's edges, or, Save, Print,
// Close and the totals, hidden in the window (below a scrolling body's view). A button in a scrolling body
// that the body shows as it scrolls is within reach.
QStringList controlsOutOfView(QWidget* window);

// The text boxes of a window (a date box's and a drop-down box's text included) that cut a short value.
QStringList shortValuesCut(QWidget* window);

// Makes the offscreen platform's screen a 1366 x 768 one; called before the application object is made,
// with a folder that lives as long as the application.
void useLaptopScreen(const QTemporaryDir& folder);
// The same for a screen of the given size.
void useScreen(const QTemporaryDir& folder, QSize size);

} // namespace windowlook
