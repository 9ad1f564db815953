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
#include "charging/requestrules.h"
#include "platform/compat/vbnumbers.h"

#include <QSet>
#include <QTest>

using namespace requestcancel;

// Registering Branch and QuantityProblem as metatypes lets QTest columns and QFETCH carry them;
// without it the addColumn calls for these enums would not compile.
Q_DECLARE_METATYPE(requestcancel::Branch)
Q_DECLARE_METATYPE(requestcancel::QuantityProblem)

class TestChargeSlipsRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row maps a revenue code and its stock-card code to the line department and bill kind.
    // Only the section's own code "PA" gets kind "D"; every other row here gets "P".
    void lineDepartmentAndKind_data() {
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<QString>("stockCard");
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("kind");
        QTest::newRow("the section's own") << "PA" << "" << "PA" << "D";
        QTest::newRow("doctor's fee") << "MD" << "" << "MD" << "P";
        QTest::newRow("medicine") << "PH" << "PH" << "PH" << "P";
        // A revenue with no stock card that is neither the section's own nor a doctor's fee falls
        // back to department "MD": "OX" with an empty stock card gives "MD", not "OX".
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

    // Charged 3 for 450.00: one unit is 150; a part's price follows the quantity to the cent, and the whole
    // line takes back its stored amount, whatever its quantity.
    void prices_data() {
        // Amount and quantity are QVariants so that a null, meaning no stored value, can be passed
        // and read through storedNumber like a database field.
        QTest::addColumn<QVariant>("amount");
        QTest::addColumn<QVariant>("charged");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("whole");
        // Trace: 450 / 3 = 150 per unit, and one unit is priced "150". The text carries no
        // trailing ".00".
        QTest::newRow("one of three") << QVariant(450.0) << QVariant(3.0) << "1" << "150" << false;
        QTest::newRow("all three") << QVariant(450.0) << QVariant(3.0) << "3" << "450" << true;
        // 100 / 3 leaves a unit of 33.333…, so one unit shows 33.33 and two show 66.67 (66.666…
        // rounded). Typing all three gives the stored 100, not 99.99.
        QTest::newRow("a third of a hundred") << QVariant(100.0) << QVariant(3.0) << "1" << "33.33" << false;
        QTest::newRow("two thirds of a hundred") << QVariant(100.0) << QVariant(3.0) << "2" << "66.67" << false;
        QTest::newRow("three thirds of a hundred") << QVariant(100.0) << QVariant(3.0) << "3" << "100" << true;
        QTest::newRow("no amount") << QVariant() << QVariant(2.0) << "1" << "0" << false;
        // With a charged quantity of 0 there is no unit to divide by. Typing "0" matches the
        // charged quantity, so the whole stored 450 goes back.
        QTest::newRow("charged with no quantity") << QVariant(450.0) << QVariant(0.0) << "0" << "450" << true;
        QTest::newRow("no quantity stored") << QVariant(450.0) << QVariant() << "" << "450" << true;
        QTest::newRow("a fractional quantity whole") << QVariant(375.0) << QVariant(2.5) << "2.5" << "375" << true;
        QTest::newRow("two of two and a half") << QVariant(375.0) << QVariant(2.5) << "2" << "300" << false;
        // 0.1 + 0.2 is stored as 0.30000000000000004, so the typed "0.3" must still count as the
        // whole line rather than as a part slightly below it.
        QTest::newRow("a stored quantity's last bit") << QVariant(30.0) << QVariant(0.1 + 0.2) << "0.3" << "30"
                                                       << true;
        // An empty box returns nothing and is not the whole line, even though a null stored
        // quantity with an empty box (row above) is.
        QTest::newRow("empty box") << QVariant(450.0) << QVariant(3.0) << "" << "0" << false;
    }
    void prices() {
        QFETCH(QVariant, amount);
        QFETCH(QVariant, charged);
        QFETCH(QString, typed);
        QFETCH(QString, price);
        QFETCH(bool, whole);
        CancelLine line;
        // UnitPrice must be set after both charged values, because priceText, isWholeLine and the
        // remainder all read it from the line.
        line.ChargedQuantity = storedNumber(charged);
        line.ChargedAmount = storedNumber(amount);
        line.UnitPrice = unitPrice(line.ChargedAmount, line.ChargedQuantity);
        QCOMPARE(priceText(typed, line), price);
        QCOMPARE(isWholeLine(typed, line), whole);
        // What stays charged and what went add up to what was charged.
        if (!whole) {
            // For 100 charged as 3 with "1" typed, 33.33 goes back and 66.67 stays, which sums to
            // 100. Both parts are rounded to the cent, and their sum must give back the stored
            // amount.
            const Remainder kept = remainderAfter(typed, line);
            QCOMPARE(kept.quantity + compat::val(typed), line.ChargedQuantity);
            QCOMPARE(kept.amount + returnedAmount(typed, line), line.ChargedAmount);
        }
    }

    // zeroCounts false stands for leaving the box. Zero and empty then pass, but a quantity above
    // the charge or a text that is no quantity is still refused.
    void quantityChecks_data() {
        QTest::addColumn<double>("charged");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("zeroCounts");
        QTest::addColumn<QuantityProblem>("problem");
        QTest::newRow("within") << 3.0 << "2" << true << QuantityProblem::None;
        QTest::newRow("the charged quantity") << 3.0 << "3" << true << QuantityProblem::None;
        QTest::newRow("above") << 3.0 << "4" << true << QuantityProblem::AboveCharged;
        QTest::newRow("above, leaving the box") << 3.0 << "4" << false << QuantityProblem::AboveCharged;
        QTest::newRow("zero") << 3.0 << "0" << true << QuantityProblem::Zero;
        QTest::newRow("empty") << 3.0 << "" << true << QuantityProblem::Zero;
        QTest::newRow("zero, leaving the box") << 3.0 << "0" << false << QuantityProblem::None;
        QTest::newRow("letters after the number") << 3.0 << "2abc" << true << QuantityProblem::NotANumber;
        QTest::newRow("negative") << 3.0 << "-5" << true << QuantityProblem::NotANumber;
        QTest::newRow("negative, leaving the box") << 3.0 << "-5" << false << QuantityProblem::NotANumber;
        // "1e999" overflows a double to infinity and "NaN" parses as a double, so both must be
        // caught as no quantity before any comparison with the charged amount.
        QTest::newRow("a power of ten past any number") << 3.0 << "1e999" << true << QuantityProblem::NotANumber;
        QTest::newRow("not a number") << 3.0 << "NaN" << true << QuantityProblem::NotANumber;
        QTest::newRow("a decimal comma") << 3.0 << "1,5" << true << QuantityProblem::NotANumber;
        QTest::newRow("empty, leaving the box") << 3.0 << "" << false << QuantityProblem::None;
        // When nothing was charged, typing 0 equals the charged quantity. That counts as the whole
        // line, so no Zero refusal is raised even though zeroCounts is true.
        QTest::newRow("charged with nothing: zero is the whole line") << 0.0 << "0" << true << QuantityProblem::None;
        QTest::newRow("charged with nothing: one is above") << 0.0 << "1" << true << QuantityProblem::AboveCharged;
        QTest::newRow("a fractional quantity whole") << 2.5 << "2.5" << true << QuantityProblem::None;
        QTest::newRow("two of two and a half") << 2.5 << "2" << true << QuantityProblem::None;
        QTest::newRow("three of two and a half") << 2.5 << "3" << true << QuantityProblem::AboveCharged;
    }
    void quantityChecks() {
        QFETCH(double, charged);
        QFETCH(QString, typed);
        QFETCH(bool, zeroCounts);
        QFETCH(QuantityProblem, problem);
        QCOMPARE(quantityProblem(typed, charged, zeroCounts), problem);
        // Each refusal has its own words: a text that is no quantity is not called too high or zero.
        const QStringList words{quantityMessage(QuantityProblem::AboveCharged), quantityMessage(QuantityProblem::Zero),
                                quantityMessage(QuantityProblem::NotANumber)};
        // Three messages in a set of size 3 proves that no two problems share a wording.
        QCOMPARE(QSet<QString>(words.begin(), words.end()).size(), 3);
    }

    // The charged quantity is the stored one, not rounded: a fractional line is revoked whole.
    void chargedQuantity_data() {
        // A null stored value reads as 0. Fractions are kept, so 2.6 is not rounded to 3.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<double>("quantity");
        QTest::newRow("whole") << QVariant(3.0) << 3.0;
        QTest::newRow("a half") << QVariant(2.5) << 2.5;
        QTest::newRow("above a half") << QVariant(2.6) << 2.6;
        QTest::newRow("none") << QVariant() << 0.0;
    }
    void chargedQuantity() {
        QFETCH(QVariant, stored);
        QFETCH(double, quantity);
        QCOMPARE(storedNumber(stored), quantity);
    }

    // Only a path that gives a quantity back takes a part of a line: not a receipt's, not one whose charge
    // posted nothing to the bill or the stock card.
    void pathTakesQuantity_data() {
        // Taking a quantity needs both a posted charge and a patient path. A receipt (Cash) is
        // shown only with posted false, and any path with nothing posted refuses.
        QTest::addColumn<Branch>("branch");
        QTest::addColumn<bool>("posted");
        QTest::addColumn<bool>("takes");
        QTest::newRow("in-patient") << Branch::InPatient << true << true;
        QTest::newRow("out-patient") << Branch::OutPatient << true << true;
        QTest::newRow("in-patient, nothing posted") << Branch::InPatient << false << false;
        QTest::newRow("out-patient, nothing posted") << Branch::OutPatient << false << false;
        QTest::newRow("a receipt") << Branch::Cash << false << false;
    }
    void pathTakesQuantity() {
        QFETCH(Branch, branch);
        QFETCH(bool, posted);
        QFETCH(bool, takes);
        QCOMPARE(requestcancel::pathTakesQuantity(branch, posted), takes);
    }

    // The twelve values of a reversing bill line: the in-patient bill takes the quantity as it stands, the
    // out-patient bill a negative one; a doctor's fee names the section as its line department.
    void reversingBillLine_data() {
        // The twelve values, in order: patient type, IdNum as shown, date, reference, item,
        // negated price, revenue, user, quantity, line department, bill kind, room. Only the
        // out-patient rows negate the quantity. Only the doctor's fee names "PA" as line
        // department; the section's own line leaves it empty.
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<Branch>("branch");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QVariantList>("values");
        // The date is written month/day/year with a 12-hour clock and AM/PM, from the QDateTime
        // passed in.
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
        // The item, the shown reference and the room "301 " are padded with blanks. The expected
        // values show them trimmed, while the IdNum " 4001" keeps its leading blank.
        line.ItemID = QStringLiteral(" PA001 ");
        line.RevenueID = revenue;
        // The line's department and kind come from the same rule functions checked above, so each
        // row's expectations follow from those rules.
        line.LineDept = lineDepartment(revenue, QString());
        line.BillLineKind = billLineKind(revenue);
        const Shown shown{"H1", " 4001", room, " C100PA ", "1", "150", "X"};
        const QVariantList got = requestcancel::reversingBillLine(
            shown, line, branch, QDateTime(QDate(2026, 3, 16), QTime(10, 0)), QStringLiteral("1001"));
        QCOMPARE(got.size(), 12);
        // Values are compared as text so that a double -150.0 and an expected -150.0 match. The
        // failure message numbers values from 1.
        for (int i = 0; i < 12; ++i)
            QVERIFY2(got[i].toString() == values[i].toString(),
                     qPrintable(QStringLiteral("value %1: %2").arg(i + 1).arg(got[i].toString())));
    }

    // Returning a stock-card line negates both quantity and amount. The shown price "1,150.50",
    // with a thousands separator, reads as 1150.5. IdNum, item, reference and room are trimmed,
    // the HospNum " H1" is kept as given, and the inventory code is the line's stock-card revenue.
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

    // Only the exact upper-case room "OPD" bills as an out-patient ("O"). "opd" in lower case is
    // taken as a room and bills "I".
    void paths_data() {
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("patientType");
        QTest::newRow("a room") << "301"
                                << "I";
        QTest::newRow("OPD") << "OPD"
                             << "O";
        QTest::newRow("opd in lower case") << "opd"
                                           << "I";
    }
    void paths() {
        QFETCH(QString, room);
        QFETCH(QString, patientType);
        QCOMPARE(billPatientType(room), patientType);
    }

    // A reference starting with "OR", in either case, is an official receipt; a slip starting with
    // "O" alone is not. Receipts get a pink background and no text colour (an invalid QColor).
    // Charge slips get a blue background with a text colour set.
    void receipts_data() {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("receipt");
        QTest::newRow("receipt") << "OR-778812" << true;
        QTest::newRow("charge slip") << "C1250PA" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("lower case, as another cashier's system stores it") << "or-778812" << true;
        QTest::newRow("a slip that begins with O") << "O1250PA" << false;
    }
    void receipts() {
        QFETCH(QString, reference);
        QFETCH(bool, receipt);
        QCOMPARE(charging::isOfficialReceipt(reference), receipt);
        const chargeslips::RowColours colours = chargeslips::referenceColours(reference);
        QCOMPARE(colours.background, receipt ? QColor(255, 192, 192) : QColor(128, 128, 255));
        QCOMPARE(colours.text.isValid(), !receipt);
    }

    // The box is read as a number: leading zeros make no other number, 0 and anything but digits none.
    void chargeSlipSetting_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("key");
        // checkKey builds "C", the number, "W". Because leading zeros are dropped first, "001300"
        // gives C1300W, the laboratory slip that the set-up window refuses.
        QTest::newRow("a number") << "1222" << qint64(1222) << "C1222W";
        QTest::newRow("leading zeros") << "001300" << qint64(1300) << "C1300W";
        QTest::newRow("zero") << "0" << qint64(0) << "";
        QTest::newRow("empty") << "" << qint64(0) << "";
        // No trimming is done: a leading blank makes the box no number at all.
        QTest::newRow("a leading blank") << " 1222" << qint64(0) << "";
        QTest::newRow("letters") << "12A" << qint64(0) << "";
        // Ten digits are refused outright; counterValue yields no value rather than a clipped one.
        QTest::newRow("too long for the counter") << "1234567890" << qint64(0) << "";
    }
    void chargeSlipSetting() {
        QFETCH(QString, typed);
        QFETCH(qint64, number);
        QFETCH(QString, key);
        const auto counter = chargeslipsetting::counterValue(typed);
        QCOMPARE(counter.value_or(0), number);
        QCOMPARE(counter ? chargeslipsetting::checkKey(*counter) : QString(), key);
    }

    // The counter's slips: "C", the number, "R"; the ranges of a run of numbers, one per number of digits.
    void counterSlips() {
        // counterSlipNumber reads back only the counter's own form. It refuses the section's "PA"
        // slips, receipts, the laboratory's "W" key, letters inside the number, an empty number
        // and a number with leading zeros.
        QCOMPARE(chargeslipsetting::counterSlip(1225), QStringLiteral("C1225R"));
        QCOMPARE(chargeslipsetting::counterSlipNumber(QStringLiteral("C1225R")).value_or(0), qint64(1225));
        for (const char* other : {"C1225PA", "OR-5551", "C12X5R", "CR", "C0012R", "C1225W"})
            QVERIFY2(!chargeslipsetting::counterSlipNumber(QString::fromLatin1(other)), other);
        using Ranges = QList<std::pair<QString, QString>>;
        // Within each returned pair the slips have the same length, so they compare as text in the
        // same order as their numbers. From 998 to 10001 that takes three pairs. A start above the
        // end gives none.
        QCOMPARE(chargeslipsetting::slipRanges(1225, 1229), (Ranges{{"C1225R", "C1229R"}}));
        QCOMPARE(chargeslipsetting::slipRanges(998, 10001),
                 (Ranges{{"C998R", "C999R"}, {"C1000R", "C9999R"}, {"C10000R", "C10001R"}}));
        QCOMPARE(chargeslipsetting::slipRanges(1230, 1229), Ranges{});
    }

    void clearing_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("accepted");
        QTest::addColumn<bool>("opens");
        // Sites other than PXN open the clearance with no supervisor. PXN refuses without one.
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

    void companyText_data() {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("label");
        // The label is the code, " - ", then the company; an empty company reads "SELF-PAY".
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
        // The address parts are joined in pairs with ", ": house and barangay make ADDRESS1, town
        // and province make ADDRESS2. The name is "LAST, FIRST MIDDLE".
        suite::RadioPatientRecord p;
        p.LastName = QStringLiteral("DELA CRUZ");
        p.FirstName = QStringLiteral("JUAN");
        p.MiddleName = QStringLiteral("SANTOS");
        p.HouseStreet = QStringLiteral("12 ROSAL ST.");
        p.Barangay = QStringLiteral("BRGY. 5");
        p.Town = QStringLiteral("QUEZON CITY");
        p.Province = QStringLiteral("METRO MANILA");
        p.RoomID = QStringLiteral("301");
        // Fields are loaded into a map by name, so a repeated name would collapse and the count of
        // 17 would fail.
        QMap<QString, QString> fields;
        for (const auto& [name, value] : olderledger::parameterValues(p, inPatient, "H", "A", "1001"))
            fields.insert(name, value);
        QCOMPARE(fields.value("PATIENT"), QStringLiteral("DELA CRUZ, JUAN SANTOS"));
        QCOMPARE(fields.value("ADDRESS1"), QStringLiteral("12 ROSAL ST., BRGY. 5"));
        QCOMPARE(fields.value("ADDRESS2"), QStringLiteral("QUEZON CITY, METRO MANILA"));
        // An out-patient's ROOM is "OP" even though the record's RoomID is "301".
        QCOMPARE(fields.value("ROOM"), room);
        QCOMPARE(fields.value("TITLE"), QStringLiteral("Patient's KLV Ledger"));
        QCOMPARE(fields.value("TIN"), QString());
        QCOMPARE(fields.value("USERID"), QStringLiteral("1001"));
        QCOMPARE(fields.size(), 17);
    }

    // The key is matched in either case; any letter other than i or o gives an empty code. Each
    // row needs a non-empty key, since at(0) is read.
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

// QTEST_MAIN creates the application and runs every private slot. The .moc include is needed
// because a Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestChargeSlipsRules)
#include "test_chargeslipsrules.moc"
