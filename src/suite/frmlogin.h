#pragma once

#include <QDialog>

class QLineEdit;
class QLabel;
class QPushButton;

namespace Tavrin_User {

class clsCurrentUser;

// The log-in dialog of the current-user component: user ID and masked password; Cancel gives up.
class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(clsCurrentUser* user, QWidget* parent = nullptr);

private Q_SLOTS:
    void cmdOK_Click();

private:
    clsCurrentUser* m_user;
    QLineEdit* m_txtUserID;
    QLineEdit* m_txtPassword;
    QLabel* m_lblMessage;
};

} // namespace Tavrin_User
