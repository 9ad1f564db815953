// Opens the nurse communications list on a fresh demo database, with its pending requests, and saves a
// picture of it (docs/communication.png): run it under a real display server.
#include "outpatientsupport.h"
#include "platform/forms/modaltest.h"

#include <QApplication>
#include <QTableView>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        qWarning("usage: shot_communication <picture.png>");
        return 2;
    }
    const auto fixture = outpatienttest::outPatientSession();
    frmCommunication& w = frmCommunication::instance();
    w.open();
    w.resize(1000, 420);
    if (!w.isVisible() || !QTest::qWaitForWindowExposed(&w, forms::test::windowWaitMs()))
        return 1;
    // The first request chosen; the printed and the highlighted rows below it keep their colours.
    w.mfgrdPatient()->selectRow(0);
    QTest::qWait(400);
    const bool ok = w.grab().save(QString::fromLocal8Bit(argv[1]));
    w.reject();
    return ok ? 0 : 1;
}
