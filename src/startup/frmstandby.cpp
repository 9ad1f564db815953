#include "startup/frmstandby.h"

#include "common/sessionstate.h"
#include "platform/db/dberror.h"
#include "platform/forms/msgbox.h"
#include "startup/frmmainmenu.h"
#include "startup/frmstandbyrules.h"
#include "startup/modmain.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmStandBy& frmStandBy::instance() {
    static frmStandBy* window = new frmStandBy;
    return *window;
}

frmStandBy::frmStandBy() : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmStandBy"));
    setWindowTitle(QString());
    setModal(true);
    auto* frame = new QGroupBox(QStringLiteral("STAND BY"), this);
    frame->setAlignment(Qt::AlignHCenter);
    QFont big = frame->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() + 4);
    frame->setFont(big);
    auto* band1 = new QLabel(frame);
    band1->setFixedHeight(6);
    band1->setStyleSheet(QStringLiteral("background: #00808a;"));
    auto* band2 = new QLabel(frame);
    band2->setFixedHeight(6);
    band2->setStyleSheet(QStringLiteral("background: #b4d8dc;"));
    auto* unlock = new QPushButton(QStringLiteral("&UNLOCK"), frame);
    unlock->setObjectName(QStringLiteral("cmdOK"));
    unlock->setMinimumHeight(36);
    connect(unlock, &QPushButton::clicked, this, &frmStandBy::cmdOK_Click);
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(band1);
    inner->addWidget(band2);
    inner->addSpacing(12);
    inner->addWidget(unlock);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    setFixedSize(300, 170);
}

// The user at the keyboard stays the locked one until the new log-in has been accepted and the session
// handed over, so a cancelled or failed unlock leaves the first session whole (its connection keeps
// serving the main window's polls meanwhile).
void frmStandBy::cmdOK_Click() {
    SessionState& s = session();
    auto user = std::make_shared<Tavrin_User::clsCurrentUser>();
    user->setPasswordDeptcode(QStringLiteral("PA"));
    user->showmain();
    if (!user->Connected()) {
        frmMainMenu::instance().showMaximized();
        return;
    }
    user->sqlconnection()->setDefaultDatabase(QStringLiteral("CLINICAL_AREA"));
    const auto previous = s.CurrentUser;
    s.CurrentUser = user;
    try {
        modMain::TakeOverSession(user->employeecode());
    } catch (const db::DbError& e) {
        s.CurrentUser = previous;
        forms::msgBoxWithDetails(
            standby::takeOverFailedText(user->employeename(), previous ? previous->employeename() : QString()),
            e.message(), forms::Icon::Critical, QStringLiteral("Message"));
        return;
    }
    m_unlocking = true;
    accept();
    m_unlocking = false;
}

void frmStandBy::keyPressEvent(QKeyEvent* event) {
    // Esc must not get past the lock.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void frmStandBy::closeEvent(QCloseEvent* event) {
    if (!m_unlocking)
        event->ignore();
}
