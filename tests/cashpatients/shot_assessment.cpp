// Opens the cash assessment window on a fresh demo database, finds a walk-in, names the requesting doctor
// and types three lines with the keyboard, then saves a picture of the filled window
// (docs/assessmententry.png): run it under a real display server.
#include "cashsupport.h"
#include "platform/forms/modaltest.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        qWarning("usage: shot_assessment <picture.png>");
        return 2;
    }
    forms::test::ScriptedResponder answers; // a same-day charge notice, the closing question
    const auto fixture = chargingtest::demoSession();
    bool saved = false;
    forms::test::whenModalShown([&](QWidget*) {
        frmAssessment& w = frmAssessment::instance();
        w.resize(1040, 660);
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w, forms::test::windowWaitMs()))
            return;
        cashtest::walkInWithDoctor(w, QStringLiteral("CORPUZ"), QStringLiteral("D101"));
        cashtest::typeLine(QStringLiteral("PA"), QStringLiteral("PA001"));
        cashtest::typeLine(QStringLiteral("PA"), QStringLiteral("PA005"), QStringLiteral("2"));
        cashtest::typeLine(QStringLiteral("PH"), QStringLiteral("10001"), QStringLiteral("2"));
        QTest::qWait(400);
        saved = w.grab().save(QString::fromLocal8Bit(argv[1]));
    });
    frmAssessment::instance().open();
    return saved ? 0 : 1;
}
