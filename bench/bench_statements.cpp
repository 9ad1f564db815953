// Every row of the plan table (the query-plan test's statements, procedures and report data sets) on LP and
// L of each engine, and the census as the main window launches it. L against LP shows what grows with the
// requests alone: a statement should cost about the same on both, or answer proportionally more rows.
// Beside the time, each engine's own count of the work: SQLite's virtual-machine steps, the server's shared
// buffers (pages) as EXPLAIN (ANALYZE, BUFFERS) counts them; both are steady where times are not.

#include "bench.h"

#include "planchecks.h"
#include "plantable.h"
#include "platform/compat/vbdates.h"
#include "platform/db/dberror.h"
#include "platform/db/registry.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"
#include "platform/reports/report.h"
#include "startup/frmmainmenurules.h"

#include <QRegularExpression>
#include <QSet>
#include <optional>

namespace bench {

namespace {

// One row of the table: a statement, a procedure or a report's data set with its values.
struct Row {
    enum class Kind { Statement, Procedure, Report };
    QString name;
    Kind kind;
    QString text;
    QVariantList values;
};

QList<Row>& rows() {
    static QList<Row> list;
    return list;
}

const QStringList kCensus = {QStringLiteral("Census by Station"), QStringLiteral("All Patients Census")};

// What the goal of 5 ms on L holds for: the result work list, the census launch and every search by a
// patient's name (the rows' names and values say which).
bool underFiveMilliseconds(const Row& r) {
    if (r.kind == Row::Kind::Report)
        return false;
    static const QRegularExpression workList(QStringLiteral("sp_pulmoGetResultsEntry|work list"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression byName(QStringLiteral("\\bnames?\\b|by last name|by family"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression patientName(QStringLiteral("^(SANTOS|REYES|DELA CRUZ|GARCIA|TAN|LIM|SORIANO|"
                                                               "MENDOZA)"));
    if (workList.match(r.name).hasMatch() || byName.match(r.name).hasMatch())
        return true;
    for (const QVariant& v : r.values) {
        if (v.typeId() == QMetaType::QString && patientName.match(v.toString()).hasMatch())
            return true;
    }
    return false;
}

// The statement and values of a report's data set, as its window opens it.
std::pair<QString, QVariantList> reportStatement(db::Connection& c, const Row& r) {
    reports::setContext({std::shared_ptr<db::Connection>(&c, [](db::Connection*) {}), QStringLiteral("HOSPITAL"),
                         QStringLiteral("ADDRESS")});
    modMain::OpenReport(reports::reportPath(r.text), QStringLiteral("CLINICAL_AREA"), r.values);
    std::pair<QString, QVariantList> out{reports::CurrentReport()->statement(),
                                         reports::CurrentReport()->boundValues()};
    reports::CurrentReport().reset();
    reports::setContext({});
    return out;
}

bool isWrite(const QString& sql) {
    static const QRegularExpression write(QStringLiteral(R"(^\s*(INSERT|UPDATE|DELETE)\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    return write.match(sql).hasMatch();
}

// Runs a row once (the caller rolls it back) and answers the rows it gave (or, a write, changed).
qint64 runOnce(db::Connection& c, Row::Kind kind, const QString& text, const QVariantList& values) {
    if (kind == Row::Kind::Procedure)
        return c.call(text, values).recordCount();
    if (isWrite(text))
        return c.execute(text, values);
    return c.open(text, values).recordCount();
}

// The engine's count of the work behind one run of a row, every statement it runs summed: SQLite's
// virtual-machine steps, or the server's pages.
qint64 workOf(db::Connection& c, Row::Kind kind, const QString& text, const QVariantList& values) {
    QString error;
    qint64 work = 0;
    if (c.dialect().engine() == db::Engine::Sqlite) {
        const QList<plans::Run> runs = kind == Row::Kind::Procedure ? plans::runsOf(c, text, values, &error)
                                                                    : plans::runsOfStatement(c, text, values, &error);
        for (const plans::Run& r : runs)
            work += r.work;
        return work;
    }
    QList<plans::Run> runs;
    if (kind == Row::Kind::Procedure)
        runs = plans::serverRunsOf(c, text, values, &error);
    else
        runs = {{c.dialect().translate(text), values, 0, 0, 0}};
    const plans::ServerPlanChecker checker(c, false); // the pages of the plan the timed runs take
    for (const plans::Run& r : runs) {
        QString failed;
        work += checker.work(r.sql, r.params, &failed).pages;
    }
    return work;
}

void registerRow(const Row& r) {
    for (const Hospital& h : hospitals()) {
        add(QStringLiteral("stmt/%1/%2").arg(r.name, h.key()), [r, h](benchmark::State& state) {
            db::Connection& c = connectionOf(h);
            QString text = r.text;
            QVariantList values = r.values;
            Row::Kind kind = r.kind;
            if (kind == Row::Kind::Report) {
                std::tie(text, values) = reportStatement(c, r);
                kind = Row::Kind::Statement;
            }
            qint64 answered = 0;
            try {
                // Writes are undone, so every hospital keeps its rows from one run to the next; a read runs
                // as the program runs it, outside any transaction (on the server two round trips fewer).
                const bool writes = kind == Row::Kind::Procedure
                                        ? db::procedureAccess(text).value_or(db::Access::Writes) == db::Access::Writes
                                        : isWrite(text);
                for (auto _ : state) {
                    std::optional<db::Transaction> tx;
                    if (writes)
                        tx.emplace(c);
                    answered = runOnce(c, kind, text, values);
                }
                // The work of one run, counted once per hospital (it is the same at every repetition).
                static QMap<QString, qint64> counted;
                const QString key = r.name + u'|' + h.key();
                if (!counted.contains(key))
                    counted.insert(key, workOf(countingConnectionOf(h), kind, text, values));
                state.counters["rows"] = double(answered);
                state.counters["work"] = double(counted.value(key));
            } catch (const db::DbError& e) {
                state.SkipWithError(e.message().toUtf8().constData());
            }
        })->MinTime(0.05);
    }
}

// The day the generated activity ends: the census is taken then.
QDate lastDay(db::Connection& c) {
    const QVariant v = c.scalar(QStringLiteral("SELECT MAX(TransDate) FROM CLINICAL_AREA..tbPulmoMaster"));
    const auto d = compat::parseDateTime(v.toString());
    return d ? d->date() : QDate::currentDate();
}

// A census launch, the first of its day or launched again that day. Launched again, each launch is the
// program's own: the refresh's transaction committed and the report read after it, the rows of the launch
// before there for the refresh to find (most of them as they are to stay) and what that launch left behind
// for it to walk; the round's first finds those of a launch outside the time.
enum class CensusDay { Fresh, LaunchedBefore };

void registerCensus() {
    for (const QString& title : kCensus) {
        for (const CensusDay when : {CensusDay::Fresh, CensusDay::LaunchedBefore}) {
            const QString row = when == CensusDay::Fresh ? title : title + QStringLiteral(" launched again");
            for (const Hospital& h : hospitals()) {
                add(QStringLiteral("census/%1/%2").arg(row, h.key()), [title, when, h](benchmark::State& state) {
                    db::Connection& c = connectionOf(h);
                    reports::setContext({std::shared_ptr<db::Connection>(&c, [](db::Connection*) {}),
                                         QStringLiteral("BENCH HOSPITAL"), QStringLiteral("Bench City")});
                    const QDate day = lastDay(c);
                    const auto launch =
                        title == kCensus[0] ? mainmenu::censusByStation(day) : mainmenu::allPatientCensus(day);
                    qint64 listed = 0;
                    // A launch rewrites the day's rows; rolled back here, they stay behind on the server as dead
                    // rows for the next launches to walk. The server's own vacuum clears them now and then, and
                    // whenever it does, the session plans the launch's statements again (the vacuum renews the
                    // table's figures): the table is vacuumed before each round of launches, outside the time,
                    // and not between them, so that the launches of a round run by the plans the session keeps,
                    // as the section's launches do between two visits of the vacuum, and the first one pays their
                    // planning.
                    // Launched again: the launch before, outside the time; the day's rows are taken away again at
                    // the round's end (the generated hospitals hold no census).
                    const QString table = title == kCensus[0] ? QStringLiteral("PATIENT_DATA..tbCensusByStation")
                                                              : QStringLiteral("PATIENT_DATA..tbCensusAllPatient");
                    if (when == CensusDay::LaunchedBefore)
                        c.call(launch.refreshProcedure, launch.refreshParameters);
                    const auto vacuum = [&c] {
                        if (c.dialect().engine() == db::Engine::Postgres)
                            c.executeScript(QStringLiteral("VACUUM PATIENT_DATA..tbCensusByStation, "
                                                           "PATIENT_DATA..tbCensusAllPatient"));
                    };
                    vacuum();
                    for (auto _ : state) {
                        // The program's launch is the refresh's transaction and the report read after it; for the
                        // day's first launch the transaction is the bench's, rolled back, and the refresh's own is
                        // a save point in it (on the server two exchanges more than the program's launch makes:
                        // run without them, the embedded engine's launches took 1.5-2x longer, for reasons not
                        // found).
                        std::optional<db::Transaction> tx;
                        if (when == CensusDay::Fresh)
                            tx.emplace(c);
                        c.call(launch.refreshProcedure, launch.refreshParameters);
                        modMain::OpenReport(reports::reportPath(launch.reportFile.section(u'\\', -1)), launch.database,
                                            launch.parameters);
                        listed = reports::CurrentReport()->rows().recordCount();
                        reports::CurrentReport().reset();
                    }
                    reports::setContext({});
                    if (when == CensusDay::LaunchedBefore) {
                        c.execute(QStringLiteral("DELETE FROM %1 WHERE CensusDate = ?").arg(table),
                                  {day.toString(QStringLiteral("yyyy-MM-dd"))});
                        vacuum();
                    }
                    state.counters["rows"] = double(listed);
                })->MinTime(0.1);
            }
        }
    }
}

// The figures of a row on one engine: LP and L, their ratio, the ratio of their work and the verdict.
struct Figures {
    std::optional<Result> lp, l, lr;
    double timeRatio() const { return lp && l && lp->ms > 0 ? l->ms / lp->ms : 0; }
    // L against its own last days alone: what three years of history add at the same daily activity.
    double historyRatio() const { return lr && l && lr->ms > 0 ? l->ms / lr->ms : 0; }
    double workRatio() const {
        const double a = lp ? lp->counters.value(QStringLiteral("work")) : 0;
        const double b = l ? l->counters.value(QStringLiteral("work")) : 0;
        return a > 0 ? b / a : 0;
    }
    double rows(bool large) const {
        const auto& r = large ? l : lp;
        return r ? r->counters.value(QStringLiteral("rows")) : -1;
    }
};

Figures figuresOf(const QString& prefix, const QString& engine) {
    Figures f;
    const QString lp = prefix + u'/' + engine + QStringLiteral(" LP"),
                  l = prefix + u'/' + engine + QStringLiteral(" L"),
                  lr = prefix + u'/' + engine + QStringLiteral(" LR");
    if (has(lp))
        f.lp = results()[lp];
    if (has(l))
        f.l = results()[l];
    if (has(lr))
        f.lr = results()[lr];
    return f;
}

// Against the goals: L at most 1.5× LP, or proportionally more rows (the row ratio at least the cost ratio
// over 1.5); and, for the rows it holds for, under 5 ms on L. L packs a hundred times LP's requests into
// the same three years, so a statement that reads a period's activity (a month's report, the last 30 days'
// payments) reads a hundred times LP's rows there whatever the history; where LR was measured, such a
// statement is said to be bound to its days when L costs at most 1.5× LR (the same days' activity without
// the history before them), with both ratios shown.
QString verdict(const Figures& f, bool fiveMs) {
    if (!f.lp || !f.l)
        return QStringLiteral("–");
    QStringList problems;
    const double t = f.timeRatio();
    if (t > 1.5) {
        const double rowsLp = f.rows(false), rowsL = f.rows(true);
        const double rowRatio = rowsLp > 0 ? rowsL / rowsLp : (rowsL > 0 ? rowsL : 1);
        const double h = f.historyRatio();
        if (rowRatio * 1.5 >= t)
            problems << QStringLiteral("rows %1×").arg(QString::number(rowRatio, 'f', 1));
        else if (h > 0 && h <= 1.5)
            problems << QStringLiteral("bound to its days: L/LR %1×, L/LP %2×")
                            .arg(QString::number(h, 'f', 1), QString::number(t, 'f', 1));
        else if (h > 0)
            problems
                << QStringLiteral("**L/LP %1×, L/LR %2×**").arg(QString::number(t, 'f', 1), QString::number(h, 'f', 1));
        else
            problems << QStringLiteral("**L/LP %1×**").arg(QString::number(t, 'f', 1));
    }
    if (fiveMs && f.l->ms >= 5)
        problems << QStringLiteral("**%1 ms on L**").arg(msOf(f.l->ms));
    if (problems.isEmpty())
        return fiveMs ? QStringLiteral("ok, < 5 ms") : QStringLiteral("ok");
    if (problems.size() == 1 && !problems.first().startsWith(u'*'))
        return QStringLiteral("ok, ") + problems.first() + (fiveMs ? QStringLiteral(", < 5 ms") : QString());
    return problems.join(QStringLiteral(", "));
}

QString rowsCell(const Figures& f, bool large) {
    const double r = f.rows(large);
    return r < 0 ? QStringLiteral("–") : QString::number(qint64(r));
}

QString tableRow(const QString& name, const QString& prefix, bool fiveMs) {
    QString rowsText, cells, verdicts;
    QStringList verdictList;
    for (const QString& engine : engines()) {
        const Figures f = figuresOf(prefix, engine);
        if (rowsText.isEmpty())
            rowsText = QStringLiteral("%1 | %2").arg(rowsCell(f, false), rowsCell(f, true));
        cells += QStringLiteral(" %1 | %2 | %3 | %4 |")
                     .arg(f.lp ? msOf(f.lp->ms) : QStringLiteral("–"), f.l ? msOf(f.l->ms) : QStringLiteral("–"),
                          ratioOf(f.l ? f.l->ms : 0, f.lp ? f.lp->ms : 0),
                          f.workRatio() > 0 ? QString::number(f.workRatio(), 'f', 1) + QStringLiteral("×")
                                            : QStringLiteral("–"));
        verdictList << engine.left(2) + QStringLiteral(": ") + verdict(f, fiveMs);
    }
    return QStringLiteral("| %1 | %2 |%3 %4 |\n").arg(name, rowsText, cells, verdictList.join(QStringLiteral("; ")));
}

} // namespace

void registerStatements() {
    QSet<QString> seen;
    const auto take = [&seen](Row r) {
        const QString key = r.text + u'|' + QVariant(r.values).toStringList().join(u'|');
        if (seen.contains(key))
            return;
        seen.insert(key);
        QString name = r.name;
        for (int n = 2; std::any_of(rows().begin(), rows().end(), [&](const Row& o) { return o.name == name; }); ++n)
            name = r.name + QStringLiteral(" (%1)").arg(n);
        r.name = name;
        rows() << r;
    };
    for (const plans::Statement& s : plans::programStatements() + plans::comingStatements())
        take({s.name, Row::Kind::Statement, s.text, s.values});
    for (const plans::Statement& s : plans::procedureCalls())
        take({s.name, Row::Kind::Procedure, s.text, s.values});
    for (const plans::ReportRun& r : plans::reportRuns())
        take({QStringLiteral("report: ") + r.name, Row::Kind::Report, r.file, r.values});
    for (const Row& r : rows())
        registerRow(r);
    registerCensus();
}

QString statementsTable() {
    QString out = QStringLiteral("### Statements (ms per run)\n\n| statement | rows LP | rows L |");
    QString rule = QStringLiteral("|---|---:|---:|");
    for (const QString& engine : engines()) {
        out += QStringLiteral(" %1 LP | %1 L | L/LP | %2 L/LP |")
                   .arg(engine, engine == u"SQLite" ? QStringLiteral("steps") : QStringLiteral("pages"));
        rule += QStringLiteral("---:|---:|---:|---:|");
    }
    out += QStringLiteral(" verdict |\n") + rule + QStringLiteral("---|\n");
    for (const Row& r : rows())
        out += tableRow(r.name, QStringLiteral("stmt/") + r.name, underFiveMilliseconds(r));
    for (const QString& title : kCensus) {
        out += tableRow(QStringLiteral("census launch (refresh and data set): ") + title,
                        QStringLiteral("census/") + title, true);
        out += tableRow(QStringLiteral("census launched again the same day: ") + title,
                        QStringLiteral("census/") + title + QStringLiteral(" launched again"), true);
    }
    return out;
}

} // namespace bench
