// A user ID that names nobody is answered in the time a user's wrong password is: the check hashes a fixed
// dummy value at the cost the users' values are held at, so no one finds out by the time of the answer which
// IDs are users'. Checked at the log-in's check and at the approval prompts' check, with the users' values
// at the cost the program makes them (the suites otherwise lower it).

#include "hospitaldb/passwordhash.h"
#include "common/approvalrules.h"
#include "support/fixture.h"

#include <QTest>
#include <algorithm>
#include <ctime>
#include <functional>
#include <utility>
#include <vector>

namespace {

// The processor time this process has spent so far, in microseconds: the check's work (its hashing runs on the
// calling thread), without the moments a busy machine gives other programs while the check waits its turn.
qint64 processorUs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// How the work of the second of two checks compares with the first's, as the processor time each takes: the
// median of the rounds' ratios, each round asking both, one right after the other (in turn first), so that
// what a busy machine adds in that moment (other programs' share of the memory and the caches, which the
// hashing leans on) falls on both alike. On a loaded machine the fastest answers of twenty rounds, each
// check's apart, differed by a fifth to a half, on the clock and in processor time alike. Nine rounds, and
// more (up to twenty-one) while the median is not `alike`.
struct Answers {
    qint64 first = 0;  // the median of the first check's answers, in microseconds
    qint64 second = 0; // the second's
    double ratio = 0;  // the median of the second's against the first's, round by round
};
Answers compareAnswers(const std::function<void()>& first, const std::function<void()>& second,
                       const std::function<bool(double)>& alike) {
    const auto median = [](auto values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    std::vector<qint64> times[2];
    std::vector<double> ratios;
    Answers answers;
    for (int round = 0; round < 21; ++round) {
        qint64 us[2] = {0, 0};
        for (int turn = 0; turn < 2; ++turn) {
            const int which = (round + turn) % 2;
            const qint64 from = processorUs();
            (which == 0 ? first : second)();
            us[which] = processorUs() - from;
        }
        times[0].push_back(us[0]);
        times[1].push_back(us[1]);
        ratios.push_back(double(us[1]) / double(std::max<qint64>(1, us[0])));
        answers = {median(times[0]), median(times[1]), median(ratios)};
        if (round >= 8 && round % 2 == 0 && alike(answers.ratio))
            break;
    }
    return answers;
}

} // namespace

class TestCheckTiming : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    db::Connection& c() { return m_fx->db(); }

private Q_SLOTS:
    void initTestCase() {
        // The program's own cost, for the values made here and the dummy value alike.
        qunsetenv("PULMO_TEST_PASSWORD_COST");
    }
    void init() {
        m_fx = std::make_unique<testsupport::Fixture>();
        c().execute(QStringLiteral("UPDATE PASSWORD..tbPasswordMaster SET PasswordSalt = NULL, PasswordHash = ? "
                                   "WHERE EmployeeID = ?"),
                    {hospitaldb::passwords::hash(QStringLiteral("pulmo")), QStringLiteral("1002")});
    }
    void cleanup() { m_fx.reset(); }

    void unknownAnsweredAsKnown_data() {
        QTest::addColumn<QString>("check");
        QTest::newRow("log-in") << "log-in";
        QTest::newRow("approval") << "approval";
    }
    void unknownAnsweredAsKnown() {
        QFETCH(QString, check);
        const auto answer = [&](const QString& user) {
            return [&, user] {
                const db::Recordset rs =
                    check == u"log-in"
                        ? c().call(QStringLiteral("PASSWORD..sp_CheckUserLogin"),
                                   {user, QStringLiteral("guess"), QStringLiteral("PA")})
                        : c().call(QStringLiteral("Clinical_area..spPulmo_CheckUserAccess"),
                                   {user, approval::scrambled(QStringLiteral("guess"))});
                QVERIFY(rs.eof());
            };
        };
        // Within a few per cent on a quiet machine; a loaded one moves a round's two answers apart (medians of
        // 0.91 to 1.15 seen), so a quarter either way. Without the dummy value's hashing an unknown ID is
        // answered in a hundredth of the time; hashed at half the cost, in half.
        const auto alike = [](double ratio) { return ratio > 0.75 && ratio < 1.0 / 0.75; };
        const Answers a = compareAnswers(answer(QStringLiteral("1002")), answer(QStringLiteral("9999")), alike);
        const QString figures = QStringLiteral("known %1 us, unknown %2 us (medians), unknown against known %3")
                                    .arg(a.first)
                                    .arg(a.second)
                                    .arg(a.ratio, 0, 'f', 3);
        qInfo("%s", qPrintable(figures));
        QVERIFY2(alike(a.ratio), qPrintable(figures));
    }
};

QTEST_MAIN(TestCheckTiming)
#include "test_checktiming.moc"
