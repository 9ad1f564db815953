// The out-patient window's Save and Print on the demo data with its real widgets: a visit's request read
// back from every table it writes, a nurse request and a cash-basis request, the walk-in handed over
// without its receipt, the window kept open with its lines whenever nothing was saved (a refused
// validation, a closed connection), the charge slip printed from the very lines the save posted, the
// mark-up list, and the duplicate test of a line being corrected and of a cash-basis grid's last line.

#include "charging/modstoredprocs.h"
#include "common/sessionstate.h"
#include "outpatientsupport.h"
#include "patients/frmlistpatient.h"
#include "patients/windows.h"
#include "platform/compat/money.h"
#include "platform/reports/context.h"
#include "platform/reports/report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTableView>
#include <optional>

using namespace chargingtest;
using namespace outpatienttest;
using charging::ChargeLine;
using requesttest::enterUntil;
using requesttest::raiseLines;
using requesttest::typeCell;
using requesttest::typeLine;

namespace {

const QString kSaved = QStringLiteral("Data Successfully Saved! ChargeSlip No. : ");
const QString kNoReceipt = QStringLiteral("This cash-basis request has no official receipt number, so its lines can "
                                          "be neither billed nor tied to a payment. Nothing was saved: open the "
                                          "request again from its paid assessment.");

// An exam, a reader's fee of 500.00, two Ventolin nebules and an hour of oxygen, typed with the keyboard.
void typeFourLines(frmOutRequest& w) {
    Tessellon::ctlGrid* g = grid(&w);
    typeLine(g, QStringLiteral("PA"), QStringLiteral("PA001"));
    typeCell(g, QStringLiteral("MD"));
    typeCell(g, QStringLiteral("D102"));
    enterUntil(g, charging::Price);
    typeCell(g, QStringLiteral("500"));
    enterUntil(g, charging::Dept);
    typeLine(g, QStringLiteral("PH"), QStringLiteral("10001"), QStringLiteral("2"));
    typeLine(g, QStringLiteral("OX"), QStringLiteral("OX001"));
}

QList<ChargeLine> linesOf(QWidget* w) {
    QList<ChargeLine> out;
    for (int r = 1; r < grid(w)->Rows(); ++r)
        out << lineAt(w, r);
    return out;
}

} // namespace

class TestOutRequestSave : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;
    db::Connection& db() { return m_fixture->db(); }

private Q_SLOTS:
    void init() { m_fixture = outPatientSession(); }
    void cleanup() {
        modStoredProcs::setNextChargeSlipDisplay({});
        reports::CurrentReport().reset();
        m_fixture.reset();
    }

    // Save writes every record of the four lines under the next charge slip, as the out-patient's: the
    // visit's doctor, "O" in every record, a new log-book row for the exam; says so once and closes.
    void savedVisitReadBack() {
        forms::test::ScriptedResponder answers;
        QString nextSlip;
        modStoredProcs::setNextChargeSlipDisplay([&](const QString& n) { nextSlip = n; });
        m_fixture->clearTrail();
        bool closed = false;
        withOutRequest(visit(QStringLiteral("310201B")), [&](frmOutRequest& w) {
            typeFourLines(w);
            QCOMPARE(text(&w, "txtGross"), QStringLiteral("2,095.00"));
            answers.clear();
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
            closed = !w.isVisible();
        });
        QVERIFY(closed);
        QCOMPARE(answers.texts(), QStringList{kSaved + "C1257PA"});
        QCOMPARE(answers.last().title, QStringLiteral("Message"));
        QVERIFY(!nextSlip.isEmpty());
        const frmOutRequest& w = frmOutRequest::instance();
        QCOMPARE(w.ChargeSlipNumber(), QStringLiteral("C1257PA"));
        QVERIFY(w.IsSaved());
        QVERIFY(!w.HasUnsavedLines());

        QCOMPARE(rowsOf(db(),
                        "SELECT RevenueID, ItemID, Quantity, Amount, IDNum, HospNum, DoctorID, PatientType, "
                        "RequestStatus, UserID, RequestFlag FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ? "
                        "ORDER BY RequestNum",
                        {"C1257PA"}),
                 (QList<QStringList>{{"PA", "PA001", "1", "1450", "310201B", "100115", "D108", "O", "X", "1001", "0"},
                                     {"MD", "D102", "1", "500", "310201B", "100115", "D108", "O", "X", "1001", "1"},
                                     {"PH", "10001", "2", "60", "310201B", "100115", "D108", "O", "X", "1001", "1"},
                                     {"OX", "OX001", "1", "85", "310201B", "100115", "D108", "O", "X", "1001", "1"}}));
        QCOMPARE(rowsOf(db(),
                        "SELECT ItemID, PatientType, Quantity, Amount, RecordStatus FROM STATION..tbNurseLogBook "
                        "WHERE referencenum = ? ORDER BY LogBookID",
                        {"C1257PA"}),
                 (QList<QStringList>{{"PA001", "O", "1", "1450", "X"}}));
        QCOMPARE(rowsOf(db(),
                        "SELECT PatientType, IdNum, ItemID, Amount, RevenueID, BillKind, DoctorID FROM "
                        "BILLING..tbBillTransaction WHERE RefNum = ? ORDER BY BillID",
                        {"C1257PA"}),
                 (QList<QStringList>{{"O", "310201B", "PA001", "1450", "PA", "D", "D108"},
                                     {"O", "310201B", "D102", "500", "MD", "P", "NULL"}}));
        QCOMPARE(
            rowsOf(db(),
                   "SELECT ItemID, Quantity, Amount, HospNum, IdNum FROM INVENTORY..tbStockCard WHERE RefNum = ? "
                   "ORDER BY StockCardID",
                   {"C1257PA"}),
            (QList<QStringList>{{"10001", "2", "60", "100115", "310201B"}, {"OX001", "1", "85", "100115", "310201B"}}));
        QCOMPARE(rowsOf(db(), "SELECT Remarks FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks LIKE ? ORDER BY LogID",
                        {"Save Charges%C1257PA%"}),
                 (QList<QStringList>{{"Save Charges for Patient: PASCUAL,TERESA ( C1257PA - PA001 ) "},
                                     {"Save Charges for Patient: PASCUAL,TERESA ( C1257PA - D102 ) "},
                                     {"Save Charges for Patient: PASCUAL,TERESA ( C1257PA - 10001 ) "},
                                     {"Save Charges for Patient: PASCUAL,TERESA ( C1257PA - OX001 ) "}}));
        QCOMPARE(rowsOf(db(), "SELECT UserID, DepartmentID FROM BUILD_FILE..tbLogUserUpdate WHERE Action = ?",
                        {"SAVE OPD CHARGES C1257PA"}),
                 (QList<QStringList>{{"1001", "PA"}}));
        QCOMPARE(db().scalar("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoCounter").toInt(), 1258);
        QCOMPARE(m_fixture->trail(), QStringLiteral("Open Out-Patient Request Entry Form; Click Save; "));
    }

    // The STAT and holiday boxes raise every line, the doctor's fee as much as the section's exam and the
    // medicine; the markup list raises the section's exam alone, on top of the boxes. What the grid shows is
    // what the request rows, the bill lines and the stock card keep (exam 1 x 1,450.00, fee 500.00, medicine
    // 2 x 30.00).
    void raisesOfEveryLine_data() {
        QTest::addColumn<QStringList>("raises");
        QTest::addColumn<QStringList>("amounts"); // exam, fee, medicine
        QTest::newRow("STAT") << QStringList{"chkStat"} << QStringList{"1885", "650", "78"};
        QTest::newRow("holiday") << QStringList{"chkHoliday"} << QStringList{"1885", "650", "78"};
        QTest::newRow("both") << QStringList{"chkStat", "chkHoliday"} << QStringList{"2175", "750", "90"};
        QTest::newRow("markup") << QStringList{"markup"} << QStringList{"1595", "500", "60"};
        QTest::newRow("STAT and markup") << QStringList{"chkStat", "markup"} << QStringList{"2073.5", "650", "78"};
        QTest::newRow("markup and both") << QStringList{"markup", "chkStat", "chkHoliday"}
                                         << QStringList{"2392.5", "750", "90"};
    }
    void raisesOfEveryLine() {
        QFETCH(QStringList, raises);
        QFETCH(QStringList, amounts);
        settingsForWriting().IsAllowMarkup = true;
        forms::test::ScriptedResponder answers;
        QStringList shown;
        withOutRequest(visit(QStringLiteral("310201B")), [&](frmOutRequest& w) {
            typeFourLines(w);
            raiseLines(w, raises);
            for (int row = 1; row <= 3; ++row)
                shown << QString::number(money::parse(grid(&w)->CellText(row, charging::Amount)));
            answers.clear();
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
        });
        QCOMPARE(shown, amounts);
        QCOMPARE(rowsOf(db(), "SELECT Amount FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = 'C1257PA' "
                              "AND ItemID IN ('PA001', 'D102', '10001') ORDER BY RequestNum"),
                 (QList<QStringList>{{amounts[0]}, {amounts[1]}, {amounts[2]}}));
        QCOMPARE(rowsOf(db(), "SELECT ItemID, Amount FROM BILLING..tbBillTransaction WHERE RefNum = 'C1257PA' "
                              "ORDER BY BillID"),
                 (QList<QStringList>{{"PA001", amounts[0]}, {"D102", amounts[1]}}));
        QCOMPARE(rowsOf(db(), "SELECT Quantity, Amount FROM INVENTORY..tbStockCard WHERE RefNum = 'C1257PA' "
                              "AND ItemID = '10001'"),
                 (QList<QStringList>{{"2", amounts[2]}}));
    }

    // A nurse request's save marks the nurse's communication and log-book lines processed under the slip,
    // the medicine line too (its communication row is asked for with the section's department), and adds
    // no log-book row of its own.
    void nurseRequestSaved() {
        db().execute(QStringLiteral(
            "INSERT INTO STATION..tbNurseCommunicationFile (IdNum, HospNum, PatientType, DepartmentID, RevenueID, "
            "ItemID, ItemDesc, Type, Quantity, Amount, DoctorID, RequestNum, referencenum, RequestCode) VALUES "
            "('310203B', '100117', 'O', 'PA', 'PH', '10001', 'VENTOLIN', 'ROUTINE', 2, 64, 'D102', '88116', "
            "'NR-24019', 'NR-24019')"));
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IdNum, HospNum, PatientType, DepartmentID, "
                                    "RevenueID, ItemID, Quantity, Amount, RequestNum) VALUES ('310203B', '100117', "
                                    "'O', 'PA', 'PH', '10001', 2, 64, '88116')"));
        const int bookRows = countOf(db(), "STATION..tbNurseLogBook");
        forms::test::ScriptedResponder answers;
        withOutRequest(nurseRequest(QStringLiteral("310203B"), QStringLiteral("NR-24019")),
                       [&](frmOutRequest& w) { QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton); });
        QCOMPARE(answers.texts(), QStringList{kSaved + "C1257PA"});
        QCOMPARE(rowsOf(db(), "SELECT RequestNum, RecordStatus, referencenum FROM STATION..tbNurseCommunicationFile "
                              "WHERE IdNum = '310203B' ORDER BY RequestNum"),
                 (QList<QStringList>{{"88115", "X", "C1257PA"}, {"88116", "X", "C1257PA"}}));
        QCOMPARE(rowsOf(db(), "SELECT RequestNum, RecordStatus, referencenum FROM STATION..tbNurseLogBook WHERE "
                              "IdNum = '310203B' ORDER BY RequestNum"),
                 (QList<QStringList>{{"88115", "X", "C1257PA"}, {"88116", "X", "C1257PA"}}));
        QCOMPARE(countOf(db(), "STATION..tbNurseLogBook"), bookRows);
        QCOMPARE(rowsOf(db(), "SELECT ItemID, Amount, PatientType, NurseRequestNum FROM CLINICAL_AREA..tbPulmoMaster "
                              "WHERE RefNum = 'C1257PA' ORDER BY RequestNum"),
                 (QList<QStringList>{{"PA003", "2200", "O", "88115"}, {"10001", "64", "O", "88116"}}));
    }

    // A nurse line of 100.00 for 3 keeps 100.00 through STAT ticked and unticked, and STAT raises the whole
    // 100.00; the request row and the bill line keep what the grid showed.
    void nurseLineKeepsItsPricedAmount_data() {
        QTest::addColumn<int>("statClicks");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::newRow("STAT ticked and unticked") << 2 << "100.00"
                                                  << "100";
        QTest::newRow("STAT") << 1 << "130.00"
                              << "130";
    }
    void nurseLineKeepsItsPricedAmount() {
        QFETCH(int, statClicks);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        db().execute(
            QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET Quantity = 3, Amount = 100 WHERE RequestNum = "
                           "'88115'"));
        forms::test::ScriptedResponder answers;
        QString amount;
        withOutRequest(nurseRequest(QStringLiteral("310203B"), QStringLiteral("NR-24019")), [&](frmOutRequest& w) {
            QCOMPARE(grid(&w)->CellText(1, charging::Code), QStringLiteral("PA003"));
            for (int i = 0; i < statClicks; ++i)
                child<QCheckBox>(&w, "chkStat")->click();
            amount = grid(&w)->CellText(1, charging::Amount);
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
        });
        QCOMPARE(answers.texts(), QStringList{kSaved + "C1257PA"});
        QCOMPARE(amount, shown);
        QCOMPARE(rowsOf(db(), "SELECT Quantity, Amount FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = 'C1257PA' "
                              "AND ItemID = 'PA003'"),
                 (QList<QStringList>{{"3", stored}}));
        QCOMPARE(rowsOf(db(), "SELECT Quantity, Amount FROM BILLING..tbBillTransaction WHERE RefNum = 'C1257PA' "
                              "AND ItemID = 'PA003'"),
                 (QList<QStringList>{{"3", stored}}));
    }

    // A paid receipt's lines are saved under the receipt, each under its own department (the medicine never
    // reaches the result work list): no bill line, no stock card, no log-book row, no charge-slip number
    // drawn. The medicine paid left the stock on the cashier's side when the receipt was paid, and stays so.
    void cashBasisSaved() {
        forms::test::ScriptedResponder answers;
        const int bills = countOf(db(), "BILLING..tbBillTransaction");
        const int cards = countOf(db(), "INVENTORY..tbStockCard");
        const QString onHand = QStringLiteral("SELECT OnHand FROM INVENTORY..tbinvent WHERE ItemID = '10001' AND "
                                              "LocationID = '20'");
        const double stock = db().scalar(onHand).toDouble();
        const int book = countOf(db(), "STATION..tbNurseLogBook");
        withOutRequest(cashBasis(QStringLiteral("W1003"), QStringLiteral("OR-778845"), 624), [&](frmOutRequest& w) {
            child<QLineEdit>(&w, "txtDoctorID")->setText(QStringLiteral("D103"));
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
        });
        QCOMPARE(answers.texts(), QStringList{kSaved + "OR-778845"});
        QCOMPARE(rowsOf(db(), "SELECT RevenueID, ItemID, Quantity, Amount, IDNum, HospNum, PatientType, "
                              "NurseRequestNum FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = 'OR-778845' "
                              "ORDER BY RequestNum"),
                 (QList<QStringList>{{"PA", "PA005", "2", "560", "W1003", "W1003", "O", ""},
                                     {"PH", "10001", "2", "64", "W1003", "W1003", "O", ""}}));
        QCOMPARE(countOf(db(), "BILLING..tbBillTransaction"), bills);
        QCOMPARE(countOf(db(), "INVENTORY..tbStockCard"), cards);
        QCOMPARE(rowsOf(db(), "SELECT HospNum, IdNum, ItemID, Quantity, Amount, LocationID, UserID FROM "
                              "INVENTORY..tbStockCard WHERE RefNum = 'OR-778845'"),
                 (QList<QStringList>{{"W1003", "CASH", "10001", "2", "64", "20", "CASHIER"}}));
        QCOMPARE(db().scalar(onHand).toDouble(), stock);
        QCOMPARE(countOf(db(), "STATION..tbNurseLogBook"), book);
        QCOMPARE(db().scalar("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks LIKE "
                             "'Save Charges for Patient: CORPUZ,MARK ANTHONY ( OR-778845 - %'")
                     .toInt(),
                 2);
        QCOMPARE(rowsOf(db(), "SELECT UserID FROM BUILD_FILE..tbLogUserUpdate WHERE Action = ?",
                        {"SAVE OPD CHARGES OR-778845"}),
                 (QList<QStringList>{{"1001"}}));
        QCOMPARE(db().scalar("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoCounter").toInt(), 1257);
    }

    // A walk-in's receipt that paid an exam and a doctor's fee is requested whole: the fee (stored by the
    // assessment with no quantity) becomes one fee's request row under the receipt with the amount paid,
    // beside the exam; nothing is billed, and the commission report shows the fee once.
    void paidReceiptWithAFeeRequestedWhole() {
        db().execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, TransDate, RevenueID, "
                                    "ItemID, Quantity, Amount, IdNum, HospNum, DoctorID, Ornumber, ORDate) VALUES "
                                    "('PA3005', 'CORPUZ, MARK ANTHONY DE GUZMAN', '2026-03-16 08:00:00', 'PA', 'PA005', "
                                    "1, 280, 'CASH', 'W1003', 'D103', 'OR-778850', '2026-03-16 08:30:00'), "
                                    "('PA3005', 'CORPUZ, MARK ANTHONY DE GUZMAN', '2026-03-16 08:00:00', 'MD', 'D101', "
                                    "NULL, 300, 'CASH', 'W1003', 'D103', 'OR-778850', '2026-03-16 08:30:00')"));
        const int bills = countOf(db(), "BILLING..tbBillTransaction");
        const auto commission = [] {
            return requesttest::reportRowsOf(QStringLiteral("CommissionReport.rpt"), QStringLiteral("D101"));
        };
        QCOMPARE(commission(), (QList<QStringList>{{"D101", "1", "1.00", "500.00"}})); // the demo's fee
        forms::test::ScriptedResponder answers;
        QString fee;
        withOutRequest(cashBasis(QStringLiteral("W1003"), QStringLiteral("OR-778850"), 580), [&](frmOutRequest& w) {
            fee = lineAt(&w, 2).Dept + u'|' + lineAt(&w, 2).Code + u'|' + lineAt(&w, 2).Quantity;
            child<QLineEdit>(&w, "txtDoctorID")->setText(QStringLiteral("D103"));
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
        });
        QCOMPARE(fee, QStringLiteral("MD|D101|1"));
        QCOMPARE(answers.texts(), QStringList{kSaved + "OR-778850"});
        QCOMPARE(rowsOf(db(), "SELECT RevenueID, ItemID, Quantity, Amount, IDNum, HospNum, PatientType FROM "
                              "CLINICAL_AREA..tbPulmoMaster WHERE RefNum = 'OR-778850' ORDER BY RequestNum"),
                 (QList<QStringList>{{"PA", "PA005", "1", "280", "W1003", "W1003", "O"},
                                     {"MD", "D101", "1", "300", "W1003", "W1003", "O"}}));
        QCOMPARE(countOf(db(), "BILLING..tbBillTransaction"), bills);
        QVERIFY(db().call(QStringLiteral("Clinical_Area..sp_pulmogetcashexam"), {QStringLiteral("OR-778850")}).eof());
        QCOMPARE(commission(), (QList<QStringList>{{"D101", "2", "2.00", "800.00"}}));
    }

    // A walk-in's receipt requested through the window is cash income: every cash group and column of the
    // reports finds its lines (the exam and the medicine, 624.00, what the receipt paid), and no charge group
    // or column counts them. The day's other charges stay where they were.
    void walkInReceiptInTheCashReports_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("columns"); // of the receipt's lines, or the counts of its items
        QTest::addColumn<QList<QStringList>>("before");
        QTest::addColumn<QList<QStringList>>("after");
        const QString day = requesttest::demoDay();
        const QString company = QStringLiteral("ST. LUKE'S");
        const QString address = QStringLiteral("QUEZON CITY");
        const QStringList lines{"RefNum", "ItemID", "PatientType", "Amount"};
        const QList<QStringList> none;
        const QList<QStringList> paid{{"OR-778845", "PA005", "O", "560.00"}, {"OR-778845", "10001", "O", "64.00"}};
        QTest::newRow("daily income, cash patients")
            << "PulmoDailyIncomeReport.RPT" << QStringList{"B", day, day, "1001"} << lines << none << paid;
        QTest::newRow("daily income, charge patients")
            << "PulmoDailyIncomeReport.RPT" << QStringList{"A", day, day, "1001"} << lines << none << none;
        QTest::newRow("daily income, all patients")
            << "PulmoDailyIncomeReport.RPT" << QStringList{"C", day, day, "1001"} << lines << none << paid;
        QTest::newRow("cash patient summary")
            << "PulmoMonthlyReport_Cash.rpt" << QStringList{day, day, company, address} << lines << none << paid;
        QTest::newRow("out-patient summary")
            << "PulmoMonthlyReport_OutPatient.rpt" << QStringList{day, day, company, address} << lines << none << none;
        QTest::newRow("transaction report, cash patients")
            << "PulmoMonthlyReport.RPT" << QStringList{day, day, "2", company, address} << lines << none << paid;
        QTest::newRow("transaction report, out-patients")
            << "PulmoMonthlyReport.RPT" << QStringList{day, day, "1", company, address} << lines << none << none;
        const QStringList counts{"ItemCode", "InPatients", "OutPatients", "WalkIns"};
        QTest::newRow("statistics of exams")
            << "StatisticalReport.rpt" << QStringList{day, day, company, address, "1001"} << counts << none
            << QList<QStringList>{{"PA005", "0", "0", "2"}};
        QTest::newRow("statistics of medicines")
            << "StatisticalReportMedsSupplies.rpt" << QStringList{day, day, company, address, "1001"} << counts
            << QList<QStringList>{{"10001", "4", "0", "0"}} << QList<QStringList>{{"10001", "4", "0", "2"}};
        QTest::newRow("income summary") << "IncomeReport_Summary.RPT" << QStringList{day, day, "PA", company, address}
                                        << counts << none << QList<QStringList>{{"PA005", "0", "0", "2"}};
    }
    void walkInReceiptInTheCashReports() {
        QFETCH(QString, file);
        QFETCH(QStringList, values);
        QFETCH(QStringList, columns);
        QFETCH(QList<QStringList>, before);
        QFETCH(QList<QStringList>, after);
        const bool counts = columns.first() == u"ItemCode";
        // The receipt's lines as the report shows them; for the counts, the rows of the receipt's items.
        const auto shown = [&] {
            QList<QStringList> out;
            for (QStringList r : requesttest::reportRows(file, values, columns)) {
                if (!(counts ? (r[0] == u"PA005" || r[0] == u"10001") : r[0] == u"OR-778845"))
                    continue;
                if (counts) {
                    for (int i = 1; i < r.size(); ++i)
                        r[i] = QString::number(r[i].toDouble());
                }
                out << r;
            }
            return out;
        };
        QCOMPARE(shown(), before);
        forms::test::ScriptedResponder answers;
        withOutRequest(cashBasis(QStringLiteral("W1003"), QStringLiteral("OR-778845"), 624), [&](frmOutRequest& w) {
            child<QLineEdit>(&w, "txtDoctorID")->setText(QStringLiteral("D103"));
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
        });
        QCOMPARE(answers.texts(), QStringList{kSaved + "OR-778845"});
        QCOMPARE(shown(), after);
        if (!counts && !after.isEmpty()) {
            double reported = 0;
            for (const QStringList& r : after)
                reported += r[3].toDouble();
            QCOMPARE(reported, db().scalar(QStringLiteral("SELECT SUM(Amount) FROM BILLING..tbCashAssessment WHERE "
                                                          "Ornumber = 'OR-778845' AND COALESCE(Status, '') <> 'R'"))
                                   .toDouble());
        }
    }

    // A cash link's receipt paid for its lines only: an exam typed into the blank row under them is refused
    // by Save with the line named; nothing is written and the window stays open with all three lines.
    void unpaidLineUnderACashLink() {
        forms::test::ScriptedResponder answers;
        const QStringList before = savedCounts(db());
        QList<ChargeLine> typed;
        QList<ChargeLine> kept;
        bool open = false;
        withOutRequest(cashBasis(QStringLiteral("W1003"), QStringLiteral("OR-778845"), 624), [&](frmOutRequest& w) {
            child<QLineEdit>(&w, "txtDoctorID")->setText(QStringLiteral("D103"));
            Tessellon::ctlGrid* g = grid(&w);
            g->setFocus(Qt::OtherFocusReason);
            g->setRow(2);
            g->setCol(charging::Dept);
            QTest::keyClick(g, Qt::Key_Down);
            QCOMPARE(g->Row(), 3);
            typeLine(g, QStringLiteral("PA"), QStringLiteral("PA002"));
            for (int row = 1; row < g->Rows(); ++row)
                typed << lineAt(&w, row);
            answers.clear();
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
            open = w.isVisible();
            for (int row = 1; row < g->Rows(); ++row)
                kept << lineAt(&w, row);
        });
        QCOMPARE(typed.value(2).Code, QStringLiteral("PA002"));
        QCOMPARE(typed.value(2).Amount, QStringLiteral("1950.00"));
        QCOMPARE(answers.texts(),
                 QStringList{"Line 3: receipt OR-778845 did not pay for PA002 with quantity 1 and amount 1,950.00. A "
                             "cash-basis request takes only the lines its receipt paid for. Nothing was saved."});
        QVERIFY(open);
        QCOMPARE(kept, typed);
        QCOMPARE(savedCounts(db()), before);
    }

    // A cash link's medicine requested at another workstation while this window shows it waiting: Save
    // names the line and the receipt, writes nothing, and the window stays open with both lines.
    void paidLineRequestedElsewhere() {
        forms::test::ScriptedResponder answers;
        QList<ChargeLine> shown;
        QList<ChargeLine> kept;
        int requests = 0;
        int audits = 0;
        int counter = 0;
        bool open = false;
        withOutRequest(cashBasis(QStringLiteral("W1003"), QStringLiteral("OR-778845"), 624), [&](frmOutRequest& w) {
            child<QLineEdit>(&w, "txtDoctorID")->setText(QStringLiteral("D103"));
            shown = {requesttest::lineAt(&w, 1), requesttest::lineAt(&w, 2)};
            auto other = m_fixture->openAnother();
            other->execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoMaster (RequestNum, HospNum, IDNum, "
                                          "ItemID, Amount, RefNum, PatientType, RevenueID, RequestStatus, AssessID) "
                                          "VALUES (9100, 'W1003', 'W1003', '10001', 64, 'OR-778845', 'O', 'PH', 'X', "
                                          "(SELECT AssessID FROM BILLING..tbCashAssessment WHERE Ornumber = "
                                          "'OR-778845' AND ItemID = '10001'))"));
            other->close();
            requests = countOf(db(), "CLINICAL_AREA..tbPulmoMaster");
            audits = countOf(db(), "CLINICAL_AREA..tbPulmoUserLogs");
            counter = db().scalar("SELECT RequestNum FROM CLINICAL_AREA..tbPulmoCounter").toInt();
            answers.clear();
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
            open = w.isVisible();
            kept = {requesttest::lineAt(&w, 1), requesttest::lineAt(&w, 2)};
        });
        QCOMPARE(shown[0].Code, QStringLiteral("PA005"));
        QCOMPARE(shown[1].Code, QStringLiteral("10001"));
        QVERIFY(open);
        QCOMPARE(kept, shown);
        QCOMPARE(answers.texts(), QStringList{"Line 2: the paid line 10001 of receipt OR-778845 was requested after "
                                              "this window was opened. Nothing was saved."});
        QCOMPARE(countOf(db(), "CLINICAL_AREA..tbPulmoMaster"), requests);
        QCOMPARE(countOf(db(), "CLINICAL_AREA..tbPulmoUserLogs"), audits);
        QCOMPARE(countOf(db(), "BILLING..tbBillTransaction WHERE RefNum = 'OR-778845'"), 0);
        // The cashier's issue of the medicine paid, alone.
        QCOMPARE(countOf(db(), "INVENTORY..tbStockCard WHERE RefNum = 'OR-778845'"), 1);
        QCOMPARE(countOf(db(), "BUILD_FILE..tbLogUserUpdate WHERE Action = 'SAVE OPD CHARGES OR-778845'"), 0);
        QCOMPARE(db().scalar("SELECT RequestNum FROM CLINICAL_AREA..tbPulmoCounter").toInt(), counter);
    }

    // The in-patient list's walk-in Process hands the request over without a receipt: its lines are
    // refused with a message, the window stays open with them, and nothing is written.
    void walkInWithoutReceiptIsRefused() {
        patients::provideWindows();
        forms::test::ScriptedResponder answers;
        const int before = countOf(db(), "CLINICAL_AREA..tbPulmoMaster");
        frmListPatient& list = frmListPatient::instance();
        bool open = false;
        QList<ChargeLine> lines;
        opensModal([] { openers::inPatientList().show(); },
                   [&](QWidget*) {
                       list.cboPatientType()->setEnabled(true);
                       list.cboPatientType()->setCurrentText(QStringLiteral("Walk-In"));
                       QTest::keyClicks(list.txtTextSearch(), QStringLiteral("BUENAVENTURA"));
                       QTest::keyClick(list.txtTextSearch(), Qt::Key_Return);
                       list.mfgrdPatient()->setCurrentIndex(list.mfgrdPatient()->model()->index(0, 0));
                       forms::test::whenModalShown([&](QWidget*) {
                           frmOutRequest& w = frmOutRequest::instance();
                           QVERIFY(child<QLineEdit>(&w, "txtOrNo")->isEnabled());
                           QCOMPARE(text(&w, "txtOrNo"), QString());
                           child<QLineEdit>(&w, "txtDoctorID")->setText(QStringLiteral("D101"));
                           typeLine(grid(&w), QStringLiteral("PA"), QStringLiteral("PA003"));
                           answers.clear();
                           QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
                           open = w.isVisible();
                           lines = linesOf(&w);
                           w.reject();
                       });
                       list.cmdProcess_Click();
                   });
        QCOMPARE(answers.texts(), QStringList{kNoReceipt});
        QVERIFY(open);
        QCOMPARE(lines.first().Code, QStringLiteral("PA003"));
        QCOMPARE(countOf(db(), "CLINICAL_AREA..tbPulmoMaster"), before);
    }

    // Billing closes today's visit at another workstation while the window is open: Save refuses it as
    // Charge Entry would refuse it now, writes nothing (no request, bill, stock-card, log-book, audit or
    // user-update row), draws no number, leaves the stock as it was and keeps the window with its lines.
    // The same holds when the user's right to Charge Entry is taken away meanwhile: the save asks it again.
    void visitClosedWhileOpen_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::newRow("visit closed") << "UPDATE PATIENT_DATA..tbOutPatient SET BillingDate = AdmDate WHERE IdNum = "
                                         "'310201B'"
                                      << "Cannot post charges because the patient's account has already been "
                                         "closed. \r\nPlease contact BILLING DEPARTMENT for further instructions."
                                      << "Closed Bill";
        QTest::newRow("right 2 removed") << "UPDATE CLINICAL_AREA..tbPulmoUserRights SET EmployeeRights = "
                                            "'|1|3|4|5|6' WHERE EmployeeID = '1001'"
                                         << "Access denied\n\nRight 2 (Charge Entry) is needed to save the charges, "
                                            "and user 1001 does not hold it now. Nothing was done, and the window "
                                            "keeps what was typed."
                                         << QString();
    }
    void visitClosedWhileOpen() {
        QFETCH(QString, change);
        QFETCH(QString, message);
        QFETCH(QString, title);
        const QList<QStringList> before = chargeSaveFootprint(db());
        forms::test::ScriptedResponder answers;
        bool open = false;
        QList<ChargeLine> typed;
        QList<ChargeLine> kept;
        withOutRequest(visit(QStringLiteral("310201B")), [&](frmOutRequest& w) {
            typeFourLines(w);
            typed = linesOf(&w);
            m_fixture->openAnother()->execute(change);
            answers.clear();
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
            open = w.isVisible();
            kept = linesOf(&w);
            if (open)
                w.reject();
        });
        QCOMPARE(answers.texts(), QStringList{message});
        if (!title.isEmpty())
            QCOMPARE(answers.last().title, title);
        QVERIFY(open);
        QCOMPARE(kept, typed);
        QCOMPARE(typed.value(0).Code, QStringLiteral("PA001"));
        QVERIFY(!frmOutRequest::instance().IsSaved());
        QCOMPARE(chargeSaveFootprint(db()), before);
    }

    // The doctor's code box refuses a paste past its twenty characters whole, and Save refuses a code the
    // doctors' master does not know: nothing is written and the window stays with its lines.
    void doctorCodeTooLongOrUnknown() {
        const QList<QStringList> before = chargeSaveFootprint(db());
        forms::test::ScriptedResponder answers;
        requesttest::DoctorCodeTried t;
        withOutRequest(visit(QStringLiteral("310201B")), [&](frmOutRequest& w) {
            typeFourLines(w);
            t = requesttest::tryDoctorCodes(w, answers, QStringLiteral("DR-NOT-LISTED"));
        });
        QCOMPARE(t.keptAfterPaste, t.before);
        QCOMPARE(t.pasteSaid.size(), 1);
        QVERIFY2(t.pasteSaid.value(0).contains(QStringLiteral("up to 20 characters")),
                 qPrintable(t.pasteSaid.join(u'|')));
        QCOMPARE(t.saveSaid, QStringList{requesttest::unknownDoctorText(QStringLiteral("DR-NOT-LISTED"))});
        QVERIFY(t.stayed);
        QCOMPARE(chargeSaveFootprint(db()), before);
    }

    // Nothing saved (a refused validation, the connection lost): Save and Print keep the window open with
    // every line; a lost connection says so once.
    void nothingSavedKeepsTheWindow_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("closedConnection");
        QTest::newRow("Save, validation refused") << "cmdSave" << false;
        QTest::newRow("Print, validation refused") << "cmdSavePrint" << false;
        QTest::newRow("Save, connection closed") << "cmdSave" << true;
        QTest::newRow("Print, connection closed") << "cmdSavePrint" << true;
    }
    void nothingSavedKeepsTheWindow() {
        QFETCH(QString, button);
        QFETCH(bool, closedConnection);
        settingsForWriting().IsAllowValidate = !closedConnection;
        forms::test::ScriptedResponder answers;
        const int before = countOf(db(), "CLINICAL_AREA..tbPulmoMaster");
        bool open = false;
        bool printed = false;
        QList<ChargeLine> typed;
        QList<ChargeLine> after;
        withOutRequest(visit(QStringLiteral("310201B")), [&](frmOutRequest& w) {
            typeFourLines(w);
            typed = linesOf(&w);
            answers.clear();
            const auto press = [&] {
                QTest::mouseClick(child<QPushButton>(&w, button.toLatin1().constData()), Qt::LeftButton);
            };
            if (closedConnection) {
                session().SharedConnection->close();
                printed = opensModal(press);
            } else {
                // The validation prompt closed with Esc; no viewer follows.
                bool prompted = false;
                std::optional<forms::test::ModalSpy> viewer;
                forms::test::whenModalShown([&](QWidget* prompt) {
                    prompted = true;
                    viewer.emplace();
                    QTest::keyClick(prompt, Qt::Key_Escape);
                });
                press();
                QTRY_VERIFY_WITH_TIMEOUT(prompted, forms::test::windowWaitMs());
                printed = viewer && viewer->seen() > 0;
            }
            open = w.isVisible();
            after = linesOf(&w);
            w.reject();
        });
        QVERIFY(open);
        QVERIFY(!printed);
        QCOMPARE(after, typed);
        QCOMPARE(answers.prompts().size(), closedConnection ? 1 : 0);
        if (closedConnection) {
            QCOMPARE(answers.last().icon, forms::Icon::Critical);
            QVERIFY(!answers.last().details.isEmpty());
            m_fixture.reset(); // the session's connection is gone; the database is read again below
            return;
        }
        QCOMPARE(countOf(db(), "CLINICAL_AREA..tbPulmoMaster"), before);
        QVERIFY(!frmOutRequest::instance().IsSaved());
    }

    // Print saves, then prints the same lines the save posted: a line emptied between two others is in
    // neither. The work table keeps nothing of the print once the viewer is up.
    void printedSlipIsTheSavedLines() {
        forms::test::ScriptedResponder answers;
        QStringList slipCodes;
        QVariantList slipValues;
        QString caption;
        withOutRequest(visit(QStringLiteral("310201B")), [&](frmOutRequest& w) {
            Tessellon::ctlGrid* g = grid(&w);
            typeLine(g, QStringLiteral("PA"), QStringLiteral("PA001"));
            typeLine(g, QStringLiteral("PA"), QStringLiteral("PA004"));
            typeLine(g, QStringLiteral("PH"), QStringLiteral("10001"), QStringLiteral("2"));
            g->SetCellText(2, charging::Code, QString());
            g->SetCellText(2, charging::Description, QString());
            g->SetCellText(2, charging::Dept, QString());
            g->SetCellText(2, charging::Amount, QString());
            forms::test::whenModalShown([&](QWidget* viewer) {
                caption = viewer->windowTitle();
                const auto& report = reports::CurrentReport();
                for (const QVariantList& r : report->rows().rows())
                    slipCodes << r[0].toString();
                for (int i = 0; i < 8; ++i)
                    slipValues << report->parameterText(i);
                QCOMPARE(countOf(db(), "CLINICAL_AREA..tbPulmoChargeSlip"), 0);
            });
            QTest::mouseClick(child<QPushButton>(&w, "cmdSavePrint"), Qt::LeftButton);
            QVERIFY(!w.isVisible());
        });
        QCOMPARE(caption, QStringLiteral("Charge Slip Printing"));
        QCOMPARE(slipCodes, (QStringList{"PA001", "10001"}));
        QCOMPARE(slipValues.mid(2, 5),
                 (QVariantList{"DELA CRUZ, MARIA SANTOS", "C1257PA", "310201B", "PA", "ORIGINAL COPY"}));
        QCOMPARE(rowsOf(db(), "SELECT ItemID FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = 'C1257PA' "
                              "ORDER BY RequestNum"),
                 (QList<QStringList>{{"PA001"}, {"10001"}}));
        QCOMPARE(
            rowsOf(db(), "SELECT Remarks FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks LIKE ?", {"Save / Print%"}),
            (QList<QStringList>{{"Save / Print Charges for Patient: PASCUAL,TERESA ( C1257PA - 10001 ) "}}));
        QCOMPARE(answers.texts(), QStringList{kSaved + "C1257PA"});
        QVERIFY(m_fixture->trail().contains(QStringLiteral("Click Save and Print; ")));
    }

    // The mark-up list raises the section's lines to quantity x price x (1 + percent); unticking brings
    // them back to quantity x price. A doctor's fee keeps its amount; the total is the column's sum. The
    // save's exam bill line carries the percent.
    void markupList() {
        forms::test::ScriptedResponder answers;
        QStringList amounts;
        withOutRequest(visit(QStringLiteral("310201B")), [&](frmOutRequest& w) {
            Tessellon::ctlGrid* g = grid(&w);
            typeLine(g, QStringLiteral("PA"), QStringLiteral("PA005"), QStringLiteral("3"));
            typeCell(g, QStringLiteral("MD"));
            typeCell(g, QStringLiteral("D102"));
            enterUntil(g, charging::Price);
            typeCell(g, QStringLiteral("500"));
            auto* box = child<QCheckBox>(&w, "chkStatFee");
            QVERIFY(box->isVisible());
            box->setChecked(true);
            auto* list = child<QTableView>(&w, "grdMarkup");
            QVERIFY(list->isVisible());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->model()->index(0, 1)).center());
            QVERIFY(!list->isVisible());
            amounts << g->CellText(1, charging::Amount) << g->CellText(2, charging::Amount) << text(&w, "txtGross");
            box->setChecked(false);
            amounts << g->CellText(1, charging::Amount) << g->CellText(2, charging::Amount) << text(&w, "txtGross");
            box->setChecked(true);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->model()->index(0, 1)).center());
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
        });
        QCOMPARE(amounts, (QStringList{"924.00", "500.00", "1,424.00", "840.00", "500.00", "1,340.00"}));
        QCOMPARE(rowsOf(db(), "SELECT ItemID, Amount, Markup FROM BILLING..tbBillTransaction WHERE RefNum = 'C1257PA' "
                              "AND RevenueID = 'PA'"),
                 (QList<QStringList>{{"PA005", "924", "10"}}));
    }

    // Correcting a line's code to itself is no duplicate; a code on another line is, the last paid line of a
    // cash-basis grid (which has no blank line: a line typed below it is added) included. A refused code is
    // emptied and searched again.
    void duplicateLines_data() {
        QTest::addColumn<bool>("cash");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("refused");
        QTest::newRow("a line corrected to its own code") << false << 1 << "PA001" << false;
        QTest::newRow("the code of another line") << false << 2 << "PA001" << true;
        QTest::newRow("the code of a cash-basis grid's last line") << true << 3 << "10001" << true;
    }
    void duplicateLines() {
        QFETCH(bool, cash);
        QFETCH(int, row);
        QFETCH(QString, code);
        QFETCH(bool, refused);
        forms::test::ScriptedResponder answers;
        QString kept;
        const auto members = cash ? cashBasis(QStringLiteral("W1003"), QStringLiteral("OR-778845"), 624)
                                  : visit(QStringLiteral("310201B"));
        withOutRequest(members, [&](frmOutRequest& w) {
            Tessellon::ctlGrid* g = grid(&w);
            if (!cash) {
                typeLine(g, QStringLiteral("PA"), QStringLiteral("PA001"));
                typeLine(g, QStringLiteral("PA"), QStringLiteral("PA003"));
            }
            // The cash-basis grid's last line is the medicine paid under the receipt (its cells take no
            // typing): a medicine line typed below it names the medicine again.
            if (cash) {
                g->setFocus(Qt::OtherFocusReason);
                g->setRow(2);
                QTest::keyClick(g, Qt::Key_Down);
                QCOMPARE(g->Row(), 3);
                g->setCol(charging::Dept);
                typeCell(g, QStringLiteral("PH"));
            }
            answers.clear();
            g->setRow(row);
            g->setCol(charging::Code);
            // A refused code is emptied and looked up again: the code search's list opens, closed unchosen.
            opensModal([&] { typeCell(g, code); }, [](QWidget* list) { list->close(); });
            kept = g->CellText(row, charging::Code);
        });
        QCOMPARE(answers.texts().contains(QStringLiteral("You have already entered that item.")), refused);
        QCOMPARE(kept, refused ? QString() : code);
    }
};

QTEST_MAIN(TestOutRequestSave)
#include "test_outrequestsave.moc"
