/*
 * Checks the main menu's rules as plain functions, with no window shown: which menus each site
 * shows, the item table and its rights, the blink colours, caption keys, when to announce, standby
 * take-over, the report launches, the key filters and ages. Most tests are data-driven: a `_data`
 * slot adds the rows and the test slot fetches each row and compares the function's result.
 * `ageInYears` pins the clock so that ages do not depend on the day the test runs.
 */
#include "common/modcdf.h"
#include "common/modmain.h"
#include "platform/forms/clock.h"
#include "startup/frmmainmenurules.h"
#include "startup/frmstandbyrules.h"
#include "startup/modmain.h"

#include <QTest>

using namespace mainmenu;

class TestFrmMainMenuRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void siteVisibility_data();
    void siteVisibility();
    void items_data();
    void items();
    void groupSizes();
    void blink();
    void withoutKey_data();
    void withoutKey();
    void shouldAnnounce_data();
    void shouldAnnounce();
    void takeOver_data();
    void takeOver();
    void census();
    void transactionReport();
    void filterKeyAscii_data();
    void filterKeyAscii();
    void filterCommaKey_data();
    void filterCommaKey();
    void startsWithLetter();
    void ageInYears_data();
    void ageInYears();
};

namespace {
// Builds each control's visibility at a site. The design's defaults go in first and the site's
// switches second, so a switch overrides a default. A name set by neither is absent from the hash.
QHash<QString, bool> visibilityAt(const QString& site) {
    QHash<QString, bool> v;
    for (const auto& [name, visible] : designVisibility())
        v[name] = visible;
    for (const auto& [name, visible] : siteSwitches(site))
        v[name] = visible;
    return v;
}
} // namespace

void TestFrmMainMenuRules::siteVisibility_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QStringList>("visible");
    QTest::addColumn<QStringList>("hidden");
    // Menus that several sites hide, reused in their hidden lists.
    const QStringList always = {"mnuSummary", "menuRental", "mnuCensus", "mnuPromissory"};
    QTest::newRow("QVLB") << "QVLB" << QStringList{"mnuSummary", "menuRental", "mnuReportMonthly"}
                          << QStringList{"mnuCensus", "mnuPromissory", "mnuAuditReport", "cmdPending"};
    QTest::newRow("ZAQ") << "ZAQ" << QStringList{"mnuAuditReport", "mnuCensus"}
                         << QStringList{"mnuReportMonthly",         "mnuSummary",  "menuRental", "mnuPromissory",
                                        "mnuMonthlyReportSupplies", "mnuABGReport"};
    QTest::newRow("GLIBOX") << "GLIBOX" << QStringList{"mnuProcedure", "mnuMedsSupplies", "mnuMedsSupsSep"}
                            << always + QStringList{"mnuMonthRepMonth", "mnuMonthIncome"};
    QTest::newRow("TERVAN") << "TERVAN" << QStringList{"mnuProcedure", "mnuMedsSupplies", "mnuMedsSupsSep"}
                            << always + QStringList{"mnuMonthRepMonth", "mnuMonthIncome"};
    QTest::newRow("YOP") << "YOP" << QStringList{"mnuAll", "cmdPending"} << always;
    QTest::newRow("KEPLO") << "KEPLO" << QStringList{"btnTransaction", "Label2"} << always + QStringList{"mnuAll"};
    QTest::newRow("other site") << "DEMO" << QStringList{"mnuReportMonthly", "mnuMonthIncome"}
                                << always + QStringList{"mnuProcedure", "mnuAuditReport", "btnTransaction"};
}

void TestFrmMainMenuRules::siteVisibility() {
    QFETCH(QString, site);
    QFETCH(QStringList, visible);
    QFETCH(QStringList, hidden);
    // A visible name must be present and true, since `value()` defaults to false. A hidden name
    // must be present and false, since the default of true makes an absent name fail.
    const auto v = visibilityAt(site);
    for (const QString& name : visible)
        QVERIFY2(v.value(name), qPrintable(name));
    for (const QString& name : hidden)
        QVERIFY2(!v.value(name, true), qPrintable(name));
}

void TestFrmMainMenuRules::items_data() {
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("refusal");
    // Most items share this refusal, and the receivable row below differs from it.
    const QString denied = QStringLiteral("Access denied");
    QTest::newRow("assessment") << 0 << 0 << "Assessment"
                                << "Assessment Entry"
                                << "1" << denied;
    QTest::newRow("charge") << 0 << 1 << "Charge Entry"
                            << "Out-Patient Request Entry (CHARGE)"
                            << "2" << denied;
    QTest::newRow("CSR entry") << 0 << 5 << "CSR Request Entry"
                               << "Cash Link Entry"
                               << "5" << denied;
    QTest::newRow("result inquiry") << 1 << 1 << "Result Inquiry"
                                    << "Result Inquiry"
                                    << "7" << denied;
    QTest::newRow("ledger") << 2 << 2 << "Patient's Ledger"
                            << "Patient's LEdger"
                            << "10" << denied;
    QTest::newRow("receivable") << 2 << 5 << "Receivable Entry"
                                << "Recievable Entry"
                                << "20"
                                << "Unauthorized Access.";
    // Refused with the same words as every other road to the reports of the "Reports" menu.
    QTest::newRow("monthly") << 3 << 2 << "Monthly Report"
                             << "Monthly Report"
                             << "16" << denied;
    QTest::newRow("CSR status") << 3 << 6 << "CSR Request Status"
                                << "CSR Request Status"
                                << "19" << denied;
    // Quit has no command, so `items()` takes the empty-string branch for both its right and its
    // refusal.
    QTest::newRow("quit") << 4 << 0 << "Quit Application"
                          << "Exit Application"
                          << ""
                          << "";
}

void TestFrmMainMenuRules::items() {
    QFETCH(int, group);
    QFETCH(int, index);
    // Group and item are positions counted from 0, as laid out by `groupSizes` below.
    const Item& item = groups()[group].items[index];
    QTEST(item.caption, "caption");
    QTEST(item.tip, "tip");
    // The item's right and refusal are its command's, from the one table every road asks.
    QTEST(item.command ? commands::rightOf(*item.command).right : QString(), "right");
    QTEST(item.command ? commands::refusalText(commands::rightOf(*item.command).refusal) : QString(), "refusal");
}

void TestFrmMainMenuRules::groupSizes() {
    QCOMPARE(groups().size(), 5);
    // 23 items in all. Each group has an icon base of its own, spaced ten apart after the first.
    const QList<int> sizes = {6, 2, 6, 7, 2};
    const QList<int> bases = {1, 10, 20, 30, 40};
    for (int g = 0; g < 5; ++g) {
        QCOMPARE(groups()[g].items.size(), sizes[g]);
        QCOMPARE(groups()[g].iconBase, bases[g]);
    }
    QCOMPARE(groups()[3].caption, QStringLiteral("R&eports"));
}

// Steps 0 to 11 form a cycle: light at 0 and 11, darkest at 5 and 6, and step 12 wraps back to
// step 0.
void TestFrmMainMenuRules::blink() {
    QCOMPARE(blinkColour(0), QColor(255, 255, 192));
    QCOMPARE(blinkColour(5), QColor(64, 64, 0));
    QCOMPARE(blinkColour(6), QColor(64, 64, 0));
    QCOMPARE(blinkColour(11), QColor(255, 255, 192));
    QCOMPARE(blinkColour(12), blinkColour(0));
}

void TestFrmMainMenuRules::withoutKey_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("key");
    // The key comes back upper-case ("Re&ports" gives P). A doubled ampersand shows as one and is
    // no key. A mark with no character after it stays in the caption and yields no key.
    QTest::newRow("key first") << "&Others" << "Others" << "O";
    QTest::newRow("key inside, lower case") << "Re&ports" << "Reports" << "P";
    QTest::newRow("no key") << "AuditReport" << "AuditReport" << "";
    QTest::newRow("an ampersand written twice") << "In && Out &Patients" << "In & Out Patients" << "P";
    QTest::newRow("a lone mark at the end") << "Reports&" << "Reports&" << "";
}

// A caption's key and the caption as it shows without it.
void TestFrmMainMenuRules::withoutKey() {
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    QFETCH(QString, key);
    QCOMPARE(mainmenu::withoutKey(caption), shown);
    // An empty key column stands for the null `QChar`.
    QCOMPARE(mainmenu::keyOf(caption), key.isEmpty() ? QChar() : key.at(0));
}

void TestFrmMainMenuRules::shouldAnnounce_data() {
    QTest::addColumn<bool>("busy");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("lastCount");
    QTest::addColumn<bool>("announce");
    // A `lastCount` of -1 means no count was seen before, so any waiting work is announced.
    QTest::newRow("first poll that finds work") << false << 2 << -1 << true;
    QTest::newRow("still speaking, same count") << true << 2 << 2 << false;
    QTest::newRow("still speaking, count changed") << true << 3 << 2 << true;
    QTest::newRow("done speaking, same count") << false << 2 << 2 << true;
    QTest::newRow("nothing waiting") << false << 0 << 2 << false;
}

// Across the rows, an announcement needs work waiting (count above 0), and either speaking
// finished or the count changed while still speaking.
void TestFrmMainMenuRules::shouldAnnounce() {
    QFETCH(bool, busy);
    QFETCH(int, count);
    QFETCH(int, lastCount);
    QTEST(mainmenu::shouldAnnounce(busy, count, lastCount), "announce");
}

void TestFrmMainMenuRules::takeOver_data() {
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("unlocking");
    QTest::addColumn<bool>("takeOver");
    QTest::newRow("another user") << "1001" << "1002" << true;
    QTest::newRow("the same user") << "1001" << "1001" << false;
    // User codes compare without regard to case. An empty unlocking user is no take-over.
    QTest::newRow("the same user, other case") << "ab01" << "AB01" << false;
    QTest::newRow("nobody") << "1001" << "" << false;
}

void TestFrmMainMenuRules::takeOver() {
    QFETCH(QString, current);
    QFETCH(QString, unlocking);
    QTEST(standby::isTakeOver(current, unlocking), "takeOver");
}

void TestFrmMainMenuRules::census() {
    // Traced for 4 March 2026: the refresh procedure gets "2026/03/04" and an empty second
    // parameter, while the report's own parameter is "03/04/2026".
    const ReportLaunch r = censusByStation(QDate(2026, 3, 4));
    QCOMPARE(r.refreshProcedure, QStringLiteral("PATIENT_DATA..sp_adm_censusbystation"));
    QCOMPARE(r.refreshParameters, (QVariantList{QStringLiteral("2026/03/04"), QString()}));
    QCOMPARE(r.reportFile, QStringLiteral("\\Reports\\CensusByStation.RPT"));
    QCOMPARE(r.parameters, QVariantList{QStringLiteral("03/04/2026")});
    QCOMPARE(r.title, QStringLiteral("Census by Station"));
    QCOMPARE(allPatientCensus(QDate(2026, 3, 4)).title, QStringLiteral("All Patients Census"));
}

void TestFrmMainMenuRules::transactionReport() {
    // The options are the from and to dates, "2", "ABG01" and the per-exam flag. The unpadded
    // "3/1/2026" comes out as "03/01/2026" in the parameters.
    TransactionOptions o{QStringLiteral("3/1/2026"), QStringLiteral("03/31/2026"), QStringLiteral("2"),
                         QStringLiteral("ABG01"), QStringLiteral("NO")};
    ReportLaunch r =
        mainmenu::transactionReport(o, QStringLiteral("DEMO"), QStringLiteral("HOSP"), QStringLiteral("ADDR"));
    // With site DEMO and per-exam "NO", the fourth and fifth parameters are the hospital and
    // address passed in, and no export is offered.
    QCOMPARE(r.reportFile, QStringLiteral("\\Reports\\PulmoMonthlyReport.RPT"));
    QCOMPARE(r.parameters, (QVariantList{QStringLiteral("03/01/2026"), QStringLiteral("03/31/2026"),
                                         QStringLiteral("2"), QStringLiteral("HOSP"), QStringLiteral("ADDR")}));
    QVERIFY(!r.offerExport);
    o.perExam = QStringLiteral("OK");
    // With per-exam "OK" and site "zaq", the per-exam report file is used, "ABG01" takes the
    // fourth parameter and export is offered.
    r = mainmenu::transactionReport(o, QStringLiteral("zaq"), QStringLiteral("HOSP"), QStringLiteral("ADDR"));
    QCOMPARE(r.reportFile, QStringLiteral("\\Reports\\PulmoMonthlyReport_PerExam.RPT"));
    QCOMPARE(r.parameters[3], QVariant(QStringLiteral("ABG01")));
    QVERIFY(r.offerExport);
    QCOMPARE(r.title, QStringLiteral("Transaction Report"));
}

void TestFrmMainMenuRules::filterKeyAscii_data() {
    QTest::addColumn<QString>("allowed");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("keyAfter");
    // `key` is passed by reference: it is upper-cased even when refused ('a' becomes 'A' but the
    // result is 0). An allowed letter returns its upper-case form.
    QTest::newRow("lower a against digits") << modCDF::DigitChars() << int('a') << 0 << int('A');
    QTest::newRow("digit allowed") << modCDF::DigitChars() << int('7') << int('7') << int('7');
    QTest::newRow("lower letter allowed") << modCDF::LetterChars() << int('q') << int('Q') << int('Q');
    // Back space (8) and escape (27) pass even with nothing allowed.
    QTest::newRow("back space") << QString() << 8 << 8 << 8;
    QTest::newRow("escape") << QString() << 27 << 27 << 27;
}

void TestFrmMainMenuRules::filterKeyAscii() {
    QFETCH(QString, allowed);
    QFETCH(int, key);
    QTEST(modCDF::FilterKeyAscii(allowed, key), "result");
    QTEST(key, "keyAfter");
}

void TestFrmMainMenuRules::filterCommaKey_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    // A blank or a comma is refused while the text holds only blanks. After the first comma, a
    // second one is refused.
    QTest::newRow("blank first") << "" << int(' ') << 0;
    QTest::newRow("comma first") << "  " << int(',') << 0;
    QTest::newRow("blank after a letter") << "A" << int(' ') << int(' ');
    QTest::newRow("second comma") << "DOE," << int(',') << 0;
    QTest::newRow("first comma") << "DOE" << int(',') << int(',');
}

void TestFrmMainMenuRules::filterCommaKey() {
    QFETCH(QString, text);
    QFETCH(int, key);
    QTEST(modCDF::FilterCommaKey(text, key), "result");
}

void TestFrmMainMenuRules::startsWithLetter() {
    // The argument is cut to its first character ("9ABC" becomes "9"). Empty text does not start
    // with a letter.
    QString t = QStringLiteral("9ABC");
    QVERIFY(!modCDF::StartsWithLetter(t));
    QCOMPARE(t, QStringLiteral("9"));
    t = QStringLiteral("bcd");
    QVERIFY(modCDF::StartsWithLetter(t));
    QCOMPARE(t, QStringLiteral("b"));
    t.clear();
    QVERIFY(!modCDF::StartsWithLetter(t));
    // Trims both ends and upper-cases.
    QCOMPARE(modCDF::CleanUpper(QStringLiteral("  pd ")), QStringLiteral("PD"));
}

void TestFrmMainMenuRules::ageInYears_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("age");
    QTest::newRow("not a date") << "soon" << 0;
    QTest::newRow("born last new year's eve: not a year yet") << "12/31/2025" << 0;
    QTest::newRow("birthday today") << "01/01/2000" << 26;
    QTest::newRow("born 1990, birthday still to come") << "06/15/1990" << 35;
    QTest::newRow("future") << "01/01/2028" << -2;
}

void TestFrmMainMenuRules::ageInYears() {
    // Now is pinned at 1 January 2026, 08:00. Born 31/12/2025 is one day old, so 0. A birthday
    // falling today counts the full year (26). Born 15/06/1990 is still 35 until June. A date in
    // the future gives a negative age (-2), and text that is not a date gives 0.
    ClockPin pin(QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
    QFETCH(QString, text);
    QTEST(int(modMain::GetAgeInYears(text)), "age");
}

QTEST_MAIN(TestFrmMainMenuRules)
#include "test_frmmainmenu_rules.moc"
