// Opens the in-patient request window on a fresh demo database, types three lines with the keyboard and
// saves a picture of the filled window (docs/requestentry.png): run it under a real display server.
#include "requestsupport.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        qWarning("usage: shot_requestentry <picture.png>");
        return 2;
    }
    forms::test::ScriptedResponder answers; // a same-day charge notice, if one is due
    const auto fixture = requesttest::requestSession();
    frmRequest& w = frmRequest::instance();
    w.open(requesttest::ordinary(QStringLiteral("250103")), openers::Showing::Modeless);
    w.resize(1040, 700);
    if (!QTest::qWaitForWindowExposed(&w))
        return 1;
    QTest::keyClick(requesttest::child<QLineEdit>(&w, "txtDoctorID"), Qt::Key_Return);
    Tessellon::ctlGrid* g = requesttest::grid(&w);
    requesttest::typeLine(g, QStringLiteral("PA"), QStringLiteral("PA001"));
    requesttest::typeLine(g, QStringLiteral("PA"), QStringLiteral("PA005"), QStringLiteral("2"));
    requesttest::typeLine(g, QStringLiteral("PH"), QStringLiteral("10001"), QStringLiteral("2"));
    QTest::qWait(400);
    const bool ok = w.grab().save(QString::fromLocal8Bit(argv[1]));
    w.reject();
    return ok ? 0 : 1;
}
