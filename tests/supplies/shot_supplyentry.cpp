// Opens the pharmacy request entry on a fresh demo database, picks a confined patient and types a medicine
// line with its dosage, quantity and remark, then saves a picture of the filled window
// (docs/pharmacyrequest.png): run it under a real display server.
#include "platform/forms/modaltest.h"
#include "supplyentrysupport.h"

#include <QApplication>

using namespace supplyentrytest;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        qWarning("usage: shot_supplyentry <picture.png>");
        return 2;
    }
    forms::test::ScriptedResponder answers;
    const auto fixture = demoSession();
    bool saved = false;
    withEntry(supplyrequest::Kind::Pharmacy, [&](SupplyEntryWindow& w) {
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w, forms::test::windowWaitMs()))
            return;
        chooseConfined(&w, QStringLiteral("DELA CRUZ"));
        enter(&w, QStringLiteral("10001"));
        enter(&w, QStringLiteral("BID"));
        enter(&w, QStringLiteral("3"));
        enter(&w, QStringLiteral("AFTER MEALS"));
        QTest::qWait(400);
        saved = w.grab().save(QString::fromLocal8Bit(argv[1]));
        w.close();
    });
    return saved ? 0 : 1;
}
