#include "startup/frmmainmenu.h"

#include "platform/db/dberror.h"
#include "startup/sessionstate.h"
#include "startup/sessiontrail.h"

#include <QCloseEvent>
#include <QLabel>
#include <QStatusBar>

frmMainMenu& frmMainMenu::instance() {
    static frmMainMenu* window = new frmMainMenu;
    return *window;
}

frmMainMenu::frmMainMenu() {
    setObjectName(QStringLiteral("frmMainMenu"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    Form_Load();
}

void frmMainMenu::Form_Load() {
    setWindowTitle(QStringLiteral("Pulmonary Section - %1").arg(settings().Company));
    auto* user = new QLabel(QStringLiteral("USER: ") +
                                (session().CurrentUser ? session().CurrentUser->employeename() : QString()),
                            this);
    user->setObjectName(QStringLiteral("panelUser"));
    statusBar()->addWidget(user);
    auto* central = new QLabel(settings().Company, this);
    central->setAlignment(Qt::AlignCenter);
    setCentralWidget(central);
    resize(900, 600);
}

void frmMainMenu::Form_Unload() {
    SessionTrail().Update_LogFile(session().EmployeeCode, QStringLiteral("Exit program;"));
    if (session().LoginConnection) {
        try {
            session().LoginConnection->call(QStringLiteral("Clinical_Area..SP_KLV_UserLogin_Update"),
                                            {session().EmployeeCode});
        } catch (const db::DbError& e) {
            qWarning("log-in row not closed: %s", qPrintable(e.message()));
        }
    }
}

void frmMainMenu::closeEvent(QCloseEvent* event) {
    Form_Unload();
    event->accept();
}
