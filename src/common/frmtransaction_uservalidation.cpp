#include "common/frmtransaction_uservalidation.h"

#include "platform/db/dberror.h"
#include "platform/forms/msgbox.h"
#include "common/approvalchecks.h"
#include "common/sessionstate.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

frmTransaction_UserValidation& frmTransaction_UserValidation::instance() {
    static frmTransaction_UserValidation* window = new frmTransaction_UserValidation;
    return *window;
}

frmTransaction_UserValidation::frmTransaction_UserValidation()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmTransaction_UserValidation"));
    setWindowTitle(QString());
    setModal(true);
    auto* heading = new QLabel(QStringLiteral("Access Code Entry"), this);
    heading->setObjectName(QStringLiteral("lblHeading"));
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 3);
    heading->setFont(f);
    auto* sub = new QLabel(QStringLiteral("Please sign in to validate user..."), this);
    m_txtUserID = new QLineEdit(this);
    m_txtUserID->setObjectName(QStringLiteral("txtUserID"));
    m_txtAccessCode = new QLineEdit(this);
    m_txtAccessCode->setObjectName(QStringLiteral("txtAccessCode"));
    m_txtAccessCode->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("User Code / ID"), m_txtUserID);
    form->addRow(QStringLiteral("User Password"), m_txtAccessCode);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(sub);
    layout->addLayout(form);
    for (QObject* o :
         {static_cast<QObject*>(this), static_cast<QObject*>(m_txtUserID), static_cast<QObject*>(m_txtAccessCode)})
        o->installEventFilter(this);
    setMinimumWidth(340);
}

int frmTransaction_UserValidation::exec() {
    session().ValidatedUserID.clear();
    session().ValidatedUserName.clear();
    m_txtUserID->clear();
    m_txtAccessCode->clear();
    m_txtUserID->setFocus();
    return QDialog::exec();
}

// The window sees every key before its boxes do.
bool frmTransaction_UserValidation::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->text() == QLatin1String("'"))
        return true;
    if (key->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (watched == m_txtAccessCode)
            checkUser();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmTransaction_UserValidation::checkUser() {
    SessionState& s = session();
    try {
        const auto name =
            approval::checkUser(*s.CurrentUser->sqlconnection(), m_txtUserID->text(), m_txtAccessCode->text());
        s.ValidatedUserName = name.value_or(QString());
        if (name) {
            s.ValidatedUserID = m_txtUserID->text().trimmed();
            accept();
            return;
        }
        forms::msgBox(QStringLiteral("Unauthorized User for this department"), forms::Buttons::Ok,
                      forms::Icon::Information, QStringLiteral("Message"));
    } catch (const db::DbError& e) {
        forms::msgBox(e.message(), forms::Buttons::Ok, forms::Icon::Critical);
    }
    s.ValidatedUserID.clear();
}

void frmTransaction_UserValidation::reject() {
    session().ValidatedUserID.clear();
    QDialog::reject();
}
