// The cash patient lists on the demo data with their real widgets: the in-patients under cash basis handing
// the chosen admission and its receipt to the in-patient request window; the cash link list, the cash
// patient listing's three roads into the older cash request window, and that window's save (read back from
// every table it writes, all or nothing, a receipt's item requested once).

#include "cashpatients/cashrequestsave.h"
#include "cashpatients/frmcashpatient.h"
#include "cashpatients/frmlistcashcomm.h"
#include "cashpatients/frmlistcashinpatient.h"
#include "cashpatients/frmoutpatient.h"
#include "cashpatients/windows.h"
#include "../charging/requestsupport.h"
#include "cashsupport.h"
#include "charging/chargeline.h"
#include "charging/windows.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "platform/compat/vbdates.h"
#include "platform/forms/modaltest.h"
#include "platform/grid/ctlgrid.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "suite/recordsetmodel.h"

#include <QDateEdit>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTableView>
#include <QTableWidget>
#include <atomic>
#include <thread>

using namespace cashtest;
using cashrequest::RequestLine;

namespace {

// What an official receipt's request says when it is saved, before the receipt.
const QString kReceiptSaved = QStringLiteral("Data Successfully Saved! ChargeSlip No. : ");

// What the older cash request window showed when it opened.
struct RequestShown {
    QString hospNo, opdNo, roomNo, last, birth, age, town, doctorId, orNo;
    int sex = -1;
    int civil = -1;
    QList<RequestLine> lines;
    bool cashRequest = false;
};

int checkedOf(QWidget* w, const QString& prefix, int options) {
    for (int i = 0; i < options; ++i) {
        if (w->findChild<QRadioButton*>(prefix + QString::number(i))->isChecked())
            return i;
    }
    return -1;
}

RequestShown shownIn(frmOutPatient& w) {
    RequestShown r;
    r.hospNo = box(&w, "txtHospNo")->text();
    r.opdNo = box(&w, "txtOPDNo")->text();
    r.roomNo = box(&w, "txtRoomNo")->text();
    r.last = box(&w, "txtSname")->text();
    r.birth = box(&w, "txtBirth")->text();
    r.age = box(&w, "txtAge")->text();
    r.town = box(&w, "txtTown")->text();
    r.doctorId = box(&w, "txtDoctorID")->text();
    r.orNo = box(&w, "txtOrNo")->text();
    r.sex = checkedOf(&w, QStringLiteral("optSex_"), 2);
    r.civil = checkedOf(&w, QStringLiteral("optCivil_"), 6);
    r.lines = w.lines();
    r.cashRequest = w.CashRequest();
    return r;
}

// Opens the cash link list, chooses its row `row` and acts on the listing that opens.
void throughLink(int row, const std::function<void(frmCashPatient&)>& listing) {
    forms::test::whenModalShown([&](QWidget*) {
        frmListCashComm& links = frmListCashComm::instance();
        QTableView* grid = child<QTableView>(&links, "grdPatient");
        grid->setCurrentIndex(links.model()->index(row, 0));
        forms::test::whenModalShown([&](QWidget*) { listing(frmCashPatient::instance()); });
        QTest::mouseClick(child<QPushButton>(&links, "cmdChoose"), Qt::LeftButton);
    });
    frmListCashComm::instance().open();
}

// Presses Display on the listing and acts on the request window that opens.
void display(frmCashPatient& listing, const std::function<void(frmOutPatient&)>& request) {
    forms::test::whenModalShown([&](QWidget*) { request(frmOutPatient::instance()); });
    QTest::mouseClick(child<QPushButton>(&listing, "cmdDisplay"), Qt::LeftButton);
}

// A payment that is no official receipt: the walk-in ALCANTARA paid the exam PA004 and a doctor's fee under
// CS-5001.
void addOtherPayment(db::Connection& c, double examAmount = 350) {
    c.execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, TransDate, RevenueID, ItemID, "
                             "Quantity, Amount, IdNum, HospNum, Ornumber, ORDate) VALUES "
                             "('PA3011', 'ALCANTARA, RODEL MATEO', '2026-03-16 08:00:00', 'PA', 'PA004', 1, ?, 'CASH', "
                             "'W1001', 'CS-5001', '2026-03-16 08:30:00'), "
                             "('PA3011', 'ALCANTARA, RODEL MATEO', '2026-03-16 08:00:00', 'MD', 'D101', NULL, 500, "
                             "'CASH', 'W1001', 'CS-5001', '2026-03-16 08:30:00')"),
              {examAmount});
}

// The links of a payment in the cash link list as it shows now.
int linksOf(frmListCashComm& links, const QString& reference) {
    int n = 0;
    for (int r = 0; r < links.model()->rowCount(); ++r) {
        if (links.model()->text(r, 0) == reference)
            ++n;
    }
    return n;
}

// In the open cash link list: chooses the first link of the payment, Displays the walk-in the listing
// finds and acts on the request window that opens.
void chooseLink(const QString& reference, const std::function<void(frmOutPatient&)>& request) {
    frmListCashComm& links = frmListCashComm::instance();
    int row = -1;
    for (int r = links.model()->rowCount() - 1; r >= 0; --r) {
        if (links.model()->text(r, 0) == reference)
            row = r;
    }
    QVERIFY2(row >= 0, qPrintable(reference));
    child<QTableView>(&links, "grdPatient")->setCurrentIndex(links.model()->index(row, 0));
    forms::test::whenModalShown([&](QWidget*) { display(frmCashPatient::instance(), request); });
    QTest::mouseClick(button(&links, "cmdChoose"), Qt::LeftButton);
}

// A click on a cell of the request window's grid and, when an editor opened there, `typed` and Enter in it.
// Answers whether an editor opened.
bool typeInto(frmOutPatient& request, int row, int col, const QString& typed) {
    QTableWidget* table = request.grid()->table();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(row - 1, col)).center());
    QLineEdit* entry = box(&request, "txtEntry");
    if (!entry->isVisible())
        return false;
    QTest::keyClicks(entry, typed);
    QTest::keyClick(entry, Qt::Key_Return);
    return true;
}

int slipCounter(db::Connection& c) {
    return c.scalar(QStringLiteral("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoSlip")).toInt();
}

// The request rows written since the demo data: item, quantity, amount, slip or receipt, patient type.
QList<QStringList> newRequests(db::Connection& c) {
    return rowsOf(c, QStringLiteral("SELECT ItemID, Quantity, Amount, RefNum, PatientType FROM "
                                    "CLINICAL_AREA..tbPulmoMaster WHERE RequestNum >= 5014 ORDER BY RequestNum"));
}

} // namespace

namespace {

// A report of the demo moment's day as its launcher opens it, in plain text.
QString printed(const QString& file, const QVariantList& values) {
    modMain::OpenReport(reports::reportPath(file), QStringLiteral("CLINICAL_AREA"), values);
    const QString text = reports::renderText(*reports::CurrentReport());
    reports::CurrentReport().reset();
    return text;
}

// The amount of a report's grand total (the last figure of its line), 0 for a report with nothing to list.
double grandTotal(const QString& text) {
    const QStringList figures =
        text.section(QStringLiteral("GRAND TOTAL"), 1).section(u'\n', 0, 0).split(u' ', Qt::SkipEmptyParts);
    return figures.isEmpty() ? 0 : QString(figures.last()).remove(u',').toDouble();
}

} // namespace

class TestCashLists : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;
    db::Connection& db() { return m_fixture->db(); }

private Q_SLOTS:
    void init() {
        m_fixture = chargingtest::demoSession();
        cashpatients::provideWindows();
        m_fixture->clearTrail();
    }
    void cleanup() {
        openers::resetAll();
        m_fixture.reset();
    }

    // ---- In-patients under cash basis ----

    // The chosen in-patient's admission opens the request window in cash-basis mode, with the receipt and
    // amount of the payment on the row (the opener has none to give), or the opener's own when it gives one;
    // the list closes when the request window has.
    void cashInPatientHandedToTheRequestWindow_data() {
        QTest::addColumn<QString>("openerReceipt");
        QTest::addColumn<double>("openerAmount");
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<double>("amount");
        QTest::newRow("the row's payment") << "" << 0.0 << "OR-778830" << 1740.0;
        QTest::newRow("the opener's payment") << "OR-900001" << 99.5 << "OR-900001" << 99.5;
    }
    void cashInPatientHandedToTheRequestWindow() {
        QFETCH(QString, openerReceipt);
        QFETCH(double, openerAmount);
        QFETCH(QString, receipt);
        QFETCH(double, amount);
        forms::test::ScriptedResponder answers;
        openers::RequestMembers handed;
        bool requestShown = false;
        openers::request().provide([&](openers::Showing showing) {
            QCOMPARE(showing, openers::Showing::Modal);
            handed = openers::request().members();
            requestShown = true;
        });
        openers::cashInPatientList().members() = {openerReceipt, openerAmount};
        openers::cashInPatientList().show(openers::Showing::Modeless);
        frmListCashInPatient& list = frmListCashInPatient::instance();
        QVERIFY(list.isVisible());
        QVERIFY(!list.isModal());
        QCOMPARE(list.windowTitle(), QStringLiteral("List of Patients"));
        QTableView* grid = child<QTableView>(&list, "mfgrdPatient");
        QCOMPARE(list.model()->rowCount(), 1);
        QVERIFY(child<QPushButton>(&list, "cmdChoose")->isEnabled());
        QTest::keyClick(grid, Qt::Key_A); // other keys choose nothing
        QVERIFY(!requestShown);
        QTest::keyClick(grid, Qt::Key_Return);
        QVERIFY(requestShown);
        QCOMPARE(handed.PatIdNum, QStringLiteral("250110"));
        QVERIFY(handed.CashBasis);
        QCOMPARE(handed.CashOrNum, receipt);
        QCOMPARE(handed.CashPrice, amount);
        QVERIFY(!handed.NurseCommnunication);
        QCOMPARE(handed.PatientType, QStringLiteral("I"));
        QVERIFY(!list.isVisible());
        QVERIFY(answers.prompts().isEmpty());
    }

    // The request window itself takes the paid lines of the receipt.
    void cashInPatientRequestWindowHoldsThePaidLines() {
        charging::provideWindows();
        forms::test::ScriptedResponder answers;
        QString orNo;
        int lines = 0;
        openers::cashInPatientList().members() = {QString(), 0.0};
        openers::cashInPatientList().show(openers::Showing::Modeless);
        frmListCashInPatient& list = frmListCashInPatient::instance();
        forms::test::whenModalShown([&](QWidget* w) {
            orNo = box(w, "txtOrNo")->text();
            lines = w->findChild<Tessellon::ctlGrid*>(QStringLiteral("grdInput"))->Rows() - 1;
        });
        QTest::mouseClick(child<QPushButton>(&list, "cmdChoose"), Qt::LeftButton);
        QCOMPARE(orNo, QStringLiteral("OR-778830"));
        QCOMPARE(lines, 1);
    }

    // A receipt requested in part stays on the list for the rest of what was paid: chosen again, the request
    // window holds only the paid lines not requested yet, so each paid line is requested once, and then the
    // receipt leaves the list. Read back from the request rows and the bill (a cash-basis request posts no
    // bill line).
    void cashInPatientRequestedInParts() {
        charging::provideWindows();
        // A second exam paid under the in-patient's receipt.
        db().execute(QStringLiteral(
            "INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, TransDate, RevenueID, ItemID, Quantity, "
            "Amount, IdNum, HospNum, Ornumber, ORDate) SELECT refnum, PatientName, TransDate, 'PA', 'PA005', 1, 280, "
            "IdNum, HospNum, Ornumber, ORDate FROM BILLING..tbCashAssessment WHERE Ornumber = 'OR-778830'"));
        forms::test::ScriptedResponder answers;
        int backToInPatientList = 0;
        openers::inPatientList().provide([&](openers::Showing) { ++backToInPatientList; });
        // An empty list sends the user back to the in-patient list once the events are let through: they
        // are, whatever this test finds.
        const auto settle = qScopeGuard([] { QTest::qWait(20); });
        QList<QStringList> shown; // the codes of the request window's lines, at each opening
        // Opens the list, chooses the receipt's row and saves the request window's lines but the ones in
        // `dropped` (deleted with F3 first). False when the list had nothing to show.
        const auto requestFromList = [&](const QStringList& dropped) {
            openers::cashInPatientList().members() = {QString(), 0.0};
            openers::cashInPatientList().show(openers::Showing::Modeless);
            frmListCashInPatient& list = frmListCashInPatient::instance();
            if (!list.isVisible())
                return false;
            forms::test::whenModalShown([&](QWidget* w) {
                auto* grid = w->findChild<Tessellon::ctlGrid*>(QStringLiteral("grdInput"));
                QStringList codes;
                for (int r = 1; r < grid->Rows(); ++r) {
                    if (!grid->CellText(r, charging::Code).isEmpty())
                        codes << grid->CellText(r, charging::Code);
                }
                shown << codes;
                for (int r = grid->Rows() - 1; r >= 1; --r) {
                    if (dropped.contains(grid->CellText(r, charging::Code))) {
                        grid->setRow(r);
                        QTest::keyClick(grid, Qt::Key_F3);
                    }
                }
                QTest::mouseClick(child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
            });
            QTest::mouseClick(child<QPushButton>(&list, "cmdChoose"), Qt::LeftButton);
            return true;
        };
        QVERIFY(requestFromList({QStringLiteral("PA005")}));
        const bool listedAgain = requestFromList({});
        const bool listedAfterAll = requestFromList({});
        QVERIFY(listedAgain);
        QCOMPARE(shown, (QList<QStringList>{{"PA001", "PA005"}, {"PA005"}}));
        QCOMPARE(rowsOf(db(),
                        "SELECT ItemID, Amount, IDNum FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ? ORDER BY "
                        "RequestNum",
                        {"OR-778830"}),
                 (QList<QStringList>{{"PA001", "1740", "250110"}, {"PA005", "280", "250110"}}));
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM BILLING..tbBillTransaction WHERE RefNum = 'OR-778830'"), 0);
        QVERIFY(!listedAfterAll);
        QCOMPARE(answers.texts().last(), QStringLiteral("No data to process."));
        QTRY_COMPARE_WITH_TIMEOUT(backToInPatientList, 1, forms::test::windowWaitMs());
    }

    // Nothing to list: the list says so, does not show, and the user is back in the in-patient list.
    void nothingToListGoesBack() {
        db().execute(QStringLiteral("UPDATE BILLING..tbCashAssessment SET Status = 'R' WHERE IdNum = '250110'"));
        forms::test::ScriptedResponder answers;
        int inPatientListShown = 0;
        openers::inPatientList().provide([&](openers::Showing) { ++inPatientListShown; });
        openers::cashInPatientList().show(openers::Showing::Modeless);
        QVERIFY(!frmListCashInPatient::instance().isVisible());
        QCOMPARE(answers.texts(), QStringList{"No data to process."});
        QCOMPARE(answers.last().title, QStringLiteral("Message"));
        QTRY_COMPARE_WITH_TIMEOUT(inPatientListShown, 1, forms::test::windowWaitMs());
    }

    // An admission the master patient search cannot open is not handed over; the list stays.
    void admissionNotFound() {
        db().execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, TransDate, RevenueID, "
                                    "ItemID, Quantity, Amount, IdNum, Ornumber, ORDate) VALUES ('PA3010', 'GONE, "
                                    "PATIENT', '2026-03-16 08:00:00', 'PA', 'PA001', 1, 1450, '999999', 'OR-778850', "
                                    "'2026-03-16 08:30:00')"));
        forms::test::ScriptedResponder answers;
        bool requested = false;
        openers::request().provide([&](openers::Showing) { requested = true; });
        openers::cashInPatientList().show(openers::Showing::Modeless);
        frmListCashInPatient& list = frmListCashInPatient::instance();
        QTableView* grid = child<QTableView>(&list, "mfgrdPatient");
        int gone = -1;
        for (int r = 0; r < list.model()->rowCount(); ++r) {
            if (list.model()->text(r, 1) == u"999999")
                gone = r;
        }
        QVERIFY(gone >= 0);
        grid->setCurrentIndex(list.model()->index(gone, 0));
        QTest::mouseClick(child<QPushButton>(&list, "cmdChoose"), Qt::LeftButton);
        QVERIFY(!requested);
        QCOMPARE(answers.texts(), QStringList{"No Patient Found."});
        QVERIFY(list.isVisible());
        QTest::mouseClick(child<QPushButton>(&list, "cmdCancel"), Qt::LeftButton);
        QVERIFY(!list.isVisible());
    }

    // ---- The cash link list and the listing ----

    // A walk-in's cash link: the listing searches the payer's surname among the walk-ins; Display fills the
    // request window with the walk-in and the payment's exams of the section, each "PA" with its
    // classification; Save writes a request row per exam under the receipt and the user is back in the list.
    void walkInRoadSaved() {
        forms::test::ScriptedResponder answers;
        QString payer, searched, type;
        bool addEnabled = false;
        RequestShown shown;
        bool linkListOpenAfter = false;
        forms::test::whenModalShown([&](QWidget*) {
            frmListCashComm& links = frmListCashComm::instance();
            QCOMPARE(links.model()->text(0, 0), QStringLiteral("OR-778845"));
            forms::test::whenModalShown([&](QWidget*) {
                frmCashPatient& listing = frmCashPatient::instance();
                payer = child<QLabel>(&listing, "lblPatientName")->text();
                searched = box(&listing, "txtName")->text();
                type = child<QComboBox>(&listing, "cboSearchBy")->currentText();
                addEnabled = button(&listing, "cmdAddNew")->isEnabled();
                display(listing, [&](frmOutPatient& request) {
                    shown = shownIn(request);
                    QTest::mouseClick(button(&request, "cmdSave"), Qt::LeftButton);
                });
            });
            QTest::mouseClick(button(&links, "cmdChoose"), Qt::LeftButton);
            linkListOpenAfter = links.isVisible();
        });
        frmListCashComm::instance().open();
        QCOMPARE(payer, QStringLiteral("CORPUZ, MARK ANTHONY DE GUZMAN"));
        QCOMPARE(searched, QStringLiteral("CORPUZ"));
        QCOMPARE(type, QStringLiteral("Walk In"));
        QVERIFY(addEnabled);
        QCOMPARE(shown.hospNo, QStringLiteral("W1003"));
        QCOMPARE(shown.opdNo, QStringLiteral("CASH"));
        QCOMPARE(shown.roomNo, QStringLiteral("OPD"));
        QCOMPARE(shown.birth, QStringLiteral("10/10/2001"));
        QCOMPARE(shown.sex, 0);
        QCOMPARE(shown.civil, 1);
        QCOMPARE(shown.orNo, QStringLiteral("OR-778845"));
        QVERIFY(shown.cashRequest);
        QCOMPARE(shown.lines.size(), 2);
        QCOMPARE(shown.lines[0].mid(1, 7),
                 (QStringList{"PA", "PA005", "NEBULIZATION (PER SESSION)", "280.00", "2", "560.00", "A"}));
        QCOMPARE(shown.lines[1].mid(1, 2), (QStringList{"PH", "10001"}));
        QCOMPARE(shown.lines[1].mid(4, 3), (QStringList{"32.00", "2", "64.00"}));
        QVERIFY(linkListOpenAfter);
        QCOMPARE(answers.texts(), QStringList{kReceiptSaved + "OR-778845"});
        QCOMPARE(rowsOf(db(),
                        "SELECT HospNum, IDNum, ItemID, Amount, DoctorID, PatientType, RefNum, UserID, Quantity, "
                        "RevenueID, RequestStatus FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ? ORDER BY RequestNum",
                        {"OR-778845"}),
                 (QList<QStringList>{{"W1003", "CASH", "PA005", "560", "D103", "O", "OR-778845", "1001", "2", "PA", "X"},
                                     {"W1003", "CASH", "10001", "64", "D103", "O", "OR-778845", "1001", "2", "PH", "X"}}));
        QCOMPARE(count(db(), "SELECT RequestNum FROM CLINICAL_AREA..tbPulmoCounter"), 5016);
        const QString trail = m_fixture->trail();
        for (const char* line :
             {"Open Cash Patient Listing Form; ", "Open Out-Patient Request Entry Form; ",
              "Click Display and Exit Cash Patient Listing Form; ", "Exit Cash Patient Listing Form; ", "Click Save; ",
              "Exit Out-Patient Request Entry Form; "})
            QVERIFY2(trail.contains(QString::fromLatin1(line)), line);
    }

    // A paid receipt is requested whole through its cash link too, as the request windows request it: the
    // exam, the medicine (2 x 32.00) and the doctor's fee (assessed with no quantity) each become a request
    // row under the receipt with what was paid; nothing is billed, the medicine stays as the cashier issued it
    // under the receipt when it was paid (the request moves no stock), the fee reaches the commission report
    // once, no log-book row is written, and no line of the receipt is left waiting on the cash link list or for
    // a request window.
    void paidReceiptRequestedWholeThroughTheLink() {
        db().execute(QStringLiteral(
            "INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, TransDate, RevenueID, ItemID, Quantity, "
            "Amount, IdNum, HospNum, DoctorID, Ornumber, ORDate) SELECT refnum, PatientName, TransDate, 'MD', 'D101', "
            "NULL, 300, IdNum, HospNum, DoctorID, Ornumber, ORDate FROM BILLING..tbCashAssessment "
            "WHERE Ornumber = 'OR-778845' AND ItemID = 'PA005'"));
        const auto commission = [] {
            return requesttest::reportRowsOf(QStringLiteral("CommissionReport.rpt"), QStringLiteral("D101"));
        };
        QCOMPARE(commission(), (QList<QStringList>{{"D101", "1", "1.00", "500.00"}})); // the demo's fee
        const int bills = count(db(), "SELECT COUNT(*) FROM BILLING..tbBillTransaction");
        const int book = count(db(), "SELECT COUNT(*) FROM STATION..tbNurseLogBook");
        const QString onHand = QStringLiteral("SELECT OnHand FROM INVENTORY..tbinvent WHERE ItemID = '10001' AND "
                                              "LocationID = '20'");
        const double stock = db().scalar(onHand).toDouble();
        forms::test::ScriptedResponder answers;
        QList<QStringList> shown;
        int listedBefore = -1, listedAfter = -1;
        forms::test::whenModalShown([&](QWidget*) {
            frmListCashComm& links = frmListCashComm::instance();
            listedBefore = linksOf(links, QStringLiteral("OR-778845"));
            chooseLink(QStringLiteral("OR-778845"), [&](frmOutPatient& request) {
                for (const RequestLine& line : request.lines())
                    shown << QStringList{line.value(cashrequest::Department), line.value(cashrequest::Code),
                                         line.value(cashrequest::Quantity), line.value(cashrequest::Amount)};
                QTest::mouseClick(button(&request, "cmdSave"), Qt::LeftButton);
            });
            QTest::mouseClick(child<QPushButton>(&links, "cmdSearch"), Qt::LeftButton);
            listedAfter = linksOf(links, QStringLiteral("OR-778845"));
        });
        frmListCashComm::instance().open();
        QCOMPARE(listedBefore, 3);
        QCOMPARE(shown, (QList<QStringList>{{"PA", "PA005", "2", "560.00"},
                                            {"PH", "10001", "2", "64.00"},
                                            {"MD", "D101", "1", "300.00"}}));
        QCOMPARE(answers.prompts().size(), 1);
        QCOMPARE(rowsOf(db(), "SELECT RevenueID, ItemID, Quantity, Amount, HospNum, PatientType FROM "
                              "CLINICAL_AREA..tbPulmoMaster WHERE RefNum = 'OR-778845' ORDER BY RequestNum"),
                 (QList<QStringList>{{"PA", "PA005", "2", "560", "W1003", "O"},
                                     {"PH", "10001", "2", "64", "W1003", "O"},
                                     {"MD", "D101", "1", "300", "W1003", "O"}}));
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM BILLING..tbBillTransaction"), bills);
        QCOMPARE(rowsOf(db(), "SELECT HospNum, ItemID, Quantity, Amount, LocationID FROM INVENTORY..tbStockCard "
                              "WHERE RefNum = 'OR-778845'"),
                 (QList<QStringList>{{"W1003", "10001", "2", "64", "20"}}));
        QCOMPARE(db().scalar(onHand).toDouble(), stock);
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM STATION..tbNurseLogBook"), book);
        QVERIFY(db().call(QStringLiteral("Clinical_Area..sp_pulmogetcashexam"), {QStringLiteral("OR-778845")}).eof());
        QCOMPARE(listedAfter, 0);
        QCOMPARE(commission(), (QList<QStringList>{{"D101", "2", "2.00", "800.00"}}));
    }

    // A paid item is requested once, whatever the kind of payment: once its request is saved the payment
    // leaves the cash link list, and the same link chosen again from the list as it was (not reloaded) brings
    // none of the payment's lines (each was requested), so its Save writes nothing and draws no number.
    void paidItemRequestedOnce_data() {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QList<QStringList>>("requests");
        QTest::addColumn<int>("slips");
        QTest::newRow("official receipt")
            << "OR-778845" << kReceiptSaved + "OR-778845" << "There are no entries to be saved."
            << QList<QStringList>{{"PA005", "2", "560", "OR-778845", "O"}, {"10001", "2", "64", "OR-778845", "O"}}
            << 1221;
        QTest::newRow("other payment") << "CS-5001" << "Requests has been saved."
                                       << "There are no entries to be saved."
                                       << QList<QStringList>{{"PA004", "1", "350", "C1221R", "O"}} << 1222;
    }
    void paidItemRequestedOnce() {
        QFETCH(QString, reference);
        QFETCH(QString, saved);
        QFETCH(QString, refused);
        QFETCH(QList<QStringList>, requests);
        QFETCH(int, slips);
        addOtherPayment(db());
        forms::test::ScriptedResponder answers;
        int listedBefore = -1, listedAfter = -1;
        forms::test::whenModalShown([&](QWidget*) {
            frmListCashComm& links = frmListCashComm::instance();
            listedBefore = linksOf(links, reference);
            for (int pass = 0; pass < 2; ++pass)
                chooseLink(reference, [&](frmOutPatient& request) {
                    QTest::mouseClick(button(&request, "cmdSave"), Qt::LeftButton);
                });
            QTest::mouseClick(child<QPushButton>(&links, "cmdSearch"), Qt::LeftButton);
            listedAfter = linksOf(links, reference);
        });
        frmListCashComm::instance().open();
        QVERIFY(listedBefore > 0);
        QCOMPARE(listedAfter, 0);
        QCOMPARE(newRequests(db()), requests);
        QCOMPARE(answers.texts().value(0), saved);
        QCOMPARE(answers.prompts().size(), 2);
        QVERIFY2(answers.prompts()[1].text.endsWith(refused), qPrintable(answers.prompts()[1].text));
        QCOMPARE(slipCounter(db()), slips);
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM BILLING..tbBillTransaction WHERE IdNum = 'CASH'"), 0);
    }

    // The request takes a payment's items as they were paid: under an official receipt by the receipt, under
    // any other payment by a new slip number. A paid line takes no editing (its price or quantity typed over
    // changes nothing); a line left without its code is refused, naming it, and draws no number. Read back
    // from the request rows and the slip counter.
    void paymentCases_data() {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<int>("col");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QList<QStringList>>("requests");
        QTest::addColumn<int>("slips");
        const QStringList saved{"Requests has been saved."};
        const QStringList receiptSaved{kReceiptSaved + "OR-778845"};
        const QList<QStringList> receiptRequests{{"PA005", "2", "560", "OR-778845", "O"},
                                                 {"10001", "2", "64", "OR-778845", "O"}};
        QTest::newRow("official receipt") << "OR-778845" << 0 << receiptSaved << receiptRequests << 1221;
        QTest::newRow("official receipt, price typed over")
            << "OR-778845" << int(cashrequest::Price) << receiptSaved << receiptRequests << 1221;
        QTest::newRow("other payment") << "CS-5001" << 0 << saved
                                       << QList<QStringList>{{"PA004", "1", "350", "C1221R", "O"}} << 1222;
        QTest::newRow("other payment, quantity typed over")
            << "CS-5001" << int(cashrequest::Quantity) << saved
            << QList<QStringList>{{"PA004", "1", "350", "C1221R", "O"}} << 1222;
        QTest::newRow("other payment, code emptied")
            << "CS-5001" << int(cashrequest::Code)
            << QStringList{"Item Code is Missing for the exam 'PEAK FLOW MEASUREMENT'. Please check your entry."}
            << QList<QStringList>{} << 1221;
    }
    void paymentCases() {
        QFETCH(QString, reference);
        QFETCH(int, col);
        QFETCH(QStringList, messages);
        QFETCH(QList<QStringList>, requests);
        QFETCH(int, slips);
        addOtherPayment(db());
        forms::test::ScriptedResponder answers;
        bool editorOpened = false;
        forms::test::whenModalShown([&](QWidget*) {
            chooseLink(reference, [&](frmOutPatient& request) {
                if (col == cashrequest::Code)
                    request.grid()->setTextMatrix(1, col, QString());
                else if (col > 0)
                    editorOpened = typeInto(request, 1, col, QStringLiteral("3"));
                QTest::mouseClick(button(&request, "cmdSave"), Qt::LeftButton);
            });
        });
        frmListCashComm::instance().open();
        QCOMPARE(answers.texts(), messages);
        QVERIFY(!editorOpened);
        QCOMPARE(newRequests(db()), requests);
        QCOMPARE(slipCounter(db()), slips);
    }

    // Two workstations saving the same payment at the same moment. The other workstation's save has marked
    // the paid item and holds its transaction open when this window's Save starts; the window's save waits
    // for it and then refuses the item the other requested, drawing no number. One request, one slip.
    void secondWorkstationAtTheSameMoment_data() {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QStringList>("paid"); // hospital number, Department, Code, Exam, Price, Quantity, Amount
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QList<QStringList>>("requests");
        QTest::addColumn<int>("slips");
        QTest::newRow("official receipt")
            << "OR-778845" << QStringList{"W1003", "PA", "PA005", "NEBULIZATION (PER SESSION)", "280.00", "2", "560.00"}
            // Refused by the window's check when the other's line is read committed, else by the receipt's
            // save, which waits on the receipt's lines.
            << "NEBULIZATION (PER SESSION) of the payment OR-778845 is already requested.|Line 1: the paid line "
               "PA005 of receipt OR-778845 was requested after this window was opened. Nothing was saved."
            << QList<QStringList>{{"PA005", "2", "560", "OR-778845", "O"}} << 1221;
        QTest::newRow("other payment")
            << "CS-5001" << QStringList{"W1001", "PA", "PA004", "PEAK FLOW MEASUREMENT", "350.00", "1", "350.00"}
            << "PEAK FLOW MEASUREMENT of the payment CS-5001 is already requested."
            << QList<QStringList>{{"PA004", "1", "350", "C1221R", "O"}} << 1222;
    }
    void secondWorkstationAtTheSameMoment() {
        QFETCH(QString, reference);
        QFETCH(QStringList, paid);
        QFETCH(QString, refused);
        QFETCH(QList<QStringList>, requests);
        QFETCH(int, slips);
        addOtherPayment(db());
        cashrequest::SaveInput in{paid[0], QStringLiteral("CASH"), QString(), reference,
                                  {RequestLine{"", paid[1], paid[2], paid[3], paid[4], paid[5], paid[6], "A", ""}},
                                  QStringLiteral("1002")};
        std::atomic<bool> go{false}, holding{false}, windowSaving{false};
        cashrequest::SaveOutcome other;
        QString failure;
        std::thread workstation([&] {
            while (!go)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            try {
                auto c = m_fixture->openAnother();
                {
                    db::Transaction open(*c);
                    other = cashrequest::SaveRequests(
                        rights::Gate(rights::Action::CashReceiptRequestSave, QStringLiteral("1001")), *c, in);
                    holding = true;
                    while (!windowSaving)
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    // The window's save is under way meanwhile, waiting for this transaction.
                    std::this_thread::sleep_for(std::chrono::milliseconds(500));
                    open.commit();
                }
                c.reset();
            } catch (const std::exception& e) {
                failure = QString::fromLocal8Bit(e.what());
            }
            holding = true;
        });
        forms::test::ScriptedResponder answers;
        bool waited = false;
        forms::test::whenModalShown([&](QWidget*) {
            chooseLink(reference, [&](frmOutPatient& request) {
                go = true;
                QTRY_VERIFY_WITH_TIMEOUT(holding, 20000);
                windowSaving = true;
                QElapsedTimer clock;
                clock.start();
                QTest::mouseClick(button(&request, "cmdSave"), Qt::LeftButton);
                waited = clock.elapsed() >= 400;
            });
        });
        frmListCashComm::instance().open();
        go = holding = windowSaving = true;
        workstation.join();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(other.saved, qPrintable(other.refusal));
        QVERIFY(waited);
        QCOMPARE(answers.prompts().size(), 1);
        const QStringList refusals = refused.split(u'|');
        QVERIFY2(std::any_of(refusals.begin(), refusals.end(),
                             [&](const QString& r) { return answers.prompts()[0].text.endsWith(r); }),
                 qPrintable(answers.prompts()[0].text));
        QCOMPARE(newRequests(db()), requests);
        QCOMPARE(slipCounter(db()), slips);
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM BILLING..tbCashAssessment WHERE RequestRef IS NOT NULL"), 1);
    }

    // An exam of another payment that was paid nothing cannot be requested: its quantity is asked for, and
    // nothing is written or drawn.
    void unpaidExamOfAnotherPayment() {
        addOtherPayment(db(), 0);
        forms::test::ScriptedResponder answers;
        bool open = false;
        forms::test::whenModalShown([&](QWidget*) {
            chooseLink(QStringLiteral("CS-5001"), [&](frmOutPatient& request) {
                QTest::mouseClick(button(&request, "cmdSave"), Qt::LeftButton);
                open = request.isVisible();
            });
        });
        frmListCashComm::instance().open();
        QVERIFY(open);
        QCOMPARE(answers.texts(), QStringList{"Please indicate the quantity for the exam 'PEAK FLOW MEASUREMENT'."});
        QCOMPARE(answers.prompts()[0].title, QStringLiteral("Outpatient Charges"));
        QCOMPARE(newRequests(db()), QList<QStringList>{});
        QCOMPARE(slipCounter(db()), 1221);
    }

    // The database gone during Save: one message, the window open with its lines, nothing written, no
    // number drawn.
    void closedConnectionDuringSave() {
        auto other = m_fixture->openAnother();
        forms::test::ScriptedResponder answers;
        bool open = false;
        int lines = 0;
        throughLink(0, [&](frmCashPatient& listing) {
            display(listing, [&](frmOutPatient& request) {
                session().SharedConnection->close();
                QTest::mouseClick(button(&request, "cmdSave"), Qt::LeftButton);
                open = request.isVisible();
                lines = int(request.lines().size());
            });
        });
        QVERIFY(open);
        QCOMPARE(lines, 2);
        QCOMPARE(answers.prompts().size(), 1);
        QVERIFY(answers.prompts()[0].text.contains(QStringLiteral("closed")));
        QCOMPARE(other->scalar(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = "
                                              "'OR-778845'"))
                     .toInt(),
                 0);
        QCOMPARE(other->scalar(QStringLiteral("SELECT RequestNum FROM CLINICAL_AREA..tbPulmoCounter")).toInt(), 5014);
    }

    // The request window on its own. Without a payment its empty line takes typing (Enter on a quantity
    // works the line's amount and the total out), but a line that is no item of a payment is not requested.
    // With the paid lines of a payment the editor opens on none of their cells, and the receipt is requested
    // in its one save: a nurse's pending line of the same item is no part of it and is left as it was.
    void requestWindowEditingAndNurseLineLeft() {
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (IdNum, HospNum, PatientType, "
                                    "DepartmentID, RevenueID, ItemID, RequestNum, referencenum) VALUES ('CASH', "
                                    "'W1003', 'O', 'PA', 'PA', 'PA005', 'NR-1', 'REF-1')"));
        forms::test::ScriptedResponder answers;
        QString amount, total;
        frmOutPatient& request = frmOutPatient::instance();
        cashrequest::RequestPatient p;
        p.txtHospNo = QStringLiteral("W1003");
        p.txtOPDNo = QStringLiteral("CASH");

        request.load();
        request.fillPatient(p);
        forms::test::whenModalShown([&](QWidget*) {
            QVERIFY(QTest::qWaitForWindowActive(&request, forms::test::windowWaitMs()));
            typeInto(request, 1, cashrequest::Price, QStringLiteral("280"));
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            amount = request.grid()->TextMatrix(1, cashrequest::Amount);
            total = box(&request, "txtTotal")->text();
            QTest::mouseClick(button(&request, "cmdSave"), Qt::LeftButton);
        });
        request.exec();
        QCOMPARE(amount, QStringLiteral("840.00"));
        QCOMPARE(total, QStringLiteral("840.00"));
        QCOMPARE(answers.texts(), QStringList{"There are no entries to be saved."});

        answers.clear();
        bool editorOpened = true;
        request.load();
        request.fillPatient(p);
        request.fillPaidExams(QStringLiteral("OR-778845"),
                              {{"PA", "PA005", "NEBULIZATION (PER SESSION)", "280.00", "2", "560.00", "A"}});
        forms::test::whenModalShown([&](QWidget*) {
            QVERIFY(QTest::qWaitForWindowActive(&request, forms::test::windowWaitMs()));
            editorOpened = false;
            for (int col : {int(cashrequest::Department), int(cashrequest::Code), int(cashrequest::Price),
                            int(cashrequest::Quantity), 8})
                editorOpened = typeInto(request, 1, col, QStringLiteral("9")) || editorOpened;
            QTest::mouseClick(button(&request, "cmdSave"), Qt::LeftButton);
        });
        request.exec();
        QVERIFY(!editorOpened);
        QCOMPARE(answers.texts(), QStringList{kReceiptSaved + "OR-778845"});
        QCOMPARE(newRequests(db()), (QList<QStringList>{{"PA005", "2", "560", "OR-778845", "O"}}));
        QCOMPARE(rowsOf(db(), "SELECT RecordStatus FROM STATION..tbNurseCommunicationFile WHERE RequestNum = 'NR-1'"),
                 (QList<QStringList>{{"NULL"}}));
    }

    // Display with no walk-in chosen says so; Display with another search type opens the request window
    // without copying the walk-in row.
    void displayRefusalsAndOtherTypes() {
        forms::test::ScriptedResponder answers;
        RequestShown shown;
        throughLink(0, [&](frmCashPatient& listing) {
            QLineEdit* name = box(&listing, "txtName");
            name->clear();
            QTest::keyClicks(name, QStringLiteral("NOBODY"));
            QTest::keyClick(name, Qt::Key_Return);
            QTest::mouseClick(button(&listing, "cmdDisplay"), Qt::LeftButton);
            QCOMPARE(answers.texts(), QStringList{"Select a name first!"});
            QCOMPARE(answers.last().title, QStringLiteral("Outpatient Listing"));
            name->clear();
            QTest::keyClicks(name, QStringLiteral("CORPUZ"));
            QTest::keyClick(name, Qt::Key_Return);
            child<QComboBox>(&listing, "cboSearchBy")->setCurrentText(QStringLiteral("Out-Patient"));
            QVERIFY(!button(&listing, "cmdAddNew")->isEnabled());
            display(listing, [&](frmOutPatient& request) { shown = shownIn(request); });
        });
        QCOMPARE(shown.hospNo, QString());
        QCOMPARE(shown.orNo, QString());
    }

    // "Add Walk-In Patient" registers a payer not yet on file; once registered the walk-ins of the name are
    // searched again, so the new one can be displayed; leaving the registration searches nothing.
    void addWalkIn_data() {
        QTest::addColumn<bool>("registered");
        QTest::addColumn<int>("rows");
        QTest::newRow("registered") << true << 2;
        QTest::newRow("left") << false << 1;
    }
    void addWalkIn() {
        QFETCH(bool, registered);
        QFETCH(int, rows);
        forms::test::ScriptedResponder answers;
        int before = -1, after = -1;
        throughLink(0, [&](frmCashPatient& listing) {
            QTableView* grid = child<QTableView>(&listing, "grdOutPatient");
            before = grid->model()->rowCount();
            forms::test::whenModalShown([&](QWidget* d) {
                if (!registered) {
                    QTest::mouseClick(child<QPushButton>(d, "cmdExit"), Qt::LeftButton);
                    return;
                }
                registerWalkIn(d, QStringLiteral("corpuz"), QStringLiteral("ana"));
            });
            QTest::mouseClick(button(&listing, "cmdAddNew"), Qt::LeftButton);
            after = grid->model()->rowCount();
        });
        QCOMPARE(before, 1);
        QCOMPARE(after, rows);
        QVERIFY2(answers.prompts().isEmpty(), qPrintable(answers.texts().join(u'|')));
    }

    // The out-patient and in-patient roads pick the patient from the radiology-style list and fill the
    // request window from it; the in-patient's room and attending doctor go too.
    void radioListRoads_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("doctor");
        QTest::newRow("out-patient") << "Out-Patient"
                                     << "PASCUAL"
                                     << "310201B"
                                     << "OPD"
                                     << "";
        QTest::newRow("in-patient") << "In-Patient"
                                    << "VILLANUEVA"
                                    << "250110"
                                    << "210"
                                    << "D108";
    }
    void radioListRoads() {
        QFETCH(QString, type);
        QFETCH(QString, name);
        QFETCH(QString, idNum);
        QFETCH(QString, room);
        QFETCH(QString, doctor);
        forms::test::ScriptedResponder answers;
        RequestShown shown;
        bool listingClosed = false;
        throughLink(0, [&](frmCashPatient& listing) {
            child<QComboBox>(&listing, "cboSearchBy")->setCurrentText(type);
            QLineEdit* box = listing.findChild<QLineEdit*>(QStringLiteral("txtName"));
            box->setText(name);
            forms::test::whenModalShown([&](QWidget* pick) {
                forms::test::whenModalShown([&](QWidget*) {
                    shown = shownIn(frmOutPatient::instance());
                    listingClosed = !listing.isVisible();
                });
                QTest::keyClick(pick->findChild<QLineEdit*>(QStringLiteral("txtSearch")), Qt::Key_Return);
            });
            QTest::keyClick(box, Qt::Key_Return);
        });
        QCOMPARE(shown.opdNo, idNum);
        QCOMPARE(shown.last, name);
        QCOMPARE(shown.roomNo, room);
        QCOMPARE(shown.doctorId, doctor);
        QVERIFY(shown.town.contains(QStringLiteral(", ")));
        QCOMPARE(shown.orNo, QStringLiteral("OR-778845"));
        QVERIFY(listingClosed);
    }

    // ---- The reports that part cash patients from charge patients ----

    // A walk-in's receipt and an older cash slip requested through the cash link list, and a cash-basis
    // in-patient's receipt through the request window, beside the demo's charges: each paid line counts with
    // the cash patients alone. The In- and Out-Patient Income Reports, the In- and Out-Patient Summaries, the
    // transaction report's in- and out-patients, the daily income's charge patients and the promissory notes
    // list none of them; the Cash Patient Summary, the Prepaid Summary (the older slip was paid in advance
    // as a receipt is), the transaction report's cash patients and the daily income's cash patients list
    // each. Each kind of report counts every line of the day once: its groups'
    // totals add up to the whole day's.
    void receiptsCountedOnceAcrossTheReports() {
        charging::provideWindows();
        addOtherPayment(db());
        forms::test::ScriptedResponder answers;
        forms::test::whenModalShown([&](QWidget*) {
            for (const QString& reference : {QStringLiteral("OR-778845"), QStringLiteral("CS-5001")})
                chooseLink(reference, [&](frmOutPatient& request) {
                    QTest::mouseClick(button(&request, "cmdSave"), Qt::LeftButton);
                });
        });
        frmListCashComm::instance().open();
        openers::cashInPatientList().members() = {QString(), 0.0};
        openers::cashInPatientList().show(openers::Showing::Modeless);
        forms::test::whenModalShown(
            [&](QWidget* w) { QTest::mouseClick(child<QPushButton>(w, "cmdSave"), Qt::LeftButton); });
        QTest::mouseClick(child<QPushButton>(&frmListCashInPatient::instance(), "cmdChoose"), Qt::LeftButton);
        const QStringList paid{QStringLiteral("OR-778845"), QStringLiteral("C1221R"), QStringLiteral("OR-778830")};
        for (const QString& reference : paid)
            QVERIFY2(count(db(), "SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ?", {reference}) > 0,
                     qPrintable(reference + u'|' + answers.texts().join(u'|')));

        const QString day = compat::shortDate(testsupport::Fixture::demoMoment().date());
        const QString h = settings().Company, a = settings().Address1, u = QStringLiteral("DELA CRUZ, MARIA");
        const QString inIncome = printed("IncomeReport_Newer.rpt", {day, day, "PA", h, a});
        const QString outIncome = printed("IncomeReport_OPDNewer.rpt", {day, day, "PA", h, a});
        const QString inSummary = printed("PulmoMonthlyReport_InPatient.rpt", {day, day, h, a});
        const QString outSummary = printed("PulmoMonthlyReport_OutPatient.rpt", {day, day, h, a});
        const QString cashSummary = printed("PulmoMonthlyReport_Cash.rpt", {day, day, h, a});
        const QString prepaidSummary = printed("PulmoMonthlyReport_Prepaid.rpt", {day, day, h, a});
        QList<QString> groups;
        for (const char* group : {"0", "1", "2", "3"})
            groups << printed("PulmoMonthlyReport.RPT", {day, day, group, h, a});
        const QString dailyCharge = printed("PulmoDailyIncomeReport.RPT", {"A", day, day, u});
        const QString dailyCash = printed("PulmoDailyIncomeReport.RPT", {"B", day, day, u});
        const QString dailyAll = printed("PulmoDailyIncomeReport.RPT", {"C", day, day, u});
        const QString promissory = printed("PromissoryNote.RPT", {day, day, h});
        for (const QString& reference : paid) {
            for (const QString& charged : {inIncome, outIncome, inSummary, outSummary, groups[0], groups[1], dailyCharge,
                                           promissory})
                QVERIFY2(!charged.contains(reference), qPrintable(reference + u'\n' + charged));
            for (const QString& cash : {cashSummary, prepaidSummary, groups[2], dailyCash, groups[3], dailyAll})
                QVERIFY2(cash.contains(reference), qPrintable(reference + u'\n' + cash));
        }
        const double whole = db().scalar(QStringLiteral("SELECT SUM(Amount) FROM CLINICAL_AREA..tbPulmoMaster WHERE "
                                                        "TransDate >= ? AND TransDate < ? AND "
                                                        "COALESCE(RequestStatus, '') <> 'R'"),
                                         {testsupport::Fixture::demoMoment().date(),
                                          testsupport::Fixture::demoMoment().date().addDays(1)})
                                   .toDouble();
        QVERIFY(whole > 0);
        QCOMPARE(grandTotal(groups[3]), whole);
        QCOMPARE(grandTotal(inSummary) + grandTotal(outSummary) + grandTotal(cashSummary), whole);
        QCOMPARE(grandTotal(groups[0]) + grandTotal(groups[1]) + grandTotal(groups[2]), whole);
        QCOMPARE(grandTotal(dailyCharge) + grandTotal(dailyCash), grandTotal(dailyAll));
        QCOMPARE(grandTotal(dailyAll), whole);
    }
};

QTEST_MAIN(TestCashLists)
#include "test_cashlists.moc"
