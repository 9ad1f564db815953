// Query plans and the work behind them: every list, search and poll query of the program, and every statement
// the procedures of start-up, patients, charging and results run (their INSERT ... SELECT too), on a populated
// database. A full scan of a large table (or an automatic index, SQLite's sign of a missing one) fails; so
// does a statement that works much more than the rows it gives call for (plans::WorkBound): an index search
// that walks the requests of three years to give today's few passes the plan check but not this one. The
// small master tables may be scanned. A search whose answer must look at more rows than it gives whatever
// the plan (the patients of a name, to keep those with a request) has a scope in the plan table: a count of
// those rows, itself plan-checked and run on the hospital, each of which adds a small allowance
// (PULMO_PLAN_NO_SCOPE=1 leaves the scopes out). Walks through the history standing for scoped searches
// must fail the bound despite their scope, where the hospital has the history to walk.
//
// The database is generated for the test (20,000 patients, 100,000 requests, three years ending at the demo
// moment, so the windows' example values name its last day; PULMO_PLAN_SIZE another size), or given by
// PULMO_PLAN_DB: a hospital made by "pulmo-db generate" (scripts/bench.sh keeps LP, L and LR made with
// "--until 2026-03-16T10:00"), an SQLite folder or file, or for the server variant a postgresql://
// address. A given hospital's activity may end on another day than the demo moment's: the example values'
// dates then move by as many days, onto its last day, and so does the clock. The statements are the plan
// table's (plantable.h): the windows' and services' queries headers, the procedures with the values the
// windows send, the reports' data sets.
//
// On PostgreSQL (the test registered for the server) the same data set is generated into a database of
// the test server and analysed; each statement's EXPLAIN, sequential scans priced out, must show no
// sequential scan of a large table, nor may the planner's own plan, for the values given or for any values
// (the plan a statement the connection prepared may be run by), read a table that grows with the hospital's
// history whole; and its EXPLAIN ANALYZE, by the plan for its values and by the plan for any values, no
// more rows read than its answer calls for. Last, the searches by the start of a name on a name grown common:
// the plan for any values may read no more than about what the plan for the name reads.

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
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using plans::Run;

namespace {

// A row's scope, counted on the hospital: the rows its answer must look at, and the tables it counts in.
struct CountedScope {
    qint64 rows = 0;
    QSet<QString> tables;
};

} // namespace

class TestQueryPlans : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<testsupport::Fixture::Database> m_serverDatabase;
    std::shared_ptr<db::Connection> m_connection;
    std::unique_ptr<plans::PlanChecker> m_checker;
    std::unique_ptr<plans::ServerPlanChecker> m_serverChecker;
    std::optional<ClockPin> m_clock;
    // Days from the demo moment to the last day of the hospital's activity.
    qint64 m_dayShift = 0;

    // The runs on the embedded engine over the bound for the rows they gave (with PULMO_PLAN_WORK, every
    // run), with the rows their answers held before their cut; a server's work tells them by itself.
    void countBeforeTheCut(QList<Run>& runs, const plans::WorkBound& bound, const CountedScope& scope = {}) const {
        if (m_serverChecker)
            return;
        const bool every = qEnvironmentVariableIsSet("PULMO_PLAN_WORK");
        for (Run& r : runs) {
            const qint64 scopeRows = plans::tablesOf(r.sql).intersects(scope.tables) ? scope.rows : 0;
            if (r.beforeTheCut < 0 && (every || !plans::workProblem(r, bound, scopeRows).isEmpty()))
                r.beforeTheCut = m_checker->rowsBeforeTheCut(r.sql);
        }
    }

    // The problems of a statement's work: over the bound, or not run at all. A statement reading a table of
    // the scope may look at its rows too.
    QStringList workProblems(QList<Run> runs, const QString& error, const plans::WorkBound& bound,
                             const CountedScope& scope = {}) const {
        QStringList problems;
        if (!error.isEmpty())
            problems << QStringLiteral("cannot run: %1").arg(error);
        countBeforeTheCut(runs, bound, scope);
        for (const Run& r : runs) {
            const qint64 scopeRows = plans::tablesOf(r.sql).intersects(scope.tables) ? scope.rows : 0;
            // PULMO_PLAN_WORK lists every statement's work, to see where it stands against the bound.
            if (qEnvironmentVariableIsSet("PULMO_PLAN_WORK"))
                qInfo("work %lld %s for %lld rows (%lld before the cut), scope %lld: %s", r.work, bound.unit, r.rows,
                      r.beforeTheCut, scopeRows, qPrintable(r.sql));
            problems << plans::workProblem(r, bound, scopeRows);
        }
        problems.removeAll(QString());
        return problems;
    }

    const plans::WorkBound& bound() const { return m_serverChecker ? plans::kServerWork : plans::kSqliteWork; }

    // A statement as this engine runs it.
    QString engineSql(const QString& sql) const {
        return m_serverChecker ? m_connection->dialect().translate(sql) : db::dialect::translate(sql);
    }

    // The statements a procedure runs on this engine, with their values.
    QList<Run> procedureRuns(const QString& procedure, const QVariantList& args, QString* error) const {
        return m_serverChecker ? plans::serverRunsOf(*m_connection, procedure, args, error)
                               : plans::runsOf(*m_connection, procedure, args, error);
    }

    // The plan problems of a statement that is only run to count (no work bound).
    QStringList planProblems(const QString& sql, const QVariantList& values) const {
        return m_serverChecker ? m_serverChecker->problems(engineSql(sql), values)
                               : m_checker->problems(engineSql(sql), values);
    }

    // The first column of a counting statement's one row.
    qint64 count(const QString& sql, const QVariantList& values) const {
        const db::Recordset rs = m_connection->open(sql, values);
        return rs.rows().isEmpty() ? -1 : rs.rows().first().first().toLongLong();
    }

    // A scope counted here, after its own plan check (an index search, like any statement). PULMO_PLAN_NO_SCOPE
    // leaves the scopes out, to see the rows that need one fail.
    CountedScope countedScope(const QString& sql, const QVariantList& values, QStringList* problems) const {
        if (sql.isEmpty() || qEnvironmentVariableIsSet("PULMO_PLAN_NO_SCOPE"))
            return {};
        *problems << planProblems(sql, values);
        return {count(sql, values), plans::tablesOf(engineSql(sql))};
    }

    // The work of statements on the server: each run again under EXPLAIN ANALYZE (rolled back), by the plan
    // made for its values and by the plan for any values. The connection prepares a statement it runs again,
    // and from its sixth run the server may take the second for any values when it finds it as cheap: a
    // plan for any values that walks the patients of a common name, where the one for the name would start
    // from the few it keeps, then costs every search the walk.
    QList<Run> serverWork(const QList<Run>& runs, QString* error, bool alsoForAnyValues = true) const {
        QList<Run> measured;
        for (const Run& r : runs) {
            for (const bool generic : {false, true}) {
                if (generic && !alsoForAnyValues)
                    continue;
                QString failed;
                Run run = m_serverChecker->work(r.sql, r.params, &failed, generic);
                if (generic)
                    run.sql = QStringLiteral("(by the plan for any values) ") + run.sql;
                measured << run;
                if (!failed.isEmpty())
                    *error += failed + QStringLiteral("\n  ") + r.sql;
            }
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

    // The last day of the hospital's activity: the day of its latest nurse request, which waits from the
    // last hours before the moment the hospital was generated for.
    QDate lastDay() const {
        const db::Recordset rs =
            m_connection->open(QStringLiteral("SELECT MAX(RequestDate) FROM STATION..tbNurseCommunicationFile"), {});
        if (rs.rows().isEmpty())
            return {};
        const QVariant latest = rs.rows().first().first();
        if (latest.typeId() == QMetaType::QDateTime)
            return latest.toDateTime().date();
        return QDate::fromString(latest.toString().left(10), Qt::ISODate);
    }

    // A value of the plan table on the hospital's last day: every date in it (03/16/2026, 3/16/2026 10:00:00
    // AM, 2026/03/16, 2026-02-14) moved by the days from the demo moment to that day, written as it was.
    QVariant onHospitalDay(const QVariant& value) const {
        if (m_dayShift == 0)
            return value;
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().addDays(m_dayShift);
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().addDays(m_dayShift);
        if (value.typeId() != QMetaType::QString)
            return value;
        static const QRegularExpression dates(
            QStringLiteral(R"((?<!\d)(?:(\d{1,2})/(\d{1,2})/(\d{4})|(\d{4})([-/])(\d{2})\5(\d{2}))(?!\d))"));
        const QString text = value.toString();
        QString moved;
        qsizetype from = 0;
        for (auto it = dates.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            moved += text.mid(from, m.capturedStart() - from);
            from = m.capturedEnd();
            const bool yearFirst = m.capturedLength(1) == 0;
            const QDate date = yearFirst ? QDate(m.captured(4).toInt(), m.captured(6).toInt(), m.captured(7).toInt())
                                        : QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
            if (!date.isValid()) {
                moved += m.captured(0);
                continue;
            }
            const QDate on = date.addDays(m_dayShift);
            if (yearFirst) {
                const QString sep = m.captured(5);
                moved += on.toString(QStringLiteral("yyyy%1MM%1dd").arg(sep));
            } else {
                // Written with or without leading zeros, as the example was.
                const auto part = [](int n, qsizetype width) { return QStringLiteral("%1").arg(n, int(width), 10, QLatin1Char('0')); };
                moved += QStringLiteral("%1/%2/%3")
                             .arg(part(on.month(), m.capturedLength(1)), part(on.day(), m.capturedLength(2)))
                             .arg(on.year());
            }
        }
        moved += text.mid(from);
        return moved;
    }

    // A data table of statements and their example values on the hospital's last day.
    void statementRows(const QList<plans::Statement>& statements) const {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        for (const plans::Statement& s : statements)
            QTest::newRow(qPrintable(s.name)) << s.text << onHospitalDay(s.values);
    }

    QVariantList onHospitalDay(const QVariantList& values) const {
        QVariantList out;
        for (const QVariant& v : values)
            out << onHospitalDay(v);
        return out;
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

    // A given hospital's example values and clock on its last day.
    void onItsLastDay() {
        const QDate last = lastDay();
        QVERIFY2(last.isValid(), "the hospital has no nurse request to tell its last day by");
        m_dayShift = testsupport::Fixture::demoMoment().date().daysTo(last);
        if (m_dayShift == 0)
            return;
        qInfo("its activity ends on %s: the example values' dates move by %lld days", qPrintable(last.toString(Qt::ISODate)),
              m_dayShift);
        m_clock.emplace(testsupport::Fixture::demoMoment().addDays(m_dayShift));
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
                onItsLastDay();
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
        if (!given.isEmpty())
            onItsLastDay();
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
    void programQueries_data() { statementRows(plans::programStatements()); }

    // Statements of windows still to come, as they will issue them; each moves to its window's queries header
    // (and out of this list) when the window is built.
    void comingQueries_data() { statementRows(plans::comingStatements()); }

    void comingQueries() { programQueries(); }

    // Statements only the server runs.
    void serverQueries_data() { statementRows(plans::serverStatements()); }

    void serverQueries() {
        if (!m_serverChecker)
            QSKIP("only the server runs these");
        programQueries();
    }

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
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QVariantList>("scopeValues");
        for (const plans::Statement& s : plans::procedureCalls())
            QTest::newRow(qPrintable(s.name)) << s.text << onHospitalDay(s.values) << (s.scope ? s.scope->sql : QString())
                                              << onHospitalDay(s.scope ? s.scope->values : QVariantList());
    }

    // Every scope names a row of the procedures, and has its reason.
    void scopesNameRows() {
        QStringList names;
        for (const plans::Statement& s : plans::procedureCalls()) {
            names << s.name;
            if (s.scope)
                QVERIFY2(!s.scope->reason.isEmpty(), qPrintable(s.name));
        }
        const QStringList scoped = plans::scopedRows();
        QVERIFY(!scoped.isEmpty());
        for (const QString& name : scoped)
            QVERIFY2(names.contains(name), qPrintable(name + QStringLiteral(" is no row of the procedures")));
    }

    // Walks through the history that the work bound must fail even with the scope of the search they stand
    // for: a bound that lets them pass would let the history walks it exists for pass too. A hospital with
    // too little history for a walk to be told from the scope, or on the server a history table too small
    // to be counted, cannot show it.
    void historyWalks_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QVariantList>("scopeValues");
        QTest::addColumn<QString>("history");
        for (const plans::Control& c : plans::historyWalks())
            QTest::newRow(qPrintable(c.name)) << c.text << onHospitalDay(c.values) << c.scope.sql
                                              << onHospitalDay(c.scope.values) << c.history;
    }

    void historyWalks() {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(QString, scope);
        QFETCH(QVariantList, scopeValues);
        QFETCH(QString, history);
        QStringList problems;
        const CountedScope counted{count(scope, scopeValues), plans::tablesOf(engineSql(scope))};
        problems << planProblems(scope, scopeValues);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        QVERIFY(counted.rows >= 0);
        QString error;
        // The walk by its plan for its values alone: that is the plan the bound must catch.
        QList<Run> runs = m_serverChecker ? serverWork({{engineSql(sql), params, 0, 0}}, &error, false)
                                          : plans::runsOfStatement(*m_connection, sql, params, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(runs.size(), 1);
        countBeforeTheCut(runs, bound(), counted);
        const Run& walk = runs.first();
        const qint64 walked = count(history, {});
        const QString historyTable = plans::tablesOf(engineSql(history)).values().value(0);
        if (m_serverChecker && !m_serverChecker->measures(historyTable))
            QSKIP(qPrintable(QStringLiteral("%1 is too small for the server's work to count").arg(historyTable)));
        // The history to walk: ten times the scope, and more than all the bound allows the walk's answer (its
        // rows, the rows it may rank before its cut, the scope's rows) even at the least a walked row costs.
        // A smaller history costs a walk no more than a search within the bound may do, and cannot tell one:
        // on a hospital of ten thousand requests, a hundred requests ranked among the three years' 10,013
        // are allowed the work of a thousand, more than sorting them all costs.
        const qint64 scopeRows = plans::tablesOf(walk.sql).intersects(counted.tables) ? counted.rows : 0;
        const qint64 allowed = plans::allowedWork(bound(), plans::rowsAllowedFor(bound(), walk), scopeRows);
        if (walked < 10 * counted.rows || walked * bound().leastPerWalkedRow <= allowed)
            QSKIP(qPrintable(QStringLiteral("%1 rows of history for a scope of %2, and %3 %4 allowed for the "
                                            "walk's answer: too little to tell a walk through it")
                                 .arg(walked)
                                 .arg(counted.rows)
                                 .arg(allowed)
                                 .arg(QString::fromLatin1(bound().unit))));
        const QStringList walkProblems = workProblems(runs, QString(), bound(), counted);
        QVERIFY2(
            !walkProblems.isEmpty(),
            qPrintable(QStringLiteral("a walk through %1 rows of history passed: %2 %3 for %4 rows, scope %5\n  %6")
                           .arg(walked)
                           .arg(walk.work)
                           .arg(QString::fromLatin1(bound().unit))
                           .arg(walk.rows)
                           .arg(counted.rows)
                           .arg(walk.sql)));
    }

    // The reports' data sets, opened as the windows open them, with values of the generated hospital. A
    // report over a period reads that period: the plan check stands, the per-row bound does not apply.
    void reportQueries_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<bool>("period");
        for (const plans::ReportRun& r : plans::reportRuns())
            QTest::newRow(qPrintable(r.name)) << r.file << onHospitalDay(r.values) << r.period;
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
        QFETCH(QString, scope);
        QFETCH(QVariantList, scopeValues);
        QStringList scopeProblems;
        const CountedScope counted = countedScope(scope, scopeValues, &scopeProblems);
        QString error;
        QElapsedTimer timer;
        timer.start();
        const QList<Run> runs = procedureRuns(procedure, args, &error);
        // A backstop for a procedure that hangs, generous enough for a busy machine (a password check alone
        // takes seconds there); the work bound is what catches growth.
        const qint64 ms = timer.elapsed();
        QVERIFY2(ms < 60000, qPrintable(QStringLiteral("%1 took %2 ms").arg(procedure).arg(ms)));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList problems =
            scopeProblems + (m_serverChecker ? workProblems(serverWork(runs, &error), error, bound(), counted)
                                             : workProblems(runs, error, bound(), counted));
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

    // The prepaid requests of a family name walk the name's patients once, in the name's order, each with
    // the section's out-patient lines and the name carried along: one statement reads the patient file, and
    // it reads the file and the requests once each (not counting each patient's lines to choose the first
    // patients, reading the chosen patients' lines again and looking their names up again by number).
    void prepaidRequestsByNameReadEachTableOnce_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("args");
        for (const plans::Statement& s : plans::procedureCalls()) {
            if (s.name.endsWith(QStringLiteral("prepaid requests by name")))
                QTest::newRow(qPrintable(s.name)) << s.text << s.values;
        }
    }
    void prepaidRequestsByNameReadEachTableOnce() {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, args);
        QString error;
        const QList<Run> runs = procedureRuns(procedure, args, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        int walks = 0;
        for (const Run& r : runs) {
            const QStringList read = m_serverChecker ? m_serverChecker->tablesRead(r.sql, r.params)
                                                     : m_checker->tablesRead(r.sql, {});
            if (!read.contains(QStringLiteral("tbmaster")))
                continue;
            ++walks;
            for (const QString& table : {QStringLiteral("tbmaster"), QStringLiteral("tbpulmomaster")})
                QVERIFY2(read.count(table) == 1,
                         qPrintable(QStringLiteral("%1 read %2 times: %3\n  %4")
                                        .arg(table)
                                        .arg(read.count(table))
                                        .arg(read.join(QStringLiteral(", ")), r.sql)));
        }
        QCOMPARE(walks, 1);
    }

    // The prepaid requests of a family name read the section's out-patient lines and the walk-ins' paid
    // lines from the indexes that hold every column they list: one probe of an index a patient, no row of
    // the tables read.
    void prepaidRequestsByNameReadTheLinesFromTheirIndexes_data() { prepaidRequestsByNameReadEachTableOnce_data(); }
    void prepaidRequestsByNameReadTheLinesFromTheirIndexes() {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, args);
        QString error;
        const QList<Run> runs = procedureRuns(procedure, args, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QList<plans::IndexRead> reads;
        for (const Run& r : runs)
            reads += m_serverChecker ? m_serverChecker->indexReads(r.sql, r.params) : m_checker->indexReads(r.sql, {});
        QStringList seen;
        for (const plans::IndexRead& read : reads)
            seen << read.index + (read.alone ? QStringLiteral(" alone") : QString());
        for (const QString& index :
             {QStringLiteral("ixpulmomaster_outpatientslips"), QStringLiteral("ixcashassessment_paidpatient")}) {
            int alone = 0;
            int withRows = 0;
            for (const plans::IndexRead& read : reads) {
                if (read.index == index)
                    ++(read.alone ? alone : withRows);
            }
            QVERIFY2(
                alone > 0 && withRows == 0,
                qPrintable(QStringLiteral("%1 not read alone; reads: %2").arg(index, seen.join(QStringLiteral(", ")))));
        }
    }

    // Last, as it grows the hospital: the searches by the start of a name, which the connection prepares like
    // any statement, for a name of a hundred thousand patients and walk-ins, with two thousand admissions of
    // other patients under way. The server's one plan for any values takes a name for a few hundred rows
    // whatever it is; it must read no more than about what the plan made for the name reads. (A count of the
    // in-patients of a name that sought the name through its index had a plan for any values that walked
    // the name's patients to keep those in the house, where the plan for a common name starts from the
    // admissions under way.)
    void namesPlannedForAnyValues() {
        if (!m_serverChecker)
            QSKIP("the embedded engine keeps no plan for any values");
        QSqlQuery q(m_connection->sqlDatabase());
        // A hospital given to the test is left as it was: the grown rows go again at the end, and rows an
        // earlier run cut short left go first.
        const auto shrink = [&q] {
            for (const char* undo :
                 {"DELETE FROM patient_data.tbpatient WHERE idnum LIKE 'ZZA%'",
                  "DELETE FROM patient_data.tbmaster WHERE hospnum LIKE 'ZZN%' OR hospnum LIKE 'ZZH%'",
                  "DELETE FROM patient_data.tbcashpatient WHERE hospnum LIKE 'ZZW%'", "ANALYZE patient_data.tbmaster",
                  "ANALYZE patient_data.tbcashpatient", "ANALYZE patient_data.tbpatient"}) {
                if (!q.exec(QString::fromLatin1(undo)))
                    qWarning("%s: %s", undo, qPrintable(q.lastError().text()));
            }
        };
        shrink();
        const auto shrinkAtTheEnd = qScopeGuard(shrink);
        for (const char* grow :
             {"INSERT INTO patient_data.tbmaster (hospnum, lastname, firstname) SELECT 'ZZN' || g, 'DELA CRUZ', "
              "'NAME ' || g FROM generate_series(1, 100000) g",
              "INSERT INTO patient_data.tbcashpatient (hospnum, lastname, firstname) SELECT 'ZZW' || g, 'DELA CRUZ', "
              "'NAME ' || g FROM generate_series(1, 100000) g",
              "INSERT INTO patient_data.tbmaster (hospnum, lastname, firstname) SELECT 'ZZH' || g, 'ZZ HOUSE', "
              "'NAME ' || g FROM generate_series(1, 2000) g",
              "INSERT INTO patient_data.tbpatient (idnum, hospnum, admdate, roomid) SELECT 'ZZA' || g, 'ZZH' || g, "
              "'2026-03-01 08:00:00', '201' FROM generate_series(1, 2000) g",
              "ANALYZE patient_data.tbmaster", "ANALYZE patient_data.tbcashpatient", "ANALYZE patient_data.tbpatient"})
            QVERIFY2(q.exec(QString::fromLatin1(grow)), qPrintable(q.lastError().text()));
        const QString name = QStringLiteral("DELA CRUZ");
        const QString highest = QString::fromUcs4(U"\U0010FFFF");
        QList<Run> runs;
        QStringList problems;
        for (const plans::Statement& s : plans::programStatements())
            runs.append({engineSql(s.text), s.values, 0, 0});
        for (const plans::Statement& s : plans::procedureCalls()) {
            QString error;
            runs += plans::serverRunsOf(*m_connection, s.text, s.values, &error);
        }
        int searched = 0;
        for (Run r : runs) {
            bool named = false;
            for (qsizetype i = 0; i + 1 < r.params.size(); ++i) {
                const QString lo = r.params[i].toString();
                if (r.params[i].typeId() == QMetaType::QString && r.params[i + 1].toString() == lo + highest) {
                    r.params[i] = name;
                    r.params[i + 1] = name + highest;
                    named = true;
                }
            }
            if (!named)
                continue;
            ++searched;
            if (r.plannedForTheValues)
                continue; // the server never runs it by a plan for any values
            QString error;
            const Run forName = m_serverChecker->work(r.sql, r.params, &error);
            const Run forAny = m_serverChecker->work(r.sql, r.params, &error, true);
            if (!error.isEmpty())
                problems << QStringLiteral("cannot run: %1\n  %2").arg(error, r.sql);
            else if (forAny.work > 2 * forName.work + plans::kServerWork.base)
                problems << QStringLiteral("%1 rows read by the plan for any values, %2 by the plan for the name\n  %3")
                                .arg(forAny.work)
                                .arg(forName.work)
                                .arg(r.sql);
        }
        QVERIFY(searched > 20);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    // Last, as it makes the hospital's indexes again: an upgrade's statements, walked as the lists are. The
    // hospital made one of the oldest schema the program upgrades (version 1) without any index the schema
    // makes (on the embedded engine a copy of it; on the server the test's own hospital, which the upgrade
    // gives every index back) is upgraded, and every statement of the upgrade but its schema statements (an
    // index made reads its table once, whatever the plan) and its locks is held to the plans and the work
    // of the lists: the steps that move rows come after every index is made, and read through them.
    void upgradeStatements() {
        QTemporaryDir copyDir;
        std::shared_ptr<db::Connection> old = m_connection;
        if (m_serverChecker) {
            if (!qEnvironmentVariableIsEmpty("PULMO_PLAN_DB"))
                QSKIP("a server's hospital given to the test is left as it is");
        } else {
            m_connection->executeScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"),
                                        db::Connection::Translation::None);
            const QString copy = copyDir.filePath(QStringLiteral("hospital.db"));
            QVERIFY(QFile::copy(m_connection->file(), copy));
            old = db::Connection::openSqlite(copy);
        }
        plans::makeOldest(*old);
        QElapsedTimer timer;
        timer.start();
        QList<Run> runs;
        if (m_serverChecker) {
            old->setTrace([&runs](const QString& sql, const QVariantList& params) { runs.append({sql, params, 0, 0}); });
            hospitaldb::applySchema(*old);
            old->setTrace({});
        } else {
            plans::WorkMeter meter(*old);
            hospitaldb::applySchema(*old);
            runs = meter.runs();
        }
        qInfo("the upgrade from schema 1 took %lld ms, %lld statements", timer.elapsed(), qint64(runs.size()));
        static const QRegularExpression notWalked(
            QStringLiteral(R"(^\s*(CREATE|ALTER|DROP|ANALYZE|DO|PRAGMA)\b|\bpg_(try_)?advisory|\bpulmo_upgrade\b)"),
            QRegularExpression::CaseInsensitiveOption);
        const plans::PlanChecker* checker = nullptr;
        std::optional<plans::PlanChecker> embedded;
        if (!m_serverChecker)
            checker = &embedded.emplace(*old);
        QStringList problems;
        QSet<QString> planned;
        QHash<QString, int> overBound; // the runs of each statement over the work bound
        int walked = 0;
        for (const Run& r : std::as_const(runs)) {
            if (notWalked.match(r.sql).hasMatch())
                continue;
            const QString statement = m_serverChecker ? r.sql : r.statement;
            const bool first = !planned.contains(statement);
            planned.insert(statement);
            if (m_serverChecker) {
                // The server's work is measured again, by a run rolled back: for each statement's first run.
                if (!first)
                    continue;
                QString error;
                problems << m_serverChecker->problems(r.sql, r.params)
                         << workProblems(serverWork({r}, &error), error, bound());
            } else {
                // Every run's work; a statement's first run over the bound said, its others counted.
                const QString problem = plans::workProblem(r, bound());
                if (!problem.isEmpty() && overBound[statement]++ == 0)
                    problems << problem;
                if (first)
                    problems << checker->problems(r.sql, {});
            }
            ++walked;
        }
        for (auto it = overBound.cbegin(); it != overBound.cend(); ++it) {
            if (it.value() > 1)
                problems << QStringLiteral("(%1 runs of that statement over the bound in all)\n  %2")
                                .arg(it.value())
                                .arg(it.key());
        }
        problems.removeAll(QString());
        QVERIFY(walked > 0);
        QVERIFY2(planned.size() > 5, qPrintable(QStringList(planned.values()).join(u'\n')));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestQueryPlans)
#include "test_queryplans.moc"
