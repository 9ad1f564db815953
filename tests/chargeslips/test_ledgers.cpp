// The two patient ledgers and the report files of this part. The patient ledger: an admission's, an
// out-patient's through the display list, a search that finds nobody, a list closed without a choice.
// The older ledger: a patient from the radiology-style list, the ledger prepared for the admission and the
// user, its report window left open on its own. The statement of account, the older ledger and the
// request form rendered and compared with the text expected on paper.

#include "chargeslips/frmledger.h"
#include "platform/forms/modaltest.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "slipsfixture.h"
#include "support/expectedtext.h"

#include "hospitaldb/hospitaldb.h"
#include "support/workstation.h"

#include <QApplication>
#include <QComboBox>

using forms::test::ScriptedResponder;
using namespace slipstest;

namespace {

const QString kExpected = QStringLiteral(SLIPS_TEST_DIR "/expected/");

void enter(QWidget* w, const QString& box, const QString& typed) {
    auto* edit = child<QLineEdit>(w, box);
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
}

QStringList parameters() {
    QStringList out;
    const auto& report = reports::CurrentReport();
    for (int i = 0; i < report->parameterCount(); ++i)
        out << report->parameterText(i);
    return out;
}

} // namespace

class TestLedgers : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    db::Connection& c() { return m_fx->db(); }

    void addBill(const QString& idNum, const QString& refNum, const QString& item, const QString& revenue, double amount,
                 double quantity, const QString& when) {
        c().execute(QStringLiteral("INSERT INTO BILLING..tbBillTransaction (PatientType, IdNum, TransDate, RefNum, "
                                   "ItemID, Amount, RevenueID, UserID, Quantity, BillKind, HospNum, PostDate) "
                                   "VALUES ('I', ?, ?, ?, ?, ?, ?, '1001', ?, 'D', 'H1', ?)"),
                   {idNum, when, refNum, item, amount, revenue, quantity, when});
    }

private Q_SLOTS:
    void initTestCase() { qputenv("PULMO_REPORTS", PULMO_SOURCE_REPORTS); }
    void init() {
        m_fx = slipsSession();
        c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET HouseStreet = '12 ROSAL ST.', Barangay = "
                                   "'BRGY. 5', Town = 'QUEZON CITY', Province = 'METRO MANILA' WHERE HospNum = 'H2'"));
        addLine(c(), {.number = 9001, .hospNum = "H1", .idNum = "4001", .refNum = "C100PA"});
        addLine(c(), {.number = 9002, .hospNum = "H1", .idNum = "4001", .item = "D1", .revenue = "MD", .amount = 500,
                      .refNum = "C100PA"});
        addLine(c(), {.number = 9003, .hospNum = "H1", .idNum = "4001", .item = "20005", .revenue = "CS",
                      .amount = 240, .quantity = 2, .refNum = "C100PA"});
        addLine(c(), {.number = 9004, .hospNum = "H2", .idNum = "7001B", .item = "PA003", .amount = 2200,
                      .refNum = "C101PA", .patientType = "O"});
        addBill("4001", "C100PA", "PA001", "PA", 1450, 1, "2026-03-16 08:30:00");
        addBill("4001", "C100PA", "D1", "MD", 500, 1, "2026-03-16 08:30:00");
        addBill("4001", "C100PA", "PA001", "PA", -1450, 1, "2026-03-16 09:45:00");
        // Another department's slip of the same admission is no charge of the section.
        addBill("4001", "LAB-1", "LAB001", "LB", 300, 1, "2026-03-16 08:00:00");
        addBill("7001B", "C101PA", "PA003", "PA", 2200, 1, "2026-03-16 08:30:00");
        c().execute(QStringLiteral("INSERT INTO INVENTORY..tbStockCard (HospNum, IdNum, ItemID, TransDate, RefNum, "
                                   "Quantity, Amount, LocationID, PostDate) VALUES "
                                   "('H1', '4001', '20005', '2026-03-16 08:30:00', 'C100PA', 2, 240, '21', "
                                   "'2026-03-16 08:30:00'), "
                                   "('H1', '4001', '20005', '2026-03-16 09:50:00', 'C100PA', -1, -120, '21', "
                                   "'2026-03-16 09:50:00')"));
        c().execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, TransDate, RevenueID, "
                                   "ItemID, Quantity, Amount, UserID, IdNum, HospNum, DoctorName, Ornumber, ORDate) "
                                   "VALUES ('PA3001', 'BUENAVENTURA, SUSAN CRUZ', '2026-03-16 07:00:00', 'PA', "
                                   "'PA003', 1, 2200, '1002', 'CASH', 'W1', 'DR. RAMON SANTIAGO', 'OR-5551', "
                                   "'2026-03-16 07:30:00')"));
    }
    void cleanup() {
        reports::CurrentReport().reset();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == u"frmViewReport")
                w->close();
        }
        m_fx.reset();
    }

    // An admission's ledger: the statement of account of the section in the viewer, the admission number
    // first and again last, the hospital's address and the department between; the box empties for the
    // next ledger and the window stays.
    void inPatientLedger() {
        ScriptedResponder r;
        QString caption;
        QStringList values;
        QString entry = QStringLiteral("x");
        bool stayed = false;
        withWindow([] { openers::patientLedger().show(); },
                   [&](QWidget* w) {
                       QCOMPARE(w->windowTitle(), QStringLiteral("Patient's KLV Ledger"));
                       forms::test::whenModalShown([&](QWidget* viewer) {
                           caption = viewer->windowTitle();
                           values = parameters();
                       });
                       enter(w, "txtRequestEntry", "4001");
                       entry = text(w, "txtRequestEntry");
                       stayed = w->isVisible();
                   });
        QVERIFY(r.prompts().isEmpty());
        QCOMPARE(caption, QStringLiteral("In Patient Ledger"));
        QCOMPARE(values, (QStringList{"4001", settings().Address1, "PA", "4001"}));
        QVERIFY(entry.isEmpty());
        QVERIFY(stayed);
    }

    // An out-patient's ledger: the display list, restyled, takes the typed text (in capitals); the chosen
    // visit's ledger is shown, and the box and the labels the list filled are emptied afterwards.
    void outPatientLedger() {
        ScriptedResponder r;
        QString listCaption;
        QString caption;
        QStringList values;
        QStringList afterwards;
        withWindow([] { openers::patientLedger().show(); },
                   [&](QWidget* w) {
                       auto* type = child<QComboBox>(w, "cboPatientType");
                       type->setCurrentIndex(1);
                       type->setFocus();
                       QTest::keyClick(type, Qt::Key_Return);
                       forms::test::whenModalShown([&](QWidget* list) {
                           listCaption = list->windowTitle() + u' ' + text(list, "txtSearchStr");
                           forms::test::whenModalShown([&](QWidget* viewer) {
                               caption = viewer->windowTitle();
                               values = parameters();
                           });
                           QTest::keyClick(child<QLineEdit>(list, "txtSearchStr"), Qt::Key_Return);
                       });
                       enter(w, "txtRequestEntry", "7001b");
                       afterwards << text(w, "txtRequestEntry") << labelText(w, "lblRequestEntry_0")
                                  << labelText(w, "lblRequestEntry_2") << labelText(w, "lblRequestEntry_3");
                       afterwards << w->property("AccountNum").toString();
                   });
        QVERIFY(r.prompts().isEmpty());
        QCOMPARE(listCaption, QStringLiteral("Registered OPD List 7001B"));
        QCOMPARE(caption, QStringLiteral("Out Patient Ledger"));
        QCOMPARE(values, (QStringList{"7001B", settings().Address1, "PA", "7001B"}));
        QCOMPARE(afterwards.mid(0, 4), (QStringList{"", "", "", ""}));
    }

    // An out-patient search that finds nobody says so and opens nothing; a list closed without a choice
    // prints nothing.
    void outPatientNotChosen() {
        ScriptedResponder r;
        bool viewer = false;
        withWindow([] { openers::patientLedger().show(); },
                   [&](QWidget* w) {
                       child<QComboBox>(w, "cboPatientType")->setCurrentIndex(1);
                       enter(w, "txtRequestEntry", "ZZZ");
                       // Any window after the list is a viewer.
                       std::optional<forms::test::ModalSpy> afterTheList;
                       forms::test::whenModalShown([&](QWidget* list) {
                           afterTheList.emplace([&](QWidget*) { viewer = true; });
                           QTest::keyClick(list, Qt::Key_Escape);
                       });
                       enter(w, "txtRequestEntry", "7001B");
                   });
        QCOMPARE(r.texts(), QStringList{"OPD Patient Not Found!"});
        QCOMPARE(r.last().icon, forms::Icon::None);
        QVERIFY(!viewer);
    }

    // The older ledger: "o" chooses the out-patients and moves on; the patient picked from the list fills
    // the boxes; View prepares the ledger of the visit for the user, fills the report's fields by name and
    // leaves the report window open after the ledger window closes.
    void olderLedger() {
        ScriptedResponder r;
        QStringList boxes;
        bool viewFocused = false;
        frmLedger& w = frmLedger::instance();
        forms::test::whenModalShown([&](QWidget*) {
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w, forms::test::windowWaitMs()));
            auto* code = child<QComboBox>(&w, "cmbPatientCode");
            code->setFocus();
            QTest::keyClick(code, Qt::Key_O);
            QVERIFY(child<QLineEdit>(&w, "txtIdNum")->hasFocus());
            // The list holds both visits of the patient, the newest first: the second is taken.
            forms::test::whenModalShown([](QWidget* list) {
                QTest::keyClick(child<QLineEdit>(list, "txtSearch"), Qt::Key_Down);
                QTest::keyClick(child<QLineEdit>(list, "txtSearch"), Qt::Key_Return);
            });
            QTest::keyClicks(child<QLineEdit>(&w, "txtIdNum"), "dela cruz");
            QTest::keyClick(child<QLineEdit>(&w, "txtIdNum"), Qt::Key_Return);
            for (const char* box : {"txtIdNum", "txtHospNum", "txtLastName", "txtFirstName", "txtMiddleName"})
                boxes << text(&w, box);
            viewFocused = w.focusWidget() == child<QPushButton>(&w, "cmdView");
            click(&w, "cmdView");
        });
        w.exec();
        QVERIFY(r.prompts().isEmpty());
        QCOMPARE(boxes, (QStringList{"7001B", "H2", "DELA CRUZ", "MARIA", "LUZ"}));
        QVERIFY(viewFocused);
        QVERIFY(!w.isVisible());
        QWidget* viewer = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == u"frmViewReport" && top->isVisible())
                viewer = top;
        }
        QVERIFY(viewer);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("PATIENT'S LEDGER"));
        QVERIFY(!reports::CurrentReport());
        QCOMPARE(rows(c(), "SELECT UserID, IdNum, PatientType, RefNum, ItemID, Charges, Credits FROM "
                           "CLINICAL_AREA..tbPulmoLedger ORDER BY LedgerID"),
                 QStringList{"1001|7001B|O|C101PA|PA003|2200|0"});
    }

    // An in-patient search closed without a choice turns View off.
    void olderLedgerNotChosen() {
        frmLedger& w = frmLedger::instance();
        bool viewOn = true;
        forms::test::whenModalShown([&](QWidget*) {
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w, forms::test::windowWaitMs()));
            child<QComboBox>(&w, "cmbPatientCode")->setCurrentIndex(0);
            forms::test::whenModalShown([](QWidget* list) { QTest::keyClick(list, Qt::Key_Escape); });
            enter(&w, "txtIdNum", "SANTOS");
            viewOn = child<QPushButton>(&w, "cmdView")->isEnabled();
        });
        w.exec();
        QVERIFY(!viewOn);
    }

    // The report files, rendered from the small section as the windows open them.
    void reportsRender_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("expected");
        QTest::newRow("statement of account, admission")
            << "soa_departmental.rpt" << "BILLING"
            << QVariantList{"4001", "1450 Rizal Avenue, Sta. Cruz, Manila", "PA", "4001"} << "soa_departmental_4001.txt";
        QTest::newRow("request form, cash patient")
            << "RequestForm.rpt" << "Clinical_Area" << QVariantList{"PA", "W1", "OR-5551", "DELA CRUZ, MARIA SANTOS"}
            << "requestform_cash.txt";
        QTest::newRow("request form, out-patient")
            << "RequestForm.rpt" << "Clinical_Area" << QVariantList{"PA", "H2", "C101PA", "DELA CRUZ, MARIA SANTOS"}
            << "requestform_outpatient.txt";
    }
    void reportsRender() {
        QFETCH(QString, file);
        QFETCH(QString, database);
        QFETCH(QVariantList, values);
        QFETCH(QString, expected);
        modMain::OpenReport(reports::reportPath(file), database, values);
        const QString difference =
            testsupport::differenceFromExpected(reports::renderText(*reports::CurrentReport()), kExpected + expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // The older ledger's report: what the procedure prepared for the admission and the user, its fields
    // filled by name (a field named in mixed case included).
    void olderLedgerRenders() {
        c().call(QStringLiteral("Clinical_Area..spPulmo_Ledger"), {"I", "4001", "PA", "1001"});
        // A second preparation replaces the first.
        c().call(QStringLiteral("Clinical_Area..spPulmo_Ledger"), {"I", "4001", "PA", "1001"});
        modMain::OpenReportAtDatabase(reports::reportPath(QStringLiteral("KLVLedger.rpt")),
                                      QStringLiteral("CLINICAL_AREA"), {});
        auto& report = *reports::CurrentReport();
        const QMap<QString, QString> fields{
            {"HOSPITAL", "SAN LORENZO MEDICAL CENTER"}, {"ADDRESS", "1450 Rizal Avenue, Sta. Cruz, Manila"},
            {"TITLE", "Patient's KLV Ledger"},    {"USERID", "1001"},
            {"PATIENT", "DELA CRUZ, JUAN SANTOS"}, {"ADMISSION", "4001"},
            {"HOSPITALNO", "H1"},                 {"ROOM", "301"},
            {"ADMITTED", "03/14/2026"},           {"ADMITTEDTIME", "09:00 AM"}};
        for (int i = 0; i < report.parameterCount(); ++i)
            report.setParameterValue(i, fields.value(report.parameterField(i).name.toUpper()));
        report.fill();
        const QString difference =
            testsupport::differenceFromExpected(reports::renderText(report), kExpected + "klvledger_4001.txt");
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // The same user prepares the same admission's ledger at two workstations at the same moment: the second
    // preparation waits for the first to end and then replaces its lines, so that each charge is on the
    // ledger once (on the server the second's delete, waiting on the first's lines, never saw the lines the
    // first wrote meanwhile, and the ledger held every charge twice).
    void ledgerPreparedAtTwoWorkstationsAtOnce() {
        const QVariantList ledger{"I", "4001", "PA", "1001"};
        const QString lines = QStringLiteral("SELECT RefNum, ItemID, Quantity, Charges, Credits FROM "
                                             "CLINICAL_AREA..tbPulmoLedger WHERE UserID = '1001' AND IdNum = '4001' "
                                             "ORDER BY RefNum, ItemID, Charges, Credits");
        c().call(QStringLiteral("Clinical_Area..spPulmo_Ledger"), ledger);
        const QList<QVariantList> once = c().open(lines).rows();
        QVERIFY(once.size() > 1);

        const QString location = testsupport::Fixture::onServer() ? m_fx->file() : m_fx->folder();
        testsupport::OtherWorkstation other(
            [&] { return hospitaldb::openHospital(location, hospitaldb::NewHospital::Empty); },
            [&](db::Connection& o) { o.call(QStringLiteral("Clinical_Area..spPulmo_Ledger"), ledger); });
        {
            db::Transaction tx(c());
            c().call(QStringLiteral("Clinical_Area..spPulmo_Ledger"), ledger);
            other.start();
            QVERIFY2(!other.finished(), "the second preparation ended before the first");
            tx.commit();
        }
        const QString failure = other.join();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(c().open(lines).rows(), once);
    }
};

QTEST_MAIN(TestLedgers)
#include "test_ledgers.moc"
