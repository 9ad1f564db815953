/*
 * Small helpers the patient windows share: a click-trail line under the session's employee code,
 * key and focus tests, birth-date prompts and refusals, and a wait pointer held for the life of a
 * scope.
 */
#include "patients/formparts.h"

#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "platform/compat/vbdates.h"
#include "platform/compat/vbtext.h"
#include "platform/forms/clock.h"
#include "platform/forms/msgbox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace formparts {

void trail(const QString& text) {
    SessionTrail().Update_LogFile(session().EmployeeCode, text);
}

bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

bool upperCaseTyped(QLineEdit* edit, const QKeyEvent* key) {
    const QString typed = key->text();
    // Only a one-character key whose upper-case form differs is taken: the upper-case letter is
    // inserted and true tells the caller to drop the key; digits and keys already in upper case
    // pass through.
    if (typed.size() != 1 || compat::upperKey(typed.at(0)) == typed.at(0))
        return false;
    edit->insert(QString(compat::upperKey(typed.at(0))));
    return true;
}

void askForBirthDate(QWidget* dateBox) {
    forms::msgBox(QStringLiteral("Enter Birth Date."), forms::Buttons::Ok, forms::Icon::None,
                  QStringLiteral("Warning"));
    dateBox->setFocus();
}

QString birthDateWords() {
    return QStringLiteral("the birth date");
}

bool bornByToday(const QDate& born) {
    return born.isValid() && born <= Clock::today();
}

bool birthDateNotAfterToday(QWidget* dateBox, const QDate& born, const QString& title) {
    // An invalid date passes here, so this refuses only a real date after today; a date that does
    // not exist is left to the caller's own checks.
    if (!born.isValid() || bornByToday(born))
        return true;
    forms::msgBox(QStringLiteral("The birth date %1 is after today, %2. Please type the patient's birth date.")
                      .arg(compat::shortDate(born), compat::shortDate(Clock::today())),
                  forms::Buttons::Ok, forms::Icon::Exclamation, title);
    dateBox->setFocus();
    return false;
}

bool leftByUser(const QEvent* event) {
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason r = static_cast<const QFocusEvent*>(event)->reason();
    // Focus lost for any other reason, such as a popup or a switch of window, is not the user
    // leaving the box.
    return r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason;
}

WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}

} // namespace formparts
