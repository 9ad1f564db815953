#pragma once

#include "common/actionrights.h"

#include <QIcon>
#include <QString>
#include <QVariant>

// Small pieces the result windows share.
namespace results {

// Appends an action text to the logged-in employee's click trail (a trail that cannot be written never
// stops the window's work).
void trail(const QString& text);

// A message titled "Message" with an OK button.
void message(const QString& text);

// What Save and Print says when the result of the request was saved and its print's right was refused
// after the save: the result stands, and it is printed from the result inquiry.
void savedButNotPrinted(const rights::Refused& refused, const QString& requestNum);

// The hourglass for the length of a scope.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// A date field as the windows show it: the general date ("03/15/2026 4:00:00 AM"); a text that is no
// date as it stands, a null as "".
QString shownDate(const QVariant& value);

// The magnifying glass of the patient searches' search buttons.
QIcon searchIcon();

} // namespace results
