// A receipt as the cashier holds it, requested through every window that requests a receipt: the in-patient
// and out-patient request windows in cash-basis mode and the older cash request window behind the cash links.
// Each takes the paid lines as they were paid, a quantity with a fraction among them, and the request is read
// back from every table the save writes and from the census that counts it.

#include "../outpatient/outpatientsupport.h"
#include "cashpatients/frmcashpatient.h"
#include "cashpatients/frmlistcashcomm.h"
#include "cashpatients/frmlistcashinpatient.h"
#include "cashpatients/frmoutpatient.h"
#include "cashpatients/windows.h"
#include "cashsupport.h"
#include "chargeslips/frmtransaction.h"
#include "chargeslips/windows.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/compat/money.h"
#include "platform/db/dberror.h"
#include "platform/reports/render.h"
#include "suite/recordsetmodel.h"
#include "support/olderreceipts.h"

#include <QHash>
#include <QMap>
#include <QTableView>
#include <algorithm>
#include <cmath>

using cashtest::button;
using cashtest::count;
using cashtest::rowsOf;

namespace {

// The demo's two receipts waiting to be requested: the in-patient VILLANUEVA's (admission 250110) and the
// walk-in CORPUZ's (W1003).
const QString kInPatientReceipt = QStringLiteral("OR-778830");
const QString kWalkInReceipt = QStringLiteral("OR-778845");

// The census of the demo's day of a medicine's or supply's item: the quantity charged to the cash patients
// and the amount.
QStringList censusOf(const QString& item) {
    const QString day = requesttest::demoDay();
    for (const QStringList& row :
         requesttest::reportRows(QStringLiteral("CensusReport_Supplies.RPT"),
                                 {day, day, QStringLiteral("ST. LUKE'S"), QStringLiteral("QUEZON CITY"),
                                  QStringLiteral("DELA CRUZ, MARIA SANTOS")},
                                 {QStringLiteral("ItemCode"), QStringLiteral("WalkIns"), QStringLiteral("Amount")})) {
        if (row.value(0) == item)
            return row.mid(1);
    }
    return {};
}

// The request rows, bill lines and stock-card rows a receipt has, and the stock on hand of the medicine.
QList<QStringList> underReceipt(db::Connection& c, const QString& receipt) {
    QList<QStringList> out;
    out << rowsOf(c,
                  QStringLiteral("SELECT RevenueID, ItemID, Quantity, Amount, PatientType, RequestStatus FROM "
                                 "CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ? ORDER BY RequestNum"),
                  {receipt});
    out << QStringList{
        QStringLiteral("bill lines"),
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillTransaction WHERE RefNum = ?"), {receipt})
            .toString()};
    out << rowsOf(c,
                  QStringLiteral("SELECT ItemID, Quantity, Amount, UserID FROM INVENTORY..tbStockCard WHERE RefNum = ? "
                                 "ORDER BY StockCardID"),
                  {receipt});
    out << QStringList{QStringLiteral("on hand"),
                       c.scalar(QStringLiteral("SELECT OnHand FROM INVENTORY..tbinvent WHERE ItemID = '10001' AND "
                                               "LocationID = '20'"))
                           .toString()};
    return out;
}

// In the cash link list: the first link of the receipt chosen, the walk-in Displayed, and the older cash
// request window's Save pressed.
void savedThroughTheLink(const QString& receipt) {
    forms::test::whenModalShown([&](QWidget*) {
        frmListCashComm& links = frmListCashComm::instance();
        int row = -1;
        for (int r = links.model()->rowCount() - 1; r >= 0; --r) {
            if (links.model()->text(r, 0) == receipt)
                row = r;
        }
        QVERIFY2(row >= 0, qPrintable(receipt));
        cashtest::child<QTableView>(&links, "grdPatient")->setCurrentIndex(links.model()->index(row, 0));
        forms::test::whenModalShown([&](QWidget*) {
            forms::test::whenModalShown(
                [](QWidget*) { QTest::mouseClick(button(&frmOutPatient::instance(), "cmdSave"), Qt::LeftButton); });
            QTest::mouseClick(button(&frmCashPatient::instance(), "cmdDisplay"), Qt::LeftButton);
        });
        QTest::mouseClick(button(&links, "cmdChoose"), Qt::LeftButton);
    });
    frmListCashComm::instance().open();
}

// The receipt's medicine 10001 paid on two lines: 2.5 for 80.00 and 1 for 32.00 (beside the receipt's exam),
// issued by the cashier.
void twoLinesOfTheMedicine(db::Connection& c, const QString& receipt) {
    if (receipt == kWalkInReceipt)
        c.execute(QStringLiteral("UPDATE BILLING..tbCashAssessment SET Quantity = 2.5, Amount = 80 WHERE Ornumber = ? "
                                 "AND ItemID = '10001'"),
                  {receipt});
    for (const auto& [quantity, amount] : {std::pair(2.5, 80.0), std::pair(1.0, 32.0)}) {
        if (quantity == 2.5 && receipt == kWalkInReceipt)
            continue;
        c.execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, TransDate, RevenueID, "
                                 "ItemID, Quantity, Amount, IdNum, HospNum, DoctorID, Ornumber, ORDate) SELECT refnum, "
                                 "PatientName, TransDate, 'PH', '10001', ?, ?, IdNum, HospNum, DoctorID, Ornumber, "
                                 "ORDate FROM BILLING..tbCashAssessment WHERE Ornumber = ? AND RevenueID = 'PA'"),
                  {quantity, amount, receipt});
    }
    hospitaldb::cashierPaid(c, receipt);
}

// The lines a request window's grid holds, "code|quantity|amount" each, the amount as a number.
QStringList gridLines(QWidget* w) {
    QStringList out;
    for (int row = 1; row < requesttest::grid(w)->Rows(); ++row) {
        const charging::ChargeLine line = requesttest::lineAt(w, row);
        if (!line.Code.trimmed().isEmpty())
            out << QStringLiteral("%1|%2|%3")
                       .arg(line.Code.trimmed().toUpper())
                       .arg(line.Quantity.toDouble())
                       .arg(QString(line.Amount).remove(u',').toDouble());
    }
    out.sort();
    return out;
}

// A receipt requested through a request window in cash-basis mode: every line but those kept (by
// "code|quantity") taken away with F3, then Save. What the window offered, "code|quantity|amount" each. The
// in-patient window is the admission 250110's, the out-patient window the walk-in W1003's.
QStringList requestThroughWindow(const QString& road, const QString& receipt, const QStringList& kept) {
    QStringList offered;
    const auto keepOnly = [&](QWidget* w) {
        offered = gridLines(w);
        Tessellon::ctlGrid* g = requesttest::grid(w);
        for (int row = g->Rows() - 1; row >= 1; --row) {
            const charging::ChargeLine line = requesttest::lineAt(w, row);
            if (line.Code.trimmed().isEmpty() || kept.isEmpty() ||
                kept.contains(
                    QStringLiteral("%1|%2").arg(line.Code.trimmed().toUpper()).arg(line.Quantity.toDouble())))
                continue;
            g->setRow(row);
            QTest::keyClick(g, Qt::Key_F3);
        }
    };
    if (road == u"in-patient") {
        requesttest::withRequest(requesttest::cashBasis(QStringLiteral("250110"), receipt, 0), [&](frmRequest& w) {
            keepOnly(&w);
            requesttest::clickSave(w);
        });
    } else {
        outpatienttest::withOutRequest(outpatienttest::cashBasis(QStringLiteral("W1003"), receipt, 0),
                                       [&](frmOutRequest& w) {
                                           keepOnly(&w);
                                           requesttest::child<QLineEdit>(&w, "txtDoctorID")
                                               ->setText(QStringLiteral("D103"));
                                           QTest::mouseClick(requesttest::child<QPushButton>(&w, "cmdSave"),
                                                             Qt::LeftButton);
                                       });
    }
    return offered;
}

// The receipt's paid lines, or its request rows, "code|quantity|amount" each.
QStringList paidLinesOf(db::Connection& c, const QString& receipt) {
    QStringList out;
    for (const QStringList& r : rowsOf(c,
                                       QStringLiteral("SELECT ItemID, COALESCE(Quantity, 1), Amount FROM "
                                                      "BILLING..tbCashAssessment WHERE Ornumber = ?"),
                                       {receipt}))
        out << QStringLiteral("%1|%2|%3").arg(r[0]).arg(r[1].toDouble()).arg(r[2].toDouble());
    out.sort();
    return out;
}

QStringList requestsOf(db::Connection& c, const QString& receipt) {
    QStringList out;
    for (const QStringList& r : rowsOf(c,
                                       QStringLiteral("SELECT ItemID, Quantity, Amount FROM "
                                                      "CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ?"),
                                       {receipt}))
        out << QStringLiteral("%1|%2|%3").arg(r[0]).arg(r[1].toDouble()).arg(r[2].toDouble());
    out.sort();
    return out;
}

// The request rows of a receipt however its number was written, "CODE|quantity|amount" each (code upper
// case), and the patients they were saved for: hospital numbers, with the admission number of an
// in-patient's ("100111|250110"; a walk-in's visit number is written otherwise by the older window).
QStringList requestsUnder(db::Connection& c, const QString& receipt, QStringList* patients = nullptr) {
    QStringList out;
    const QList<QStringList> rows =
        rowsOf(c,
               QStringLiteral("SELECT ItemID, Quantity, Amount, HospNum, IDNum FROM CLINICAL_AREA..tbPulmoMaster WHERE "
                              "UPPER(RTRIM(RefNum)) = ? ORDER BY RequestNum"),
               {receipt});
    for (const QStringList& r : rows) {
        out << QStringLiteral("%1|%2|%3").arg(r[0].trimmed().toUpper()).arg(r[1].toDouble()).arg(r[2].toDouble());
        const QString patient = r[3] + (r[4].toLongLong() > 0 ? u'|' + r[4] : QString());
        if (patients && !patients->contains(patient))
            *patients << patient;
    }
    out.sort();
    return out;
}

// The lines of a report printed with the values its launcher passes, as a reader sees them on paper.
QStringList printedLines(const QString& file, const QStringList& values) {
    modMain::OpenReport(reports::reportPath(file), QStringLiteral("CLINICAL_AREA"),
                        QVariantList(values.begin(), values.end()));
    const QStringList lines = reports::renderText(*reports::CurrentReport()).split(u'\n');
    reports::CurrentReport().reset();
    return lines;
}

// The figures a printed line ends with (blanks aside): its last `count` words.
QStringList lastFigures(const QString& line, int count) {
    const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
    return words.mid(qMax(0, int(words.size()) - count));
}

// A quantity as it is stored, written as a reader writes it: 2.5, 16, 0.333.
QString storedQuantity(const QVariant& value) {
    return QString::number(value.toDouble(), 'g', 15);
}

// A payment at the cashier under another reference than an official receipt: the walk-in ALCANTARA (W1001)
// paid exams, each "code|price|quantity", and a doctor's fee under CS-5001; the cashier's column holds the
// walk-in's number as `hospNum` (an older system's 'w1001 ').
const QString kOtherPayment = QStringLiteral("CS-5001");
void storeOtherPayment(db::Connection& c, const QStringList& exams, const QString& hospNum = QStringLiteral("W1001")) {
    QStringList lines = exams;
    lines << QStringLiteral("D101|500|");
    for (const QString& line : std::as_const(lines)) {
        const QStringList f = line.split(u'|');
        const QVariant quantity = f[2].isEmpty() ? QVariant() : QVariant(f[2].toDouble());
        c.execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, TransDate, RevenueID, "
                                 "ItemID, Quantity, Amount, IdNum, HospNum, Ornumber, ORDate) VALUES ('PA3011', "
                                 "'ALCANTARA, RODEL MATEO', '2026-03-16 08:00:00', ?, ?, ?, ?, 'CASH', ?, ?, "
                                 "'2026-03-16 08:30:00')"),
                  {f[0].startsWith(u'D') ? QStringLiteral("MD") : QStringLiteral("PA"), f[0], quantity,
                   f[1].toDouble() * (f[2].isEmpty() ? 1.0 : f[2].toDouble()), hospNum, kOtherPayment});
    }
}

// The codes the cash link list shows under a payment, sorted.
QStringList linkedCodes(db::Connection& c, const QString& reference) {
    QStringList out;
    const db::Recordset links = c.call(QStringLiteral("Clinical_Area..spPulmo_CashLink"));
    for (const QVariantList& row : links.rows()) {
        if (row.value(0).toString().trimmed() == reference)
            out << row.value(2).toString().trimmed();
    }
    out.sort();
    return out;
}

// In the cash link list: the first link of the payment chosen, the walk-in Displayed, and the older cash
// request window's Save pressed. What the window offered, "code|quantity|amount" each.
QStringList requestedThroughTheLink(const QString& reference) {
    QStringList offered;
    forms::test::whenModalShown([&](QWidget*) {
        frmListCashComm& links = frmListCashComm::instance();
        int row = -1;
        for (int r = links.model()->rowCount() - 1; r >= 0; --r) {
            if (links.model()->text(r, 0) == reference)
                row = r;
        }
        QVERIFY2(row >= 0, qPrintable(reference));
        cashtest::child<QTableView>(&links, "grdPatient")->setCurrentIndex(links.model()->index(row, 0));
        forms::test::whenModalShown([&](QWidget*) {
            forms::test::whenModalShown([&](QWidget*) {
                frmOutPatient& request = frmOutPatient::instance();
                for (const cashrequest::RequestLine& line : request.lines()) {
                    if (!line.value(cashrequest::Code).trimmed().isEmpty())
                        offered << QStringLiteral("%1|%2|%3")
                                       .arg(line.value(cashrequest::Code).trimmed())
                                       .arg(line.value(cashrequest::Quantity).toDouble())
                                       .arg(QString(line.value(cashrequest::Amount)).remove(u',').toDouble());
                }
                QTest::mouseClick(button(&request, "cmdSave"), Qt::LeftButton);
            });
            QTest::mouseClick(button(&frmCashPatient::instance(), "cmdDisplay"), Qt::LeftButton);
        });
        QTest::mouseClick(button(&links, "cmdChoose"), Qt::LeftButton);
    });
    frmListCashComm::instance().open();
    offered.sort();
    return offered;
}

// The medicine of the receipt, 2.5 of it paid: the in-patient's receipt requested through the in-patient
// request window in cash-basis mode.
void requestTwoAndAHalf(db::Connection& c) {
    c.execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, TransDate, RevenueID, "
                             "ItemID, Quantity, Amount, IdNum, HospNum, DoctorID, Ornumber, ORDate) SELECT refnum, "
                             "PatientName, TransDate, 'PH', '10001', 2.5, 80, IdNum, HospNum, DoctorID, Ornumber, "
                             "ORDate FROM BILLING..tbCashAssessment WHERE Ornumber = ?"),
              {kInPatientReceipt});
    hospitaldb::cashierPaid(c, kInPatientReceipt);
    forms::test::ScriptedResponder answers;
    requesttest::withRequest(
        requesttest::cashBasis(QStringLiteral("250110"), kInPatientReceipt, 1820),
        [](frmRequest& w) { QTest::mouseClick(requesttest::child<QPushButton>(&w, "cmdSave"), Qt::LeftButton); });
    QCOMPARE(answers.texts(), QStringList{requesttest::kSaved + kInPatientReceipt});
}

// The request cancellation of a request row, opened as the cancellation list opens it: a reason typed and
// the line revoked.
void revokedThroughTheCancellation(const QString& hospNum, const QString& idNum, const QString& request) {
    forms::test::whenModalShown([](QWidget* w) {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w, forms::test::windowWaitMs()));
        QLineEdit* reason = requesttest::child<QLineEdit>(w, "txtReason");
        reason->setFocus();
        QTest::keyClicks(reason, QStringLiteral("NOT DONE"));
        QTest::mouseClick(button(w, "cmdRevoke"), Qt::LeftButton);
    });
    openers::requestCancel().open({hospNum, idNum, request});
}

// A receipt's lines that wait to be requested, "CODE|quantity|amount" each, sorted.
QStringList waitingLines(db::Connection& c, const QVariantList& receiptAndPatient) {
    QStringList out;
    db::Recordset rs = c.call(QStringLiteral("Clinical_Area..sp_pulmogetcashexam"), receiptAndPatient);
    for (; !rs.eof(); rs.moveNext())
        out << QStringLiteral("%1|%2|%3")
                   .arg(rs.text(QStringLiteral("ItemID")))
                   .arg(rs.value(QStringLiteral("Quantity")).toDouble())
                   .arg(rs.value(QStringLiteral("Amount")).toDouble());
    out.sort();
    return out;
}

// The stock card's rows under a receipt however its number was written, "HospNum|IdNum|item|quantity|amount"
// each, in the order written.
QStringList stockUnder(db::Connection& c, const QString& receipt) {
    QStringList out;
    for (const QStringList& r : rowsOf(c,
                                       QStringLiteral("SELECT HospNum, IdNum, ItemID, Quantity, Amount FROM "
                                                      "INVENTORY..tbStockCard WHERE UPPER(RTRIM(RefNum)) = ? ORDER BY "
                                                      "StockCardID"),
                                       {receipt}))
        out << QStringLiteral("%1|%2|%3|%4|%5").arg(r[0], r[1], r[2]).arg(r[3].toDouble()).arg(r[4].toDouble());
    return out;
}

// The rows a list of the payments waiting to be requested shows, each row's cells joined, in the list's
// order: the in-patients under cash basis, or the cash link list.
QStringList waitingListRows(const QString& list) {
    QStringList out;
    const auto read = [&](const suite::RecordsetModel* m) {
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->text(r, c);
            out << cells.join(u'|');
        }
    };
    if (list == u"in-patients") {
        openers::cashInPatientList().members() = {QString(), 0.0};
        openers::cashInPatientList().show(openers::Showing::Modeless);
        frmListCashInPatient& w = frmListCashInPatient::instance();
        if (w.isVisible()) {
            read(w.model());
            QTest::mouseClick(button(&w, "cmdCancel"), Qt::LeftButton);
        }
    } else {
        forms::test::whenModalShown([&](QWidget*) {
            read(frmListCashComm::instance().model());
            QTest::mouseClick(button(&frmListCashComm::instance(), "cmdCancel"), Qt::LeftButton);
        });
        frmListCashComm::instance().open();
    }
    return out;
}

} // namespace

class TestPaidReceipts : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;
    db::Connection& db() { return m_fixture->db(); }

private Q_SLOTS:
    void init() {
        m_fixture = outpatienttest::outPatientSession();
        cashpatients::provideWindows();
        chargeslips::provideWindows();
    }
    void cleanup() {
        openers::resetAll();
        m_fixture.reset();
    }

    // A receipt that paid 2.5 of a medicine (the assessment's key filter once let a decimal point through)
    // beside an exam is requested whole, as it was paid, from each window: the medicine's request row
    // carries 2.5 and the 80.00 paid, the exam its own line; nothing is billed, the stock card keeps only the
    // cashier's issue of the 2.5 under the receipt (the request moves no stock), no paid line of the receipt
    // is left waiting, and the census counts the 2.5 with the cash patients.
    void fractionalQuantityRequestedAsPaid_data() {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QList<QStringList>>("requests");
        QTest::newRow("in-patient request window")
            << "in-patient" << kInPatientReceipt << requesttest::kSaved + kInPatientReceipt
            << QList<QStringList>{{"PA", "PA001", "1", "1740", "I", "X"}, {"PH", "10001", "2.5", "80", "I", "X"}};
        QTest::newRow("out-patient request window")
            << "out-patient" << kWalkInReceipt
            << QStringLiteral("Data Successfully Saved! ChargeSlip No. : ") + kWalkInReceipt
            << QList<QStringList>{{"PA", "PA005", "2", "560", "O", "X"}, {"PH", "10001", "2.5", "80", "O", "X"}};
        QTest::newRow("older cash request window")
            << "cash link" << kWalkInReceipt
            << QStringLiteral("Data Successfully Saved! ChargeSlip No. : ") + kWalkInReceipt
            << QList<QStringList>{{"PA", "PA005", "2", "560", "O", "X"}, {"PH", "10001", "2.5", "80", "O", "X"}};
    }
    void fractionalQuantityRequestedAsPaid() {
        QFETCH(QString, road);
        QFETCH(QString, receipt);
        QFETCH(QString, saved);
        QFETCH(QList<QStringList>, requests);
        // The medicine paid under the receipt is 2.5 nebules at 32.00; the cashier issues what it paid.
        if (receipt == kWalkInReceipt)
            db().execute(QStringLiteral("UPDATE BILLING..tbCashAssessment SET Quantity = 2.5, Amount = 80 WHERE "
                                        "Ornumber = ? AND ItemID = '10001'"),
                         {receipt});
        else
            db().execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, TransDate, "
                                        "RevenueID, ItemID, Quantity, Amount, IdNum, HospNum, DoctorID, Ornumber, "
                                        "ORDate) SELECT refnum, PatientName, TransDate, 'PH', '10001', 2.5, 80, IdNum, "
                                        "HospNum, DoctorID, Ornumber, ORDate FROM BILLING..tbCashAssessment WHERE "
                                        "Ornumber = ?"),
                         {receipt});
        hospitaldb::cashierPaid(db(), receipt);
        const QList<QStringList> before = underReceipt(db(), receipt);
        const QStringList censusBefore = censusOf(QStringLiteral("10001"));
        forms::test::ScriptedResponder answers;
        if (road == u"in-patient") {
            requesttest::withRequest(
                requesttest::cashBasis(QStringLiteral("250110"), receipt, 1820), [](frmRequest& w) {
                    QTest::mouseClick(requesttest::child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
                });
        } else if (road == u"out-patient") {
            outpatienttest::withOutRequest(
                outpatienttest::cashBasis(QStringLiteral("W1003"), receipt, 640), [](frmOutRequest& w) {
                    requesttest::child<QLineEdit>(&w, "txtDoctorID")->setText(QStringLiteral("D103"));
                    QTest::mouseClick(requesttest::child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
                });
        } else {
            savedThroughTheLink(receipt);
        }
        QCOMPARE(answers.texts(), QStringList{saved});
        QList<QStringList> after = underReceipt(db(), receipt);
        QCOMPARE(after.mid(0, requests.size()), requests);
        // Nothing billed; the stock card and the stock as the cashier left them.
        QCOMPARE(after.mid(requests.size()), before);
        QCOMPARE(rowsOf(db(),
                        QStringLiteral("SELECT SUM(Quantity) FROM INVENTORY..tbStockCard WHERE RefNum = ? AND "
                                       "ItemID = '10001'"),
                        {receipt}),
                 (QList<QStringList>{{"2.5"}}));
        QVERIFY(db().call(QStringLiteral("Clinical_Area..sp_pulmogetcashexam"), {receipt}).eof());
        const QStringList censusAfter = censusOf(QStringLiteral("10001"));
        QCOMPARE(censusAfter.size(), 2);
        QCOMPARE(censusAfter.value(0).toDouble() - censusBefore.value(0).toDouble(), 2.5);
        QCOMPARE(censusAfter.value(1).toDouble() - censusBefore.value(1).toDouble(), 80.0);
    }

    // A receipt holding medicine 10001 on two lines, 2.5 for 80.00 and 1 for 32.00: the clerk requests one
    // of them first (F3 takes the others away), and the next opening offers every paid line not requested
    // yet, the other line of the medicine among them, never the one requested; whichever window requests
    // the rest, each paid line of the receipt is requested exactly once, nothing is billed, the stock card
    // keeps the cashier's issue alone and nothing of the receipt is left waiting.
    void eachPaidLineRequestedOnceWhateverTheOrder_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("then");
        QTest::newRow("in-patient window, 1 for 32.00 first") << "in-patient" << "10001|1" << "in-patient";
        QTest::newRow("in-patient window, 2.5 for 80.00 first") << "in-patient" << "10001|2.5" << "in-patient";
        QTest::newRow("out-patient window, 1 for 32.00 first") << "out-patient" << "10001|1" << "out-patient";
        QTest::newRow("out-patient window, 2.5 for 80.00 first") << "out-patient" << "10001|2.5" << "out-patient";
        QTest::newRow("out-patient window 1 for 32.00 first, the rest through the cash link")
            << "out-patient" << "10001|1" << "cash link";
    }
    void eachPaidLineRequestedOnceWhateverTheOrder() {
        QFETCH(QString, first);
        QFETCH(QString, kept);
        QFETCH(QString, then);
        const QString receipt = first == u"in-patient" ? kInPatientReceipt : kWalkInReceipt;
        twoLinesOfTheMedicine(db(), receipt);
        const QStringList paid = paidLinesOf(db(), receipt);
        QCOMPARE(paid.size(), 3);
        const QList<QStringList> before = underReceipt(db(), receipt);
        forms::test::ScriptedResponder answers;

        QCOMPARE(requestThroughWindow(first, receipt, {kept}), paid);
        QStringList requested = requestsOf(db(), receipt);
        QCOMPARE(requested.size(), 1);
        QVERIFY2(requested.first().startsWith(kept + u'|'), qPrintable(requested.first()));

        QStringList rest = paid;
        rest.removeOne(requested.first());
        if (then == u"cash link")
            savedThroughTheLink(receipt);
        else
            QCOMPARE(requestThroughWindow(then, receipt, {}), rest);
        QCOMPARE(requestsOf(db(), receipt), paid);
        QVERIFY(db().call(QStringLiteral("Clinical_Area..sp_pulmogetcashexam"), {receipt}).eof());
        // Nothing billed; the stock card and the stock as the cashier left them.
        QCOMPARE(underReceipt(db(), receipt).mid(int(paid.size())), before);
    }

    // Receipts as an older cashier's system stores them (olderreceipts.h): codes, departments and numbers
    // with blanks at the end and in lower case, amounts to three and four decimals, a quantity never stored,
    // an exam since deleted from the master, two lines of one medicine, and the receipt's number given a
    // year before to another walk-in. Each window offers this patient's receipt of the number, every paid
    // line of it, and saves each as the receipt holds it (its amount and quantity as paid, no quantity as 1,
    // the deleted exam under the code the receipt holds), whatever order the lines are requested in: each
    // paid line requested exactly once, for this patient, the other walk-in's lines never; nothing billed,
    // the stock card as the cashier left it, nothing of the receipt left waiting in any list, and the census
    // counts the walk-in's medicine as paid.
    void olderReceiptsRequestedAsPaid_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("then");
        QTest::newRow("in-patient window, the whole receipt") << "in-patient" << "" << "";
        QTest::newRow("in-patient window, 1 for 32.00 first") << "in-patient" << "10001|1" << "in-patient";
        QTest::newRow("out-patient window, the whole receipt") << "out-patient" << "" << "";
        QTest::newRow("out-patient window 2.5 for 80.00 first, the rest through the cash link")
            << "out-patient" << "10001|2.5" << "cash link";
        QTest::newRow("cash link, the whole receipt") << "cash link" << "" << "";
    }
    void olderReceiptsRequestedAsPaid() {
        QFETCH(QString, first);
        QFETCH(QString, kept);
        QFETCH(QString, then);
        olderreceipts::store(db());
        const bool inPatient = first == u"in-patient";
        const QString receipt = inPatient ? olderreceipts::kInPatientReceipt : olderreceipts::kWalkInReceipt;
        // As the lists hand it over: the in-patients' list trimmed, the cash link list as stored.
        const QString handed = inPatient ? QStringLiteral("or-778850") : QStringLiteral("or-778855");
        const QString stored = handed + u' ';
        const QStringList paid =
            olderreceipts::requestedAs(inPatient ? olderreceipts::inPatientLines() : olderreceipts::walkInLines());
        const QString patient = inPatient ? QStringLiteral("100111|250110") : QStringLiteral("W1003");
        const auto billed = [&] {
            return rowsOf(db(), QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillTransaction WHERE "
                                               "UPPER(RTRIM(RefNum)) = ?"),
                          {receipt});
        };
        const auto cards = [&] {
            return rowsOf(db(),
                          QStringLiteral("SELECT ItemID, Quantity, Amount, UserID FROM INVENTORY..tbStockCard WHERE "
                                         "UPPER(RTRIM(RefNum)) = ? ORDER BY StockCardID"),
                          {receipt});
        };
        const QList<QStringList> billsBefore = billed();
        const QList<QStringList> cardsBefore = cards();
        const QStringList censusBefore = censusOf(QStringLiteral("10001"));
        // The cashier's issue run, run twice, issued each medicine once, as much as the receipt holds of it
        // requestable (its void, its line of no quantity and its revoked line moved nothing, its line voided
        // in part what is left of it), whatever blanks and tabs its codes hold.
        QMap<QString, double> medicine;
        for (const olderreceipts::PaidLine& l :
             olderreceipts::requestable(inPatient ? olderreceipts::inPatientLines() : olderreceipts::walkInLines())) {
            if (l.department.trimmed().toUpper() == u"PH")
                medicine[olderreceipts::codeOf(l)] += l.quantity.toDouble();
        }
        QCOMPARE(medicine.keys(), (QStringList{QStringLiteral("10001"), QStringLiteral("10002")}));
        const QList<QStringList> issued =
            rowsOf(db(),
                   QStringLiteral("SELECT ItemID, SUM(Quantity) FROM INVENTORY..tbStockCard WHERE UPPER(RTRIM(RefNum)) "
                                  "= ? AND UPPER(RTRIM(HospNum)) = ? GROUP BY ItemID ORDER BY ItemID"),
                   {receipt, patient.section(u'|', 0, 0)});
        QCOMPARE(issued.size(), medicine.size());
        for (const QStringList& row : issued)
            QCOMPARE(std::round(row.value(1).toDouble() * 1000), std::round(medicine.value(row.value(0)) * 1000));
        forms::test::ScriptedResponder answers;

        QStringList offered;
        if (first == u"cash link")
            savedThroughTheLink(stored);
        else
            offered = requestThroughWindow(first, handed, kept.isEmpty() ? QStringList{} : QStringList{kept});
        if (!offered.isEmpty())
            QCOMPARE(offered, paid);
        if (then == u"cash link") {
            savedThroughTheLink(stored);
        } else if (!then.isEmpty()) {
            QStringList rest = paid;
            for (const QString& line : requestsUnder(db(), receipt))
                rest.removeOne(line);
            QCOMPARE(rest.size(), paid.size() - 1);
            QCOMPARE(requestThroughWindow(then, handed, {}), rest);
        }
        // Each opening said once what the receipt holds that is not requested; nothing else but the saves.
        const QString notice = olderreceipts::leftOutNotice(handed, inPatient ? QStringLiteral("PA001")
                                                                              : QStringLiteral("PA005"));
        QCOMPARE(answers.texts().count(notice), then.isEmpty() ? 1 : 2);
        for (const QString& said : answers.texts())
            QVERIFY2(said == notice || said.startsWith(QStringLiteral("Data Successfully Saved!")), qPrintable(said));

        QStringList patients;
        QCOMPARE(requestsUnder(db(), receipt, &patients), paid);
        QCOMPARE(patients, QStringList{patient});
        QCOMPARE(billed(), billsBefore);
        QCOMPARE(cards(), cardsBefore);
        QVERIFY(db().call(QStringLiteral("Clinical_Area..sp_pulmogetcashexam"), {handed, patient.section(u'|', 0, 0)})
                    .eof());
        for (const char* list : {"Clinical_Area..spPulmo_CashLink", "Clinical_Area..sp_pulmoget_cashinpatient"}) {
            const db::Recordset waiting = db().call(QString::fromLatin1(list));
            for (const QVariantList& row : waiting.rows())
                QVERIFY2(row.value(0).toString().trimmed().toUpper() != receipt, list);
        }
        if (!inPatient) {
            const QStringList censusAfter = censusOf(QStringLiteral("10001"));
            QCOMPARE(censusAfter.value(0).toDouble() - censusBefore.value(0).toDouble(), 3.5);
            QCOMPARE(censusAfter.value(1).toDouble() - censusBefore.value(1).toDouble(), 112.0);
        }
    }

    // A receipt as an older cashier's system stores it (its number 'or-778855 ', its codes 'pa005 ', its
    // departments 'pa ', a year-old receipt of another walk-in under the same number) read by the number as a
    // user or a list hands it over, by each procedure that reads a receipt: the older cash request window's
    // paid exams of a payment, the receipt's item checked before the older window's request, and the
    // cardiology unit's paid exams. Each reads this walk-in's receipt, its codes and departments as the
    // masters hold them; the other walk-in's lines of last year never.
    void olderReceiptReadByEveryProcedure_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("read");
        QTest::newRow("paid exams of a payment")
            << "CLINICAL_AREA..spPulmo_ListOutExams" << QVariantList{"OR-778855", "W1003"}
            << QStringList{"Code", "Quantity", "Amount"} << QStringList{"PA004|NULL|350", "PA005|2|560", "PA006|2|900"};
        QTest::newRow("paid exams of a payment, by its number alone")
            << "CLINICAL_AREA..spPulmo_ListOutExams" << QVariantList{"OR-778855"}
            << QStringList{"Code", "Quantity", "Amount"} << QStringList{"PA004|NULL|350", "PA005|2|560", "PA006|2|900"};
        QTest::newRow("paid exams of a payment, the number as the cash link list hands it")
            << "CLINICAL_AREA..spPulmo_ListOutExams" << QVariantList{"or-778855 ", "W1003"}
            << QStringList{"Code", "Quantity", "Amount"} << QStringList{"PA004|NULL|350", "PA005|2|560", "PA006|2|900"};
        QTest::newRow("the receipt's item before the older window's request")
            << "Clinical_Area..sp_PulmoUpdateCash" << QVariantList{"OR-778855", "PA005", "PA"} << QStringList{}
            << QStringList{};
        QTest::newRow("the receipt's medicine paid on two lines, the second")
            << "Clinical_Area..sp_PulmoUpdateCash" << QVariantList{"OR-778855", "10001", "PH"} << QStringList{}
            << QStringList{};
        QTest::newRow("cardiology's paid exams")
            << "Cardio..sp_hrtgetcashexam" << QVariantList{"OR-778855", "W1003"}
            << QStringList{"RevenueID", "ItemID", "Quantity", "Amount"}
            << QStringList{"PA|PA004|NULL|350", "PA|PA005|2|560", "PA|PA006|2|900", "PH|10001|1|32",
                           "PH|10001|2.5|80", "PH|10002|1|65"};
        QTest::newRow("cardiology's paid exams, by the number alone")
            << "Cardio..sp_hrtgetcashexam" << QVariantList{"or-778855"}
            << QStringList{"RevenueID", "ItemID", "Quantity", "Amount"}
            << QStringList{"PA|PA004|NULL|350", "PA|PA005|2|560", "PA|PA006|2|900", "PH|10001|1|32",
                           "PH|10001|2.5|80", "PH|10002|1|65"};
        QTest::newRow("the in-patient's waiting lines, named from the masters")
            << "Clinical_Area..sp_pulmogetcashexam" << QVariantList{"or-778850", "100111", "250110"}
            << QStringList{"ItemID", "Exam"}
            << QStringList{"10001|VENTOLIN NEBULES 2.5MG/2.5ML", "10001|VENTOLIN NEBULES 2.5MG/2.5ML",
                           "10001|VENTOLIN NEBULES 2.5MG/2.5ML", "10002|COMBIVENT UDV 2.5ML",
                           "PA001|ARTERIAL BLOOD GAS (ABG)", "PA006|CHEST PHYSIOTHERAPY", "PA090|PA090"};
        QTest::newRow("paid exams of a payment, named from the master")
            << "CLINICAL_AREA..spPulmo_ListOutExams" << QVariantList{"OR-778855", "W1003"}
            << QStringList{"Code", "Description"}
            << QStringList{"PA004|PEAK FLOW MEASUREMENT", "PA005|NEBULIZATION (PER SESSION)",
                           "PA006|CHEST PHYSIOTHERAPY"};
    }
    void olderReceiptReadByEveryProcedure() {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, values);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, read);
        olderreceipts::store(db());
        // A request of the medicine's first line is on the receipt already: its second line is still paid.
        if (values.value(1).toString() == u"10001")
            db().call(QStringLiteral("Clinical_Area..sp_PulmoAddRequest"),
                      {"W1003", "CASH", "9990001", "10001", "80.00", "", "O", "or-778855", "1001", "", "", "2.5", "",
                       "PH"});
        QStringList answer;
        try {
            const db::Recordset rs = db().call(procedure, values);
            for (const QVariantList& row : rs.rows()) {
                QStringList fields;
                for (const QString& column : columns) {
                    const QVariant v = row.value(rs.indexOf(column));
                    fields << (v.isNull() ? QStringLiteral("NULL")
                               : v.typeId() == QMetaType::QString ? v.toString()
                                                                  : QString::number(v.toDouble()));
                }
                answer << fields.join(u'|');
            }
        } catch (const db::DbError& e) {
            QFAIL(qPrintable(e.message()));
        }
        answer.sort();
        QCOMPARE(answer, read);
    }

    // A paid line of an older cashier's receipt requested through a request window, then revoked in the
    // request cancellation: the cancellation finds the paid line the request took and lets it go, so that the
    // line waits again, once, in the receipt's waiting lines and the cash lists, with nothing billed and the
    // cashier's update written; the next opening of the window offers that line alone and requests it once
    // more. Every other paid line stays requested once; a medicine's stock card ends as the receipt paid it.
    void revokedPaidLineWaitsAgainOnce_data() {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("line");
        QTest::newRow("in-patient window, an exam paid to the tenth of a centavo") << "in-patient"
                                                                                   << "PA001|1|1740.13";
        QTest::newRow("in-patient window, the medicine's second line") << "in-patient" << "10001|1|32";
        QTest::newRow("out-patient window, an exam") << "out-patient" << "PA005|2|560";
        QTest::newRow("out-patient window, the medicine's first line") << "out-patient" << "10001|2.5|80";
        QTest::newRow("out-patient window, the medicine's line coded with a tab before it")
            << "out-patient" << "10001|1|32";
        QTest::newRow("in-patient window, the medicine voided in part") << "in-patient" << "10002|1|65";
        QTest::newRow("out-patient window, the exam voided in part") << "out-patient" << "PA006|2|900";
    }
    void revokedPaidLineWaitsAgainOnce() {
        QFETCH(QString, road);
        QFETCH(QString, line);
        olderreceipts::store(db());
        const bool inPatient = road == u"in-patient";
        const QString receipt = inPatient ? olderreceipts::kInPatientReceipt : olderreceipts::kWalkInReceipt;
        const QString handed = inPatient ? QStringLiteral("or-778850") : QStringLiteral("or-778855");
        const QStringList paid =
            olderreceipts::requestedAs(inPatient ? olderreceipts::inPatientLines() : olderreceipts::walkInLines());
        const QVariantList patient = inPatient ? QVariantList{handed, "100111", "250110"} : QVariantList{handed, "W1003"};
        const QString item = line.section(u'|', 0, 0);
        const auto billed = [&] {
            return count(db(), QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillTransaction WHERE "
                                              "UPPER(RTRIM(RefNum)) = ?"),
                         {receipt});
        };
        const auto issued = [&] {
            return db().scalar(QStringLiteral("SELECT COALESCE(SUM(Quantity), 0) FROM INVENTORY..tbStockCard WHERE "
                                              "UPPER(RTRIM(RefNum)) = ? AND ItemID = ?"),
                               {receipt, item.startsWith(u"PA") ? QStringLiteral("10001") : item})
                .toDouble();
        };
        const auto inCashLists = [&] {
            int n = 0;
            for (const char* list : {"Clinical_Area..spPulmo_CashLink", "Clinical_Area..sp_pulmoget_cashinpatient"}) {
                const db::Recordset waiting = db().call(QString::fromLatin1(list));
                for (const QVariantList& row : waiting.rows())
                    n += row.value(0).toString().trimmed().toUpper() == receipt ? 1 : 0;
            }
            return n;
        };
        forms::test::ScriptedResponder answers;
        requestThroughWindow(road, handed, {});
        QCOMPARE(requestsUnder(db(), receipt), paid);
        const int billsBefore = billed();
        const double issuedBefore = issued();
        const QList<QStringList> taken = rowsOf(
            db(),
            QStringLiteral("SELECT RequestNum, HospNum, IDNum, RefNum FROM CLINICAL_AREA..tbPulmoMaster WHERE "
                           "UPPER(RTRIM(RefNum)) = ? AND ItemID = ? AND Quantity = ? AND ABS(Amount - ?) < 0.01"),
            {receipt, item, line.section(u'|', 1, 1).toDouble(), line.section(u'|', 2, 2).toDouble()});
        QCOMPARE(taken.size(), 1);
        const QStringList request = taken.first();

        answers.clear();
        revokedThroughTheCancellation(request[1], request[2], request[0]);
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("Data Successfully Revoked.")});
        QCOMPARE(rowsOf(db(), QStringLiteral("SELECT RequestStatus FROM CLINICAL_AREA..tbPulmoMaster WHERE "
                                             "RequestNum = ?"),
                        {request[0]}),
                 (QList<QStringList>{{"R"}}));
        QCOMPARE(rowsOf(db(), QStringLiteral("SELECT UPPER(RefNum), ItemID FROM BILLING..tbCashUpdate")),
                 (QList<QStringList>{{receipt, item}}));
        QCOMPARE(waitingLines(db(), patient), QStringList{line});
        QCOMPARE(inCashLists(), 1);
        QCOMPARE(billed(), billsBefore);
        // The cashier took a revoked medicine back.
        QCOMPARE(issued(), issuedBefore - (item.startsWith(u"PA") ? 0.0 : line.section(u'|', 1, 1).toDouble()));

        answers.clear();
        QCOMPARE(requestThroughWindow(road, handed, {}), QStringList{line});
        const QString notice =
            olderreceipts::leftOutNotice(handed, inPatient ? QStringLiteral("PA001") : QStringLiteral("PA005"));
        for (const QString& said : answers.texts())
            QVERIFY2(said == notice || said.startsWith(QStringLiteral("Data Successfully Saved!")), qPrintable(said));
        QStringList live = requestsUnder(db(), receipt);
        live.removeOne(line); // the revoked request
        QCOMPARE(live, paid);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE "
                                            "UPPER(RTRIM(RefNum)) = ? AND RequestStatus = 'R'"),
                       {receipt}),
                 1);
        QVERIFY(waitingLines(db(), patient).isEmpty());
        QCOMPARE(inCashLists(), 0);
        QCOMPARE(billed(), billsBefore);
        QCOMPARE(issued(), issuedBefore);
    }

    // The prepaid requests searched for an older cashier's receipts (olderreceipts.h) by what a clerk types:
    // the patient's number (stored 'w1003 ' and ' W1003', '100111 ' and '\t100111 ') or family name. Each search lists the patient's
    // receipts of the section, the older one among them, never the walk-in's assessment that was never paid
    // (its receipt column blanks) nor a receipt without its number. The older receipt's request form marks the
    // lines of that receipt printed, this patient's alone: not the other walk-in's of a year before under
    // the same number, nor the unpaid assessment.
    void olderReceiptFoundInThePrepaidList_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<QString>("hospNum");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("the walk-in's number") << "W1003" << "or-778855" << "w1003 "
                                              << QStringList{"OR-778845", "or-778855"};
        QTest::newRow("the walk-in's number in lower case") << "w1003" << "or-778855" << "w1003 "
                                                            << QStringList{"OR-778845", "or-778855"};
        QTest::newRow("the in-patient's number") << "100111" << "or-778850" << "100111 "
                                                 << QStringList{"OR-778830", "or-778850"};
        // The family name lists the receipt the cashier stored under another number ('W01003') as well.
        QTest::newRow("the walk-in's family name") << "CORPUZ" << "or-778855" << "w1003 "
                                                   << QStringList{"OR-778845", "OR-778856", "or-778855"};
    }
    void olderReceiptFoundInThePrepaidList() {
        QFETCH(QString, typed);
        QFETCH(QString, receipt);
        QFETCH(QString, hospNum);
        QFETCH(QStringList, listed);
        olderreceipts::store(db());
        const auto marked = [&] {
            return rowsOf(db(), QStringLiteral("SELECT AssessID FROM BILLING..tbCashAssessment WHERE Printed = 'Y' "
                                               "ORDER BY AssessID"));
        };
        QList<QStringList> expected = marked();
        expected << rowsOf(db(),
                           QStringLiteral("SELECT AssessID FROM BILLING..tbCashAssessment WHERE UPPER(TRIM(Ornumber, "
                                          "' \t')) = ? AND UPPER(TRIM(HospNum, ' \t')) = ? ORDER BY AssessID"),
                           {receipt.toUpper(), hospNum.trimmed().toUpper()});
        std::sort(expected.begin(), expected.end(),
                  [](const QStringList& a, const QStringList& b) { return a[0].toLongLong() < b[0].toLongLong(); });
        forms::test::ScriptedResponder answers;
        QStringList shown;
        bool printed = false;
        forms::test::whenModalShown([&](QWidget* w) {
            auto* box = requesttest::child<QLineEdit>(w, "txtTextSearch");
            box->setFocus();
            QTest::keyClicks(box, typed);
            QTest::keyClick(box, Qt::Key_Return);
            auto* grid = requesttest::child<QTableView>(w, "grdList");
            QAbstractItemModel* m = grid->model();
            int older = -1;
            for (int row = 0; row < m->rowCount(); ++row) {
                const QString reference = m->index(row, frmTransaction::kReferenceColumn).data().toString();
                shown << reference.trimmed();
                if (reference.trimmed() == receipt)
                    older = row;
            }
            if (older >= 0) {
                grid->setCurrentIndex(m->index(older, 1));
                forms::test::whenModalShown([&](QWidget*) { printed = true; });
                QTest::mouseClick(requesttest::child<QLabel>(w, "Label2"), Qt::LeftButton);
            }
        });
        openers::prepaidTransactions().show();
        QCOMPARE(answers.texts(), QStringList());
        shown.sort();
        QCOMPARE(shown.join(QStringLiteral(" / ")), listed.join(QStringLiteral(" / ")));
        QVERIFY(printed);
        // Marked besides those marked before: the receipt's lines of this patient, each of them, nothing else.
        QCOMPARE(expected.size(), marked().size());
        QCOMPARE(marked(), expected);
    }

    // The prepaid requests list an older cashier's receipt (olderreceipts.h) with the count of its lines of
    // the section that can become requests: its adjustments (a discount, an adjustment under the exam's own
    // code) and a line the cashier revoked are no items, however the mark is stored. A receipt whose every
    // line the cashier revoked, marked 'R ' and 'r\t', is not listed at all.
    void olderReceiptsItemsInThePrepaidList_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("receipt");
        QTest::newRow("the walk-in's number") << "W1003" << olderreceipts::kWalkInReceipt;
        QTest::newRow("the walk-in's family name") << "CORPUZ" << olderreceipts::kWalkInReceipt;
        QTest::newRow("the in-patient's number") << "100111" << olderreceipts::kInPatientReceipt;
    }
    void olderReceiptsItemsInThePrepaidList() {
        QFETCH(QString, typed);
        QFETCH(QString, receipt);
        olderreceipts::store(db());
        const QString revoked = QStringLiteral("OR-778857");
        olderreceipts::insertLines(db(), QStringLiteral("pa3016 "), QStringLiteral("CORPUZ, MARK ANTHONY DE GUZMAN "),
                                   QStringLiteral("cash "), QStringLiteral("w1003 "), revoked + u' ',
                                   olderreceipts::demoPaidAt(db()),
                                   {{QStringLiteral("pa "), QStringLiteral("pa005 "), 1, 280.0, QStringLiteral("R ")},
                                    {QStringLiteral("pa "), QStringLiteral("pa004 "), 1, 350.0, QStringLiteral("r\t")}});
        qsizetype paidExams = 0;
        for (const olderreceipts::PaidLine& l : olderreceipts::requestable(
                 receipt == olderreceipts::kInPatientReceipt ? olderreceipts::inPatientLines()
                                                             : olderreceipts::walkInLines()))
            paidExams += l.department.trimmed().toUpper() == u"PA" ? 1 : 0;
        QHash<QString, int> items;
        const db::Recordset listed = db().call(QStringLiteral("Clinical_area..spPulmo_RequestTransaction"), {"PA", typed});
        for (const QVariantList& row : listed.rows())
            items.insert(row.value(8).toString().trimmed().toUpper(), row.value(4).toInt());
        QCOMPARE(items.value(receipt, -1), int(paidExams));
        QVERIFY2(!items.contains(revoked), qPrintable(QStringList(items.keys()).join(u',')));
    }

    // An assessment never paid is no payment waiting to be requested, though the older cashier's system
    // dated its lines as it dates a payment (its receipt column blanks, or empty): the list shows the same
    // rows with it as without it (the fixture's receipts among them), and a receipt given as blanks hands no
    // request window the patient's lines as paid.
    void neverPaidLineWithADateNotListed_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<QVariantList>("patient");
        QTest::newRow("in-patients under cash basis")
            << "in-patients" << "or-778850" << QVariantList{olderreceipts::kNoReceipt, "100111", "250110"};
        QTest::newRow("cash link list") << "links" << "or-778855" << QVariantList{"", "W1003"};
    }
    void neverPaidLineWithADateNotListed() {
        QFETCH(QString, list);
        QFETCH(QString, receipt);
        QFETCH(QVariantList, patient);
        olderreceipts::store(db());
        forms::test::ScriptedResponder answers;
        const QStringList before = waitingListRows(list);
        QVERIFY2(std::any_of(before.begin(), before.end(),
                             [&](const QString& row) { return row.section(u'|', 0, 0).trimmed() == receipt; }),
                 qPrintable(before.join(u'\n')));
        olderreceipts::storeDatedUnpaid(db());
        QCOMPARE(waitingListRows(list).join(u'\n'), before.join(u'\n'));
        QCOMPARE(waitingLines(db(), patient), QStringList());
        QCOMPARE(answers.texts(), QStringList());
    }

    // The in-patient's older receipt, one of whose lines the cashier's system stored with the numbers written
    // otherwise ('OR-778850', admission '250110'), is one receipt of one admission among the in-patients under
    // cash basis: listed once, with the amount of every line of it that waits (its void, the line it voids,
    // its adjustments, its line of no quantity and its revoked lines wait for nothing).
    void olderReceiptListedOnceAmongTheInPatients() {
        olderreceipts::store(db());
        const QList<olderreceipts::PaidLine> more{{QStringLiteral("PA"), QStringLiteral("PA003"), 1, 2200.0}};
        olderreceipts::insertLines(db(), QStringLiteral("pa3010 "), QStringLiteral("VILLANUEVA, GLORIA SANTOS"),
                                   QStringLiteral("250110"), QStringLiteral("100111"), QStringLiteral("OR-778850"),
                                   olderreceipts::demoPaidAt(db()), more);
        double paid = 0;
        for (const olderreceipts::PaidLine& l : olderreceipts::requestable(olderreceipts::inPatientLines() + more))
            paid += l.amount;
        QStringList listed;
        for (const QString& row : waitingListRows(QStringLiteral("in-patients"))) {
            const QStringList cells = row.split(u'|');
            if (cells.value(0).trimmed().toUpper() == u"OR-778850")
                listed << QStringLiteral("%1|%2").arg(cells.value(1).trimmed()).arg(cells.value(3).toDouble(), 0, 'f', 4);
        }
        QCOMPARE(listed.join(QStringLiteral(" / ")), QStringLiteral("250110|%1").arg(paid, 0, 'f', 4));
    }

    // A payment under another reference than an official receipt, requested through the older cash request
    // window under a slip of its own, then one of its exams revoked in the request cancellation: the exam's
    // paid line waits again, once, in the cash link list (the payment's other exams do not), with nothing
    // billed or taken from the stock and the cashier's update written; the link chosen again offers that
    // line alone and requests it once more under a new slip. Every exam ends requested once, and the
    // census of the day counts each once. A request made before requests named their paid lines lets go the
    // line of its item it was requested as, the walk-in's number compared as the cashier's column holds it.
    void revokedLineOfAnotherPaymentWaitsAgainOnce_data() {
        QTest::addColumn<QStringList>("exams");
        QTest::addColumn<QString>("revoked");
        QTest::addColumn<bool>("unnamed");
        QTest::addColumn<QString>("cashierNumber");
        QTest::newRow("one exam") << QStringList{"PA004|350|1"} << "PA004|1|350" << false << "W1001";
        QTest::newRow("two exams, the second revoked")
            << QStringList{"PA004|350|1", "PA005|280|2"} << "PA005|2|560" << false << "W1001";
        QTest::newRow("two exams, requested before requests named their paid lines")
            << QStringList{"PA004|350|1", "PA005|280|2"} << "PA005|2|560" << true << "W1001";
        QTest::newRow("requested before requests named their paid lines, the number stored 'w1001 '")
            << QStringList{"PA004|350|1", "PA005|280|2"} << "PA005|2|560" << true << "w1001 ";
    }
    void revokedLineOfAnotherPaymentWaitsAgainOnce() {
        QFETCH(QStringList, exams);
        QFETCH(QString, revoked);
        QFETCH(bool, unnamed);
        QFETCH(QString, cashierNumber);
        storeOtherPayment(db(), exams, cashierNumber);
        const QString item = revoked.section(u'|', 0, 0);
        QStringList paid;
        for (const QString& e : exams)
            paid << QStringLiteral("%1|%2|%3")
                        .arg(e.section(u'|', 0, 0))
                        .arg(e.section(u'|', 2, 2).toDouble())
                        .arg(e.section(u'|', 1, 1).toDouble() * e.section(u'|', 2, 2).toDouble());
        paid.sort();
        const auto standing = [&] {
            QStringList out;
            for (const QStringList& r : rowsOf(db(), QStringLiteral("SELECT ItemID, Quantity, Amount FROM "
                                                                    "CLINICAL_AREA..tbPulmoMaster WHERE HospNum = "
                                                                    "'W1001' AND COALESCE(RequestStatus, '') <> 'R'")))
                out << QStringLiteral("%1|%2|%3").arg(r[0]).arg(r[1].toDouble()).arg(r[2].toDouble());
            out.sort();
            return out;
        };
        const auto marks = [&] {
            return rowsOf(db(), QStringLiteral("SELECT ItemID, COALESCE(RequestRef, 'NULL') FROM "
                                               "BILLING..tbCashAssessment WHERE Ornumber = ? ORDER BY AssessID"),
                          {kOtherPayment});
        };
        const auto billedOrIssued = [&] {
            return count(db(), QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillTransaction WHERE IdNum = 'CASH' "
                                              "OR RefNum LIKE 'C%R'")) +
                   count(db(), QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbStockCard WHERE RefNum LIKE 'C%R'"));
        };
        const QString day = requesttest::demoDay();
        const auto census = [&] {
            QStringList out;
            for (const QStringList& row :
                 requesttest::reportRows(QStringLiteral("CensusReport_Procedures.RPT"),
                                         {day, day, QStringLiteral("ST. LUKE'S"), QStringLiteral("QUEZON CITY"),
                                          QStringLiteral("DELA CRUZ, MARIA SANTOS")},
                                         {QStringLiteral("ItemCode"), QStringLiteral("WalkIns"),
                                          QStringLiteral("Amount")})) {
                for (const QString& e : exams) {
                    if (row.value(0) == e.section(u'|', 0, 0))
                        out << row.join(u'|');
                }
            }
            return out;
        };
        const QStringList censusBefore = census();

        forms::test::ScriptedResponder answers;
        QCOMPARE(requestedThroughTheLink(kOtherPayment), paid);
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("Requests has been saved.")});
        QCOMPARE(standing(), paid);
        const QList<QStringList> taken =
            rowsOf(db(), QStringLiteral("SELECT RequestNum, RefNum FROM CLINICAL_AREA..tbPulmoMaster WHERE "
                                        "HospNum = 'W1001' AND ItemID = ?"),
                   {item});
        QCOMPARE(taken.size(), 1);
        if (unnamed)
            db().execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET AssessID = NULL WHERE HospNum = "
                                        "'W1001'"));
        const QString slip = taken[0][1];
        QCOMPARE(slip, QStringLiteral("C1221R"));
        QVERIFY(linkedCodes(db(), kOtherPayment).isEmpty());
        const QStringList censusRequested = census();
        QVERIFY(censusRequested != censusBefore);

        answers.clear();
        revokedThroughTheCancellation(QStringLiteral("W1001"), QStringLiteral("CASH"), taken[0][0]);
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("Data Successfully Revoked.")});
        QCOMPARE(rowsOf(db(), QStringLiteral("SELECT RequestStatus, RefNum FROM CLINICAL_AREA..tbPulmoMaster WHERE "
                                             "RequestNum = ?"),
                        {taken[0][0]}),
                 (QList<QStringList>{{"R", slip}}));
        QCOMPARE(rowsOf(db(), QStringLiteral("SELECT RefNum, ItemID FROM BILLING..tbCashUpdate")),
                 (QList<QStringList>{{slip, item}}));
        QStringList left = paid;
        left.removeOne(revoked);
        QCOMPARE(standing(), left);
        // The revoked exam's paid line waits again, alone of the payment's exams.
        QStringList linked = linkedCodes(db(), kOtherPayment);
        linked.removeAll(QStringLiteral("D101"));
        QCOMPARE(linked, QStringList{item});
        QCOMPARE(billedOrIssued(), 0);

        answers.clear();
        QCOMPARE(requestedThroughTheLink(kOtherPayment), QStringList{revoked});
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("Requests has been saved.")});
        QCOMPARE(standing(), paid);
        QCOMPARE(rowsOf(db(), QStringLiteral("SELECT RefNum FROM CLINICAL_AREA..tbPulmoMaster WHERE HospNum = 'W1001' "
                                             "AND ItemID = ? AND COALESCE(RequestStatus, '') <> 'R'"),
                        {item}),
                 (QList<QStringList>{{"C1222R"}}));
        QList<QStringList> marked;
        for (const QString& e : exams)
            marked << QStringList{e.section(u'|', 0, 0), e.section(u'|', 0, 0) == item ? "C1222R" : slip};
        marked << QStringList{"D101", "NULL"};
        QCOMPARE(marks(), marked);
        QVERIFY(linkedCodes(db(), kOtherPayment).isEmpty());
        QCOMPARE(billedOrIssued(), 0);
        QCOMPARE(census(), censusRequested);
    }

    // The cashier's side issues a receipt's medicines to the patient who paid them, counting only that
    // patient's lines of the number: the walk-in who was given the same number a year before keeps the
    // medicine issued to him then, and this year's patient is issued what he paid (3.833 for 122.67, 3.5 for
    // 112.00). A paid medicine line requested and revoked since is taken back from that patient, once.
    void paidStockIssuedToThePatientWhoPaid_data() {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QStringList>("issued");
        QTest::addColumn<QString>("returned");
        const QString lastYear = QStringLiteral("W1002|CASH|10001|2|65");
        // The medicine 10002 voided in part: 1 of the 2 paid issued.
        QTest::newRow("in-patient") << "in-patient"
                                    << QStringList{lastYear, "100111|250110|10001|3.833|122.67",
                                                   "100111|250110|10002|1|65"}
                                    << "100111|250110|10001|-1|-32";
        QTest::newRow("walk-in") << "out-patient"
                                 << QStringList{lastYear, "w1003|cash|10001|3.5|112", "W1003|cash|10002|1|65"}
                                 << "w1003|cash|10001|-1|-32";
    }
    void paidStockIssuedToThePatientWhoPaid() {
        QFETCH(QString, road);
        QFETCH(QStringList, issued);
        QFETCH(QString, returned);
        olderreceipts::store(db());
        const QString receipt =
            road == u"in-patient" ? olderreceipts::kInPatientReceipt : olderreceipts::kWalkInReceipt;
        QCOMPARE(stockUnder(db(), receipt), issued);

        forms::test::ScriptedResponder answers;
        requestThroughWindow(road, receipt, {});
        QCOMPARE(stockUnder(db(), receipt), issued);
        const QList<QStringList> request =
            rowsOf(db(),
                   QStringLiteral("SELECT HospNum, IDNum, RequestNum FROM CLINICAL_AREA..tbPulmoMaster WHERE "
                                  "UPPER(RTRIM(RefNum)) = ? AND ItemID = '10001' AND Quantity = 1"),
                   {receipt});
        QCOMPARE(request.size(), 1);
        chargeslips::provideWindows();
        session().CancelMode = true;
        answers.clear();
        forms::test::whenModalShown([](QWidget* w) {
            testsupport::typeInto(w, QStringLiteral("txtReason"), QStringLiteral("NOT GIVEN"));
            QTest::mouseClick(button(w, "cmdRevoke"), Qt::LeftButton);
        });
        openers::requestCancel().open({request[0][0], request[0][1], request[0][2]});
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("Data Successfully Revoked.")});
        QCOMPARE(stockUnder(db(), receipt), issued + QStringList{returned});
        // Paid again (the cashier's side settles a receipt whenever it is asked): nothing moves twice.
        hospitaldb::cashierPaid(db(), receipt);
        QCOMPARE(stockUnder(db(), receipt), issued + QStringList{returned});
    }

    // The 2.5 requested prints as 2.5 on every report that lists the day's lines, never rounded to 3, and
    // the report's total quantity is the day's as stored (15.5 where the rows hold 15.5, not 16).
    void fractionalQuantityPrintedOnTheDaysLines_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("grandTotal");
        const QString day = requesttest::demoDay();
        QTest::newRow("daily income, all patients")
            << "PulmoDailyIncomeReport.RPT" << QStringList{"C", day, day, "DELA CRUZ, MARIA SANTOS"} << "GRAND TOTAL";
        QTest::newRow("daily income, cash patients")
            << "PulmoDailyIncomeReport.RPT" << QStringList{"B", day, day, "DELA CRUZ, MARIA SANTOS"} << "GRAND TOTAL";
        QTest::newRow("transaction report, every patient")
            << "PulmoMonthlyReport.RPT" << QStringList{day, day, "3", "ST. LUKE'S", "QUEZON CITY"} << "GRAND TOTAL:";
    }
    void fractionalQuantityPrintedOnTheDaysLines() {
        QFETCH(QString, file);
        QFETCH(QStringList, values);
        QFETCH(QString, grandTotal);
        requestTwoAndAHalf(db());
        // What the report counts, by a statement of the test's own: the day's lines not revoked, of every
        // patient or (group B) those paid at the cashier.
        const QDate day = testsupport::Fixture::demoMoment().date();
        const bool cashOnly = values.value(0) == u"B";
        const QVariant stored = db().scalar(
            QStringLiteral("SELECT SUM(COALESCE(Quantity, 1)) FROM CLINICAL_AREA..tbPulmoMaster WHERE TransDate >= ? "
                           "AND TransDate < ? AND COALESCE(RequestStatus, '') <> 'R' AND (? = 0 OR PatientType = 'W' "
                           "OR COALESCE(RefNum, '') LIKE 'OR%' OR COALESCE(RefNum, '') LIKE 'C%R')"),
            {day, day.addDays(1), cashOnly ? 1 : 0});
        QVERIFY2(stored.toDouble() != std::floor(stored.toDouble()), qPrintable(stored.toString()));
        const QStringList lines = printedLines(file, values);
        QStringList medicine;
        QString total;
        for (const QString& line : lines) {
            if (line.contains(kInPatientReceipt) && line.contains(QStringLiteral("VENTOLIN")))
                medicine << lastFigures(line, 2).value(0);
            if (line.trimmed().startsWith(grandTotal))
                total = lastFigures(line, 2).value(0);
        }
        QCOMPARE(medicine, QStringList{"2.5"});
        QCOMPARE(total, storedQuantity(stored));
    }

    // The reports that count each item's quantity by patient group print the day's 2.5 with the others as
    // their rows hold them: the medicine's line and the report's total, each quantity column in turn.
    void fractionalQuantityPrintedInTheItemsCounts_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("values");
        const QString day = requesttest::demoDay();
        const QString company = QStringLiteral("ST. LUKE'S"), address = QStringLiteral("QUEZON CITY");
        const QString user = QStringLiteral("DELA CRUZ, MARIA SANTOS");
        QTest::newRow("census of supplies")
            << "CensusReport_Supplies.RPT" << QStringList{day, day, company, address, user};
        QTest::newRow("statistics of medicines and supplies")
            << "StatisticalReportMedsSupplies.rpt" << QStringList{day, day, company, address, user};
        QTest::newRow("monthly report of supplies") << "PulmoMonthlyINV.rpt" << QStringList{day, day, company, address};
    }
    void fractionalQuantityPrintedInTheItemsCounts() {
        QFETCH(QString, file);
        QFETCH(QStringList, values);
        requestTwoAndAHalf(db());
        const QStringList columns{"ItemCode", "InPatients", "OutPatients", "WalkIns", "Total"};
        QStringList medicine;
        QList<double> sums(4, 0.0);
        for (const QStringList& row : requesttest::reportRows(file, values, columns)) {
            for (int i = 0; i < 4; ++i)
                sums[i] += row.value(i + 1).toDouble();
            if (row.value(0) == u"10001") {
                for (int i = 1; i <= 4; ++i)
                    medicine << storedQuantity(row.value(i));
            }
        }
        QVERIFY2(medicine.value(2).contains(u'.'), qPrintable(medicine.join(u' ')));
        QStringList total;
        for (double sum : std::as_const(sums))
            total << storedQuantity(sum);
        QStringList printedMedicine, printedTotal;
        for (const QString& line : printedLines(file, values)) {
            if (line.trimmed().startsWith(QStringLiteral("10001")))
                printedMedicine = lastFigures(line, 5).mid(0, 4);
            if (line.trimmed().startsWith(QStringLiteral("TOTAL")))
                printedTotal = lastFigures(line, 5).mid(0, 4);
        }
        QCOMPARE(printedMedicine, medicine);
        QCOMPARE(printedTotal, total);
    }

    // A receipt the cashier stored under a number no patient holds ('W01003' for the walk-in W1003) opened in a
    // request window for the patient: nothing of it is offered or requested, and the window says whose payment
    // the receipt holds, naming the number, once.
    void receiptOfAnotherNumberSaysWhose_data() {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("patient");
        QTest::newRow("in-patient window") << "in-patient" << "100111 (admission 250110)";
        QTest::newRow("out-patient window") << "out-patient" << "W1003";
    }
    void receiptOfAnotherNumberSaysWhose() {
        QFETCH(QString, road);
        QFETCH(QString, patient);
        olderreceipts::store(db());
        forms::test::ScriptedResponder answers;
        QCOMPARE(requestThroughWindow(road, olderreceipts::kUnmatchedReceipt, {}), QStringList{});
        const QString whose = QStringLiteral("Receipt %1 holds the payment of %2, not of this patient, %3: none of "
                                             "its lines is offered here.")
                                  .arg(olderreceipts::kUnmatchedReceipt, olderreceipts::kUnmatchedPayer, patient);
        QCOMPARE(answers.texts().count(whose), 1);
        QVERIFY(requestsUnder(db(), olderreceipts::kUnmatchedReceipt).isEmpty());
    }

    // An older cashier's receipt requested whole through the in-patient window stores its amounts below the
    // centavo as paid (1,740.125, 10.6667) and 0.333 of a medicine: the daily income report and the
    // transaction report print each line rounded (1,740.13, 10.67) and each total as the sum of the lines
    // printed above it, the day's and the report's, amounts and quantities alike; the parts of an item as
    // stored.
    void totalsOfAReceiptBelowTheCentavoAddUpTheirLines_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("dayTotal");
        QTest::addColumn<QString>("grandTotal");
        const QString day = requesttest::demoDay();
        QTest::newRow("daily income, all patients")
            << "PulmoDailyIncomeReport.RPT" << QStringList{"C", day, day, "DELA CRUZ, MARIA SANTOS"}
            << "Total of the day"
            << "GRAND TOTAL";
        QTest::newRow("transaction report, every patient")
            << "PulmoMonthlyReport.RPT" << QStringList{day, day, "3", "ST. LUKE'S", "QUEZON CITY"} << "Total for"
            << "GRAND TOTAL:";
    }
    void totalsOfAReceiptBelowTheCentavoAddUpTheirLines() {
        QFETCH(QString, file);
        QFETCH(QStringList, values);
        QFETCH(QString, dayTotal);
        QFETCH(QString, grandTotal);
        olderreceipts::store(db());
        forms::test::ScriptedResponder answers;
        requestThroughWindow(QStringLiteral("in-patient"), QStringLiteral("or-778850"), {});
        QCOMPARE(
            rowsOf(db(),
                   QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE UPPER(RTRIM(RefNum)) = ? "
                                  "AND Amount IN (1740.125, 10.6667)"),
                   {olderreceipts::kInPatientReceipt}),
            (QList<QStringList>{{"2"}}));
        // The figures as a reader adds them up: thousandths of an item and centavos.
        const auto thousandths = [](const QString& printed) { return qRound64(printed.toDouble() * 1000); };
        const auto centavos = [](QString printed) { return qRound64(printed.remove(u',').toDouble() * 100); };
        qint64 quantities = 0, amounts = 0, dayAmounts = 0;
        QStringList receiptLines;
        QString day, grand;
        for (const QString& line : printedLines(file, values)) {
            const QString trimmed = line.trimmed();
            const QStringList figures = lastFigures(line, 2);
            if (trimmed.startsWith(dayTotal)) {
                day = figures.value(1);
                QCOMPARE(centavos(day), dayAmounts);
                dayAmounts = 0;
                continue;
            }
            if (trimmed.startsWith(grandTotal)) {
                grand = figures.join(u' ');
                QCOMPARE(thousandths(figures.value(0)), quantities);
                QCOMPARE(centavos(figures.value(1)), amounts);
                continue;
            }
            // A line of a request ends with its quantity and its amount (to the centavo); no other line of the
            // report ends with two figures.
            bool quantity = false, amount = false;
            figures.value(0).toDouble(&quantity);
            QString(figures.value(1)).remove(u',').toDouble(&amount);
            if (!quantity || !amount || !figures.value(1).contains(u'.'))
                continue;
            quantities += thousandths(figures.value(0));
            amounts += centavos(figures.value(1));
            dayAmounts += centavos(figures.value(1));
            if (line.contains(QStringLiteral("778850")))
                receiptLines << figures.join(u' ');
        }
        QVERIFY2(!day.isEmpty() && !grand.isEmpty(), qPrintable(file));
        receiptLines.sort();
        // The exam and the medicine the cashier voided in part print what is left of them.
        QCOMPARE(receiptLines, (QStringList{"0.333 10.67", "1 1,740.13", "1 32.00", "1 450.00", "1 65.00", "2 900.00",
                                            "2.5 80.00"}));
    }

    // The walk-in's older receipt (its void, its line of no quantity, its discount and the adjustment of its
    // exam, its exam and medicine voided in part) requested whole through the out-patient window: every report
    // that counts the day's lines counts what the save requested and nothing else, the receipt's lines as
    // the sessions and quantities done (PA005 2 sessions, PA006 the 2 left of 3), no adjustment or void as
    // a line; the report's transactions and grand total quantity grow by the requested lines and quantities.
    void walkInsReceiptCountedAsTheSessionsDone_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("values");
        const QString day = requesttest::demoDay();
        QTest::newRow("daily income, cash patients")
            << "PulmoDailyIncomeReport.RPT" << QStringList{"B", day, day, "DELA CRUZ, MARIA SANTOS"};
        QTest::newRow("daily income, all patients")
            << "PulmoDailyIncomeReport.RPT" << QStringList{"C", day, day, "DELA CRUZ, MARIA SANTOS"};
        QTest::newRow("monthly report")
            << "PulmoMonthly.rpt" << QStringList{day, day, "PA", "QUEZON CITY", "ST. LUKE'S", "DEMO"};
        QTest::newRow("transaction report, cash patients")
            << "PulmoMonthlyReport.RPT" << QStringList{day, day, "2", "ST. LUKE'S", "QUEZON CITY"};
        QTest::newRow("transaction report, every patient")
            << "PulmoMonthlyReport.RPT" << QStringList{day, day, "3", "ST. LUKE'S", "QUEZON CITY"};
    }
    void walkInsReceiptCountedAsTheSessionsDone() {
        QFETCH(QString, file);
        QFETCH(QStringList, values);
        olderreceipts::store(db());
        // What a report prints: its transactions, its grand total quantity (thousandths; none printed is
        // none counted) and the lines of the walk-in's receipt, "quantity amount" each, sorted.
        struct Printed {
            qint64 transactions = 0;
            qint64 quantity = 0;
            QStringList receiptLines;
            QStringList all;
        };
        const auto print = [&] {
            Printed out;
            for (const QString& line : printedLines(file, values)) {
                const QString trimmed = line.trimmed();
                out.all << trimmed;
                if (trimmed.startsWith(QStringLiteral("Transactions:")))
                    out.transactions = trimmed.split(u' ', Qt::SkipEmptyParts).last().toLongLong();
                else if (trimmed.startsWith(QStringLiteral("GRAND TOTAL")))
                    out.quantity = qRound64(lastFigures(line, 2).value(0).toDouble() * 1000);
                else if (line.contains(QStringLiteral("778855")))
                    out.receiptLines << lastFigures(line, 2).join(u' ');
            }
            out.receiptLines.sort();
            return out;
        };
        const Printed before = print();
        QVERIFY(before.receiptLines.isEmpty());

        forms::test::ScriptedResponder answers;
        requestThroughWindow(QStringLiteral("out-patient"), QStringLiteral("or-778855"), {});
        QStringList expected;
        qint64 quantities = 0;
        QHash<QString, double> sessions;
        for (const olderreceipts::PaidLine& l : olderreceipts::requestable(olderreceipts::walkInLines())) {
            const double quantity = l.quantity.isNull() ? 1.0 : l.quantity.toDouble();
            expected << QStringLiteral("%1 %2").arg(QString::number(quantity), money::grouped(l.amount));
            quantities += qRound64(quantity * 1000);
            sessions[olderreceipts::codeOf(l)] += quantity;
        }
        expected.sort();
        QCOMPARE(sessions.value(QStringLiteral("PA005")), 2.0);
        QCOMPARE(sessions.value(QStringLiteral("PA006")), 2.0);
        QVERIFY(!sessions.contains(QStringLiteral("DISC")));

        const Printed after = print();
        QCOMPARE(after.receiptLines, expected);
        QCOMPARE(after.transactions - before.transactions, qint64(expected.size()));
        QCOMPARE(after.quantity - before.quantity, quantities);
        for (const QString& line : after.all)
            QVERIFY2(!line.contains(QStringLiteral("DISC")) && !line.contains(QStringLiteral("-174")) &&
                         !line.contains(QStringLiteral("-100.00")),
                     qPrintable(line));
    }

    // The request form of an older cashier's receipt requested whole, printed as the prepaid requests print
    // it: its lines are the lines requested, as requested (no void, discount, adjustment or line of no
    // quantity among them; the exam and medicine voided in part as what is left of them), its TOTAL theirs,
    // and what the receipt holds besides them said in money: the adjustments, and the amount the patient
    // paid (the receipt's lines of the patient not revoked).
    void requestFormPrintsWhatWasRequested_data() {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("hospNum");
        QTest::newRow("walk-in") << "out-patient" << "W1003";
        QTest::newRow("in-patient") << "in-patient" << "100111";
    }
    void requestFormPrintsWhatWasRequested() {
        QFETCH(QString, road);
        QFETCH(QString, hospNum);
        olderreceipts::store(db());
        const bool inPatient = road == u"in-patient";
        const QString receipt = inPatient ? olderreceipts::kInPatientReceipt : olderreceipts::kWalkInReceipt;
        const QString handed = inPatient ? QStringLiteral("or-778850") : QStringLiteral("or-778855");
        const QList<olderreceipts::PaidLine> lines =
            inPatient ? olderreceipts::inPatientLines() : olderreceipts::walkInLines();
        forms::test::ScriptedResponder answers;
        requestThroughWindow(road, handed, {});
        QStringList requested;
        for (const QString& r : requestsUnder(db(), receipt)) {
            const QStringList f = r.split(u'|');
            requested << QStringLiteral("%1 %2 %3").arg(f[0], f[1], money::grouped(f[2].toDouble()));
        }
        requested.sort();
        QCOMPARE(requested.size(), olderreceipts::requestable(lines).size());
        // Added up as printed, each line to the centavo; the TOTAL and the adjustments add up to the amount
        // paid on paper.
        double total = 0;
        for (const olderreceipts::PaidLine& l : olderreceipts::requestable(lines))
            total += money::roundCent(l.amount);
        double paid = 0;
        for (const olderreceipts::PaidLine& l : lines)
            paid += l.status.trimmed().toUpper() == u"R" ? 0.0 : l.amount;

        QStringList printed;
        QString totalLine, adjustmentsLine, paidLine;
        for (const QString& line : printedLines(QStringLiteral("RequestForm.rpt"),
                                                {QStringLiteral("PA"), hospNum, handed,
                                                 QStringLiteral("DELA CRUZ, MARIA SANTOS")})) {
            const QString trimmed = line.trimmed();
            const QStringList figures = lastFigures(line, 2);
            bool quantity = false, amount = false;
            figures.value(0).toDouble(&quantity);
            QString(figures.value(1)).remove(u',').toDouble(&amount);
            if (trimmed.startsWith(QStringLiteral("TOTAL")))
                totalLine = trimmed;
            else if (trimmed.startsWith(QStringLiteral("Adjustments")))
                adjustmentsLine = trimmed;
            else if (trimmed.startsWith(QStringLiteral("AMOUNT PAID")))
                paidLine = trimmed;
            else if (!line.startsWith(u' ') && quantity && amount && figures.value(1).contains(u'.'))
                printed << QStringLiteral("%1 %2 %3").arg(line.section(u' ', 0, 0), figures[0], figures[1]);
        }
        printed.sort();
        QCOMPARE(printed, requested);
        QCOMPARE(lastFigures(totalLine, 1), QStringList{money::grouped(total)});
        QCOMPARE(lastFigures(adjustmentsLine, 1), QStringList{money::grouped(money::roundCent(paid) - total)});
        QCOMPARE(lastFigures(paidLine, 1), QStringList{money::grouped(paid)});
    }
};

QTEST_MAIN(TestPaidReceipts)
#include "test_paidreceipts.moc"
