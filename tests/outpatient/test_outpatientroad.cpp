// The two roads into the out-patient window from the main window, on the demo data with the keyboard only:
// Charge Entry picks an out-patient (an HMO member's visit) from the registered list, two lines are typed and P&rint
// saves them and shows their charge slip; and the communication button opens the nurse list with the demo's pending
// requests, whose out-patient request Choose hands to the window beside the main window. Runs offscreen
// with the other tests, and under a real display server (xvfb-run) as well.

#include "common/sessionstate.h"
#include "outpatientsupport.h"
#include "patients/windows.h"
#include "platform/agent/character.h"
#include "platform/forms/modaltest.h"
#include "platform/reports/context.h"
#include "platform/reports/report.h"
#include "startup/frmmainmenu.h"
#include "startup/frmshow.h"
#include "suite/recordsetmodel.h"

#include <QApplication>
#include <QTableView>

using namespace chargingtest;
using namespace outpatienttest;

class TestOutPatientRoad : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;

private Q_SLOTS:
    void initTestCase() {
        agent::Character::setPace(0.01);
        frmshow::setDuration(20);
    }
    void init() {
        frmMainMenu::resetInstance();
        m_fixture = std::make_unique<testsupport::Fixture>(testsupport::Fixture::Data::Demo);
        frmOutRequest::instance().resetMembers();
        patients::provideWindows();
        charging::provideWindows();
        outpatient::provideWindows();
    }
    void cleanup() {
        for (QDialog* w : std::initializer_list<QDialog*>{&frmOutRequest::instance(), &frmCommunication::instance()})
            if (w->isVisible())
                w->reject();
        reports::CurrentReport().reset();
        frmMainMenu::resetInstance();
        m_fixture.reset();
    }

    void chargeEntryTypeAndPrint() {
        m_fixture->logIn();
        frmMainMenu& main = frmMainMenu::instance();
        main.show();
        forms::test::ScriptedResponder answers; // the save's message
        requesttest::ShownSlip slip;
        bool picked = false;
        bool requestShown = false;
        main.cmdMainMenu_Click(0);
        forms::test::whenModalShown([&](QWidget* pick) {
            picked = true;
            auto* search = pick->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
            QTest::keyClicks(search, QStringLiteral("marquez"));
            QTest::keyClick(search, Qt::Key_Return);
            QTest::keyClick(search, Qt::Key_Down);
            forms::test::whenModalShown([&](QWidget* window) {
                requestShown = true;
                frmOutRequest& w = frmOutRequest::instance();
                QCOMPARE(window, &w);
                // The offscreen platform activates every window it shows, the main window's announcing
                // characters too (a desktop keeps them from taking it): ask for the activation back.
                w.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&w, forms::test::windowWaitMs()));
                QCOMPARE(text(&w, "txtIdNum"), QStringLiteral("310203B"));
                // The visit's doctor stands in its box: Enter puts the keyboard in the grid.
                QTest::keyClick(child<QLineEdit>(&w, "txtDoctorID"), Qt::Key_Return);
                Tessellon::ctlGrid* g = grid(&w);
                QVERIFY(g->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == g);
                requesttest::typeLine(g, QStringLiteral("PA"), QStringLiteral("PA001"));
                requesttest::typeLine(g, QStringLiteral("PH"), QStringLiteral("10001"), QStringLiteral("2"));
                QCOMPARE(text(&w, "txtGross"), QStringLiteral("1,873.00"));
                requesttest::watchChargeSlip(slip);
                // Alt+R, P&rint.
                QTest::keyClick(g, Qt::Key_R, Qt::AltModifier);
                QTRY_VERIFY_WITH_TIMEOUT(slip.shown, forms::test::windowWaitMs());
                QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), forms::test::windowWaitMs());
            });
            QTest::keyClick(pick->findChild<QTableView*>(QStringLiteral("grdTable")), Qt::Key_Return);
        });
        main.fltSubMenu_Click(1); // Charge Entry
        QVERIFY(picked);
        QVERIFY2(requestShown, qPrintable(answers.texts().join(u'|')));
        QCOMPARE(slip.caption, QStringLiteral("Charge Slip Printing"));
        QCOMPARE(slip.codes, (QStringList{"PA001", "10001"}));
        QCOMPARE(slip.number, QStringLiteral("C1257PA"));
        QVERIFY(answers.texts().contains(QStringLiteral("Data Successfully Saved! ChargeSlip No. : C1257PA")));
        QCOMPARE(rowsOf(m_fixture->db(), "SELECT ItemID, PatientType FROM CLINICAL_AREA..tbPulmoMaster WHERE "
                                         "RefNum = 'C1257PA' ORDER BY RequestNum"),
                 (QList<QStringList>{{"PA001", "O"}, {"10001", "O"}}));
        QVERIFY(m_fixture->trail().contains(QStringLiteral("Click Save and Print; ")));
    }

    // The communication button lists the demo's four pending requests; Enter on the out-patient's request
    // opens it beside the main window, which stays usable, and the list goes.
    void nurseListToTheWindow() {
        m_fixture->logIn();
        frmMainMenu& main = frmMainMenu::instance();
        main.show();
        forms::test::ScriptedResponder answers;
        main.cmdCommunication_Click();
        frmCommunication& list = frmCommunication::instance();
        QVERIFY(list.isVisible());
        QVERIFY(!list.isModal());
        QCOMPARE(list.model()->rowCount(), 4);
        int row = -1;
        for (int r = 0; r < list.model()->rowCount(); ++r)
            if (list.model()->text(r, 8) == u"O")
                row = r;
        QVERIFY(row >= 0);
        list.mfgrdPatient()->setCurrentIndex(list.model()->index(row, 0));
        QTest::keyClick(list.mfgrdPatient(), Qt::Key_Return);
        QVERIFY(!list.isVisible());
        frmOutRequest& w = frmOutRequest::instance();
        QVERIFY(w.isVisible());
        QVERIFY(!w.isModal());
        QCOMPARE(text(&w, "txtIdNum"), QStringLiteral("310203B"));
        QCOMPARE(grid(&w)->CellText(1, charging::Code), QStringLiteral("PA003"));
        QVERIFY(main.isEnabled());
        QVERIFY(answers.prompts().isEmpty());
    }
};

QTEST_MAIN(TestOutPatientRoad)
#include "test_outpatientroad.moc"
