// Not a test: pictures of two of the section's reports in the viewer, opened through the main window on
// the demo data as a user opens them, for the documentation: the transaction report of the month (Audit
// Report, all patients) and the daily income report of the charge patients. Run it under a display server:
//   shot_reports <transactionreport.png> <dailyincome.png>

#include "admin/windows.h"
#include "platform/forms/datebox.h"
#include "platform/forms/modaltest.h"
#include "startup/frmmainmenu.h"
#include "support/fixture.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

// Saves the viewer that opens next, at a size that shows a page's width.
void saveViewer(const QString& file, bool* saved) {
    forms::test::whenModalShown([file, saved](QWidget* viewer) {
        viewer->showNormal();
        viewer->resize(1280, 860);
        QTest::qWait(500);
        *saved = viewer->grab().save(file);
    });
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3)
        qFatal("usage: shot_reports <transactionreport.png> <dailyincome.png>");
    testsupport::Fixture fx(testsupport::Fixture::Data::Demo);
    fx.logIn();
    admin::provideWindows();
    frmMainMenu& w = frmMainMenu::instance();
    w.show();

    // Audit Report: the month so far, all patients.
    bool transactions = false;
    forms::test::whenModalShown([&](QWidget* options) {
        const QDate today = options->findChild<forms::DateBox*>(QStringLiteral("dtpEndDate"))->date();
        options->findChild<forms::DateBox*>(QStringLiteral("dtpReportDate"))->setDate(QDate(today.year(), today.month(), 1));
        saveViewer(QString::fromLocal8Bit(argv[1]), &transactions);
        options->findChild<QPushButton*>(QStringLiteral("cmdOptions_3"))->click();
    });
    w.cmdMainMenu_Click(3);
    w.fltSubMenu_Click(0);

    // Daily Income Report: the charge patients of today.
    bool daily = false;
    saveViewer(QString::fromLocal8Bit(argv[2]), &daily);
    w.findChild<QAction*>(QStringLiteral("mnuCharge"))->trigger();

    frmMainMenu::resetInstance();
    if (!transactions || !daily)
        qFatal("a report viewer was not pictured");
    return 0;
}
