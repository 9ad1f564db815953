#include "platform/compat/ciphertext.h"
#include "platform/compat/money.h"
#include "platform/compat/vbdates.h"
#include "platform/compat/vbnumbers.h"
#include "platform/compat/vbtext.h"

#include <QTest>
#include <clocale>

class TestCompat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void val_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("grouped reads the leading number") << "1,250.00" << 1.0;
        QTest::newRow("plain") << "1250.50" << 1250.5;
        QTest::newRow("trailing letters") << "12abc" << 12.0;
        QTest::newRow("letters only") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("blanks inside") << " 1 2 3" << 123.0;
        QTest::newRow("negative") << "-4.5x" << -4.5;
        QTest::newRow("leading point") << ".75" << 0.75;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("hex") << "&HFF" << 255.0;
        QTest::newRow("octal") << "&O17" << 15.0;
        QTest::newRow("two points") << "1.2.3" << 1.2;
    }
    void val() {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(compat::val(text), expected);
    }

    void toDouble_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("expected");
        QTest::newRow("grouped") << "1,250.00" << true << 1250.0;
        QTest::newRow("blanks") << "  12.5 " << true << 12.5;
        QTest::newRow("parentheses are negative") << "(12.50)" << true << -12.5;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("letters") << "12a" << false << 0.0;
        QTest::newRow("comma in decimals") << "1.2,5" << false << 0.0;
        QTest::newRow("grouped by threes") << "12,345,678" << true << 12345678.0;
        QTest::newRow("decimal comma") << "1234,50" << false << 0.0;
        QTest::newRow("commas between single digits") << "1,2,3" << false << 0.0;
        QTest::newRow("point alone") << "." << false << 0.0;
    }
    void toDouble() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, expected);
        const auto v = compat::toDouble(text);
        QCOMPARE(v.has_value(), valid);
        if (valid)
            QCOMPARE(*v, expected);
        QCOMPARE(compat::isNumeric(text), valid);
    }

    // The one reading of a number a user types (a quantity, a price, a fee, an amount, a set-up number):
    // a comma stands only between groups of three digits of the whole part, so a decimal comma typed on a
    // workstation that writes numbers that way is refused instead of read a hundred times too high. Run
    // under C and under the comma locale; the answers are the same.
    void typedNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("expected");
        QTest::newRow("plain") << "1234.50" << true << 1234.5;
        QTest::newRow("whole") << "500" << true << 500.0;
        QTest::newRow("grouped with cents") << "1,234.50" << true << 1234.5;
        QTest::newRow("grouped whole") << "12,345" << true << 12345.0;
        QTest::newRow("grouped millions") << "1,234,567.25" << true << 1234567.25;
        QTest::newRow("blanks around") << "  75.25 " << true << 75.25;
        QTest::newRow("leading point") << ".5" << true << 0.5;
        QTest::newRow("trailing point") << "12." << true << 12.0;
        QTest::newRow("negative") << "-5" << true << -5.0;
        QTest::newRow("decimal comma") << "1234,50" << false << 0.0;
        QTest::newRow("decimal comma, thousand") << "1000,75" << false << 0.0;
        QTest::newRow("commas between single digits") << "1,2,3" << false << 0.0;
        QTest::newRow("two digits after the comma") << "12,34" << false << 0.0;
        QTest::newRow("four digits after the comma") << "1,2345" << false << 0.0;
        QTest::newRow("leading comma") << ",123" << false << 0.0;
        QTest::newRow("trailing comma") << "123," << false << 0.0;
        QTest::newRow("comma in the decimals") << "1.2,5" << false << 0.0;
        QTest::newRow("decimal comma and grouping point") << "1.234,50" << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << false << 0.0;
        QTest::newRow("exponent") << "1e3" << false << 0.0;
        QTest::newRow("too large for a number") << "1e999" << false << 0.0;
        QTest::newRow("not a number") << "NaN" << false << 0.0;
        QTest::newRow("infinity") << "inf" << false << 0.0;
        QTest::newRow("parentheses") << "(12.50)" << false << 0.0;
        QTest::newRow("blank inside") << "1 234" << false << 0.0;
        QTest::newRow("letters") << "12a" << false << 0.0;
        QTest::newRow("sign alone") << "-" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
    }
    void typedNumber() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, expected);
        const auto v = compat::typedNumber(text);
        QCOMPARE(v.has_value(), valid);
        if (valid)
            QCOMPARE(*v, expected);
        // The workstation's conversion never reads a text the typed reading refuses as another number:
        // "1234,50" is no number there either.
        if (!valid && text.contains(u','))
            QVERIFY2(!compat::toDouble(text), qPrintable(text));
        if (!valid && text.contains(u','))
            QCOMPARE(money::parse(text), 0.0);
    }

    void rounding_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("half to even down") << 2.5 << 2.0;
        QTest::newRow("half to even up") << 3.5 << 4.0;
        QTest::newRow("negative half") << -2.5 << -2.0;
        QTest::newRow("below half") << 2.49 << 2.0;
        QTest::newRow("above half") << 2.51 << 3.0;
        QTest::newRow("binary noise") << 0.1 + 0.2 + 2.2 << 2.0;
    }
    void rounding() {
        QFETCH(double, value);
        QFETCH(double, expected);
        QCOMPARE(compat::roundHalfEven(value), expected);
    }

    void int16() {
        QCOMPARE(compat::toInt16(32767.4).value(), qint16(32767));
        QVERIFY(!compat::toInt16(32767.5).has_value());
        QCOMPARE(compat::toInt16(-32768).value(), qint16(-32768));
        QCOMPARE(compat::toInt16(0.5).value(), qint16(0));
        QCOMPARE(compat::toInt16(1.5).value(), qint16(2));
    }

    void formats_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0.00") << 1250.5 << "0.00"
                              << "1250.50";
        QTest::newRow("0.00 zero") << 0.0 << "0.00"
                                   << "0.00";
        QTest::newRow("0.00 rounds half away") << 2.675 << "0.00"
                                               << "2.68";
        QTest::newRow("0.00 negative") << -3.005 << "0.00"
                                       << "-3.01";
        QTest::newRow("##### zero") << 0.0 << "#####.00"
                                    << ".00";
        QTest::newRow("##### below one") << 0.5 << "#####.00"
                                         << ".50";
        QTest::newRow("##### large") << 123456.789 << "#####.00"
                                     << "123456.79";
        QTest::newRow("grouped") << 1234567.5 << "##,###.00"
                                 << "1,234,567.50";
        QTest::newRow("grouped zero") << 0.0 << "##,###.00"
                                      << ".00";
        QTest::newRow("grouped three digits") << 999.999 << "##,###.00"
                                              << "1,000.00";
        QTest::newRow("#,##0.00 zero") << 0.0 << "#,##0.00"
                                       << "0.00";
        QTest::newRow("whole") << 2.5 << "0"
                               << "3";
    }
    void formats() {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(compat::formatNumber(value, pattern), expected);
    }

    void money() {
        QCOMPARE(money::roundCent(2.675), 2.68);
        QCOMPARE(money::roundCent(-2.675), -2.68);
        QCOMPARE(money::roundCent(0.1 + 0.2), 0.3);
        QCOMPARE(money::parse("1,250.50"), 1250.5);
        QCOMPARE(money::parse("abc"), 0.0);
        QCOMPARE(money::price(0), QStringLiteral(".00"));
        QCOMPARE(money::total(1500), QStringLiteral("1,500.00"));
        QCOMPARE(money::plain(7), QStringLiteral("7.00"));
    }

    // Money read and rounded under the workstation's locale: the tests run once under C and once under a
    // locale that writes numbers with a decimal comma, where the C library reads "1250.5" as 1250.
    void numbersIgnoreTheWorkstationLocale_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("cent");
        QTest::addColumn<QString>("price");
        QTest::addColumn<double>("whole");
        QTest::newRow("half a peso") << 1250.5 << 1250.5 << "1250.50" << 1250.0;
        QTest::newRow("a half cent up") << 2.675 << 2.68 << "2.68" << 3.0;
        QTest::newRow("mark-up price") << 132.7051 << 132.71 << "132.71" << 133.0;
        QTest::newRow("holiday price") << 393.75 << 393.75 << "393.75" << 394.0;
        QTest::newRow("half to even") << 2.5 << 2.5 << "2.50" << 2.0;
    }
    void numbersIgnoreTheWorkstationLocale() {
        if (qEnvironmentVariableIsSet("PULMO_TEST_COMMA_LOCALE")) {
            const char* point = std::localeconv()->decimal_point;
            QVERIFY2(point && QByteArray(point) == ",",
                     "the comma-decimal workstation locale did not take effect; run scripts/setup.sh");
        }
        QFETCH(double, value);
        QFETCH(double, cent);
        QFETCH(QString, price);
        QFETCH(double, whole);
        QCOMPARE(money::roundCent(value), cent);
        QCOMPARE(money::price(value), price);
        QCOMPARE(compat::roundHalfEven(value), whole);
        QCOMPARE(compat::roundHalfEven(value, 2), cent);
        QCOMPARE(money::parse(money::plain(value)), cent);
        QCOMPARE(compat::val(price), cent);
    }

    void dates_data() {
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        const QDateTime afternoon(QDate(2026, 3, 7), QTime(13, 5, 9));
        const QDateTime midnight(QDate(2026, 12, 31), QTime(0, 0, 0));
        const QDateTime noon(QDate(2026, 1, 2), QTime(12, 0, 0));
        QTest::newRow("short") << afternoon << "mm/dd/yyyy"
                               << "03/07/2026";
        QTest::newRow("hh:mmAM/PM") << afternoon << "hh:mmAM/PM"
                                    << "01:05PM";
        QTest::newRow("hospital text") << afternoon << "mm/dd/yyyy hh:mm:ss AMPM"
                                       << "03/07/2026 01:05:09 PM";
        QTest::newRow("hospital text with AM/PM") << afternoon << "mm/dd/yyyy hh:mm:ss AM/PM"
                                                  << "03/07/2026 01:05:09 PM";
        QTest::newRow("midnight is 12 AM") << midnight << "mm/dd/yyyy hh:mm:ss AMPM"
                                           << "12/31/2026 12:00:00 AM";
        QTest::newRow("noon is 12 PM") << noon << "hh:mmAM/PM"
                                       << "12:00PM";
        QTest::newRow("export stamp") << afternoon << "yyyy.MM.dd.hh.mm.ss"
                                      << "2026.03.07.13.05.09";
        QTest::newRow("stock card") << afternoon << "MM/dd/yyyy hh:mm"
                                    << "03/07/2026 13:05";
    }
    void dates() {
        QFETCH(QDateTime, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(compat::formatDate(value, pattern), expected);
    }

    void generalDate() {
        QCOMPARE(compat::generalDate(QDateTime(QDate(2026, 3, 7), QTime(13, 5, 9))),
                 QStringLiteral("03/07/2026 1:05:09 PM"));
        QCOMPARE(compat::generalDate(QDateTime(QDate(2026, 3, 7), QTime(0, 0))), QStringLiteral("03/07/2026"));
    }

    void parseDates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("hospital") << "03/07/2026 01:05:09 PM" << QDateTime(QDate(2026, 3, 7), QTime(13, 5, 9));
        QTest::newRow("general") << "3/7/2026 1:05:09 PM" << QDateTime(QDate(2026, 3, 7), QTime(13, 5, 9));
        QTest::newRow("short") << "03/07/2026" << QDateTime(QDate(2026, 3, 7), QTime(0, 0));
        QTest::newRow("iso") << "2026-03-07 13:05:09" << QDateTime(QDate(2026, 3, 7), QTime(13, 5, 9));
        QTest::newRow("iso date") << "2026-03-07" << QDateTime(QDate(2026, 3, 7), QTime(0, 0));
        QTest::newRow("iso minutes") << "2026-03-07 13:05" << QDateTime(QDate(2026, 3, 7), QTime(13, 5));
        QTest::newRow("iso T") << "2026-03-07T13:05:09" << QDateTime(QDate(2026, 3, 7), QTime(13, 5, 9));
        QTest::newRow("iso milliseconds") << "2026-03-07 13:05:09.250"
                                          << QDateTime(QDate(2026, 3, 7), QTime(13, 5, 9, 250));
        QTest::newRow("iso padded") << " 2026-03-07 " << QDateTime(QDate(2026, 3, 7), QTime(0, 0));
        QTest::newRow("iso invalid day") << "2026-02-30" << QDateTime();
        QTest::newRow("iso hour 24") << "2026-03-07 24:00:00" << QDateTime();
        QTest::newRow("iso letter") << "2026-03-0x" << QDateTime();
        QTest::newRow("iso T with minutes only") << "2026-03-07T13:05" << QDateTime();
        QTest::newRow("iso slashes") << "2026/03/07" << QDateTime();
        QTest::newRow("12 AM") << "12/31/2026 12:00:00 AM" << QDateTime(QDate(2026, 12, 31), QTime(0, 0));
        QTest::newRow("invalid day") << "02/30/2026" << QDateTime();
        QTest::newRow("not a date") << "hello" << QDateTime();
    }
    void parseDates() {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const auto v = compat::parseDateTime(text);
        QCOMPARE(v.has_value(), expected.isValid());
        if (v)
            QCOMPARE(*v, expected);
        // The fields alone read the same.
        const auto parts = compat::parseDateParts(text);
        QCOMPARE(parts.has_value(), expected.isValid());
        if (parts) {
            QCOMPARE(parts->date, expected.date());
            QCOMPARE(parts->time, expected.time());
        }
    }

    // A year typed in one or two digits and the year it is read as (30 to 99 the 1900s, 0 to 29 the 2000s);
    // none for a year of four digits or a text that is no date.
    void shortYears_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("year"); // 0: none
        QTest::newRow("45 with a time") << "12/13/45 3:00 PM" << 1945;
        QTest::newRow("29") << "01/02/29" << 2029;
        QTest::newRow("30") << "01/02/30" << 1930;
        QTest::newRow("one digit") << "1/2/7" << 2007;
        QTest::newRow("00") << "03/16/00" << 2000;
        QTest::newRow("four digits") << "12/13/2045 3:00 PM" << 0;
        QTest::newRow("four digits, early") << "12/13/0045" << 0;
        QTest::newRow("stored form") << "2045-12-13" << 0;
        QTest::newRow("no date") << "02/30/45" << 0;
    }
    void shortYears() {
        QFETCH(QString, text);
        QFETCH(int, year);
        const std::optional<int> read = compat::shortYearReadAs(text);
        QCOMPARE(read.value_or(0), year);
    }

    void age() {
        QCOMPARE(compat::ageInYears(QDate(2000, 12, 31), QDate(2001, 1, 1)), 0);
        QCOMPARE(compat::ageInYears(QDate(2000, 12, 31), QDate(2001, 12, 31)), 1);
        QCOMPARE(compat::ageInYears(QDate(2000, 2, 29), QDate(2001, 2, 28)), 0);
        QCOMPARE(compat::ageInYears(QDate(2000, 2, 29), QDate(2001, 3, 1)), 1);
    }

    void text() {
        QCOMPARE(compat::asc(QChar(0x20AC)), 0x80);
        QCOMPARE(compat::chr(0x80), QChar(0x20AC));
        QCOMPARE(compat::asc(QChar(u'é')), 0xE9);
        QCOMPARE(compat::asc(QChar(0x4E2D)), int('?'));
        QCOMPARE(compat::chr(183), QChar(0xB7));
        QCOMPARE(compat::upperKey(u'a'), QChar(u'A'));
        QCOMPARE(compat::upperKey(u'1'), QChar(u'1'));
        QCOMPARE(compat::upperKey(u'é'), QChar(u'é'));
        QCOMPARE(compat::mid("ABCDEF", 2, 3), QStringLiteral("BCD"));
        QCOMPARE(compat::mid("ABC", 5), QString());
        QCOMPARE(compat::left("AB", 5), QStringLiteral("AB"));
        QCOMPARE(compat::properCase("LIST of medicines"), QStringLiteral("List Of Medicines"));
        QCOMPARE(compat::properCase("  PULMO  (NEB) KIT"), QStringLiteral("  Pulmo  (neb) Kit"));
    }

    void cipher_data() {
        QTest::addColumn<QString>("password");
        QTest::newRow("empty") << "";
        QTest::newRow("short") << "abc";
        QTest::newRow("longer than the key") << "abcdefghijklmnopq";
        QTest::newRow("high codes") << QString::fromUtf8("ñé€~ ");
        QTest::newRow("blanks inside") << "a b c";
    }
    void cipher() {
        QFETCH(QString, password);
        const QString key = QStringLiteral("QUILLMANDERTY");
        for (int seed : {16, 0x57, 254}) {
            const QString e = modEncryption::CipherText("E", key, password, seed);
            QCOMPARE(e.size(), 2 + 2 * password.size());
            QCOMPARE(e.left(2), QString::number(seed, 16).toUpper());
            QCOMPARE(modEncryption::CipherText("D", key, e, seed), password);
        }
    }
    void cipherDetails() {
        const QString key = QStringLiteral("QUILLMANDERTY");
        // Worked by hand: seed 0x57 (87), 'A' (65): (65 + 87) % 255 = 152, XOR 'Q' (81) = 201 = C9.
        QCOMPARE(modEncryption::CipherText("E", key, "A", 0x57), QStringLiteral("57C9"));
        // A value below 16 is a blank and one digit: find a character that gives one.
        bool sawBlank = false;
        for (int a = 32; a < 127 && !sawBlank; ++a) {
            for (int b = 32; b < 127 && !sawBlank; ++b) {
                const QString pw = QString(QChar(a)) + QChar(b);
                const QString e = modEncryption::CipherText("E", key, pw, 0x57);
                if (e.at(2) == u' ' || e.at(4) == u' ') {
                    sawBlank = true;
                    QCOMPARE(e.trimmed(), e); // never at either end
                    QCOMPARE(modEncryption::CipherText("D", key, e, 0x57), pw);
                }
            }
        }
        QVERIFY(sawBlank);
        // The key is used in turn: the 14th character meets the key's first letter again, so the same
        // character after the same feedback scrambles alike at positions 1 and 14.
        const QString e = modEncryption::CipherText("E", key, QString(14, u'x'), 0x57);
        QCOMPARE(e.size(), 30);
        QCOMPARE(modEncryption::CipherText("X", key, "abc", 0x57), QString());
        QCOMPARE(modEncryption::CipherText("e", key, "", 0x57), QStringLiteral("57"));
    }

    // Fixed scrambles worked out apart from this code. Past the 13th character the key starts again at its
    // first letter, so a key that wrapped one letter early or late changes the end of each vector.
    void cipherVectors_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("scrambled");
        QTest::newRow("16 letters, two values below 16")
            << "Respiratory-Care" << QStringLiteral("57F8 B37EB19C6699347FC24 51123C06F");
        QTest::newRow("17 letters, high codes")
            << QString::fromUtf8("ñandú€ 2026 Señor") << QStringLiteral("57182CD37423EE4ECEBAA98DF914284FF726");
    }
    void cipherVectors() {
        QFETCH(QString, password);
        QFETCH(QString, scrambled);
        const QString key = QStringLiteral("QUILLMANDERTY");
        QCOMPARE(modEncryption::CipherText("E", key, password, 0x57), scrambled);
        QCOMPARE(modEncryption::CipherText("D", key, scrambled, 0x57), password);
        QCOMPARE(modEncryption::descramble(key, scrambled), std::optional<QString>(password));
    }

    // Text that Windows-1252 cannot hold would scramble as "?" does: "пароль" and "??????" alike. Such
    // text gets no scramble at all, so no check can take one password for another.
    void cipherCarries_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("carried");
        QTest::newRow("plain") << "pulmo" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("question marks") << "??????" << true;
        QTest::newRow("Windows-1252 letters") << QString::fromUtf8("Señor€ÿ") << true;
        QTest::newRow("Cyrillic") << QString::fromUtf8("пароль") << false;
        QTest::newRow("one Greek letter") << QString::fromUtf8("pulmoλ") << false;
        QTest::newRow("outside the basic plane") << QString::fromUtf8("pulmo\U0001F600") << false;
        QTest::newRow("a control code Windows-1252 has no letter for") << QString(QChar(0x80)) << false;
        QTest::newRow("NUL, which scrambles as 255 does") << QString(QChar(0)) << false;
    }
    void cipherCarries() {
        QFETCH(QString, text);
        QFETCH(bool, carried);
        const QString key = QStringLiteral("QUILLMANDERTY");
        QCOMPARE(modEncryption::canScramble(text), carried);
        const QString e = modEncryption::CipherText("E", key, text, 0x57);
        QCOMPARE(e.isEmpty(), !carried);
        if (carried)
            QCOMPARE(modEncryption::descramble(key, e), std::optional<QString>(text));
    }

    // After a feedback of 255, 255 and NUL give the same pair; a typed text holds no NUL, so it reads 255.
    void cipherRestoresCode255AfterFeedback255() {
        const QString key = QStringLiteral("QUILLMANDERTY");
        // 'W' (87) with the seed 87: (87 + 87) XOR 'Q' = 174 XOR 81 = 255.
        const QString pw = QStringLiteral("W") + QChar(0xFF);
        const QString e = modEncryption::CipherText("E", key, pw, 0x57);
        QCOMPARE(e, QStringLiteral("57FF55"));
        QCOMPARE(modEncryption::descramble(key, e), std::optional<QString>(pw));
        QCOMPARE(modEncryption::CipherText("D", key, e, 0x57), pw);
    }

    void descrambleRefusesWhatNoScrambleLooksLike_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("one character") << "5";
        QTest::newRow("odd count") << "57C";
        QTest::newRow("not hexadecimal") << "57ZZ";
        QTest::newRow("a sign") << "57-1";
        QTest::newRow("blank after the digit") << "57C ";
    }
    void descrambleRefusesWhatNoScrambleLooksLike() {
        QFETCH(QString, text);
        QCOMPARE(modEncryption::descramble(QStringLiteral("QUILLMANDERTY"), text), std::optional<QString>());
        QCOMPARE(modEncryption::CipherText("D", QStringLiteral("QUILLMANDERTY"), text, 0x57), QString());
    }
};

QTEST_GUILESS_MAIN(TestCompat)
#include "test_compat.moc"
