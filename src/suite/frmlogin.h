#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmLogin;
}

namespace Tavrin_User {

class clsCurrentUser;

// The log-in dialog of the current-user component: user ID and masked password; Cancel gives up. A
// refused log-in, or a database that cannot be reached, is said in the dialog, which stays for another try.
class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(clsCurrentUser* user, QWidget* parent = nullptr);
    ~frmLogin() override;

protected:
    bool event(QEvent* event) override;

private:
    void cmdOK_Click();
    void showMessage(const QString& text);

    clsCurrentUser* m_user;
    bool m_drawn = false;
    std::unique_ptr<Ui::frmLogin> ui;
};

} // namespace Tavrin_User
