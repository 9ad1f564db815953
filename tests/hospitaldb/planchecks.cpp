#include "planchecks.h"

#include "platform/db/dberror.h"
#include "platform/db/dialect.h"
#include "platform/db/sqlscanner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace plans {

namespace {

sqlite3* handleOf(db::Connection& c) {
    return *static_cast<sqlite3**>(c.sqlDatabase().driver()->handle().data());
}

// Transaction commands and settings: nothing to plan or bound.
bool isCommand(const QString& sql) {
    static const QRegularExpression command(
        QStringLiteral(R"(^\s*(BEGIN|COMMIT|ROLLBACK|SAVEPOINT|RELEASE|LOCK|PRAGMA|SELECT set_config)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return command.match(sql).hasMatch();
}

bool isWrite(const QString& sql) {
    static const QRegularExpression write(QStringLiteral(R"(^\s*(INSERT|UPDATE|DELETE)\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    return write.match(sql).hasMatch();
}

// The plan's lines for one statement (backend names, values bound as texts).
QStringList planOf(sqlite3* handle, const QString& sql, const QVariantList& params, QString* error) {
    QStringList lines;
    const QByteArray text = (QStringLiteral("EXPLAIN QUERY PLAN ") + sql).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(handle));
        return lines;
    }
    QList<QByteArray> keep;
    for (int i = 0; i < params.size(); ++i) {
        keep << params[i].toString().toUtf8();
        sqlite3_bind_text(stmt, i + 1, keep.last().constData(), int(keep.last().size()), SQLITE_STATIC);
    }
    while (sqlite3_step(stmt) == SQLITE_ROW)
        lines << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
    sqlite3_finalize(stmt);
    return lines;
}

// The table each name of a statement stands for: FROM/JOIN <table> [AS] <alias>.
QHash<QString, QString> aliasesOf(const QString& sql) {
    static const QRegularExpression from(
        QStringLiteral(
            R"(\b(?:FROM|JOIN|UPDATE|INTO)\s+([A-Za-z_][A-Za-z0-9_]*)(?:\s+(?:AS\s+)?([A-Za-z_][A-Za-z0-9_]*))?)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QStringList keywords = {
        QStringLiteral("WHERE"), QStringLiteral("ON"),     QStringLiteral("LEFT"),   QStringLiteral("INNER"),
        QStringLiteral("JOIN"),  QStringLiteral("ORDER"),  QStringLiteral("GROUP"),  QStringLiteral("UNION"),
        QStringLiteral("LIMIT"), QStringLiteral("SET"),    QStringLiteral("VALUES"), QStringLiteral("CROSS"),
        QStringLiteral("OUTER"), QStringLiteral("HAVING"), QStringLiteral("USING"),  QStringLiteral("SELECT")};
    QHash<QString, QString> out;
    auto it = from.globalMatch(sql);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString table = m.captured(1);
        out.insert(table.toUpper(), table);
        const QString alias = m.captured(2);
        if (!alias.isEmpty() && !keywords.contains(alias.toUpper()))
            out.insert(alias.toUpper(), table);
    }
    return out;
}

} // namespace

qint64 allowedWork(const WorkBound& bound, qint64 rows, qint64 scope) {
    return bound.base + bound.perRow * rows + bound.perScopeRow * scope;
}

qint64 rowsAllowedFor(const WorkBound& bound, const Run& run) {
    return qMax(run.rows, qMin(run.beforeTheCut, bound.rankedPerRow * run.rows));
}

QString workProblem(const Run& run, const WorkBound& bound, qint64 scope) {
    const qint64 rows = rowsAllowedFor(bound, run);
    const qint64 allowed = allowedWork(bound, rows, scope);
    if (run.work <= allowed)
        return {};
    return QStringLiteral("%1 %2 for %3 rows%4%5 (at most %6): the plan walks rows it does not give\n  %7")
        .arg(run.work)
        .arg(QString::fromLatin1(bound.unit))
        .arg(run.rows)
        .arg(run.beforeTheCut > run.rows
                 ? QStringLiteral(" (%1 before the cut, %2 allowed for)").arg(run.beforeTheCut).arg(rows)
                 : QString())
        .arg(scope > 0 ? QStringLiteral(" and %1 scope rows").arg(scope) : QString())
        .arg(allowed)
        .arg(run.sql);
}

QSet<QString> tablesOf(const QString& sql) {
    static const QRegularExpression named(QStringLiteral(R"(\b(?:FROM|JOIN|UPDATE|INTO)\s+([A-Za-z_][A-Za-z0-9_.]*))"),
                                          QRegularExpression::CaseInsensitiveOption);
    QSet<QString> out;
    auto it = named.globalMatch(sql);
    while (it.hasNext())
        out.insert(it.next().captured(1).toLower());
    return out;
}

const QStringList& smallTables() {
    static const QStringList tables = {QStringLiteral("PATIENT_DATA..tbHospitalInfo"),
                                       QStringLiteral("CLINICAL_AREA..tbHospitalInfo"),
                                       QStringLiteral("CLINICAL_AREA..tblProgramSettings"),
                                       QStringLiteral("CLINICAL_AREA..tbPulmoCounter"),
                                       QStringLiteral("CLINICAL_AREA..tbChargeSlipSetUp"),
                                       QStringLiteral("CLINICAL_AREA..tbPulmoSlip"),
                                       QStringLiteral("CLINICAL_AREA..tbPulmoChargeSlip"),
                                       QStringLiteral("CLINICAL_AREA..tbPulmoInterpretation"),
                                       QStringLiteral("CLINICAL_AREA..tbPulmoUserSettings"),
                                       QStringLiteral("CLINICAL_AREA..tbPulmoUserRights"),
                                       QStringLiteral("CLINICAL_AREA..tbPulmoDumpUserRights"),
                                       QStringLiteral("PASSWORD..tbPasswordMaster"),
                                       QStringLiteral("PASSWORD..tbPasswordDepartment"),
                                       QStringLiteral("PASSWORD..tbCipherSettings"),
                                       QStringLiteral("PATIENT_DATA..tbLastWalkInNum"),
                                       QStringLiteral("BILLING..tbAssessmentNum"),
                                       QStringLiteral("BUILD_FILE..tbCoKLVExam"),
                                       QStringLiteral("BUILD_FILE..tbCoOtherRevenue"),
                                       QStringLiteral("BUILD_FILE..tbCoRevenueCode"),
                                       QStringLiteral("BUILD_FILE..tbCoRoom"),
                                       QStringLiteral("BUILD_FILE..tbCoCompany"),
                                       QStringLiteral("BUILD_FILE..tbCoMarkup"),
                                       QStringLiteral("BUILD_FILE..tbCoDoctor"),
                                       QStringLiteral("BUILD_FILE..tbCoLaserExam"),
                                       QStringLiteral("BUILD_FILE..tbCoHoliday"),
                                       QStringLiteral("BUILD_FILE..tbCoTown"),
                                       QStringLiteral("BUILD_FILE..tbCoCivilStatus"),
                                       QStringLiteral("BUILD_FILE..tbCoDosage"),
                                       QStringLiteral("BUILD_FILE..tbCoPackage"),
                                       QStringLiteral("INVENTORY..tbInvMaster"),
                                       QStringLiteral("INVENTORY..tbInvLocation"),
                                       QStringLiteral("INVENTORY..tbInvSwitch"),
                                       QStringLiteral("CARDIO..tbHrtExam")};
    return tables;
}

// ---- The embedded engine ------------------------------------------------------------------------------

PlanChecker::PlanChecker(db::Connection& c) : m_handle(handleOf(c)) {
    const db::Recordset rs = c.open(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    for (const QVariantList& r : rs.rows())
        m_tables.insert(r[0].toString().toUpper());
    for (const QString& t : smallTables())
        m_small.insert(db::dialect::backendName(t).toUpper());
}

QStringList PlanChecker::problems(const QString& backendSql, const QVariantList& params) const {
    QString error;
    const QStringList plan = planOf(m_handle, backendSql, params, &error);
    if (!error.isEmpty())
        return {QStringLiteral("cannot plan: %1\n  %2").arg(error, backendSql)};
    const QHash<QString, QString> aliases = aliasesOf(backendSql);
    static const QRegularExpression line(QStringLiteral(R"(^(SCAN|SEARCH) (\S+)(.*)$)"));
    QStringList out;
    for (const QString& step : plan) {
        const auto m = line.match(step);
        if (!m.hasMatch())
            continue;
        const QString name = m.captured(2);
        const QString table = aliases.value(name.toUpper(), name).toUpper();
        if (!m_tables.contains(table) || m_small.contains(table))
            continue;
        const bool fullScan = m.captured(1) == u"SCAN";
        const bool automatic = m.captured(3).contains(QStringLiteral("AUTOMATIC"));
        if (fullScan || automatic)
            out << QStringLiteral("%1 of %2\n  %3\n  plan: %4")
                       .arg(fullScan ? QStringLiteral("full scan") : QStringLiteral("automatic index"), table,
                            backendSql, plan.join(QStringLiteral(" | ")));
    }
    return out;
}

QStringList PlanChecker::tablesRead(const QString& backendSql, const QVariantList& params) const {
    QString error;
    const QStringList plan = planOf(m_handle, backendSql, params, &error);
    const QHash<QString, QString> aliases = aliasesOf(backendSql);
    static const QRegularExpression line(QStringLiteral(R"(^(?:SCAN|SEARCH) (\S+))"));
    QStringList out;
    for (const QString& step : plan) {
        const auto m = line.match(step);
        const QString table = m.hasMatch() ? aliases.value(m.captured(1).toUpper(), m.captured(1)).toUpper() : QString();
        if (m_tables.contains(table))
            out << table.section(QStringLiteral("__"), -1).toLower();
    }
    return out;
}

QList<IndexRead> PlanChecker::indexReads(const QString& backendSql, const QVariantList& params) const {
    QString error;
    static const QRegularExpression line(QStringLiteral(R"(^(?:SCAN|SEARCH) \S+ USING (COVERING )?INDEX (\S+))"));
    QList<IndexRead> out;
    for (const QString& step : planOf(m_handle, backendSql, params, &error)) {
        const auto m = line.match(step);
        if (m.hasMatch())
            out.append({m.captured(2).toLower(), m.hasCaptured(1)});
    }
    return out;
}

qint64 PlanChecker::rowsBeforeTheCut(const QString& backendSql) const {
    static const QRegularExpression closingLimit(QStringLiteral(R"(\s+LIMIT\s+\d+\s*$)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    const auto limit = closingLimit.match(backendSql);
    if (!limit.hasMatch() || isWrite(backendSql))
        return -1;
    // The outermost query's own steps (parent 0): a temporary tree for its ORDER BY or GROUP BY is filled
    // with the whole answer before the first row comes out.
    const QByteArray plan = (QStringLiteral("EXPLAIN QUERY PLAN ") + backendSql).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    bool sortsFirst = false;
    if (sqlite3_prepare_v2(m_handle, plan.constData(), int(plan.size()), &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const QString detail = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
            if (sqlite3_column_int(stmt, 1) == 0 && (detail == u"USE TEMP B-TREE FOR ORDER BY" ||
                                                     detail == u"USE TEMP B-TREE FOR GROUP BY"))
                sortsFirst = true;
        }
    }
    sqlite3_finalize(stmt);
    if (!sortsFirst)
        return -1;
    const QByteArray whole = backendSql.left(limit.capturedStart()).toUtf8();
    qint64 rows = 0;
    if (sqlite3_prepare_v2(m_handle, whole.constData(), int(whole.size()), &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            ++rows;
    }
    sqlite3_finalize(stmt);
    return rows;
}

WorkMeter::WorkMeter(db::Connection& c) : m_handle(handleOf(c)) {
    sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW | SQLITE_TRACE_PROFILE, &WorkMeter::hear, this);
}

WorkMeter::~WorkMeter() {
    sqlite3_trace_v2(m_handle, 0, nullptr, nullptr);
}

int WorkMeter::hear(unsigned what, void* self, void* p, void* x) {
    auto* meter = static_cast<WorkMeter*>(self);
    auto* stmt = static_cast<sqlite3_stmt*>(p);
    switch (what) {
    case SQLITE_TRACE_STMT: {
        // A trigger's statements come as comments inside their statement's run.
        if (QByteArray(static_cast<const char*>(x)).startsWith("--"))
            break;
        sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_VM_STEP, 1);
        char* sql = sqlite3_expanded_sql(stmt);
        meter->m_running.insert(stmt, meter->m_runs.size());
        meter->m_runs.append({QString::fromUtf8(sql ? sql : sqlite3_sql(stmt)), {}, 0, 0});
        meter->m_runs.last().statement = QString::fromUtf8(sqlite3_sql(stmt));
        sqlite3_free(sql);
        break;
    }
    case SQLITE_TRACE_ROW:
        if (meter->m_running.contains(stmt))
            ++meter->m_runs[meter->m_running.value(stmt)].rows;
        break;
    case SQLITE_TRACE_PROFILE:
        if (meter->m_running.contains(stmt)) {
            Run& run = meter->m_runs[meter->m_running.take(stmt)];
            run.work = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_VM_STEP, 0);
            if (isWrite(run.sql))
                run.rows += sqlite3_changes(meter->m_handle);
        }
        break;
    default:
        break;
    }
    return 0;
}

QList<Run> WorkMeter::runs() const {
    QList<Run> out;
    for (const Run& r : m_runs) {
        if (!isCommand(r.sql))
            out << r;
    }
    return out;
}

QList<Run> runsOf(db::Connection& c, const QString& procedure, const QVariantList& args, QString* error) {
    WorkMeter meter(c);
    try {
        db::Transaction tx(c); // whatever the procedure writes goes away again
        c.call(procedure, args);
    } catch (const db::DbError& e) {
        *error = e.message();
    }
    return meter.runs();
}

QList<Run> runsOfStatement(db::Connection& c, const QString& sql, const QVariantList& params, QString* error) {
    WorkMeter meter(c);
    try {
        db::Transaction tx(c);
        if (isWrite(sql))
            c.execute(sql, params);
        else
            c.open(sql, params);
    } catch (const db::DbError& e) {
        *error = e.message();
    }
    return meter.runs();
}

// ---- A PostgreSQL server ------------------------------------------------------------------------------

namespace {

// The server's planner reads a table of a few thousand rows whole whatever its indexes (rightly), so large
// is by the table's rows, on top of the small master tables that may always be scanned.
constexpr int kLargeRows = 5000;
// Tables that grow with the hospital's history (the requests, the patient file, the paid lines): the
// planner's own plan may not read them whole, whatever it thinks of the alternatives at this size.
constexpr int kHistoryRows = 20000;

// The rows a plan's scans read from large tables (those a filter dropped too), over all their loops.
qint64 rowsRead(const QJsonObject& node, const QSet<QString>& small) {
    qint64 read = 0;
    const QString relation = node.value(QStringLiteral("Relation Name")).toString().toLower();
    if (!relation.isEmpty() && node.value(QStringLiteral("Node Type")).toString() != u"ModifyTable" &&
        !small.contains(relation)) {
        const double perLoop = node.value(QStringLiteral("Actual Rows")).toDouble() +
                               node.value(QStringLiteral("Rows Removed by Filter")).toDouble() +
                               node.value(QStringLiteral("Rows Removed by Index Recheck")).toDouble();
        read += qint64(perLoop * node.value(QStringLiteral("Actual Loops")).toDouble() + 0.5);
    }
    for (const QJsonValue& child : node.value(QStringLiteral("Plans")).toArray())
        read += rowsRead(child.toObject(), small);
    return read;
}

// The rows a plan's answer held before its LIMIT cut it: those of the first node under the Limit that is not
// a sort (a sort takes its whole input before it gives its first row); -1 without a Limit on top.
qint64 rowsBeforeTheCut(const QJsonObject& top) {
    if (top.value(QStringLiteral("Node Type")).toString() != u"Limit")
        return -1;
    QJsonObject node = top;
    do {
        const QJsonArray children = node.value(QStringLiteral("Plans")).toArray();
        if (children.isEmpty())
            return -1;
        node = children.first().toObject();
    } while (node.value(QStringLiteral("Node Type")).toString().endsWith(QStringLiteral("Sort")));
    return qint64(node.value(QStringLiteral("Actual Rows")).toDouble() *
                      node.value(QStringLiteral("Actual Loops")).toDouble() +
                  0.5);
}

// The rows a statement gave: the top node's, or for a write the rows its input handed it.
qint64 rowsGiven(const QJsonObject& top) {
    QJsonObject node = top;
    if (node.value(QStringLiteral("Node Type")).toString() == u"ModifyTable") {
        const QJsonArray children = node.value(QStringLiteral("Plans")).toArray();
        if (children.isEmpty())
            return 0;
        node = children.first().toObject();
    }
    return qint64(node.value(QStringLiteral("Actual Rows")).toDouble() *
                      node.value(QStringLiteral("Actual Loops")).toDouble() +
                  0.5);
}

} // namespace

// Plans are asked with sequential scans priced out (enable_seqscan off): a hash join over a table that this
// data set's size makes cheaper is the planner's choice, but a scan that remains has no index that could
// serve it, as SQLite's SCAN says.
ServerPlanChecker::ServerPlanChecker(db::Connection& c, bool seqScansPricedOut)
    : m_connection(c), m_pricedOut(seqScansPricedOut) {
    for (const QString& t : smallTables())
        m_small.insert(db::dialect::parseName(t).object.toLower());
    // The server's tables by their rows, as its statistics count them: small (below kLargeRows), or grown
    // with the history (kHistoryRows and more).
    const db::Recordset rs = c.open(QStringLiteral(
        "SELECT c.relname, c.reltuples FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE c.relkind = 'r' AND n.nspname NOT IN ('pg_catalog', 'information_schema')"));
    for (const QVariantList& r : rs.rows()) {
        const double rows = r[1].toDouble();
        if (rows < kLargeRows)
            m_small.insert(r[0].toString().toLower());
        else if (rows >= kHistoryRows)
            m_large.insert(r[0].toString().toLower());
    }
}

// The statement prepared with its values' places numbered.
QString ServerPlanChecker::prepared(const QString& engineSql) const {
    QString numbered;
    int n = 0;
    for (const db::sql::Token& t : db::sql::scan(engineSql))
        numbered += t.isSymbol(u"?") ? QStringLiteral("$%1").arg(++n) : t.text;
    return QStringLiteral("PREPARE pulmo_plan AS ") + numbered;
}

QString ServerPlanChecker::values(const QVariantList& params) const {
    QStringList values;
    for (const QVariant& p : params) {
        const QVariant v = m_connection.dialect().bindValue(p);
        values << (v.isNull() ? QStringLiteral("NULL")
                              : u'\'' + v.toString().replace(u'\'', QStringLiteral("''")) + u'\'');
    }
    return values.isEmpty() ? QString() : u'(' + values.join(u',') + u')';
}

QStringList ServerPlanChecker::planOf(const QString& engineSql, const QVariantList& params, bool pricedOut,
                                      bool generic, QString* error) const {
    QSqlQuery q(m_connection.sqlDatabase());
    QStringList plan;
    if (!q.exec(prepared(engineSql))) {
        *error = q.lastError().text();
        return plan;
    }
    if (pricedOut)
        q.exec(QStringLiteral("SET enable_seqscan = off"));
    if (generic)
        q.exec(QStringLiteral("SET plan_cache_mode = force_generic_plan"));
    const bool explained = q.exec(QStringLiteral("EXPLAIN EXECUTE pulmo_plan") + values(params));
    while (explained && q.next())
        plan << q.value(0).toString();
    if (!explained)
        *error = q.lastError().text();
    if (pricedOut)
        q.exec(QStringLiteral("RESET enable_seqscan"));
    if (generic)
        q.exec(QStringLiteral("RESET plan_cache_mode"));
    q.exec(QStringLiteral("DEALLOCATE pulmo_plan"));
    return plan;
}

// Three plans: with sequential scans priced out, a scan that remains has no index to serve it; and the
// planner's own choice, which must take one too wherever it exists. The second is what a hospital gets:
// a condition the planner misjudges (a status behind a COALESCE taken for half a percent of the rows) keeps
// an index from it that the first plan shows in use. The third is the planner's own plan for any values:
// the connection prepares a statement it runs again, and the server may run it by that plan from its sixth
// run on (when it costs no more than the plans made for the values given), for a rare value and a common
// one alike, so that plan must keep to the indexes too. Scans of the large tables fail in each.
QStringList ServerPlanChecker::problems(const QString& engineSql, const QVariantList& params) const {
    static const QRegularExpression seq(QStringLiteral(R"(Seq Scan on (?:\w+\.)?(\w+))"));
    QStringList out;
    struct Choice {
        bool pricedOut;
        bool generic;
    };
    const QList<Choice> choices = m_pricedOut ? QList<Choice>{{true, false}, {false, false}, {false, true}}
                                              : QList<Choice>{{false, false}};
    for (const auto [pricedOut, generic] : choices) {
        QString error;
        const QStringList plan = planOf(engineSql, params, pricedOut, generic, &error);
        if (!error.isEmpty())
            return {QStringLiteral("cannot plan: %1\n  %2").arg(error, engineSql)};
        for (const QString& step : plan) {
            const auto m = seq.match(step);
            const QString table = m.captured(1).toLower();
            if (!m.hasMatch() || m_small.contains(table) || (!pricedOut && !m_large.contains(table)))
                continue;
            out << QStringLiteral("sequential scan of %1%2\n  %3\n  plan: %4")
                       .arg(m.captured(1),
                            pricedOut ? QString()
                            : generic ? QStringLiteral(" (the planner's own plan for any values)")
                                      : QStringLiteral(" (the planner's own choice)"),
                            engineSql, plan.join(QStringLiteral(" | ")));
        }
        if (!out.isEmpty())
            break;
    }
    return out;
}

QStringList ServerPlanChecker::tablesRead(const QString& engineSql, const QVariantList& params) const {
    static const QRegularExpression scan(
        QStringLiteral(R"((?:Seq Scan|Index Scan|Index Only Scan|Bitmap Heap Scan)(?: Backward)?(?: using \S+)? on (?:\w+\.)?(\w+))"));
    QString error;
    QStringList out;
    for (const QString& step : planOf(engineSql, params, false, false, &error)) {
        const auto m = scan.match(step);
        if (m.hasMatch())
            out << m.captured(1).toLower();
    }
    return out;
}

QList<IndexRead> ServerPlanChecker::indexReads(const QString& engineSql, const QVariantList& params) const {
    static const QRegularExpression scan(
        QStringLiteral(R"((Index Only Scan|Index Scan|Bitmap Index Scan)(?: Backward)? using (\S+) on )"));
    QString error;
    QList<IndexRead> out;
    for (const QString& step : planOf(engineSql, params, false, false, &error)) {
        const auto m = scan.match(step);
        if (m.hasMatch())
            out.append({m.captured(2).toLower(), m.captured(1) == u"Index Only Scan"});
    }
    return out;
}

bool ServerPlanChecker::measures(const QString& table) const {
    return !m_small.contains(table.section(u'.', -1).toLower());
}

Run ServerPlanChecker::work(const QString& engineSql, const QVariantList& params, QString* error, bool generic) const {
    Run run{engineSql, params, 0, 0};
    QSqlQuery q(m_connection.sqlDatabase());
    q.exec(QStringLiteral("BEGIN")); // a write's rows go away again
    // With sequential scans priced out, a statement over a small table costs billions: the server would
    // compile it to machine code before running it (tens of milliseconds to seconds a statement, for
    // the same rows and pages).
    if (m_pricedOut)
        q.exec(QStringLiteral("SET LOCAL enable_seqscan = off; SET LOCAL jit = off"));
    if (generic)
        q.exec(QStringLiteral("SET LOCAL plan_cache_mode = force_generic_plan"));
    QString plan;
    if (!q.exec(prepared(engineSql))) {
        *error = q.lastError().text();
    } else if (!q.exec(QStringLiteral("EXPLAIN (ANALYZE, BUFFERS, FORMAT JSON) EXECUTE pulmo_plan") + values(params))) {
        *error = q.lastError().text();
    } else if (q.next()) {
        plan = q.value(0).toString();
    }
    q.exec(QStringLiteral("ROLLBACK"));
    q.exec(QStringLiteral("DEALLOCATE pulmo_plan"));
    if (!error->isEmpty())
        return run;
    const QJsonObject top =
        QJsonDocument::fromJson(plan.toUtf8()).array().first().toObject().value(QStringLiteral("Plan")).toObject();
    run.work = rowsRead(top, m_small);
    run.rows = rowsGiven(top);
    run.beforeTheCut = rowsBeforeTheCut(top);
    run.pages = qint64(top.value(QStringLiteral("Shared Hit Blocks")).toDouble() +
                       top.value(QStringLiteral("Shared Read Blocks")).toDouble());
    return run;
}

void makeOldest(db::Connection& c) {
    if (c.dialect().engine() == db::Engine::Sqlite) {
        const db::Recordset indexes =
            c.open(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"));
        for (const QVariantList& r : indexes.rows())
            c.executeScript(QStringLiteral("DROP INDEX \"%1\"").arg(r[0].toString()), db::Connection::Translation::None);
        c.executeScript(QStringLiteral("PRAGMA user_version = 1"), db::Connection::Translation::None);
        return;
    }
    QStringList schemas;
    for (const QString& name : db::dialect::hospitalDatabases())
        schemas << u'\'' + name.toLower() + u'\'';
    // The indexes of the keys are the constraints', by the constraints' names.
    const db::Recordset indexes = c.open(QStringLiteral("SELECT schemaname, indexname FROM pg_indexes WHERE schemaname "
                                                        "IN (%1) AND indexname NOT IN (SELECT conname FROM "
                                                        "pg_constraint)")
                                             .arg(schemas.join(QStringLiteral(", "))));
    for (const QVariantList& r : indexes.rows())
        c.executeScript(QStringLiteral("DROP INDEX %1.%2").arg(r[0].toString(), r[1].toString()),
                        db::Connection::Translation::None);
    c.execute(QStringLiteral("UPDATE public.pulmo_schema SET version = 1"));
}

QList<Run> serverRunsOf(db::Connection& c, const QString& procedure, const QVariantList& args, QString* error) {
    QList<Run> captured;
    bool forTheValues = false; // from the procedure's forcing of plans for the values given to its end
    c.setTrace([&captured, &forTheValues](const QString& sql, const QVariantList& params) {
        if (sql.contains(QLatin1String("'plan_cache_mode', 'force_custom_plan'")))
            forTheValues = true;
        if (!isCommand(sql))
            captured.append({sql, params, 0, 0, 0, forTheValues});
    });
    try {
        db::Transaction tx(c); // whatever the procedure writes goes away again
        c.call(procedure, args);
    } catch (const db::DbError& e) {
        *error = e.message();
    }
    c.setTrace({});
    return captured;
}

} // namespace plans
