// The first report of a session, launched as the menus launch it once the program has started as main() starts
// it: it finds its memory as ready as a later launch of the same report does. Memory the program takes from the
// system for the first time is faulted in page by page on first use, which made a session's first report wait
// (on the development machine's virtual one about 50 µs a page: the month's report of a large hospital took
// more than a second longer at its first launch). Counted in faults, not time, so that a busy machine does not
// change the verdict. On the server, a statement the session's back end meets for the first time is parsed and
// planned with none of its tables' descriptions, statistics and index lists cached yet, which cost the month's
// report more than its reading: a first launch finds the statements of the main window's reports planned on its
// connection already, counted in statements the launch sends that the session never sent (nor planned) before.

#include "mainwindowrun.h"
#include "common/sessionstate.h"
#include "support/fixture.h"
#include "support/session.h"

#include "platform/compat/vbdates.h"
#include "platform/forms/ahead.h"
#include "platform/forms/modaltest.h"
#include "platform/reports/firstuse.h"
#include "platform/reports/frmreportviewer.h"
#include "platform/reports/render.h"
#include "platform/reports/reportpreview.h"
#include "startup/frmmainmenu.h"
#include "startup/frmmainmenurules.h"
#include "startup/modmain.h"

#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <sys/resource.h>

namespace {

// The pages the program has faulted in so far, every thread's.
long faultsSoFar() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt + u.ru_majflt;
}

// Launches the report as the menus do, closes its viewer once its first page is on it, and says how many pages
// the launch faulted in.
long faultsOfALaunch(const mainmenu::ReportLaunch& launch, bool& shown) {
    shown = false;
    forms::test::whenModalShown([&shown](QWidget* w) {
        auto* viewer = qobject_cast<frmReportViewer*>(w);
        const auto* page = w->findChild<QLabel*>(QStringLiteral("lblPageImage"));
        shown = viewer && page && !page->pixmap().isNull();
        w->close();
    });
    const long before = faultsSoFar();
    frmMainMenu::instance().launchReport(launch);
    return faultsSoFar() - before;
}

// What a first launch may fault in beyond a later one: the code of the viewer and the report engine run for the
// first time, mapped from their libraries (1 MiB at most), never the memory the report works in: the image of a
// Letter page at the screen's resolution alone is 841 pages of 4 KiB.
constexpr long kFirstUsePages = 256;

// A statement's text as the connection sent it, without the words that ask the engine only for its plan.
QString withoutExplain(const QString& sql) {
    static const QRegularExpression explain(QStringLiteral("^\\s*EXPLAIN(\\s+QUERY\\s+PLAN)?\\s+"),
                                            QRegularExpression::CaseInsensitiveOption);
    return QString(sql).remove(explain);
}

QString unplannedSaid(const QStringList& unplanned) {
    return QStringLiteral("the first launch sent %1 statement(s) the session had not planned: %2")
        .arg(unplanned.size())
        .arg(unplanned.join(QStringLiteral(" | ")));
}

} // namespace

class TestFirstReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void firstLaunchFindsItsMemoryReady();
    void firstLaunchFindsItsStatementsPlanned_data();
    void firstLaunchFindsItsStatementsPlanned();
    void eachPageDrawnOnce_data();
    void eachPageDrawnOnce();

private:
    // The statements the session's connection was sent (or asked to plan) from the log-in on; those that a
    // launch sends and that are not among them.
    QStringList newStatementsOfALaunch(const mainmenu::ReportLaunch& launch, bool& shown, long* faults = nullptr);

    std::unique_ptr<testsupport::Fixture> m_fx;
    QSet<QString> m_sent;
    QStringList m_launchSent;
    bool m_launching = false;
    int m_explained = 0; // statements sent only to have their plan
};

void TestFirstReport::initTestCase() {
    mainwindowrun::quicken();
    frmMainMenu::resetInstance();
    m_fx = std::make_unique<testsupport::Fixture>(testsupport::Fixture::Data::Demo);
    // The program's start, as main() makes it: the log-in dialog answered, the main window shown and drawn.
    testsupport::answerLogin(QStringLiteral("1001"), QStringLiteral("pulmo"));
    QVERIFY(modMain::Main());
    QVERIFY(frmMainMenu::instance().isVisible());
    // Before the event loop's first turn after the window's showing, where the session's work after the start
    // begins.
    session().SharedConnection->setTrace([this](const QString& sql, const QVariantList&) {
        const QString text = withoutExplain(sql).trimmed();
        if (text.size() != sql.trimmed().size())
            ++m_explained;
        if (m_launching)
            m_launchSent << text;
        else
            m_sent.insert(text);
    });
    // The start's own work after the first drawing is done (the log-in row), and what it started on other
    // threads: a user takes that long to reach a report's menu.
    QTRY_COMPARE_WITH_TIMEOUT(pendingwork::openLoginRows(m_fx->db(), QStringLiteral("1001")), 1,
                              forms::test::windowWaitMs());
    forms::finishAhead();
}

void TestFirstReport::cleanupTestCase() {
    if (session().SharedConnection)
        session().SharedConnection->setTrace({});
    mainwindowrun::endRun(m_fx);
}

// The census by station of the day, the report a section opens first; then launched again. The first launch
// finds the reports' one-off work (the faces' characters, the viewer's window) done by the session after it
// started, as the session has time for before a user reaches a report's menu, and its statements (the day's
// refresh, the report's data set) planned on the session's connection.
void TestFirstReport::firstLaunchFindsItsMemoryReady() {
    const mainmenu::ReportLaunch census = mainmenu::censusByStation(testsupport::Fixture::demoMoment().date());
    (void)QTest::qWaitFor([] { return reports::preparedForFirstUse(); }, forms::test::windowWaitMs());
    // Each statement sent for its plan was planned by the engine, none refused.
    QVERIFY(m_explained > 0);
    QCOMPARE(reports::statementsPlannedAhead(), m_explained);
    const int preparedBefore = reports::firstUsePreparations();
    bool shown = false;
    long firstLaunch = 0;
    const QStringList unplanned = newStatementsOfALaunch(census, shown, &firstLaunch);
    QVERIFY(shown);
    QCOMPARE(reports::firstUsePreparations() - preparedBefore, 0);
    QVERIFY2(unplanned.isEmpty(), qPrintable(unplannedSaid(unplanned)));
    const long again = faultsOfALaunch(census, shown);
    QVERIFY(shown);
    qInfo("pages faulted in: first launch %ld, again %ld", firstLaunch, again);
    QVERIFY2(
        firstLaunch <= again + kFirstUsePages,
        qPrintable(
            QStringLiteral("the first launch faulted in %1 pages, the launch again %2").arg(firstLaunch).arg(again)));
    // Nor does a later launch take its memory from the system afresh: what the first launch let go of is still
    // the program's (the page image alone would be faulted in again otherwise).
    QVERIFY2(again <= kFirstUsePages, qPrintable(QStringLiteral("the launch again faulted in %1 pages").arg(again)));
}

QStringList TestFirstReport::newStatementsOfALaunch(const mainmenu::ReportLaunch& launch, bool& shown, long* faults) {
    m_launchSent.clear();
    // The notifiers poll on their own clocks (the package poll every six seconds) on the same connection; one
    // that comes due while a slow machine draws the report is not the launch's statement. They are held for
    // the launch and go on after it.
    frmMainMenu& window = frmMainMenu::instance();
    QList<QTimer*> held;
    for (QTimer* poll : {&window.Timer1, &window.Timer7, &window.Timer8, &window.tmrNotice})
        if (poll->isActive()) {
            poll->stop();
            held << poll;
        }
    m_launching = true;
    const long faulted = faultsOfALaunch(launch, shown);
    m_launching = false;
    for (QTimer* poll : std::as_const(held))
        poll->start();
    if (faults)
        *faults = faulted;
    QStringList unplanned;
    for (const QString& text : std::as_const(m_launchSent))
        if (!m_sent.contains(text))
            unplanned << text.left(90);
    m_sent.unite(QSet<QString>(m_launchSent.cbegin(), m_launchSent.cend()));
    m_launchSent.clear();
    return unplanned;
}

void TestFirstReport::firstLaunchFindsItsStatementsPlanned_data() {
    QTest::addColumn<QString>("report");
    QTest::newRow("all patients census") << QStringLiteral("all");
    QTest::newRow("month's transactions") << QStringLiteral("month");
}

// The main window's other reports, each launched for the first time in the session as the main window launches
// it (the census of the day, the transaction report of the month so far): every statement the launch sends
// (a census's refresh of its day, the report's data set) the session has planned on its connection already.
void TestFirstReport::firstLaunchFindsItsStatementsPlanned() {
    QFETCH(QString, report);
    const QDate day = testsupport::Fixture::demoMoment().date();
    const mainmenu::ReportLaunch launch =
        report == u"all" ? mainmenu::allPatientCensus(day)
                         : mainmenu::transactionReport({compat::shortDate(QDate(day.year(), day.month(), 1)),
                                                        compat::shortDate(day), QStringLiteral("3"), QString(), QString()},
                                                       QString(), QStringLiteral("HOSPITAL"), QStringLiteral("ADDRESS"));
    bool shown = false;
    const QStringList unplanned = newStatementsOfALaunch(launch, shown);
    QVERIFY(shown);
    QVERIFY2(unplanned.isEmpty(), qPrintable(unplannedSaid(unplanned)));
}

void TestFirstReport::eachPageDrawnOnce_data() {
    QTest::addColumn<QString>("report");
    QTest::newRow("census by station") << QStringLiteral("census");
    QTest::newRow("month's transactions") << QStringLiteral("month");
}

// A launch draws the page it opens on once (it drew it three times: as the report was given to the viewer,
// as the viewer loaded and as it was shown), and the viewer draws it again when another zoom is chosen, not
// when the zoom it shows is chosen again.
void TestFirstReport::eachPageDrawnOnce() {
    QFETCH(QString, report);
    const QDate day = testsupport::Fixture::demoMoment().date();
    const QDate first = QDate(day.year(), day.month(), 1);
    const mainmenu::ReportLaunch launch =
        report == u"census"
            ? mainmenu::censusByStation(day)
            : mainmenu::transactionReport(
                  {compat::shortDate(first), compat::shortDate(day), QStringLiteral("3"), QString(), QString()},
                  QString(), QStringLiteral("HOSPITAL"), QStringLiteral("ADDRESS"));
    struct Seen {
        bool shown = false;
        int pages = 0;
        int atShow = -1;    // page images drawn from the launch to the viewer's showing
        int sameZoom = -1;  // … after the zoom box was given the zoom it shows
        int otherZoom = -1; // … after another zoom was chosen
    } seen;
    const int before = reports::pageImagesDrawn();
    forms::test::whenModalShown([&seen, before](QWidget* w) {
        auto* viewer = qobject_cast<frmReportViewer*>(w);
        if (!viewer)
            return;
        reports::ReportPreview* preview = viewer->viewer();
        const auto* image = w->findChild<QLabel*>(QStringLiteral("lblPageImage"));
        seen.shown = image && !image->pixmap().isNull();
        seen.pages = preview->pageCount();
        seen.atShow = reports::pageImagesDrawn() - before;
        auto* zoom = w->findChild<QComboBox*>(QStringLiteral("cboZoom"));
        zoom->setCurrentIndex(zoom->currentIndex());
        preview->setZoom(preview->zoom());
        seen.sameZoom = reports::pageImagesDrawn() - before;
        zoom->setCurrentIndex(zoom->findData(125));
        seen.otherZoom = reports::pageImagesDrawn() - before;
        w->close();
    });
    frmMainMenu::instance().launchReport(launch);
    qInfo("%d pages; page images drawn at the showing %d", seen.pages, seen.atShow);
    QVERIFY(seen.shown);
    QCOMPARE(seen.atShow, 1);
    QCOMPARE(seen.sameZoom, 1);
    QCOMPARE(seen.otherZoom, 2);
}

QTEST_MAIN(TestFirstReport)
#include "test_firstreport.moc"
