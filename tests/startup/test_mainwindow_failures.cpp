#include "mainwindowrun.h"

#include "common/openers.h"
#include "common/sessionstate.h"
#include "platform/agent/character.h"
#include "platform/forms/modaltest.h"
#include "startup/frmmainmenu.h"
#include "support/fixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using forms::test::ScriptedResponder;
using forms::test::whenModalShown;

// The main window with its database gone: every action of the button bar, the menus, the notifier
// buttons and the characters, and every poll, meets the closed connection; the window stays, and each
// action says so once.
class TestMainWindowFailures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void barItem_data();
    void barItem();
    void gateOfUserRightsAndUserLog_data();
    void gateOfUserRightsAndUserLog();
    void pendingRequestOpeners_data();
    void pendingRequestOpeners();
    void menuItemWithARight();
    void pollsGoOnWithoutABox();
    void quitStillCloses();

private:
    // The main window of user 1001 with the session's one connection closed.
    frmMainMenu& openWithTheDatabaseClosed();
    std::unique_ptr<testsupport::Fixture> m_fx;
};

void TestMainWindowFailures::initTestCase() {
    mainwindowrun::quicken();
}

void TestMainWindowFailures::init() {
    m_fx = mainwindowrun::newRun();
}

void TestMainWindowFailures::cleanup() {
    mainwindowrun::endRun(m_fx);
}

frmMainMenu& TestMainWindowFailures::openWithTheDatabaseClosed() {
    frmMainMenu& w = mainwindowrun::open(*m_fx);
    // The shared connection, the log-in connection and the current user's are one connection here.
    session().SharedConnection->close();
    return w;
}

void TestMainWindowFailures::barItem_data() {
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("item");
    const int counts[] = {6, 2, 6, 7};
    for (int g = 0; g < 4; ++g) {
        for (int i = 0; i < counts[g]; ++i)
            QTest::addRow("group %d, item %d", g, i) << g << i;
    }
}

void TestMainWindowFailures::barItem() {
    QFETCH(int, group);
    QFETCH(int, item);
    ScriptedResponder r;
    frmMainMenu& w = openWithTheDatabaseClosed();
    w.cmdMainMenu_Click(group);
    auto* button = w.findChild<QToolButton*>(QStringLiteral("fltSubMenu_%1").arg(item));
    r.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(r.prompts().size(), 1);
    QVERIFY2(r.last().text.contains(QStringLiteral("connection")), qPrintable(r.last().text));
    QVERIFY(w.isVisible());
    QVERIFY(button->isEnabled());
}

void TestMainWindowFailures::gateOfUserRightsAndUserLog_data() {
    QTest::addColumn<QString>("road");
    QTest::newRow("User Rights item") << "item";
    QTest::newRow("User Log menu") << "menu";
}

// The rights gate cannot check the password: it says so once and stays up for another try.
void TestMainWindowFailures::gateOfUserRightsAndUserLog() {
    QFETCH(QString, road);
    ScriptedResponder r;
    frmMainMenu& w = openWithTheDatabaseClosed();
    w.cmdMainMenu_Click(4);
    r.clear();
    int atGate = -1;
    bool gateStayed = false;
    whenModalShown([&](QWidget* gate) {
        testsupport::typeInto(gate, "txtPassword", "DEMO1234");
        QTest::mouseClick(gate->findChild<QPushButton*>("cmdOk"), Qt::LeftButton);
        atGate = int(r.prompts().size());
        gateStayed = gate->isVisible() && gate->findChild<QLineEdit*>("txtPassword")->text() == "DEMO1234";
    });
    if (road == u"item")
        QTest::mouseClick(w.findChild<QToolButton*>("fltSubMenu_1"), Qt::LeftButton);
    else
        w.findChild<QAction*>("mnuUserLog")->trigger();
    QCOMPARE(atGate, 1);
    QVERIFY(gateStayed);
    QVERIFY(w.isVisible());
}

void TestMainWindowFailures::pendingRequestOpeners_data() {
    QTest::addColumn<QString>("opener");
    QTest::newRow("F2") << "F2";
    QTest::newRow("communication button") << "cmdCommunication";
    QTest::newRow("site button") << "cmdPending";
    QTest::newRow("pending-request character") << "Bonzi";
}

void TestMainWindowFailures::pendingRequestOpeners() {
    QFETCH(QString, opener);
    ScriptedResponder r;
    frmMainMenu& w = openWithTheDatabaseClosed();
    r.clear();
    if (opener == u"F2") {
        QTest::keyClick(&w, Qt::Key_F2);
    } else if (opener == u"Bonzi") {
        QTest::mouseClick(&w.Bonzi(), Qt::LeftButton);
    } else {
        auto* button = w.findChild<QToolButton*>(opener);
        button->setVisible(true);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QCOMPARE(r.prompts().size(), 1);
    QVERIFY2(r.last().text.contains(QStringLiteral("connection")), qPrintable(r.last().text));
    QVERIFY(w.isVisible());
}

void TestMainWindowFailures::menuItemWithARight() {
    ScriptedResponder r;
    frmMainMenu& w = openWithTheDatabaseClosed();
    r.clear();
    w.findChild<QAction*>("mnuInRequest")->trigger();
    QCOMPARE(r.prompts().size(), 1);
    QVERIFY2(r.last().text.contains(QStringLiteral("connection")), qPrintable(r.last().text));
    QVERIFY(w.isVisible());
}

// A poll that fails is said once in the status bar, never in a box a second; the timers go on.
void TestMainWindowFailures::pollsGoOnWithoutABox() {
    ScriptedResponder r;
    frmMainMenu& w = openWithTheDatabaseClosed();
    r.clear();
    w.Timer8.start();
    QTest::qWait(3500); // every timer ticks at least once: Timer1, Timer8 and tmrNotice (Timer7 below)
    w.Timer7_Timer();
    QCOMPARE(w.pollFailureReports(), 3); // pending requests, discharge notices, package requests
    QVERIFY2(r.prompts().isEmpty(), qPrintable(r.texts().join(u'|')));
    QVERIFY(w.isVisible());
    QVERIFY(w.Timer1.isActive());
    QVERIFY(w.tmrNotice.isActive());
    QVERIFY(w.findChild<QLabel*>("panelNotice")->text().startsWith(QStringLiteral("Cannot check")));
}

// Quitting asks once and closes; the last trail text and the log-out cannot be written, and that is
// logged, not shown.
void TestMainWindowFailures::quitStillCloses() {
    ScriptedResponder r;
    frmMainMenu& w = openWithTheDatabaseClosed();
    w.cmdMainMenu_Click(4);
    r.clear();
    r.answer(forms::Answer::Yes);
    QTest::mouseClick(w.findChild<QToolButton*>("fltSubMenu_0"), Qt::LeftButton);
    QCOMPARE(r.texts(), QStringList{"Are you sure you want to exit the program?"});
    QVERIFY(!w.isVisible());
    QVERIFY(!session().DrugList);
}

QTEST_MAIN(TestMainWindowFailures)
#include "test_mainwindow_failures.moc"
