#include "startup/frmstandby.h"

#include "common/sessionstate.h"
#include "platform/db/dberror.h"
#include "platform/forms/msgbox.h"
#include "startup/frmmainmenu.h"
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

void frmStandBy::cmdOK_Click() {
    SessionState& s = session();
    s.CurrentUser.reset();
    auto user = std::make_shared<Tavrin_User::clsCurrentUser>();
    s.CurrentUser = user;
    user->setPasswordDeptcode(QStringLiteral("PA"));
    user->showmain();
    if (!user->Connected()) {
        frmMainMenu::instance().showMaximized();
        return;
    }
    user->sqlconnection()->setDefaultDatabase(QStringLiteral("CLINICAL_AREA"));
    try {
        modMain::TakeOverSession(user->employeecode());
    } catch (const db::DbError& e) {
        forms::msgBox(QStringLiteral("The session could not be handed over:\n\n") + e.message(), forms::Buttons::Ok,
                      forms::Icon::Critical);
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
