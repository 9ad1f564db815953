// The dispatcher of the button bar: each item's access right, its refusal and its action; the report
// launches; the windows the menu bar opens itself.

#include "common/commandrights.h"
#include "common/connections.h"
#include "common/frmdateentry.h"
#include "common/frmpassentry.h"
#include "common/hospitalsettings.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "patients/chargegates.h"
#include "patients/patientsearch.h"
#include "platform/compat/vbdates.h"
#include "platform/db/dberror.h"
#include "platform/forms/clock.h"
#include "platform/forms/msgbox.h"
#include "platform/reports/exporting.h"
#include "platform/reports/modmain.h"
#include "startup/frmmainmenu.h"
#include "startup/frmmainmenuqueries.h"
#include "startup/frmstandby.h"
#include "ui_frmmainmenu.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QToolButton>

// Every report launch passes here, so the switch to the report engine (modMain::OpenReport and
// modMain::ShowReport, with the census refresh and the export offer first) happens in one place. The
// engine's own refusals (a missing file, a bad definition) are said under the report's title; a
// database failure goes to the handler's boundary.
void frmMainMenu::launchReport(const mainmenu::ReportLaunch& launch) {
    try {
        if (!launch.refreshProcedure.isEmpty())
            session().SharedConnection->call(launch.refreshProcedure, launch.refreshParameters);
        const QString path = reports::resolvePath(reports::programFolder() + launch.reportFile);
        if (launch.atDatabase)
            modMain::OpenReportAtDatabase(path, launch.database, launch.parameters);
        else
            modMain::OpenReport(path, launch.database, launch.parameters);
        if (launch.offerExport && reports::CurrentReport())
            reports::offerExport(*reports::CurrentReport(), path);
        modMain::ShowReport(launch.groupTree, launch.title, launch.printDirectly);
    } catch (const reports::ReportError& e) {
        forms::msgBox(e.message(), forms::Buttons::Ok, forms::Icon::Critical, launch.title);
    }
}

void frmMainMenu::runCensus(const mainmenu::ReportLaunch& launch) {
    launchReport(launch);
}

void frmMainMenu::runTransactionReport() {
    // The options window (dates, patient group, exam) answers through the session's report values; where
    // it is not there to answer, nothing was chosen, and no report runs on the values of an earlier prompt.
    const bool answers = openers::dailyReport().isProvided();
    openers::dailyReport().show();
    const SessionState& s = session();
    if (!answers || s.ReportStartDate == QLatin1String("CANCEL"))
        return;
    const HospitalSettings& hs = settings();
    launchReport(mainmenu::transactionReport(
        {s.ReportStartDate, s.ReportEndDate, s.ReportPatientGroup, s.ReportExamCode, s.ReportPerExam}, hs.ClientName,
        hs.Company, hs.Address1));
}

void frmMainMenu::runStatisticalReport() {
    frmDateEntry::instance().exec();
    const SessionState& s = session();
    if (s.ReportStartDate == QLatin1String("CANCEL"))
        return;
    launchReport(mainmenu::statisticalReport(s.ReportStartDate, s.ReportEndDate, settings().Company));
}

void frmMainMenu::popUp(QMenu* menu) {
    if (!menu)
        return;
    // Opened from the keyboard (the item holds it and the pointer is not on it), the pop-up shows below its
    // item with its first entry marked, where the user's eyes are; a click shows it at the pointer.
    const QToolButton* item = m_keyboardItem;
    if (!item || !item->isVisible()) {
        menu->popup(QCursor::pos());
        return;
    }
    QAction* first = nullptr;
    for (QAction* a : menu->actions()) {
        if (a->isVisible() && a->isEnabled() && !a->isSeparator()) {
            first = a;
            break;
        }
    }
    menu->popup(item->mapToGlobal(QPoint(0, item->height())));
    if (first)
        menu->setActiveAction(first);
}

void frmMainMenu::RunSubMenu(int index) {
    const auto& groups = mainmenu::groups();
    if (m_openGroup < 0 || m_openGroup >= groups.size() || index < 0 || index >= groups[m_openGroup].items.size())
        return;
    const mainmenu::Item& item = groups[m_openGroup].items[index];
    const QString site = settings().ClientName.trimmed().toUpper();
    const bool green = mainmenu::isGreenSite(site);
    auto allowed = [&] { return item.command && commands::mayRun(*item.command); };

    switch (m_openGroup * 10 + index) {
    case 0:
        if (allowed())
            openers::assessment().show();
        break;
    case 1:
        if (allowed())
            OpenChargeEntry();
        break;
    case 2:
        if (allowed())
            openers::inPatientList().show();
        break;
    case 3:
        if (allowed())
            OpenDischargeNotice();
        break;
    case 4:
        if (allowed())
            openers::pharmacyRequest().show();
        break;
    case 5:
        if (allowed())
            openers::supplyRequest().show();
        break;
    case 10: // Result Entry: the work list of requests awaiting a result
        if (allowed()) {
            session().CancelMode = false;
            openers::resultEntry().show();
        }
        break;
    case 11:
        if (allowed())
            openers::resultInquiry().show();
        break;
    case 20: // Request Cancellation: the same work list, for cancelling
        if (allowed()) {
            session().CancelMode = true;
            openers::resultEntry().show();
        }
        break;
    case 21:
        if (allowed())
            openers::rePrinting().show();
        break;
    case 22:
        if (allowed())
            openers::patientLedger().show();
        break;
    case 23:
        if (allowed())
            runCensus(mainmenu::censusByStation(Clock::today()));
        break;
    case 24:
        if (allowed())
            runCensus(mainmenu::allPatientCensus(Clock::today()));
        break;
    case 25:
        if (allowed())
            openers::receivableSearch().show();
        break;
    case 30: // Audit Report: its menu items ask their own rights at the sites that pop it up
        if (green)
            popUp(m_menus.value(QStringLiteral("mnuAuditReport")));
        else if (allowed())
            runTransactionReport();
        break;
    case 31:
        if (!allowed())
            break;
        if (green)
            popUp(m_menus.value(QStringLiteral("mnuStat")));
        else
            runStatisticalReport();
        break;
    case 32:
        if (allowed())
            popUp(m_menus.value(QStringLiteral("mnuReportMonthly")));
        break;
    case 33:
        if (allowed())
            popUp(m_menus.value(QStringLiteral("mnuReport")));
        break;
    case 34:
        if (allowed())
            openers::assessmentList().show();
        break;
    case 35:
        if (allowed())
            openers::pharmacyStatus().show();
        break;
    case 36:
        if (allowed())
            openers::supplyStatus().show();
        break;
    case 40:
        if (forms::msgBox(QStringLiteral("Are you sure you want to exit the program?"), forms::Buttons::YesNo,
                          forms::Icon::Question, QStringLiteral("Message")) == forms::Answer::Yes)
            close();
        break;
    case 41: {
        frmPassEntry& gate = frmPassEntry::instance();
        gate.exec();
        if (gate.CanAccess())
            openers::userRights().show();
        else
            forms::msgBox(commands::refusalText(commands::Refusal::AccessDenied), forms::Buttons::Ok,
                          forms::Icon::Critical);
        break;
    }
    default:
        break;
    }
}

void frmMainMenu::OpenChargeEntry() {
    clsOutpatientSearch search;
    if (!search.ValidatePatient(QString()))
        return;
    if (chargegates::isClosedBillToday(search.BillingDate(), search.AdmDate(), Clock::today())) {
        chargegates::showRefusal(chargegates::Refusal::ClosedVisit);
        return;
    }
    openers::OutRequestMembers& out = openers::outRequest().members();
    out.IdNumber = search.IdNumber();
    out.CashBasis = false;
    out.CashOrNum = QString();
    out.CashPrice = 0.0;
    out.NurseCommnunication = false;
    out.ShowListPatient = true;
    openers::outRequest().show();
}

void frmMainMenu::OpenDischargeNotice() {
    tmrNotice.stop();
    openers::dischargeNotice().show();
    const openers::DischargeNoticeMembers& notice = openers::dischargeNotice().members();
    if (notice.Valid) {
        openers::clearPatient().members().IDNum = notice.IDNum;
        openers::clearPatient().show();
    }
    tmrNotice_Timer();
}

void frmMainMenu::btnTransaction_Click() {
    if (settings().ClientName.trimmed().toUpper() == QLatin1String("KEPLO"))
        openers::prepaidTransactions().show();
    else
        ui->btnTransaction->setVisible(false);
}

void frmMainMenu::cmdPackage_Click() {
    openers::packageList().show();
}

void frmMainMenu::mnuInRequest_Click() {
    if (commands::mayRun(commands::Command::InPatientRequest))
        openers::inPatientList().show();
}

void frmMainMenu::mnuCancellation_Click() {
    if (!commands::mayRun(commands::Command::RequestCancellation))
        return;
    // The list opens only when some request can still be cancelled.
    if (common::sharedConnection().call(mainmenu::queries::CancellableRequests).isEmpty()) {
        forms::msgBox(QStringLiteral("No Patient Found."), forms::Buttons::Ok, forms::Icon::None,
                      QStringLiteral("Message"));
        return;
    }
    session().CancelMode = true;
    openers::resultEntry().show();
}

void frmMainMenu::mnuCancelResult_Click() {
    if (commands::mayRun(commands::Command::ResultCancellation))
        openers::resultCancellation().show();
}

void frmMainMenu::mnuLedger_Click() {
    if (commands::mayRun(commands::Command::PatientLedger))
        openers::patientLedger().show();
}

void frmMainMenu::mnuLock_Click() {
    frmStandBy::instance().exec();
    // An unlock by another user makes that user the one the window names.
    showCurrentUser();
}

void frmMainMenu::mnuUserLog_Click() {
    frmPassEntry& gate = frmPassEntry::instance();
    gate.exec();
    if (gate.CanAccess())
        openers::userLog().show();
    else
        forms::msgBox(QStringLiteral("You are not authorized to edit USER SETTINGS."), forms::Buttons::Ok,
                      forms::Icon::Information, QStringLiteral("Message"));
}
