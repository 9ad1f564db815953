// Opens the out-patient request window on a fresh demo database for an HMO member's visit, types two lines
// with the keyboard and saves a picture of the filled window (docs/outrequest.png): run it under a real
// display server.
#include "outpatientsupport.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        qWarning("usage: shot_outrequest <picture.png>");
        return 2;
    }
    forms::test::ScriptedResponder answers; // a same-day charge notice, if one is due
    const auto fixture = outpatienttest::outPatientSession();
    frmOutRequest& w = frmOutRequest::instance();
    w.open(outpatienttest::visit(QStringLiteral("310203B")), openers::Showing::Modeless);
    w.resize(1040, 700);
    if (!QTest::qWaitForWindowExposed(&w))
        return 1;
    QTest::keyClick(requesttest::child<QLineEdit>(&w, "txtDoctorID"), Qt::Key_Return);
    Tessellon::ctlGrid* g = requesttest::grid(&w);
    requesttest::typeLine(g, QStringLiteral("PA"), QStringLiteral("PA001"));
    requesttest::typeLine(g, QStringLiteral("PH"), QStringLiteral("10001"), QStringLiteral("2"));
    QTest::qWait(400);
    const bool ok = w.grab().save(QString::fromLocal8Bit(argv[1]));
    w.reject();
    return ok ? 0 : 1;
}
