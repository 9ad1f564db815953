// The road of a walk-in's cash assessment on the demo data, from the main window and with the keyboard
// only: Data Entry, Assessment, the walk-in found by last name, the requesting doctor, an exam typed into
// the grid, and Print (Alt+R), which saves it and shows its slip. Runs offscreen with the other tests, and
// under a real display server (xvfb-run) as well.

#include "cashpatients/windows.h"
#include "cashsupport.h"
#include "mainwindowrun.h"
#include "platform/forms/modaltest.h"
#include "platform/reports/modmain.h"
#include "startup/frmmainmenu.h"

#include <QApplication>
#include <QToolButton>

using namespace cashtest;

namespace {

// Tab until the widget has the keyboard (at most a few presses).
bool tabTo(QWidget* target) {
    for (int i = 0; i < 30 && QApplication::focusWidget() && QApplication::focusWidget() != target; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget() == target;
}

} // namespace

class TestAssessmentRoad : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;

private Q_SLOTS:
    void initTestCase() { mainwindowrun::quicken(); }
    void init() {
        frmMainMenu::resetInstance();
        frmMainMenu::setDrugListFactory({});
        m_fixture = std::make_unique<testsupport::Fixture>(testsupport::Fixture::Data::Demo);
        // No work waits elsewhere in the hospital, so no announcer character takes the keyboard while the
        // assessment is typed.
        for (const char* table : {"STATION..tbNurseCommunicationFile", "STATION..tbNurseDischargeNotice",
                                  "STATION..tbNurseLogBook"})
            m_fixture->db().execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        cashpatients::provideWindows();
    }
    void cleanup() {
        reports::CurrentReport().reset();
        mainwindowrun::endRun(m_fixture);
    }

    void walkInAssessedAndPrinted() {
        forms::test::ScriptedResponder answers;
        frmMainMenu& main = mainwindowrun::open(*m_fixture);
        // The user's click on the main window (a display server without a window manager activates nothing).
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main, forms::test::windowWaitMs()));
        QStringList slip;
        QString slipNumber;
        QString viewer;
        bool assessmentShown = false;
        bool closedAfterPrint = false;
        forms::test::whenModalShown([&](QWidget* window) {
            assessmentShown = true;
            frmAssessment& w = frmAssessment::instance();
            QCOMPARE(window, &w);
            QVERIFY(QTest::qWaitForWindowActive(&w, forms::test::windowWaitMs()));
            // Alt+W chooses the walk-in option; the last name is the next box.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::AltModifier);
            QTRY_VERIFY_WITH_TIMEOUT(child<QRadioButton>(&w, "optType_0")->isChecked(), forms::test::windowWaitMs());
            QVERIFY(tabTo(box(&w, "txtSname")));
            typeEnter(QStringLiteral("corpuz"));
            QCOMPARE(box(&w, "txtHospNum")->text(), QStringLiteral("W1003"));
            QVERIFY(tabTo(box(&w, "txtDoctorID")));
            typeEnter(QStringLiteral("D101"));
            // The doctor found, the keyboard is in the grid's first cell.
            QCOMPARE(QApplication::focusWidget(), box(&w, "txtEntry"));
            typeLine(QStringLiteral("PA"), QStringLiteral("PA001"));
            typeLine(QStringLiteral("PA"), QStringLiteral("PA004"), QStringLiteral("2"));
            QCOMPARE(box(&w, "txtGross")->text(), QStringLiteral("2,150.00"));
            bool viewerShown = false;
            forms::test::whenModalShown(
                [&](QWidget* v) {
                    viewerShown = true;
                    viewer = v->windowTitle();
                    for (const QVariantList& r : reports::CurrentReport()->rows().rows())
                        slip << r.value(0).toString();
                    slipNumber = reports::CurrentReport()->parameterText(3);
                });
            // Alt+R, P&rint: the button clicks a moment after its key, as a mnemonic does.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
            QTRY_VERIFY_WITH_TIMEOUT(viewerShown, forms::test::windowWaitMs());
            QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), forms::test::windowWaitMs());
            closedAfterPrint = true;
        });
        // Data Entry (Alt+D), then the keyboard to its first item, Assessment, and Space.
        QTest::keyClick(&main, Qt::Key_D, Qt::AltModifier);
        auto* item = main.findChild<QToolButton*>(QStringLiteral("fltSubMenu_0"));
        QVERIFY(item->isVisible());
        QVERIFY(tabTo(item));
        QTest::keyClick(item, Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(assessmentShown, forms::test::windowWaitMs());
        QVERIFY(closedAfterPrint);
        QCOMPARE(viewer, QStringLiteral("Respiratory Therapy Assessment"));
        QCOMPARE(slip, (QStringList{"PAPA001", "PAPA004"}));
        QCOMPARE(slipNumber, QStringLiteral("PA3005"));
        QVERIFY(answers.texts().contains(QStringLiteral("Data Successfully Saved!")));
        QCOMPARE(m_fixture->db()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbCashAssessment WHERE refnum = 'PA3005'"))
                     .toInt(),
                 2);
    }
};

QTEST_MAIN(TestAssessmentRoad)
#include "test_assessmentroad.moc"
