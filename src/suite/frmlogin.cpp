#include "suite/frmlogin.h"

#include "suite/currentuser.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Tavrin_User {

frmLogin::frmLogin(clsCurrentUser* user, QWidget* parent) : QDialog(parent), m_user(user) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Log In"));
    setModal(true);

    auto* heading = new QLabel(QStringLiteral("<b>Pulmonary Section</b><br>Please sign in."), this);
    m_txtUserID = new QLineEdit(this);
    m_txtUserID->setObjectName(QStringLiteral("txtUserID"));
    m_txtPassword = new QLineEdit(this);
    m_txtPassword->setObjectName(QStringLiteral("txtPassword"));
    m_txtPassword->setEchoMode(QLineEdit::Password);
    m_lblMessage = new QLabel(this);
    m_lblMessage->setObjectName(QStringLiteral("lblMessage"));
    m_lblMessage->setStyleSheet(QStringLiteral("color: #b00020;"));
    // A message about the database names its file and what to do: it wraps instead of widening the dialog.
    m_lblMessage->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("User ID:"), m_txtUserID);
    form->addRow(QStringLiteral("Password:"), m_txtPassword);

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(ok, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addWidget(m_lblMessage);
    layout->addWidget(buttons);
    setMinimumWidth(320);
}

void frmLogin::cmdOK_Click() {
    QString error;
    if (m_user->login(m_txtUserID->text(), m_txtPassword->text(), &error)) {
        accept();
        return;
    }
    // The password box is cleared; the user ID stays for the next try.
    m_lblMessage->setText(error);
    m_txtPassword->clear();
    m_txtPassword->setFocus();
}

} // namespace Tavrin_User
