// Start-up on a hospital database whose disk is full: the start stops with the cause in plain words and
// what to do, and leaves no log-in row behind.

#include "startup/frmmainmenu.h"
#include "startup/modmain.h"
#include "support/diskfull.h"
#include "support/fixture.h"
#include "support/session.h"

#include "platform/forms/modaltest.h"

#include <QTest>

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
        const QString text = messages.last().text;
        QVERIFY2(text.startsWith(QStringLiteral("The program cannot start")) &&
                     text.contains(QStringLiteral("The disk that holds the hospital database is full.")) &&
                     text.contains(QStringLiteral("free space")),
                 qPrintable(text));
        testsupport::diskfull::empty(*m_fx->openAnother());
        QCOMPARE(m_fx->db().scalar(logins).toInt(), before);
    }
};

QTEST_MAIN(TestStartupDisk)
#include "test_startupdisk.moc"
