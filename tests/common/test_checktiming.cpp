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

namespace {

// The processor time this process has spent so far, in microseconds: the check's work (its hashing runs on the
// calling thread), without the moments a busy machine gives other programs while the check waits its turn.
qint64 processorUs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// The least work of a few answers of each of two checks, asked in turns: what the work of each takes, as the
// processor time spent on it (on a machine loaded by other programs an answer's time on the clock is mostly
// theirs: the fastest of twenty differed by half). Seven rounds, and more (up to twenty) while the two still
// differ by more than `alike` allows.
std::pair<qint64, qint64> fastestAnswers(const std::function<void()>& first, const std::function<void()>& second,
                                         const std::function<bool(qint64, qint64)>& alike) {
    qint64 best[2] = {-1, -1};
    for (int i = 0; i < 20; ++i) {
        for (int which = 0; which < 2; ++which) {
            const qint64 from = processorUs();
            (which == 0 ? first : second)();
            const qint64 us = processorUs() - from;
            best[which] = best[which] < 0 ? us : std::min(best[which], us);
        }
        if (i >= 6 && alike(best[0], best[1]))
            break;
    }
    return {best[0], best[1]};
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
        // Within a few milliseconds on a quiet machine; a loaded one adds to either, up to a fifth of the work.
        const auto alike = [](qint64 known, qint64 unknown) {
            return std::abs(known - unknown) < std::max<qint64>(10000, known / 5);
        };
        const auto [known, unknown] =
            fastestAnswers(answer(QStringLiteral("1002")), answer(QStringLiteral("9999")), alike);
        const QString figures = QStringLiteral("known %1 us, unknown %2 us").arg(known).arg(unknown);
        qInfo("%s", qPrintable(figures));
        QVERIFY2(alike(known, unknown), qPrintable(figures));
    }
};

QTEST_MAIN(TestCheckTiming)
#include "test_checktiming.moc"
