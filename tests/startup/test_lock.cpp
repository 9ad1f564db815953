#include "mainwindowrun.h"

#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "platform/forms/modaltest.h"
#include "startup/frmmainmenu.h"
#include "support/fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using forms::test::ScriptedResponder;
using forms::test::whenModalShown;

// The lock screen over the main window: only a log-in closes it, and a log-in by another user hands the
// session over to that user, wholly or not at all.
class TestLock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void unlockByAnotherUserTakesOverTheSession();
    void unlockBySameUserChangesNothing();
    void cancelledUnlockKeepsTheLock();
    void takeOverTouchesOnlyThisInstancesRow();
    void failingTakeOverKeepsTheFirstSession_data();
    void failingTakeOverKeepsTheFirstSession();

private:
    frmMainMenu& openMainWindow();
    // Presses UNLOCK and logs in as user; true when the lock screen was still up afterwards.
    bool unlockAs(frmMainMenu& w, const QString& user);
    // Counts on a connection of its own, since a test may have closed the session's.
    int openRows(const QString& user);
    QString userPanel(frmMainMenu& w) { return w.findChild<QLabel*>("panelUser")->text(); }

    std::unique_ptr<testsupport::Fixture> m_fx;
};

void TestLock::initTestCase() {
    mainwindowrun::quicken();
}

void TestLock::init() {
    m_fx = mainwindowrun::newRun();
}

void TestLock::cleanup() {
    mainwindowrun::endRun(m_fx);
}

frmMainMenu& TestLock::openMainWindow() {
    return mainwindowrun::open(*m_fx);
}

bool TestLock::unlockAs(frmMainMenu& w, const QString& user) {
    bool stayed = false;
    whenModalShown([&stayed, user](QWidget* lock) {
        whenModalShown([user](QWidget* login) {
            testsupport::typeInto(login, "txtUserID", user);
            testsupport::typeInto(login, "txtPassword", "pulmo");
            QTest::mouseClick(login->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        });
        QTest::mouseClick(lock->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        stayed = lock->isVisible();
    });
    w.mnuLock_Click();
    return stayed;
}

int TestLock::openRows(const QString& user) {
    auto own = m_fx->openAnother();
    return pendingwork::openLoginRows(*own, user);
}

void TestLock::unlockByAnotherUserTakesOverTheSession() {
    ScriptedResponder r;
    frmMainMenu& w = openMainWindow();
    QCOMPARE(userPanel(w), QStringLiteral("USER: DELA CRUZ, MARIA SANTOS"));
    QVERIFY(!unlockAs(w, QStringLiteral("1002")));
    QCOMPARE(session().CurrentUser->employeecode(), QStringLiteral("1002"));
    QCOMPARE(session().EmployeeCode, QStringLiteral("1002"));
    QCOMPARE(userPanel(w), QStringLiteral("USER: REYES, JOSE BAUTISTA")); // whoever works now is named
    QCOMPARE(openRows("1001"), 0);
    QCOMPARE(openRows("1002"), 1);
    const QString trail =
        m_fx->db()
            .scalar(QStringLiteral("SELECT Remarks FROM Clinical_Area..tbKLV_UserLogin WHERE EmployeeID = ?"),
                    {QStringLiteral("1001")})
            .toString();
    QVERIFY(trail.contains(QStringLiteral("unlocked by 1002")));

    // The rights are now the second user's: 1002 may enter results but not look them up.
    w.cmdMainMenu_Click(1);
    r.clear();
    w.fltSubMenu_Click(1);
    QCOMPARE(r.texts(), QStringList{"Access denied"});
    r.clear();
    w.fltSubMenu_Click(0);
    QCOMPARE(r.texts(), QStringList{"Result Entry is not available yet."});

    // Closing now closes the second user's row.
    w.close();
    QCOMPARE(openRows("1002"), 0);
}

void TestLock::unlockBySameUserChangesNothing() {
    ScriptedResponder r;
    frmMainMenu& w = openMainWindow();
    QVERIFY(!unlockAs(w, QStringLiteral("1001")));
    QCOMPARE(session().EmployeeCode, QStringLiteral("1001"));
    QCOMPARE(userPanel(w), QStringLiteral("USER: DELA CRUZ, MARIA SANTOS"));
    QCOMPARE(openRows("1001"), 1);
    QVERIFY2(r.prompts().isEmpty(), qPrintable(r.texts().join(u'|')));
}

// The same user may run the program on two workstations at once: a take-over here, and the click trail
// before it, touch this instance's own log-in row only; the other instance's row stays open as it was.
void TestLock::takeOverTouchesOnlyThisInstancesRow() {
    ScriptedResponder r;
    frmMainMenu& w = openMainWindow();
    m_fx->openAnother()->execute(
        QStringLiteral("INSERT INTO Clinical_Area..tbKLV_UserLogin (logsequence, EmployeeID, Activity, LogInDate, "
                       "LogOutDate, Remarks) VALUES (9000, '1001', 'LogIn:', '2026-03-16 07:00:00', NULL, 'OTHER; ')"));
    SessionTrail().Update_LogFile(QStringLiteral("1001"), QStringLiteral("Click Here; "));
    QVERIFY(!unlockAs(w, QStringLiteral("1002")));
    const auto other = m_fx->openAnother()->open(
        QStringLiteral("SELECT COALESCE(LogOutDate, 'open'), Remarks FROM Clinical_Area..tbKLV_UserLogin "
                       "WHERE logsequence = 9000"));
    QCOMPARE(other.text(0), QStringLiteral("open"));
    QCOMPARE(other.text(1), QStringLiteral("OTHER; "));
    const auto own = m_fx->openAnother()->open(
        QStringLiteral("SELECT COALESCE(LogOutDate, 'open'), Remarks FROM Clinical_Area..tbKLV_UserLogin "
                       "WHERE EmployeeID = '1001' AND logsequence <> 9000"));
    QVERIFY(own.text(0) != u"open");
    QVERIFY2(own.text(1).contains(QStringLiteral("Click Here; ")) &&
                 own.text(1).contains(QStringLiteral("unlocked by 1002")),
             qPrintable(own.text(1)));
    QCOMPARE(openRows("1001"), 1);
    QCOMPARE(openRows("1002"), 1);
}

void TestLock::cancelledUnlockKeepsTheLock() {
    ScriptedResponder r;
    frmMainMenu& w = openMainWindow();
    bool lockStayed = false;
    whenModalShown([&lockStayed](QWidget* lock) {
        whenModalShown(
            [](QWidget* login) { QTest::mouseClick(login->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton); });
        QTest::mouseClick(lock->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        lockStayed = lock->isVisible();
        QTest::keyClick(lock, Qt::Key_Escape);
        lockStayed = lockStayed && lock->isVisible();
    });
    w.mnuLock_Click();
    QVERIFY(lockStayed);
    QVERIFY(w.windowState() & Qt::WindowMaximized);
    QCOMPARE(session().EmployeeCode, QStringLiteral("1001"));
    QCOMPARE(session().CurrentUser->employeecode(), QStringLiteral("1001"));
    QCOMPARE(openRows("1001"), 1);
}

void TestLock::failingTakeOverKeepsTheFirstSession_data() {
    QTest::addColumn<QString>("failure");
    QTest::newRow("the new user's log-in row is refused") << "row refused";
    QTest::newRow("the log-in connection is closed") << "connection closed";
}

// The hand-over closes one log-in row and opens another: when any part fails, nothing of it stays, the
// first user's session goes on whole, the lock stays up, and one message says so.
void TestLock::failingTakeOverKeepsTheFirstSession() {
    QFETCH(QString, failure);
    ScriptedResponder r;
    frmMainMenu& w = openMainWindow();
    if (failure == u"row refused")
        m_fx->db().executeScript(QStringLiteral(
            "CREATE TRIGGER refuse_1002 BEFORE INSERT ON tbKLV_UserLogin WHEN NEW.EmployeeID = '1002' "
            "BEGIN SELECT RAISE(ABORT, 'the log-in table refuses the row'); END;"));
    else
        session().LoginConnection->close();
    r.clear();
    QVERIFY(unlockAs(w, QStringLiteral("1002")));
    QCOMPARE(r.prompts().size(), 1);
    QVERIFY2(r.last().text.contains(QStringLiteral("REYES, JOSE BAUTISTA")), qPrintable(r.last().text));
    QVERIFY2(r.last().text.contains(QStringLiteral("DELA CRUZ, MARIA SANTOS")), qPrintable(r.last().text));
    QVERIFY(!r.last().details.isEmpty()); // the engine's words, for the administrator
    QCOMPARE(session().EmployeeCode, QStringLiteral("1001"));
    QCOMPARE(session().CurrentUser->employeecode(), QStringLiteral("1001"));
    QCOMPARE(userPanel(w), QStringLiteral("USER: DELA CRUZ, MARIA SANTOS"));
    QCOMPARE(openRows("1001"), 1);
    QCOMPARE(openRows("1002"), 0);
    QVERIFY(w.isVisible());
    if (failure == u"row refused") {
        const QString trail =
            m_fx->db()
                .scalar(QStringLiteral("SELECT Remarks FROM Clinical_Area..tbKLV_UserLogin WHERE EmployeeID = ?"),
                        {QStringLiteral("1001")})
                .toString();
        QVERIFY2(!trail.contains(QStringLiteral("unlocked by")), qPrintable(trail));
    }
}

QTEST_MAIN(TestLock)
#include "test_lock.moc"
