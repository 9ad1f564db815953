// Not a test: enters a blood gas result for a demo request in the reference result window, saves a
// picture of the filled window, saves the result and prints its official result from the report viewer to a
// PDF file (as "Print to File" does), for the documentation. Run it under a display server:
//   shot_resultwindow <window.png> <result.pdf>

#include "common/openers.h"
#include "common/sessionstate.h"
#include "platform/forms/modaltest.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "results/windows.h"
#include "support/fixture.h"
#include "support/printedfields.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3)
        qFatal("usage: shot_resultwindow <window.png> <result.pdf>");
    const QString picture = QString::fromLocal8Bit(argv[1]);
    const QString pdf = QString::fromLocal8Bit(argv[2]);

    testsupport::Fixture fx(testsupport::Fixture::Data::Demo);
    fx.logIn();
    results::provideWindows();
    forms::test::ScriptedResponder answers; // "Data Successfully Saved!"

    // DELA CRUZ, JUAN's blood gas (request 5001) awaits its result.
    const QStringList values{"40%", "18", "37.8", "R RADIAL", "12.8", "S-1031", "NASAL CANNULA 3 LPM",
                             "",    "",   "",     "7.31",     "52",   "68",     "26",
                             "-1",  "91", "",     ""};
    bool saved = false;
    forms::test::whenModalShown([&](QWidget* w) {
        w->resize(1040, 760);
        for (int i = 0; i < values.size(); ++i)
            w->findChild<QLineEdit*>(QStringLiteral("txtEntry_%1").arg(i))->setText(values[i]);
        for (int box : {0, 4, 6, 8, 12, 13})
            w->findChild<QCheckBox*>(QStringLiteral("chkABG_%1").arg(box))->setChecked(true);
        w->findChild<QLineEdit*>(QStringLiteral("txtPulmonologist"))->setText(QStringLiteral("D101"));
        w->findChild<QToolButton*>(QStringLiteral("cmdPulmonologist"))->click();
        w->findChild<QLineEdit*>(QStringLiteral("txtCaseNum"))->setText(QStringLiteral("ABG-2026-0316"));
        QTest::qWait(400);
        if (!w->grab().save(picture))
            qFatal("cannot write %s", qPrintable(picture));
        w->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
        saved = !w->isVisible();
    });
    openers::resultVer3().open({QStringLiteral("100101"), QStringLiteral("250101"), QStringLiteral("5001"), false});
    if (!saved)
        qFatal("the result was not saved: %s", qPrintable(answers.texts().join(u'|')));

    modMain::OpenReport(reports::reportPath(QStringLiteral("ABGResult.RPT")), QStringLiteral("CLINICAL_AREA"),
                        {QStringLiteral("5001"), settings().Company, settings().Address1,
                         QStringLiteral("RESPIRATORY CARE SECTION"), QStringLiteral("Arterial Blood Gas Result")});
    testsupport::printedReport(pdf, QStringLiteral("Arterial Blood Gas Official Result"));
    return 0;
}
