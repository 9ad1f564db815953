#pragma once

#include <QString>

class QEvent;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Small pieces the patient windows share.
namespace formparts {

// Appends an action text to the click trail of the logged-in employee.
void trail(const QString& text);

// A named text box, and a named button that Enter in a box does not press.
QLineEdit* box(const QString& name, QWidget* parent);
QPushButton* button(const QString& name, const QString& caption, QWidget* parent);

// The large bold heading of a window.
QLabel* titleLabel(const QString& text, QWidget* parent);

bool isEnter(const QKeyEvent* key);

// Upper-cases a typed letter in a text box; true when the key was taken.
bool upperCaseTyped(QLineEdit* edit, const QKeyEvent* key);

// A birth date left empty: says so and puts the focus back on the date box.
void askForBirthDate(QWidget* dateBox);

// True when the focus left a box because the user moved it (Tab, Shift+Tab or the mouse).
bool leftByUser(const QEvent* event);

} // namespace formparts
