#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QKeyEvent;
class QLabel;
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

    // The typed pair tried at this prompt (`door`, its heading) with the prompt's own `check`, under the
    // log-in's rule (approval::tryAtDoor): a try after wrong ones of the user ID waits first, the window drawn,
    // its boxes closed to typing and a line saying how long. `gaveUp` when the prompt was closed meanwhile;
    // otherwise the accepted user's name, or none for a refusal.
    struct Tried {
        bool gaveUp = false;
        std::optional<QString> name;
    };
    Tried tryTyped(const QString& door, const std::function<std::optional<QString>()>& check);

    // Tells the user the typed pair was refused, in the prompt's one message, whatever the reason (a wrong
    // password, an unknown user, a user of another department: no prompt tells them apart). The boxes keep
    // their texts and the password box the focus.
    void refuse(const QString& message, const QString& title = {});

    // The connection the checks run on: the current user's.
    static db::Connection& connection();
    // The typed texts.
    QString typedUser() const;
    QString typedPassword() const;
    QLineEdit* passwordBox() const { return m_password; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPressed(QObject* watched, QKeyEvent* key);
    // Waits `ms` for the wrong tries before (see tryTyped()); false when the prompt was closed meanwhile.
    bool waitDrawn(qint64 ms);

    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QLabel* m_wait = nullptr;
    Keys m_keys = Keys::InBoxes;
};
