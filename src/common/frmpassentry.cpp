#include "common/frmpassentry.h"

#include "platform/db/dberror.h"
#include "platform/forms/msgbox.h"
#include "common/approvalchecks.h"
#include "common/sessionstate.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmPassEntry& frmPassEntry::instance() {
    static frmPassEntry* window = new frmPassEntry;
    return *window;
}

frmPassEntry::frmPassEntry() : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmPassEntry"));
    setWindowTitle(QStringLiteral("Password Entry"));
    setModal(true);
    m_txtPassword = new QLineEdit(this);
    m_txtPassword->setObjectName(QStringLiteral("txtPassword"));
    m_txtPassword->setEchoMode(QLineEdit::Password);
    m_txtPassword->installEventFilter(this);
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("cmdOk"));
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &frmPassEntry::cmdOk_Click);
    connect(cancel, &QPushButton::clicked, this, &frmPassEntry::cmdCancel_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Password"), this));
    layout->addWidget(m_txtPassword);
    layout->addLayout(buttons);
    setMinimumWidth(300);
}

int frmPassEntry::exec() {
    m_canAccess = false;
    m_txtPassword->clear();
    m_txtPassword->setFocus();
    return QDialog::exec();
}

bool frmPassEntry::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_txtPassword && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdOk_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// One try per opening: the window closes whether the password was right or wrong. The typed text is
// compared and cleared; it is never shown or written anywhere.
void frmPassEntry::cmdOk_Click() {
    m_canAccess = false;
    try {
        const auto answer = approval::checkGatePassword(*session().CurrentUser->sqlconnection(), m_txtPassword->text());
        if (answer == approval::GateAnswer::Accepted) {
            m_canAccess = true;
            m_txtPassword->clear();
        } else if (answer == approval::GateAnswer::Refused) {
            m_txtPassword->clear();
            m_txtPassword->setFocus();
            forms::msgBox(QStringLiteral("Invalid Password!"), 96, QStringLiteral("Critical Error"));
        }
    } catch (const db::DbError& e) {
        m_txtPassword->clear();
        forms::msgBox(e.message(), forms::Buttons::Ok, forms::Icon::Critical);
    }
    accept();
}

void frmPassEntry::cmdCancel_Click() {
    m_canAccess = false;
    reject();
}
