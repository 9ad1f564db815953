// The rules of charge slips, cancellations, ledgers and discharge clearance, without windows: the line's
// department and bill kind, the partial revocation's prices and quantity checks, the reversing bill line and
// stock-card return of each path, receipts and their colours, the charge-slip set-up's key, the clearing's
// remarks and the PXN approval, the older ledger's fields.

#include "chargeslips/dischargerules.h"
#include "chargeslips/frmcancelrules.h"
#include "chargeslips/frmchargeslipsettingrules.h"
#include "chargeslips/frmledgerrules.h"
#include "chargeslips/frmreprintingrules.h"
#include "chargeslips/slipparts.h"

#include <QTest>

using namespace requestcancel;

Q_DECLARE_METATYPE(requestcancel::Branch)
Q_DECLARE_METATYPE(requestcancel::QuantityProblem)

class TestChargeSlipsRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lineDepartmentAndKind_data() {
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<QString>("stockCard");
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("kind");
        QTest::newRow("the section's own") << "PA" << "" << "PA" << "D";
        QTest::newRow("doctor's fee") << "MD" << "" << "MD" << "P";
        QTest::newRow("medicine") << "PH" << "PH" << "PH" << "P";
        QTest::newRow("oxygen, no stock card") << "OX" << "" << "MD" << "P";
    }
    void lineDepartmentAndKind() {
        QFETCH(QString, revenue);
        QFETCH(QString, stockCard);
        QFETCH(QString, department);
        QFETCH(QString, kind);
        QCOMPARE(lineDepartment(revenue, stockCard), department);
        // A doctor's fee is reversed with the kind it was charged with, whatever line was loaded before.
        QCOMPARE(billLineKind(revenue), kind);
    }

    // Charged 3 for 450.00: one unit is 150; the price follows the quantity to the cent.
    void prices_data() {
        QTest::addColumn<QVariant>("amount");
        QTest::addColumn<QString>("charged");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("price");
        QTest::newRow("one of three") << QVariant(450.0) << "3" << "1" << "150";
        QTest::newRow("all three") << QVariant(450.0) << "3" << "3" << "450";
        QTest::newRow("a third of a hundred") << QVariant(100.0) << "3" << "1" << "33.33";
        QTest::newRow("three thirds of a hundred") << QVariant(100.0) << "3" << "3" << "100";
        QTest::newRow("no amount") << QVariant() << "2" << "1" << "0";
        QTest::newRow("charged nothing") << QVariant(450.0) << "0" << "1" << "0";
        QTest::newRow("empty box") << QVariant(450.0) << "3" << "" << "0";
    }
    void prices() {
        QFETCH(QVariant, amount);
        QFETCH(QString, charged);
        QFETCH(QString, typed);
        QFETCH(QString, price);
        QCOMPARE(priceText(typed, unitPrice(amount, charged)), price);
    }

    void quantityChecks_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("zeroCounts");
        QTest::addColumn<QuantityProblem>("problem");
        QTest::newRow("within") << "2" << true << QuantityProblem::None;
        QTest::newRow("the charged quantity") << "3" << true << QuantityProblem::None;
        QTest::newRow("above") << "4" << true << QuantityProblem::AboveCharged;
        QTest::newRow("above, leaving the box") << "4" << false << QuantityProblem::AboveCharged;
        QTest::newRow("zero") << "0" << true << QuantityProblem::Zero;
        QTest::newRow("empty") << "" << true << QuantityProblem::Zero;
        QTest::newRow("zero, leaving the box") << "0" << false << QuantityProblem::None;
        QTest::newRow("the leading number") << "2abc" << true << QuantityProblem::None;
    }
    void quantityChecks() {
        QFETCH(QString, typed);
        QFETCH(bool, zeroCounts);
        QFETCH(QuantityProblem, problem);
        QCOMPARE(quantityProblem(typed, 3, zeroCounts), problem);
    }

    void chargedQuantity_data() {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<int>("whole");
        QTest::newRow("whole") << 3.0 << 3;
        QTest::newRow("a half rounds to even") << 2.5 << 2;
        QTest::newRow("above a half") << 2.6 << 3;
    }
    void chargedQuantity() {
        QFETCH(double, quantity);
        QFETCH(int, whole);
        QCOMPARE(requestcancel::chargedQuantity(quantity), whole);
    }

    // The twelve values of a reversing bill line: the in-patient bill takes the quantity as it stands, the
    // out-patient bill a negative one; a doctor's fee names the section as its line department.
    void reversingBillLine_data() {
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<Branch>("branch");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QVariantList>("values");
        const QString when = QStringLiteral("03/16/2026 10:00:00 AM");
        QTest::newRow("in-patient own line")
            << "PA" << Branch::InPatient << "301 "
            << QVariantList{"I", " 4001", when, "C100PA", "PA001", -150.0, "PA", "1001", 1.0, "", "D", "301"};
        QTest::newRow("out-patient own line")
            << "PA" << Branch::OutPatient << "OPD"
            << QVariantList{"O", " 4001", when, "C100PA", "PA001", -150.0, "PA", "1001", -1.0, "", "D", "OPD"};
        QTest::newRow("in-patient doctor's fee")
            << "MD" << Branch::InPatient << "301"
            << QVariantList{"I", " 4001", when, "C100PA", "PA001", -150.0, "MD", "1001", 1.0, "PA", "P", "301"};
        QTest::newRow("out-patient doctor's fee")
            << "MD" << Branch::OutPatient << "OPD"
            << QVariantList{"O", " 4001", when, "C100PA", "PA001", -150.0, "MD", "1001", -1.0, "PA", "P", "OPD"};
    }
    void reversingBillLine() {
        QFETCH(QString, revenue);
        QFETCH(Branch, branch);
        QFETCH(QString, room);
        QFETCH(QVariantList, values);
        CancelLine line;
        line.ItemID = QStringLiteral(" PA001 ");
        line.RevenueID = revenue;
        line.LineDept = lineDepartment(revenue, QString());
        line.BillLineKind = billLineKind(revenue);
        const Shown shown{"H1", " 4001", room, " C100PA ", "1", "150", "X"};
        const QVariantList got = requestcancel::reversingBillLine(
            shown, line, branch, QDateTime(QDate(2026, 3, 16), QTime(10, 0)), QStringLiteral("1001"));
        QCOMPARE(got.size(), 12);
        for (int i = 0; i < 12; ++i)
            QVERIFY2(got[i].toString() == values[i].toString(),
                     qPrintable(QStringLiteral("value %1: %2").arg(i + 1).arg(got[i].toString())));
    }

    void stockCardReturn() {
        CancelLine line;
        line.ItemID = QStringLiteral(" 20005 ");
        line.StockCardRevenueID = QStringLiteral("CS");
        line.LocationID = QStringLiteral("21");
        const modMain::StockCardPost post =
            requestcancel::stockCardReturn({" H1", " 4001 ", " 301 ", " C100PA ", "1", "1,150.50", "X"}, line);
        QCOMPARE(QStringList({post.InventoryCode, post.HospNum, post.IdNum, post.ItemCode, post.ChargeSlip,
                              post.Remark, post.LocationID, post.Room}),
                 QStringList({"CS", " H1", "4001", "20005", "C100PA", "", "21", "301"}));
        QCOMPARE(post.Quantity, -1.0);
        QCOMPARE(post.Amount, -1150.5);
    }

    void paths_data() {
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("patientType");
        QTest::addColumn<bool>("billed");
        QTest::newRow("a room") << "301" << "4001" << "I" << true;
        QTest::newRow("OPD") << "OPD" << "7001B" << "O" << true;
        QTest::newRow("opd in lower case") << "opd" << "7001B" << "I" << true;
        QTest::newRow("a visit numbered T") << "OPD" << "T7002" << "O" << false;
    }
    void paths() {
        QFETCH(QString, room);
        QFETCH(QString, idNum);
        QFETCH(QString, patientType);
        QFETCH(bool, billed);
        QCOMPARE(billPatientType(room), patientType);
        QCOMPARE(billsOutPatient(idNum), billed);
    }

    void receipts_data() {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("receipt");
        QTest::newRow("receipt") << "OR-778812" << true;
        QTest::newRow("charge slip") << "C1250PA" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("lower case") << "or-778812" << false;
    }
    void receipts() {
        QFETCH(QString, reference);
        QFETCH(bool, receipt);
        QCOMPARE(chargeslips::isOfficialReceipt(reference), receipt);
        const chargeslips::RowColours colours = chargeslips::referenceColours(reference);
        QCOMPARE(colours.background, receipt ? QColor(255, 192, 192) : QColor(128, 128, 255));
        QCOMPARE(colours.text.isValid(), !receipt);
    }

    void chargeSlipSetting_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("counter");
        QTest::newRow("a number") << "1222" << "C1222W" << true;
        QTest::newRow("empty") << "" << "CW" << false;
        QTest::newRow("a leading blank") << " 1222" << "C 1222W" << false;
        QTest::newRow("letters") << "12A" << "C12AW" << false;
        QTest::newRow("too long for the counter") << "1234567890" << "C1234567890W" << false;
    }
    void chargeSlipSetting() {
        QFETCH(QString, typed);
        QFETCH(QString, key);
        QFETCH(bool, counter);
        QCOMPARE(chargeslipsetting::checkKey(typed), key);
        QCOMPARE(chargeslipsetting::isCounter(typed), counter);
    }

    void clearing_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("accepted");
        QTest::addColumn<bool>("opens");
        QTest::newRow("any site") << "DEMO" << "" << true;
        QTest::newRow("PXN without a supervisor") << "PXN" << "" << false;
        QTest::newRow("PXN with a supervisor") << "pxn " << "1001" << true;
    }
    void clearing() {
        QFETCH(QString, site);
        QFETCH(QString, accepted);
        QFETCH(bool, opens);
        QCOMPARE(discharge::clearanceMayOpen(site, accepted), opens);
    }

    void clearRemarks() {
        QCOMPARE(discharge::clearRemarks(QStringLiteral("BILL OK'D, MEDS GIVEN'")),
                 QStringLiteral("BILL OK`D, MEDS GIVEN`"));
    }

    void companyText_data() {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("label");
        QTest::newRow("a company") << "MEDICARD" << "C0101 - MEDICARD";
        QTest::newRow("none") << "" << "C0101 - SELF-PAY";
    }
    void companyText() {
        QFETCH(QString, company);
        QFETCH(QString, label);
        QCOMPARE(reprinting::companyText(QStringLiteral("C0101"), company), label);
    }

    // The older ledger's fields by name: the patient's header, ROOM "OP" for an out-patient.
    void olderLedgerFields_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<QString>("room");
        QTest::newRow("in-patient") << true << "301";
        QTest::newRow("out-patient") << false << "OP";
    }
    void olderLedgerFields() {
        QFETCH(bool, inPatient);
        QFETCH(QString, room);
        suite::RadioPatientRecord p;
        p.LastName = QStringLiteral("DELA CRUZ");
        p.FirstName = QStringLiteral("JUAN");
        p.MiddleName = QStringLiteral("SANTOS");
        p.HouseStreet = QStringLiteral("12 ROSAL ST.");
        p.Barangay = QStringLiteral("BRGY. 5");
        p.Town = QStringLiteral("QUEZON CITY");
        p.Province = QStringLiteral("METRO MANILA");
        p.RoomID = QStringLiteral("301");
        QMap<QString, QString> fields;
        for (const auto& [name, value] : olderledger::parameterValues(p, inPatient, "H", "A", "1001"))
            fields.insert(name, value);
        QCOMPARE(fields.value("PATIENT"), QStringLiteral("DELA CRUZ, JUAN SANTOS"));
        QCOMPARE(fields.value("ADDRESS1"), QStringLiteral("12 ROSAL ST., BRGY. 5"));
        QCOMPARE(fields.value("ADDRESS2"), QStringLiteral("QUEZON CITY, METRO MANILA"));
        QCOMPARE(fields.value("ROOM"), room);
        QCOMPARE(fields.value("TITLE"), QStringLiteral("Patient's KLV Ledger"));
        QCOMPARE(fields.value("TIN"), QString());
        QCOMPARE(fields.value("USERID"), QStringLiteral("1001"));
        QCOMPARE(fields.size(), 17);
    }

    void patientCodeKeys_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("code");
        QTest::newRow("i") << "i" << "Inpatient";
        QTest::newRow("O") << "O" << "Outpatient";
        QTest::newRow("o") << "o" << "Outpatient";
        QTest::newRow("x") << "x" << "";
    }
    void patientCodeKeys() {
        QFETCH(QString, key);
        QFETCH(QString, code);
        QCOMPARE(olderledger::patientCodeOfKey(key.at(0)), code);
    }
};

QTEST_MAIN(TestChargeSlipsRules)
#include "test_chargeslipsrules.moc"
