#include "mainwindowrun.h"
#include "support/fixture.h"
#include "support/session.h"
#include "support/workstation.h"

#include "common/artwork.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "outpatient/frmcommunication.h"
#include "outpatient/windows.h"
#include "platform/agent/character.h"
#include "platform/compat/vbdates.h"
#include "platform/db/dberror.h"
#include "platform/db/pqlib.h"
#include "platform/forms/clock.h"
#include "platform/forms/modaltest.h"
#include "startup/modmain.h"
#include "startup/frmmainmenu.h"
#include "startup/frmshow.h"
#include "suite/druglist.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPicture>
#include <QPushButton>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleFactory>
#include <QProxyStyle>
#include <QSet>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QMutex>
#include <QScopeGuard>
#include <QtEndian>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <dlfcn.h>
#include <atomic>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <utility>

using forms::Icon;
using forms::test::ScriptedResponder;

Q_DECLARE_METATYPE(forms::Icon)

class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void loadShowsUserLogoAndCaption();
    void serverLibraryOnlyWithTheServer();
    void patientComponentsLookUpOnTheSession();
    void siteSwitchesOnTheWindow_data();
    void siteSwitchesOnTheWindow();
    void greenSiteColours();
    void buttonBarStacking();
    void buttonBarItems();
    void dispatcher_data();
    void dispatcher();
    void resultEntryAndCancellationSetCancelMode();
    void fileMaintenanceCancellations_data();
    void fileMaintenanceCancellations();
    void chargeEntryPicksAnOutPatientFirst_data();
    void chargeEntryPicksAnOutPatientFirst();
    void statisticalReportAsksDatesAndStopsOnCancel();
    void censusReportsOpenTheViewer_data();
    void censusReportsOpenTheViewer();
    void quitAsksFirst_data();
    void quitAsksFirst();
    void keptTrailWrittenAtTheEnd();
    void drugListRefusalClosesTheLogInRow();
    void holidayOfToday();
    void f2WithNothingPending();
    void pendingRequestsAnnounceWithoutPilingUp();
    void dischargeNoticesAnnounce();
    void packageButtonFollowsTheCount();
    void failingPollIsReportedOnceAndPollingGoesOn();
    void firstPollsReadWhileTheSplashIsUp();
    void firstPollFailureIsSaidOnceTheSplashIsGone();
    void failingRightCheckShowsOneBox();
    void dischargeAnnouncementsDoNotPileUp();
    void charactersRepaintOverAReadyLogo();
    void charactersShareTheWindowsRepaints();
    void blinkDrawsEachLookOnce_data();
    void blinkDrawsEachLookOnce();
    void drugListIsSharedState_data();
    void drugListIsSharedState();
    void logInRowStaysOpenWhileAWindowIsLeft();
    void startUpSendsEachStatementOnce();
    void startUpExchangesWithTheServer();
    void censusLaunchExchangesWithTheServer_data();
    void censusLaunchExchangesWithTheServer();
    void programStartMakesTheWindowWhileTheLogInWaits();
    void logInRowOpensOnceTheWindowIsDrawn_data();
    void logInRowOpensOnceTheWindowIsDrawn();

private:
    // A new run at another site.
    void useSite(const QString& site);
    frmMainMenu& openMainWindow(const QString& user = QStringLiteral("1001"));

    std::unique_ptr<testsupport::Fixture> m_fx;
};

namespace {

QString gViewerTitle; // the caption of the last report viewer a test saw

// Does something as the splash's time ends (its last tick), with the splash up for long enough that what
// start-up does within its time is done by then.
class AtSplashEnd : public QObject {
public:
    explicit AtSplashEnd(std::function<void()> work) : m_work(std::move(work)) {
        frmshow::setDuration(400);
        qApp->installEventFilter(this);
    }
    ~AtSplashEnd() override {
        qApp->removeEventFilter(this);
        frmshow::setDuration(m_duration);
    }
    bool ran = false;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->inherits("frmshow"))
            connect(static_cast<frmshow*>(watched), &frmshow::closing, this, [this] {
                ran = true;
                m_work();
            });
        return false;
    }

private:
    std::function<void()> m_work;
    int m_duration = frmshow::duration();
};

class FailingDrugList : public suite::DrugList {
public:
    bool InitConnection(std::shared_ptr<db::Connection>) override { return false; }
    bool byGeneric() const override { return false; }
};

} // namespace

void TestMainWindow::initTestCase() {
    mainwindowrun::quicken();
}

void TestMainWindow::init() {
    m_fx = mainwindowrun::newRun();
}

void TestMainWindow::cleanup() {
    mainwindowrun::endRun(m_fx);
}

void TestMainWindow::useSite(const QString& site) {
    mainwindowrun::endRun(m_fx);
    m_fx = mainwindowrun::newRun(site);
}

frmMainMenu& TestMainWindow::openMainWindow(const QString& user) {
    return mainwindowrun::open(*m_fx, user);
}

void TestMainWindow::loadShowsUserLogoAndCaption() {
    ScriptedResponder r;
    frmMainMenu& w = openMainWindow();
    QVERIFY(w.isVisible());
    // The package's version with the build it came from: the commit's moment and its hash.
    const QRegularExpression title(QStringLiteral("^Torvessa\\. Version: %1\\+git\\d{14} \\([0-9a-f]{7,}\\)$")
                                       .arg(QRegularExpression::escape(QStringLiteral(PULMO_VERSION))));
    QVERIFY2(title.match(w.windowTitle()).hasMatch(), qPrintable(w.windowTitle()));
    QCOMPARE(w.findChild<QLabel*>("panelUser")->text(), QStringLiteral("USER: DELA CRUZ, MARIA SANTOS"));
    QVERIFY(w.findChild<QLabel*>("panelServer")->text().startsWith(QStringLiteral("SERVER: ")));
    QVERIFY(w.isNamedVisible("picLogo"));
    // The logo shows centred in its place, drawn for the hospital, at its size (to within one level of a
    // colour, as its antialiased edges blend).
    auto* logo = w.findChild<QLabel*>("picLogo");
    QCOMPARE(logo->sizeHint(), QSize(520, 390));
    QVERIFY(!settings().Company.isEmpty());
    QImage expected(logo->size(), QImage::Format_RGB32);
    expected.fill(logo->palette().color(QPalette::Window));
    {
        QPainter p(&expected);
        p.drawPicture((logo->width() - 520) / 2, (logo->height() - 390) / 2,
                      artwork::logo(QSize(520, 390), settings().Company));
    }
    const QImage shown = logo->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), expected.size());
    int differs = 0;
    int drawnOn = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            differs = qMax(differs,
                           qMax(qAbs(qRed(a) - qRed(b)), qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b)))));
            drawnOn += b != expected.pixel(0, 0) ? 1 : 0;
        }
    }
    QVERIFY2(differs <= 1, qPrintable(QString::number(differs)));
    QVERIFY(drawnOn > 20000);                // the halo, the lungs and the lines of text
    QVERIFY(!w.isNamedVisible("labelnext")); // the splash hides it as it closes
    // Hidden, the marquee wakes nothing; shown again, it runs on, and stops again once hidden.
    auto* marquee = w.findChild<QLabel*>(QStringLiteral("labelnext"));
    QVERIFY(marquee);
    QTRY_VERIFY_WITH_TIMEOUT(!w.tmrLight.isActive(), forms::test::windowWaitMs());
    marquee->show();
    QVERIFY(w.tmrLight.isActive());
    QTRY_COMPARE_WITH_TIMEOUT(marquee->text(), QStringLiteral("Today is Holiday"), forms::test::windowWaitMs());
    QTRY_COMPARE_WITH_TIMEOUT(marquee->text(), QStringLiteral("T"), forms::test::windowWaitMs());
    marquee->hide();
    QTRY_VERIFY_WITH_TIMEOUT(!w.tmrLight.isActive(), forms::test::windowWaitMs());
    QCOMPARE(w.openGroup(), 0);
    QVERIFY(w.Timer1.isActive() && w.Timer7.isActive() && w.tmrNotice.isActive());
    QCOMPARE(w.Timer1.interval(), 1000);
    QCOMPARE(w.Timer7.interval(), 6000);
    QCOMPARE(w.Timer8.interval(), 200);
    QCOMPARE(w.tmrNotice.interval(), 3000);
    QCOMPARE(w.tmrMerlin.interval(), 3000);
    QVERIFY(r.prompts().isEmpty());
}

// The server's client library is mapped by a start on the server only: a start on the embedded engine
// leaves it, and the libraries it brings, unloaded. On the server the program's own calls into it answer
// (a script runs through it, and its failure is told in the server's words).
void TestMainWindow::serverLibraryOnlyWithTheServer() {
    ScriptedResponder r;
    frmMainMenu& w = openMainWindow();
    QVERIFY(w.isVisible());
    void* mapped = dlopen(db::pqLibraryName(), RTLD_LAZY | RTLD_NOLOAD);
    if (mapped)
        dlclose(mapped);
    QCOMPARE(mapped != nullptr, testsupport::Fixture::onServer());
    if (testsupport::Fixture::onServer()) {
        db::Connection& c = m_fx->db();
        c.executeScript(QStringLiteral("CREATE TEMPORARY TABLE serverlibrary (a integer); "
                                       "INSERT INTO serverlibrary VALUES (7)"),
                        db::Connection::Translation::None);
        QCOMPARE(c.scalar(QStringLiteral("SELECT a FROM serverlibrary")).toInt(), 7);
        try {
            c.executeScript(QStringLiteral("INSERT INTO serverlibrary VALUES (8); "
                                           "SELECT nosuchcolumn FROM serverlibrary"),
                            db::Connection::Translation::None);
            QFAIL("a failing script was taken as run");
        } catch (const db::DbError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("nosuchcolumn")), qPrintable(e.message()));
        }
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM serverlibrary")).toInt(), 1);
    }
    QVERIFY(r.prompts().isEmpty());
}

// The patient search and the patient component make their look-ups on the program's own connection, which
// start-up hands them: on a server the workstation holds its one session however many patients its windows
// look up, and the look-ups read the patient the hospital holds.
void TestMainWindow::patientComponentsLookUpOnTheSession() {
    ScriptedResponder r;
    const bool server = testsupport::Fixture::onServer();
    m_fx->db().execute(
        QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, Sex) VALUES (?, ?, ?, ?)"),
        {QStringLiteral("100103"), QStringLiteral("SANTOS"), QStringLiteral("PEDRO"), QStringLiteral("M")});
    // The server's sessions on this database: those of earlier tests may still be ending, so only sessions
    // that were not there before the main window opened are counted, and only clients' (the server's own
    // autovacuum workers show up under the database's name too).
    const auto sessionIds = [this] {
        const db::Recordset rs = m_fx->db().open(
            QStringLiteral("SELECT CAST(pid AS text) FROM pg_stat_activity WHERE datname = current_database() "
                           "AND backend_type = 'client backend'"));
        QSet<QString> ids;
        for (const QVariantList& row : rs.rows())
            ids.insert(row[0].toString());
        return ids;
    };
    const QSet<QString> earlier = server ? sessionIds() : QSet<QString>();
    const auto sessions = [&] { return int(sessionIds().subtract(earlier).size()); };
    openMainWindow();
    const SessionState& s = session();
    QCOMPARE(s.PatientSearch->connection(), s.SharedConnection);
    QCOMPARE(s.PatientObj->connection(), s.SharedConnection);
    if (server)
        QCOMPARE(sessions(), 1); // the program's own
    QVERIFY(s.PatientSearch->ValidatePatient(QStringLiteral("100103")));
    QVERIFY(!s.PatientSearch->ValidatePatient(QStringLiteral("000000")));
    QVERIFY(!s.AdmissionObj->OpenAdmission(QStringLiteral("250103"))); // no admission stored
    QVERIFY(s.PatientMasterObj->LoadPatient(QStringLiteral("100103")));
    QCOMPARE(s.PatientMasterObj->LastName(), QStringLiteral("SANTOS"));
    QCOMPARE(s.PatientMasterObj->FirstName(), QStringLiteral("PEDRO"));
    QCOMPARE(s.PatientMasterObj->Sex(), QStringLiteral("M"));
    QVERIFY(s.PatientSearch->PatientMaster().LoadPatient(QStringLiteral("100103")));
    if (server)
        QCOMPARE(sessions(), 1);
    QVERIFY(r.prompts().isEmpty());
}

void TestMainWindow::siteSwitchesOnTheWindow_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QStringList>("visible");
    QTest::addColumn<QStringList>("hidden");
    QTest::newRow("ZAQ") << "ZAQ" << QStringList{"mnuAuditReport", "mnuCensus"}
                         << QStringList{"mnuReportMonthly", "mnuPromissory", "mnuABGReport", "mnuSummary"};
    QTest::newRow("YOP") << "YOP" << QStringList{"cmdPending", "mnuAll", "mnuReportMonthly"}
                         << QStringList{"mnuSummary", "menuRental", "mnuCensus", "btnTransaction"};
    QTest::newRow("KEPLO") << "KEPLO" << QStringList{"btnTransaction", "Label2"}
                           << QStringList{"cmdPending", "mnuPromissory", "mnuAuditReport"};
    QTest::newRow("QVLB") << "QVLB" << QStringList{"mnuSummary", "menuRental"}
                          << QStringList{"mnuCensus", "mnuPromissory"};
}

void TestMainWindow::siteSwitchesOnTheWindow() {
    QFETCH(QString, site);
    QFETCH(QStringList, visible);
    QFETCH(QStringList, hidden);
    useSite(site);
    ScriptedResponder r;
    frmMainMenu& w = openMainWindow();
    for (const QString& name : visible)
        QVERIFY2(w.isNamedVisible(name), qPrintable(name));
    for (const QString& name : hidden)
        QVERIFY2(!w.isNamedVisible(name), qPrintable(name));
}

void TestMainWindow::greenSiteColours() {
    useSite(QStringLiteral("GLIBOX"));
    ScriptedResponder r;
    frmMainMenu& w = openMainWindow();
    QVERIFY(!w.isNamedVisible("picLogo"));
    QCOMPARE(w.findChild<QWidget*>("picMainMenu")->palette().color(QPalette::Window), QColor(128, 255, 128));
    for (int i = 0; i < 7; ++i)
        QCOMPARE(w.findChild<QToolButton*>(QStringLiteral("fltSubMenu_%1").arg(i))->palette().color(QPalette::Button),
                 QColor(128, 255, 128));
    QVERIFY(w.isNamedVisible("mnuProcedure"));
    QVERIFY(!w.isNamedVisible("mnuMonthIncome"));
}

void TestMainWindow::buttonBarStacking() {
    ScriptedResponder r;
    frmMainMenu& w = openMainWindow();
    auto group = [&w](int i) { return w.findChild<QPushButton*>(QStringLiteral("cmdMainMenu_%1").arg(i)); };
    QCOMPARE(group(0)->text(), QStringLiteral("&Data Entry"));
    QCOMPARE(group(4)->text(), QStringLiteral("&Quit Application"));
    QVERIFY(!group(5)->isVisible());
    w.cmdMainMenu_Click(2);
    const int h = group(5)->height();
    const int panel = w.findChild<QWidget*>("picMainMenu")->height();
    QCOMPARE(group(0)->y(), 0);
    QCOMPARE(group(1)->y(), h);
    QCOMPARE(group(2)->y(), 2 * h);
    QCOMPARE(group(4)->y(), panel - 4 - h);
    QCOMPARE(group(3)->y(), panel - 4 - 2 * h);
    // The first item sits 600 twips under the open group's button.
    QCOMPARE(w.findChild<QToolButton*>("fltSubMenu_0")->y(), 2 * h + 40);
    QCOMPARE(w.findChild<QToolButton*>("fltSubMenu_1")->y(), 2 * h + 40 + 53);
}

void TestMainWindow::buttonBarItems() {
    ScriptedResponder r;
    frmMainMenu& w = openMainWindow();
    auto item = [&w](int i) { return w.findChild<QToolButton*>(QStringLiteral("fltSubMenu_%1").arg(i)); };
    auto label = [&w](int i) { return w.findChild<QLabel*>(QStringLiteral("lblSubMenus_%1").arg(i)); };
    QCOMPARE(label(5)->text(), QStringLiteral("CSR Request Entry"));
    QCOMPARE(item(5)->toolTip(), QStringLiteral("Cash Link Entry"));
    QVERIFY(!item(6)->isVisible());
    QCOMPARE(item(0)->cursor().shape(), Qt::PointingHandCursor);

    w.cmdMainMenu_Click(3);
    for (int i = 0; i < 7; ++i)
        QVERIFY(item(i)->isVisible());
    w.cmdMainMenu_Click(1);
    QVERIFY(item(0)->isVisible() && item(1)->isVisible());
    for (int i = 2; i < 7; ++i)
        QVERIFY(!item(i)->isVisible() && !label(i)->isVisible());
    const int y = item(0)->y();
    w.cmdMainMenu_Click(1);
    QCOMPARE(item(0)->y(), y);
    QCOMPARE(w.openGroup(), 1);
    QVERIFY(item(0)->isEnabled());
}

void TestMainWindow::dispatcher_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Icon>("icon");
    const QString denied = QStringLiteral("Access denied");
    struct Row {
        int group;
        int item;
        const char* name;
    };
    const QList<Row> guarded = {
        {0, 0, "Assessment"},          {0, 1, "Charge Entry"},           {0, 2, "In-Patient Request Entry"},
        {0, 3, "Discharge Notice"},    {0, 4, "Pharmacy Request Entry"}, {0, 5, "CSR Request Entry"},
        {1, 0, "Result Entry"},        {1, 1, "Result Inquiry"},         {2, 0, "Request Cancellation"},
        {2, 1, "Re-Print Chargeslip"}, {2, 2, "Patient's Ledger"},       {2, 3, "Census by Station"},
        {2, 4, "All Patient Census"},  {3, 0, "Audit Report"},           {3, 1, "Statistical Report"},
        {3, 3, "Daily Income Report"}, {3, 4, "Assessment Status"},      {3, 5, "Pharmacy Request Status"},
        {3, 6, "CSR Request Status"}};
    for (const Row& row : guarded)
        QTest::addRow("no rights: %s", row.name) << "1003" << row.group << row.item << denied << Icon::Critical;
    QTest::newRow("no rights: Receivable Entry") << "1003" << 2 << 5 << "Unauthorized Access." << Icon::None;
    // The "Reports" pop-up refuses in the words its menu items use on every other road.
    QTest::newRow("no rights: Monthly Report") << "1003" << 3 << 2 << denied << Icon::Critical;

    const QList<Row> opened = {
        {0, 0, "Assessment"},        {0, 3, "Discharge Notice"},  {0, 4, "Pharmacy Request Entry"},
        {0, 5, "CSR Request Entry"}, {1, 1, "Result Inquiry"},    {2, 1, "Re-Print Chargeslip"},
        {2, 5, "Receivable Entry"},  {3, 6, "CSR Request Status"}};
    for (const Row& row : opened)
        QTest::addRow("every right: %s", row.name)
            << "1001" << row.group << row.item << QString::fromLatin1(row.name) + " is not available yet."
            << Icon::Information;
    QTest::newRow("rights 1, 3, 6: pharmacy refused") << "1002" << 0 << 4 << denied << Icon::Critical;
    QTest::newRow("rights 1, 3, 6: CSR refused") << "1002" << 0 << 5 << denied << Icon::Critical;
    QTest::newRow("rights 1, 3, 6: status refused") << "1002" << 3 << 5 << denied << Icon::Critical;
    QTest::newRow("rights 1, 3, 6: in-patient opens")
        << "1002" << 0 << 2 << "In-Patient Request Entry is not available yet." << Icon::Information;
}

void TestMainWindow::dispatcher() {
    QFETCH(QString, user);
    QFETCH(int, group);
    QFETCH(int, item);
    QFETCH(QString, text);
    QFETCH(Icon, icon);
    ScriptedResponder r;
    frmMainMenu& w = openMainWindow(user);
    w.cmdMainMenu_Click(group);
    r.clear();
    w.fltSubMenu_Click(item);
    if (text.isEmpty()) {
        QVERIFY2(r.prompts().isEmpty(), qPrintable(r.texts().join(u'|')));
        return;
    }
    QCOMPARE(r.texts(), QStringList{text});
    QCOMPARE(r.last().icon, icon);
}

void TestMainWindow::resultEntryAndCancellationSetCancelMode() {
    ScriptedResponder r;
    frmMainMenu& w = openMainWindow();
    // Both items open the one work list; the mode it finds when it opens is what tells them apart.
    QList<bool> modes;
    openers::resultEntry().provide([&](openers::Showing) { modes << session().CancelMode; });
    w.cmdMainMenu_Click(2);
    w.fltSubMenu_Click(0);
    w.cmdMainMenu_Click(1);
    w.fltSubMenu_Click(0);
    openers::resultEntry().provide({});
    QCOMPARE(modes, (QList<bool>{true, false}));
    QVERIFY2(r.prompts().isEmpty(), qPrintable(r.texts().join(u'|')));
}

void TestMainWindow::fileMaintenanceCancellations_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("cancellable"); // a request can still be cancelled
    QTest::addColumn<QString>("opened");   // the window opened, with CancelMode for the work list
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("Request Cancellation") << "mnuCancellation"
                                          << "1001" << true << "work list, CancelMode on" << QStringList{};
    QTest::newRow("Request Cancellation, nothing to cancel")
        << "mnuCancellation"
        << "1001" << false << "" << QStringList{"No Patient Found."};
    QTest::newRow("Request Cancellation, no right 8") << "mnuCancellation"
                                                      << "1002" << true << "" << QStringList{"Access denied"};
    QTest::newRow("Result Cancellation") << "mnuCancelResult"
                                         << "1001" << false << "result cancellation" << QStringList{};
    QTest::newRow("Result Cancellation, no right 20") << "mnuCancelResult"
                                                      << "1003" << true << "" << QStringList{"Access denied"};
}

// File Maintenance's two cancellation items: Request Cancellation opens the work list in its cancellation
// mode once some request can be cancelled; Result Cancellation opens the result cancellation; both after
// their rights.
void TestMainWindow::fileMaintenanceCancellations() {
    QFETCH(QString, item);
    QFETCH(QString, user);
    QFETCH(bool, cancellable);
    QFETCH(QString, opened);
    QFETCH(QStringList, messages);
    if (cancellable)
        m_fx->db().execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoMaster (RequestNum, HospNum, IDNum, "
                                          "ItemID, RequestStatus, transdate) VALUES (9001, 'H1', '4001', 'PA001', 'X', "
                                          "'2026-03-16 08:00:00')"));
    ScriptedResponder r;
    frmMainMenu& w = openMainWindow(user);
    QStringList shown;
    openers::resultEntry().provide([&](openers::Showing) {
        shown << (session().CancelMode ? QStringLiteral("work list, CancelMode on")
                                       : QStringLiteral("work list, CancelMode off"));
    });
    openers::resultCancellation().provide([&](openers::Showing) { shown << QStringLiteral("result cancellation"); });
    session().CancelMode = false;
    r.clear();
    w.findChild<QAction*>(item)->trigger();
    QCOMPARE(shown, opened.isEmpty() ? QStringList{} : QStringList{opened});
    QCOMPARE(r.texts(), messages);
    if (!messages.isEmpty() && messages.first() == u"No Patient Found.")
        QCOMPARE(r.last().title, QStringLiteral("Message"));
}

void TestMainWindow::chargeEntryPicksAnOutPatientFirst_data() {
    QTest::addColumn<QString>("admitted");
    QTest::addColumn<QString>("billed");
    QTest::addColumn<bool>("opens");
    QTest::newRow("open bill") << "2026-02-10 08:00:00"
                               << "" << true;
    QTest::newRow("bill closed on today's visit") << "2026-02-10 08:00:00"
                                                  << "2026-02-10 09:00:00" << false;
    QTest::newRow("bill closed, visit of an earlier day") << "2026-02-09 08:00:00"
                                                          << "2026-02-10 09:00:00" << true;
}

// Charge Entry finds the out-patient first (one registered visit is taken without the list), refuses a
// bill closed on today's visit, and only then hands the visit to the out-patient request window.
void TestMainWindow::chargeEntryPicksAnOutPatientFirst() {
    QFETCH(QString, admitted);
    QFETCH(QString, billed);
    QFETCH(bool, opens);
    ClockPin pin(QDateTime(QDate(2026, 2, 10), QTime(10, 0)));
    m_fx->db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) "
                                      "VALUES ('H77', 'SANTOS', 'ELLA')"));
    m_fx->db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate, BillingDate, "
                                      "AccountNum, Velanto) VALUES ('7001B', 'H77', ?, ?, 'C01', 0)"),
                       {admitted, billed.isEmpty() ? QVariant() : QVariant(billed)});
    ScriptedResponder r;
    frmMainMenu& w = openMainWindow();
    // What an earlier opener left behind.
    openers::OutRequestMembers& left = openers::outRequest().members();
    left.IdNumber = QStringLiteral("OLD");
    left.CashBasis = true;
    left.CashOrNum = QStringLiteral("OR-1");
    left.CashPrice = 5.0;
    int shown = 0;
    openers::outRequest().provide([&](openers::Showing s) {
        QCOMPARE(s, openers::Showing::Modal);
        ++shown;
    });
    w.cmdMainMenu_Click(0);
    r.clear();
    w.fltSubMenu_Click(1);
    openers::outRequest().provide({});
    if (!opens) {
        QCOMPARE(shown, 0);
        QCOMPARE(r.prompts().size(), 1);
        QCOMPARE(r.last().title, QStringLiteral("Closed Bill"));
        QCOMPARE(r.last().icon, Icon::Exclamation);
        QVERIFY(r.last().text.startsWith("Cannot post charges because the patient's account has already been closed."));
        return;
    }
    QCOMPARE(shown, 1);
    QVERIFY2(r.prompts().isEmpty(), qPrintable(r.texts().join(u'|')));
    const openers::OutRequestMembers& m = openers::outRequest().members();
    QCOMPARE(m.IdNumber, QStringLiteral("7001B"));
    QVERIFY(!m.CashBasis);
    QCOMPARE(m.CashOrNum, QString());
    QCOMPARE(m.CashPrice, 0.0);
    QVERIFY(!m.NurseCommnunication);
    QVERIFY(m.ShowListPatient);
}

void TestMainWindow::statisticalReportAsksDatesAndStopsOnCancel() {
    ScriptedResponder r;
    ClockPin pin(QDateTime(QDate(2026, 2, 10), QTime(9, 0)));
    frmMainMenu& w = openMainWindow();
    w.cmdMainMenu_Click(3);
    r.clear();
    forms::test::whenModalShown([](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); });
    w.fltSubMenu_Click(1);
    QCOMPARE(session().ReportStartDate, QStringLiteral("CANCEL"));
    QVERIFY(r.prompts().isEmpty());

    forms::test::whenModalShown([](QWidget* d) {
        // The report viewer follows the date prompt.
        forms::test::whenModalShown([](QWidget* viewer) { gViewerTitle = viewer->windowTitle(); });
        QTest::mouseClick(d->findChild<QPushButton*>("cmdDate_0"), Qt::LeftButton);
    });
    gViewerTitle.clear();
    w.fltSubMenu_Click(1);
    QCOMPARE(session().ReportStartDate, QStringLiteral("02/10/2026"));
    QTRY_COMPARE_WITH_TIMEOUT(gViewerTitle, QStringLiteral("Statistical Report"), forms::test::windowWaitMs());
    QVERIFY2(r.prompts().isEmpty(), qPrintable(r.texts().join(u'|')));
}

void TestMainWindow::censusReportsOpenTheViewer_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("title");
    QTest::newRow("by station") << 3 << "Census by Station";
    QTest::newRow("all patients") << 4 << "All Patients Census";
}

void TestMainWindow::censusReportsOpenTheViewer() {
    QFETCH(int, item);
    QFETCH(QString, title);
    ScriptedResponder r;
    frmMainMenu& w = openMainWindow();
    w.cmdMainMenu_Click(2);
    r.clear();
    gViewerTitle.clear();
    forms::test::whenModalShown([](QWidget* viewer) { gViewerTitle = viewer->windowTitle(); });
    w.fltSubMenu_Click(item);
    QCOMPARE(gViewerTitle, title);
    QVERIFY2(r.prompts().isEmpty(), qPrintable(r.texts().join(u'|')));
}

void TestMainWindow::quitAsksFirst_data() {
    QTest::addColumn<forms::Answer>("answer");
    QTest::addColumn<bool>("closed");
    QTest::newRow("yes") << forms::Answer::Yes << true;
    QTest::newRow("no") << forms::Answer::No << false;
}

void TestMainWindow::quitAsksFirst() {
    QFETCH(forms::Answer, answer);
    QFETCH(bool, closed);
    ScriptedResponder r;
    frmMainMenu& w = openMainWindow();
    w.cmdMainMenu_Click(4);
    r.clear();
    r.answer(answer);
    w.fltSubMenu_Click(0);
    QCOMPARE(r.last().text, QStringLiteral("Are you sure you want to exit the program?"));
    QCOMPARE(r.last().title, QStringLiteral("Message"));
    QCOMPARE(r.last().buttons, forms::Buttons::YesNo);
    QCOMPARE(w.isVisible(), !closed);
    QCOMPARE(pendingwork::openLoginRows(m_fx->db(), "1001"), closed ? 0 : 1);
    if (closed) {
        const QString remarks =
            m_fx->db()
                .scalar(QStringLiteral("SELECT Remarks FROM Clinical_Area..tbKLV_UserLogin WHERE EmployeeID = ?"),
                        {QStringLiteral("1001")})
                .toString();
        QVERIFY(remarks.endsWith(QStringLiteral("Exit program;")));
    }
}

// A click-trail text that found the database held by another workstation is kept; the program's end writes
// it, in its place before "Exit program;", waiting for the other workstation as a save does, before the
// log-in row closes.
void TestMainWindow::keptTrailWrittenAtTheEnd() {
    ScriptedResponder r;
    frmMainMenu& w = openMainWindow();
    std::atomic<bool> holding{false};
    testsupport::OtherWorkstation other([this] { return m_fx->openAnother(); }, [&holding](db::Connection& o) {
        db::Transaction hold(o);
        if (testsupport::Fixture::onServer())
            o.lockTable(QStringLiteral("Clinical_Area..tbKLV_UserLogin"));
        else
            o.execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoCounter SET ChargeSlip = ChargeSlip"));
        holding = true;
        QThread::msleep(1500);
    });
    other.start(std::chrono::milliseconds(0));
    QTRY_VERIFY_WITH_TIMEOUT(holding, forms::test::windowWaitMs());
    QVERIFY(!SessionTrail().Update_LogFile(QStringLiteral("1001"), QStringLiteral("Click Refresh; ")));
    w.cmdMainMenu_Click(4);
    r.answer(forms::Answer::Yes);
    w.fltSubMenu_Click(0);
    QCOMPARE(other.join(), QString());
    QVERIFY(!w.isVisible());
    QCOMPARE(pendingwork::openLoginRows(m_fx->db(), "1001"), 0);
    const QString remarks =
        m_fx->db()
            .scalar(QStringLiteral("SELECT Remarks FROM Clinical_Area..tbKLV_UserLogin WHERE EmployeeID = ?"),
                    {QStringLiteral("1001")})
            .toString();
    QVERIFY2(remarks.endsWith(QStringLiteral("Click Refresh; Exit program;")), qPrintable(remarks));
}

void TestMainWindow::drugListRefusalClosesTheLogInRow() {
    ScriptedResponder r;
    frmMainMenu::setDrugListFactory([](bool) { return std::make_shared<FailingDrugList>(); });
    frmMainMenu& w = openMainWindow();
    frmMainMenu::setDrugListFactory({});
    QVERIFY(!w.isVisible());
    QCOMPARE(r.texts(), QStringList{"Cannot load supplies list."});
    QCOMPARE(r.last().icon, Icon::Critical);
    QCOMPARE(pendingwork::openLoginRows(m_fx->db(), "1001"), 0);
}

void TestMainWindow::holidayOfToday() {
    ScriptedResponder r;
    m_fx->db().execute(
        QStringLiteral("INSERT INTO BUILD_FILE..tbcoHoliday (HolidayDate, HolidayName, HolidayGreeting) "
                       "VALUES (?, ?, ?)"),
        {QStringLiteral("2026-06-12"), QStringLiteral("Independence Day"), QStringLiteral("Happy Independence Day!")});
    {
        ClockPin pin(QDateTime(QDate(2026, 6, 11), QTime(9, 0)));
        openMainWindow();
        QVERIFY(!session().IsHolidayToday);
        QVERIFY(session().HolidayGreeting.isEmpty());
    }
    frmMainMenu::resetInstance();
    ClockPin pin(QDateTime(QDate(2026, 6, 12), QTime(9, 0)));
    frmMainMenu::instance().show();
    QVERIFY(session().IsHolidayToday);
    QCOMPARE(session().HolidayName, QStringLiteral("Independence Day"));
    QCOMPARE(session().HolidayGreeting, QStringLiteral("Happy Independence Day!"));
}

void TestMainWindow::f2WithNothingPending() {
    ScriptedResponder r;
    frmMainMenu& w = openMainWindow();
    r.clear();
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(r.texts(), QStringList{"No data found."});
    QCOMPARE(r.last().title, QStringLiteral("Message"));
    QCOMPARE(r.last().icon, Icon::Information);
    QVERIFY(!w.Bonzi().isBusy());

    pendingwork::addPendingRequests(m_fx->db(), 1);
    r.clear();
    QTest::keyClick(&w, Qt::Key_F2);
    QCOMPARE(r.texts(), QStringList{"The pending nurse-request list is not available yet."});
}

void TestMainWindow::pendingRequestsAnnounceWithoutPilingUp() {
    ScriptedResponder r;
    pendingwork::addPendingRequests(m_fx->db(), 2);
    agent::Character::setPace(1.0); // the script must still be running while the timer ticks
    frmMainMenu& w = openMainWindow();
    QVERIFY(w.isNamedVisible("Label1"));
    QVERIFY(w.isNamedVisible("cmdCommunication")); // the demo site enables the button
    QVERIFY(w.Timer2.isActive());
    QVERIFY(w.Bonzi().isBusy());
    const int queued = w.Bonzi().pendingRequests();
    for (int i = 0; i < 5; ++i)
        w.Timer1_Timer();
    QVERIFY(w.Bonzi().pendingRequests() <= queued);
    pendingwork::addPendingRequests(m_fx->db(), 1); // a new request is announced at once
    w.Timer1_Timer();
    QVERIFY(w.Bonzi().pendingRequests() > queued);

    m_fx->db().execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = ?"),
                       {QStringLiteral("X")});
    w.Timer1_Timer();
    agent::Character::setPace(0.01);
    QVERIFY(!w.isNamedVisible("Label1"));
    QVERIFY(!w.isNamedVisible("cmdCommunication"));
    QVERIFY(!w.Timer2.isActive());
    QTRY_VERIFY_WITH_TIMEOUT(!w.Bonzi().isVisible(), forms::test::windowWaitMs());
}

void TestMainWindow::dischargeNoticesAnnounce() {
    ScriptedResponder r;
    pendingwork::addDischargeNotices(m_fx->db(), 1);
    frmMainMenu& w = openMainWindow();
    QVERIFY(w.tmrMerlin.isActive());
    QTRY_VERIFY_WITH_TIMEOUT(w.Merlin().spoken().contains(QStringLiteral("You have discharge notice.")), forms::test::windowWaitMs());
    m_fx->db().execute(QStringLiteral("UPDATE STATION..tbNurseDischargeNotice SET PAClearDate = ?"),
                       {QStringLiteral("2026-01-01 08:00:00")});
    w.tmrNotice_Timer();
    QVERIFY(!w.tmrMerlin.isActive());
    QVERIFY(w.tmrNotice.isActive());
    QTRY_VERIFY_WITH_TIMEOUT(!w.Merlin().isVisible(), forms::test::windowWaitMs());
}

void TestMainWindow::packageButtonFollowsTheCount() {
    ScriptedResponder r;
    frmMainMenu& w = openMainWindow();
    w.Timer7_Timer();
    QVERIFY(!w.isNamedVisible("cmdPackage"));
    QVERIFY(!w.Timer8.isActive());
    pendingwork::addPackageLines(m_fx->db(), 2);
    w.Timer7_Timer();
    QVERIFY(w.isNamedVisible("cmdPackage"));
    QVERIFY(w.Timer8.isActive());
    w.Timer8_Timer();
    w.Timer8_Timer();
    m_fx->db().execute(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RequestPrintDate = ?"),
                       {QStringLiteral("2026-01-01")});
    w.Timer8_Timer();
    QVERIFY(!w.isNamedVisible("cmdPackage"));
    QVERIFY(!w.Timer8.isActive());
}

void TestMainWindow::failingPollIsReportedOnceAndPollingGoesOn() {
    ScriptedResponder r;
    frmMainMenu& w = openMainWindow();
    QCOMPARE(w.pollFailureReports(), 0);

    m_fx->db().executeScript(QStringLiteral("DROP TABLE STATION..tbNurseLogBook"));
    w.Timer7_Timer();
    w.Timer7_Timer();
    QCOMPARE(w.pollFailureReports(), 1);

    session().SharedConnection->close(); // the database is gone for every poll
    for (int i = 0; i < 3; ++i) {
        w.Timer1_Timer();
        w.tmrNotice_Timer();
        w.Timer7_Timer();
    }
    QCOMPARE(w.pollFailureReports(), 3);
    QTest::qWait(1200); // the running timers meet the closed database too
    QCOMPARE(w.pollFailureReports(), 3);
    QVERIFY(w.isVisible());
    QVERIFY(w.Timer1.isActive());
    QVERIFY(w.tmrNotice.isActive());
    QVERIFY(w.findChild<QLabel*>("panelNotice")->text().startsWith(QStringLiteral("Cannot check")));
    QVERIFY(r.prompts().isEmpty());
}

// The first polls read while the splash is up, within its time: as the time ends, the notice is cleared and
// the request taken, and the window shows what the polls found within it, once the splash is gone.
void TestMainWindow::firstPollsReadWhileTheSplashIsUp() {
    ScriptedResponder r;
    pendingwork::addDischargeNotices(m_fx->db(), 1);
    pendingwork::addPendingRequests(m_fx->db(), 1);
    bool shownMeanwhile = true;
    frmMainMenu* window = nullptr;
    AtSplashEnd atEnd([&] {
        window = &frmMainMenu::instance();
        shownMeanwhile = window->isVisible() || window->Merlin().isVisible() || window->tmrMerlin.isActive();
        m_fx->db().execute(QStringLiteral("UPDATE STATION..tbNurseDischargeNotice SET PAClearDate = ?"),
                           {QStringLiteral("2026-01-01 08:00:00")});
        m_fx->db().execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = ?"),
                           {QStringLiteral("X")});
    });
    frmMainMenu& w = openMainWindow();
    QVERIFY(atEnd.ran);
    QVERIFY(!shownMeanwhile);
    QCOMPARE(window, &w);
    QVERIFY(w.tmrMerlin.isActive());
    QTRY_VERIFY_WITH_TIMEOUT(w.Merlin().spoken().contains(QStringLiteral("You have discharge notice.")), forms::test::windowWaitMs());
    QVERIFY(w.isNamedVisible("Label1"));
    QVERIFY(w.Timer2.isActive());
    QCOMPARE(w.pollFailureReports(), 0);
    QVERIFY(r.prompts().isEmpty());
    // The next polls read what is there now.
    w.tmrNotice_Timer();
    w.Timer1_Timer();
    QVERIFY(!w.tmrMerlin.isActive());
    QVERIFY(!w.isNamedVisible("Label1"));
}

// A first poll that failed within the splash's time is said once the splash is gone, as a later poll's
// failure is: once, in the status bar, with no box.
void TestMainWindow::firstPollFailureIsSaidOnceTheSplashIsGone() {
    ScriptedResponder r;
    m_fx->db().executeScript(QStringLiteral("DROP TABLE STATION..tbNurseCommunicationFile"));
    int reportsMeanwhile = -1;
    QString noticeMeanwhile = QStringLiteral("not looked at");
    AtSplashEnd atEnd([&] {
        const frmMainMenu& w = frmMainMenu::instance();
        reportsMeanwhile = w.pollFailureReports();
        noticeMeanwhile = w.findChild<QLabel*>("panelNotice")->text();
    });
    frmMainMenu& w = openMainWindow();
    QVERIFY(atEnd.ran);
    QCOMPARE(reportsMeanwhile, 0);
    QCOMPARE(noticeMeanwhile, QString());
    QVERIFY(w.isVisible());
    QCOMPARE(w.pollFailureReports(), 1);
    QVERIFY(w.findChild<QLabel*>("panelNotice")->text().startsWith(QStringLiteral("Cannot check pending nurse requests: ")));
    QVERIFY(w.Timer1.isActive());
    QVERIFY(r.prompts().isEmpty());
}

// A right that cannot be checked is neither granted nor refused: one box says what failed, nothing opens,
// and the item's button works again.
void TestMainWindow::failingRightCheckShowsOneBox() {
    ScriptedResponder r;
    frmMainMenu& w = openMainWindow();
    int opened = 0;
    openers::assessment().provide([&](openers::Showing) { ++opened; });
    session().CurrentUser->sqlconnection()->close();
    r.clear();
    QTest::mouseClick(w.findChild<QToolButton*>("fltSubMenu_0"), Qt::LeftButton);
    openers::assessment().provide({});
    QCOMPARE(opened, 0);
    QCOMPARE(r.prompts().size(), 1);
    QVERIFY(!r.last().text.contains(QStringLiteral("Access denied")));
    QVERIFY(!r.last().details.isEmpty());
    QVERIFY(w.isVisible());
    QVERIFY(w.findChild<QToolButton*>("fltSubMenu_0")->isEnabled());
}

// While the discharge character is still speaking, the three-second poll leaves it be; a change in the
// count is announced at once.
void TestMainWindow::dischargeAnnouncementsDoNotPileUp() {
    ScriptedResponder r;
    pendingwork::addDischargeNotices(m_fx->db(), 1);
    agent::Character::setPace(1.0); // the announcement must still be running while the timer ticks
    frmMainMenu& w = openMainWindow();
    QVERIFY(w.Merlin().isBusy());
    const int queued = w.Merlin().pendingRequests();
    for (int i = 0; i < 10; ++i)
        w.tmrNotice_Timer();
    QVERIFY2(w.Merlin().pendingRequests() <= queued, qPrintable(QString::number(w.Merlin().pendingRequests())));
    pendingwork::addDischargeNotices(m_fx->db(), 1);
    w.tmrNotice_Timer();
    QVERIFY(w.Merlin().pendingRequests() > queued);
    agent::Character::setPace(0.01);
}

namespace {

// Counts the paint events a widget receives.
class Paints : public QObject {
public:
    explicit Paints(QWidget* w) { w->installEventFilter(this); }
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// What the screen shows of a widget of a window, as the window's repaints left it.
QImage onScreen(const QWidget& w) {
    const QPoint at = w.mapTo(w.window(), QPoint());
    return w.window()
        ->screen()
        ->grabWindow(w.window()->winId(), at.x(), at.y(), w.width(), w.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The largest difference of one colour's level between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b) {
    int differs = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            differs = qMax(differs,
                           qMax(qAbs(qRed(p) - qRed(q)), qMax(qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q)))));
        }
    }
    return differs;
}

} // namespace

// Both characters announcing over the logo, frame after frame: what lies beneath them is the same picture
// all along, drawn once and copied wherever a character's frame changes. The desk under the logo is not
// filled again, nor the logo's commands played again, whatever the characters do; and what the screen shows
// is what a drawing of the window afresh shows, the logo as its commands draw it.
void TestMainWindow::charactersRepaintOverAReadyLogo() {
    ScriptedResponder r;
    pendingwork::addPendingRequests(m_fx->db(), 2);
    pendingwork::addDischargeNotices(m_fx->db(), 1);
    agent::Character::setPace(1.0); // the announcements run at their own pace
    auto quicken = qScopeGuard([] { agent::Character::setPace(0.01); });
    frmMainMenu& w = openMainWindow();
    auto* desk = w.findChild<QWidget*>("desk");
    auto* logo = w.findChild<QLabel*>("picLogo");
    QVERIFY(desk && logo && logo->isVisible());
    const Paints deskPaints(desk);
    const Paints merlin(&w.Merlin());
    const Paints bonzi(&w.Bonzi());
    // Once both characters have walked onto the logo, where the notices' row never reaches, a hundred frames
    // of each.
    const auto onTheLogo = [&] {
        return w.Merlin().isVisible() && w.Bonzi().isVisible() && logo->geometry().contains(w.Merlin().geometry()) &&
               logo->geometry().contains(w.Bonzi().geometry());
    };
    QTRY_VERIFY_WITH_TIMEOUT(onTheLogo() && merlin.count >= 5 && bonzi.count >= 5, forms::test::windowWaitMs());
    // The last step onto the logo has moved a character whose repaint of the desk it left may not have gone
    // out yet (a slow machine sees the move before the repaint): two frames of each later it has.
    const int merlinOn = merlin.count;
    const int bonziOn = bonzi.count;
    QTRY_VERIFY_WITH_TIMEOUT(merlin.count >= merlinOn + 2 && bonzi.count >= bonziOn + 2, forms::test::windowWaitMs());
    QVERIFY(onTheLogo());
    const int deskFilled = deskPaints.count;
    const int logoDrawn = w.logoDrawings();
    const int merlinFrom = merlin.count;
    const int bonziFrom = bonzi.count;
    QTRY_VERIFY_WITH_TIMEOUT(merlin.count >= merlinFrom + 100 && bonzi.count >= bonziFrom + 100, 30000);
    QVERIFY(onTheLogo());
    QVERIFY2(deskPaints.count == deskFilled && w.logoDrawings() == logoDrawn,
             qPrintable(QStringLiteral("the desk filled %1 times, the logo drawn %2 times for %3 and %4 repaints of "
                                       "the characters")
                            .arg(deskPaints.count - deskFilled)
                            .arg(w.logoDrawings() - logoDrawn)
                            .arg(merlin.count - merlinFrom)
                            .arg(bonzi.count - bonziFrom)));

    // The window at rest, its blinking ended and its characters quiet where they stand: the screen shows what
    // the desk shows drawn afresh, to the pixel.
    for (QTimer* t : {&w.Timer1, &w.Timer2, &w.Timer7, &w.Timer8, &w.tmrNotice, &w.tmrMerlin, &w.tmrLight})
        t->stop();
    w.Merlin().StopAll();
    w.Bonzi().StopAll();
    QTRY_VERIFY_WITH_TIMEOUT(!w.Merlin().isBusy() && !w.Bonzi().isBusy(), forms::test::windowWaitMs());
    QTRY_COMPARE_WITH_TIMEOUT(onScreen(*desk), desk->grab().toImage().convertToFormat(QImage::Format_RGB32),
                              forms::test::windowWaitMs());
    // With the characters gone, the logo shows as its commands draw it on the desk's colour (to within one
    // level of a colour, as its antialiased edges blend).
    w.Merlin().Hide();
    w.Bonzi().Hide();
    QImage expected(logo->size(), QImage::Format_RGB32);
    expected.fill(logo->palette().color(QPalette::Window));
    {
        QPainter p(&expected);
        p.drawPicture((logo->width() - 520) / 2, (logo->height() - 390) / 2,
                      artwork::logo(QSize(520, 390), settings().Company));
    }
    QTRY_VERIFY_WITH_TIMEOUT(largestDifference(onScreen(*logo), expected) <= 1, forms::test::windowWaitMs());
}

namespace {

// Numbers the window's repaints (the requests to bring what was marked out of date to the screen) and notes,
// for each of two characters, the repaints that drew it.
class RepaintsDrawing : public QObject {
public:
    RepaintsDrawing(QWidget* first, QWidget* second) : m_first(first), m_second(second) {
        qApp->installEventFilter(this);
    }
    ~RepaintsDrawing() override { qApp->removeEventFilter(this); }
    QSet<int> first;
    QSet<int> second;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest)
            ++m_repaint;
        else if (event->type() == QEvent::Paint && watched == m_first)
            first.insert(m_repaint);
        else if (event->type() == QEvent::Paint && watched == m_second)
            second.insert(m_repaint);
        return false;
    }

private:
    QWidget* m_first;
    QWidget* m_second;
    int m_repaint = 0;
};

} // namespace

// Both characters announcing at once, a frame of the one goes out in the same repaint of the window as the
// other's: one clock moves them both, so the window is brought up to date, and sent to the screen, once for
// each wake-up of that clock that changed either, never once for each character.
void TestMainWindow::charactersShareTheWindowsRepaints() {
    ScriptedResponder r;
    pendingwork::addPendingRequests(m_fx->db(), 2);
    pendingwork::addDischargeNotices(m_fx->db(), 1);
    agent::Character::setPace(1.0); // the announcements run at their own pace
    auto quicken = qScopeGuard([] { agent::Character::setPace(0.01); });
    frmMainMenu& w = openMainWindow();
    QTRY_VERIFY_WITH_TIMEOUT(w.Merlin().isVisible() && w.Bonzi().isVisible(), forms::test::windowWaitMs());
    const int ticks = agent::Character::frameClockTicks();
    const RepaintsDrawing repaints(&w.Merlin(), &w.Bonzi());
    // The discharge character announces for a few seconds out of every few more, the pending-request one
    // all along: sixty repaints that drew each.
    QTRY_VERIFY_WITH_TIMEOUT(repaints.first.size() >= 60 && repaints.second.size() >= 60, 30000);
    const int woken = agent::Character::frameClockTicks() - ticks;
    const QSet<int> either = QSet<int>(repaints.first).unite(repaints.second);
    const QSet<int> both = QSet<int>(repaints.first).intersect(repaints.second);
    // A repaint the window does for something else (a blink) may draw a character too: one to spare for each
    // such, at most a tenth.
    QVERIFY2(!both.isEmpty() && either.size() <= woken + woken / 10 + 1,
             qPrintable(QStringLiteral("%1 repaints drew the characters (%2 the discharge character, %3 the other, "
                                       "%4 both) for %5 wake-ups of their clock")
                            .arg(either.size())
                            .arg(repaints.first.size())
                            .arg(repaints.second.size())
                            .arg(both.size())
                            .arg(woken)));
}

namespace {

// The application's style, counting the drawings of the widgets it is set on: their complex controls (a
// tool button) and their texts (a label).
class CountingStyle : public QProxyStyle {
public:
    CountingStyle() : QProxyStyle(QStyleFactory::create(baseName())) {}
    mutable int drawings = 0;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        ++drawings;
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole role) const override {
        ++drawings;
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, role);
    }

private:
    static QString baseName() {
        const auto* program = qobject_cast<const QProxyStyle*>(QApplication::style());
        return (program ? program->baseStyle() : QApplication::style())->name();
    }
};

} // namespace

void TestMainWindow::blinkDrawsEachLookOnce_data() {
    QTest::addColumn<bool>("buttonEnabled");
    QTest::addColumn<QString>("signal");
    QTest::newRow("the button") << true << QStringLiteral("cmdCommunication");
    QTest::newRow("the label") << false << QStringLiteral("Label1");
}

// While requests wait, their signal blinks through the twelve steps of its colours every 50 ms: each of its
// looks is drawn by the style once and shown again after, the same to the pixel as the style draws it.
void TestMainWindow::blinkDrawsEachLookOnce() {
    QFETCH(bool, buttonEnabled);
    QFETCH(QString, signal);
    ScriptedResponder r;
    m_fx->db().execute(QStringLiteral("UPDATE Clinical_area..tbHospitalInfo SET IsCommunicationButtonEnable = ?"),
                       {buttonEnabled ? 1 : 0});
    pendingwork::addPendingRequests(m_fx->db(), 2);
    frmMainMenu& w = openMainWindow();
    auto* blinking = w.findChild<QWidget*>(signal);
    QVERIFY(blinking);
    // Counted once the window is active: a look is drawn again for the window's other state.
    QTRY_VERIFY_WITH_TIMEOUT(blinking->isVisible() && w.Timer2.isActive() && w.isActiveWindow(),
                             forms::test::windowWaitMs());
    QCOMPARE(w.Timer2.interval(), 50);
    auto* style = new CountingStyle;
    style->setParent(blinking);
    blinking->setStyle(style);
    const Paints paints(blinking);
    // Four rounds of the blink.
    QTRY_VERIFY_WITH_TIMEOUT(paints.count >= 48, 20000);
    QVERIFY2(style->drawings <= 12, qPrintable(QStringLiteral("the style drew the signal %1 times for %2 repaints")
                                                   .arg(style->drawings)
                                                   .arg(paints.count)));

    // The look shown now is what the style draws afresh.
    w.Timer2.stop();
    blinking->repaint();
    const QImage shown = onScreen(*blinking);
    auto* afresh = new CountingStyle;
    afresh->setParent(blinking);
    blinking->setStyle(afresh);
    blinking->repaint();
    QCOMPARE(afresh->drawings, 1);
    QCOMPARE(onScreen(*blinking), shown);
}

void TestMainWindow::drugListIsSharedState_data() {
    QTest::addColumn<bool>("byGeneric");
    QTest::newRow("by brand") << false;
    QTest::newRow("by generic name") << true;
}

// The drug list the main window loads is the session's, for the drug and supply pick lists of every
// window; it goes when the main window closes.
void TestMainWindow::drugListIsSharedState() {
    QFETCH(bool, byGeneric);
    ScriptedResponder r;
    m_fx->db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET ByGeneric = ?"), {byGeneric ? 1 : 0});
    QVERIFY(!session().DrugList);
    frmMainMenu& w = openMainWindow();
    QVERIFY(session().DrugList);
    QCOMPARE(session().DrugList->byGeneric(), byGeneric);
    QCOMPARE(settings().ByGeneric, byGeneric);
    QCOMPARE(session().DrugList->connection().get(), session().CurrentUser->sqlconnection().get());
    w.close();
    QVERIFY(!session().DrugList);
}

// Closing the main window while the pending nurse-request list is still open beside it leaves the program
// running with that list: the user's log-in row stays open, and its trail goes on, until the program ends
// with the list's closing.
void TestMainWindow::logInRowStaysOpenWhileAWindowIsLeft() {
    ScriptedResponder r;
    outpatient::provideWindows();
    pendingwork::addPendingRequests(m_fx->db(), 1);
    frmMainMenu& w = openMainWindow();
    const auto row = [this] {
        const db::Recordset rs = m_fx->db().open(
            QStringLiteral("SELECT LogOutDate, Remarks FROM Clinical_Area..tbKLV_UserLogin WHERE EmployeeID = ?"),
            {QStringLiteral("1001")});
        return std::pair{rs.isNull(QStringLiteral("LogOutDate")), rs.text(QStringLiteral("Remarks"))};
    };
    QTest::keyClick(&w, Qt::Key_F2);
    frmCommunication& list = frmCommunication::instance();
    QVERIFY2(list.isVisible(), qPrintable(r.texts().join(u'|')));

    w.close();
    QVERIFY(!w.isVisible());
    QVERIFY(list.isVisible());
    QCOMPARE(pendingwork::openLoginRows(m_fx->db(), "1001"), 1);
    auto [open, remarks] = row();
    QVERIFY(open);
    QVERIFY2(!remarks.contains(QStringLiteral("Exit program;")), qPrintable(remarks));

    // The program ends when the events of the list's closing are done.
    list.reject();
    QTRY_COMPARE_WITH_TIMEOUT(pendingwork::openLoginRows(m_fx->db(), "1001"), 0, forms::test::windowWaitMs());
    std::tie(open, remarks) = row();
    QVERIFY(!open);
    QVERIFY2(remarks.endsWith(QStringLiteral("Exit Communication File Form; Exit program;")), qPrintable(remarks));
    QCOMPARE(m_fx->db().scalar(QStringLiteral("SELECT COUNT(*) FROM Clinical_Area..tbKLV_UserLogin")).toInt(), 1);
    openers::communications().reset();
}

// Start-up sends what it needs once: the log-in's check does not read the scrambling settings its
// workstation read as it connected; the session's start and the main window's load send each statement
// once, read no row number ahead of the log-in row's insert (which draws its own and reads it back), take the drug list's
// choice from the hospital row already read, and ask the connection nothing to find it usable.
void TestMainWindow::startUpSendsEachStatementOnce() {
    ScriptedResponder r;
    testsupport::checkLogIn(QStringLiteral("1001"));
    SessionState& s = session();
    db::Connection& c = *s.CurrentUser->sqlconnection();
    QStringList sent;
    c.setTrace([&sent](const QString& sql, const QVariantList&) { sent << sql; });
    // The check again, on the connection already made: the check alone.
    QVERIFY(s.CurrentUser->login(QStringLiteral("1001"), QStringLiteral("pulmo")));
    QVERIFY2(!sent.isEmpty() && !sent.join(u'\n').contains(QStringLiteral("CipherSettings"), Qt::CaseInsensitive),
             qPrintable(sent.join(u'\n')));
    sent.clear();
    QVERIFY(modMain::StartSession());
    frmMainMenu& w = frmMainMenu::instance();
    w.show();
    QVERIFY(w.isVisible());
    c.setTrace({});
    QVERIFY(!sent.isEmpty());
    bool loginRowInserted = false;
    for (const QString& sql : std::as_const(sent)) {
        QVERIFY2(sent.count(sql) == 1, qPrintable(QStringLiteral("sent %1 times: %2").arg(sent.count(sql)).arg(sql)));
        if (sql.contains(QLatin1String("INSERT INTO"), Qt::CaseInsensitive) &&
            sql.contains(QLatin1String("tbKLV_UserLogin"), Qt::CaseInsensitive))
            loginRowInserted = true;
        // The row's own number is read back once the insert has drawn it, never ahead of it.
        if (!loginRowInserted)
            QVERIFY2(!sql.contains(QLatin1String("SELECT MAX(logsequence)"), Qt::CaseInsensitive), qPrintable(sql));
        for (const char* needless : {"SELECT ByGeneric", "CipherSettings"})
            QVERIFY2(!sql.contains(QLatin1String(needless), Qt::CaseInsensitive), qPrintable(sql));
        QVERIFY2(sql.simplified().compare(QStringLiteral("SELECT 1"), Qt::CaseInsensitive) != 0,
                 qPrintable(sent.join(u'\n')));
    }
    // What it needs is there: the settings and the log-in row.
    QVERIFY(!settings().Company.isEmpty());
    QCOMPARE(pendingwork::openLoginRows(m_fx->db(), "1001"), 1);
}

namespace {

// Stands between the program and the test's server and writes down what the program sends, as the server
// receives it: every exchange (a simple query, or the messages up to a sync of libpq's calls with values)
// with the statements it parses. Forwards the bytes unchanged both ways, on a thread of its own, since
// the program waits for each answer.
class ServerWire {
public:
    // Listens on a free port of 127.0.0.1 for the server at `address` (a postgresql:// address).
    explicit ServerWire(const QString& address) : m_address(address) {
        const QUrl u(address);
        m_host = QUrlQuery(u).queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
        if (m_host.isEmpty())
            m_host = u.host();
        m_port = u.port(5432);
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_listener, 8) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &length) != 0)
            qFatal("the wire's listener could not be made");
        m_ownPort = ntohs(a.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~ServerWire() {
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
    }
    ServerWire(const ServerWire&) = delete;
    ServerWire& operator=(const ServerWire&) = delete;

    // The server's address through the wire (the same database and user).
    QString address() const {
        QUrl u(m_address);
        u.setQuery(QString());
        u.setHost(QStringLiteral("127.0.0.1"));
        u.setPort(m_ownPort);
        return u.toString();
    }
    // The exchanges so far, each as its statements' texts (a run of a prepared statement by its name).
    QStringList exchanges() const {
        QMutexLocker l(&m_lock);
        return m_exchanges;
    }
    int sessions() const {
        QMutexLocker l(&m_lock);
        return m_sessions;
    }

private:
    int connectToServer() const {
        if (m_host.startsWith(u'/')) {
            sockaddr_un a{};
            a.sun_family = AF_UNIX;
            const QByteArray path = QStringLiteral("%1/.s.PGSQL.%2").arg(m_host).arg(m_port).toLocal8Bit();
            qstrncpy(a.sun_path, path.constData(), sizeof a.sun_path);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            return ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 ? fd : (::close(fd), -1);
        }
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(quint16(m_port));
        ::inet_pton(AF_INET, m_host == u"localhost" ? "127.0.0.1" : qPrintable(m_host), &a.sin_addr);
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        return ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 ? fd : (::close(fd), -1);
    }

    // The client's messages read so far: the untyped ones first (a request for encryption, the start-up
    // packet), then typed ones.
    void readClient(QByteArray& pending, bool& started, QStringList& statements) {
        for (;;) {
            if (!started) {
                if (pending.size() < 8)
                    return;
                const quint32 length = qFromBigEndian<quint32>(pending.constData());
                const quint32 code = qFromBigEndian<quint32>(pending.constData() + 4);
                if (quint32(pending.size()) < length)
                    return;
                pending.remove(0, length);
                if (code != 80877103 && code != 80877104) // not a request for TLS or GSS encryption
                    started = true;
                continue;
            }
            if (pending.size() < 5)
                return;
            const char type = pending[0];
            const quint32 length = qFromBigEndian<quint32>(pending.constData() + 1);
            if (quint32(pending.size()) < length + 1)
                return;
            const QByteArray body = pending.mid(5, length - 4);
            pending.remove(0, length + 1);
            QMutexLocker l(&m_lock);
            if (type == 'Q') {
                m_exchanges << QString::fromUtf8(body.constData());
            } else if (type == 'P') {
                statements << QString::fromUtf8(body.constData() + qstrlen(body.constData()) + 1);
            } else if (type == 'B') {
                if (statements.isEmpty() && body.constData()[qstrlen(body.constData()) + 1] != 0)
                    statements << QStringLiteral("EXECUTE ") +
                                      QString::fromUtf8(body.constData() + qstrlen(body.constData()) + 1);
            } else if (type == 'S') {
                m_exchanges << statements.join(QStringLiteral("; "));
                statements.clear();
            }
        }
    }

    void serve() {
        struct Pair {
            int client = -1;
            int server = -1;
            QByteArray pending;
            bool started = false;
            QStringList statements;
        };
        std::vector<Pair> pairs;
        while (!m_stop) {
            std::vector<pollfd> fds{{m_listener, POLLIN, 0}};
            for (const Pair& p : pairs) {
                fds.push_back({p.client, POLLIN, 0});
                fds.push_back({p.server, POLLIN, 0});
            }
            if (::poll(fds.data(), nfds_t(fds.size()), 20) <= 0)
                continue;
            if (fds[0].revents & POLLIN) {
                Pair p;
                p.client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
                p.server = connectToServer();
                if (p.client >= 0 && p.server >= 0) {
                    pairs.push_back(p);
                    QMutexLocker l(&m_lock);
                    ++m_sessions;
                } else {
                    ::close(p.client);
                    ::close(p.server);
                }
                continue;
            }
            for (size_t i = 0; i < pairs.size(); ++i) {
                Pair& p = pairs[i];
                bool closed = false;
                for (const bool fromClient : {true, false}) {
                    if (!(fds[1 + 2 * i + (fromClient ? 0 : 1)].revents & (POLLIN | POLLHUP | POLLERR)))
                        continue;
                    char buffer[65536];
                    const ssize_t n = ::read(fromClient ? p.client : p.server, buffer, sizeof buffer);
                    if (n <= 0) {
                        closed = true;
                        break;
                    }
                    for (ssize_t sent = 0; sent < n;) {
                        const ssize_t w = ::write(fromClient ? p.server : p.client, buffer + sent, size_t(n - sent));
                        if (w <= 0)
                            break;
                        sent += w;
                    }
                    if (fromClient) {
                        p.pending.append(buffer, n);
                        readClient(p.pending, p.started, p.statements);
                    }
                }
                if (closed) {
                    ::close(p.client);
                    ::close(p.server);
                    pairs.erase(pairs.begin() + std::ptrdiff_t(i));
                    break;
                }
            }
        }
        for (const Pair& p : pairs) {
            ::close(p.client);
            ::close(p.server);
        }
    }

    QString m_address;
    QString m_host;
    int m_port = 0;
    int m_listener = -1;
    int m_ownPort = 0;
    std::atomic<bool> m_stop{false};
    mutable QMutex m_lock;
    QStringList m_exchanges;
    int m_sessions = 0;
    std::thread m_thread;
};

// The session started while it lives goes through a wire to the test's server.
struct ThroughTheWire {
    QByteArray given = qgetenv("PULMO_DATABASE");
    ServerWire wire{QString::fromUtf8(given)};
    ThroughTheWire() { qputenv("PULMO_DATABASE", wire.address().toUtf8()); }
    // User 1001's session, up to the main window shown.
    bool startSession() const {
        testsupport::checkLogIn(QStringLiteral("1001"));
        if (!modMain::StartSession())
            return false;
        frmMainMenu::instance().show();
        return true;
    }
    ~ThroughTheWire() { qputenv("PULMO_DATABASE", given); }
    ThroughTheWire(const ThroughTheWire&) = delete;
    ThroughTheWire& operator=(const ThroughTheWire&) = delete;
};

} // namespace

// What start-up sends the server, counted where the server receives it, from the connection's opening to
// the main window: one session, opened with its settings (nothing of a driver's: its version query and
// client settings), and each exchange pinned in order, so that one more cannot come back unnoticed.
void TestMainWindow::startUpExchangesWithTheServer() {
    if (!testsupport::Fixture::onServer())
        QSKIP("what goes over the wire to a server");
    ScriptedResponder r;
    const ThroughTheWire through;
    const ServerWire& wire = through.wire;
    QVERIFY(through.startSession());
    frmMainMenu& w = frmMainMenu::instance();
    QVERIFY(w.isVisible());
    // The first polls' reads are the main window's last statements of its start.
    QTRY_VERIFY_WITH_TIMEOUT(wire.exchanges().join(u'\n').contains(QStringLiteral("tbNurseCommunicationFile")), forms::test::windowWaitMs());
    QTest::qWait(100);
    const QStringList sent = wire.exchanges();
    // Each exchange as the fragment that tells it, in the order start-up sends them.
    const QStringList expected{
        QStringLiteral("SELECT set_config('pulmo.host'"),           // the session's host name and start
        // the schema's version and whether an upgrade is under way
        QStringLiteral("SELECT MAX(version), (SELECT COUNT(*) FROM pg_catalog.pg_tables"),
        QStringLiteral("BEGIN"),                                     // the proof that the user may write
        QStringLiteral("INSERT INTO public.pulmo_schema"),
        QStringLiteral("ROLLBACK"),
        QStringLiteral("FROM password.tbCipherSettings"),            // the scrambling's key and seed
        QStringLiteral("BEGIN"),                                     // the log-in's try, in its own transaction:
        // no upgrade step under way and the schema still the program's, in one exchange,
        QStringLiteral("SELECT pg_advisory_xact_lock_shared(2461); SELECT version FROM public.pulmo_schema"),
        QStringLiteral("SELECT pg_advisory_xact_lock"),              // the workstation's and user's tries held,
        QStringLiteral("SELECT to_char(clock_timestamp()"),          // the server's clock,
        QStringLiteral("SELECT COUNT(*) AS Tries"),                  // the user's wrong tries of the hour,
        QStringLiteral("SELECT COUNT(*) AS Tries"),                  // the workstation's,
        QStringLiteral("FROM password.tbPasswordMaster"),            // the log-in's check, one read
        QStringLiteral("COMMIT"),
        QStringLiteral("SELECT set_config('pulmo.clock'"),           // the program's clock for getdate()
        QStringLiteral("FROM patient_data.tbHospitalInfo"),          // the settings
        QStringLiteral("FROM clinical_area.tbHospitalInfo"),
        QStringLiteral("BEGIN"),                                     // the log-in row, in its own transaction;
        // the schema check's statements, prepared on the session at their second use (the texts, then their
        // runs)
        QStringLiteral("SELECT pg_advisory_xact_lock_shared(2461); SELECT version FROM public.pulmo_schema"),
        QStringLiteral("EXECUTE pulmo_"),
        QStringLiteral("LOCK TABLE clinical_area.tbKLV_UserLogin"),
        QStringLiteral("INSERT INTO clinical_area.tbKLV_UserLogin"),
        QStringLiteral("SELECT MAX(logsequence) FROM clinical_area.tbKLV_UserLogin"),
        QStringLiteral("COMMIT"),
    };
    const QString said = QStringLiteral("sent:\n") + sent.join(u'\n');
    QVERIFY2(sent.size() >= expected.size(), qPrintable(said));
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY2(sent[i].startsWith(expected[i]) || sent[i].contains(u' ' + expected[i]),
                 qPrintable(QStringLiteral("exchange %1 is not \"%2\"; ").arg(i + 1).arg(expected[i]) + said));
    // Then the main window's own reads, in the order their timers give them: its first polls and the day's
    // holiday greeting; nothing else.
    const QStringList rest = sent.mid(expected.size());
    QVERIFY2(rest.size() == 3, qPrintable(said));
    for (const char* table : {"tbNurseDischargeNotice", "tbNurseCommunicationFile", "tbCoHoliday"})
        QVERIFY2(rest.filter(QLatin1String(table)).size() == 1, qPrintable(said));
    QCOMPARE(wire.sessions(), 1);
}

// What a census launch sends the server, counted where the server receives it, the day's first launch and
// launched again: the refresh's transaction begun, the schema check's lock and number read in one exchange,
// the refresh's lock, its statement and the COMMIT in one, then the report's read; nothing else. At its
// second run the report's read is prepared on the session (its text, then its run: one exchange more, once).
void TestMainWindow::censusLaunchExchangesWithTheServer_data() {
    censusReportsOpenTheViewer_data();
}

void TestMainWindow::censusLaunchExchangesWithTheServer() {
    QFETCH(int, item);
    const QString table = item == 3 ? QStringLiteral("patient_data.tbCensusByStation")
                                    : QStringLiteral("patient_data.tbCensusAllPatient");
    if (!testsupport::Fixture::onServer())
        QSKIP("what goes over the wire to a server");
    ScriptedResponder r;
    const ThroughTheWire through;
    const ServerWire& wire = through.wire;
    QVERIFY(through.startSession());
    frmMainMenu& w = frmMainMenu::instance();
    w.cmdMainMenu_Click(2);
    // The window's polls stopped, so that only the launches speak while the viewer is up.
    for (QTimer* poll : {&w.Timer1, &w.Timer2, &w.Timer7, &w.Timer8, &w.tmrNotice})
        poll->stop();
    const QList<std::pair<const char*, int>> launches{{"first", 4}, {"again", 5}, {"a third time", 4}};
    for (const auto& [launch, exchanges] : launches) {
        // What the session plans of the reports after its start goes before the launch: the wire quiet
        // for a fifth of a second.
        QElapsedTimer waited;
        waited.start();
        for (qsizetype seen = -1; seen != wire.exchanges().size() && waited.elapsed() < forms::test::windowWaitMs();) {
            seen = wire.exchanges().size();
            QTest::qWait(200);
        }
        const qsizetype before = wire.exchanges().size();
        QStringList sent;
        forms::test::whenModalShown([&](QWidget*) { sent = wire.exchanges().mid(before); });
        w.fltSubMenu_Click(item);
        // The census's own exchanges: from its transaction's beginning, after the button's right was read.
        const qsizetype begun = sent.lastIndexOf(QStringLiteral("BEGIN"));
        QVERIFY2(begun >= 0, launch);
        sent = sent.mid(begun);
        QString said = QStringLiteral("%1 launch sent:").arg(QLatin1String(launch));
        for (const QString& exchange : sent)
            said += u'\n' + exchange.left(60) + QStringLiteral(" … ") + exchange.right(20);
        QVERIFY2(sent.size() == exchanges, qPrintable(said));
        // The check's statements are prepared on the session by now: run by their names.
        QVERIFY2(sent[1].startsWith(QStringLiteral("EXECUTE pulmo_")), qPrintable(said));
        QVERIFY2(sent[2].startsWith(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(")) ||
                     sent[2].startsWith(QStringLiteral("EXECUTE pulmo_")),
                 qPrintable(said));
        QVERIFY2(sent[2].endsWith(QStringLiteral("; COMMIT")), qPrintable(said));
        QVERIFY2(sent[3].contains(QStringLiteral("FROM ") + table) || sent[3].startsWith(QStringLiteral("EXECUTE pulmo_")),
                 qPrintable(said));
    }
    QCOMPARE(wire.sessions(), 1);
}

namespace {

// The button bar as the user sees it: every group button, item button and caption with its place, its
// text, its tip and its picture.
QStringList buttonBarAsShown(const frmMainMenu& w) {
    QStringList out;
    const QRegularExpression names(QStringLiteral("^(cmdMainMenu|fltSubMenu|lblSubMenus)_\\d+$"));
    for (const QWidget* c : w.findChildren<QWidget*>(names)) {
        // A hidden button takes its style sheet's colours when it is first polished, which happens at a time
        // nothing on the screen depends on: read each one polished, with the colours it shows with.
        c->ensurePolished();
        QString text;
        qsizetype picture = 0;
        if (const auto* b = qobject_cast<const QAbstractButton*>(c)) {
            text = b->text();
            const QImage image = b->icon().pixmap(b->iconSize()).toImage();
            picture = qsizetype(qHashBits(image.constBits(), size_t(image.sizeInBytes())));
        } else if (const auto* l = qobject_cast<const QLabel*>(c)) {
            text = l->text();
        }
        const QRect g = c->geometry();
        out << QStringLiteral("%1 %2,%3 %4x%5 %6 \"%7\" \"%8\" %9 %10")
                   .arg(c->objectName())
                   .arg(g.x())
                   .arg(g.y())
                   .arg(g.width())
                   .arg(g.height())
                   .arg(c->isVisibleTo(&w) ? QStringLiteral("shown") : QStringLiteral("hidden"), text, c->toolTip())
                   .arg(picture)
                   .arg(c->palette().color(c->backgroundRole()).name());
    }
    return out;
}

} // namespace

// The program's own start: the log-in dialog is drawn and waits for the user, and meanwhile the main
// window's form is made and readied (its button bar built with the first group open), neither shown nor
// loaded; at OK the session starts and the window shows with its load done: the user, the first polls'
// notices, the day's holiday, one open log-in row, and the bar as a window loaded at once shows it. On a
// server the connection opened beside the dialog reads ahead what the session reads after OK; what changes
// meanwhile (the hospital row, the notices, the day and its holiday) shows as it is at the log-in.
void TestMainWindow::programStartMakesTheWindowWhileTheLogInWaits() {
    ScriptedResponder r;
    // The dialog is drawn on one day; the user logs in the next, a holiday.
    const QDateTime drawnAt(QDate(2026, 12, 14), QTime(23, 59, 40));
    const QDateTime loggedInAt(QDate(2026, 12, 15), QTime(0, 0, 5));
    ClockPin pin(drawnAt);
    const QString company =
        m_fx->db().scalar(QStringLiteral("SELECT Company FROM PATIENT_DATA..tbHospitalInfo")).toString();
    const auto madeWindow = []() -> QWidget* {
        const QWidgetList windows = QApplication::topLevelWidgets();
        const auto it = std::find_if(windows.begin(), windows.end(),
                                     [](const QWidget* w) { return w->inherits("frmMainMenu"); });
        return it == windows.end() ? nullptr : *it;
    };
    QVERIFY(!madeWindow());
    bool madeWhileWaiting = false;
    bool shownOrLoadedMeanwhile = true;
    bool readAhead = false;
    // The window's drawing surface, made while the dialog waits at the window's size.
    const QBackingStore* surface = nullptr;
    QSize surfaceSize;
    forms::test::whenModalShown([&](QWidget* dialog) {
        madeWhileWaiting = QTest::qWaitFor(
            [&] {
                const QWidget* w = madeWindow();
                return w && w->findChild<QPushButton*>(QStringLiteral("cmdMainMenu_0")) &&
                       static_cast<const frmMainMenu*>(w)->openGroup() == 0 && w->backingStore();
            },
            forms::test::windowWaitMs());
        if (QWidget* w = madeWindow()) {
            shownOrLoadedMeanwhile = w->isVisible() || !w->windowTitle().isEmpty() || session().IsHolidayToday ||
                                     static_cast<frmMainMenu*>(w)->isLoaded();
            surface = w->backingStore();
            if (surface && surface->size() == w->size())
                surfaceSize = surface->size();
        }
        // What the server's connection reads ahead has been read by now.
        readAhead = !testsupport::Fixture::onServer() ||
                    QTest::qWaitFor([] { return session().CurrentUser->openedAhead(); }, forms::test::windowWaitMs());
        pendingwork::addDischargeNotices(m_fx->db(), 1);
        pendingwork::addPendingRequests(m_fx->db(), 1);
        m_fx->db().execute(
            QStringLiteral("INSERT INTO BUILD_FILE..tbcoHoliday (HolidayDate, HolidayName, HolidayGreeting) "
                           "VALUES (?, ?, ?)"),
            {loggedInAt.date().toString(Qt::ISODate), QStringLiteral("Founders' Day"),
             QStringLiteral("Happy Founders' Day!")});
        m_fx->db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET Company = ?"),
                           {company + QStringLiteral(" RENAMED")});
        Clock::pin(loggedInAt);
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("txtUserID")), QStringLiteral("1001"));
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword")), QStringLiteral("pulmo"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    QVERIFY(modMain::Main());
    QVERIFY(madeWhileWaiting);
    QVERIFY(!shownOrLoadedMeanwhile);
    QVERIFY(readAhead);
    QCOMPARE(settings().Company, company + QStringLiteral(" RENAMED"));
    QCOMPARE(settings().ServerDate, compat::generalDate(loggedInAt));
    frmMainMenu& w = frmMainMenu::instance();
    QCOMPARE(static_cast<QWidget*>(&w), madeWindow());
    QVERIFY(w.isVisible());
    // The surface made meanwhile is the one the shown window draws on, still at the window's size.
    QVERIFY(surface);
    QVERIFY(!surfaceSize.isEmpty());
    QCOMPARE(w.backingStore(), surface);
    QCOMPARE(w.backingStore()->size(), surfaceSize);
    QCOMPARE(w.size(), surfaceSize);
    QVERIFY(w.windowTitle().startsWith(QStringLiteral("Torvessa. Version: ") + QStringLiteral(PULMO_VERSION)));
    QCOMPARE(w.findChild<QLabel*>("panelUser")->text(), QStringLiteral("USER: DELA CRUZ, MARIA SANTOS"));
    QTRY_VERIFY_WITH_TIMEOUT(w.Merlin().spoken().contains(QStringLiteral("You have discharge notice.")),
                             forms::test::windowWaitMs());
    QVERIFY(w.isNamedVisible("Label1"));
    QVERIFY(session().IsHolidayToday);
    QCOMPARE(session().HolidayGreeting, QStringLiteral("Happy Founders' Day!"));
    QCOMPARE(pendingwork::openLoginRows(m_fx->db(), QStringLiteral("1001")), 1);
    QVERIFY(r.prompts().isEmpty());

    // The bar readied while the dialog waited shows as that of a window made and loaded at once.
    const QStringList readied = buttonBarAsShown(w);
    QCOMPARE(readied.filter(QStringLiteral(" shown ")).size(), 5 + 6 + 6);
    mainwindowrun::endRun(m_fx);
    m_fx = mainwindowrun::newRun();
    QCOMPARE(buttonBarAsShown(openMainWindow()), readied);
}

// The log-in row of a start waits for the main window's first drawing (nothing on the screen needs it), and
// is opened once, for the user who logged in, at the log-in's time, whatever comes first: the window's next
// turn after that drawing, or its closing at once (the row is then opened and closed with the trail's text).
void TestMainWindow::logInRowOpensOnceTheWindowIsDrawn_data() {
    QTest::addColumn<bool>("closedAtOnce");
    QTest::newRow("window drawn") << false;
    QTest::newRow("window closed at once") << true;
}

void TestMainWindow::logInRowOpensOnceTheWindowIsDrawn() {
    QFETCH(bool, closedAtOnce);
    ScriptedResponder r;
    const auto rows = [this] {
        return m_fx->db().open(QStringLiteral("SELECT EmployeeID, Activity, LogInDate, LogOutDate, Remarks FROM "
                                              "Clinical_Area..tbKLV_UserLogin ORDER BY logsequence"));
    };
    // Another workstation of the same user, its row open.
    m_fx->db().execute(QStringLiteral("INSERT INTO Clinical_Area..tbKLV_UserLogin (logsequence, EmployeeID, "
                                      "Activity, LogInDate, LogOutDate, Remarks) VALUES (1, '1001', 'LogIn:', "
                                      "'2026-12-12 08:00:00', NULL, '')"));
    ClockPin pin(QDateTime(QDate(2026, 12, 12), QTime(13, 45, 10)));
    testsupport::answerLogin(QStringLiteral("1001"), QStringLiteral("pulmo"));
    QVERIFY(modMain::Main());
    frmMainMenu& w = frmMainMenu::instance();
    QVERIFY(w.isVisible());
    QCOMPARE(rows().recordCount(), 1);
    if (closedAtOnce) {
        w.close();
        QCOMPARE(rows().recordCount(), 2);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(rows().recordCount(), 2, forms::test::windowWaitMs());
        QVERIFY(SessionTrail().Update_LogFile(QStringLiteral("1001"), QStringLiteral("Open Result Entry; ")));
        w.close();
    }
    // Whatever the window's turns still held has run.
    QTest::qWait(200);
    db::Recordset all = rows();
    QCOMPARE(all.recordCount(), 2);
    QVERIFY(all.value(3).isNull()); // the other workstation's row stays open
    all.moveNext();
    QCOMPARE(all.text(0), QStringLiteral("1001"));
    QCOMPARE(all.text(1), QStringLiteral("LogIn:"));
    QCOMPARE(all.text(2), QStringLiteral("2026-12-12 13:45:10"));
    QVERIFY(!all.value(3).isNull());
    QCOMPARE(all.text(4), closedAtOnce ? QStringLiteral("Exit program;")
                                       : QStringLiteral("Open Result Entry; Exit program;"));
    QVERIFY(r.prompts().isEmpty());
}

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
