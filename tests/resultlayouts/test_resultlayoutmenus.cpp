// The main window with the result layouts in place: the Others menu's Nebulization opens the sheet, no
// longer the "not available yet" notice.

#include "../startup/mainwindowrun.h"
#include "resultlayouts/windows.h"
#include "resultsfixture.h"
#include "startup/frmmainmenu.h"

#include <QAction>

using forms::test::ScriptedResponder;
using forms::test::whenModalShown;

class TestResultLayoutMenus : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;

private Q_SLOTS:
    // Runs once before any test, while init and cleanup give each test its own run in m_fx.
    void initTestCase() { mainwindowrun::quicken(); }
    void init() { m_fx = mainwindowrun::newRun(); }
    void cleanup() { mainwindowrun::endRun(m_fx); }

    void nebulizationMenuOpensTheSheet() {
        ScriptedResponder r;
        frmMainMenu& w = mainwindowrun::open(*m_fx);
        resultlayouts::provideWindows();
        QString shown, caption;
        // The handler records the modal window's object name and caption, then closes it so that
        // trigger() can return and the comparisons below can run.
        whenModalShown([&](QWidget* opened) {
            shown = opened->objectName();
            caption = opened->windowTitle();
            opened->close();
        });
        // The action is found by its object name exactly as spelled, so renaming it in the menu
        // breaks this lookup.
        w.findChild<QAction*>(QStringLiteral("mnuNebulazation"))->trigger();
        QCOMPARE(shown, QStringLiteral("frmNebulization"));
        QCOMPARE(caption, QStringLiteral("Nebulization"));
        // No prompt may appear; on failure, every prompt text is joined with '|' into the message.
        QVERIFY2(r.prompts().isEmpty(), qPrintable(r.texts().join(u'|')));
    }
};

QTEST_MAIN(TestResultLayoutMenus)
#include "test_resultlayoutmenus.moc"
