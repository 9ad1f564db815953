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
    const bool ok = requesttest::pictureWithLines(w, {{"PA", "PA001"}, {"PA", "PA005", "2"}, {"PH", "10001", "2"}},
                                                  QString::fromLocal8Bit(argv[1]));
    return ok ? 0 : 1;
}
