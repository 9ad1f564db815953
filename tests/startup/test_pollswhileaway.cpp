// The main window's polls while the hospital database is away (the server stopped, the embedded file
// unreachable): each poll ends within a blink and says in the status bar that it cannot check, without
// the half minute of re-opening tries that holds the windows; that is left to the user's next step. Once
// the database is back, the polls find it again. So does the session's planning of its reports' statements,
// which it does on idle after the start.

#include "mainwindowrun.h"

#include "common/sessionstate.h"
#include "platform/reports/firstuse.h"
#include "startup/frmmainmenu.h"
#include "support/fixture.h"
#include "support/outage.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <functional>

class TestPollsWhileAway : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Outage> m_outage;
    std::unique_ptr<testsupport::Fixture> m_fx;

private Q_SLOTS:
    void initTestCase() {
        mainwindowrun::quicken();
        m_outage = std::make_unique<testsupport::Outage>();
        // The fixture's database on the test's own server, which the test stops and starts.
        if (testsupport::Fixture::onServer())
            qputenv("PULMO_TEST_POSTGRES", m_outage->server()->address().toUtf8());
    }
    void cleanupTestCase() { m_outage.reset(); }
    void init() {
        m_outage->bringBack();
        m_fx = mainwindowrun::newRun();
    }
    void cleanup() {
        m_outage->bringBack();
        mainwindowrun::endRun(m_fx);
    }

    void eachPollEndsWithinABlink();
    void planningAheadEndsWithinABlink();
};

void TestPollsWhileAway::eachPollEndsWithinABlink() {
    frmMainMenu& w = mainwindowrun::open(*m_fx);
    pendingwork::addPackageLines(*session().SharedConnection, 1);
    w.Timer7_Timer();
    QVERIFY(w.Timer8.isActive());
    m_outage->takeAway();
    m_outage->clearHeard();
    const QList<std::pair<QString, std::function<void()>>> polls{
        {QStringLiteral("pending requests"), [&w] { w.Timer1_Timer(); }},
        {QStringLiteral("discharge notices"), [&w] { w.tmrNotice_Timer(); }},
        {QStringLiteral("package requests"), [&w] { w.Timer7_Timer(); }},
        {QStringLiteral("package blink"), [&w] { w.Timer8_Timer(); }}};
    // A blink on a busy machine; the re-opening the user's step makes takes half a minute.
    constexpr qint64 kBlink = 2500;
    for (int round = 0; round < 2; ++round) {
        for (const auto& [name, poll] : polls) {
            QElapsedTimer took;
            took.start();
            poll();
            QVERIFY2(took.elapsed() < kBlink,
                     qPrintable(QStringLiteral("%1 took %2 ms").arg(name).arg(took.elapsed())));
        }
    }
    QCOMPARE(m_outage->tries(), 0);
    QCOMPARE(w.pollFailureReports(), 3);
    QVERIFY(w.findChild<QLabel*>("panelNotice")->text().startsWith(QStringLiteral("Cannot check")));
    QVERIFY(w.isVisible());

    m_outage->bringBack();
    QElapsedTimer found;
    found.start();
    while (!w.findChild<QLabel*>("panelNotice")->text().isEmpty() && found.elapsed() < 30000) {
        for (const auto& [name, poll] : polls)
            poll();
        QTest::qWait(100);
    }
    QCOMPARE(w.findChild<QLabel*>("panelNotice")->text(), QString());
}

// A statement planned on idle while the database is away is let go within a blink, without re-opening tries;
// once the database is back, the next is planned.
void TestPollsWhileAway::planningAheadEndsWithinABlink() {
    (void)mainwindowrun::open(*m_fx);
    db::Connection& c = *session().SharedConnection;
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?");
    m_outage->takeAway();
    m_outage->clearHeard();
    constexpr qint64 kBlink = 2500;
    QElapsedTimer took;
    took.start();
    // The embedded engine plans from the schema it holds, without reading the file: planned or not, at once.
    (void)reports::planAhead(c, sql, {QStringLiteral("1")});
    QVERIFY2(took.elapsed() < kBlink, qPrintable(QStringLiteral("the planning took %1 ms").arg(took.elapsed())));
    QCOMPARE(m_outage->tries(), 0);

    m_outage->bringBack();
    QTRY_VERIFY_WITH_TIMEOUT(reports::planAhead(c, sql, {QStringLiteral("1")}), 30000);
}

QTEST_MAIN(TestPollsWhileAway)
#include "test_pollswhileaway.moc"
