/*
 * Gives the approval prompt windows their shared behaviour: key routing, emptying the boxes, a
 * check run under the wrong-try rule with a drawn wait, and the approving user recorded in the
 * session. bindBoxes must run before anything else, since every other method reads the boxes it
 * stores. Enter in the password box calls the subclass's checkCredentials. A check that must wait
 * first closes the boxes and shows a countdown line until the wait ends or the prompt is closed.
 */
#include "common/approvalprompt.h"

#include "common/approvalchecks.h"
#include "common/connections.h"
#include "common/sessionstate.h"
#include "platform/forms/boundary.h"
#include "platform/forms/entryguard.h"
#include "platform/db/wrongtries.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/waitdrawn.h"
#include "suite/userid.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

ApprovalPrompt::ApprovalPrompt(Qt::WindowFlags flags) : QDialog(nullptr, flags) {}

void ApprovalPrompt::bindBoxes(QLineEdit* user, QLineEdit* password, Keys keys) {
    m_user = user;
    m_password = password;
    m_keys = keys;
    // With EveryKey the dialog's own key events also pass through keyPressed, where a stray Enter
    // is swallowed.
    if (m_keys == Keys::EveryKey)
        installEventFilter(this);
    if (m_user)
        forms::guardEntry(m_user, Tavrin_User::kUserIdLength);
    for (QLineEdit* box : {m_user, m_password}) {
        if (box)
            box->installEventFilter(this);
    }
}

void ApprovalPrompt::clearBoxes() {
    for (QLineEdit* box : {m_user, m_password}) {
        if (box)
            box->clear();
    }
    (m_user ? m_user : m_password)->setFocus();
}

void ApprovalPrompt::userBoxEnter() {
    m_password->setFocus();
}

void ApprovalPrompt::escape() {
    reject();
}

void ApprovalPrompt::clearValidatedUser() {
    session().ValidatedUserID.clear();
    session().ValidatedUserName.clear();
}

bool ApprovalPrompt::nameValidatedUser(const std::optional<QString>& name) {
    SessionState& s = session();
    s.ValidatedUserName = name.value_or(QString());
    // The ID is set only when the check named someone, so a refusal leaves both the ID and the
    // name empty.
    s.ValidatedUserID = name ? typedUser().trimmed() : QString();
    return name.has_value();
}

ApprovalPrompt::Tried ApprovalPrompt::tryTyped(const QString& door,
                                               const std::function<std::optional<QString>()>& check) {
    // tryWaiting runs the door try and hands each wait it reports to waitDrawn; an empty result is
    // read as the prompt being closed during a wait.
    const std::optional<approval::DoorTry> tried = db::wrongtries::tryWaiting(
        [&] { return approval::tryAtDoor(connection(), door, typedUser(), check); },
        [this](qint64 ms) { return waitDrawn(ms); });
    if (!tried)
        return {true, std::nullopt};
    return {false, tried->name};
}

bool ApprovalPrompt::waitDrawn(qint64 ms) {
    // The wait label is made once, on the first wait, and appended to the layout when the dialog
    // has one.
    if (!m_wait) {
        m_wait = new QLabel(this);
        m_wait->setObjectName(QStringLiteral("lblWait"));
        m_wait->setWordWrap(true);
        if (layout())
            layout()->addWidget(m_wait);
    }
    const QList<QLineEdit*> boxes{m_user, m_password};
    // The boxes are disabled for the whole wait, so nothing can be typed or submitted, while the
    // label counts down the time left.
    for (QLineEdit* box : boxes) {
        if (box)
            box->setEnabled(false);
    }
    m_wait->show();
    const bool stayed = forms::waitDrawn(this, ms, [this](qint64 left) { m_wait->setText(forms::checkedIn(left)); });
    m_wait->hide();
    for (QLineEdit* box : boxes) {
        if (box)
            box->setEnabled(true);
    }
    // Focus goes back to the password box only when the prompt is still open.
    if (stayed)
        m_password->setFocus();
    return stayed;
}

void ApprovalPrompt::refuse(const QString& message, const QString& title) {
    forms::msgBox(message, forms::Buttons::Ok, forms::Icon::Information, title);
    m_password->setFocus();
}

db::Connection& ApprovalPrompt::connection() {
    return common::userConnection();
}

QString ApprovalPrompt::typedUser() const {
    return m_user ? m_user->text() : QString();
}

QString ApprovalPrompt::typedPassword() const {
    return m_password->text();
}

bool ApprovalPrompt::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    // Only key presses reach keyPressed, through the guard filter; every other event gets
    // QDialog's own handling.
    return forms::guardFilter([&] { return keyPressed(watched, static_cast<QKeyEvent*>(event)); });
}

bool ApprovalPrompt::keyPressed(QObject* watched, QKeyEvent* key) {
    if (key->key() == Qt::Key_Escape) {
        escape();
        return true;
    }
    // Keys other than Esc, Enter and Return pass on unhandled.
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (watched == m_password) {
        checkCredentials();
        return true;
    }
    if (watched == m_user && m_user) {
        userBoxEnter();
        return true;
    }
    // Enter anywhere else in a prompt that sees every key does nothing (no default button fires).
    return m_keys == Keys::EveryKey;
}
