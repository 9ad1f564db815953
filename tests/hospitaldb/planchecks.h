#pragma once

#include "platform/db/connection.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

struct sqlite3;

// The query-plan test's checks: a statement's plan (no full scan of a large table) and the work it does for
// the rows it gives (no walk through the history to find today's few rows), on the embedded engine and on
// a PostgreSQL server.
namespace plans {

// One run of a statement: its text (on the embedded engine with its values in place), its values apart
// (the server's), the work it did and the rows it returned or changed.
struct Run {
    QString sql;
    QVariantList params;
    qint64 work = 0;
    qint64 rows = 0;
    qint64 pages = 0; // on a server: the shared buffers the statement hit or read
    // On a server: run where its transaction has the server plan each statement for the values given
    // (plan_cache_mode forced to custom plans), so never by a plan kept for any values.
    bool plannedForTheValues = false;
    // On the embedded engine: the statement as it was prepared, its values' places marked (one text for
    // every run of it, whatever the values).
    QString statement = QString();
    // The rows its answer held before its closing LIMIT cut it, where it had to make them all to cut them (a
    // sort or a grouping of the whole answer); -1 where it was not cut so, or not asked (rowsBeforeTheCut).
    qint64 beforeTheCut = -1;
};

// The work a statement may do: a fixed allowance and one per row it gives. The embedded engine counts
// its virtual machine's steps, a server the rows its scans read from the large tables.
//
// Some answers must look at more rows than they give whatever the plan: the patients of the searched name
// (to keep those with a request), the paid lines of the waiting period (to keep those not yet requested),
// the section's requests awaiting a result (to keep those of a name). Such a statement's scope is the count
// of those rows, and each one of them is allowed perScopeRow more: what an index search's step and its
// probe or two cost, far below perRow. Measured on the generated hospitals (200,000 patients; a million
// requests, their last 60 days, or ten thousand requests), per scope row: SQLite 1 to 13 steps for the
// name searches (an index step, the patient's row, a probe of the requests), 11 and 22 for the two cash
// lists (two probes a line), 25 to 27 for the work lists by name (probes of both patient files); a server
// 1 to 2.8 rows read. A walk through the history reads rows of no scope, and at least leastPerWalkedRow
// for each.
//
// A list's LIMIT cuts the rows it gives, not always the work: a statement that sorts or groups its whole
// answer before the cut (the receipts of a name's first hundred walk-ins, in the walk-ins' order) makes
// every row of that answer, however few it gives. Its rows are those its answer held before the cut, not
// the rows left after it; but at most rankedPerRow for each row it gives, as a list ranks the rows that
// could come first, a few for each it shows: a list that sorts the requests of three years to give the
// first hundred has a hundred thousand before its cut, a walk through the history the bound must catch.
// A statement that walks an index in its answer's order and stops at the cut made no rows past it.
// Measured on L (200,000 patients, a million requests), every statement of the plan table: only the two
// prepaid requests by a family name are sorted and cut, 237 and 244 receipts before the cut for the 101
// they give (2.3 and 2.4 a row); the history walk of that kind, a million rows before its cut of a hundred.
struct WorkBound {
    qint64 base;
    qint64 perRow;
    qint64 perScopeRow;
    qint64 leastPerWalkedRow;
    qint64 rankedPerRow;
    const char* unit;
};
inline constexpr WorkBound kSqliteWork{5000, 300, 30, 5, 10, "steps"};
inline constexpr WorkBound kServerWork{1000, 25, 3, 1, 10, "rows read"};

// The work a statement giving rows, with scope rows to look at, may do.
qint64 allowedWork(const WorkBound& bound, qint64 rows, qint64 scope = 0);

// The rows a run's work is allowed for: the rows it gave, or those its answer held before its cut, at most
// rankedPerRow for each row it gave.
qint64 rowsAllowedFor(const WorkBound& bound, const Run& run);

// The run's problem (empty: within the bound), scope: the rows its answer must look at (0: none).
QString workProblem(const Run& run, const WorkBound& bound, qint64 scope = 0);

// The tables a statement names (FROM, JOIN, UPDATE, INTO), lower case, as its text spells them.
QSet<QString> tablesOf(const QString& sql);

// Tables small enough to scan whole: masters, settings, counters, work tables of one print.
const QStringList& smallTables();

// A read through an index: the index (lower case), and whether the index alone answered it (no row of its
// table read).
struct IndexRead {
    QString index;
    bool alone = false;
};

// The embedded engine's plans: a full scan of a large table, or an automatic index (SQLite's sign of a
// missing one), fails.
class PlanChecker {
public:
    explicit PlanChecker(db::Connection& c);
    // The problems of one statement's plan (empty: fine); values bound as texts.
    QStringList problems(const QString& backendSql, const QVariantList& params) const;
    // The tables its plan reads, one entry a step that reads one (lower case, without the database part).
    QStringList tablesRead(const QString& backendSql, const QVariantList& params) const;
    // The reads its plan makes through an index, one entry a step.
    QList<IndexRead> indexReads(const QString& backendSql, const QVariantList& params) const;
    // The rows the answer of a statement (with its values in place) held before its closing LIMIT cut it,
    // where its plan sorts or groups the whole answer first: the statement run again without the LIMIT. -1
    // where it has no closing LIMIT, or walks in its answer's order and stops at the limit.
    qint64 rowsBeforeTheCut(const QString& backendSql) const;

private:
    sqlite3* m_handle;
    QSet<QString> m_tables;
    QSet<QString> m_small;
};

// Listens to every statement the embedded engine runs while it lives: the steps of its virtual machine
// and the rows it returned (or, for a write, changed). Statements of triggers count with their own.
class WorkMeter {
public:
    explicit WorkMeter(db::Connection& c);
    ~WorkMeter();
    WorkMeter(const WorkMeter&) = delete;
    WorkMeter& operator=(const WorkMeter&) = delete;
    // The statements run so far, transaction commands left out.
    QList<Run> runs() const;

private:
    static int hear(unsigned what, void* self, void* p, void* x);
    sqlite3* m_handle;
    QHash<void*, qsizetype> m_running; // each statement's run in progress, by its handle
    QList<Run> m_runs;
};

// The runs of a procedure on the embedded engine, inside a transaction that is rolled back.
QList<Run> runsOf(db::Connection& c, const QString& procedure, const QVariantList& args, QString* error);
// The run of one statement with its values, likewise rolled back.
QList<Run> runsOfStatement(db::Connection& c, const QString& sql, const QVariantList& params, QString* error);

// The plans of a PostgreSQL server: a sequential scan of a large table fails; and the rows each statement
// reads from the large tables, as the server's EXPLAIN ANALYZE counts them.
class ServerPlanChecker {
public:
    // seqScansPricedOut: plans asked with enable_seqscan off (the query-plan test); otherwise the planner's
    // own choice (the benchmarks' count of pages). The setting lasts one call and leaves the session as it was.
    explicit ServerPlanChecker(db::Connection& c, bool seqScansPricedOut = true);
    QStringList problems(const QString& engineSql, const QVariantList& params) const;
    // The tables the planner's own plan for the values reads, one entry a scan (lower case, without the schema).
    QStringList tablesRead(const QString& engineSql, const QVariantList& params) const;
    // The reads the planner's own plan for the values makes through an index, one entry a scan.
    QList<IndexRead> indexReads(const QString& engineSql, const QVariantList& params) const;
    // Whether the rows read from the table count in a statement's work (tables below kLargeRows do not).
    bool measures(const QString& table) const;
    // Runs the statement (rolled back) and counts what it read and gave; an empty error is success. generic:
    // by the plan the server makes for any values (which a statement the connection prepared may be run by).
    Run work(const QString& engineSql, const QVariantList& params, QString* error, bool generic = false) const;

private:
    QString prepared(const QString& engineSql) const;
    // generic: the plan the server makes for any values, which a statement the connection prepared may
    // run by from its sixth run on (plan_cache_mode forced to it).
    QStringList planOf(const QString& engineSql, const QVariantList& params, bool pricedOut, bool generic,
                       QString* error) const;
    QString values(const QVariantList& params) const;
    db::Connection& m_connection;
    bool m_pricedOut;
    QSet<QString> m_small;
    QSet<QString> m_large; // the tables whose scan the planner's own choice may not make
};

// The hospital of c made one of the oldest schema the program upgrades: version 1, without any index the
// schema files make (its tables' keys stay), on either engine.
void makeOldest(db::Connection& c);

// The statements a procedure runs on a server, with their values, inside a transaction rolled back.
QList<Run> serverRunsOf(db::Connection& c, const QString& procedure, const QVariantList& args, QString* error);

} // namespace plans
