// The rules of the charge save that stand without it: the walk over the grid's lines, the entry checks,
// the two windows' line rules, the numbering and its counters, the stock card's 22 values, and the
// department check with its picker.

#include "chargefixture.h"

#include "charging/chargenumbering.h"
#include "charging/chargesavequeries.h"
#include "charging/clsrevenuecode.h"
#include "charging/stockcard.h"
#include "common/modmain.h"
#include "common/sessionstate.h"
#include "platform/db/dberror.h"
#include "platform/forms/modaltest.h"
#include "support/fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using charging::ChargeLine;
using charging::ChargeWindow;
using forms::test::ScriptedResponder;

Q_DECLARE_METATYPE(charging::ChargeWindow)

namespace {

ChargeLine codeOnly(const QString& code) {
    ChargeLine l;
    l.Code = code;
    return l;
}

} // namespace

class TestChargeRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs cleanup after every test function, and after every data row of a data-driven
    // one. Resetting the fixture there means no database state a test leaves can reach the next
    // one.
    void cleanup() { m_f.reset(); }

    // Each slot with a _data partner is data-driven: QtTest first runs the _data slot to build
    // rows, then runs the test once per row and fetches the row's columns with QFETCH.
    void walkPassesOverEmptiedLines_data();
    void walkPassesOverEmptiedLines();
    void cellsByGridColumn();
    void entryChecks_data();
    void entryChecks();
    void lineRulesOfEachWindow_data();
    void lineRulesOfEachWindow();
    void chargeSlipKind_data();
    void chargeSlipKind();
    void stockCardValuesInOrder();
    void numbersAreDrawnAndAdvanced();
    void requestNumbersDrawnAtOnce();
    void saveNumbersInOneStatement_data();
    void saveNumbersInOneStatement();
    void taxAuthorityNumber();
    void serverClock();
    void revenueCodeExact();
    void revenueCodeInPartOpensThePicker();
    void revenueCodePickerCancelled();
    void revenueCodeUnknown();
    void statementsRunWithTheirExamples();

private:
    // Each call builds a new fixture, loads the masters into it and logs in only when asked.
    // Assigning to m_f drops any fixture an earlier call made. The returned connection lives only
    // as long as m_f, so callers must not keep it past cleanup.
    db::Connection& start(bool logIn = false) {
        m_f = std::make_unique<testsupport::Fixture>();
        chargetest::addMasters(m_f->db());
        if (logIn)
            m_f->logIn();
        return m_f->db();
    }

    // Holds the fixture from start until cleanup; it stays null in tests that never call start.
    std::unique_ptr<testsupport::Fixture> m_f;
};

// Each row gives the grid's lines and the indexes, in grid order, that chargedLines must return
// for them.
void TestChargeRules::walkPassesOverEmptiedLines_data() {
    QTest::addColumn<QList<ChargeLine>>("lines");
    QTest::addColumn<QList<int>>("charged");
    QTest::newRow("blank entry row last")
        << QList<ChargeLine>{codeOnly("A"), codeOnly("B"), ChargeLine()} << QList<int>{0, 1};
    // The empty line at index 1 is passed over without ending the walk, so C at index 2 is still
    // charged: the result is {0, 2}, not {0}.
    QTest::newRow("an emptied line between")
        << QList<ChargeLine>{codeOnly("A"), ChargeLine(), codeOnly("C"), ChargeLine()} << QList<int>{0, 2};
    // A code of two blanks counts as empty, so only index 1 is charged.
    QTest::newRow("a code of blanks") << QList<ChargeLine>{codeOnly("  "), codeOnly("B")} << QList<int>{1};
    // Both an empty grid and a grid of empty lines give an empty list, not an error.
    QTest::newRow("no line") << QList<ChargeLine>{} << QList<int>{};
    QTest::newRow("only empties") << QList<ChargeLine>{ChargeLine(), ChargeLine()} << QList<int>{};
}

void TestChargeRules::walkPassesOverEmptiedLines() {
    QFETCH(QList<ChargeLine>, lines);
    QFETCH(QList<int>, charged);
    // A line is charged by its code alone: a default line has an empty code, so it is skipped
    // wherever it stands.
    QCOMPARE(charging::chargedLines(lines), charged);
}

// The columns of the grid as the request windows lay them out.
void TestChargeRules::cellsByGridColumn() {
    // Every column gets its own index as text, so any field that reads the wrong column shows
    // which column it took.
    ChargeLine l;
    for (int c = 0; c < charging::kChargeColumns; ++c)
        l.setCell(c, QString::number(c));
    // Column 15 lies past the last field. Writing it changes nothing, and reading it gives a null
    // string, as reading column -1 does.
    l.setCell(15, QStringLiteral("x"));
    // The fields follow the request windows' grid order: rate lock in column 0, department in 1,
    // code in 2, and so on to the inventory code in 14.
    QCOMPARE(l.RateLock, QStringLiteral("0"));
    QCOMPARE(l.Dept, QStringLiteral("1"));
    QCOMPARE(l.Code, QStringLiteral("2"));
    QCOMPARE(l.Description, QStringLiteral("3"));
    QCOMPARE(l.Type, QStringLiteral("4"));
    QCOMPARE(l.Price, QStringLiteral("5"));
    QCOMPARE(l.Quantity, QStringLiteral("6"));
    QCOMPARE(l.Amount, QStringLiteral("7"));
    QCOMPARE(l.ReaderID, QStringLiteral("8"));
    QCOMPARE(l.ReaderName, QStringLiteral("9"));
    QCOMPARE(l.ReaderFee, QStringLiteral("10"));
    QCOMPARE(l.WithItems, QStringLiteral("11"));
    QCOMPARE(l.LocationID, QStringLiteral("12"));
    QCOMPARE(l.BasePrice, QStringLiteral("13"));
    QCOMPARE(l.InventoryCode, QStringLiteral("14"));
    // cell reads back the same field that setCell wrote for that column.
    QCOMPARE(l.cell(14), QStringLiteral("14"));
    QCOMPARE(l.cell(15), QString());
    QCOMPARE(l.cell(-1), QString());
}

// An empty text means that no problem is expected. In those rows the title and line are never
// compared, because the test returns as soon as it finds no problem.
void TestChargeRules::entryChecks_data() {
    QTest::addColumn<QString>("doctorId");
    QTest::addColumn<QString>("doctor");
    QTest::addColumn<QList<ChargeLine>>("lines");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("line");
    // chargetest::line takes the department, code, quantity and amount, in that order, as the
    // no-quantity and no-amount rows of the save tests show.
    const ChargeLine good = chargetest::line("PA", "PA001", "1", "1450.00");
    // This line has a description and nothing else: no department and no code.
    ChargeLine description;
    description.Description = QStringLiteral("ABG");
    ChargeLine noDept = good;
    noDept.Dept = QStringLiteral("  ");
    ChargeLine noCode = good;
    noCode.Code.clear();
    ChargeLine zero = good;
    zero.Amount = QStringLiteral(" 0.00 ");
    ChargeLine grouped = good;
    grouped.Amount = QStringLiteral("1,250.00"); // its leading number is 1
    ChargeLine noAmount = good;
    // An empty amount is not a zero amount to the entry checks. The "fine" row shows such a line
    // passes here.
    noAmount.Amount.clear();
    const QString doctor = QStringLiteral("DR. LUIS AQUINO");
    // The good line, the grouped amount, the empty amount and the blank entry row together raise
    // no problem. The blank row is ignored, like any line with no code.
    QTest::newRow("fine") << "D105" << doctor << QList<ChargeLine>{good, grouped, noAmount, ChargeLine()} << ""
                          << "" << -2;
    // With neither a doctor's code nor a name, the problem names no line (-1) and carries the
    // title "Message".
    QTest::newRow("no doctor") << ""
                               << "" << QList<ChargeLine>{good} << "Incomplete Data. Enter requesting doctor."
                               << "Message" << -1;
    // A doctor's code of "0" with no name is enough to pass the doctor check.
    QTest::newRow("a doctor's code alone") << "0"
                                           << "" << QList<ChargeLine>{good} << ""
                                           << "" << -2;
    // A line with a description but no department and no code is refused at its own index, 1, with
    // an empty title.
    QTest::newRow("description alone") << "D105" << doctor << QList<ChargeLine>{good, description}
                                       << "Please check your entry for RevenueID and Code."
                                       << "" << 1;
    // Both lines are faulty, and the department-less line at index 0 is the one reported: the
    // checks give the first problem in grid order.
    QTest::newRow("code without department") << "D105" << doctor << QList<ChargeLine>{noDept, description}
                                             << "RevenueID is Missing. Please check your entry."
                                             << "" << 0;
    QTest::newRow("department without code")
        << "D105" << doctor << QList<ChargeLine>{good, noCode} << "Code is Missing. Please check your entry."
        << "" << 1;
    // The amount " 0.00 " still reads as zero despite its blanks, so this row is refused with the
    // title "Message".
    QTest::newRow("zero amount") << "D105" << doctor << QList<ChargeLine>{zero}
                                 << "You cannot post zero amount. Please check your entry."
                                 << "Message" << 0;
}

void TestChargeRules::entryChecks() {
    QFETCH(QString, doctorId);
    QFETCH(QString, doctor);
    QFETCH(QList<ChargeLine>, lines);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(int, line);
    // The result is an optional: it is empty when nothing stops the save, and otherwise holds the
    // first problem's message and line index.
    const auto problem = charging::firstEntryProblem(doctorId, doctor, lines);
    QCOMPARE(problem.has_value(), !text.isEmpty());
    if (!problem)
        return;
    QCOMPARE(problem->message.text, text);
    QCOMPARE(problem->message.title, title);
    // Every problem found here carries the information icon, whatever its text.
    QCOMPARE(problem->message.icon, forms::Icon::Information);
    QCOMPARE(problem->line, line);
}

// Each window has its own departments, which take an empty flag and kind "D". For in-patients that
// is OX; for out-patients it is RU and RN. PA always takes flag "0" and kind "D", and every other
// department takes "1" and "P".
void TestChargeRules::lineRulesOfEachWindow_data() {
    QTest::addColumn<ChargeWindow>("window");
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("kind");
    const auto in = ChargeWindow::InPatient;
    const auto out = ChargeWindow::OutPatient;
    QTest::newRow("in PA") << in << "PA"
                           << "0"
                           << "D";
    QTest::newRow("in OX") << in << "OX"
                           << ""
                           << "D";
    QTest::newRow("in MD") << in << "MD"
                           << "1"
                           << "P";
    QTest::newRow("in RU") << in << "RU"
                           << "1"
                           << "P";
    QTest::newRow("in PH") << in << "PH"
                           << "1"
                           << "P";
    QTest::newRow("out PA") << out << "PA"
                            << "0"
                            << "D";
    QTest::newRow("out RU") << out << "RU"
                            << ""
                            << "D";
    QTest::newRow("out RN") << out << "RN"
                            << ""
                            << "D";
    // OX is the in-patient window's own department but not the out-patient window's, so here it
    // falls to flag "1" and kind "P".
    QTest::newRow("out OX") << out << "OX"
                            << "1"
                            << "P";
    QTest::newRow("out MD") << out << "MD"
                            << "1"
                            << "P";
}

void TestChargeRules::lineRulesOfEachWindow() {
    QFETCH(ChargeWindow, window);
    QFETCH(QString, dept);
    QFETCH(QString, flag);
    QFETCH(QString, kind);
    // policyOf returns a reference to the window's policy, whose two methods give a line's request
    // flag and bill-line kind from its department.
    const charging::ChargeSavePolicy& p = charging::policyOf(window);
    QCOMPARE(p.requestLineFlag(dept), flag);
    QCOMPARE(p.billLineKind(dept), kind);
    // The policy also carries the patient type written with the records: "I" for the in-patient
    // window and "O" for the out-patient one.
    QCOMPARE(p.PatientTypeCode, window == ChargeWindow::InPatient ? QStringLiteral("I") : QStringLiteral("O"));
}

// An id of digits only, even with blanks around it, gives "I". An id holding letters, or an empty
// id, gives "O".
void TestChargeRules::chargeSlipKind_data() {
    QTest::addColumn<QString>("idNum");
    QTest::addColumn<QString>("kind");
    QTest::newRow("admission") << "250101"
                               << "I";
    QTest::newRow("admission with blanks") << " 250101 "
                                           << "I";
    QTest::newRow("visit") << "5000010B"
                           << "O";
    QTest::newRow("walk-in") << "W200010"
                             << "O";
    QTest::newRow("empty") << ""
                           << "O";
}

void TestChargeRules::chargeSlipKind() {
    QFETCH(QString, idNum);
    QFETCH(QString, kind);
    QCOMPARE(charging::chargeSlipKind(idNum), kind);
}

// The 22 values the drug component takes, in their order; "PRN" and "O" whatever the caller, the inventory
// code twice, the moment on the 24-hour clock.
void TestChargeRules::stockCardValuesInOrder() {
    // The trailing blank of "10001 " is kept as given: it comes out unchanged as the third value.
    // The empty string field comes out as an empty value, not a null.
    const modMain::StockCardPost post{QStringLiteral("PHARMA"),
                                      QStringLiteral("100101"),
                                      QStringLiteral("250101"),
                                      QStringLiteral("10001 "),
                                      QStringLiteral("C1234PA"),
                                      -2.0,
                                      -64.5,
                                      QString(),
                                      QStringLiteral("20"),
                                      QStringLiteral("305")};
    // The third argument, "1003", comes out as the ninth value. The moment is written as
    // month/day/year with hours and minutes, and its seconds are dropped.
    const QVariantList v =
        modMain::stockCardValues(post, QDateTime(QDate(2026, 3, 16), QTime(14, 5, 59)), QStringLiteral("1003"))
            .inOrder();
    // Values 19 to 21 are nulls, which a QVariant() marks. Value 11 is an empty string, and values
    // 7 and 15 are zeros that the post does not supply.
    const QVariantList expected{"100101",   "250101", "10001 ",   "03/16/2026 14:05",
                                "C1234PA",  -2.0,     0,          -64.5,
                                "1003",     "PRN",    "",         "20",
                                "",         "305",    0,          "PHARMA",
                                "PHARMA",   "",       QVariant(), QVariant(),
                                QVariant(), "O"};
    QCOMPARE(v.size(), 22);
    for (int i = 0; i < 22; ++i) {
        // toString gives the same empty text for a null and for an empty string, so nullness is
        // compared separately. The failure message counts values from 1.
        QVERIFY2(v[i].isNull() == expected[i].isNull() && v[i].toString() == expected[i].toString(),
                 qPrintable(QStringLiteral("value %1: %2").arg(i + 1).arg(v[i].toString())));
    }
}

// C, the counter and PA; a request number as plain text; each counter advanced once per draw, and a
// counter drawn in a transaction that rolls back is drawn again.
void TestChargeRules::numbersAreDrawnAndAdvanced() {
    db::Connection& c = start();
    // With the masters that chargetest::addMasters loads, the slip counter gives 1234 and the
    // request counter 56. Each draw hands out the counter's value and then advances it.
    QCOMPARE(charging::drawChargeSlipNumber(c), QStringLiteral("C1234PA"));
    QCOMPARE(charging::drawChargeSlipNumber(c), QStringLiteral("C1235PA"));
    QCOMPARE(charging::drawRequestNumber(c), QStringLiteral("56"));
    {
        // The transaction goes out of scope uncommitted. The two draws after it return 57 and
        // C1236PA again, which shows both advances were undone.
        db::Transaction tx(c);
        QCOMPARE(charging::drawRequestNumber(c), QStringLiteral("57"));
        QCOMPARE(charging::drawChargeSlipNumber(c), QStringLiteral("C1236PA"));
    }
    QCOMPARE(charging::drawRequestNumber(c), QStringLiteral("57"));
    QCOMPARE(charging::drawChargeSlipNumber(c), QStringLiteral("C1236PA"));
    // Only PA001 has a form type in the masters. A known exam without one and an unknown code both
    // give an empty string.
    QCOMPARE(charging::lookUpFormtype(c, QStringLiteral("PA001")), QStringLiteral("A"));
    QCOMPARE(charging::lookUpFormtype(c, QStringLiteral("PA002")), QString());
    QCOMPARE(charging::lookUpFormtype(c, QStringLiteral("NOSUCH")), QString());
    // A database without the counter row starts it at 1.
    c.execute(QStringLiteral("DELETE FROM CLINICAL_AREA..tbPulmoCounter"));
    QCOMPARE(charging::drawChargeSlipNumber(c), QStringLiteral("C1PA"));
    QCOMPARE(charging::drawRequestNumber(c), QStringLiteral("1"));
}

// A save's request numbers drawn at once are those it would draw one by one: consecutive from the counter,
// the counter advanced past the last; a rolled-back transaction gives them all back.
void TestChargeRules::requestNumbersDrawnAtOnce() {
    db::Connection& c = start();
    // RequestNum holds the next number to hand out: after 56, 57 and 58 are drawn it reads 59.
    const auto counter = [&c] {
        return c.scalar(QStringLiteral("SELECT RequestNum FROM CLINICAL_AREA..tbPulmoCounter")).toLongLong();
    };
    QCOMPARE(charging::drawRequestNumbers(c, 3), (QStringList{"56", "57", "58"}));
    QCOMPARE(counter(), 59);
    {
        db::Transaction tx(c);
        // Twenty numbers from 59 run to 78 and leave the counter at 79. The rollback returns it to
        // 59.
        QCOMPARE(charging::drawRequestNumbers(c, 20).last(), QStringLiteral("78"));
        QCOMPARE(counter(), 79);
    }
    QCOMPARE(counter(), 59);
    QCOMPARE(charging::drawRequestNumbers(c, 1), QStringList{"59"});
    QCOMPARE(charging::drawRequestNumber(c), QStringLiteral("60"));
    // Asking for no numbers returns an empty list and leaves the counter alone: it stays at 61
    // after 59 and 60 are drawn.
    QVERIFY(charging::drawRequestNumbers(c, 0).isEmpty());
    QCOMPARE(counter(), 61);
}

void TestChargeRules::saveNumbersInOneStatement_data() {
    QTest::addColumn<bool>("chargeSlip");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("counterRow");
    QTest::addColumn<QString>("slip");
    QTest::addColumn<QStringList>("requests");
    // Without a slip the slip counter stays at 1234. With no counter row, both counters start from
    // 1: the slip is C1PA, the requests are 1 and 2, and the slip counter ends at 2.
    QTest::addColumn<qint64>("slipCounter"); // the charge-slip counter after the numbers are kept
    QTest::newRow("a slip and three lines")
        << true << 3 << true << "C1234PA" << QStringList{"56", "57", "58"} << qint64(1235);
    QTest::newRow("no slip (a receipt), two lines")
        << false << 2 << true << "" << QStringList{"56", "57"} << qint64(1234);
    QTest::newRow("a slip and one line") << true << 1 << true << "C1234PA" << QStringList{"56"} << qint64(1235);
    QTest::newRow("no counter row yet") << true << 2 << false << "C1PA" << QStringList{"1", "2"} << qint64(2);
}

// A save's charge slip and request numbers drawn in one statement are those the counters give one by
// one; both counters end advanced past them, and a rolled-back transaction gives them all back.
void TestChargeRules::saveNumbersInOneStatement() {
    QFETCH(bool, chargeSlip);
    QFETCH(int, count);
    QFETCH(bool, counterRow);
    QFETCH(QString, slip);
    QFETCH(QStringList, requests);
    QFETCH(qint64, slipCounter);
    db::Connection& c = start();
    if (!counterRow)
        c.execute(QStringLiteral("DELETE FROM CLINICAL_AREA..tbPulmoCounter"));
    const auto counters = [&c] {
        return c.open(QStringLiteral("SELECT ChargeSlip, RequestNum FROM CLINICAL_AREA..tbPulmoCounter")).rows();
    };
    // This snapshot is taken after any counter row is deleted, so both rolled-back blocks must
    // bring the counters back to it, row or no row.
    const auto before = counters();
    QStringList oneByOne;
    {
        db::Transaction tx(c);
        if (chargeSlip)
            oneByOne << charging::drawChargeSlipNumber(c);
        for (int i = 0; i < count; ++i)
            oneByOne << charging::drawRequestNumber(c);
    }
    QCOMPARE(counters(), before);
    QStringList atOnce;
    {
        // The single-statement draw is checked inside a second rolled-back transaction, so the
        // third draw below starts from the same counters.
        db::Transaction tx(c);
        const charging::SaveNumbers n = charging::drawSaveNumbers(c, chargeSlip, count);
        QCOMPARE(n.chargeSlip, slip);
        QCOMPARE(n.requests, requests);
        if (chargeSlip)
            atOnce << n.chargeSlip;
        atOnce << n.requests;
    }
    // The slip comes first when there is one, then the requests in order. This is the same
    // sequence the one-by-one draws gave.
    QCOMPARE(atOnce, oneByOne);
    QCOMPARE(counters(), before);
    // This draw is outside any transaction, so its advances are kept and can be read back.
    const charging::SaveNumbers kept = charging::drawSaveNumbers(c, chargeSlip, count);
    QCOMPARE(kept.requests, requests);
    const QVariantList after = counters().value(0);
    QCOMPARE(after.value(0).toLongLong(), slipCounter);
    // The request counter ends one past the last request handed out; for the first row, 58 leaves
    // 59.
    QCOMPARE(after.value(1).toLongLong(), requests.last().toLongLong() + 1);
}

void TestChargeRules::taxAuthorityNumber() {
    db::Connection& c = start();
    // The number is the department, the patient type and the set-up counter padded to seven
    // digits. The in-patient counter 1001 gives PAI0001001, and the out-patient counter 501 gives
    // PAO0000501.
    QCOMPARE(modGlobals::GenerateChargeSlipNo(c, QStringLiteral("PA"), QStringLiteral("I")),
             std::optional<QString>(QStringLiteral("PAI0001001")));
    QCOMPARE(modGlobals::GenerateChargeSlipNo(c, QStringLiteral("PA"), QStringLiteral("O")),
             std::optional<QString>(QStringLiteral("PAO0000501")));
    QCOMPARE(modGlobals::GenerateChargeSlipNo(c, QStringLiteral("PA"), QStringLiteral("I")),
             std::optional<QString>(QStringLiteral("PAI0001002")));
    // After 1001 and 1002 are handed out, IPDSlip holds 1003, the next in-patient number.
    QCOMPARE(c.scalar(QStringLiteral("SELECT IPDSlip FROM CLINICAL_AREA..tbChargeSlipSetUp")).toInt(), 1003);
    // For XR no number can be drawn, so the result is an empty optional rather than a blank
    // string.
    QCOMPARE(modGlobals::GenerateChargeSlipNo(c, QStringLiteral("XR"), QStringLiteral("I")), std::nullopt);
}

void TestChargeRules::serverClock() {
    // The session is logged in because the overload of GetServerDate with no connection writes
    // into the session state.
    db::Connection& c = start(true);
    const QDateTime at(QDate(2026, 12, 11), QTime(15, 4, 5));
    // Pinning the clock makes the server date a known value that can be compared exactly.
    Clock::pin(at);
    QCOMPARE(modMain::GetServerDate(c), at);
    // The overload with no connection stores the date in session().ServerDateValue instead of
    // returning it.
    modMain::GetServerDate();
    QCOMPARE(session().ServerDateValue, at);
}

void TestChargeRules::revenueCodeExact() {
    start(true);
    ScriptedResponder r;
    clsRevenueCode code;
    // The exact match ignores case: "ph" is accepted and stored as "PH", with the department's
    // name and item flag from the master.
    QVERIFY(code.ValidateRevenue(QStringLiteral("ph")));
    QCOMPARE(code.RevenueID(), QStringLiteral("PH"));
    QCOMPARE(code.Revenue(), QStringLiteral("PULMO MEDICINES"));
    QCOMPARE(code.WithItems(), QStringLiteral("Y"));
    // SearchInventory succeeds for PH, which has a location and an inventory code. For MD below,
    // which has neither, both read empty and the search fails.
    QVERIFY(code.SearchInventory());
    QCOMPARE(code.LocationID(), QStringLiteral("20"));
    QCOMPARE(code.InventoryCode(), QStringLiteral("PHARMA"));
    QVERIFY(code.ValidateRevenue(QStringLiteral("MD")));
    QCOMPARE(code.LocationID(), QString()); // a null reads as an empty text
    QCOMPARE(code.InventoryCode(), QString());
    QVERIFY(!code.SearchInventory());
    // An exact match opens no picker and shows no prompt.
    QVERIFY(r.prompts().isEmpty());
    // RevenueCodeObj returns the same object on every call.
    QCOMPARE(&RevenueCodeObj(), &RevenueCodeObj());
}

// A code that matches departments only in part opens the picker on it; the department picked is taken, not
// the code typed.
void TestChargeRules::revenueCodeInPartOpensThePicker() {
    start(true);
    ScriptedResponder r;
    QString caption, criteria;
    int rows = 0;
    // The callback runs when the picker opens. It records the caption, the search text and the row
    // count, then selects the second row and presses Select.
    forms::test::whenModalShown([&](QWidget* w) {
        caption = w->windowTitle();
        criteria = w->findChild<QLineEdit*>(QStringLiteral("txtSearchStr"))->text();
        auto* grid = w->findChild<QTableWidget*>(QStringLiteral("grdDispWindow"));
        rows = grid->rowCount();
        grid->setCurrentCell(1, 1); // PULMO SUPPLIES
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdSelect")), Qt::LeftButton);
    });
    clsRevenueCode code;
    // "PULMO" matches three departments only in part. The typed text becomes the picker's search
    // text, and the row picked supplies the department and its location.
    QVERIFY(code.ValidateRevenue(QStringLiteral("PULMO")));
    QCOMPARE(caption, QStringLiteral("Revenue Codes"));
    QCOMPARE(criteria, QStringLiteral("PULMO"));
    QCOMPARE(rows, 3);
    QCOMPARE(code.RevenueID(), QStringLiteral("CS"));
    QCOMPARE(code.LocationID(), QStringLiteral("21"));
    QVERIFY(r.prompts().isEmpty());
}

void TestChargeRules::revenueCodePickerCancelled() {
    start(true);
    ScriptedResponder r;
    clsRevenueCode code;
    // An exact check first sets a department, so the later failed check can be seen to keep it.
    QVERIFY(code.ValidateRevenue(QStringLiteral("OX")));
    // The callback is registered only after the exact check. It closes the picker without a
    // choice, which makes ValidateRevenue return false.
    forms::test::whenModalShown([](QWidget* w) { w->close(); });
    QVERIFY(!code.ValidateRevenue(QStringLiteral("PULMO")));
    QCOMPARE(code.RevenueID(), QStringLiteral("OX")); // a failed check leaves the last department
    QCOMPARE(code.Revenue(), QStringLiteral("OXYGEN"));
    QVERIFY(r.prompts().isEmpty());
}

void TestChargeRules::revenueCodeUnknown() {
    start(true);
    ScriptedResponder r;
    clsRevenueCode code;
    QVERIFY(code.ValidateRevenue(QStringLiteral("CS")));
    // A code matching no department opens no picker. It shows one exclamation prompt and returns
    // false.
    QVERIFY(!code.ValidateRevenue(QStringLiteral("ZZ")));
    QCOMPARE(r.texts(), QStringList{QStringLiteral("Item does not exists.")});
    QCOMPARE(r.last().icon, forms::Icon::Exclamation);
    QCOMPARE(r.last().title, forms::programTitle()); // none of its own
    QCOMPARE(code.RevenueID(), QStringLiteral("CS"));
}

// Every statement and procedure of the save runs with its example values on the demo data set.
void TestChargeRules::statementsRunWithTheirExamples() {
    // This fixture loads the demo data set rather than the masters of start, so every example
    // value has rows to act on.
    m_f = std::make_unique<testsupport::Fixture>(testsupport::Fixture::Data::Demo);
    db::Connection& c = m_f->db();
    // The transaction is never committed: whatever the statements change is undone when it leaves
    // scope at the end of the test.
    db::Transaction tx(c);
    // The statements that only the server engine runs are added only on Postgres.
    db::Queries statements = charging::savequeries::all();
    if (c.dialect().engine() == db::Engine::Postgres)
        statements << charging::savequeries::serverOnly();
    for (const db::Query& q : statements) {
        // Each statement runs with its example values. An engine error fails the test with the
        // statement's name and the engine's own message.
        try {
            c.open(q.sql, q.example);
        } catch (const db::DbError& e) {
            QFAIL(qPrintable(q.name + QStringLiteral(": ") + e.message()));
        }
    }
    // Procedures run through call rather than open, again with their example values.
    for (const db::Query& q : charging::savequeries::procedures()) {
        try {
            c.call(q.sql, q.example);
        } catch (const db::DbError& e) {
            QFAIL(qPrintable(q.name + QStringLiteral(": ") + e.message()));
        }
    }
}

QTEST_MAIN(TestChargeRules)
#include "test_chargerules.moc"
