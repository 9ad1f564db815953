#include "startup/frmstandby.h"

#include "common/sessionstate.h"
#include "platform/db/dberror.h"
#include "platform/forms/boundary.h"
#include "platform/forms/msgbox.h"
#include "startup/frmmainmenu.h"
#include "startup/frmstandbyrules.h"
#include "startup/modmain.h"

#include "ui_frmstandby.h"

#include <QCloseEvent>
#include <QKeyEvent>

frmStandBy& frmStandBy::instance() {
    static frmStandBy* window = new frmStandBy;
    return *window;
}

frmStandBy::frmStandBy()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::frmStandBy>()) {
    ui->setupUi(this);
    forms::on(ui->cmdOK, &QPushButton::clicked, this, &frmStandBy::cmdOK_Click);
}

frmStandBy::~frmStandBy() = default;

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
    forms::guard([&] {
        // Esc must not get past the lock.
        if (event->key() != Qt::Key_Escape)
            QDialog::keyPressEvent(event);
    });
}

void frmStandBy::closeEvent(QCloseEvent* event) {
    if (!m_unlocking)
        event->ignore();
}
