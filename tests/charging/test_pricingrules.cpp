// The pricing rules as plain functions: the line amount, duplicates, surcharges, markup and holiday rate,
// and the price cascades of the in-patient and out-patient windows.

#include "charging/pricingrules.h"
#include "platform/compat/money.h"

#include <QTest>

using namespace charging;

namespace {

// Builds a ChargeLine keyed by the column constants; when amount is left out, Amount stays a null
// QString, which the rules read as a line with no amount.
ChargeLine line(const QString& dept, const QString& code, const QString& price, const QString& quantity,
                const QString& amount = QString()) {
    ChargeLine l;
    l[Dept] = dept;
    l[Code] = code;
    l[Price] = price;
    l[Quantity] = quantity;
    l[Amount] = amount;
    return l;
}

// Rates that tell every column apart.
ExamRates rates() {
    // Each column gets a value no other column has, so a price shows which column was chosen;
    // RateA and RateH are the exception here, and tests that need them apart change one of them.
    ExamRates r;
    r.RateA = 100;
    r.RateB = 110;
    r.RateC = 120;
    r.RateD = 130;
    r.RateE = 140;
    r.RateF = 80;
    r.RateG = 105;
    r.RateH = 100;
    r.RateI = 115;
    r.Outpatient = 99;
    // HMORate runs by letter: A 200, C 202, D 203, H 207, I 208, J 209.
    for (std::size_t i = 0; i < r.HMORate.size(); ++i)
        r.HMORate[i] = 200 + double(i); // A 200 ... J 209
    r.ICURate = 300;
    r.HMOICURate = 400;
    return r;
}

// "velanto international icu hmosocial hmoall hospitala hmorate errate"
HospitalSettings settingsOf(const QString& site, const QString& switches) {
    // Each word in switches turns on one setting; a word the code does not test for is ignored,
    // and an empty string turns all of them off.
    HospitalSettings s;
    s.ClientName = site;
    const QStringList on = switches.split(u' ', Qt::SkipEmptyParts);
    s.IsVelanto = on.contains(u"velanto");
    s.IsInterNationalRate = on.contains(u"international");
    s.isAllowICURate = on.contains(u"icu");
    s.AllowHMOSocializedPricing = on.contains(u"hmosocial");
    s.IsAllowHMOPriceToAllPatients = on.contains(u"hmoall");
    s.AllowHospitalASocializedPricing = on.contains(u"hospitala");
    s.isAllowHMORate = on.contains(u"hmorate");
    s.isAllowERRate = on.contains(u"errate");
    return s;
}

// "hmo icu foundation international checkifhmo er plan"
PatientFacts factsOf(const QString& type, const QString& letter, const QString& flags, const QString& account = {},
                     double markup = 0) {
    // Flag words work as in settingsOf; "windowhmo" sets WindowIsHmo to "Y", and without it
    // WindowIsHmo is left null.
    PatientFacts f;
    const QStringList on = flags.split(u' ', Qt::SkipEmptyParts);
    f.PatientType = type;
    f.RoomClassLetter = letter;
    f.HMO = on.contains(u"hmo");
    f.InICU = on.contains(u"icu");
    f.Foundation = on.contains(u"foundation");
    f.International = on.contains(u"international");
    f.CheckIfHMO = on.contains(u"checkifhmo");
    f.ERVisit = on.contains(u"er");
    f.ChargePlan = on.contains(u"plan");
    f.WindowIsHmo = on.contains(u"windowhmo") ? QStringLiteral("Y") : QString();
    f.MarkupAccountNum = account;
    f.CompanyMarkup = markup;
    return f;
}

} // namespace

class TestPricingRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lineAmount_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<double>("amount");
        const auto row = [](const char* rowName, const char* price, const char* quantity, double amount) {
            QTest::newRow(rowName) << QString::fromUtf8(price) << QString::fromUtf8(quantity) << amount;
        };
        // The price is multiplied by the quantity: 150.00 × 1 = 150.00.
        row("one", "150.00", "1", 150.0);
        // A quantity that is zero, negative, empty or not a number is charged as one unit.
        row("zero charges one", "150.00", "0", 150.0);
        row("negative charges one", "150.00", "-1", 150.0);
        row("empty charges one", "150.00", "", 150.0);
        row("letters charge one", "150.00", "abc", 150.0);
        // A fractional quantity rounds half to even: 2.5 gives 2 (300.00) and 3.5 gives 4
        // (600.00).
        row("2.5 rounds to 2", "150.00", "2.5", 300.0);
        row("3.5 rounds to 4", "150.00", "3.5", 600.0);
        // A grouped price is parsed: 1,250.50 × 2 = 2501.00; a price that is not a number reads 0.
        row("grouped price", "1,250.50", "2", 2501.0);
        row("price of letters is 0", "abc", "2", 0.0);
        // The product is rounded, not the price: 33.335 × 3 = 100.005, which comes to 100.01.
        row("to the cent", "33.335", "3", 100.01);
    }
    void lineAmount() {
        QFETCH(QString, price);
        QFETCH(QString, quantity);
        QFETCH(double, amount);
        QCOMPARE(ComputeLineAmount(line(QStringLiteral("PA"), QStringLiteral("PA001"), price, quantity)), amount);
    }

    void duplicates_data() {
        QTest::addColumn<QStringList>("codes"); // "DEPT:CODE" per line
        QTest::addColumn<int>("editing");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("duplicate");
        const auto row = [](const char* rowName, QStringList codes, int editing, const char* dept, const char* code,
                            bool duplicate) {
            QTest::newRow(rowName) << codes << editing << QString::fromUtf8(dept) << QString::fromUtf8(code)
                                   << duplicate;
        };
        // Each entry is "DEPT:CODE". ":" gives the blank line, with an empty department and an
        // empty code.
        const QStringList grid{"PA:PA001", "PH:10001", "PA:PA002", ":"}; // the last line is the blank one
        row("same item on an earlier line", grid, 3, "PA", "PA001", true);
        row("the line corrected is not its own duplicate", grid, 0, "PA", "PA001", false);
        // A match needs both the department and the code: 10001 is under PH, not CS.
        row("same code, other department", grid, 3, "CS", "10001", false);
        // The comparison is case-sensitive, so "pa" does not match "PA".
        row("case counts", grid, 3, "pa", "PA001", false);
        // Lines after the edited one are checked too.
        row("later line is compared", grid, 0, "PA", "PA002", true);
        // Lines after the edited one are checked up to and including the last line, which here is
        // not blank.
        row("last line of a cash-basis grid", QStringList{"PA:PA003", "PA:PA001"}, 0, "PA", "PA001", true);
        // An index of -1 skips no line, so every line is checked.
        row("no line is being edited", grid, -1, "PH", "10001", true);
        // An empty code is never a duplicate, even though the blank line also has an empty code.
        row("an empty code is no item", grid, 0, "", "", false);
    }
    void duplicates() {
        QFETCH(QStringList, codes);
        QFETCH(int, editing);
        QFETCH(QString, dept);
        QFETCH(QString, code);
        QFETCH(bool, duplicate);
        ChargeLines lines;
        for (const QString& c : codes)
            lines << line(c.section(u':', 0, 0), c.section(u':', 1, 1), QString(), QString());
        // The two functions take department and code in opposite order, and must give the same
        // answer on every row.
        QCOMPARE(IsItemInGrid(lines, editing, code, dept), duplicate);
        QCOMPARE(IsItemInOtherRow(lines, editing, dept, code), duplicate);
    }

    void surcharges_data() {
        QTest::addColumn<bool>("stat");
        QTest::addColumn<bool>("holiday");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("fee"); // a doctor's fee is raised as every other line is
        const auto row = [](const char* rowName, bool stat, bool holiday, const char* amount, const char* fee) {
            QTest::newRow(rowName) << stat << holiday << QString::fromUtf8(amount) << QString::fromUtf8(fee);
        };
        // Holiday alone and stat alone each add 30% (300.00 → 390.00); both together add 50% (→
        // 450.00). The doctor's line goes from 500.00 to 650.00 or 750.00 in the same way.
        row("holiday", false, true, "390.00", "650.00");
        row("stat", true, false, "390.00", "650.00");
        row("both", true, true, "450.00", "750.00");
        row("neither", false, false, "300.00", "500.00");
    }
    void surcharges() {
        QFETCH(bool, stat);
        QFETCH(bool, holiday);
        QFETCH(QString, amount);
        QFETCH(QString, fee);
        ChargeLines lines{line(QStringLiteral("PA"), QStringLiteral("PA001"), QStringLiteral("150.00"),
                               QStringLiteral("2"), QStringLiteral("300.00")),
                          line(QStringLiteral("PH"), QStringLiteral("10001"), QStringLiteral("32.00"),
                               QStringLiteral("1"), QString()),
                          line(QStringLiteral("CS"), QStringLiteral("20001"), QStringLiteral("95.00"), QString(),
                               QStringLiteral("95.00")),
                          line(QStringLiteral("MD"), QStringLiteral("D102"), QStringLiteral("500.00"),
                               QStringLiteral("1"), QStringLiteral("500.00"))};
        applySurcharge(lines, surchargePercent(stat, holiday));
        QCOMPARE(lines[3][Amount], fee);
        // The surcharge percent is passed along so that applying the markup keeps the surcharge in
        // each amount.
        applyMarkup(lines, 10, surchargePercent(stat, holiday));
        QCOMPARE(lines[3][Amount], fee); // the markup list raises the section's lines only
        applySurcharge(lines, surchargePercent(stat, holiday), 10);
        QCOMPARE(lines[0][Amount], money::plain(money::parse(amount) * 1.1));
        QCOMPARE(lines[3][Amount], fee);
        applyMarkup(lines, 0, surchargePercent(stat, holiday));
        QCOMPARE(lines[0][Amount], amount);
        QCOMPARE(lines[0][Price], QStringLiteral("150.00"));
        QCOMPARE(lines[1][Amount], QString()); // a line without an amount is left alone
        // A quantity that is no number reads 0: the line is charged nothing, and the save refuses it.
        QCOMPARE(lines[2][Amount], QStringLiteral("0.00"));
    }

    // The markup charges quantity x price x (1 + p/100) on the section's lines, and untick charges
    // quantity x price again.
    void markupChargesTheQuantity() {
        // Only PA lines are raised here; the CS line keeps 190.00.
        ChargeLines lines{line(QStringLiteral("PA"), QStringLiteral("PA001"), QStringLiteral("200.00"),
                               QStringLiteral("3"), QStringLiteral("600.00")),
                          line(QStringLiteral("CS"), QStringLiteral("20001"), QStringLiteral("95.00"),
                               QStringLiteral("2"), QStringLiteral("190.00")),
                          line(QStringLiteral("PA"), QStringLiteral("PA004"), QStringLiteral("350.00"),
                               QStringLiteral("1"), QString())};
        // Worked: 200 × 3 × 1.1 = 660.00. The PA004 line, which had no amount, gets 350 × 1 × 1.1
        // = 385.00, so the markup fills in an empty amount on a PA line.
        applyMarkup(lines, 10);
        QCOMPARE(lines[0][Amount], QStringLiteral("660.00"));
        QCOMPARE(lines[1][Amount], QStringLiteral("190.00"));
        QCOMPARE(lines[2][Amount], QStringLiteral("385.00"));
        // 660 + 190 + 385 = 1235.
        QCOMPARE(grossTotal(lines), 1235.0);
        // Each raised line is charged quantity × price again, so PA004 now reads 350.00 rather
        // than empty.
        removeMarkup(lines);
        QCOMPARE(lines[0][Amount], QStringLiteral("600.00"));
        QCOMPARE(lines[2][Amount], QStringLiteral("350.00"));
    }

    void markupPercentOfARow_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("percent");
        const auto row = [](const char* rowName, const char* cell, bool valid, double percent) {
            QTest::newRow(rowName) << QString::fromUtf8(cell) << valid << percent;
        };
        // markupPercent trims blanks and accepts 0; it gives no value for an empty cell, text that
        // is not a number, or a negative percent.
        row("percent", "15", true, 15.0);
        row("decimals", " 12.5 ", true, 12.5);
        row("zero", "0", true, 0.0);
        row("empty", "", false, 0.0);
        row("letters", "ten", false, 0.0);
        row("negative", "-5", false, 0.0);
    }
    void markupPercentOfARow() {
        QFETCH(QString, cell);
        QFETCH(bool, valid);
        QFETCH(double, percent);
        const auto got = markupPercent(cell);
        // The result is an optional: the bool tells whether the cell was valid, and the value is
        // read only then.
        QCOMPARE(bool(got), valid);
        if (got)
            QCOMPARE(*got, percent);
    }

    void holidayRate_data() {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("raised");
        QTest::addColumn<QString>("newPrice");
        QTest::addColumn<QString>("newAmount");
        const auto row = [](const char* rowName, const char* dept, const char* quantity, const char* amount,
                            bool raised, const char* newPrice, const char* newAmount) {
            QTest::newRow(rowName) << QString::fromUtf8(dept) << QString::fromUtf8(quantity)
                                   << QString::fromUtf8(amount) << raised << QString::fromUtf8(newPrice)
                                   << QString::fromUtf8(newAmount);
        };
        // A holiday rate of 20 raises the price 150.00 to 180.00, and the amount is the new price
        // × quantity (2 gives 360.00).
        row("exam", "PA", "1", "150.00", true, "180.00", "180.00");
        row("quantity counts", "PA", "2", "300.00", true, "180.00", "360.00");
        // The rate is not applied to MD lines or to a line with no amount; both return false and
        // leave price and amount as they were.
        row("doctor's fee", "MD", "1", "150.00", false, "150.00", "150.00");
        row("no amount", "PA", "1", "", false, "150.00", "");
    }
    void holidayRate() {
        QFETCH(QString, dept);
        QFETCH(QString, quantity);
        QFETCH(QString, amount);
        QFETCH(bool, raised);
        QFETCH(QString, newPrice);
        QFETCH(QString, newAmount);
        ChargeLine l = line(dept, QStringLiteral("X"), QStringLiteral("150.00"), quantity, amount);
        QCOMPARE(applyHolidayRate(l, 20), raised);
        QCOMPARE(l[Price], newPrice);
        QCOMPARE(l[Amount], newAmount);
    }

    // A line priced below the cent (100.00 for 3, shown at 33.33): every raise works from the exact price,
    // so the line comes to the raised 100.00 and back; a price typed over it is charged as typed.
    void linePricedBelowTheCent_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<double>("holidayRate"); // the holiday rate the line was raised by first, if any
        QTest::addColumn<double>("surcharge");
        QTest::addColumn<double>("markup");
        QTest::addColumn<QString>("shownPrice");
        QTest::addColumn<QString>("amount");
        // Worked, from the exact price 33.3333333333333 × 3 = 100.00: surcharge 30 gives 130.00;
        // adding markup 10 gives 100 × 1.3 × 1.1 = 143.00.
        QTest::newRow("as priced") << "33.33" << 0.0 << 0.0 << 0.0 << "33.33"
                                   << "100.00";
        QTest::newRow("surcharge") << "33.33" << 0.0 << 30.0 << 0.0 << "33.33"
                                   << "130.00";
        QTest::newRow("surcharge and markup") << "33.33" << 0.0 << 30.0 << 10.0 << "33.33"
                                              << "143.00";
        // A holiday rate of 25 shows 33.333… × 1.25 = 41.67 but charges 125.00, not 41.67 × 3 =
        // 125.01; adding surcharge 30 gives 162.50.
        QTest::newRow("holiday rate") << "33.33" << 25.0 << 0.0 << 0.0 << "41.67"
                                      << "125.00";
        QTest::newRow("holiday rate and surcharge") << "33.33" << 25.0 << 30.0 << 0.0 << "41.67"
                                                    << "162.50";
        // The typed 40.00 differs from the shown 33.33, so BasePrice is not used: 40 × 3 × 1.3 =
        // 156.00.
        QTest::newRow("price typed over") << "40.00" << 0.0 << 30.0 << 0.0 << "40.00"
                                          << "156.00";
    }
    void linePricedBelowTheCent() {
        QFETCH(QString, price);
        QFETCH(double, holidayRate);
        QFETCH(double, surcharge);
        QFETCH(double, markup);
        QFETCH(QString, shownPrice);
        QFETCH(QString, amount);
        ChargeLine l =
            line(QStringLiteral("PA"), QStringLiteral("PA005"), price, QStringLiteral("3"), QStringLiteral("100.00"));
        // BasePrice holds the exact price, while Price shows it to the cent; 33.33 × 3 would
        // charge 99.99.
        l[BasePrice] = QStringLiteral("33.3333333333333");
        // The holiday rate is applied first and must succeed, because the line is a PA line that
        // has an amount.
        if (holidayRate != 0)
            QVERIFY(applyHolidayRate(l, holidayRate));
        ChargeLines lines{l};
        // Passing the holiday rate lets the surcharge work from the raised exact price rather than
        // the shown one.
        applySurcharge(lines, surcharge, markup, holidayRate);
        QCOMPARE(lines[0][Price], shownPrice);
        QCOMPARE(lines[0][Amount], amount);
        applyMarkup(lines, markup, surcharge, holidayRate);
        QCOMPARE(lines[0][Amount], amount);
        // ComputeLineAmount, given the same three raises, must agree with the amount stored in the
        // line.
        QCOMPARE(ComputeLineAmount(lines[0], {surcharge, markup, holidayRate}), money::parse(amount));
        // Every raise taken off again: the amount the line was priced at.
        applySurcharge(lines, 0, 0, holidayRate);
        // Surcharge and markup set to 0 with the holiday rate still passed: a typed price gives 40
        // × 3 = 120.00, a holiday-raised line keeps 125.00, and the plain line gives 100.00.
        QCOMPARE(lines[0][Amount], price != u"33.33"  ? QStringLiteral("120.00")
                                   : holidayRate != 0 ? QStringLiteral("125.00")
                                                      : QStringLiteral("100.00"));
    }

    void after5pm_data() {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("after");
        // isAfter5pm is true from 17:01:00 through 06:00:00, midnight included; 17:00:59 and
        // 06:00:01 are both false.
        QTest::newRow("17:01:00") << QTime(17, 1, 0) << true;
        QTest::newRow("17:00:59") << QTime(17, 0, 59) << false;
        QTest::newRow("06:00:00") << QTime(6, 0, 0) << true;
        QTest::newRow("06:00:01") << QTime(6, 0, 1) << false;
        QTest::newRow("midnight") << QTime(0, 0, 0) << true;
    }
    void after5pm() {
        QFETCH(QTime, time);
        QFETCH(bool, after);
        QCOMPARE(isAfter5pm(time), after);
    }

    void intensiveCare_data() {
        QTest::addColumn<QString>("station");
        QTest::addColumn<bool>("icu");
        // Only the exact names ICU, NICU and SIC count; lower case or a trailing blank does not
        // match.
        QTest::newRow("ICU") << "ICU" << true;
        QTest::newRow("NICU") << "NICU" << true;
        QTest::newRow("SIC") << "SIC" << true;
        QTest::newRow("blank after") << "ICU " << false;
        QTest::newRow("small letters") << "icu" << false;
        QTest::newRow("ward") << "2W" << false;
    }
    void intensiveCare() {
        QFETCH(QString, station);
        QFETCH(bool, icu);
        QCOMPARE(isIntensiveCareStation(station), icu);
    }

    void internationalRateColumn_data() {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<double>("rate");
        const auto row = [](const char* rowName, const char* cls, bool inPatient, double rate) {
            QTest::newRow(rowName) << QString::fromUtf8(cls) << inPatient << rate;
        };
        // A letter from A to J picks that letter's HMORate (C 202, J 209); lower case, K or empty
        // gives 0.
        row("C", "C", true, 202.0);
        row("J", "J", false, 209.0);
        row("small c", "c", true, 0.0);
        row("K", "K", true, 0.0);
        row("empty", "", true, 0.0);
        // "HMOICURATE" gives HMOICURate 400 only under the in-patient profile; out-patient gives
        // 0.
        row("HMO ICU, in-patient", "HMOICURATE", true, 400.0);
        row("HMO ICU, out-patient", "HMOICURATE", false, 0.0);
    }
    void internationalRateColumn() {
        QFETCH(QString, cls);
        QFETCH(bool, inPatient);
        QFETCH(double, rate);
        QCOMPARE(GetInterNationalRate(rates(), cls, inPatient ? PricingProfile::InPatient : PricingProfile::OutPatient),
                 rate);
    }

    void inPatientCascade_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("switches");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("rateClass");
        QTest::addColumn<QString>("facts");
        QTest::addColumn<QString>("account");
        QTest::addColumn<double>("markup");
        QTest::addColumn<double>("price");
        const auto row = [](const char* rowName, const char* site, const char* switches, const char* type,
                            const char* letter, const char* rateClass, const char* facts, const char* account,
                            double markup, double price) {
            QTest::newRow(rowName) << QString::fromLatin1(site) << QString::fromLatin1(switches)
                                   << QString::fromLatin1(type) << QString::fromLatin1(letter)
                                   << QString::fromLatin1(rateClass) << QString::fromLatin1(facts)
                                   << QString::fromLatin1(account) << markup << price;
        };
        row("class C", "DEMO", "", "I", "C", "", "", "", 0.0, 120.0);
        row("letter outside A to I gives 0", "DEMO", "", "I", "K", "", "", "", 0.0, 0.0);
        row("no letter gives 0", "DEMO", "", "I", "", "", "", "", 0.0, 0.0);
        row("out-patient type", "DEMO", "", "O", "C", "", "", "", 0.0, 99.0);
        // For site ZAQ the rate class letter B is used instead of the room letter, giving RateB
        // 110.
        row("ZAQ takes the station's letter", "ZAQ", "", "I", "C", "B", "", "", 0.0, 110.0);
        // For site VUNK, CheckIfHMO gives 100 instead of the class C rate 120.
        row("VUNK HMO", "VUNK", "", "I", "C", "", "checkifhmo", "", 0.0, 100.0);
        row("VUNK other", "VUNK", "", "I", "C", "", "", "", 0.0, 120.0);
        // The foundation rate RateF 80 applies only with the velanto setting; without it, class C
        // stays 120.
        row("foundation", "DEMO", "velanto", "I", "C", "", "foundation", "", 0.0, 80.0);
        row("foundation, setting off", "DEMO", "", "I", "C", "", "foundation", "", 0.0, 120.0);
        // International pricing takes HMORate by letter (C 202), but class F stays at RateF 80.
        row("international class C", "DEMO", "international", "I", "C", "", "international", "", 0.0, 202.0);
        row("international class F keeps RateF", "DEMO", "international", "I", "F", "", "international", "", 0.0, 80.0);
        // The icu setting with a patient in ICU gives ICURate 300.
        row("intensive care", "DEMO", "icu", "I", "C", "", "icu", "", 0.0, 300.0);
        // With HMO socialized pricing and icu both on, an HMO patient in ICU gets HMOICURate 400
        // and a non-HMO patient gets ICURate 300.
        row("HMO in NICU", "DEMO", "hmosocial icu", "I", "C", "", "hmo icu", "", 0.0, 400.0);
        row("non-HMO in NICU", "DEMO", "hmosocial icu", "I", "C", "", "icu", "", 0.0, 300.0);
        // An HMO patient takes HMORate by room letter (C 202); letter J has no room rate, so the
        // price stays 0.
        row("HMO, class C", "DEMO", "hmosocial", "I", "C", "", "hmo", "", 0.0, 202.0);
        row("HMO, class J keeps the price", "DEMO", "hmosocial", "I", "J", "", "hmo", "", 0.0, 0.0);
        // A non-HMO patient under socialized pricing gets the class C room rate 120 even for site
        // ZAQ (not RateB 110) and for type O (not 99).
        row("socialized non-HMO outside ICU", "DEMO", "hmosocial", "I", "C", "", "", "", 0.0, 120.0);
        row("socialized non-HMO, ZAQ", "ZAQ", "hmosocial", "I", "C", "B", "", "", 0.0, 120.0);
        row("socialized non-HMO, out-patient type", "DEMO", "hmosocial", "O", "C", "", "", "", 0.0, 120.0);
        // With hmoall, an HMO patient on account VA with markup 10 is charged 100 × 1.1 = 110;
        // another account gets no markup, 100.
        row("VA markup 100 gives 110", "DEMO", "hmoall", "I", "C", "", "hmo", "VA", 10.0, 110.0);
        row("HMO other account", "DEMO", "hmoall", "I", "C", "", "hmo", "C0101", 10.0, 100.0);
        // hmoall alone gives a non-HMO patient in ICU the ICURate 300, without the icu setting.
        row("HMO price to all, non-HMO in ICU", "DEMO", "hmoall", "I", "C", "", "icu", "", 0.0, 300.0);
        // Hospital A pricing gives an HMO patient HMORate by letter (D 203), and gives a patient
        // in ICU the room rate 120 even with the icu setting on.
        row("hospital A, HMO", "DEMO", "hospitala", "I", "D", "", "hmo", "", 0.0, 203.0);
        row("hospital A overrides ICU", "DEMO", "icu hospitala", "I", "C", "", "icu", "", 0.0, 120.0);
    }
    void inPatientCascade() {
        QFETCH(QString, site);
        QFETCH(QString, switches);
        QFETCH(QString, type);
        QFETCH(QString, letter);
        QFETCH(QString, rateClass);
        QFETCH(QString, facts);
        QFETCH(QString, account);
        QFETCH(double, markup);
        QFETCH(double, price);
        PatientFacts f = factsOf(type, letter, facts, account, markup);
        f.RateClassLetter = rateClass;
        QCOMPARE(inPatientExamPrice(rates(), f, settingsOf(site, switches)), price);
    }

    void outPatientCascade_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("switches");
        QTest::addColumn<QString>("visit");
        QTest::addColumn<QString>("facts");
        QTest::addColumn<QString>("account");
        QTest::addColumn<double>("markup");
        QTest::addColumn<double>("price");
        const auto row = [](const char* rowName, const char* site, const char* switches, const char* visit,
                            const char* facts, const char* account, double markup, double price) {
            QTest::newRow(rowName) << QString::fromLatin1(site) << QString::fromLatin1(switches)
                                   << QString::fromLatin1(visit) << QString::fromLatin1(facts)
                                   << QString::fromLatin1(account) << markup << price;
        };
        // With RateA and RateH both 100, a plain out-patient is charged 100.
        row("plain", "DEMO", "", "310201B", "", "", 0.0, 100.0);
        // The errate setting, an ER visit and a charge plan give RateI 115.
        row("emergency room", "DEMO", "errate", "310201B", "er plan", "", 0.0, 115.0);
        row("foundation", "DEMO", "velanto", "310201B", "foundation", "", 0.0, 80.0);
        // International pricing uses HMORate A, 200.
        row("international", "DEMO", "international", "310201B", "international", "", 0.0, 200.0);
        // Socialized HMO from the ER gives HMORate I 208; otherwise HMORate H 207.
        row("socialized HMO from the ER", "DEMO", "hmosocial", "310201B", "hmo er", "", 0.0, 208.0);
        row("socialized HMO", "DEMO", "hmosocial", "310201B", "hmo", "", 0.0, 207.0);
        // A non-HMO patient under socialized pricing gets 100 even as a foundation patient with
        // velanto on.
        row("socialized non-HMO", "DEMO", "hmosocial foundation velanto", "310201B", "foundation", "", 0.0, 100.0);
        // With visit 250101, the socialized HMO rate is not used and the foundation rate 80
        // applies.
        row("socialized, no visit number", "DEMO", "hmosocial velanto", "250101", "hmo foundation", "", 0.0, 80.0);
        // On account VA, markup 10 gives 110 and markup 0 leaves 100.
        row("VA markup", "DEMO", "hmoall", "310201B", "hmo", "VA", 10.0, 110.0);
        row("VA without markup", "DEMO", "hmoall", "310201B", "hmo", "VA", 0.0, 100.0);
        // hmoall alone gives a non-HMO ER visit RateI 115, without the errate setting.
        row("HMO price to all, ER non-HMO", "DEMO", "hmoall", "310201B", "er", "", 0.0, 115.0);
        // Hospital A pricing gives an HMO patient HMORate A 200, and gives an international
        // non-HMO patient 100, not the international rate.
        row("hospital A, HMO", "DEMO", "hospitala", "310201B", "hmo", "", 0.0, 200.0);
        row("hospital A, non-HMO", "DEMO", "hospitala international", "310201B", "international", "", 0.0, 100.0);
    }
    void outPatientCascade() {
        QFETCH(QString, site);
        QFETCH(QString, switches);
        QFETCH(QString, visit);
        QFETCH(QString, facts);
        QFETCH(QString, account);
        QFETCH(double, markup);
        QFETCH(double, price);
        // RateA and RateH are set equal so that the choice between them cannot change a row of
        // this cascade.
        ExamRates r = rates();
        r.RateH = 100;
        r.RateA = 100;
        PatientFacts f = factsOf(QStringLiteral("O"), QStringLiteral("A"), facts, account, markup);
        f.VisitNumber = visit;
        QCOMPARE(outPatientExamPrice(r, f, settingsOf(site, switches)), price);
    }

    // The rates differ where the out-patient base rules choose (RateA, RateH).
    void outPatientBaseRate_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("switches");
        QTest::addColumn<QString>("facts");
        QTest::addColumn<double>("price");
        const auto row = [](const char* rowName, const char* site, const char* switches, const char* facts,
                            double price) {
            QTest::newRow(rowName) << QString::fromLatin1(site) << QString::fromLatin1(switches)
                                   << QString::fromLatin1(facts) << price;
        };
        // With RateH 125 and RateA 100: the plain case uses RateA, and a charge plan switches to
        // RateH.
        row("plain", "DEMO", "", "", 100.0);
        row("charge plan", "DEMO", "", "plan", 125.0);
        // For site VUNK with hmorate, only WindowIsHmo "Y" gives RateH; the HMO flag alone keeps
        // RateA.
        row("VUNK, window says HMO", "VUNK", "hmorate", "windowhmo", 125.0);
        row("VUNK, HMO setting not asked", "VUNK", "hmorate", "hmo", 100.0);
        // Under hmorate, a plan gives RateH only for an HMO patient; the plan alone stays at 100.
        row("HMO rate, HMO", "DEMO", "hmorate", "hmo plan", 125.0);
        row("HMO rate, other", "DEMO", "hmorate", "plan", 100.0);
        // Under errate with no ER visit, the plan still decides: 125 with it, 100 without.
        row("ER setting, no ER, plan", "DEMO", "errate", "plan", 125.0);
        row("ER setting, no ER", "DEMO", "errate", "", 100.0);
    }
    void outPatientBaseRate() {
        QFETCH(QString, site);
        QFETCH(QString, switches);
        QFETCH(QString, facts);
        QFETCH(double, price);
        ExamRates r = rates();
        r.RateH = 125;
        QCOMPARE(outPatientExamPrice(r, factsOf(QStringLiteral("O"), QStringLiteral("A"), facts),
                                     settingsOf(site, switches)),
                 price);
    }

    // Every rate comes to the cent; so does a markup price.
    void pricesAreToTheCent() {
        ExamRates r = rates();
        // Rates are rounded to the cent with a half going up: 120.125 gives 120.13.
        r.RateC = 120.125;
        r.RateH = 100.01;
        QCOMPARE(inPatientExamPrice(r, factsOf(QStringLiteral("I"), QStringLiteral("C"), QString()),
                                    settingsOf(QStringLiteral("DEMO"), QString())),
                 120.13);
        // The VA markup works from RateH: 100.01 × 1.1 = 110.011, which comes to 110.01 (RateA
        // would give 110.00).
        QCOMPARE(inPatientExamPrice(
                     r,
                     factsOf(QStringLiteral("I"), QStringLiteral("C"), QStringLiteral("hmo"), QStringLiteral("VA"), 10),
                     settingsOf(QStringLiteral("DEMO"), QStringLiteral("hmoall"))),
                 110.01);
    }

    void otherRevenue_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<bool>("foundation");
        QTest::addColumn<double>("price");
        const auto row = [](const char* rowName, bool inPatient, const char* type, const char* letter, bool foundation,
                            double price) {
            QTest::newRow(rowName) << inPatient << QString::fromUtf8(type) << QString::fromUtf8(letter) << foundation
                                   << price;
        };
        row("in-patient class C", true, "I", "C", false, 120.0);
        row("in-patient class K", true, "I", "K", false, 0.0);
        row("other type", true, "O", "C", false, 99.0);
        row("in-patient foundation", true, "I", "C", true, 80.0);
        // Under the out-patient profile the price is 100, and 80 for a foundation patient.
        row("out-patient window", false, "O", "C", false, 100.0);
        row("out-patient foundation", false, "O", "C", true, 80.0);
    }
    void otherRevenue() {
        QFETCH(bool, inPatient);
        QFETCH(QString, type);
        QFETCH(QString, letter);
        QFETCH(bool, foundation);
        QFETCH(double, price);
        PatientFacts f = factsOf(type, letter, foundation ? QStringLiteral("foundation") : QString());
        QCOMPARE(otherRevenuePrice(inPatient ? PricingProfile::InPatient : PricingProfile::OutPatient, rates(), f),
                 price);
    }

    void assessmentExam_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<QString>("visitClass");
        QTest::addColumn<bool>("special");
        QTest::addColumn<double>("price");
        const auto row = [](const char* rowName, bool inPatient, const char* visitClass, bool special, double price) {
            QTest::newRow(rowName) << inPatient << QString::fromUtf8(visitClass) << special << price;
        };
        row("in-patient", true, "", false, 100.0);
        row("special admission", true, "", true, 80.0);
        row("out-patient class I", false, "I", false, 120.0);
        row("out-patient other class", false, "A", false, 130.0);
    }
    void assessmentExam() {
        QFETCH(bool, inPatient);
        QFETCH(QString, visitClass);
        QFETCH(bool, special);
        QFETCH(double, price);
        QCOMPARE(assessmentExamPrice(inPatient ? PricingProfile::InPatient : PricingProfile::OutPatient, rates(),
                                     visitClass, special),
                 price);
    }
};

QTEST_MAIN(TestPricingRules)
#include "test_pricingrules.moc"
