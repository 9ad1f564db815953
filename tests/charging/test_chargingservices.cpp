// The charging services of modMain: the holiday state and greeting, the Sunday test, the stock departments
// and the duplicate-request checks of the pharmacy and supply entry.

#include "chargingsupport.h"
#include "common/modmain.h"

using namespace chargingtest;

namespace {

// Builds a test clock at the given day and whole hour, 10:00 by default, with minutes and seconds
// always zero, so each row can pin the session's date.
QDateTime at(int year, int month, int day, int hour = 10) {
    return QDateTime(QDate(year, month, day), QTime(hour, 0));
}

} // namespace

// Each test slot opens its own demo session through open(), and cleanup() drops it, so no slot or
// data row sees another's clock or database changes.
class TestChargingServices : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;
    db::Connection& db() { return m_fixture->db(); }

    // Replaces any earlier fixture with a demo session whose clock is pinned to the given time;
    // db() dereferences the fixture, so it needs this call first.
    void open(const QDateTime& clock) { m_fixture = demoSession(clock); }

    // Adds one nurse log-book row for patient 250101 in the PH department; the tests pass a null
    // QVariant for the status and processed time to leave a request unprocessed.
    void addLogBookRow(const QString& item, const QVariant& status, const QString& requested,
                       const QVariant& processed) {
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IdNum, RevenueID, ItemID, RecordStatus, "
                                    "RequestDate, processdate) VALUES ('250101', 'PH', ?, ?, ?, ?)"),
                     {item, status, requested, processed});
    }

private Q_SLOTS:
    void cleanup() { m_fixture.reset(); }

    // The demo's holiday is Christmas Day; 27 December 2026 is a Sunday, 16 March a Monday.
    void greeting_data() {
        QTest::addColumn<QDateTime>("clock");
        QTest::addColumn<QVariant>("holidayGreeting");
        QTest::addColumn<QString>("greeting");
        QTest::addColumn<bool>("holiday");
        const auto row = [](const char* rowName, QDateTime clock, QVariant holidayGreeting, const char* greeting,
                            bool holiday) {
            QTest::newRow(rowName) << clock << holidayGreeting << QString::fromUtf8(greeting) << holiday;
        };
        // With a greeting set, it is returned as it stands; an empty string and a null value both
        // fall back to "Today is " plus the holiday's name and a period.
        row("holiday", at(2026, 12, 25), QVariant(QStringLiteral("Merry Christmas!")), "Merry Christmas!", true);
        row("holiday without a greeting", at(2026, 12, 25), QVariant(QString()), "Today is CHRISTMAS DAY.", true);
        row("holiday, greeting null", at(2026, 12, 25), QVariant(), "Today is CHRISTMAS DAY.", true);
        // A Sunday that is no holiday still greets, but the holiday flag stays false; an ordinary
        // weekday gives an empty greeting.
        row("Sunday", at(2026, 12, 27), QVariant(), "Today is Sunday.", false);
        row("weekday", at(2026, 3, 16), QVariant(), "", false);
    }
    void greeting() {
        QFETCH(QDateTime, clock);
        QFETCH(QVariant, holidayGreeting);
        QFETCH(QString, greeting);
        QFETCH(bool, holiday);
        open(clock);
        // The update has no WHERE clause, so every holiday row the demo holds gets this greeting.
        db().execute(QStringLiteral("UPDATE BUILD_FILE..tbCoHoliday SET HolidayGreeting = ?"), {holidayGreeting});
        QCOMPARE(modMain::GetHolidayGreeting(), greeting);
        QCOMPARE(modMain::CheckHolidayToday(), holiday);
        // CheckHolidayToday also fills the session's holiday flag and name, which these two
        // comparisons read.
        QCOMPARE(session().IsHolidayToday, holiday);
        QCOMPARE(session().HolidayName, holiday ? QStringLiteral("CHRISTMAS DAY") : QString());
    }

    // A holiday without a name still greets in the same words.
    void holidayWithoutAName() {
        open(at(2026, 12, 25));
        db().execute(QStringLiteral("UPDATE BUILD_FILE..tbCoHoliday SET HolidayName = NULL, HolidayGreeting = NULL"));
        // With the name null as well, the fallback keeps its wording and leaves the name blank.
        QCOMPARE(modMain::GetHolidayGreeting(), QStringLiteral("Today is ."));
    }

    void sunday_data() {
        QTest::addColumn<QDateTime>("clock");
        QTest::addColumn<bool>("sunday");
        // The two Sunday rows take the first and last moments of the day, so the answer must
        // depend on the date alone, not the hour.
        QTest::newRow("Sunday morning") << at(2026, 3, 15, 0) << true;
        QTest::newRow("Sunday night") << QDateTime(QDate(2026, 3, 15), QTime(23, 59, 59)) << true;
        QTest::newRow("Monday") << at(2026, 3, 16, 0) << false;
        QTest::newRow("Saturday") << at(2026, 3, 14) << false;
    }
    void sunday() {
        QFETCH(QDateTime, clock);
        QFETCH(bool, sunday);
        open(clock);
        QCOMPARE(modMain::IsSunday(), sunday);
    }

    void stockDepartments() {
        open(at(2026, 3, 16));
        // Each call reads both codes afresh, so the second call reflects the deactivation made
        // between them.
        modMain::LoadStockCardRevenueIDs();
        QCOMPARE(session().StockCardRevenueCS, QStringLiteral("CS"));
        QCOMPARE(session().StockCardRevenuePH, QStringLiteral("PH"));
        // No active supplies department: its code is empty, the medicines' stays.
        db().execute(QStringLiteral("UPDATE BUILD_FILE..tbCoRevenueCode SET paactive = 'N' WHERE RevenueID = 'CS'"));
        modMain::LoadStockCardRevenueIDs();
        QCOMPARE(session().StockCardRevenueCS, QString());
        QCOMPARE(session().StockCardRevenuePH, QStringLiteral("PH"));
    }

    void alreadyRequested() {
        open(at(2026, 3, 16));
        // The row has no status and no processed time, so it stands as requested but not yet
        // processed.
        addLogBookRow(QStringLiteral("10004"), QVariant(), QStringLiteral("2026-03-16 08:15:00"), QVariant());
        forms::test::ScriptedResponder answers;
        // The patient and item numbers carry surrounding spaces, yet the stored 250101 and 10004
        // are still matched.
        QVERIFY(modMain::CheckExamAlreadyRequested(QStringLiteral(" 250101 "), QStringLiteral("10004 "),
                                                   QStringLiteral("PH")));
        // The request time is shown month/day/year on a 12-hour clock: 08:15 becomes 8:15:00 AM.
        QCOMPARE(answers.texts(),
                 QStringList{QStringLiteral("Item is already requested. Time: 03/16/2026 8:15:00 AM")});
        QCOMPARE(answers.last().title, QStringLiteral("Message"));
        QCOMPARE(answers.last().icon, forms::Icon::None);
        answers.clear();
        // The same item asked under CS finds nothing, since the row is filed under PH, and no
        // prompt appears.
        QVERIFY(!modMain::CheckExamAlreadyRequested(QStringLiteral("250101"), QStringLiteral("10004"),
                                                    QStringLiteral("CS")));
        QVERIFY(answers.prompts().isEmpty());
    }

    void postedToday_data() {
        QTest::addColumn<forms::Answer>("answer");
        QTest::addColumn<bool>("refused");
        // Answering Yes lets the repeat go ahead, so the check returns false; No refuses it and
        // returns true.
        QTest::newRow("repeat it") << forms::Answer::Yes << false;
        QTest::newRow("do not repeat it") << forms::Answer::No << true;
    }
    void postedToday() {
        QFETCH(forms::Answer, answer);
        QFETCH(bool, refused);
        open(at(2026, 3, 16, 14));
        // Status X with a processed time earlier on the clock's own day is the case that raises
        // the question.
        addLogBookRow(QStringLiteral("10004"), QStringLiteral("X"), QStringLiteral("2026-03-16 08:15:00"),
                      QStringLiteral("2026-03-16 09:30:00"));
        forms::test::ScriptedResponder answers;
        // Scripts the answer the next prompt receives.
        answers.answer(answer);
        QCOMPARE(modMain::CheckExamPostedToday(QStringLiteral("250101"), QStringLiteral("10004"), QStringLiteral("PH")),
                 refused);
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("This Request has been PROCCESSED TODAY AT 03/16/2026 "
                                                             "9:30:00 AM! Do you wish to REPEAT it ?")});
        // The title carries a trailing space, and the box is a Critical Yes/No question, unlike
        // the plain note in alreadyRequested.
        QCOMPARE(answers.last().title, QStringLiteral("Message "));
        QCOMPARE(answers.last().icon, forms::Icon::Critical);
        QCOMPARE(answers.last().buttons, forms::Buttons::YesNo);
    }

    // Processed yesterday is not processed today.
    void postedYesterdayAsksNothing() {
        open(at(2026, 3, 16, 14));
        // Both times fall on the day before the clock, so the check returns false without asking
        // anything.
        addLogBookRow(QStringLiteral("10004"), QStringLiteral("X"), QStringLiteral("2026-03-15 08:15:00"),
                      QStringLiteral("2026-03-15 09:30:00"));
        forms::test::ScriptedResponder answers;
        QVERIFY(
            !modMain::CheckExamPostedToday(QStringLiteral("250101"), QStringLiteral("10004"), QStringLiteral("PH")));
        QVERIFY(answers.prompts().isEmpty());
    }
};

// QTEST_MAIN supplies main(), which runs each private slot, feeding every _data slot's rows
// through its test.
QTEST_MAIN(TestChargingServices)
#include "test_chargingservices.moc"
