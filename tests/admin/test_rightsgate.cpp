// The main window's "User Rights" item opens the user-rights window only behind an accepted password:
// a wrong password says "Invalid Password!" and then "Access denied", a cancelled gate only the latter, and
// neither opens the window. "User Log" opens the audit-trail viewer behind the same gate, and refuses
// with its own words and the information icon.

#include "../startup/mainwindowrun.h"
#include "adminfixture.h"
#include "startup/frmmainmenu.h"

#include <QAction>
#include <QToolButton>

using forms::test::ScriptedResponder;
using namespace admintest;

Q_DECLARE_METATYPE(forms::Icon)

class TestRightsGate : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;

private Q_SLOTS:
    void initTestCase() { mainwindowrun::quicken(); }
    void init() { m_fx = mainwindowrun::newRun(); }
    void cleanup() { mainwindowrun::endRun(m_fx); }

    // Each gated command with the password accepted, wrong and cancelled: what opens and what is said.
    void gate_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<forms::Icon>("icon"); // of the refusal
        const QString log = QStringLiteral("You are not authorized to edit USER SETTINGS.");
        QTest::newRow("User Rights, accepted") << "rights" << "DEMO1234" << false << true << QStringList{}
                                               << forms::Icon::None;
        QTest::newRow("User Rights, wrong") << "rights" << "1234" << false << false
                                            << QStringList{"Invalid Password!", "Access denied"} << forms::Icon::Critical;
        QTest::newRow("User Rights, cancelled") << "rights" << "DEMO1234" << true << false
                                                << QStringList{"Access denied"} << forms::Icon::Critical;
        QTest::newRow("User Log, accepted") << "log" << "DEMO1234" << false << true << QStringList{}
                                            << forms::Icon::None;
        QTest::newRow("User Log, wrong") << "log" << "1234" << false << false << QStringList{"Invalid Password!", log}
                                         << forms::Icon::Information;
        QTest::newRow("User Log, cancelled") << "log" << "DEMO1234" << true << false << QStringList{log}
                                             << forms::Icon::Information;
    }
    void gate() {
        QFETCH(QString, command);
        QFETCH(QString, password);
        QFETCH(bool, cancel);
        QFETCH(bool, opens);
        QFETCH(QStringList, messages);
        QFETCH(forms::Icon, icon);
        frmMainMenu& w = mainwindowrun::open(*m_fx);
        int opened = 0;
        const bool rights = command == u"rights";
        (rights ? openers::userRights() : openers::userLog()).provide([&](openers::Showing) { ++opened; });
        ScriptedResponder r;
        forms::test::whenModalShown([&](QWidget* gate) {
            testsupport::typeInto(gate, "txtPassword", password);
            click(gate, cancel ? "cmdCancel" : "cmdOk");
        });
        if (rights) {
            w.cmdMainMenu_Click(4);
            QTest::mouseClick(w.findChild<QToolButton*>("fltSubMenu_1"), Qt::LeftButton);
        } else {
            w.findChild<QAction*>("mnuUserLog")->trigger();
        }
        QCOMPARE(opened, opens ? 1 : 0);
        QCOMPARE(r.texts(), messages);
        if (!opens)
            QCOMPARE(r.last().icon, icon);
    }
};

QTEST_MAIN(TestRightsGate)
#include "test_rightsgate.moc"
