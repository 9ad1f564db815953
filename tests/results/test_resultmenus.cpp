// The main window's result items with the results part in place, as the program runs them: Result
// Entry, Request Cancellation and Result Inquiry of the button bar and Result Cancellation of the menu
// bar open their windows, no longer the "not available yet" notice.

#include "../startup/mainwindowrun.h"
#include "results/windows.h"
#include "resultsfixture.h"
#include "startup/frmmainmenu.h"

#include <QAction>

using forms::test::ScriptedResponder;
using forms::test::whenModalShown;

class TestResultMenus : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;

private Q_SLOTS:
    void initTestCase() { mainwindowrun::quicken(); }
    void init() { m_fx = mainwindowrun::newRun(); }
    void cleanup() { mainwindowrun::endRun(m_fx); }

    void itemsOpenTheirWindows_data() {
        QTest::addColumn<int>("group"); // -1: the menu bar's Result Cancellation
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("cancelMode");
        QTest::newRow("Result Entry") << 1 << 0 << "frmResultEntry" << false;
        QTest::newRow("Result Inquiry") << 1 << 1 << "frmResultInquiry" << false;
        QTest::newRow("Request Cancellation") << 2 << 0 << "frmResultEntry" << true;
        QTest::newRow("Result Cancellation") << -1 << 0 << "frmCancelResult" << false;
    }
    void itemsOpenTheirWindows() {
        QFETCH(int, group);
        QFETCH(int, item);
        QFETCH(QString, window);
        QFETCH(bool, cancelMode);
        ScriptedResponder r;
        frmMainMenu& w = mainwindowrun::open(*m_fx);
        results::provideWindows();
        QString shown;
        bool mode = !cancelMode;
        whenModalShown([&](QWidget* opened) {
            shown = opened->objectName();
            mode = session().CancelMode;
        });
        if (group < 0) {
            w.findChild<QAction*>(QStringLiteral("mnuCancelResult"))->trigger();
        } else {
            w.cmdMainMenu_Click(group);
            w.fltSubMenu_Click(item);
        }
        QCOMPARE(shown, window);
        if (window == u"frmResultEntry")
            QCOMPARE(mode, cancelMode);
        QVERIFY2(r.prompts().isEmpty(), qPrintable(r.texts().join(u'|')));
    }
};

QTEST_MAIN(TestResultMenus)
#include "test_resultmenus.moc"
