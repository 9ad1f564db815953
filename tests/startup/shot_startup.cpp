// Saves pictures of the start-up and common windows as the program draws them, to look at their forms:
// the log-in dialog, the main window, the splash, the lock screen, the approval prompts and the pickers.
// Run it under a display server (xvfb-run) with a folder for the pictures.
#include "common/frmdateentry.h"
#include "common/frmdeletepassword.h"
#include "common/frmpasscode.h"
#include "common/frmpassentry.h"
#include "common/frmsearch.h"
#include "common/frmtransaction_uservalidation.h"
#include "platform/agent/character.h"
#include "platform/forms/modaltest.h"
#include "startup/frmmainmenu.h"
#include "startup/frmshow.h"
#include "startup/frmstandby.h"
#include "suite/currentuser.h"
#include "suite/frmlogin.h"
#include "support/fixture.h"

#include <QApplication>
#include <QDir>
#include <QTest>

namespace {

QString gFolder;
bool gAllSaved = true;

void save(QWidget* w, const QString& name) {
    QTest::qWait(200);
    if (!w->grab().save(QDir(gFolder).filePath(name + QStringLiteral(".png"))))
        gAllSaved = false;
}

// Opens a modal window through open and saves its picture once it is shown.
template <typename Open> void shootModal(const QString& name, Open open) {
    forms::test::whenModalShown([name](QWidget* w) { save(w, name); });
    open();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        qWarning("usage: shot_startup <folder>");
        return 2;
    }
    gFolder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(gFolder);
    agent::Character::setPace(0.01);
    testsupport::Fixture fx(testsupport::Fixture::Data::Demo);

    Tavrin_User::clsCurrentUser user;
    Tavrin_User::frmLogin login(&user);
    login.show();
    save(&login, QStringLiteral("frmlogin"));
    login.hide();

    frmshow splash(QStringLiteral("SAN LORENZO MEDICAL CENTER"), QStringLiteral(PULMO_VERSION));
    splash.show();
    save(&splash, QStringLiteral("frmshow"));
    splash.hide();

    frmshow::setDuration(20);
    fx.logIn(QStringLiteral("1001"));
    frmMainMenu& w = frmMainMenu::instance();
    w.show();
    save(&w, QStringLiteral("frmmainmenu"));
    w.cmdMainMenu_Click(3);
    save(&w, QStringLiteral("frmmainmenu_reports"));

    shootModal(QStringLiteral("frmstandby"), [] { frmStandBy::instance().exec(); });
    shootModal(QStringLiteral("frmtransaction_uservalidation"),
               [] { frmTransaction_UserValidation::instance().exec(); });
    shootModal(QStringLiteral("frmdeletepassword"), [] { frmDeletePassword::instance().exec(); });
    shootModal(QStringLiteral("frmpassentry"), [] { frmPassEntry::instance().exec(); });
    shootModal(QStringLiteral("frmdateentry"), [] { frmDateEntry::instance().exec(); });
    frmPassCode::instance().open();
    save(&frmPassCode::instance(), QStringLiteral("frmpasscode"));
    frmPassCode::instance().close();
    frmSearch& search = frmSearch::instance();
    search.setSearchCaption(QStringLiteral("Revenue Codes"));
    search.setQuery(SearchQuery::RevenueCodes());
    search.setCriteria(QString());
    shootModal(QStringLiteral("frmsearch"), [&search] { search.exec(); });

    frmMainMenu::resetInstance();
    return gAllSaved ? 0 : 1;
}
