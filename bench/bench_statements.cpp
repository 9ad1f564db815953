// The windows' statements and procedures at every size, and the census as the main window runs it: L
// against S shows what grows with the hospital, L against LP what grows with the requests alone.

#include "bench.h"
#include "listed.h"

#include "platform/compat/vbdates.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"
#include "startup/frmmainmenurules.h"

namespace bench {

namespace {

struct Timed {
    QString name;
    QString window;
};

QList<Timed>& statementNames() {
    static QList<Timed> names;
    return names;
}

const QStringList kCensus = {QStringLiteral("Census by Station"), QStringLiteral("All Patients Census")};

// The day the generated activity ends: the census is taken then.
QDate lastDay(db::Connection& c) {
    const QVariant v = c.scalar(QStringLiteral("SELECT MAX(TransDate) FROM CLINICAL_AREA..tbPulmoMaster"));
    const auto d = compat::parseDateTime(v.toString());
    return d ? d->date() : QDate::currentDate();
}

void census(db::Connection& c, const mainmenu::ReportLaunch& launch) {
    c.call(launch.refreshProcedure, launch.refreshParameters);
    modMain::OpenReport(reports::reportPath(launch.reportFile.section(u'\\', -1)), launch.database, launch.parameters);
    reports::CurrentReport().reset();
}

} // namespace

void registerStatements() {
    for (const Listed& l : listed()) {
        for (const auto& [list, isProcedure] : {std::pair{l.statements, false}, std::pair{l.procedures, true}}) {
            for (const db::Query& q : list) {
                statementNames() << Timed{q.name, l.window};
                for (const Size& size : sizes()) {
                    add(QStringLiteral("stmt/%1/%2").arg(q.name, size.name), [q, isProcedure, size = size.name](
                                                                                 benchmark::State& state) {
                        db::Connection& c = connectionOf(size);
                        for (auto _ : state) {
                            // Writes are undone, so every size keeps its rows from one run to the next.
                            db::Transaction tx(c);
                            if (isProcedure)
                                benchmark::DoNotOptimize(c.call(q.sql, q.example));
                            else
                                benchmark::DoNotOptimize(c.open(q.sql, q.example));
                        }
                    })->MinTime(0.2);
                }
            }
        }
    }
    for (const QString& title : kCensus) {
        for (const Size& size : sizes()) {
            add(QStringLiteral("census/%1/%2").arg(title, size.name), [title,
                                                                       size = size.name](benchmark::State& state) {
                db::Connection& c = connectionOf(size);
                reports::setContext({std::shared_ptr<db::Connection>(&c, [](db::Connection*) {}),
                                     QStringLiteral("BENCH HOSPITAL"), QStringLiteral("Bench City")});
                const QDate day = lastDay(c);
                const auto launch =
                    title == kCensus[0] ? mainmenu::censusByStation(day) : mainmenu::allPatientCensus(day);
                for (auto _ : state) {
                    db::Transaction tx(c);
                    census(c, launch);
                }
                reports::setContext({});
            })->MinTime(0.3);
        }
    }
}

QString statementsTable() {
    QString out = QStringLiteral("### Statements (ms per run)\n\n| window | statement | S | LP | L | L/S | L/LP |\n"
                                 "|---|---|---:|---:|---:|---:|---:|\n");
    auto row = [&](const QString& window, const QString& name, const QString& prefix) {
        const QString s = prefix + QStringLiteral("/S"), lp = prefix + QStringLiteral("/LP"),
                      l = prefix + QStringLiteral("/L");
        out += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 |\n")
                   .arg(window, name, ms(s), ms(lp), ms(l), ratio(l, s), ratio(l, lp));
    };
    for (const Timed& t : statementNames())
        row(t.window, t.name, QStringLiteral("stmt/") + t.name);
    for (const QString& title : kCensus)
        row(QStringLiteral("census (refresh and data set)"), title, QStringLiteral("census/") + title);
    return out;
}

} // namespace bench
