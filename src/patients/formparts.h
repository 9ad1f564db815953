#pragma once

#include <QDate>
#include <QString>

class QEvent;
class QKeyEvent;
class QLineEdit;
class QWidget;

// Small pieces the patient windows share.
namespace formparts {

// Appends an action text to the click trail of the logged-in employee.
void trail(const QString& text);

bool isEnter(const QKeyEvent* key);

// Upper-cases a typed letter in a text box; true when the key was taken.
bool upperCaseTyped(QLineEdit* edit, const QKeyEvent* key);

// A birth date left empty: says so and puts the focus back on the date box.
void askForBirthDate(QWidget* dateBox);
// The birth date boxes' words in a refusal: "the birth date".
QString birthDateWords();
// Whether a birth date is a day up to today (the server's day): only such a date gives an age.
bool bornByToday(const QDate& born);
// A birth date after today is no one's: says so, naming the date, and puts the focus back on the date box,
// which keeps what was typed. True when the date is not after today.
bool birthDateNotAfterToday(QWidget* dateBox, const QDate& born, const QString& title);

// True when the focus left a box because the user moved it (Tab, Shift+Tab or the mouse).
bool leftByUser(const QEvent* event);

// The wait pointer for the life of the object (a search or a save), restored however the work ends.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace formparts
