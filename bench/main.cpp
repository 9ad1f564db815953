// pulmo_bench: times the program's statements, reports, start-up, charge save and generator on the
// generated hospitals that scripts/bench.sh names (PULMO_BENCH_S, PULMO_BENCH_LP, PULMO_BENCH_L: database
// folders), then prints the ratio table (and writes it to --table=FILE). Google Benchmark's own options
// (--benchmark_filter=...) choose what runs.

#include "bench.h"

#include "hospitaldb/hospitaldb.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTextStream>
#include <cstring>

namespace {

// Keeps every finished benchmark's time for the table, and prints as the console does.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            bench::Result r;
            r.ms = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1000.0;
            for (const auto& [name, counter] : run.counters)
                r.counters.insert(QString::fromStdString(name), counter.value);
            // The name as registered, without the options Google Benchmark adds ("/min_time:0.200").
            QString name = QString::fromStdString(run.benchmark_name());
            static const QRegularExpression options(
                QStringLiteral("(/(min_time|iterations|real_time|manual_time)[^/]*)+$"));
            name.remove(options);
            bench::results().insert(name, r);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("PULMO_REPORTS"))
        qputenv("PULMO_REPORTS", PULMO_SOURCE_REPORTS);
    QString tableFile;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--table=", 8) == 0)
            tableFile = QString::fromLocal8Bit(argv[i] + 8);
        else
            args.push_back(argv[i]);
    }
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
    QApplication app(n, args.data());
    hospitaldb::ensureRegistered();

    QList<bench::Size> sizes;
    for (const char* name : {"S", "LP", "L"}) {
        const QString folder = qEnvironmentVariable((QByteArray("PULMO_BENCH_") + name).constData());
        if (!folder.isEmpty())
            sizes << bench::Size{QString::fromLatin1(name), folder};
    }
    bench::setSizes(sizes);

    bench::registerStatements();
    bench::registerReports();
    bench::registerStartup();
    bench::registerChargeSave();
    bench::registerGenerator();

    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    bench::closeAll();

    QString table;
    for (const QString& part : {bench::statementsTable(), bench::reportsTable(), bench::startupTable(),
                                bench::chargeSaveTable(), bench::generatorTable()})
        table += part + u'\n';
    QTextStream(stdout) << u'\n' << table;
    if (!tableFile.isEmpty()) {
        QFile f(tableFile);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(table.toUtf8());
    }
    return 0;
}
