#include "common/frmpasscode.h"

#include "platform/db/dberror.h"
#include "platform/forms/msgbox.h"
#include "common/approvalchecks.h"
#include "common/openers.h"
#include "common/sessionstate.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
bool isEnter(const QKeyEvent* k) {
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}
} // namespace

frmPassCode& frmPassCode::instance() {
    static frmPassCode* window = new frmPassCode;
    return *window;
}

frmPassCode::frmPassCode() : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmPassCode"));
    setWindowTitle(QStringLiteral("PassCode"));
    setStyleSheet(QStringLiteral("frmPassCode { border: 1px solid #7a8a94; }"));
    auto* heading = new QLabel(QStringLiteral("Access Code Entry"), this);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 3);
    heading->setFont(f);
    m_txtUserID = new QLineEdit(this);
    m_txtUserID->setObjectName(QStringLiteral("txtUserID"));
    m_txtAccessCode = new QLineEdit(this);
    m_txtAccessCode->setObjectName(QStringLiteral("txtAccessCode"));
    m_txtAccessCode->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("User ID"), m_txtUserID);
    form->addRow(QStringLiteral("Password"), m_txtAccessCode);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(form);
    m_txtUserID->installEventFilter(this);
    m_txtAccessCode->installEventFilter(this);
    setMinimumWidth(300);
}

void frmPassCode::open() {
    session().ValidatedUserID.clear();
    session().ValidatedUserName.clear();
    m_txtUserID->clear();
    m_txtAccessCode->clear();
    show();
    m_txtUserID->setFocus();
}

bool frmPassCode::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Escape) {
            session().ValidatedUserID.clear();
            close();
            return true;
        }
        if (isEnter(k) && watched == m_txtUserID) {
            m_txtAccessCode->setFocus();
            return true;
        }
        if (isEnter(k) && watched == m_txtAccessCode) {
            checkDepartment();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmPassCode::checkDepartment() {
    SessionState& s = session();
    try {
        const auto name =
            approval::checkDepartment(*s.CurrentUser->sqlconnection(), m_txtUserID->text(), m_txtAccessCode->text());
        s.ValidatedUserName = name.value_or(QString());
        if (name) {
            s.ValidatedUserID = m_txtUserID->text().trimmed();
            close();
            // The clearance window receives the accepted user and opens modally.
            openers::clearPatient().members().UserID = s.ValidatedUserID;
            openers::clearPatient().show();
            return;
        }
        forms::msgBox(QStringLiteral("Invalid Password!"), forms::Buttons::Ok, forms::Icon::Information,
                      QStringLiteral("Message"));
    } catch (const db::DbError& e) {
        forms::msgBox(e.message(), forms::Buttons::Ok, forms::Icon::Critical);
    }
    s.ValidatedUserID.clear();
    m_txtAccessCode->setFocus();
}

frmDeletePassword& frmDeletePassword::instance() {
    static frmDeletePassword* window = new frmDeletePassword;
    return *window;
}

frmDeletePassword::frmDeletePassword() {
    setObjectName(QStringLiteral("frmDeletePassword"));
    setWindowTitle(QStringLiteral("Password Verification"));
    setModal(true);
    m_txtUserID = new QLineEdit(this);
    m_txtUserID->setObjectName(QStringLiteral("txtUserID"));
    m_txtPassword = new QLineEdit(this);
    m_txtPassword->setObjectName(QStringLiteral("txtPassword"));
    m_txtPassword->setEchoMode(QLineEdit::Password);
    auto* remarks = new QLabel(this);
    remarks->setObjectName(QStringLiteral("lblRemarks"));
    auto* enter = new QPushButton(QStringLiteral("&Enter"), this);
    enter->setObjectName(QStringLiteral("cmdEnter"));
    enter->setAutoDefault(false);
    connect(enter, &QPushButton::clicked, this, &frmDeletePassword::cmdEnter_Click);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("ID"), m_txtUserID);
    form->addRow(QStringLiteral("Password"), m_txtPassword);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(remarks);
    layout->addWidget(enter, 0, Qt::AlignRight);
    m_txtUserID->installEventFilter(this);
    m_txtPassword->installEventFilter(this);
    setMinimumWidth(300);
}

int frmDeletePassword::exec() {
    m_okProceed = false;
    m_verifyID.clear();
    m_txtUserID->clear();
    m_txtPassword->clear();
    m_txtUserID->setFocus();
    return QDialog::exec();
}

bool frmDeletePassword::GetPassword(const QString& EmployeeID, const QString& Password) {
    const auto name =
        approval::checkCancel(*session().CurrentUser->sqlconnection(), session().DeptRevenueID, EmployeeID, Password);
    if (!name)
        return false;
    m_verifyName = *name;
    return true;
}

void frmDeletePassword::cmdEnter_Click() {
    try {
        if (GetPassword(m_txtUserID->text().trimmed(), m_txtPassword->text().trimmed())) {
            m_okProceed = true;
            m_verifyID = m_txtUserID->text().trimmed();
            accept();
            return;
        }
        forms::msgBox(QStringLiteral("Password not valid!"), forms::Buttons::Ok, forms::Icon::Information);
    } catch (const db::DbError& e) {
        forms::msgBox(e.message(), forms::Buttons::Ok, forms::Icon::Critical);
    }
    m_txtPassword->setFocus();
}

bool frmDeletePassword::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (isEnter(k)) {
            if (watched == m_txtUserID)
                m_txtPassword->setFocus();
            else
                cmdEnter_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
