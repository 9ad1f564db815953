/*
 * Drives the main window's report launchers through their real menu actions and button-bar
 * dispatcher, per site and per user, and checks what reaches the report viewer. Each test opens a
 * fresh run with openAt and arms a modal-window hook (watch, or answerOptions for the transaction
 * report). The hook answers or cancels the date or options prompt and records the viewer's report
 * file, title and parameter values into a Launched; then the test triggers the item. Meanwhile the
 * ScriptedResponder records and answers message boxes such as the export question and the
 * refusals. HOME and XDG_CONFIG_HOME point into a temporary folder for the whole case, and cleanup
 * ends the run and clears PULMO_REPORTS after each test.
 */
#include "mainwindowrun.h"
#include "support/fixture.h"

#include "admin/windows.h"
#include "common/frmdateentry.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "platform/forms/datebox.h"
#include "platform/forms/clock.h"
#include "platform/forms/modaltest.h"
#include "platform/reports/context.h"
#include "platform/reports/frmreportviewer.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "platform/reports/workbookreader.h"
#include "startup/frmexport.h"
#include "startup/frmmainmenu.h"
#include "startup/windows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using forms::Icon;
using forms::test::ScriptedResponder;
using forms::test::whenModalShown;

namespace {

// What a launcher handed the report viewer, and what it asked on the way.
struct Launched {
    // Counts the frmDateEntry windows seen, whether answered or cancelled, so a test can tell a
    // launcher that prompts from one that skips the prompt or is refused first.
    int datePrompts = 0;
    // Set only when a frmReportViewer shows while a current report exists; a viewer without a
    // report leaves it false.
    bool viewer = false;
    // The report's file name without its folder, so the comparison does not depend on where the
    // Reports folder lies.
    QString file;
    QString title;
    QStringList values;
    // Set by the caller before watch runs; rendering the whole report to text is done only when a
    // test reads it.
    bool keepText = false;
    QString text; // with keepText, the report as the viewer shows it, in plain text
    bool groupTree = false;
};

// Answers the date prompt (or cancels it) and records the viewer that follows it.
void watch(Launched& seen, bool answerDates) {
    // The lambda captures seen by reference, so the Launched must outlive every modal the
    // triggered item shows; each test keeps it on its stack until its checks are done.
    whenModalShown([&seen, answerDates](QWidget* w) {
        if (qobject_cast<frmDateEntry*>(w)) {
            ++seen.datePrompts;
            if (!answerDates) {
                // Escape closes the date prompt as a cancel, which is how
                // cancelledPromptOpensNothing and the refusal tests stop before any viewer.
                QTest::keyClick(w, Qt::Key_Escape);
                return;
            }
            // The hook is registered again before the click that closes the prompt, so a handler
            // is in place for whatever modal that click brings up next: the viewer, or nothing if
            // a message box comes first.
            watch(seen, answerDates);
            // The first date button accepts the prompt with the dates it already holds; with the
            // clock pinned, S and E in the tables both become the pinned day.
            QTest::mouseClick(w->findChild<QPushButton*>("cmdDate_0"), Qt::LeftButton);
            return;
        }
        // A viewer shown without a current report is ignored, so seen.viewer stays false when the
        // engine could not open the file.
        if (qobject_cast<frmReportViewer*>(w) && reports::CurrentReport()) {
            reports::Report& r = *reports::CurrentReport();
            seen.viewer = true;
            seen.file = QFileInfo(r.path()).fileName();
            seen.title = w->windowTitle();
            for (int i = 0; i < r.parameterCount(); ++i)
                seen.values << (r.hasValue(i) ? r.parameterText(i) : QStringLiteral("<none>"));
            if (seen.keepText)
                seen.text = reports::renderText(r);
        }
    });
}

} // namespace

// Each slot opens its own main window through openAt; the _data slots build QTest tables that the
// slot of the same name reads with QFETCH.
class TestReportLaunchers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void launchersHandTheViewerTheirReport_data();
    void launchersHandTheViewerTheirReport();
    void rightSixteenRefusesBeforeThePrompt_data();
    void rightSixteenRefusesBeforeThePrompt();
    void cancelledPromptOpensNothing_data();
    void cancelledPromptOpensNothing();
    void missingReportFileIsSaid_data();
    void missingReportFileIsSaid();
    void exportOffer_data();
    void exportOffer();
    void menusOfTheSites_data();
    void menusOfTheSites();
    void popUpsListTheHiddenMenus();
    void workWindowCommands_data();
    void workWindowCommands();
    void periodPromptOfTheMonthlyReport_data();
    void periodPromptOfTheMonthlyReport();
    void transactionReportThroughTheButtonBar_data();
    void transactionReportThroughTheButtonBar();
    void transactionReportRefusals_data();
    void transactionReportRefusals();

private:
    // Replaces m_fx with a new run for the site and logs in as user. 1001 has every right, 1003
    // has none, and 1002 has rights 1, 3 and 6 only, as the row names of the tests say.
    frmMainMenu& openAt(const QString& site, const QString& user = QStringLiteral("1001"));
    // Owned here so that cleanup can hand it to endRun after each test, whatever the test did.
    std::unique_ptr<testsupport::Fixture> m_fx;
    // Lives for the whole case, so HOME keeps pointing at an existing folder across every test.
    QTemporaryDir m_home;
};

void TestReportLaunchers::initTestCase() {
    mainwindowrun::quicken();
    // Exports land in a documents folder of the test's own.
    qputenv("HOME", m_home.path().toUtf8());
    // On Linux the documents folder can be redirected by a user-dirs file in the config folder;
    // keeping the config folder inside m_home stops the account's own setting from moving exports
    // out of the temporary folder.
    qputenv("XDG_CONFIG_HOME", m_home.filePath("config").toUtf8());
}

void TestReportLaunchers::init() {
    // Each test starts without a fixture; openAt makes the one it uses.
    m_fx.reset();
}

void TestReportLaunchers::cleanup() {
    mainwindowrun::endRun(m_fx);
    // missingReportFileIsSaid and transactionReportRefusals point PULMO_REPORTS at an empty
    // folder; unsetting it here keeps the next test reading the normal Reports folder.
    qunsetenv("PULMO_REPORTS");
}

frmMainMenu& TestReportLaunchers::openAt(const QString& site, const QString& user) {
    // Assigning a new run frees any earlier fixture first, so one test holds one run at a time.
    m_fx = mainwindowrun::newRun(site);
    return mainwindowrun::open(*m_fx, user);
}

void TestReportLaunchers::launchersHandTheViewerTheirReport_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("prompt");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    // S and E the dates the prompt left, C the hospital, A its address, U the user, N the site; "=A" the
    // literal A.
    QTest::addColumn<QStringList>("values");
    // Each row pairs an item at a site with what the viewer must receive. The same item can appear
    // at several sites because a launcher may choose another file, title or parameter list per
    // site, as with mnuMonthRepMonth at ZAQ and DEMO.
    struct Row {
        const char* site;
        const char* item;
        bool prompt;
        const char* file;
        const char* title;
        QStringList values;
    };
    const QList<Row> rows = {
        {"GLIBOX", "mnuProcedureStatistical", true, "StatisticalReport.rpt", "Statistical Report", {"S", "E", "C", "A", "U"}},
        {"GLIBOX", "mnuMedsStat", true, "StatisticalReportMedsSupplies.rpt", "Statistical Report", {"S", "E", "C", "A", "U"}},
        {"DEMO", "mnuInPatient", true, "IncomeReport_Newer.rpt", "In-Patient Income Report", {"S", "E", "PA", "C", "A"}},
        {"DEMO", "mnuOutPatient", true, "IncomeReport_OPDNewer.rpt", "Out-Patient Income Report", {"S", "E", "PA", "C", "A"}},
        {"DEMO", "mnuABGMonth", true, "PulmoMonthly.rpt", "ABG Daily Report", {"S", "E", "<none>", "<none>", "<none>", "<none>"}},
        {"DEMO", "mnuABGDaily", true, "ABGMonthlyReport.rpt", "ABG Monthly Report", {"S", "E", "C", "A", "U"}},
        {"DEMO", "mnuProcedureStat", true, "StatisticalReport.rpt", "Statistical Report", {"S", "E", "C", "A", "U"}},
        {"DEMO", "mnuMedsSuppliesDaily", true, "PulmoMonthlyINV.rpt", "ABG Monthly Report", {"S", "E", "C", "A"}},
        {"DEMO", "mnuMedsSuppliesStat", true, "StatisticalReportMedsSupplies.rpt", "Statistical Report", {"S", "E", "C", "A", "U"}},
        {"DEMO", "mnuDoctorContribution", true, "DoctorsContribution.rpt", "Doctor Contribution Report",
         {"C", "A", "Pulmonary Department", "S", "E"}},
        {"DEMO", "mnuABGReport", true, "PulmoResultABGMonthly.rpt", "Monthly Report", {"S", "E", "C", "A"}},
        {"QVLB", "mnuInSummary", true, "PulmoMonthlyReport_InPatient.rpt", "In Patient Summary Report", {"S", "E", "C", "A"}},
        {"QVLB", "mnuOutSummary", true, "PulmoMonthlyReport_OutPatient.rpt", "Out Patient Summary Report", {"S", "E", "C", "A"}},
        {"QVLB", "mnuCashSummary", true, "PulmoMonthlyReport_Cash.rpt", "Cash Patient Summary Report", {"S", "E", "C", "A"}},
        {"QVLB", "mnuPrepaid", true, "PulmoMonthlyReport_Prepaid.rpt", "In Patient Summary Report", {"S", "E", "C", "A"}},
        {"QVLB", "menuRental", true, "RentalReport.rpt", "Rental Report", {"C", "A", "S", "E", "U"}},
        {"DEMO", "mnuMonthlyReportSupplies", true, "PulmoMonthlyINV.rpt", "Monthly Report Supplies", {"S", "E", "C", "A"}},
        {"DEMO", "mnuStockCard", false, "StockCardReportSummary.rpt", "Stocks On Hand Report", {"C", "A"}},
        {"DEMO", "mnuCharge", false, "PulmoDailyIncomeReport.RPT", "Daily Income Report (CHARGE PATIENTS)",
         {"=A", "<none>", "<none>", "<none>"}},
        {"DEMO", "mnuCash", false, "PulmoDailyIncomeReport.RPT", "Daily Income Report (CHARGE PATIENTS)",
         {"=B", "<none>", "<none>", "<none>"}},
        {"YOP", "mnuCharge", true, "PulmoDailyIncomeReport.RPT", "Daily Income Report (CHARGE PATIENTS)", {"=A", "S", "E", "U"}},
        {"YOP", "mnuCash", true, "PulmoDailyIncomeReport.RPT", "Daily Income Report (CHARGE PATIENTS)", {"=B", "S", "E", "U"}},
        {"YOP", "mnuAll", true, "PulmoDailyIncomeReport.RPT", "Daily Income Report (ALL PATIENTS)", {"=C", "S", "E", "U"}},
        {"DEMO", "mnuCommission", true, "CommissionReport.rpt", "COMMISSION REPORT", {"S", "E", "A", "C"}},
        {"DEMO", "mnuMonthDiagnostic", true, "ReportStatistical.rpt", "INCOME REPORT", {"S", "E", "PA", "A", "C"}},
        {"ZAQ", "menuIncomeReportDetailed", true, "IncomeReport_Detailed.RPT", "Monthly Report", {"S", "E", "PA", "C", "A"}},
        {"DEMO", "menuIncomeReportDetailed", true, "ReportIncome.rpt", "INCOME REPORT", {"S", "E", "PA", "A", "C"}},
        {"DEMO", "menuIncomeReportSummary", true, "IncomeReport_Summary.RPT", "Monthly Report", {"S", "E", "PA", "C", "A"}},
        {"ZAQ", "mnuMonthRepMonth", true, "PulmoMonthly.rpt", "Monthly Report", {"S", "E", "C", "<none>", "<none>", "<none>"}},
        {"DEMO", "mnuMonthRepMonth", true, "PulmoMonthly.rpt", "Monthly REPORT", {"S", "E", "PA", "A", "C", "N"}},
        {"DEMO", "mnuPharmaRequest", true, "rptStatusReport.rpt", "Pharmacy Request Report", {"S", "E", "C"}},
        {"ZAQ", "mnuABGExam", true, "CensusReport_Exams.RPT", "Monthly Report", {"S", "E", "C", "A", "U"}},
        {"ZAQ", "mnuProcedureCensus", true, "CensusReport_Procedures.RPT", "Monthly Report", {"S", "E", "C", "A", "U"}},
        {"ZAQ", "mnuSuppliesCensus", true, "CensusReport_Supplies.RPT", "Monthly Report", {"S", "E", "C", "A", "U"}},
        {"DEMO", "mnuPromissory", true, "PromissoryNote.RPT", "Monthly Report", {"S", "E", "C"}},
        {"DEMO", "mnuStation", true, "DailyRequestByStations.rpt", "Daily Requests from Stations Report",
         {"S", "E", "PA", "C", "A"}},
    };
    // The row name joins item and site, so mnuCharge at DEMO and at YOP stay two rows with
    // distinct names.
    for (const Row& r : rows)
        QTest::addRow("%s at %s", r.item, r.site) << QString::fromLatin1(r.site) << QString::fromLatin1(r.item)
                                                  << r.prompt << QString::fromLatin1(r.file)
                                                  << QString::fromLatin1(r.title) << r.values;
}

// Each item through the real menu: the date prompt answered, the export question (where there is one)
// answered No, and the viewer seen with the report file, its title and the values in their order.
void TestReportLaunchers::launchersHandTheViewerTheirReport() {
    QFETCH(QString, site);
    QFETCH(QString, item);
    QFETCH(bool, prompt);
    QFETCH(QString, file);
    QFETCH(QString, title);
    QFETCH(QStringList, values);
    // Built before the window opens, so message boxes raised while the window loads are recorded
    // too; r.clear() drops them before the launch.
    ScriptedResponder r;
    frmMainMenu& w = openAt(site);
    // Pinned after the window opens, so the launch sees the pinned time: the date prompt starts on
    // that day, and S and E both resolve to it.
    ClockPin pin(QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
    r.clear();
    // The export question, where a launcher asks it, is answered No, so no file is written and the
    // viewer still opens.
    r.answer(forms::Answer::No);
    Launched seen;
    watch(seen, true);
    // The triggered launcher runs its modal windows within this call, and the hooks answer them
    // there, so seen is complete when trigger returns.
    w.findChild<QAction*>(item)->trigger();

    // The expected dates are the pinned day in MM/dd/yyyy form. C, A, U and N read the same
    // settings and session the launchers read, so the table holds no site-specific text.
    const QHash<QString, QString> meaning = {{"S", "03/16/2026"},
                                             {"E", "03/16/2026"},
                                             {"C", settings().Company},
                                             {"A", settings().Address1},
                                             {"U", session().CurrentUser->employeename()},
                                             {"N", settings().ClientName}};
    QStringList expected;
    for (const QString& v : values)
        expected << (v.startsWith(u'=') ? v.mid(1) : meaning.value(v, v));
    // Rows with prompt false (mnuStockCard, and mnuCharge and mnuCash at DEMO) must reach the
    // viewer with no date prompt at all.
    QCOMPARE(seen.datePrompts, prompt ? 1 : 0);
    QVERIFY(seen.viewer);
    // Compared in lower case because the launchers use both ".rpt" and ".RPT" endings.
    QCOMPARE(seen.file.toLower(), file.toLower());
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.values, expected);
    const QStringList asked = r.texts();
    // The export question is the only message box allowed; any other, such as a refusal or an
    // error, fails the row and shows all texts joined by "|".
    QVERIFY2(asked.isEmpty() || asked == QStringList{"Do you wish to export the report?"}, qPrintable(asked.join(u'|')));
}

void TestReportLaunchers::rightSixteenRefusesBeforeThePrompt_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("refused");
    for (const char* item : {"mnuCommission", "mnuMonthDiagnostic", "menuIncomeReportDetailed", "menuIncomeReportSummary",
                             "mnuMonthRepMonth", "mnuPharmaRequest", "mnuABGExam", "mnuProcedureCensus",
                             "mnuSuppliesCensus", "mnuPromissory"})
        QTest::addRow("%s, no rights", item) << QString::fromLatin1(item) << "1003" << true;
    // User 1002 holds rights 1, 3 and 6 but not 16, so the Monthly Report launcher still refuses.
    QTest::newRow("Monthly Report, rights 1, 3, 6") << "mnuMonthRepMonth" << "1002" << true;
    // The "Reports" menu's other launchers ask the right the "Monthly Report" button asks before it pops
    // the same menu up: no road to these reports goes round it.
    QTest::newRow("Requests From Stations, no rights") << "mnuStation" << "1003" << true;
    // mnuProcedureStat is checked both ways, so the refusal is shown to come from the right and
    // not from the item.
    QTest::newRow("Statistical, no rights") << "mnuProcedureStat" << "1003" << true;
    // The only row that must reach the prompt; it proves the check lets a user with right 16
    // through.
    QTest::newRow("Statistical, every right") << "mnuProcedureStat" << "1001" << false;
}

// A user without right 16 is refused with "Access denied" before any date prompt; with it, the launcher
// goes on to the prompt.
void TestReportLaunchers::rightSixteenRefusesBeforeThePrompt() {
    QFETCH(QString, item);
    QFETCH(QString, user);
    QFETCH(bool, refused);
    ScriptedResponder r;
    frmMainMenu& w = openAt(QStringLiteral("DEMO"), user);
    r.clear();
    Launched seen;
    // The date prompt is cancelled, so a launcher that is not refused stops at the prompt and
    // never opens a viewer.
    watch(seen, false);
    w.findChild<QAction*>(item)->trigger();
    if (!refused) {
        QCOMPARE(seen.datePrompts, 1);
        // With the right held and the prompt cancelled, no message box may appear: cancelling is
        // silent.
        QVERIFY(r.prompts().isEmpty());
        return;
    }
    // Lets pending events run, so a date prompt shown late after the refusal would still be
    // counted before the checks.
    QTest::qWait(50);
    QCOMPARE(seen.datePrompts, 0);
    QCOMPARE(r.texts(), QStringList{"Access denied"});
    // The refusal must be a critical box with only an OK button, not just a box with the right
    // text.
    QCOMPARE(r.last().icon, Icon::Critical);
    QCOMPARE(r.last().buttons, forms::Buttons::Ok);
}

void TestReportLaunchers::cancelledPromptOpensNothing_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("item");
    // The rows cover each path a launcher can take before its prompt: none, the right check and
    // file test, the export offer, and the YOP daily income launcher.
    QTest::newRow("plain") << "DEMO" << "mnuABGReport";
    QTest::newRow("with the right and the file test") << "DEMO" << "mnuMonthRepMonth";
    QTest::newRow("with the export offer") << "ZAQ" << "mnuABGExam";
    QTest::newRow("daily income at YOP") << "YOP" << "mnuAll";
}

void TestReportLaunchers::cancelledPromptOpensNothing() {
    QFETCH(QString, site);
    QFETCH(QString, item);
    ScriptedResponder r;
    frmMainMenu& w = openAt(site);
    r.clear();
    Launched seen;
    watch(seen, false);
    w.findChild<QAction*>(item)->trigger();
    QCOMPARE(seen.datePrompts, 1);
    // A cancelled prompt leaves "CANCEL" as the session's start date, and the launchers test that
    // value to stop; the check shows the prompt was closed that way and not accepted.
    QCOMPARE(session().ReportStartDate, QStringLiteral("CANCEL"));
    // Lets queued events run, so a viewer opened after the cancel would still be caught by the
    // checks below.
    QTest::qWait(50);
    QVERIFY(!seen.viewer);
    QVERIFY(!reports::CurrentReport());
    // Cancelling must not raise any message box; the export question in particular must come after
    // the prompt, never before it.
    QVERIFY2(r.prompts().isEmpty(), qPrintable(r.texts().join(u'|')));
}

void TestReportLaunchers::missingReportFileIsSaid_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("item");
    // A row with a file expects the launcher's own message naming that file; a row without one
    // expects the engine's error, checked only by its title.
    QTest::addColumn<QString>("file"); // empty: the launcher tests no file, the engine refuses it
    QTest::addColumn<QString>("title");
    QTest::newRow("Commission Report") << "DEMO" << "mnuCommission" << "CommissionReport.rpt" << "";
    QTest::newRow("Monthly Report") << "DEMO" << "mnuMonthRepMonth" << "PulmoMonthly.rpt" << "";
    QTest::newRow("Requests From Stations") << "DEMO" << "mnuStation" << "DailyRequestByStations.rpt" << "";
    QTest::newRow("Monthly Report at ZAQ, no file test") << "ZAQ" << "mnuMonthRepMonth" << "" << "Monthly Report";
    QTest::newRow("plain launcher") << "DEMO" << "mnuABGReport" << "" << "Monthly Report";
}

// With the Reports folder empty, a launcher with the file test says which file is missing and opens
// nothing; the others meet the engine's refusal, said under the report's title, and the window stays.
void TestReportLaunchers::missingReportFileIsSaid() {
    QFETCH(QString, site);
    QFETCH(QString, item);
    QFETCH(QString, file);
    QFETCH(QString, title);
    // Lives until the test ends, so PULMO_REPORTS points at an existing empty folder while the
    // launcher runs.
    QTemporaryDir program;
    QVERIFY(QDir(program.path()).mkdir(QStringLiteral("Reports")));
    // Set before openAt, so the run that the test opens looks for reports in the empty folder.
    qputenv("PULMO_REPORTS", program.filePath(QStringLiteral("Reports")).toUtf8());
    ScriptedResponder r;
    frmMainMenu& w = openAt(site);
    r.clear();
    Launched seen;
    // The date prompt is answered so the launcher reaches its file test or the engine; only then
    // can the missing file be reported.
    watch(seen, true);
    w.findChild<QAction*>(item)->trigger();
    QCOMPARE(seen.datePrompts, 1);
    QVERIFY(!seen.viewer);
    QVERIFY(!reports::CurrentReport());
    // Exactly one message box: either the file test stops the launcher, or the engine's error is
    // shown once. A second box, such as the export question, would fail here.
    QCOMPARE(r.prompts().size(), 1);
    QCOMPARE(r.last().icon, Icon::Critical);
    if (file.isEmpty()) {
        QCOMPARE(r.last().title, title);
    } else {
        // The path in the text is built with backslashes on every platform:
        // reports::programFolder(), then "\Reports\", then the file, whatever PULMO_REPORTS points
        // at.
        QCOMPARE(r.last().text, QStringLiteral("The file ") + reports::programFolder() + QStringLiteral("\\Reports\\") +
                                    file + QStringLiteral(" does not exists. Please inform Technical Support."));
        const QStringList version = QStringLiteral(PULMO_VERSION).split(u'.');
        // The title keeps only the first two parts of PULMO_VERSION; a version "a.b.c" gives the
        // program title, a space, and "a.b".
        QCOMPARE(r.last().title, forms::programTitle() + u' ' + version.value(0) + u'.' + version.value(1));
    }
    // The main window must still be shown after the error; the failed launch must not close it.
    QVERIFY(w.isVisible());
}

void TestReportLaunchers::exportOffer_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("item");
    // The base is the report file's name without its extension; the export adds the time and
    // ".xlsx" after it.
    QTest::addColumn<QString>("base"); // the exported file's name before its time stamp; empty: no offer
    QTest::addColumn<forms::Answer>("answer");
    QTest::newRow("ABG Exam census, yes") << "ZAQ" << "mnuABGExam" << "CensusReport_Exams" << forms::Answer::Yes;
    QTest::newRow("ABG Exam census, no") << "ZAQ" << "mnuABGExam" << "CensusReport_Exams" << forms::Answer::No;
    QTest::newRow("Monthly Report at ZAQ") << "ZAQ" << "mnuMonthRepMonth" << "PulmoMonthly" << forms::Answer::Yes;
    // mnuMonthRepMonth offers the export only at ZAQ, and menuIncomeReportDetailed likewise; at
    // DEMO these rows expect no question and no file.
    QTest::newRow("Monthly Report elsewhere") << "DEMO" << "mnuMonthRepMonth" << "" << forms::Answer::Yes;
    QTest::newRow("Summary income, every site") << "DEMO" << "menuIncomeReportSummary" << "IncomeReport_Summary"
                                                << forms::Answer::Yes;
    QTest::newRow("Detailed income elsewhere") << "DEMO" << "menuIncomeReportDetailed" << "" << forms::Answer::Yes;
    QTest::newRow("Detailed income at ZAQ") << "ZAQ" << "menuIncomeReportDetailed" << "IncomeReport_Detailed"
                                            << forms::Answer::Yes;
}

// The launchers that offer the export ask before the viewer opens; Yes writes the opened report into the
// documents folder under the report's name and the time, No writes nothing; the viewer opens either way.
void TestReportLaunchers::exportOffer() {
    QFETCH(QString, site);
    QFETCH(QString, item);
    QFETCH(QString, base);
    QFETCH(forms::Answer, answer);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The deletion below is safe to run only because the documents folder resolves under the
    // temporary HOME; if it did not, the test stops before deleting anything.
    QVERIFY(folder.startsWith(m_home.path()));
    // Starts from a missing folder, so the listing afterwards holds only what this launch wrote.
    QDir(folder).removeRecursively();
    ScriptedResponder r;
    frmMainMenu& w = openAt(site);
    // Pinned after the window opens, so the export's time stamp comes from this pinned clock.
    ClockPin pin(QDateTime(QDate(2023, 3, 3), QTime(14, 5, 9)));
    r.clear();
    r.answer(answer);
    Launched seen;
    watch(seen, true);
    w.findChild<QAction*>(item)->trigger();
    // The viewer must open whether the export was taken or declined.
    QVERIFY(seen.viewer);
    const QStringList written = QDir(folder).entryList(QDir::Files);
    if (base.isEmpty()) {
        // A launcher without the offer must raise no message box and write nothing, even with the
        // responder set to answer Yes.
        QVERIFY2(r.prompts().isEmpty(), qPrintable(r.texts().join(u'|')));
        QVERIFY(written.isEmpty());
        return;
    }
    QCOMPARE(r.prompts().first().text, QStringLiteral("Do you wish to export the report?"));
    QCOMPARE(r.prompts().first().title, QStringLiteral("Export Report to Disk"));
    if (answer == forms::Answer::No) {
        QCOMPARE(r.prompts().size(), 1);
        QVERIFY(written.isEmpty());
        return;
    }
    // The name is the base, then the pinned date and time as year.month.day.hour.minute.second
    // with two-digit fields, then ".xlsx".
    const QString name = base + QStringLiteral(".2023.03.03.14.05.09.xlsx");
    QCOMPARE(written, QStringList{name});
    // The success message gives the full path in the platform's native separators, and it is the
    // last box, after the export question.
    QCOMPARE(r.last().text, QStringLiteral("Report was successfully exported to ") +
                                QDir::toNativeSeparators(QDir(folder).filePath(name)));
    QCOMPARE(r.last().title, QStringLiteral("Information"));
    QCOMPARE(r.last().icon, Icon::Information);
}

void TestReportLaunchers::menusOfTheSites_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QStringList>("bar");
    // Only visible actions are listed, so items that a site hides, such as "Monthly Census Report"
    // outside ZAQ, must not appear.
    QTest::addColumn<QStringList>("reports"); // what "Reports" lists, separators as "-"
    const QStringList plainBar{"Reports", "User Log", "Others", "File Maintenance"};
    QTest::newRow("a site without rules of its own")
        << "DEMO" << plainBar
        << QStringList{"Monthly Report", "Income Report", "Monthly ABG Report", "Pulmonary Monthly Report Supplies",
                       "Requests From Stations", "Pulmonary On-Hand Stockcard Report", "-", "Patient Ledger"};
    // ZAQ's bar shows "AuditReport" where the other sites show "Reports"; that menu is still
    // reachable through the dispatcher, as popUpsListTheHiddenMenus checks.
    QTest::newRow("ZAQ") << "ZAQ" << QStringList{"AuditReport", "User Log", "Others", "File Maintenance"}
                         << QStringList{"Monthly Report", "Income Report", "Monthly Census Report",
                                        "Requests From Stations", "Pulmonary On-Hand Stockcard Report", "-",
                                        "Patient Ledger"};
    QTest::newRow("GLIBOX") << "GLIBOX" << plainBar
                            << QStringList{"Procedures", "Medicines and Supplies", "-", "Monthly ABG Report",
                                           "Pulmonary Monthly Report Supplies", "Requests From Stations",
                                           "Pulmonary On-Hand Stockcard Report", "-", "Patient Ledger"};
    QTest::newRow("QVLB") << "QVLB" << plainBar
                          << QStringList{"Monthly Report", "Income Report", "Monthly ABG Report",
                                         "Pulmonary Summary Report", "Equipment Rental Report",
                                         "Pulmonary Monthly Report Supplies", "Requests From Stations",
                                         "Pulmonary On-Hand Stockcard Report", "-", "Patient Ledger"};
}

// The bar and the Reports menu as each site sees them once the window has loaded.
void TestReportLaunchers::menusOfTheSites() {
    QFETCH(QString, site);
    QFETCH(QStringList, bar);
    QFETCH(QStringList, reports);
    ScriptedResponder r;
    frmMainMenu& w = openAt(site);
    // Invisible actions are skipped, so hidden separators and items do not shift the compared
    // list.
    auto shown = [](const QList<QAction*>& actions) {
        QStringList out;
        for (QAction* a : actions) {
            if (a->isVisible())
                out << (a->isSeparator() ? QStringLiteral("-") : a->iconText()); // as it shows, its key unmarked
        }
        return out;
    };
    QCOMPARE(shown(w.menuBar()->actions()), bar);
    // Read from the menu object and not from the bar, so the check holds at ZAQ, where this menu
    // is not on the bar.
    QCOMPARE(shown(w.findChild<QMenu*>("mnuReportMonthly")->actions()), reports);
    // mnuPromissory is hidden at every site in the table, yet launchersHandTheViewerTheirReport
    // still reaches it by triggering the action directly.
    QVERIFY(!w.findChild<QAction*>("mnuPromissory")->isVisible());
    // The "All Patients" daily income item shows only at YOP.
    QCOMPARE(w.findChild<QAction*>("mnuAll")->isVisible(), site == u"YOP");
}

// The dispatcher's pop-ups list the hidden menus' items, and an item chosen there runs its launcher.
void TestReportLaunchers::popUpsListTheHiddenMenus() {
    ScriptedResponder r;
    frmMainMenu& w = openAt(QStringLiteral("ZAQ"));
    // Button 3 of the main button bar selects the group whose sub-buttons fltSubMenu_Click then
    // pops up as menus.
    w.cmdMainMenu_Click(3);
    w.fltSubMenu_Click(2); // Monthly Report: "Reports", off the bar at this site
    auto* reportsMenu = w.findChild<QMenu*>("mnuReportMonthly");
    // Polls until the menu shows or the shared window timeout passes, since the pop-up may appear
    // after the click returns.
    QTRY_VERIFY_WITH_TIMEOUT(reportsMenu->isVisible(), forms::test::windowWaitMs());
    // At ZAQ the pop-up holds the census submenu, matching the Reports list that menusOfTheSites
    // expects for that site.
    QVERIFY(reportsMenu->actions().contains(w.findChild<QMenu*>("mnuCensus")->menuAction()));
    // Hidden before the next pop-up, so the two menus are not open together.
    reportsMenu->hide();
    w.fltSubMenu_Click(3); // Daily Income Report: hidden and disabled on the bar
    auto* daily = w.findChild<QMenu*>("mnuReport");
    QTRY_VERIFY_WITH_TIMEOUT(daily->isVisible(), forms::test::windowWaitMs());
    // The submenu's own entry is disabled on the bar, yet its items stay enabled, so the pop-up
    // can still run them.
    QVERIFY(!daily->menuAction()->isEnabled());
    QAction* charge = w.findChild<QAction*>("mnuCharge");
    QVERIFY(charge->isEnabled());
    Launched seen;
    watch(seen, true);
    // The item runs its launcher as the menu would; at ZAQ mnuCharge needs no date prompt, so the
    // viewer is recorded within this call.
    charge->trigger();
    daily->hide();
    QVERIFY(seen.viewer);
    QCOMPARE(seen.title, QStringLiteral("Daily Income Report (CHARGE PATIENTS)"));
}

void TestReportLaunchers::workWindowCommands_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("window"); // empty: refused with "Access denied"
    // Pending requests open for every user, even one without rights; the pharmacy and supply rows
    // refuse user 1003.
    QTest::newRow("Pending Request, no rights") << "mnuPending" << "1003" << "communications";
    QTest::newRow("Pharmacy Request Entry") << "mnuPharma" << "1001" << "pharmacy";
    QTest::newRow("CSR Request Entry") << "mnuCSR" << "1001" << "supply";
    QTest::newRow("Pharmacy Request Entry, no rights") << "mnuPharma" << "1003" << "";
    QTest::newRow("CSR Request Entry, no rights") << "mnuCSR" << "1003" << "";
}

// The File Maintenance items open their windows beside the main window: the nurse requests for every user
// and also when none is pending, the pharmacy and supply requests behind right 5, as on the button bar.
void TestReportLaunchers::workWindowCommands() {
    QFETCH(QString, item);
    QFETCH(QString, user);
    QFETCH(QString, window);
    ScriptedResponder r;
    frmMainMenu& w = openAt(QStringLiteral("DEMO"), user);
    QStringList opened;
    // Each opener records its name and whether it was asked to show modeless or modal, in place of
    // the real window.
    auto record = [&opened](const char* name) {
        return [&opened, name](openers::Showing s) {
            opened << QString::fromLatin1(name) + (s == openers::Showing::Modeless ? " modeless" : " modal");
        };
    };
    // The openers are given these recorders after the window opens, so the item triggered below
    // reaches the recorders and not real windows.
    openers::communications().provide(record("communications"));
    openers::pharmacyRequest().provide(record("pharmacy"));
    openers::supplyRequest().provide(record("supply"));
    r.clear();
    w.findChild<QAction*>(item)->trigger();
    if (window.isEmpty()) {
        QVERIFY(opened.isEmpty());
        QCOMPARE(r.texts(), QStringList{"Access denied"});
        return;
    }
    // Exactly one window, and it must be modeless, so the main window stays usable beside it.
    QCOMPARE(opened, QStringList{window + " modeless"});
    QVERIFY2(r.prompts().isEmpty(), qPrintable(r.texts().join(u'|')));
}

void TestReportLaunchers::periodPromptOfTheMonthlyReport_data() {
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<bool>("valid");
    // The pinned day for these rows; "end tomorrow" adds one day to it, which the prompt must
    // refuse as a period ending after today.
    const QDate today(2024, 2, 29);
    QTest::newRow("today to today") << today << today << true;
    QTest::newRow("a month to today") << QDate(2024, 2, 1) << today << true;
    QTest::newRow("end tomorrow") << today << today.addDays(1) << false;
    QTest::newRow("start after the end") << QDate(2024, 2, 10) << QDate(2024, 2, 9) << false;
}

// The monthly report's own period prompt: a period ending after today or starting after its end is
// refused and the prompt stays; a valid one opens the monthly report for that period.
void TestReportLaunchers::periodPromptOfTheMonthlyReport() {
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(bool, valid);
    ScriptedResponder r;
    openAt(QStringLiteral("DEMO"));
    // The pinned clock sets both today, for the validation, and the prompt's starting dates
    // checked in the hook.
    ClockPin pin(QDateTime(QDate(2024, 2, 29), QTime(8, 0)));
    // Registers the startup windows with their openers, so monthlyReportPeriod().show() opens the
    // real period prompt.
    startup::provideWindows();
    r.clear();
    // Answers No to the export question if one comes, so a valid period still opens the viewer
    // without writing a file.
    r.answer(forms::Answer::No);
    Launched seen;
    bool stayed = false;
    whenModalShown([&](QWidget* prompt) {
        QCOMPARE(prompt->windowTitle(), QStringLiteral("Date Entry"));
        // Both dates must start on today before the test changes them.
        QCOMPARE(prompt->findChild<forms::DateBox*>("dtStart")->date(), QDate(2024, 2, 29));
        QCOMPARE(prompt->findChild<forms::DateBox*>("dtEnd")->date(), QDate(2024, 2, 29));
        prompt->findChild<forms::DateBox*>("dtStart")->setDate(start);
        prompt->findChild<forms::DateBox*>("dtEnd")->setDate(end);
        // Armed before OK, so the viewer that a valid period leads to is recorded.
        watch(seen, true);
        QTest::mouseClick(prompt->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        // Read right after OK: an invalid period leaves the prompt open, and Escape then closes it
        // so show() can return.
        stayed = prompt->isVisible();
        if (stayed)
            QTest::keyClick(prompt, Qt::Key_Escape);
    });
    openers::monthlyReportPeriod().show();
    // The prompt stays open exactly for the invalid rows.
    QCOMPARE(stayed, !valid);
    if (!valid) {
        // A refused period gives this single message box and no viewer.
        QCOMPARE(r.texts(), QStringList{"Invalid Report Period..."});
        QVERIFY(!seen.viewer);
        return;
    }
    QVERIFY(seen.viewer);
    QCOMPARE(seen.file.toLower(), QStringLiteral("pulmomonthly.rpt"));
    QCOMPARE(seen.title, QStringLiteral("Pulmo Monthly Report"));
    // Only the first three parameters are checked: the chosen start and end in MM/dd/yyyy form,
    // then the hospital.
    QCOMPARE(seen.values.mid(0, 3), (QStringList{start.toString(QStringLiteral("MM/dd/yyyy")),
                                                 end.toString(QStringLiteral("MM/dd/yyyy")), settings().Company}));
}

// The options of the transaction report as a user fills them in: the period, the exam picked from the list
// and the patient button pressed.
struct TransactionChoice {
    QDate start;
    QDate end;
    QString exam; // the code of the list item to pick; empty: "per Exam/Procedure" left clear
    // The index of the cmdOptions button to press; 3 is the "all patients" choice of the data
    // rows.
    int button = 3;
};

namespace {

// PA001 is a prefix of PA00123, so picking an exam by code must tell the two apart; answerOptions
// matches the code followed by its separator for that reason.
void addExams(db::Connection& c) {
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoKLVExam (KLVExamID, KlvExam, RevenueID) VALUES "
                             "('PA001', 'ARTERIAL BLOOD GAS', 'PA'), ('PA00123', 'PEAK FLOW', 'PA')"));
}

// Charged lines about the period the tests choose (March 1st to 14th): one of each patient group and exam
// inside it, the last at its last second; one a second after it ends, one the day before it starts, and a
// revoked one inside it. Each amount names its line.
void addCharges(db::Connection& c) {
    // Rows 9001 to 9003 are in-patient (I), out-patient (O) and cash (W) lines inside the period,
    // so "all patients" totals 1,100 + 2,030 + 4,005 = 7,135. Row 9004 lies one second after the
    // end, 9005 one second before the start, and 9006 carries status R.
    c.execute(QStringLiteral(
        "INSERT INTO CLINICAL_AREA..tbPulmoMaster (RequestNum, RefNum, HospNum, IDNum, ItemID, RevenueID, Quantity, "
        "Amount, PatientType, transdate, RequestStatus, UserID) VALUES "
        "(9001, 'C0009001PA', 'H9001', '9001', 'PA001', 'PA', 1, 1100, 'I', '2026-03-01 00:00:00', 'X', '1001'), "
        "(9002, 'C0009002PA', 'H9002', '9002B', 'PA00123', 'PA', 1, 2030, 'O', '2026-03-09 10:00:00', 'W', '1001'), "
        "(9003, 'OR0009003', 'W9003', 'CASH', 'PA001', 'PA', 1, 4005, 'W', '2026-03-14 23:59:59', 'X', '1001'), "
        "(9004, 'C0009004PA', 'H9001', '9001', 'PA001', 'PA', 1, 7777, 'I', '2026-03-15 00:00:00', 'X', '1001'), "
        "(9005, 'C0009005PA', 'H9001', '9001', 'PA001', 'PA', 1, 8888, 'I', '2026-02-28 23:59:59', 'X', '1001'), "
        "(9006, 'C0009006PA', 'H9001', '9001', 'PA001', 'PA', 1, 9999, 'I', '2026-03-10 10:00:00', 'R', '1001')"));
}

// Fills in the options window when it shows, and watches what follows it.
void answerOptions(const TransactionChoice& choice, Launched& seen, bool* optionsShown) {
    whenModalShown([choice, &seen, optionsShown](QWidget* w) {
        *optionsShown = w->windowTitle() == QLatin1String("Daily Transaction Report");
        if (!*optionsShown)
            return;
        // Set before any button is pressed, so the period is part of what the chosen button sends.
        w->findChild<forms::DateBox*>("dtpReportDate")->setDate(choice.start);
        w->findChild<forms::DateBox*>("dtpEndDate")->setDate(choice.end);
        if (!choice.exam.isEmpty()) {
            // The exam list is used only with this check box ticked; with no exam given the box
            // stays clear.
            w->findChild<QCheckBox*>("chkOption")->click();
            auto* list = w->findChild<QComboBox*>("cboProcedure");
            for (int i = 0; i < list->count(); ++i) {
                // Matching the code plus "  - " keeps "PA001" from also matching the "PA00123  - "
                // item; among several matches the loop keeps the last.
                if (list->itemText(i).startsWith(choice.exam + QStringLiteral("  - ")))
                    list->setCurrentIndex(i);
            }
        }
        // Armed before the button, so the viewer or message that the button leads to is recorded.
        watch(seen, true);
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdOptions_%1").arg(choice.button)),
                          Qt::LeftButton);
    });
}

} // namespace

void TestReportLaunchers::transactionReportThroughTheButtonBar_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("exam");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("file");
    // The button index as text, then either C or the chosen exam code, then A; the two dates
    // always come first.
    QTest::addColumn<QStringList>("values");  // after the two dates; C the hospital, A its address
    QTest::addColumn<QStringList>("amounts"); // of the lines of addCharges() the report shows, then its total
    QTest::addColumn<bool>("exported");
    QTest::newRow("all patients") << "DEMO"
                                  << "" << 3 << "PulmoMonthlyReport.RPT" << QStringList{"3", "C", "A"}
                                  << QStringList{"1,100.00", "2,030.00", "4,005.00", "7,135.00"} << false;
    QTest::newRow("in-patients") << "DEMO"
                                 << "" << 0 << "PulmoMonthlyReport.RPT" << QStringList{"0", "C", "A"}
                                 << QStringList{"1,100.00"} << false;
    QTest::newRow("one exam of five characters") << "DEMO"
                                                 << "PA001" << 2 << "PulmoMonthlyReport_PerExam.RPT"
                                                 << QStringList{"2", "PA001", "A"} << QStringList{"4,005.00"} << false;
    QTest::newRow("one exam of a longer code") << "QVLB"
                                               << "PA00123" << 1 << "PulmoMonthlyReport_PerExam.RPT"
                                               << QStringList{"1", "PA00123", "A"} << QStringList{"2,030.00"} << false;
    // Only at ZAQ does the report offer the export; the row expects the question and a written
    // workbook.
    QTest::newRow("ZAQ, with the export") << "ZAQ"
                                          << "" << 3 << "PulmoMonthlyReport.RPT" << QStringList{"3", "C", "A"}
                                          << QStringList{"1,100.00", "2,030.00", "4,005.00", "7,135.00"} << true;
}

// Audit Report on the button bar: right 14, the options, then the report of the chosen period, patients
// and exam in its viewer under "Transaction Report", and at site ZAQ the export offered before it. The
// viewer and the workbook show the lines of the period, patients and exam chosen and no other.
void TestReportLaunchers::transactionReportThroughTheButtonBar() {
    QFETCH(QString, site);
    QFETCH(QString, exam);
    QFETCH(int, button);
    QFETCH(QString, file);
    QFETCH(QStringList, values);
    QFETCH(QStringList, amounts);
    QFETCH(bool, exported);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Starts with no documents folder, so the listing below shows only this run's export.
    QDir(folder).removeRecursively();
    ScriptedResponder r;
    frmMainMenu& w = openAt(site);
    // Registers the admin windows so that the dispatcher's Audit Report button opens the real
    // options window.
    admin::provideWindows();
    // The exams and charges are added after the window opens, on the run's own database, so the
    // report reads them and no other test sees them.
    addExams(m_fx->db());
    addCharges(m_fx->db());
    ClockPin pin(QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
    r.clear();
    // Yes answers the export question where one comes; at sites without the offer it has nothing
    // to answer.
    r.answer(forms::Answer::Yes);
    Launched seen;
    seen.keepText = true;
    bool optionsShown = false;
    // The period runs from the first to the fourteenth, so rows 9004 and 9005 fall just outside
    // it.
    answerOptions({QDate(2026, 3, 1), QDate(2026, 3, 14), exam, button}, seen, &optionsShown);
    w.cmdMainMenu_Click(3);
    // Button 3, then sub-button 0, is the Audit Report path of the button bar; the right check and
    // the options window follow from this click.
    w.fltSubMenu_Click(0);

    QVERIFY(optionsShown);
    // On failure the recorded message texts are printed, which names what stopped the viewer.
    QVERIFY2(seen.viewer, qPrintable(r.texts().join(u'|')));
    QCOMPARE(seen.file.toLower(), file.toLower());
    QCOMPARE(seen.title, QStringLiteral("Transaction Report"));
    QStringList expected{"03/01/2026", "03/14/2026"};
    for (const QString& v : values)
        expected << (v == u"C" ? settings().Company : v == u"A" ? settings().Address1 : v);
    QCOMPARE(seen.values, expected);
    // The rendered text must show the chosen period, not only receive it as parameters.
    QVERIFY2(seen.text.contains(QStringLiteral("From 03/01/2026 to 03/14/2026")), qPrintable(seen.text));
    for (const QString& amount : amounts)
        QVERIFY2(seen.text.contains(amount), qPrintable(amount + u'\n' + seen.text));
    // Every seeded amount that the row does not expect must be absent, so the period bounds,
    // patient group, exam and status filters are all checked.
    for (const QString& amount : QStringList{"1,100.00", "2,030.00", "4,005.00", "7,777.00", "8,888.00", "9,999.00"}) {
        if (!amounts.contains(amount))
            QVERIFY2(!seen.text.contains(amount), qPrintable(amount + u'\n' + seen.text));
    }
    const QStringList written = QDir(folder).entryList(QDir::Files);
    if (!exported) {
        QVERIFY2(r.prompts().isEmpty(), qPrintable(r.texts().join(u'|')));
        QVERIFY(written.isEmpty());
        return;
    }
    QCOMPARE(r.prompts().first().text, QStringLiteral("Do you wish to export the report?"));
    // The name uses the pinned clock and the report file's base name, not the exam or patient
    // choice.
    const QString name = QStringLiteral("PulmoMonthlyReport.2026.03.16.09.00.00.xlsx");
    QCOMPARE(written, QStringList{name});
    QCOMPARE(r.last().text, QStringLiteral("Report was successfully exported to ") +
                                QDir::toNativeSeparators(QDir(folder).filePath(name)));
    // Reads the written workbook back to check the numbers it holds, not only the file's name.
    WorkbookReader book;
    QVERIFY(book.read(QDir(folder).filePath(name)));
    QList<double> numbers;
    // Scans rows from 1 through the last and the first 26 columns, collecting every numeric cell
    // regardless of where the report placed it.
    for (int row = 1; row <= book.lastRow(); ++row) {
        for (int column = 0; column < 26; ++column) {
            if (book.cell(row, column).isNumber)
                numbers << book.cell(row, column).number;
        }
    }
    // The three lines of the period and their total of 7,135 must be in the workbook as numbers.
    for (double amount : {1100.0, 2030.0, 4005.0, 7135.0})
        QVERIFY2(numbers.contains(amount), qPrintable(QString::number(amount)));
    // The lines outside the period or revoked must not appear in the workbook either.
    for (double amount : {7777.0, 8888.0, 9999.0})
        QVERIFY2(!numbers.contains(amount), qPrintable(QString::number(amount)));
}

void TestReportLaunchers::transactionReportRefusals_data() {
    QTest::addColumn<QString>("user");
    // Buttons 3 and 4 go through answerOptions; -1 and 5 are handled by their own hooks in the
    // test.
    QTest::addColumn<int>("button"); // the options' button; -1: Esc; 5: All Patients after the connection is lost
    QTest::addColumn<bool>("reportsFolder");
    QTest::addColumn<bool>("optionsShown");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("without right 14") << "1003" << 3 << true << false << QStringList{"Access denied"};
    QTest::newRow("Exit") << "1001" << 4 << true << true << QStringList{};
    QTest::newRow("Esc") << "1001" << -1 << true << true << QStringList{};
    // With the Reports folder empty the engine refuses, and the message is checked by its title,
    // "Transaction Report".
    QTest::newRow("report file missing") << "1001" << 3 << false << true << QStringList{"Transaction Report"};
    // The connection lost while the options were open: the report cannot be read, and says so once.
    QTest::newRow("connection lost") << "1001" << 5 << true << true << QStringList{"*"};
}

// What stops the transaction report: the right refused before the options, the options left, and a report
// the engine cannot open, said under the report's title; no viewer in any case.
void TestReportLaunchers::transactionReportRefusals() {
    QFETCH(QString, user);
    QFETCH(int, button);
    QFETCH(bool, reportsFolder);
    QFETCH(bool, optionsShown);
    QFETCH(QStringList, messages);
    QTemporaryDir program;
    // Only the missing-file row points PULMO_REPORTS at an empty folder; the other rows use the
    // normal reports.
    if (!reportsFolder) {
        QVERIFY(QDir(program.path()).mkdir(QStringLiteral("Reports")));
        qputenv("PULMO_REPORTS", program.filePath(QStringLiteral("Reports")).toUtf8());
    }
    ScriptedResponder r;
    frmMainMenu& w = openAt(QStringLiteral("DEMO"), user);
    admin::provideWindows();
    // The session gets a report period before the launch, so this test does not depend on one left
    // by an earlier test.
    session().ReportStartDate = QStringLiteral("03/01/2026");
    session().ReportEndDate = QStringLiteral("03/02/2026");
    r.clear();
    Launched seen;
    bool shown = false;
    // Esc leaves the options window without a choice; the watch is armed first, so a viewer opened
    // anyway would be recorded.
    if (button < 0) {
        whenModalShown([&shown, &seen](QWidget* options) {
            shown = true;
            watch(seen, true);
            QTest::keyClick(options, Qt::Key_Escape);
        });
    } else if (button == 5) {
        whenModalShown([&shown](QWidget* options) {
            shown = true;
            // Closing the shared connection while the options window is open makes the report
            // unreadable after the all-patients button is pressed.
            session().SharedConnection->close();
            QTest::mouseClick(options->findChild<QPushButton*>("cmdOptions_3"), Qt::LeftButton);
        });
    } else {
        answerOptions({QDate(2026, 3, 1), QDate(2026, 3, 2), QString(), button}, seen, &shown);
    }
    w.cmdMainMenu_Click(3);
    w.fltSubMenu_Click(0);
    // Lets queued events run, so a late viewer or message box is still seen by the checks.
    QTest::qWait(50);
    // For the row without right 14 the options window must never show; the refusal comes first.
    QCOMPARE(shown, optionsShown);
    QVERIFY(!seen.viewer);
    QVERIFY(!reports::CurrentReport());
    QStringList said;
    for (const auto& p : r.prompts())
        said << (messages == QStringList{"*"} ? QStringLiteral("*") : p.text == u"Access denied" ? p.text : p.title);
    QCOMPARE(said, messages);
    // No refusal or failure may close the main window.
    QVERIFY(w.isVisible());
}

QTEST_MAIN(TestReportLaunchers)
#include "test_reportlaunchers.moc"
