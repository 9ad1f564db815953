// Start-up on a hospital database whose disk is full: the start stops with the cause in plain words and
// what to do, and leaves no log-in row behind.

#include "startup/frmmainmenu.h"
#include "startup/modmain.h"
#include "support/diskfull.h"
#include "support/fixture.h"
#include "support/session.h"

#include "platform/forms/modaltest.h"

#include <QTest>

namespace {

// The start's message: it cannot start, the cause in plain words and what to do.
bool namesTheFullDisk(const QString& text) {
    return text.startsWith(QStringLiteral("The program cannot start")) &&
           text.contains(QStringLiteral("The disk that holds the hospital database is full.")) &&
           text.contains(QStringLiteral("free space"));
}

} // namespace

class TestStartupDisk : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;

private Q_SLOTS:
    void initTestCase() { testsupport::diskfull::prepare(); }
    void init() { m_fx = std::make_unique<testsupport::Fixture>(testsupport::Fixture::Data::Demo); }
    void cleanup() {
        testsupport::diskfull::empty(*m_fx->openAnother());
        frmMainMenu::resetInstance();
        m_fx.reset();
    }

    void fullDiskIsNamed() {
        forms::test::ScriptedResponder messages;
        const QString logins = QStringLiteral("SELECT COUNT(*) FROM Clinical_Area..tbKLV_UserLogin");
        const int before = m_fx->db().scalar(logins).toInt();
        testsupport::answerLogin(QStringLiteral("1001"), QStringLiteral("pulmo"));
        testsupport::diskfull::fill(*m_fx->openAnother(), {QStringLiteral("Clinical_Area..tbKLV_UserLogin")});
        bool shown = false;
        QVERIFY(!modMain::Main({{}, {}, [&] { shown = true; }}));
        QVERIFY(!shown);
        QCOMPARE(messages.prompts().size(), 1);
        QVERIFY2(namesTheFullDisk(messages.last().text), qPrintable(messages.last().text));
        testsupport::diskfull::empty(*m_fx->openAnother());
        QCOMPARE(m_fx->db().scalar(logins).toInt(), before);
    }

    // The program's own window: the log-in row, opened once the window is drawn, finds the disk full. The
    // start ends as above, in the same words, the window closed; no row is left, and none of the same user's
    // at another workstation is closed.
    void fullDiskAtTheLogInRowEndsTheStart() {
        forms::test::ScriptedResponder messages;
        const QString logins = QStringLiteral("SELECT COUNT(*) FROM Clinical_Area..tbKLV_UserLogin");
        m_fx->db().execute(QStringLiteral("INSERT INTO Clinical_Area..tbKLV_UserLogin (logsequence, EmployeeID, "
                                          "Activity, LogInDate, LogOutDate, Remarks) VALUES (900, '1001', "
                                          "'LogIn:', '2026-12-12 08:00:00', NULL, '')"));
        const int before = m_fx->db().scalar(logins).toInt();
        testsupport::answerLogin(QStringLiteral("1001"), QStringLiteral("pulmo"));
        testsupport::diskfull::fill(*m_fx->openAnother(), {QStringLiteral("Clinical_Area..tbKLV_UserLogin")});
        if (modMain::Main())
            QTRY_VERIFY_WITH_TIMEOUT(!frmMainMenu::instance().isVisible(), forms::test::windowWaitMs());
        QCOMPARE(messages.prompts().size(), 1);
        QVERIFY2(namesTheFullDisk(messages.last().text), qPrintable(messages.last().text));
        QCOMPARE(messages.last().title, QStringLiteral("Critical Error"));
        testsupport::diskfull::empty(*m_fx->openAnother());
        QCOMPARE(m_fx->db().scalar(logins).toInt(), before);
        QVERIFY(m_fx->db()
                    .scalar(QStringLiteral("SELECT LogOutDate FROM Clinical_Area..tbKLV_UserLogin WHERE logsequence = 900"))
                    .isNull());
    }
};

QTEST_MAIN(TestStartupDisk)
#include "test_startupdisk.moc"
