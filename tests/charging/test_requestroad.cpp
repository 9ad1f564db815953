// The road of an in-patient charge request on the demo data, with the keyboard only: the in-patient list
// finds the patient, Process opens the request window, three lines are typed, and Save and Print saves
// them and shows their charge slip in the viewer. Runs offscreen with the other tests, and under a real
// display server (xvfb-run) as well.

#include "patients/frmlistpatient.h"
#include "patients/windows.h"
#include "platform/forms/modaltest.h"
#include "platform/reports/context.h"
#include "platform/reports/report.h"
#include "requestsupport.h"
#include "suite/recordsetmodel.h"

#include <QApplication>
#include <QTableView>

using namespace chargingtest;
using namespace requesttest;

class TestRequestRoad : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;

private Q_SLOTS:
    void init() {
        m_fixture = requestSession();
        patients::provideWindows();
    }
    void cleanup() {
        reports::CurrentReport().reset();
        m_fixture.reset();
    }

    void processTypeSaveAndPrint() {
        forms::test::ScriptedResponder answers; // the save's message, a same-day charge notice
        ShownSlip slip;
        bool requestShown = false;
        bool listStillOpen = false;
        opensModal([] { openers::inPatientList().show(); },
                   [&](QWidget* listWindow) {
                       frmListPatient& list = frmListPatient::instance();
                       QLineEdit* search = list.txtTextSearch();
                       QTest::keyClicks(search, QStringLiteral("dela cruz, juan"));
                       QTest::keyClick(search, Qt::Key_Return);
                       QCOMPARE(list.model()->rowCount(), 1);
                       QTest::keyClick(search, Qt::Key_Down);
                       requestShown = opensModal(
                           [&] { QTest::keyClick(list.mfgrdPatient(), Qt::Key_Return); },
                           [&](QWidget* window) {
                               frmRequest& w = frmRequest::instance();
                               QCOMPARE(window, &w);
                               // Keys and shortcuts reach the window the user works in once it is active.
                               QVERIFY(QTest::qWaitForWindowActive(&w, forms::test::windowWaitMs()));
                               // The doctor's code with Enter puts the keyboard in the grid.
                               QTest::keyClick(child<QLineEdit>(&w, "txtDoctorID"), Qt::Key_Return);
                               Tessellon::ctlGrid* g = grid(&w);
                               QVERIFY(g->isAncestorOf(QApplication::focusWidget()) ||
                                       QApplication::focusWidget() == g);
                               typeLine(g, QStringLiteral("PA"), QStringLiteral("PA001"));
                               typeLine(g, QStringLiteral("PA"), QStringLiteral("PA003"));
                               typeLine(g, QStringLiteral("PH"), QStringLiteral("10001"), QStringLiteral("2"));
                               QCOMPARE(text(&w, "txtGross"), QStringLiteral("3,714.00"));
                               // Alt+R, P&rint: the button clicks a moment after its key, as a mnemonic does.
                               watchChargeSlip(slip);
                               QTest::keyClick(g, Qt::Key_R, Qt::AltModifier);
                               QTRY_VERIFY_WITH_TIMEOUT(slip.shown, forms::test::windowWaitMs());
                               QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), forms::test::windowWaitMs());
                           });
                       listStillOpen = listWindow->isVisible();
                   });
        QVERIFY(requestShown);
        QCOMPARE(slip.caption, QStringLiteral("Charge Slip Printing"));
        QCOMPARE(slip.codes, (QStringList{"PA001", "PA003", "10001"}));
        QCOMPARE(slip.number, QStringLiteral("C1257PA"));
        QVERIFY(listStillOpen);
        QVERIFY(answers.texts().contains(QStringLiteral("Data Successfully Saved! ChargesLip No.:  C1257PA")));
        QCOMPARE(m_fixture->db()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = "
                                            "'C1257PA'"))
                     .toInt(),
                 3);
        QVERIFY(m_fixture->trail().contains(QStringLiteral("Click Save and Print; ")));
    }
};

QTEST_MAIN(TestRequestRoad)
#include "test_requestroad.moc"
