#pragma once

#include <QDialog>
#include <optional>

class QKeyEvent;
class QLineEdit;
namespace db {
class Connection;
}

// What the approval prompts share: one window, kept for the whole run, with a password box and most
// with a user box; both emptied at each opening; Esc and Enter routed alike (Enter in the user box moves
// on, Enter in the password box runs the check); the check on the current user's connection inside the
// error boundary, so a failing statement shows one message and leaves the window with what was typed;
// a refusal that says so and puts the focus back in the password box.
class ApprovalPrompt : public QDialog {
    Q_OBJECT
protected:
    explicit ApprovalPrompt(Qt::WindowFlags flags = Qt::Dialog);

    // How the prompt sees keys: only in its boxes, or (the user validation) every key of the window
    // before its boxes do (Enter outside the boxes does nothing).
    enum class Keys { InBoxes, EveryKey };
    // Call once the form is set up. The user box may be null (the rights gate asks a password only).
    void bindBoxes(QLineEdit* user, QLineEdit* password, Keys keys = Keys::InBoxes);

    // Empties the boxes and puts the focus in the first one; call when the prompt opens.
    void clearBoxes();

    // The check of the typed pair (Enter in the password box, or the prompt's own button).
    virtual void checkCredentials() = 0;
    // Enter in the user box: moves on to the password box unless the prompt says otherwise.
    virtual void userBoxEnter();
    // Esc: the prompt closes without an answer.
    virtual void escape();

    // The two prompts that name the approving user in the session (ValidatedUserID, ValidatedUserName):
    // nobody yet (at the opening, on Esc), and the answer of a check (the user as typed, trimmed, when
    // the check named someone). True when someone was named.
    static void clearValidatedUser();
    bool nameValidatedUser(const std::optional<QString>& name);

    // Tells the user why the typed pair was refused: `wrongPassword` when the password (or the user code)
    // was wrong, "Unauthorized User for this department" when the password was right but the user does not
    // work there. The boxes keep their texts and the password box the focus.
    void refuse(const QString& wrongPassword, const QString& title = {});

    // The connection the checks run on: the current user's.
    static db::Connection& connection();
    // The typed texts.
    QString typedUser() const;
    QString typedPassword() const;
    QLineEdit* passwordBox() const { return m_password; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPressed(QObject* watched, QKeyEvent* key);

    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    Keys m_keys = Keys::InBoxes;
};
