// Not a test: saves a blood gas result with a long interpretation and a long "Other" value in the
// reference result window and prints its official result from the report viewer to a PDF file (as "Print to
// File" does), for the documentation's picture of a wrapped result page (pdftoppm makes the picture). Run it
// under a display server or offscreen:
//   shot_wrappedresult <result.pdf>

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
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Takes exactly one argument, the PDF path; any other count stops the program with the usage
    // line.
    if (argc != 2)
        qFatal("usage: shot_wrappedresult <result.pdf>");
    const QString pdf = QString::fromLocal8Bit(argv[1]);

    testsupport::Fixture fx(testsupport::Fixture::Data::Demo);
    fx.logIn();
    results::provideWindows();
    // The responder answers the save's message; its recorded texts are what the failure at the end
    // reports.
    forms::test::ScriptedResponder answers; // "Data Successfully Saved!"

    // Eighteen values in the order of the boxes txtEntry_0 to txtEntry_17; the tenth, the long
    // "Other" value, is the one meant to wrap on the printed page.
    const QStringList values{"40%",
                             "18",
                             "37.8",
                             "R RADIAL",
                             "12.8",
                             "S-1031",
                             "NASAL CANNULA 3 LPM",
                             "",
                             "",
                             "ON HIGH-FLOW NASAL CANNULA SINCE 06:00, SPO2 88-90% ON 40% FIO2 BEFORE THE DRAW; "
                             "PATIENT AGITATED DURING PUNCTURE, SECOND ATTEMPT ON THE LEFT RADIAL ARTERY",
                             "7.31",
                             "52",
                             "68",
                             "26",
                             "-1",
                             "91",
                             "",
                             ""};
    const QString interpretation = QStringLiteral(
        "Partially compensated respiratory acidosis with moderate hypoxemia on 40% FiO2. The PaO2/FiO2 ratio of "
        "170 is consistent with moderate acute respiratory distress. Recommend repeat ABG after 2 hours on FiO2 "
        "40% or sooner if the work of breathing increases; titrate oxygen to SpO2 92-96% and correlate with the "
        "chest x-ray. Consider non-invasive ventilation if the PaCO2 rises above 55 mmHg or the pH falls below "
        "7.25. Discussed with the attending physician at 09:40.");
    bool saved = false;
    // The handler drives the window while it is shown modally, so by the time open() below
    // returns, the values have been entered and the save tried.
    forms::test::whenModalShown([&](QWidget* w) {
        for (int i = 0; i < values.size(); ++i)
            w->findChild<QLineEdit*>(QStringLiteral("txtEntry_%1").arg(i))->setText(values[i]);
        w->findChild<QPlainTextEdit*>(QStringLiteral("txtResult"))->setPlainText(interpretation);
        w->findChild<QLineEdit*>(QStringLiteral("txtPulmonologist"))->setText(QStringLiteral("D101"));
        // The typed pulmonologist code counts only after its lookup button is pressed.
        w->findChild<QToolButton*>(QStringLiteral("cmdPulmonologist"))->click();
        w->findChild<QLineEdit*>(QStringLiteral("txtCaseNum"))->setText(QStringLiteral("ABG-2026-0316"));
        w->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
        // A successful save closes the window, so a window still visible means the save was
        // refused.
        saved = !w->isVisible();
    });
    // Opens the result window with the hospital number, the ID number, the request number and
    // false for showing the record.
    openers::resultVer3().open({QStringLiteral("100101"), QStringLiteral("250101"), QStringLiteral("5001"), false});
    // Stops with every message the save showed, joined by "|", so a refused save explains itself.
    if (!saved)
        qFatal("the result was not saved: %s", qPrintable(answers.texts().join(u'|')));

    // Opens the official result for request 5001 with the site's company name and address, as the
    // result window does.
    modMain::OpenReport(reports::reportPath(QStringLiteral("ABGResult.RPT")), QStringLiteral("CLINICAL_AREA"),
                        {QStringLiteral("5001"), settings().Company, settings().Address1,
                         QStringLiteral("RESPIRATORY CARE SECTION"), QStringLiteral("Arterial Blood Gas Result")});
    testsupport::printedReport(pdf, QStringLiteral("Arterial Blood Gas Official Result"));
    return 0;
}
