// Query plans and the work behind them: every list, search and poll query of the program, and every statement
// the procedures of start-up, patients, charging and results run (their INSERT ... SELECT too), on a populated
// database. A full scan of a large table (or an automatic index, SQLite's sign of a missing one) fails; so
// does a statement that works much more than the rows it gives call for (plans::WorkBound): an index search
// that walks the requests of three years to give today's few passes the plan check but not this one. The
// small master tables may be scanned.
//
// The database is generated for the test (20,000 patients, 100,000 requests, three years ending at the demo
// moment, so the windows' example values name its last day; PULMO_PLAN_SIZE another size), or given by
// PULMO_PLAN_DB: a hospital made by "pulmo-db generate --until 2026-03-16T10:00" (scripts/bench.sh keeps
// LP and L so), an SQLite folder or file, or for the server variant a postgresql:// address. The
// statements are the plan table's (plantable.h): the windows' and services' queries headers, the
// procedures with the values the windows send, the reports' data sets.
//
// On PostgreSQL (the test registered for the server) the same data set is generated into a database of
// the test server and analysed; each statement's EXPLAIN, sequential scans priced out, must show no
// sequential scan of a large table, nor may the planner's own plan read a table that grows with the
// hospital's history whole; and its EXPLAIN ANALYZE no more rows read than its answer calls for.

#include "hospitaldb/generator.h"
#include "hospitaldb/hospitaldb.h"
#include "planchecks.h"
#include "plantable.h"
#include "platform/db/dialect.h"
#include "platform/forms/clock.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"
#include "platform/reports/report.h"
#include "support/fixture.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using plans::Run;

class TestQueryPlans : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<testsupport::Fixture::Database> m_serverDatabase;
    std::shared_ptr<db::Connection> m_connection;
    std::unique_ptr<plans::PlanChecker> m_checker;
    std::unique_ptr<plans::ServerPlanChecker> m_serverChecker;
    std::optional<ClockPin> m_clock;

    // The problems of a statement's work: over the bound, or not run at all.
    static QStringList workProblems(const QList<Run>& runs, const QString& error, const plans::WorkBound& bound) {
        QStringList problems;
        if (!error.isEmpty())
            problems << QStringLiteral("cannot run: %1").arg(error);
        for (const Run& r : runs) {
            // PULMO_PLAN_WORK lists every statement's work, to see where it stands against the bound.
            if (qEnvironmentVariableIsSet("PULMO_PLAN_WORK"))
                qInfo("work %lld %s for %lld rows: %s", r.work, bound.unit, r.rows, qPrintable(r.sql));
            problems << plans::workProblem(r, bound);
        }
        problems.removeAll(QString());
        return problems;
    }

    // The work of statements on the server: each run again under EXPLAIN ANALYZE (rolled back).
    QList<Run> serverWork(const QList<Run>& runs, QString* error) const {
        QList<Run> measured;
        for (const Run& r : runs) {
            QString failed;
            measured << m_serverChecker->work(r.sql, r.params, &failed);
            if (!failed.isEmpty())
                *error += failed + QStringLiteral("\n  ") + r.sql;
        }
        return measured;
    }

    // The problems of a statement's plan and of its work, run with its values (and rolled back).
    QStringList problemsOf(const QString& sql, const QVariantList& params) {
        QString error;
        if (m_serverChecker) {
            const QString engineSql = m_connection->dialect().translate(sql);
            const QList<Run> runs = serverWork({{engineSql, params, 0, 0}}, &error);
            return m_serverChecker->problems(engineSql, params) + workProblems(runs, error, plans::kServerWork);
        }
        const QList<Run> runs = plans::runsOfStatement(*m_connection, sql, params, &error);
        return m_checker->problems(db::dialect::translate(sql), params) + workProblems(runs, error, plans::kSqliteWork);
    }

    // The generated hospital's size: 20,000 patients and 100,000 requests, or PULMO_PLAN_SIZE
    // ("patients,requests") to see the work at another size.
    static hospitaldb::GenerateOptions generated() {
        hospitaldb::GenerateOptions options;
        options.patients = 20000;
        options.requests = 100000;
        const QStringList size = qEnvironmentVariable("PULMO_PLAN_SIZE").split(u',');
        if (size.size() == 2) {
            options.patients = size[0].toInt();
            options.requests = size[1].toInt();
        }
        return options;
    }

private Q_SLOTS:
    void initTestCase() {
        hospitaldb::ensureRegistered();
        // The generated activity ends at the demo moment: the example values' "today" is its last day.
        m_clock.emplace(testsupport::Fixture::demoMoment());
        const QString given = qEnvironmentVariable("PULMO_PLAN_DB");
        if (testsupport::Fixture::onServer()) {
            if (given.isEmpty()) {
                m_serverDatabase = std::make_unique<testsupport::Fixture::Database>();
                hospitaldb::generate(m_serverDatabase->location(), generated());
                m_connection = m_serverDatabase->open();
            } else {
                QVERIFY2(db::Connection::isServerAddress(given), qPrintable(given + QStringLiteral(" is no server")));
                qInfo("plans on %s", qPrintable(given));
                m_connection = hospitaldb::openHospital(given, hospitaldb::NewHospital::Empty);
            }
            m_serverChecker = std::make_unique<plans::ServerPlanChecker>(*m_connection);
            return;
        }
        QString file = given;
        if (file.isEmpty()) {
            file = m_dir.filePath(QStringLiteral("hospital.db"));
            hospitaldb::generate(file, generated());
        } else {
            if (QFileInfo(file).isDir())
                file = hospitaldb::databaseFile(file);
            QVERIFY2(QFileInfo::exists(file), qPrintable(file));
            qInfo("plans on %s", qPrintable(file));
        }
        m_connection = db::Connection::openSqlite(file);
        m_checker = std::make_unique<plans::PlanChecker>(*m_connection);
    }

    void cleanupTestCase() {
        m_checker.reset();
        m_serverChecker.reset();
        m_connection.reset();
        m_serverDatabase.reset();
        m_clock.reset();
    }

    // The program's own statements: every window's and service's named statements, as the program issues
    // them, with their example values.
    void programQueries_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        for (const plans::Statement& s : plans::programStatements())
            QTest::newRow(qPrintable(s.name)) << s.text << s.values;
    }

    // Statements of windows still to come, as they will issue them; each moves to its window's queries header
    // (and out of this list) when the window is built.
    void comingQueries_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        for (const plans::Statement& s : plans::comingStatements())
            QTest::newRow(qPrintable(s.name)) << s.text << s.values;
    }

    void comingQueries() { programQueries(); }

    void programQueries() {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        const QStringList problems = problemsOf(sql, params);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    // The procedures of start-up, patients, charging and results, with the values the windows send; every statement
    // each runs.
    void procedureStatements_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("args");
        for (const plans::Statement& s : plans::procedureCalls())
            QTest::newRow(qPrintable(s.name)) << s.text << s.values;
    }

    // The reports' data sets, opened as the windows open them, with values of the generated hospital. A
    // report over a period reads that period: the plan check stands, the per-row bound does not apply.
    void reportQueries_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<bool>("period");
        for (const plans::ReportRun& r : plans::reportRuns())
            QTest::newRow(qPrintable(r.name)) << r.file << r.values << r.period;
    }

    void reportQueries() {
        QFETCH(QString, file);
        QFETCH(QVariantList, params);
        QFETCH(bool, period);
        reports::setContext({m_connection, QStringLiteral("HOSPITAL"), QStringLiteral("ADDRESS")});
        modMain::OpenReport(reports::reportPath(file), QStringLiteral("CLINICAL_AREA"), params);
        QVERIFY(reports::CurrentReport());
        const QString sql = reports::CurrentReport()->statement();
        const QVariantList values = reports::CurrentReport()->boundValues();
        reports::CurrentReport().reset();
        QStringList problems;
        if (period) {
            const QString engineSql = m_connection->dialect().translate(sql);
            problems = m_serverChecker ? m_serverChecker->problems(engineSql, values)
                                       : m_checker->problems(db::dialect::translate(sql), values);
        } else {
            problems = problemsOf(sql, values);
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    void procedureStatements() {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, args);
        QString error;
        QElapsedTimer timer;
        timer.start();
        const QList<Run> runs = m_serverChecker ? plans::serverRunsOf(*m_connection, procedure, args, &error)
                                                : plans::runsOf(*m_connection, procedure, args, &error);
        // A backstop for a procedure that hangs; the work bound is what catches growth.
        const qint64 ms = timer.elapsed();
        QVERIFY2(ms < 5000, qPrintable(QStringLiteral("%1 took %2 ms").arg(procedure).arg(ms)));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList problems = m_serverChecker ? workProblems(serverWork(runs, &error), error, plans::kServerWork)
                                               : workProblems(runs, error, plans::kSqliteWork);
        QSet<QString> planned;
        for (const Run& r : runs) {
            const QString key = r.sql + QVariant(r.params).toStringList().join(u'|');
            if (planned.contains(key))
                continue;
            planned.insert(key);
            problems << (m_serverChecker ? m_serverChecker->problems(r.sql, r.params) : m_checker->problems(r.sql, {}));
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestQueryPlans)
#include "test_queryplans.moc"
