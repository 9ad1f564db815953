// A user ID that names nobody is answered in the time a user's wrong password is: the check hashes a fixed
// dummy value at the cost the users' values are held at, so no one finds out by the time of the answer which
// IDs are users'. Checked at the log-in's check and at the approval prompts' check, with the users' values
// at the cost the program makes them (the suites otherwise lower it).

#include "hospitaldb/passwordhash.h"
#include "common/approvalrules.h"
#include "support/fixture.h"

#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <functional>

namespace {

// The fastest of a few answers: what the work takes, without what a busy machine adds.
qint64 fastestAnswer(const std::function<void()>& check) {
    qint64 best = -1;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        check();
        const qint64 us = t.nsecsElapsed() / 1000;
        best = best < 0 ? us : std::min(best, us);
    }
    return best;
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
            return fastestAnswer([&] {
                const db::Recordset rs =
                    check == u"log-in"
                        ? c().call(QStringLiteral("PASSWORD..sp_CheckUserLogin"),
                                   {user, QStringLiteral("guess"), QStringLiteral("PA")})
                        : c().call(QStringLiteral("Clinical_area..spPulmo_CheckUserAccess"),
                                   {user, approval::scrambled(QStringLiteral("guess"))});
                QVERIFY(rs.eof());
            });
        };
        const qint64 known = answer(QStringLiteral("1002"));
        const qint64 unknown = answer(QStringLiteral("9999"));
        const QString figures = QStringLiteral("known %1 us, unknown %2 us").arg(known).arg(unknown);
        qInfo("%s", qPrintable(figures));
        QVERIFY2(std::abs(known - unknown) < 10000, qPrintable(figures));
    }
};

QTEST_MAIN(TestCheckTiming)
#include "test_checktiming.moc"
