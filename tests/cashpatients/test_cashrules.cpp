// The cash windows' rules without their windows: where the assessment grid's cursor goes, the prices of
// an exam by site and setting, the type editor, the holiday rate, the surcharges and the mark-up, the checks
// and values of a save, and the small rules of the cash lists, the older cash request and the early grid.

#include "cashpatients/flexentrygrid.h"
#include "cashpatients/frmassessmentrules.h"
#include "cashpatients/frmassessrules.h"
#include "cashpatients/frmcashpatientrules.h"
#include "cashpatients/frmcashwalkinrules.h"
#include "cashpatients/frmlistassessmentrules.h"
#include "cashpatients/frmoutpatientrules.h"
#include "charging/requestrules.h"

#include <QTest>

using namespace assessment;

namespace {

// Builds a grid line from four strings with every other cell left at its default; an MD line is
// given code D101 and any other department PA001, so a line is coded without the caller naming
// one.
AssessmentLine lineOf(const QString& dept, const QString& price, const QString& quantity, const QString& amount) {
    AssessmentLine l;
    l[Department] = dept;
    l[Code] = dept == u"MD" ? QStringLiteral("D101") : QStringLiteral("PA001");
    l[Price] = price;
    l[Quantity] = quantity;
    l[Amount] = amount;
    return l;
}

// Each rate carries a different value, so the price examPrice returns shows which rate it picked:
// 145 can only be RateE, 105 RateG, 125 RateH, 80 RateF.
suite::KLVExamRecord exam() {
    suite::KLVExamRecord e;
    e.ResultCode = QStringLiteral("PA001");
    e.RateA = 100;
    e.RateB = 110;
    e.RateC = 120;
    e.RateD = 130;
    e.RateE = 145;
    e.RateF = 80;
    e.RateG = 105;
    e.RateH = 125;
    e.RateI = 115;
    return e;
}

// The database's answers for the rate rules: the ER visit's RateI is 333.333, the ICU rate 444.
struct Answers {
    // The answers the rate lambdas give; the examPrices rows set them in this order: ER visit,
    // charge plan, ICU.
    bool erVisit = false;
    bool chargePlan = false;
    bool inICU = false;
    // The returned lambdas capture this, so this Answers must outlive the RateQuestions built
    // here; examPrices keeps both within one statement's reach.
    RateQuestions ask() const {
        RateQuestions q;
        q.erVisit = [this](const QString&) { return erVisit; };
        // The ER rate has three decimals on purpose: an exam priced from it must come back as
        // 333.33, so examPrice rounds to the cent.
        q.erRate = [](const QString&) { return 333.333; };
        q.chargePlan = [this](const QString&) { return chargePlan; };
        q.inICU = [this](const QString&) { return inICU; };
        q.icuRate = [](const QString&) { return 444.0; };
        return q;
    }
};

} // namespace

// Each slot calls the rule functions directly on lines and values it builds itself, with no
// fixture, database or window, so no slot depends on another or on their order.
class TestCashRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Where Enter sends the cursor: the next open column, or the next line's department (a new line after
    // the last); a doctor's fee lands on its amount from the department or the code.
    void nextCellRules_data() {
        // dept and openAmount build the line; openAmount "Y" marks the line's own OpenAmount,
        // "open" unlocks the Amount column instead, and anything else leaves both shut.
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("openAmount");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<int>("nextRow");
        QTest::addColumn<int>("nextCol");
        QTest::addColumn<bool>("addRow");
        QTest::addColumn<bool>("amountOpen");
        // On an exam line the cursor steps from Code to Type on the same row.
        QTest::newRow("code to type") << "PA" << "N" << int(Code) << 1 << 1 << 1 << int(Type) << false << false;
        // A fee line opened the Amount column; a fixed-price exam's amount is still worked out, not typed.
        QTest::newRow("quantity of an exam, Amount column open") << "PA" << "open" << int(Quantity) << 1 << 1 << 2
                                                                 << int(Department) << true << true;
        // Type hands on to Quantity on the same row while the amount stays locked.
        QTest::newRow("type to quantity") << "PA" << "N" << int(Type) << 1 << 1 << 1 << int(Quantity) << false << false;
        // Quantity on row 1 of a one-row grid: the next row is 2 and addRow asks for a new line.
        QTest::newRow("quantity, last line: a new line") << "PA" << "N" << int(Quantity) << 1 << 1 << 2
                                                          << int(Department) << true << false;
        // Row 1 of three: the cursor drops to row 2's Department without adding a row.
        QTest::newRow("quantity, a line below") << "PA" << "N" << int(Quantity) << 1 << 3 << 2 << int(Department)
                                                << false << false;
        // A line marked Y starts with Amount locked, yet the cursor lands on Amount and the column
        // must come back open.
        QTest::newRow("typed amount opens") << "PA" << "Y" << int(Quantity) << 1 << 1 << 1 << int(Amount) << false
                                            << true;
        // A doctor's fee skips Code and Type: from Department the cursor goes straight to Amount
        // on the same row.
        QTest::newRow("fee from the department") << "MD" << "N" << int(Department) << 2 << 2 << 2 << int(Amount)
                                                 << false << true;
        QTest::newRow("fee from the code") << "MD" << "N" << int(Code) << 2 << 2 << 2 << int(Amount) << false << true;
        // Type on an MD line that is the last row goes to a new row 3, and the Amount column is
        // left open.
        QTest::newRow("fee from the type") << "MD" << "N" << int(Type) << 2 << 2 << 3 << int(Department) << true
                                           << true;
        // Amount on row 2 of four moves to row 3's Department with no new row.
        QTest::newRow("fee from the amount") << "MD" << "N" << int(Amount) << 2 << 4 << 3 << int(Department) << false
                                             << true;
    }
    void nextCellRules() {
        QFETCH(QString, dept);
        QFETCH(QString, openAmount);
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(int, lastRow);
        QFETCH(int, nextRow);
        QFETCH(int, nextCol);
        QFETCH(bool, addRow);
        QFETCH(bool, amountOpen);
        AssessmentLine line = lineOf(dept, QString(), QString(), QString());
        // Only the literal "Y" is stored; "open" and "N" both store "N", so the "open" row tests
        // the column lock alone.
        line[OpenAmount] = openAmount == u"Y" ? openAmount : QStringLiteral("N");
        QVector<bool> locked = initialTables().locked;
        // Amount starts locked on every row but "open"; nextCell gets this vector and may unlock
        // it, which the last check reads back.
        locked[Amount] = openAmount != u"open";
        const NextCell next = nextCell(line, row, col, lastRow, locked);
        QCOMPARE(next.row, nextRow);
        QCOMPARE(next.col, nextCol);
        QCOMPARE(next.addRow, addRow);
        // Compares the lock after the call, so rows that began locked and expect true prove
        // nextCell opened the Amount column.
        QCOMPARE(!locked[Amount], amountOpen);
    }

    // The price of an exam: the site's rate, then socialized pricing, then HMO socialized pricing.
    void examPrices_data() {
        // setting raises at most one HospitalSettings flag: G, ER, SOC or HMO, or none when empty.
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("roomClass");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("erVisit");
        QTest::addColumn<bool>("chargePlan");
        QTest::addColumn<bool>("inICU");
        QTest::addColumn<double>("price");
        // A CASH walk-in in class A takes RateA, 100.
        QTest::newRow("walk-in: class A") << "DEMO" << "CASH" << "A" << "" << "" << false << false << false << 100.0;
        QTest::newRow("in-patient class C") << "DEMO" << "250103" << "C" << "" << "" << false << false << false << 120.0;
        // Class H gives 0 even though the exam's RateH is 125: with no charge plan, class H prices
        // nothing.
        QTest::newRow("in-patient class H: nothing") << "DEMO" << "250103" << "H" << "" << "" << false << false
                                                     << false << 0.0;
        // An out-patient number takes RateA, 100, whatever its room class D.
        QTest::newRow("out-patient: rate A") << "DEMO" << "310201B" << "D" << "" << "" << false << false << false
                                             << 100.0;
        // With the G setting, RateG, 105, overrides the class C rate of 120.
        QTest::newRow("rate G for every patient") << "DEMO" << "250103" << "C" << "" << "G" << false << false << false
                                                  << 105.0;
        // At the ZAQ site, station NUR takes RateE, 145, over class A.
        QTest::newRow("ZAQ in-patient at NUR: rate E") << "ZAQ" << "250103" << "A" << "NUR" << "" << false << false
                                                       << false << 145.0;
        // A ZAQ ward station falls back to the room class: B gives 110.
        QTest::newRow("ZAQ in-patient on a ward: class") << "ZAQ" << "250103" << "B" << "2W" << "" << false << false
                                                         << false << 110.0;
        // A ZAQ out-patient gets 0 when the ER setting is off.
        QTest::newRow("ZAQ out-patient without ER rates") << "ZAQ" << "310201B" << "A" << "" << "" << false << false
                                                          << false << 0.0;
        // The erVisit answer is true, so the price comes from erRate, 333.333, rounded to 333.33
        // rather than RateI's 115.
        QTest::newRow("ZAQ ER visit: rate I to the cent") << "ZAQ" << "310202B" << "A" << "" << "ER" << true << false
                                                          << false << 333.33;
        // A charge plan gives RateH, 125, even with the ER setting on and no ER visit.
        QTest::newRow("ZAQ charge plan: rate H") << "ZAQ" << "310203B" << "A" << "" << "ER" << false << true << false
                                                 << 125.0;
        // With hospital A socialized pricing an out-patient still gets RateA, 100, not class C's
        // 120.
        QTest::newRow("hospital A socialized: out-patient A") << "DEMO" << "310201B" << "C" << "" << "SOC" << false
                                                              << false << false << 100.0;
        // HMO socialized pricing consults the ER answers by itself: 333.33 with no ER setting
        // raised.
        QTest::newRow("HMO socialized: ER out-patient") << "DEMO" << "310202B" << "A" << "" << "HMO" << true << false
                                                        << false << 333.33;
        QTest::newRow("HMO socialized: out-patient without ER") << "DEMO" << "310201B" << "A" << "" << "HMO" << false
                                                                << false << false << 100.0;
        // inICU true takes icuRate's 444 over class D's 130.
        QTest::newRow("HMO socialized: in-patient in CCU") << "DEMO" << "250114" << "D" << "" << "HMO" << false
                                                           << false << true << 444.0;
        // An HMO in-patient outside the ICU keeps the class rate: B gives 110.
        QTest::newRow("HMO socialized: in-patient on a ward") << "DEMO" << "250101" << "B" << "" << "HMO" << false
                                                              << false << false << 110.0;
    }
    void examPrices() {
        QFETCH(QString, site);
        QFETCH(QString, idNum);
        QFETCH(QString, roomClass);
        QFETCH(QString, station);
        QFETCH(QString, setting);
        QFETCH(bool, erVisit);
        QFETCH(bool, chargePlan);
        QFETCH(bool, inICU);
        QFETCH(double, price);
        // Settings start from their defaults; only ClientName and the one flag the row names are
        // changed.
        HospitalSettings s;
        s.ClientName = site;
        s.IsAllowAssessmentRateG = setting == u"G";
        s.isAllowERRate = setting == u"ER";
        s.AllowHospitalASocializedPricing = setting == u"SOC";
        s.AllowHMOSocializedPricing = setting == u"HMO";
        // Aggregate order matters here: erVisit, chargePlan, inICU.
        const Answers answers{erVisit, chargePlan, inICU};
        // QCOMPARE on doubles compares fuzzily, but a three-decimal 333.333 would still not pass
        // as 333.33.
        QCOMPARE(examPrice(exam(), {idNum, roomClass, station}, s, answers.ask()), price);
    }

    // The type editor changes a line's Type and nothing else: an exam keeps its price (the holiday rate
    // included) and amount, a doctor's fee its fee.
    void typeChangeKeepsThePrice_data() {
        // dept picks an exam (PA), medicine (PH) or doctor's fee (MD) line; type is the value the
        // editor sets.
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("type");
        QTest::newRow("STAT exam") << "PA" << "STAT";
        QTest::newRow("routine exam") << "PA" << "ROUTINE";
        QTest::newRow("STAT medicine") << "PH" << "STAT";
        QTest::newRow("doctor's fee") << "MD" << "ROUTINE";
        // An empty type is set as given, clearing the cell and changing nothing else.
        QTest::newRow("no type") << "PA" << "";
    }
    void typeChangeKeepsThePrice() {
        QFETCH(QString, dept);
        QFETCH(QString, type);
        // A fee line carries only its 500.00 amount; other lines are 2 at 1812.50 for 3625.00.
        AssessmentLine line = dept == u"MD" ? lineOf(dept, QString(), QString(), QStringLiteral("500.00"))
                                            : lineOf(dept, QStringLiteral("1812.50"), QStringLiteral("2"),
                                                     QStringLiteral("3625.00"));
        // RoutinePrice 1450.00 below Price 1812.50 (1450 raised by 25 percent) marks a
        // holiday-priced line, so withType must not reset Price to the routine one.
        line[RoutinePrice] = QStringLiteral("1450.00");
        line[Type] = QStringLiteral("STAT");
        // expected differs from line only in Type, and toCells compares every cell, so any other
        // cell withType touches fails.
        AssessmentLine expected = line;
        expected[Type] = type;
        QCOMPARE(withType(line, type).toCells(), expected.toCells());
    }

    // typeForKey ignores case ('s' gives STAT, 'R' ROUTINE) and refuses other letters; filterKey
    // depends on the column: 1 upper-cases letters, 2 refuses letters but passes '-' and '.', 3
    // passes keys as typed.
    void keys() {
        QCOMPARE(typeForKey(u's'), std::optional<QString>(QStringLiteral("STAT")));
        QCOMPARE(typeForKey(u'R'), std::optional<QString>(QStringLiteral("ROUTINE")));
        QCOMPARE(typeForKey(u'x'), std::nullopt);
        using cashpatients::FlexEntryGrid;
        QCOMPARE(FlexEntryGrid::filterKey(1, u'a'), std::optional<QChar>(u'A'));
        QCOMPARE(FlexEntryGrid::filterKey(2, u'a'), std::nullopt);
        QCOMPARE(FlexEntryGrid::filterKey(2, u'-'), std::optional<QChar>(u'-'));
        QCOMPARE(FlexEntryGrid::filterKey(2, u'.'), std::optional<QChar>(u'.'));
        QCOMPARE(FlexEntryGrid::filterKey(3, u'a'), std::optional<QChar>(u'a'));
    }

    // The holiday rate raises an exam once, on the price it has, times the quantity and raised by the
    // surcharge and the mark-up in force; other lines are left.
    void holidayRate() {
        // No quantity is taken as one: at 20 percent, 100.00 becomes 120.00 for both price and
        // amount.
        AssessmentLine exam = lineOf("PA", "100.00", "", "");
        exam[RoutinePrice] = QStringLiteral("100.00");
        // applyHolidayRate returns true when it raised the line; the line also gets Type ROUTINE
        // and keeps its RoutinePrice of 100.00.
        QVERIFY(applyHolidayRate(exam, 20, {}));
        QCOMPARE(exam[Price], QStringLiteral("120.00"));
        QCOMPARE(exam[Amount], QStringLiteral("120.00"));
        QCOMPARE(exam[Type], QStringLiteral("ROUTINE"));
        QCOMPARE(exam[RoutinePrice], QStringLiteral("100.00"));
        // The raised price times the quantity: 100 x 1.25 = 125, x 3 = 375.00.
        AssessmentLine three = lineOf("PA", "100.00", "3", "300.00");
        QVERIFY(applyHolidayRate(three, 25, {}));
        QCOMPARE(three[Amount], QStringLiteral("375.00"));
        // The old amount 286.00 is 200 raised by 30 then 10 percent; after the holiday rate, 125 x
        // 2 = 250, x 1.3 = 325, x 1.1 = 357.50.
        AssessmentLine raised = lineOf("PA", "100.00", "2", "286.00");
        QVERIFY(applyHolidayRate(raised, 25, {30, 10}));
        QCOMPARE(raised[Price], QStringLiteral("125.00"));
        QCOMPARE(raised[Amount], QStringLiteral("357.50"));
        // A medicine line is not an exam: the call returns false and the price stays 32.00.
        AssessmentLine medicine = lineOf("PH", "32.00", "1", "32.00");
        QVERIFY(!applyHolidayRate(medicine, 20, {}));
        QCOMPARE(medicine[Price], QStringLiteral("32.00"));
    }

    // Surcharges and the mark-up work from a line's own amount: quantity x price, or the amount typed by hand
    // (an open-amount exam, a doctor's fee). A surcharge raises every line that has an amount and sets its
    // type; the mark-up raises a doctor's fee by 30 percent, any other line by the percent picked; unticked,
    // every line is back to its own amount.
    void surchargesAndMarkup() {
        // A hand-typed line: TypedAmount holds the typed amount, and OpenAmount is Y for an exam
        // and N for a doctor's fee.
        const auto typed = [](const QString& dept, const QString& price, const QString& quantity,
                              const QString& amount) {
            AssessmentLine l = lineOf(dept, price, quantity, amount);
            l[TypedAmount] = amount;
            l[OpenAmount] = dept == u"MD" ? QStringLiteral("N") : QStringLiteral("Y");
            return l;
        };
        // An exam at 2 x 100, a typed 500 fee, a medicine with no amount, and an open-amount exam
        // whose typed 1000 ignores its 380 price.
        AssessmentLines lines{lineOf("PA", "100.00", "2", "200.00"), typed("MD", "", "", "500.00"),
                              lineOf("PH", "32.00", "1", ""), typed("PA", "380.00", "1", "1000.00")};
        // 30 percent raises 200 to 260, 500 to 650 and the typed 1000 to 1300; the total returned
        // is their sum, 2210.
        QCOMPARE(applySurcharge(lines, 30, QStringLiteral("STAT")), 260.0 + 650.0 + 1300.0);
        QCOMPARE(lines[0][Amount], QStringLiteral("260.00"));
        QCOMPARE(lines[0][Type], QStringLiteral("STAT"));
        QCOMPARE(lines[1][Amount], QStringLiteral("650.00"));
        QCOMPARE(lines[1][Type], QStringLiteral("STAT"));
        // A line with no amount gets no surcharge and keeps its empty Amount.
        QCOMPARE(lines[2][Amount], QString());
        QCOMPARE(lines[3][Amount], QStringLiteral("1300.00"));
        // A 0 percent surcharge with the default type brings each line back to its own amount,
        // 1700 in all, the open exam to 1000 again.
        QCOMPARE(applySurcharge(lines, 0), 200.0 + 500.0 + 1000.0);
        QCOMPARE(lines[3][Amount], QStringLiteral("1000.00"));
        // timerPercent gives 50 when both flags are set, 30 for the second alone, and nothing when
        // neither is.
        QCOMPARE(timerPercent(true, true), std::optional<double>(50));
        QCOMPARE(timerPercent(false, true), std::optional<double>(30));
        QCOMPARE(timerPercent(false, false), std::nullopt);

        // An exam 3 x 100, a priced fee of 500, a typed fee of 400, an open exam typed at 1000
        // over a 320 price, and an empty line.
        AssessmentLines marked{lineOf("PA", "100.00", "3", "300.00"), lineOf("MD", "500.00", "1", "500.00"),
                               typed("MD", "", "", "400.00"), typed("PA", "320.00", "1", "1000.00"),
                               AssessmentLine{}};
        // At 10 percent: 300 to 330, each fee by 30 percent (500 to 650, 400 to 520), 1000 to
        // 1100; the empty line adds nothing, 2600 in all.
        QCOMPARE(applyMarkup(marked, 10), 330.0 + 650.0 + 520.0 + 1100.0);
        QCOMPARE(marked[0][Amount], QStringLiteral("330.00"));
        QCOMPARE(marked[1][Amount], QStringLiteral("650.00"));
        QCOMPARE(marked[2][Amount], QStringLiteral("520.00"));
        QCOMPARE(marked[3][Amount], QStringLiteral("1100.00"));
        QCOMPARE(marked[4][Amount], QString());
        // removeMarkup restores each line's own amount and returns 2200.
        QCOMPARE(removeMarkup(marked), 300.0 + 500.0 + 400.0 + 1000.0);
        QCOMPARE(marked[0][Amount], QStringLiteral("300.00"));
        QCOMPARE(marked[1][Amount], QStringLiteral("500.00"));
        QCOMPARE(marked[2][Amount], QStringLiteral("400.00"));
        QCOMPARE(marked[3][Amount], QStringLiteral("1000.00"));
    }

    // The checks of Save and Print, in their order.
    void entryChecks_data() {
        // The doctor's code and name from the header, and the single line's cells.
        QTest::addColumn<QString>("doctorId");
        QTest::addColumn<QString>("doctor");
        QTest::addColumn<QStringList>("cells"); // Department, Code, Particular, the item it was priced for
        QTest::addColumn<QString>("text");
        // Neither doctor code nor name: the doctor check comes first and stops there.
        QTest::newRow("no doctor") << "" << "" << QStringList{"PA", "PA001", "ABG"}
                                   << "Incomplete Data. Enter requesting doctor.";
        // A doctor's name with no code passes the doctor check, and the line is priced for what it
        // holds.
        QTest::newRow("the name only passes") << "" << "DR. X" << QStringList{"PA", "PA001", "ABG"} << "";
        // A code of "0" with no name passes too.
        QTest::newRow("the code only passes") << "0" << "" << QStringList{"PA", "PA001", "ABG"} << "";
        // A department of one blank counts as none: a particular without department or code gets
        // the general message.
        QTest::newRow("a particular alone") << "D101" << "" << QStringList{" ", "", "ABG"}
                                            << "Please check your entry for Department Code and Item Code.";
        // A code with no department names the department as missing.
        QTest::newRow("a code without department") << "D101" << "" << QStringList{"", "PA001", ""}
                                                   << "Department Code is Missing. Please check your entry.";
        // A blank code under a department names the item code as missing.
        QTest::newRow("a department without code") << "D101" << "" << QStringList{"PA", " ", "ABG"}
                                                   << "Item Code is Missing. Please check your entry.";
        // A fourth cell that is empty means the line was never priced, so the typed code is
        // reported as not found.
        QTest::newRow("a code not found") << "D101" << "" << QStringList{"PA", "ZZ999", "", ""}
                                          << "Item Code ZZ999 was not found. Please check your entry.";
        // The line was priced for PA001 but PA004 now stands in the cell: the message names the
        // code as typed.
        QTest::newRow("a code typed over") << "D101" << "" << QStringList{"PA", "PA004", "ABG", "PA PA001"}
                                           << "Item Code PA004 was not found. Please check your entry.";
        // The code matches the priced item but the department was changed to PH, so the pair no
        // longer matches.
        QTest::newRow("another department") << "D101" << "" << QStringList{"PH", "PA001", "ABG", "PA PA001"}
                                            << "Item Code PA001 was not found. Please check your entry.";
    }
    void entryChecks() {
        QFETCH(QString, doctorId);
        QFETCH(QString, doctor);
        QFETCH(QStringList, cells);
        QFETCH(QString, text);
        AssessmentLine line;
        line[Department] = cells[0];
        line[Code] = cells[1];
        line[Particular] = cells[2];
        // With three cells the line is priced for what it holds, through pricedItem; a fourth cell
        // gives the stale or empty priced item.
        line[PricedItem] = cells.size() > 3 ? cells[3] : pricedItem(line);
        const auto problem = entryProblem(doctorId, doctor, {line});
        // No problem maps to an empty text, so the passing rows compare against "".
        QCOMPARE(problem ? problem->message.text : QString(), text);
        // A problem that sends focus to the doctor's code must be titled "Message".
        if (problem && problem->focus == Focus::DoctorCode)
            QCOMPARE(problem->message.title, QStringLiteral("Message"));
    }

    void saveChecks() {
        // All three parts empty: the last name is asked for.
        QCOMPARE(nameProblem(patientName(QString(), QString(), QString()))->message.text,
                 QStringLiteral("Please enter the patient's lastname."));
        // A last name alone is enough.
        QVERIFY(!nameProblem(patientName(QStringLiteral("CORPUZ"), QString(), QString())));
        // patientName trims each part and joins them as "last, first middle".
        QCOMPARE(patientName(QStringLiteral(" CORPUZ "), QStringLiteral("MARK"), QStringLiteral(" DE GUZMAN")),
                 QStringLiteral("CORPUZ, MARK DE GUZMAN"));
        // A line with a department but its code cleared is refused for its item.
        AssessmentLine noCode = lineOf("PA", "", "", "");
        noCode[Code].clear();
        QCOMPARE(lineProblem({noCode})->message.text, QStringLiteral("itemid not entered"));
        // A quantity of 0 is refused, naming the exam from its Particular, under the title
        // "Assessment".
        AssessmentLine zero = lineOf("PA", "1450.00", "0", "0.00");
        zero[Particular] = QStringLiteral("ARTERIAL BLOOD GAS (ABG)");
        // The empty line first is skipped; the zero-quantity line after it is the one refused.
        const auto refused = lineProblem({AssessmentLine{}, zero});
        QCOMPARE(refused->message.text, QStringLiteral("Please enter the quantity for the exam ARTERIAL BLOOD GAS (ABG)."));
        QCOMPARE(refused->message.title, QStringLiteral("Assessment"));
        // An empty line after a complete one raises nothing.
        QVERIFY(!lineProblem({lineOf("PA", "1450.00", "1", "1450.00"), AssessmentLine{}}));
        // An exam priced without a quantity (the holiday rate shows its amount at once) is no line to save; a
        // doctor's fee has none.
        AssessmentLine noQuantity = lineOf("PA", "1812.50", "", "1812.50");
        // The quantity message names the exam even though the line has an amount.
        noQuantity[Particular] = QStringLiteral("ARTERIAL BLOOD GAS (ABG)");
        QCOMPARE(lineProblem({noQuantity})->message.text,
                 QStringLiteral("Please enter the quantity for the exam ARTERIAL BLOOD GAS (ABG)."));
        // A fee with only an amount passes without a quantity.
        QVERIFY(!lineProblem({lineOf("MD", "", "", "500.00")}));
    }

    // The values an assessment line is saved and printed with.
    void savedAndPrintedValues() {
        // A STAT exam priced at 1885.00 over a routine 1450.00, two of them for 3770.00.
        AssessmentLine line = lineOf("PA", "1885.00", "2", "3770.00");
        line[Type] = QStringLiteral("STAT");
        line[Particular] = QStringLiteral("ARTERIAL BLOOD GAS (ABG)");
        line[RoutinePrice] = QStringLiteral("1450.00");
        // The patient name is joined with an empty middle part, and the blanks around the next
        // three values are trimmed.
        const AssessmentHeader h{"CORPUZ", "MARK", "", " CASH ", " W1003 ", " 0 ", "DR. OUTSIDE"};
        // The saved row keeps "CORPUZ, MARK " with its trailing blank, puts the trimmed header
        // values after the constant "Y", and ends with the routine price as a number, 1450.0, not
        // the 1885.00 charged.
        QCOMPARE(recordValues(h, line, "03/16/2026", "1001", "PA3005"),
                 (QVariantList{"", "CORPUZ, MARK ", "03/16/2026", "PA", "PA001", "2", "3770.00", "1001", "PA3005",
                               "CASH", "Y", "0", "W1003", "DR. OUTSIDE", 1450.0}));
        // The slip joins department and code into "PAPA001", and gives quantity, routine price and
        // amount as numbers.
        QCOMPARE(slipValues(line, "1001"), (QVariantList{"PAPA001", "ARTERIAL BLOOD GAS (ABG)", 2.0, 1450.0, 3770.0,
                                                         "1001"}));
        QCOMPARE(saveAuditText("CORPUZ", "PA3005", "PA001"),
                 QStringLiteral("Save Assessment for Patient: CORPUZ( PA3005 - PA001 ) "));
        QCOMPARE(printAuditText("CORPUZ", "PA3005"),
                 QStringLiteral("Save/Print Assessment for Patient: CORPUZ( PA3005 ) "));
        // An assessment number is "PA" followed by the counter.
        QCOMPARE(assessmentNumber(57), QStringLiteral("PA57"));
        // Both the saved and the printed lines skip the empty line at index 1 and keep the fee at
        // index 2.
        const AssessmentLines lines{line, AssessmentLine{}, lineOf("MD", "", "", "500.00")};
        QCOMPARE(savedLines(lines), (QList<int>{0, 2}));
        QCOMPARE(printedLines(lines), (QList<int>{0, 2}));
    }

    // ---- The cash lists and the older cash request ----

    // The state column holds "REVOKED", nothing, or the receipt the cashier stored as it came (another
    // cashier's system stores it in lower case, with trailing blanks): any receipt is paid, as the server's
    // revocation sees it.
    void listStates_data() {
        using listassessment::State;
        // The stored text and the state stateOf must read from it.
        QTest::addColumn<QString>("text");
        QTest::addColumn<State>("state");
        QTest::newRow("receipt") << QStringLiteral("OR-000123") << State::Paid;
        QTest::newRow("short receipt") << QStringLiteral("OR-1") << State::Paid;
        // Lower case and a trailing blank still read as paid.
        QTest::newRow("lower-case receipt") << QStringLiteral("or-778850 ") << State::Paid;
        QTest::newRow("small receipt") << QStringLiteral("or-1") << State::Paid;
        // Only the exact upper-case REVOKED is revoked; the lower-case word counts as a receipt
        // and so as paid.
        QTest::newRow("revoked in small letters") << QStringLiteral("revoked") << State::Paid;
        QTest::newRow("revoked") << QStringLiteral("REVOKED") << State::Revoked;
        // A single blank is open, like an empty cell.
        QTest::newRow("blank") << QStringLiteral(" ") << State::Open;
        QTest::newRow("empty") << QString() << State::Open;
    }

    void listStates() {
        QFETCH(QString, text);
        QFETCH(listassessment::State, state);
        QCOMPARE(listassessment::stateOf(text), state);
        // These two calls ignore the row's data and run on every row; reprintAction trims the
        // number it is given.
        QCOMPARE(listassessment::revokeAuditText("PA3004"), QStringLiteral("Cancel Assessment : PA3004;"));
        QCOMPARE(listassessment::reprintAction(" PA3004 "), QStringLiteral("REPRINT ASSESSMENT PA3004"));
    }

    void pickerRules() {
        // "250110" counts as an admission and "310203B" does not.
        QVERIFY(cashwalkin::isAdmission(QStringLiteral("250110")));
        QVERIFY(!cashwalkin::isAdmission(QStringLiteral("310203B")));
        // refusedInPatient holds only for 1: 0, a null QVariant and no value all pass.
        QVERIFY(cashwalkin::refusedInPatient(QVariant(1)));
        QVERIFY(!cashwalkin::refusedInPatient(QVariant(0)));
        QVERIFY(!cashwalkin::refusedInPatient(QVariant()));
        QVERIFY(!cashwalkin::refusedInPatient(std::nullopt));
        // refusedOutPatient is the other way round: 0 refuses, and 1 or no value passes.
        QVERIFY(cashwalkin::refusedOutPatient(QVariant(0)));
        QVERIFY(!cashwalkin::refusedOutPatient(QVariant(1)));
        QVERIFY(!cashwalkin::refusedOutPatient(std::nullopt));
        // A room with id 210, class B, on station 2W.
        const suite::RoomRecord room{QStringLiteral("210"), QStringLiteral("B"), QStringLiteral("2W")};
        // An admission with a room takes the room's class B.
        QCOMPARE(cashwalkin::roomFor(QStringLiteral("250110"), room).roomClass, QStringLiteral("B"));
        // An admission with no room falls back to class A.
        QCOMPARE(cashwalkin::roomFor(QStringLiteral("250110"), std::nullopt).roomClass, QStringLiteral("A"));
        // A number that is no admission gets no room id even when a room is given.
        QCOMPARE(cashwalkin::roomFor(QStringLiteral("310203B"), room).roomId, QString());
    }

    // surnamePart keeps the text before a comma; without one, the first word; it does not trim, so
    // a leading blank stays.
    void listingRules_data() {
        QTest::addColumn<QString>("payer");
        QTest::addColumn<QString>("surname");
        QTest::newRow("comma") << "DELA CRUZ, MARIA CLARA"
                               << "DELA CRUZ";
        QTest::newRow("no comma") << "CORPUZ MARK"
                                  << "CORPUZ";
        QTest::newRow("one word") << "CORPUZ"
                                  << "CORPUZ";
        QTest::newRow("untrimmed") << " CORPUZ, M"
                                   << " CORPUZ";
    }
    void listingRules() {
        QFETCH(QString, payer);
        QFETCH(QString, surname);
        QCOMPARE(cashpatient::surnamePart(payer), surname);
    }

    // The one receipt test of every window that tells an official receipt from another reference.
    void officialReceipts_data() {
        // Every row goes through charging::isOfficialReceipt alone.
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("receipt");
        QTest::newRow("receipt") << "OR-778845" << true;
        // A receipt another system stored in lower case, or in mixed case, is a receipt all the same.
        QTest::newRow("lower case") << "or-778845" << true;
        QTest::newRow("mixed case") << "Or-778845" << true;
        // Blanks after the receipt are allowed, but one before it is not.
        QTest::newRow("blanks after it, as a fixed-width column holds it") << "or-778845 " << true;
        QTest::newRow("a blank typed before it") << " OR-778845" << false;
        QTest::newRow("blanks only") << "   " << false;
        QTest::newRow("two blanks") << "  " << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("null") << QString() << false;
        // A lone "O", an older slip, a CS- reference and a slip beginning with O are all refused.
        QTest::newRow("the first letter only") << "O" << false;
        QTest::newRow("an older slip") << "C1221R" << false;
        QTest::newRow("another payment") << "CS-5001" << false;
        QTest::newRow("a slip that begins with O") << "O1250PA" << false;
    }
    void officialReceipts() {
        QFETCH(QString, reference);
        QFETCH(bool, receipt);
        QCOMPARE(charging::isOfficialReceipt(reference), receipt);
    }

    // The older cash request's option and line rules.
    void requestRules() {
        using namespace cashrequest;
        // civilOption turns "2" into option 2 and gives -1 for "7".
        QCOMPARE(civilOption(QStringLiteral("2")), 2);
        QCOMPARE(civilOption(QStringLiteral("7")), -1);
        // sexOption gives 0 only for an upper-case M; lower-case "m" and an empty value give 1.
        QCOMPARE(sexOption(QStringLiteral("M")), 0);
        QCOMPARE(sexOption(QStringLiteral("m")), 1);
        QCOMPARE(sexOption(QString()), 1);
        // Line fields in order: an unused first one, department, code, exam, price, quantity,
        // amount, then two more.
        const RequestLine empty{"", "", "", "", "", "", "", "", ""};
        const RequestLine noCode{"", "PA", "", "PEAK FLOW", "350.00", "1", "350.00", "A", ""};
        const RequestLine zero{"", "PA", "PA004", "PEAK FLOW ", "0.00", "1", "0.00", "A", ""};
        // An all-empty line is no entry; a department and an exam without a code are enough to
        // count.
        QVERIFY(!hasEntries({empty}));
        QVERIFY(hasEntries({noCode}));
        // zeroAmountLine gives the index of the first line whose amount is zero: 1, since the
        // first line is 350.00.
        QCOMPARE(zeroAmountLine({noCode, zero}), std::optional<int>(1));
        // missingCodeLine likewise gives index 1, the line without a code.
        QCOMPARE(missingCodeLine({zero, noCode}), std::optional<int>(1));
        // The exam is quoted as written; in quantityMessage below, "PEAK FLOW " loses its trailing
        // blank.
        QCOMPARE(missingCodeMessage(noCode),
                 QStringLiteral("Item Code is Missing for the exam 'PEAK FLOW'. Please check your entry."));
        const RequestLine fee{"", "MD", "D101", "(PF) DR. SANTIAGO", "", "", "500.00", "", ""};
        const RequestLine other{"", "PH", "10001", "VENTOLIN", "32.00", "1", "32.00", "", ""};
        // With false, the PEAK FLOW line with a code and the doctor's fee are kept, and the
        // codeless line and the PH line are left out; with true the fee drops too.
        QCOMPARE(requestedLines({zero, noCode, fee, other}, false), (QList<int>{0, 2}));
        QCOMPARE(requestedLines({zero, noCode, fee, other}, true), (QList<int>{0}));
        QCOMPARE(quantityMessage(zero), QStringLiteral("Please indicate the quantity for the exam 'PEAK FLOW'."));
        // A walk-in row of twelve values turned into the request's patient.
        const cashrequest::RequestPatient p = cashpatient::fromWalkInRow(
            {"W1003", "CASH", "CORPUZ", "MARK", "DE GUZMAN", "2 ANONAS ST.", "BRGY. 630", "STA. CRUZ, MANILA",
             "2001-10-10", "24", "1", "M"});
        // The stored date 2001-10-10 is shown as 10/10/2001.
        QCOMPARE(p.txtBirth, QStringLiteral("10/10/2001"));
        // A walk-in is given room "OPD".
        QCOMPARE(p.txtRoomNo, QStringLiteral("OPD"));
        // Price and amount are formatted to two decimals and the quantity with none: 280 becomes
        // "280.00", 2.0 becomes "2".
        QCOMPARE(cashpatient::paidExamRow("PA", "PA005", "NEB", 280, 2.0, 560, "A"),
                 (QStringList{"PA", "PA005", "NEB", "280.00", "2", "560.00", "A"}));
    }

    // A request line takes a paid line of its item: the patient's, as it was paid, not requested yet (the
    // first such); otherwise the refusal names why.
    void claimingAPaidLine_data() {
        QTest::addColumn<QStringList>("line");     // Department, Code, Exam, Quantity, Amount
        QTest::addColumn<QStringList>("paid");     // per paid line: hospital number|quantity|amount|requested
        QTest::addColumn<int>("claimed");
        QTest::addColumn<QString>("refusal");
        // The request: two nebulizations for 560.00 under PA005.
        const QStringList exam{"PA", "PA005", "NEBULIZATION", "2", "560.00"};
        QTest::newRow("as paid") << exam << QStringList{"W1003|2|560|"} << 0 << "";
        // The first paid line is already requested, so the second, index 1, is claimed.
        QTest::newRow("the first not requested") << exam << QStringList{"W1003|2|560|y", "W1003|2|560|"} << 1 << "";
        // No paid line at all: no claim, and the refusal names the item and the receipt.
        QTest::newRow("no such item") << exam << QStringList{} << -1
                                      << "NEBULIZATION is not an item of the payment OR-1.";
        // The only matching line is already requested.
        QTest::newRow("requested") << exam << QStringList{"W1003|2|560|y"} << -1
                                   << "NEBULIZATION of the payment OR-1 is already requested.";
        // A quantity of 3 against the paid 2 is refused, as is an amount of 2.00 against 560
        // below.
        QTest::newRow("a quantity not paid") << QStringList{"PA", "PA005", "NEBULIZATION", "3", "560.00"}
                                             << QStringList{"W1003|2|560|"} << -1
                                             << "NEBULIZATION is requested as it was paid under OR-1: its quantity "
                                                "and amount are the payment's.";
        QTest::newRow("an amount not paid") << QStringList{"PA", "PA005", "NEBULIZATION", "2", "2.00"}
                                            << QStringList{"W1003|2|560|"} << -1
                                            << "NEBULIZATION is requested as it was paid under OR-1: its quantity "
                                               "and amount are the payment's.";
        // A paid line for W1001 is refused for the W1003 the claim is made for.
        QTest::newRow("another patient's") << exam << QStringList{"W1001|2|560|"} << -1
                                           << "The payment OR-1 was made for another patient: request it for the "
                                              "patient who paid.";
        // A fee paid with no quantity is claimed by a request with none, and "w1003" in lower case
        // still matches W1003.
        QTest::newRow("a fee has no quantity") << QStringList{"MD", "D101", "(PF) DR. SANTIAGO", "", "500.00"}
                                               << QStringList{"w1003||500|"} << 0 << "";
    }
    void claimingAPaidLine() {
        QFETCH(QStringList, line);
        QFETCH(QStringList, paid);
        QFETCH(int, claimed);
        QFETCH(QString, refusal);
        using namespace cashrequest;
        // Price and the last two fields stay empty; only department, code, exam, quantity and
        // amount are compared.
        const RequestLine request{"", line[0], line[1], line[2], "", line[3], line[4], "", ""};
        QList<PaidLine> lines;
        for (const QString& p : paid) {
            // split keeps empty parts, so "W1003|2|560|" still gives four fields; an empty
            // quantity becomes a null QVariant, a non-empty last field means already requested.
            const QStringList f = p.split(u'|');
            lines << PaidLine{f[0], f[1].isEmpty() ? QVariant() : QVariant(f[1].toDouble()), f[2].toDouble(),
                              !f[3].isEmpty()};
        }
        // Claims against receipt OR-1 for patient W1003, the names the refusal texts carry.
        const Claim claim = claimPaidLine(request, lines, QStringLiteral("OR-1"), QStringLiteral("W1003"));
        // value_or(-1) maps a refused claim to the -1 of the rows.
        QCOMPARE(claim.line.value_or(-1), claimed);
        QCOMPARE(claim.refusal, refusal);
    }

    // The early grid: eight items, the name passed over, no row after the eighth.
    void earlyGrid() {
        namespace e = earlyassessment;
        // The early grid's lock vector, passed to each nextCell call.
        const QVector<bool> locked = e::lockedColumns();
        // From ExamCode the cursor goes to ExamPrice, and from Quantity to Amount.
        QCOMPARE(e::nextCell(1, e::ExamCode, locked)->col, int(e::ExamPrice));
        QCOMPARE(e::nextCell(1, e::Quantity, locked)->col, int(e::Amount));
        // From Amount the cursor wraps to the next row's ExamCode.
        QCOMPARE(e::nextCell(1, e::Amount, locked)->row, 2);
        QCOMPARE(e::nextCell(1, e::Amount, locked)->col, int(e::ExamCode));
        // On the last item row, Amount gives no next cell at all.
        QVERIFY(!e::nextCell(e::kItemRows, e::Amount, locked));
        // 280.00 x 3 gives "840.00".
        QCOMPARE(e::rowAmount(QStringLiteral("280.00"), QStringLiteral("3")), QStringLiteral("840.00"));
        // The total drops thousands commas and skips empty cells: 840 + 1250 = "2090.00".
        QCOMPARE(e::total({"840.00", "1,250.00", ""}), QStringLiteral("2090.00"));
        // A comma is removed and the cents padded: "1,250.5" becomes "1250.50".
        QCOMPARE(e::formatted(QStringLiteral("1,250.5")), QStringLiteral("1250.50"));
    }
};

// QTEST_GUILESS_MAIN runs every private slot under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestCashRules)
#include "test_cashrules.moc"
