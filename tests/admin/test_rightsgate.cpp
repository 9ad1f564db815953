// The main window's "User Rights" item opens the user-rights window only behind an accepted password:
// a wrong password says "Invalid Password!" and then "Access denied", a cancelled gate only the latter, and
// neither opens the window.

#include "../startup/mainwindowrun.h"
#include "adminfixture.h"
#include "startup/frmmainmenu.h"

#include <QToolButton>

using forms::test::ScriptedResponder;
using namespace admintest;

class TestRightsGate : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;

private Q_SLOTS:
    void initTestCase() { mainwindowrun::quicken(); }
    void init() { m_fx = mainwindowrun::newRun(); }
    void cleanup() { mainwindowrun::endRun(m_fx); }

    void gate_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("accepted") << "DEMO1234" << false << true << QStringList{};
        QTest::newRow("wrong") << "1234" << false << false << QStringList{"Invalid Password!", "Access denied"};
        QTest::newRow("cancelled") << "DEMO1234" << true << false << QStringList{"Access denied"};
    }
    void gate() {
        QFETCH(QString, password);
        QFETCH(bool, cancel);
        QFETCH(bool, opens);
        QFETCH(QStringList, messages);
        frmMainMenu& w = mainwindowrun::open(*m_fx);
        int opened = 0;
        openers::userRights().provide([&](openers::Showing) { ++opened; });
        ScriptedResponder r;
        w.cmdMainMenu_Click(4);
        forms::test::whenModalShown([&](QWidget* gate) {
            testsupport::typeInto(gate, "txtPassword", password);
            click(gate, cancel ? "cmdCancel" : "cmdOk");
        });
        QTest::mouseClick(w.findChild<QToolButton*>("fltSubMenu_1"), Qt::LeftButton);
        QCOMPARE(opened, opens ? 1 : 0);
        QCOMPARE(r.texts(), messages);
    }
};

QTEST_MAIN(TestRightsGate)
#include "test_rightsgate.moc"
