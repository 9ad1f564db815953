// The request windows' small rules as plain functions: header texts, doctor names, the marquee and the
// blink, the quantity and price checks at entry, which cells a line opens, the nurse and paid-assessment
// lines, and the charge-slip print's audit text.

#include "charging/chargeslipprint.h"
#include "charging/pricingrules.h"
#include "charging/requestrules.h"
#include "platform/compat/money.h"

#include <QTest>

using namespace charging;

// Qt Test runs each private slot as one test, and runs a slot that has a matching _data slot once
// per newRow, with that row's columns read by name through QFETCH.
class TestRequestRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Only the exact word PERSONAL turns into SELF-PAY after the account. A company name that
    // merely begins with PERSONAL is shown as given, always after the account and " - ".
    void companyBox_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("shown");
        QTest::newRow("personal") << "100101"
                                  << "PERSONAL"
                                  << "100101 - SELF-PAY";
        QTest::newRow("company") << "C0101"
                                 << "MEDICARD"
                                 << "C0101 - MEDICARD";
        QTest::newRow("only the exact word") << "100101"
                                             << "PERSONAL CARE"
                                             << "100101 - PERSONAL CARE";
    }
    // The QFETCH names and types must match the columns added in companyBox_data, or Qt Test fails
    // the row.
    void companyBox() {
        QFETCH(QString, account);
        QFETCH(QString, company);
        QFETCH(QString, shown);
        QCOMPARE(companyText(account, company), shown);
    }

    void doctorNames() {
        // The record is built from a code and three name parts. The expected text puts the third
        // part before the second after "DR." and leaves the fourth out.
        const suite::DoctorRecord d{QStringLiteral("D101"), QStringLiteral("SANTIAGO"), QStringLiteral("RAMON"),
                                    QStringLiteral("LEGASPI")};
        QCOMPARE(doctorNameByCode(d), QStringLiteral("DR. RAMON SANTIAGO"));
    }

    // The greeting types itself out one character a tick, stays whole one tick, and starts over.
    void marquee() {
        const QString greeting = QStringLiteral("Hi!");
        QStringList shown;
        // Each tick is fed the position the previous tick returned. Starting from 0 with the
        // three-character "Hi!" gives "", "H", "Hi", "Hi!", then one tick with no text. After that
        // the next cycle starts at "H", not at "".
        qint16 position = 0;
        for (int tick = 0; tick < 7; ++tick) {
            const MarqueeTick t = marqueeTick(position, greeting);
            // A tick whose optional text is empty leaves the label as it was; the list records
            // such a tick as "(kept)".
            shown << (t.text ? *t.text : QStringLiteral("(kept)"));
            position = t.next;
        }
        QCOMPARE(shown, (QStringList{"", "H", "Hi", "Hi!", "(kept)", "H", "Hi"}));
    }

    void blink_data() {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("face");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("next");
        // Rows 0 and 4 blink the face and rows 5, 6 and 11 blink another part. Rows 5 and 6 share
        // a colour, and so do rows 0 and 11. Each shown step moves on by one, except 11, which
        // goes back to 0.
        QTest::newRow("0") << 0 << true << QColor(255, 255, 192) << 1;
        QTest::newRow("4") << 4 << true << QColor(128, 128, 0) << 5;
        QTest::newRow("5") << 5 << false << QColor(64, 64, 0) << 6;
        QTest::newRow("6") << 6 << false << QColor(64, 64, 0) << 7;
        QTest::newRow("11") << 11 << false << QColor(255, 255, 192) << 0;
    }
    void blink() {
        QFETCH(int, step);
        QFETCH(bool, face);
        QFETCH(QColor, colour);
        QFETCH(int, next);
        const BlinkColour b = precautionBlink(step);
        // The part is only checked as Face or not, so which other part steps 5 to 11 use is left
        // open.
        QCOMPARE(b.part == BlinkPart::Face, face);
        QCOMPARE(b.colour, colour);
        QCOMPARE(nextBlinkStep(step), next);
    }

    void quantityAtEntry_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        // Accepted quantities run from 1 up to 32767, the largest qint16; blanks around the digits
        // are allowed. Zero, negatives, fractions, empty text and words are refused.
        QTest::newRow("1") << "1" << true;
        QTest::newRow("blanks around") << " 12 " << true;
        QTest::newRow("the most") << "32767" << true;
        QTest::newRow("one too many") << "32768" << false;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("negative") << "-2" << false;
        QTest::newRow("a half") << "2.5" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("letters") << "two" << false;
    }
    void quantityAtEntry() {
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        // quantityProblem yields something that tests false when the text is accepted, so its
        // negation is the expected "taken".
        QCOMPARE(!quantityProblem(typed), taken);
    }

    void priceAtEntry_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        // Unlike a quantity, a price may be zero and may carry thousands commas. Digits past the
        // cent are accepted only when they are zeros. "4.00125e2" is 400.125 and is refused like
        // "400.125", so exponent notation does not slip past the cent check.
        QTest::newRow("amount") << "1,250.50" << true;
        QTest::newRow("zero") << "0" << true;
        QTest::newRow("negative") << "-1" << false;
        QTest::newRow("letters") << "abc" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("one decimal") << "400.5" << true;
        QTest::newRow("zeros past the cent") << "400.500" << true;
        QTest::newRow("half a centavo") << "400.125" << false;
        QTest::newRow("a tenth of a centavo") << "400.004" << false;
        QTest::newRow("past the cent, grouped") << "1,250.505" << false;
        QTest::newRow("past the cent, as a power of ten") << "4.00125e2" << false;
    }
    void priceAtEntry() {
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        QCOMPARE(!priceProblem(typed), taken);
    }

    // Which cells a line opens follows the line alone.
    void typableCells_data() {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<bool>("price");
        QTest::addColumn<bool>("amount");
        QTest::newRow("exam at a fixed rate") << "Y"
                                              << "PA" << false << false;
        QTest::newRow("exam of an editable rate") << "N"
                                                  << "PA" << true << true;
        QTest::newRow("doctor's fee") << ""
                                      << "MD" << true << true;
        QTest::newRow("oxygen") << "Y"
                                << "OX" << false << false;
        QTest::newRow("medicine") << ""
                                  << "PH" << false << false;
        QTest::newRow("charged by amount") << ""
                                           << "RU" << false << true;
        QTest::newRow("a blank line") << ""
                                      << "" << false << false;
    }
    void typableCells() {
        QFETCH(QString, mark);
        QFETCH(QString, dept);
        QFETCH(bool, price);
        QFETCH(bool, amount);
        // Only RateLock and Dept are set on a default ChargeLine, so every result here depends on
        // those two fields alone.
        ChargeLine l;
        l.RateLock = mark;
        l.Dept = dept;
        QCOMPARE(priceTypable(l), price);
        // The two department codes are passed to amountTypable itself. The medicine row's
        // department is the same as the last one, and its amount stays closed.
        QCOMPARE(amountTypable(l, QStringLiteral("CS"), QStringLiteral("PH")), amount);
    }

    // The nurse file holds a line's total: the unit price is that total over the quantity, shown to the
    // cent; a total the quantity does not divide into whole cents keeps the exact unit price as its base,
    // so the line's amount worked out again is the total.
    void nurseLine_data() {
        QTest::addColumn<QVariant>("quantity");
        QTest::addColumn<QVariant>("amount");
        QTest::addColumn<QString>("shownQuantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("basePrice");
        QTest::addColumn<QString>("total");
        // 924 over 3 is exactly 308, so the shown price and the base price agree. 100 over 3 shows
        // 33.33 but keeps 33.3333333333333 as the base, so three times the base gives back 100.00.
        // 1000.01 over 3 is 333.33666…, which shows as 333.34.
        QTest::newRow("three sessions") << QVariant(3) << QVariant(924) << "3"
                                        << "308.00"
                                        << "308.00"
                                        << "924.00";
        QTest::newRow("one") << QVariant(1.0) << QVariant(95.0) << "1"
                             << "95.00"
                             << "95.00"
                             << "95.00";
        // With no quantity the quantity cell stays blank, and the price and base price both equal
        // the amount of 96.00.
        QTest::newRow("no quantity") << QVariant() << QVariant(96) << ""
                                     << "96.00"
                                     << "96.00"
                                     << "96.00";
        QTest::newRow("a third of a cent") << QVariant(3) << QVariant(100) << "3"
                                           << "33.33"
                                           << "33.3333333333333"
                                           << "100.00";
        QTest::newRow("two thirds of a cent") << QVariant(3) << QVariant(1000.01) << "3"
                                              << "333.34"
                                              << "333.336666666667"
                                              << "1000.01";
    }
    void nurseLine() {
        QFETCH(QVariant, quantity);
        QFETCH(QVariant, amount);
        QFETCH(QString, shownQuantity);
        QFETCH(QString, price);
        QFETCH(QString, basePrice);
        QFETCH(QString, total);
        // The final bool decides RateLock: true gives "Y" and false gives "N", as the last check
        // shows. The fourth argument becomes the line's Type.
        const ChargeLine l = nurseRequestLine(QStringLiteral("PA"), QStringLiteral("PA005"), QStringLiteral("NEB"),
                                              QStringLiteral("STAT"), quantity, amount, true);
        QCOMPARE(l.Quantity, shownQuantity);
        QCOMPARE(l.Price, price);
        QCOMPARE(l.BasePrice, basePrice);
        QCOMPARE(l.Amount, total);
        // ComputeLineAmount works the amount out again from the line. Its plain money text must
        // equal the stored total, which proves the exact base price brings the total back.
        QCOMPARE(money::plain(ComputeLineAmount(l)), total);
        QCOMPARE(l.RateLock, QStringLiteral("Y"));
        QCOMPARE(l.Type, QStringLiteral("STAT"));
        QCOMPARE(nurseRequestLine({}, {}, {}, {}, 1, 1, false).RateLock, QStringLiteral("N"));
    }

    void paidLine() {
        const ChargeLine l =
            paidAssessmentLine(QStringLiteral("PA"), QStringLiteral("PA001"), QStringLiteral("ABG"), 1, 1740.0);
        QCOMPARE(l.Dept, QStringLiteral("PA"));
        QCOMPARE(l.Quantity, QStringLiteral("1"));
        QCOMPARE(l.Amount, QStringLiteral("1740"));
        QVERIFY(l.Price.isEmpty());
    }

    void printAuditText() {
        // The surname and given name are joined by a comma with no space. The last argument is
        // trimmed of its blanks, and the text ends with a space after the closing parenthesis.
        QCOMPARE(chargeSlipAuditText(QStringLiteral("DELA CRUZ"), QStringLiteral("JUAN"), QStringLiteral("C1257PA"),
                                     QStringLiteral(" 10001 ")),
                 QStringLiteral("Save / Print Charges for Patient: DELA CRUZ,JUAN ( C1257PA - 10001 ) "));
        // An empty last argument leaves two spaces between the dash and the closing parenthesis.
        QCOMPARE(chargeSlipAuditText(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("OR-1"), QString()),
                 QStringLiteral("Save / Print Charges for Patient: A,B ( OR-1 -  ) "));
    }
};

// QTEST_MAIN supplies main(). The .moc include that follows is needed because a Q_OBJECT class is
// declared inside this .cpp file.
QTEST_MAIN(TestRequestRules)
#include "test_requestrules.moc"
