#include "suite/frmlogin.h"

#include "platform/forms/boundary.h"
#include "suite/currentuser.h"
#include "ui_frmlogin.h"

namespace Tavrin_User {

frmLogin::frmLogin(clsCurrentUser* user, QWidget* parent)
    : QDialog(parent), m_user(user), ui(std::make_unique<Ui::frmLogin>()) {
    ui->setupUi(this);
    forms::on(ui->cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    forms::on(ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmLogin::~frmLogin() = default;

void frmLogin::cmdOK_Click() {
    QString error;
    if (m_user->login(ui->txtUserID->text(), ui->txtPassword->text(), &error)) {
        accept();
        return;
    }
    // The password box is cleared; the user ID stays for the next try.
    ui->lblMessage->setText(error);
    ui->txtPassword->clear();
    ui->txtPassword->setFocus();
}

} // namespace Tavrin_User
