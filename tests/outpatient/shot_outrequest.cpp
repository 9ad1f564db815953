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
    const bool ok =
        requesttest::pictureWithLines(w, {{"PA", "PA001"}, {"PH", "10001", "2"}}, QString::fromLocal8Bit(argv[1]));
    return ok ? 0 : 1;
}
