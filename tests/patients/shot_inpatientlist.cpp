// Opens the in-patient list on a fresh database of the demo data, lists the admitted patients and saves a
// picture of the window (docs/inpatientlist.png): run it under a real display server.
#include "patients/frmlistpatient.h"
#include "platform/forms/modaltest.h"
#include "support/fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        qWarning("usage: shot_inpatientlist <picture.png>");
        return 2;
    }
    testsupport::Fixture demo(testsupport::Fixture::Data::Demo);
    demo.logIn();
    frmListPatient& w = frmListPatient::instance();
    w.cboPatientType()->setEnabled(false);
    w.cmdAddCashPatient()->hide();
    w.cboPatientType()->setCurrentIndex(0);
    w.lblCashPatient(0)->setText(QString());
    w.lblCashPatient(1)->setText(QString());
    w.show();
    if (!QTest::qWaitForWindowExposed(&w, forms::test::windowWaitMs()))
        return 1;
    QTest::keyClick(w.txtTextSearch(), Qt::Key_Return);
    // Back to the Santos row, as a user picking a patient would.
    QTableView* list = w.mfgrdPatient();
    for (int r = 0; r < list->model()->rowCount(); ++r)
        if (list->model()->index(r, 1).data().toString() == u"250103")
            list->selectRow(r);
    QTest::qWait(300);
    const bool ok = w.grab().save(QString::fromLocal8Bit(argv[1]));
    return ok ? 0 : 1;
}
