// The rules of the supply requests without their windows: the status lists' image and revocation answer of
// each status (compared exactly) and the quantity a line shows; the request entry's line states, the
// editor's moves, the patient's refusals, the look-up's texts and the values a line is sent with.

#include "supplies/supplyrequestrules.h"
#include "supplies/supplystatusrules.h"

#include <QTest>

// Runs under QtTest with no database and no window: each slot ending in _data adds named rows, and
// QtTest runs the slot of the same name once per row, reading the columns back by name and type
// with QFETCH.
class TestSuppliesRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Only "R" and "C" get the revoke icon, and only "R" is refused as already revoked; "1" and
    // "X" share the paid icon and one refusal; every other status seen here falls back to pending
    // with no refusal.
    void statuses_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("refusal");
        // Compared exactly, so the wording must stay as written, including "Cannot revoked".
        const QString processed = QStringLiteral("Cannot revoked processed or paid requests.");
        QTest::newRow("pending") << "" << "pending" << "";
        QTest::newRow("revoked") << "R" << "revoke" << "Request was already revoked.";
        QTest::newRow("cancelled from outside") << "C" << "revoke" << "";
        QTest::newRow("paid") << "1" << "paid" << processed;
        QTest::newRow("processed") << "X" << "paid" << processed;
        // The status is matched case-sensitively: a lower-case r is not read as revoked.
        QTest::newRow("small r is another status") << "r" << "pending" << "";
        QTest::newRow("result entered") << "W" << "pending" << "";
        // A single space is not trimmed into some other status; it gets the same pending icon and
        // empty refusal as the empty status.
        QTest::newRow("blank is not empty") << " " << "pending" << "";
    }
    void statuses() {
        QFETCH(QString, status);
        QFETCH(QString, icon);
        QFETCH(QString, refusal);
        QCOMPARE(supplystatus::iconOf(status), icon);
        QCOMPARE(supplystatus::revokeRefusal(status), refusal);
    }

    // Null and the empty string both show "1", while zero stays "0", so a missing quantity and a
    // zero one stay apart; a double prints with no decimals, and text passes through as typed.
    void quantity_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("null") << QVariant() << "1";
        QTest::newRow("empty") << QVariant(QString()) << "1";
        QTest::newRow("a number") << QVariant(3.0) << "3";
        QTest::newRow("zero stays") << QVariant(0) << "0";
        QTest::newRow("text") << QVariant(QStringLiteral("2.5")) << "2.5";
    }
    void quantity() {
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        QCOMPARE(supplystatus::quantityShown(value), shown);
    }

    // Both twins log the pharmacy text, with the number trimmed.
    void printAction() {
        // The request number is trimmed before it is put in the text: " 250101 " gives "PRINT
        // PHARMACY REQUEST 250101".
        QCOMPARE(supplystatus::printAction(QStringLiteral(" 250101 ")), QStringLiteral("PRINT PHARMACY REQUEST 250101"));
        QVERIFY(supplystatus::pharmacy().procedure != supplystatus::centralSupply().procedure);
    }

    // Lines: qualified by any text, complete by the columns each twin needs.
    void lineStates_data() {
        QTest::addColumn<QStringList>("line");
        QTest::addColumn<bool>("qualified");
        QTest::addColumn<bool>("pharmacyComplete");
        QTest::addColumn<bool>("supplyComplete");
        // Column 0 holds "1" in every row, yet "empty" is not qualified, so qualification ignores
        // column 0 and whitespace; any later column with text, even the price in column 8 alone,
        // qualifies.
        QTest::newRow("empty") << QStringList{"1", "", "", "", "", "", "", "", ""} << false << false << false;
        QTest::newRow("blanks only") << QStringList{"1", " ", "", "  ", "", "", "", "", ""} << false << false << false;
        QTest::newRow("a price alone") << QStringList{"1", "", "", "", "", "", "", "", "12.5"} << true << false << false;
        QTest::newRow("all of a pharmacy line")
            << QStringList{"1", "10001", "PARACETAMOL", "BID", "2", "25", "", "0", "12.5"} << true << true << true;
        // Column 3 is needed only by the pharmacy, column 4 by both kinds.
        QTest::newRow("no frequency") << QStringList{"1", "20001", "GAUZE", "", "2", "25", "", "0", "12.5"} << true
                                      << false << true;
        QTest::newRow("no quantity") << QStringList{"1", "10001", "PARACETAMOL", "BID", "", "12.5", "", "0", "12.5"}
                                     << true << false << false;
    }
    void lineStates() {
        QFETCH(QStringList, line);
        QFETCH(bool, qualified);
        QFETCH(bool, pharmacyComplete);
        QFETCH(bool, supplyComplete);
        using namespace supplyrequest;
        QCOMPARE(isQualified(line), qualified);
        QCOMPARE(isComplete(line, Kind::Pharmacy), pharmacyComplete);
        QCOMPARE(isComplete(line, Kind::CentralSupply), supplyComplete);
    }

    // A completed line appends one only when the last line is complete too; the duplicate test skips the
    // current line and the last one.
    void appendAndDuplicates() {
        using namespace supplyrequest;
        // done is complete for the pharmacy; open has no text in columns 3 to 7.
        const Line done{"1", "10001", "A", "BID", "1", "5", "", "0", "5"};
        const Line open{"2", "10002", "B", "", "", "", "", "", "7"};
        // The second argument acts as a 1-based row number here: in {done, open}, 1 points at done
        // and 2 at open.
        QVERIFY(mayAppend({done}, 1, Kind::Pharmacy));
        QVERIFY(!mayAppend({open}, 1, Kind::Pharmacy));
        QVERIFY(!mayAppend({done, open}, 1, Kind::Pharmacy));
        QVERIFY(mayAppend({done, done}, 1, Kind::Pharmacy));
        QVERIFY(!mayAppend({done, open}, 2, Kind::Pharmacy));
        const QList<Line> lines{done, open, Line{"3", "10003", "", "", "", "", "", "", ""}};
        // The code is trimmed before it is compared; row 2 (open) and the last line are skipped,
        // which leaves only done's 10001 to match.
        QVERIFY(isDuplicate(lines, QStringLiteral(" 10001 "), 2));
        // Row 1 is done itself, so it is skipped and nothing else holds 10001.
        QVERIFY(!isDuplicate(lines, QStringLiteral("10001"), 1));
        // 10003 appears only in the last line, which is skipped.
        QVERIFY(!isDuplicate(lines, QStringLiteral("10003"), 1));
    }

    // Home, End and Enter move over the exempt columns, Home not past column 1, End not past column 6.
    void editorMoves_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("codeEntered");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("home");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("next");
        // Traced over these rows, Home steps back one column that is not exempt, never below 1;
        // End steps forward one, never past 6; Enter steps forward like End but may pass 6 (6 goes
        // to 7). Once a code is entered, column 2 is exempt, so the pharmacy goes from 1 to 3.
        QTest::newRow("code column, fresh") << 0 << false << 1 << 1 << 2 << 2;
        QTest::newRow("code column, after a code") << 0 << true << 1 << 1 << 3 << 3;
        QTest::newRow("freq. back home over the description") << 0 << true << 3 << 1 << 4 << 4;
        QTest::newRow("quantity jumps the amount") << 0 << true << 4 << 3 << 6 << 6;
        QTest::newRow("end stays at remarks") << 0 << true << 6 << 4 << 6 << 7;
        // For the central supply with a code, columns 2 and 3 are both exempt: 1 goes to 4, and
        // Home from 4 lands on 1.
        QTest::newRow("supply skips the hidden freq.") << 1 << true << 1 << 1 << 4 << 4;
        QTest::newRow("supply home from quantity") << 1 << true << 4 << 1 << 6 << 6;
        // Before a code, column 3 is not exempt for the central supply, so End and Enter from 2
        // stop there.
        QTest::newRow("supply before a code reaches freq.") << 1 << false << 2 << 1 << 3 << 3;
    }
    void editorMoves() {
        QFETCH(int, kind);
        QFETCH(bool, codeEntered);
        QFETCH(int, from);
        QFETCH(int, home);
        QFETCH(int, end);
        QFETCH(int, next);
        using namespace supplyrequest;
        // Kind 0 in the rows above is the pharmacy, any other value the central supply.
        const QVector<int> exempt = exemptColumns(kind == 0 ? Kind::Pharmacy : Kind::CentralSupply, codeEntered);
        QCOMPARE(homeColumn(from, exempt), home);
        QCOMPARE(endColumn(from, exempt), end);
        QCOMPARE(nextColumn(from, exempt), next);
    }

    void typedTexts() {
        using namespace supplyrequest;
        // A leading digit makes a typed code even after a space, letters alone do not, and "00" is
        // refused.
        QVERIFY(isTypedCode(QStringLiteral("12AB")));
        QVERIFY(isTypedCode(QStringLiteral(" 7")));
        QVERIFY(!isTypedCode(QStringLiteral("PARA")));
        QVERIFY(!isTypedCode(QStringLiteral("00")));
        QCOMPARE(twin(Kind::Pharmacy).listTitle, QStringLiteral("List Of Medicines"));
        QCOMPARE(twin(Kind::CentralSupply).listTitle, QStringLiteral("List Of Supplies"));
        // Whole results print with no decimals (200), and 0.1 times 3 prints 0.3 rather than the
        // 0.30000000000000004 a raw double product holds.
        QCOMPARE(amountText(12.5, 3), QStringLiteral("37.5"));
        QCOMPARE(amountText(100, 2), QStringLiteral("200"));
        QCOMPARE(amountText(0.1, 3), QStringLiteral("0.3"));
        // Empty, a leading or trailing dot and a leading minus are all accepted; an exponent, a
        // fraction, a comma, a trailing or lone minus and two dots are refused.
        for (const char* plain : {"", "7", " 12 ", "0.5", ".5", "2.", "-5"})
            QVERIFY2(isPlainQuantity(QString::fromLatin1(plain)), plain);
        for (const char* read : {"1e999", "1/2", "1,5", "A", "5-", "1.2.3", "-"})
            QVERIFY2(!isPlainQuantity(QString::fromLatin1(read)), read);
        QVERIFY(!isPlainQuantity(QStringLiteral("\u22125"))); // a typographic minus
        // The confined form joins first and middle name with no space; the out-patient form puts
        // spaces around the comma and between the names.
        QCOMPARE(confinedName("DELA CRUZ", "JUAN", "SANTOS"), QStringLiteral("DELA CRUZ, JUANSANTOS"));
        QCOMPARE(outPatientName("DELA CRUZ", "JUAN", "SANTOS"), QStringLiteral("DELA CRUZ , JUAN SANTOS"));
    }

    // The patient's refusals by the account's flags: a missing row or an empty flag passes a confined
    // patient; an empty cash-basis flag refuses an out-patient.
    void refusals_data() {
        QTest::addColumn<bool>("hasRow");
        QTest::addColumn<QVariant>("cash");
        QTest::addColumn<QVariant>("account");
        QTest::addColumn<QString>("pharmacy");
        QTest::addColumn<QString>("supply");
        QTest::addColumn<bool>("outPatientRefused");
        const QString cash = QStringLiteral("Patient's account has been placed under cash basis.");
        // No account row passes both kinds and does not refuse an out-patient.
        QTest::newRow("no row") << false << QVariant(1) << QVariant(0) << "" << "" << false;
        // A cash flag of 1 gives the same refusal to both kinds, whatever the account flag.
        QTest::newRow("cash basis") << true << QVariant(1) << QVariant(2) << cash << cash << true;
        // A closed account and a red tag refuse only the pharmacy; the central supply passes both.
        QTest::newRow("closed") << true << QVariant(0) << QVariant(0) << "Patient's account has already been closed."
                                << "" << false;
        QTest::newRow("red tag") << true << QVariant(0) << QVariant(1) << "This patient is under red tag." << ""
                                 << false;
        QTest::newRow("empty flags") << true << QVariant(QString()) << QVariant(QString()) << "" << "" << true;
        // Null flags are read as empty strings are: passed when confined, refused for an
        // out-patient.
        QTest::newRow("null flags") << true << QVariant() << QVariant() << "" << "" << true;
        // The text "1" counts as the number 1.
        QTest::newRow("text one") << true << QVariant(QStringLiteral("1")) << QVariant(2) << cash << cash << true;
    }
    void refusals() {
        QFETCH(bool, hasRow);
        QFETCH(QVariant, cash);
        QFETCH(QVariant, account);
        QFETCH(QString, pharmacy);
        QFETCH(QString, supply);
        QFETCH(bool, outPatientRefused);
        using namespace supplyrequest;
        QCOMPARE(confinedRefusal(hasRow, cash, account, Kind::Pharmacy), pharmacy);
        QCOMPARE(confinedRefusal(hasRow, cash, account, Kind::CentralSupply), supply);
        QCOMPARE(outPatientUnderCashBasis(hasRow, cash), outPatientRefused);
    }

    void registration() {
        using namespace supplyrequest;
        // A null status counts as active; " R " is trimmed before it is read, and a false first
        // argument refuses whatever the status.
        QVERIFY(registrationActive(true, QStringLiteral("A")));
        QVERIFY(registrationActive(true, QVariant()));
        QVERIFY(!registrationActive(true, QStringLiteral(" R ")));
        QVERIFY(!registrationActive(false, QStringLiteral("A")));
    }

    // The values of a line: 25 for the pharmacy (the site code last at PXN), 22 for the central supply.
    void supplyRequestLine_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("outPatient");
        QTest::addColumn<QVariantList>("values");
        const QString at = QStringLiteral("03/16/2026 10:00:00 AM");
        // The header's numbers and column 7 are trimmed, column 5 goes before column 4, and the
        // patient type is "I" or "O" by the out-patient flag.
        QTest::newRow("pharmacy, confined")
            << 0 << "DEMO" << false
            << QVariantList{"100101", "250101", "I", "10001", "25", "2", "BID", " ", at, "PH", "D001", " ", "1001",
                            "AFTER MEALS", "PARACETAMOL", "PA", "Y", "1", "0", "0", "0", 0, "", "", ""};
        // "pxn " still matches, so the site is trimmed and compared case-insensitively.
        QTest::newRow("pharmacy at PXN, out-patient")
            << 0 << "pxn " << true
            << QVariantList{"100101", "250101", "O", "10001", "25", "2", "BID", " ", at, "PH", "D001", " ", "1001",
                            "AFTER MEALS", "PARACETAMOL", "PA", "Y", "1", "0", "0", "0", 0, "", "", "196"};
        // The central supply puts "CS" where the pharmacy puts a space, "N" for "Y", and has no
        // site value, even at PXN.
        QTest::newRow("central supply")
            << 1 << "PXN" << false
            << QVariantList{"100101", "250101", "I", "10001", "25", "2", "BID", "CS", at, "CS", "D001", "", "1001",
                            "AFTER MEALS", "PARACETAMOL", "PA", "N", "1", "0", "0", "0", 0};
    }
    void supplyRequestLine() {
        QFETCH(int, kind);
        QFETCH(QString, site);
        QFETCH(bool, outPatient);
        QFETCH(QVariantList, values);
        using namespace supplyrequest;
        const Header header{" 100101 ", "250101 ", "DELA CRUZ, JUANSANTOS", outPatient, "D001"};
        const Line line{"1", "10001", "PARACETAMOL", "BID", "2", "25", "AFTER MEALS", " 1 ", "12.5"};
        QCOMPARE(supplyrequest::SupplyRequestLine(twin(kind == 0 ? Kind::Pharmacy : Kind::CentralSupply), header, line,
                                           QStringLiteral("03/16/2026 10:00:00 AM"), QStringLiteral("1001"), site),
                 values);
        // The code is written inside the parentheses with a space on each side, and the text ends
        // in "; ", both compared exactly.
        QCOMPARE(auditText(twin(Kind::CentralSupply), header.patientName, line[1]),
                 QStringLiteral("Request Supply : DELA CRUZ, JUANSANTOS( 10001 ); "));
        // The trailing space of "250101 " is trimmed, and the text says PHARMACY with no kind
        // given.
        QCOMPARE(saveAction(header.idNum), QStringLiteral("SAVE PHARMACY REQUEST 250101"));
    }
};

// Runs under a QCoreApplication, since none of these rules needs a widget.
QTEST_GUILESS_MAIN(TestSuppliesRules)
#include "test_suppliesrules.moc"
