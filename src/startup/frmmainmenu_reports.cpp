// The report launchers of the menu bar and its pop-ups, and the File Maintenance items that open the
// request windows beside the main window.

#include "common/commandrights.h"
#include "common/frmdateentry.h"
#include "common/hospitalsettings.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "platform/forms/boundary.h"
#include "platform/forms/msgbox.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"
#include "startup/frmmainmenu.h"
#include "startup/reportlaunchersrules.h"

#include <QAction>

// Each control name from launchers::launcherControls() must match an action in the window; the
// lambda captures the name by value, so every action runs its own launcher. A name with no action
// fails the assertion in debug builds and is skipped in release builds.
void frmMainMenu::wireReportLaunchers() {
    for (const QString& control : launchers::launcherControls()) {
        QAction* item = findChild<QAction*>(control);
        Q_ASSERT(item);
        if (item)
            forms::on(item, &QAction::triggered, this, [this, control] { runReportLauncher(control); });
    }
}

// The launcher's steps in their order: the right, the period, the file test, then the report opened,
// offered for export and shown.
void frmMainMenu::runReportLauncher(const QString& control) {
    const HospitalSettings& hs = settings();
    // The launcher depends on both the control and the site's client name, so a control may have
    // no launcher at a given site; then the click does nothing.
    const auto launcher = launchers::launcherFor(control, hs.ClientName);
    if (!launcher)
        return;
    // The right is checked before the period prompt, so a user without it never sees the date
    // dialog.
    if (!commands::mayRun(launcher->command))
        return;
    SessionState& s = session();
    if (launcher->datePrompt) {
        frmDateEntry::instance().exec();
        // The date dialog shows a cancel by leaving "CANCEL" in the session's start date, so this
        // check reads the session after exec() returns.
        if (s.ReportStartDate == QLatin1String("CANCEL"))
            return;
    }
    const QString path = reports::programFolder() + launcher->reportFile;
    // The file is tested only when the launcher asks for it; otherwise a missing report file shows
    // up later, when the report is opened.
    if (launcher->fileTest && !modMain::FileExists(path)) {
        forms::msgBox(launchers::missingFileMessage(path), forms::Buttons::Ok, forms::Icon::Critical,
                      launchers::missingFileTitle(forms::programTitle(), QStringLiteral(PULMO_VERSION)));
        return;
    }
    launchers::Answers answers;
    answers.start = s.ReportStartDate;
    answers.end = s.ReportEndDate;
    answers.company = hs.Company;
    answers.address1 = hs.Address1;
    // With no current user, the user answer is an empty string rather than a null dereference.
    answers.user = s.CurrentUser ? s.CurrentUser->employeename() : QString();
    answers.clientName = hs.ClientName;

    // The launch copies only what launchReport needs; the parameter values come from valuesFor,
    // which matches the answers to the launcher's prompts.
    mainmenu::ReportLaunch launch;
    launch.reportFile = launcher->reportFile;
    launch.database = launchers::reportDatabase();
    launch.parameters = launchers::valuesFor(*launcher, answers);
    launch.title = launcher->title;
    launch.offerExport = launcher->offerExport;
    launch.atDatabase = launcher->atDatabase;
    launchReport(launch);
}

void frmMainMenu::mnuPending_Click() {
    // Opens the pending requests' window beside the main window without checking any right.
    openers::communications().show(openers::Showing::Modeless);
}

void frmMainMenu::mnuPharma_Click() {
    if (commands::mayRun(commands::Command::PharmacyRequest))
        openers::pharmacyRequest().show(openers::Showing::Modeless);
}

void frmMainMenu::mnuCSR_Click() {
    if (commands::mayRun(commands::Command::SupplyRequest))
        openers::supplyRequest().show(openers::Showing::Modeless);
}
