// A connection whose database goes away and comes back: the server stopped at once (as a crash does) and
// started again, the session ended by the server's administrator, the embedded file unreachable for a
// while. The next step works once the database is back; a transaction that was open went with the
// connection and none of its statements runs outside it; a COMMIT whose answer was lost is told as such.
// On the server engine the test runs a server of its own, which it stops and starts.

#include "platform/db/connection.h"
#include "platform/db/dberror.h"

#include "support/fixture.h"
#include "support/outage.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>

namespace {

bool onServer() {
    return testsupport::Fixture::onServer();
}

int countOf(db::Connection& c, const QString& table) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

} // namespace

class TestReconnect : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Outage> m_outage;
    std::shared_ptr<db::Connection> m_adminHolder;
    QTemporaryDir m_dir;
    QString m_location;
    int m_databases = 0;

    testsupport::OwnServer& server() { return *m_outage->server(); }
    std::shared_ptr<db::Connection> open() {
        return onServer() ? db::Connection::openPostgres(m_location) : db::Connection::openSqlite(m_location);
    }
    void takeAway() { m_outage->takeAway(); }
    void bringBack() { m_outage->bringBack(); }
    bool heard(const QString& words) const { return m_outage->heard(words); }

    // Another workstation holds the row of first_rows for a moment while the connection's update of it
    // waits; whether the status line said that wait.
    bool waitedBehindAnotherWorkstation(db::Connection& c) {
        m_outage->clearHeard();
        std::atomic<bool> holding{false};
        std::atomic<bool> ended{false};
        std::thread holder([this, &holding, &ended] {
            try {
                auto h = open();
                db::Transaction tx(*h);
                h->execute(QStringLiteral("UPDATE first_rows SET v = 'held'"));
                holding = true;
                QThread::msleep(2500);
            } catch (const db::DbError& e) {
                qWarning("the holder failed: %s", qPrintable(e.message()));
            }
            holding = true;
            ended = true;
        });
        QElapsedTimer started;
        started.start();
        while (!holding && started.elapsed() < 30000)
            QThread::msleep(10);
        const bool held = !ended;
        c.execute(QStringLiteral("UPDATE first_rows SET v = 'mine'"));
        holder.join();
        return held && heard(QStringLiteral("Another workstation holds"));
    }

private Q_SLOTS:
    void initTestCase() {
        m_outage = std::make_unique<testsupport::Outage>();
        if (onServer())
            m_adminHolder = db::Connection::openPostgres(server().address());
    }

    void cleanupTestCase() {
        m_adminHolder.reset();
        m_outage.reset();
    }

    // Each test on a database of its own, with two tables made by another connection.
    void init() {
        m_outage->clearHeard();
        m_outage->bringBackAtTry(0);
        ++m_databases;
        if (onServer()) {
            const QString name = QStringLiteral("reconnect_%1").arg(m_databases);
            m_adminHolder->executeScript(QStringLiteral("CREATE DATABASE %1").arg(name),
                                         db::Connection::Translation::None);
            m_location = server().address(name);
        } else {
            m_location = m_dir.filePath(QStringLiteral("reconnect_%1.db").arg(m_databases));
        }
        auto maker = open();
        maker->executeScript(QStringLiteral("CREATE TABLE first_rows (v TEXT); CREATE TABLE second_rows (v TEXT)"),
                             db::Connection::Translation::None);
    }

    void cleanup() {
        m_outage->bringBackAtTry(0);
        bringBack();
        if (onServer()) {
            m_adminHolder->executeScript(QStringLiteral("ALTER SYSTEM RESET synchronous_standby_names"),
                                         db::Connection::Translation::None);
            m_adminHolder->scalar(QStringLiteral("SELECT pg_reload_conf()"));
        }
    }

    // The database goes away between two steps and is back (or comes back while the connection tries):
    // the next step simply works, and the status line said what happened.
    void nextStepWorks_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("backAtTry");
        QTest::addColumn<int>("backAfterMs");
        if (onServer()) {
            QTest::newRow("server restarted between two steps") << "restart" << 0 << 0;
            QTest::newRow("server restarting while the step tries") << "stop" << 2 << 0;
            QTest::newRow("session ended by the server's administrator") << "terminate" << 0 << 0;
            // As long as a crashed server may take to be back.
            QTest::newRow("server back after 8 seconds") << "stop" << 0 << 8000;
        } else {
            QTest::newRow("file away, back while the step tries") << "away" << 3 << 0;
            QTest::newRow("file away, back after 8 seconds") << "away" << 0 << 8000;
        }
    }
    void nextStepWorks() {
        QFETCH(QString, how);
        QFETCH(int, backAtTry);
        QFETCH(int, backAfterMs);
        std::thread back;
        auto c = open();
        c->execute(QStringLiteral("INSERT INTO first_rows VALUES (?)"), {QStringLiteral("kept")});
        QCOMPARE(countOf(*c, QStringLiteral("first_rows")), 1);
        if (how == u"restart") {
            takeAway();
            bringBack();
        } else if (how == u"terminate") {
            auto other = open();
            QVERIFY(other->scalar(QStringLiteral("SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity "
                                                 "WHERE datname = current_database() AND pid <> pg_backend_pid()"))
                        .toInt() >= 1);
        } else if (backAfterMs > 0) {
            takeAway();
            back = std::thread([this, backAfterMs] {
                QThread::msleep(backAfterMs);
                bringBack();
            });
        } else {
            m_outage->bringBackAtTry(backAtTry);
            takeAway();
        }
        const auto joined = qScopeGuard([&] {
            if (back.joinable())
                back.join();
        });
        try {
            QCOMPARE(countOf(*c, QStringLiteral("first_rows")), 1);
        } catch (const db::DbError& e) {
            QFAIL(qPrintable(QStringLiteral("the step after the database came back failed: ") + e.message()));
        }
        QVERIFY(heard(QStringLiteral("Opening it again (try 1 of ")));
        QVERIFY(heard(QStringLiteral("open again")));
        QVERIFY(m_outage->broughtBack());
        // And it writes again.
        c->execute(QStringLiteral("INSERT INTO first_rows VALUES (?)"), {QStringLiteral("after")});
        QCOMPARE(countOf(*open(), QStringLiteral("first_rows")), 2);
    }

    // While the database stays away, a step fails after tries with pauses for about half a minute (what a
    // crashed server takes to be back), and each later step tries once more; the first step after it is
    // back works.
    void stepsWhileAwayFailThenWork() {
        auto c = open();
        QCOMPARE(countOf(*c, QStringLiteral("first_rows")), 0);
        takeAway();
        QElapsedTimer timer;
        timer.start();
        try {
            countOf(*c, QStringLiteral("first_rows"));
            QFAIL("a read of a database that is away answered");
        } catch (const db::DbError& e) {
            QCOMPARE(e.kind(), db::DbError::Kind::ConnectionLost);
            QVERIFY2(e.message().contains(QStringLiteral("does not answer yet")), qPrintable(e.message()));
        }
        QCOMPARE(m_outage->tries(), 18);
        QVERIFY(heard(QStringLiteral("Opening it again (try 18 of 18)")));
        QVERIFY(heard(QStringLiteral("The hospital database does not answer.")));
        QVERIFY2(timer.elapsed() >= 25000 && timer.elapsed() < 45000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(c->isOpen());
        QVERIFY(c->isLost());

        m_outage->clearHeard();
        QVERIFY_THROWS_EXCEPTION(db::DbError, c->execute(QStringLiteral("INSERT INTO first_rows VALUES ('x')")));
        QCOMPARE(m_outage->tries(), 0); // one try, without the pauses

        bringBack();
        c->execute(QStringLiteral("INSERT INTO first_rows VALUES (?)"), {QStringLiteral("back")});
        QVERIFY(!c->isLost());
        QCOMPARE(c->scalar(QStringLiteral("SELECT v FROM first_rows")).toString(), QStringLiteral("back"));
        QVERIFY(heard(QStringLiteral("open again")));
    }

    // A transaction open when the connection goes is undone by the database. Its later statements are
    // refused, never run on the new connection outside it, until the caller rolls it back; then the
    // connection works again.
    void transactionGoesWithTheConnection() {
        auto c = open();
        {
            db::Transaction tx(*c);
            c->execute(QStringLiteral("INSERT INTO first_rows VALUES ('before')"));
            m_outage->bringBackAtTry(2);
            takeAway();
            try {
                c->execute(QStringLiteral("INSERT INTO second_rows VALUES ('during')"));
                QFAIL("a statement of a database that is away went through");
            } catch (const db::DbError& e) {
                QCOMPARE(e.kind(), db::DbError::Kind::ConnectionLost);
                QVERIFY2(e.message().contains(QStringLiteral("nothing of it was kept")), qPrintable(e.message()));
            }
            QVERIFY(heard(QStringLiteral("open again")));
            QCOMPARE(c->transactionDepth(), 1);
            try {
                c->execute(QStringLiteral("INSERT INTO first_rows VALUES ('after')"));
                QFAIL("a statement of the lost transaction ran");
            } catch (const db::DbError& e) {
                QCOMPARE(e.kind(), db::DbError::Kind::ConnectionLost);
            }
            QVERIFY_THROWS_EXCEPTION(db::DbError, tx.commit());
        }
        QCOMPARE(c->transactionDepth(), 0);
        auto other = open();
        QCOMPARE(countOf(*other, QStringLiteral("first_rows")), 0);
        QCOMPARE(countOf(*other, QStringLiteral("second_rows")), 0);
        c->execute(QStringLiteral("INSERT INTO first_rows VALUES ('again')"));
        QCOMPARE(countOf(*other, QStringLiteral("first_rows")), 1);
    }

    // A write outside a transaction is its own commit: when the connection goes while the server runs it,
    // the caller learns that its outcome is unknown, never that nothing was kept, and it is not sent again.
    void writeOutsideTransactionLost() {
        if (!onServer())
            QSKIP("a statement of the embedded engine runs in the program itself");
        auto c = open();
        std::atomic<bool> ended{false};
        const QString location = m_location;
        std::thread ender([&ended, location] {
            auto a = db::Connection::openPostgres(location);
            for (int i = 0; i < 3000 && !ended; ++i) {
                ended = a->scalar(QStringLiteral("SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity "
                                                 "WHERE datname = current_database() AND wait_event = 'PgSleep' "
                                                 "AND pid <> pg_backend_pid()"))
                            .toInt() > 0;
                if (!ended)
                    QThread::msleep(10);
            }
        });
        try {
            c->execute(QStringLiteral("INSERT INTO first_rows SELECT CAST(pg_sleep(30) AS text)"));
            ender.join();
            QFAIL("the write answered");
        } catch (const db::DbError& e) {
            ender.join();
            QCOMPARE(e.kind(), db::DbError::Kind::CommitUnknown);
            QVERIFY2(e.message().contains(QStringLiteral("whether it was kept cannot be told")), qPrintable(e.message()));
        }
        QVERIFY(ended);
        QVERIFY(heard(QStringLiteral("open again")));
        QCOMPARE(countOf(*c, QStringLiteral("first_rows")), 0);
    }

    // The connection goes after COMMIT was sent: the caller learns that the outcome is unknown (not that
    // nothing was kept), and the data, looked at on the connection opened again, tells which it was. The
    // server holds the COMMIT (waiting for a standby that does not exist, after the transaction is kept;
    // or in a check deferred to the commit, before it is) while another session ends this one; the hold is
    // lifted only once the session is gone.
    void commitAnswerLost_data() {
        QTest::addColumn<bool>("kept");
        QTest::newRow("kept") << true;
        QTest::newRow("not kept") << false;
    }
    void commitAnswerLost() {
        if (!onServer())
            QSKIP("a commit of the embedded engine is answered by the program itself");
        QFETCH(bool, kept);
        auto c = open();
        auto admin = open();
        if (kept) {
            QVERIFY(server().holdCommitsForAStandby(m_location));
        } else {
            admin->executeScript(
                QStringLiteral("CREATE TABLE commit_pause (on_commit int); INSERT INTO commit_pause VALUES (1); "
                               "CREATE FUNCTION pause_at_commit() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                               "IF EXISTS (SELECT 1 FROM commit_pause) THEN PERFORM pg_sleep(60); END IF; "
                               "RETURN NULL; END $$; "
                               "CREATE CONSTRAINT TRIGGER pause_at_commit AFTER INSERT ON first_rows DEFERRABLE "
                               "INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION pause_at_commit()"),
                db::Connection::Translation::None);
        }
        std::atomic<bool> ended{false};
        const QString location = m_location;
        std::thread ender([&ended, location, kept] {
            auto a = db::Connection::openPostgres(location);
            for (int i = 0; i < 3000 && !ended; ++i) {
                // Ended, and gone, before the hold is lifted: a session slow to act on its end (on a busy
                // machine) was otherwise let go by the lifted hold first and answered its COMMIT.
                const int n = a->scalar(QStringLiteral("SELECT COUNT(pg_terminate_backend(pid, 60000)) FROM "
                                                       "pg_stat_activity WHERE datname = current_database() AND "
                                                       "wait_event IN ('SyncRep', 'PgSleep') AND pid <> pg_backend_pid()"))
                                  .toInt();
                ended = n > 0;
                if (!ended)
                    QThread::msleep(10);
            }
            if (kept) {
                a->executeScript(QStringLiteral("ALTER SYSTEM RESET synchronous_standby_names"),
                                 db::Connection::Translation::None);
                a->scalar(QStringLiteral("SELECT pg_reload_conf()"));
            } else {
                a->execute(QStringLiteral("DELETE FROM commit_pause"));
            }
        });
        try {
            db::Transaction tx(*c);
            c->execute(QStringLiteral("INSERT INTO first_rows VALUES ('committing')"));
            tx.commit();
            ender.join();
            QFAIL("the commit answered");
        } catch (const db::DbError& e) {
            ender.join();
            QCOMPARE(e.kind(), db::DbError::Kind::CommitUnknown);
            QVERIFY2(e.message().contains(QStringLiteral("whether it was kept cannot be told")), qPrintable(e.message()));
        }
        QVERIFY(ended);
        QCOMPARE(c->transactionDepth(), 0);
        QVERIFY(heard(QStringLiteral("open again")));
        QCOMPARE(countOf(*c, QStringLiteral("first_rows")), kept ? 1 : 0);
    }

    // After the connection was opened again, the first statement that waits for another workstation's hold
    // says so on the status line, as the waits before the loss did.
    void lockWaitSaidAfterAReconnect() {
        auto c = open();
        c->execute(QStringLiteral("INSERT INTO first_rows VALUES ('row')"));
        QVERIFY(waitedBehindAnotherWorkstation(*c));
        m_outage->bringBackAtTry(2);
        takeAway();
        QCOMPARE(countOf(*c, QStringLiteral("first_rows")), 1);
        QVERIFY(heard(QStringLiteral("open again")));
        QVERIFY(waitedBehindAnotherWorkstation(*c));
        QCOMPARE(c->scalar(QStringLiteral("SELECT v FROM first_rows")).toString(), QStringLiteral("mine"));
    }

    // A COMMIT the server holds says on the status line what it waits for, as any statement does: a standby
    // server that does not confirm it, another workstation's row that a deferred check of the transaction
    // waits for. When the wait ends, the transaction is kept.
    void commitThatWaitsIsSaid_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("said");
        QTest::newRow("a standby gone") << "standby" << "waits for its standby server";
        QTest::newRow("another workstation's row") << "row" << "Another workstation holds part of";
    }
    void commitThatWaitsIsSaid() {
        if (!onServer())
            QSKIP("a commit of the embedded engine is answered by the program itself");
        QFETCH(QString, what);
        QFETCH(QString, said);
        auto c = open();
        const QString location = m_location;
        std::atomic<bool> holding{false};
        std::thread other;
        const auto joined = qScopeGuard([&] {
            if (other.joinable())
                other.join();
        });
        if (what == u"standby") {
            QVERIFY(server().holdCommitsForAStandby(m_location));
            other = std::thread([location, &holding] {
                holding = true;
                QThread::msleep(2500);
                auto a = db::Connection::openPostgres(location);
                a->executeScript(QStringLiteral("ALTER SYSTEM RESET synchronous_standby_names"),
                                 db::Connection::Translation::None);
                a->scalar(QStringLiteral("SELECT pg_reload_conf()"));
            });
        } else {
            open()->executeScript(
                QStringLiteral("CREATE TABLE keyed_rows (k int UNIQUE DEFERRABLE INITIALLY DEFERRED)"),
                db::Connection::Translation::None);
            other = std::thread([location, &holding] {
                auto a = db::Connection::openPostgres(location);
                db::Transaction tx(*a);
                a->execute(QStringLiteral("INSERT INTO keyed_rows VALUES (1)"));
                holding = true;
                QThread::msleep(2500);
            });
        }
        QElapsedTimer started;
        started.start();
        while (!holding && started.elapsed() < 30000)
            QThread::msleep(10);
        QVERIFY(holding);
        m_outage->clearHeard();
        {
            db::Transaction tx(*c);
            c->execute(QStringLiteral("INSERT INTO first_rows VALUES ('committed')"));
            if (what == u"row")
                c->execute(QStringLiteral("INSERT INTO keyed_rows VALUES (1)"));
            tx.commit();
        }
        QVERIFY2(heard(said), qPrintable(said));
        QCOMPARE(countOf(*open(), QStringLiteral("first_rows")), 1);
    }

    // The statements the connection prepared on the server went with the session: after the server
    // restarted (or ended the session), the new session has none of them, and the statements run again
    // are prepared on it anew and answer as before.
    void preparedStatementsMadeAgainOnTheNewSession_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("server restarted") << "restart";
        QTest::newRow("session ended by the server's administrator") << "terminate";
    }
    void preparedStatementsMadeAgainOnTheNewSession() {
        if (!onServer())
            QSKIP("the embedded engine's statements are the program's own, made again with its connection");
        QFETCH(QString, how);
        auto c = open();
        const QString add = QStringLiteral("INSERT INTO first_rows VALUES (?)");
        const QString byValue = QStringLiteral("SELECT COUNT(*) FROM first_rows WHERE v = ?");
        const QString ours = QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements WHERE statement LIKE ? "
                                            "OR statement LIKE ?");
        const QVariantList texts{QStringLiteral("INSERT INTO first_rows VALUES ($1)"),
                                 QStringLiteral("SELECT COUNT(*) FROM first_rows WHERE v = $1")};
        for (const QString& v : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")}) {
            c->execute(add, {v});
            c->scalar(byValue, {v});
        }
        QCOMPARE(c->scalar(ours, texts).toInt(), 2);
        const qint64 pid = c->scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        if (how == u"restart") {
            takeAway();
            bringBack();
        } else {
            auto other = open();
            QCOMPARE(other->scalar(QStringLiteral("SELECT COUNT(pg_terminate_backend(?))"), {pid}).toInt(), 1);
        }
        QCOMPARE(c->scalar(byValue, {QStringLiteral("a")}).toInt(), 2);
        QVERIFY(heard(QStringLiteral("open again")));
        QVERIFY(c->scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong() != pid);
        QCOMPARE(c->scalar(ours, texts).toInt(), 0); // the old session's went with it; one run prepares nothing
        c->execute(add, {QStringLiteral("c")});
        QCOMPARE(c->scalar(byValue, {QStringLiteral("b")}).toInt(), 1);
        c->execute(add, {QStringLiteral("c")});
        QCOMPARE(c->scalar(byValue, {QStringLiteral("c")}).toInt(), 2);
        QCOMPARE(c->scalar(ours, texts).toInt(), 2);
        QCOMPARE(countOf(*open(), QStringLiteral("first_rows")), 5);
    }
};

QTEST_GUILESS_MAIN(TestReconnect)
#include "test_reconnect.moc"
