// The package list ("Package Charges") on the demo data: its list and details, its print (the package
// charge slip in the viewer, the audit row, the printed mark that ends the main window's pending count)
// and its closing.

#include "charging/frmlistofpackage.h"
#include "chargingsupport.h"
#include "platform/forms/modaltest.h"
#include "platform/reports/modmain.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "suite/recordsetmodel.h"
#include "support/emptyreports.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTableView>
#include <QToolBar>

using namespace chargingtest;

namespace {

// The details before a row is chosen: the names of the fields in brackets.
const QStringList kNoDetails{"<Hospnum>",          "<IdNum>",            "<Patient Name>", "<Requested Exam>",
                             "<Package Name>",     "<Transaction Date>", "<ChargeSlip>"};

QAction* button(QWidget* w, const char* name) {
    return w->findChild<QAction*>(QString::fromLatin1(name));
}

QStringList details(const frmListOfPackage& w) {
    QStringList out;
    for (int i = 0; i < 7; ++i)
        out << w.lblDetails(i)->text();
    return out;
}

void chooseFirstRow(QWidget* w) {
    auto* list = w->findChild<QTableView*>(QStringLiteral("grdRequest"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 1)).center());
}

} // namespace

class TestPackageList : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;
    db::Connection& db() { return m_fixture->db(); }

    int pending() {
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE Packageid <> '' AND "
                                   "RevenueID = 'PA' AND RecordStatus = 'X' AND RequestPrintDate IS NULL"))
            .toInt();
    }

private Q_SLOTS:
    void init() { m_fixture = demoSession(); }
    void cleanup() {
        reports::CurrentReport().reset();
        m_fixture.reset();
    }

    // The demo's one package request: five visible columns, details on a click.
    void listAndDetails() {
        QStringList before;
        QStringList after;
        QList<int> shown;
        opensModal([] { frmListOfPackage::instance().exec(); },
                   [&](QWidget* w) {
                       auto& list = frmListOfPackage::instance();
                       QCOMPARE(w->windowTitle(), QStringLiteral("Package Charges"));
                       QCOMPARE(list.model()->rowCount(), 1);
                       auto* view = w->findChild<QTableView*>(QStringLiteral("grdRequest"));
                       for (int c = 0; c < list.model()->columnCount(); ++c)
                           if (!view->isColumnHidden(c) && view->columnWidth(c) > 1)
                               shown << c;
                       before = details(list);
                       chooseFirstRow(w);
                       after = details(list);
                   });
        QCOMPARE(shown, (QList<int>{1, 2, 3, 4, 7}));
        QCOMPARE(before, kNoDetails);
        QCOMPARE(after.mid(0, 5), (QStringList{"<100106>", "<250106>", "<MENDOZA, CARMELITA RAMOS>",
                                               "<PULSE OXIMETRY MONITORING (PER DAY)>", "<VENTILATOR CARE PACKAGE>"}));
        QCOMPARE(after[6], QStringLiteral("<C1240PA>"));
    }

    // Print: the package's slip in the viewer, on the log book's database; then the request is marked
    // printed (out of the pending count), the audit row written and the list closed.
    void printMarksTheRequestPrinted() {
        QCOMPARE(pending(), 1);
        QString caption;
        QString slip;
        QString database;
        bool closed = false;
        opensModal([] { frmListOfPackage::instance().exec(); },
                   [&](QWidget* w) {
                       chooseFirstRow(w);
                       opensModal([&] { button(w, "btnPrint")->trigger(); },
                                  [&](QWidget* viewer) {
                                      caption = viewer->windowTitle();
                                      const auto& report = reports::CurrentReport();
                                      database = report->tables().at(0).logOnDatabase;
                                      slip = reports::renderText(*report);
                                  });
                       closed = !w->isVisible();
                   });
        QVERIFY(closed);
        QCOMPARE(caption, QStringLiteral("Print ChargeSlip"));
        QCOMPARE(database, QStringLiteral("STATION"));
        QVERIFY(slip.contains(QStringLiteral("PACKAGE CHARGE SLIP")));
        QVERIFY(slip.contains(QStringLiteral("VENTILATOR CARE PACKAGE")));
        QVERIFY(slip.contains(QStringLiteral("Patient: MENDOZA, CARMELITA RAMOS")));
        QVERIFY(slip.contains(QStringLiteral("PA011")));
        QVERIFY(slip.contains(QStringLiteral("600.00")));
        QVERIFY(slip.contains(QStringLiteral("DELA CRUZ, MARIA SANTOS")));
        QCOMPARE(pending(), 0);
        QCOMPARE(db().scalar(QStringLiteral("SELECT RequestPrintedBy FROM STATION..tbNurseLogBook WHERE RequestNum = "
                                            "'88090'"))
                     .toString(),
                 QStringLiteral("1001"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT Remarks FROM CLINICAL_AREA..tbPulmoUserLogs ORDER BY LogID DESC"))
                     .toString(),
                 QStringLiteral("Print Package for Patient: 100106 ( C1240PA ) "));
    }

    // A slip that cannot be printed (its report file is missing) says so and keeps the list; the request
    // stays pending and no audit row speaks of a print.
    void unmadePrintRecordsNothing() {
        const testsupport::EmptyReportsFolder empty;
        QVERIFY(empty.isValid());
        forms::test::ScriptedResponder answers;
        bool open = false;
        opensModal([] { frmListOfPackage::instance().exec(); },
                   [&](QWidget* w) {
                       chooseFirstRow(w);
                       button(w, "btnPrint")->trigger();
                       open = w->isVisible();
                   });
        QVERIFY(open);
        QCOMPARE(answers.prompts().size(), 1);
        QVERIFY2((answers.last().text + answers.last().details).contains(QStringLiteral("Chargeslip_Package.RPT")),
                 qPrintable(answers.last().text + u'|' + answers.last().details));
        QCOMPARE(pending(), 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks LIKE "
                                            "'Print Package%'"))
                     .toInt(),
                 0);
    }

    // Print with no request chosen prints nothing and keeps the list.
    void printWithoutAChoice() {
        db().execute(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RequestPrintDate = '2026-03-16 09:00:00'"));
        forms::test::ScriptedResponder answers;
        bool open = false;
        opensModal([] { frmListOfPackage::instance().exec(); },
                   [&](QWidget* w) {
                       QCOMPARE(frmListOfPackage::instance().model()->rowCount(), 0);
                       button(w, "btnPrint")->trigger();
                       open = w->isVisible();
                   });
        QVERIFY(open);
        QCOMPARE(answers.texts(), QStringList{"Choose the package request to print first."});
    }

    // Close asks first, whether clicked, reached by its Alt key or by Esc.
    void closeAsks_data() {
        QTest::addColumn<QString>("road");
        QTest::addColumn<forms::Answer>("answer");
        QTest::addColumn<bool>("open");
        for (const char* road : {"Close", "Alt+C", "Esc"}) {
            QTest::addRow("%s, Cancel keeps it", road) << road << forms::Answer::Cancel << true;
            QTest::addRow("%s, OK closes it", road) << road << forms::Answer::Ok << false;
        }
    }
    void closeAsks() {
        QFETCH(QString, road);
        QFETCH(forms::Answer, answer);
        QFETCH(bool, open);
        forms::test::ScriptedResponder answers;
        answers.answer(answer);
        bool stillOpen = false;
        opensModal([] { frmListOfPackage::instance().exec(); },
                   [&](QWidget* w) {
                       // Keys reach the window that has the keyboard.
                       w->activateWindow();
                       QVERIFY(QTest::qWaitForWindowActive(w, forms::test::windowWaitMs()));
                       auto* grid = w->findChild<QTableView*>(QStringLiteral("grdRequest"));
                       grid->setFocus();
                       if (road == u"Close")
                           button(w, "btnExit")->trigger();
                       else if (road == u"Alt+C")
                           QTest::keyClick(grid, Qt::Key_C, Qt::AltModifier);
                       else
                           QTest::keyClick(grid, Qt::Key_Escape);
                       // A button's Alt key presses it as a click does, a moment later: the question says
                       // the press has come.
                       QTRY_VERIFY_WITH_TIMEOUT(!answers.texts().isEmpty(), forms::test::windowWaitMs());
                       stillOpen = w->isVisible();
                   });
        QCOMPARE(stillOpen, open);
        QCOMPARE(answers.texts(), QStringList{"Are you sure to close this program?"});
        QCOMPARE(answers.last().title, QStringLiteral("OPD Registration System"));
        QCOMPARE(answers.last().buttons, forms::Buttons::OkCancel);
    }

    // Refresh, clicked or reached by its Alt key, reads the list again and empties the details.
    void refresh_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Refresh") << false;
        QTest::newRow("Alt+R") << true;
    }
    void refresh() {
        QFETCH(bool, byKey);
        opensModal([] { frmListOfPackage::instance().exec(); },
                   [&](QWidget* w) {
                       auto& list = frmListOfPackage::instance();
                       w->activateWindow();
                       QVERIFY(QTest::qWaitForWindowActive(w, forms::test::windowWaitMs()));
                       chooseFirstRow(w);
                       db().execute(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RequestPrintDate = "
                                                   "'2026-03-16 09:00:00'"));
                       if (byKey) {
                           QTest::keyClick(w->findChild<QTableView*>(QStringLiteral("grdRequest")), Qt::Key_R,
                                           Qt::AltModifier);
                       } else
                           button(w, "btnRefresh")->trigger();
                       // Alt+R presses the button a moment after the key.
                       QTRY_COMPARE_WITH_TIMEOUT(list.model()->rowCount(), 0, forms::test::windowWaitMs());
                       QCOMPARE(details(list), kNoDetails);
                   });
    }

    // The keyboard reaches the toolbar: Tab goes from the list to its buttons and back.
    void tabReachesTheToolbar() {
        QStringList reached;
        opensModal([] { frmListOfPackage::instance().exec(); },
                   [&](QWidget* w) {
                       w->activateWindow();
                       QVERIFY(QTest::qWaitForWindowActive(w, forms::test::windowWaitMs()));
                       auto* grid = w->findChild<QTableView*>(QStringLiteral("grdRequest"));
                       grid->setFocus(Qt::TabFocusReason);
                       for (int i = 0; i < 4; ++i) {
                           QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                           auto* at = QApplication::focusWidget();
                           reached << (at && at->parentWidget() == w->findChild<QToolBar*>(QStringLiteral("Toolbar1"))
                                           ? qobject_cast<QAbstractButton*>(at)->text().remove(u'&')
                                           : at ? at->objectName() : QString());
                       }
                   });
        QCOMPARE(reached, (QStringList{"Refresh", "Print", "Close", "grdRequest"}));
    }
};

QTEST_MAIN(TestPackageList)
#include "test_packagelist.moc"
