#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

namespace Ui {
class frmLogin;
}

namespace Tavrin_User {

class clsCurrentUser;

// The log-in dialog of the current-user component: user ID and masked password; Cancel gives up. A
// refused log-in, or a database that cannot be reached, is said in the dialog, which stays for another try.
// A try after wrong passwords of the user ID waits before it is checked, the dialog saying how long.
class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(clsCurrentUser* user, QWidget* parent = nullptr);
    ~frmLogin() override;

protected:
    bool event(QEvent* event) override;

private:
    void cmdOK_Click();
    // A message in the dialog: what stands in the way of the log-in (`plain` false), or what the program
    // does before the user can log in (true).
    void showMessage(const QString& text, bool plain = false);
    void waitForWork(const std::function<void()>& work);
    void workSays(const QString& text);
    void workEnded();
    void holdInput(bool held);
    // Waits before a try after wrong ones, the dialog drawn and saying how long, its boxes and OK closed
    // meanwhile; false when the dialog was closed while it waited (Cancel: the try given up).
    bool waitDrawn(qint64 ms);

    clsCurrentUser* m_user;
    bool m_drawn = false;
    QPointer<QWidget> m_focusBeforeHold;
    // While the dialog's work, or the opening beside it, runs: what filters the input meanwhile; and whether
    // it is being let go.
    QPointer<QObject> m_heldInput;
    bool m_letGo = false;
    std::unique_ptr<Ui::frmLogin> ui;
};

} // namespace Tavrin_User
