// pulmo_bench: times the plan table's statements, the census launch, the reports, start-up, the charge
// save and the generator on the generated hospitals that scripts/bench.sh names (PULMO_BENCH_LP,
// PULMO_BENCH_L and PULMO_BENCH_LR: SQLite folders; PULMO_BENCH_PG_LP, _L and _LR: PostgreSQL databases;
// PULMO_BENCH_POSTGRES: that server's maintenance database), then prints the tables (and writes them to
// --table=FILE). Every figure is the median of its repetitions (five unless --benchmark_repetitions says
// otherwise), taken in random interleaving, so a load that comes and goes falls on every benchmark alike.
// Google Benchmark's own options (--benchmark_filter=...) choose what runs.

#include "bench.h"

#include "hospitaldb/hospitaldb.h"
#include "platform/forms/clock.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTextStream>
#include <cstring>
#include <string>
#include <thread>

namespace {

// The name as registered, without the options Google Benchmark adds ("/min_time:0.200").
QString registeredName(const std::string& name) {
    static const QRegularExpression options(
        QStringLiteral("(/(min_time|iterations|real_time|manual_time|repeats)[^/]*)+$"));
    return QString::fromStdString(name).remove(options);
}

// Keeps each finished benchmark's median for the tables (a single run's time when it ran once), and
// prints as the console does.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const bool isMedian = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !isMedian)
                continue;
            const QString name = registeredName(run.run_name.str());
            bench::Result r;
            r.ms = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1000.0;
            for (const auto& [counter, value] : run.counters)
                r.counters.insert(QString::fromStdString(counter), value.value);
            if (isMedian)
                m_medians.insert(name, r);
            else
                m_single.insert(name, r);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Into the results: medians, and single runs of benchmarks that ran once.
    void collect() const {
        for (auto it = m_single.begin(); it != m_single.end(); ++it) {
            if (!bench::has(it.key()))
                bench::results().insert(it.key(), it.value());
        }
        for (auto it = m_medians.begin(); it != m_medians.end(); ++it)
            bench::results().insert(it.key(), it.value());
    }

private:
    QMap<QString, bench::Result> m_medians;
    QMap<QString, bench::Result> m_single;
};

QString loadAverage() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(f.readAll()).section(u' ', 0, 2);
}

QString cpuModel() {
    QFile f(QStringLiteral("/proc/cpuinfo"));
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (line.startsWith("model name"))
                return QString::fromLatin1(line.mid(line.indexOf(':') + 1)).trimmed();
        }
    }
    return QSysInfo::currentCpuArchitecture();
}

int memoryGiB() {
    QFile f(QStringLiteral("/proc/meminfo"));
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (line.startsWith("MemTotal:"))
                return int(line.mid(9).trimmed().split(' ').value(0).toLongLong() / (1024 * 1024));
        }
    }
    return 0;
}

bool given(const std::vector<char*>& args, const char* option) {
    for (const char* a : args) {
        if (std::strncmp(a, option, std::strlen(option)) == 0)
            return true;
    }
    return false;
}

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
    // Medians of interleaved repetitions unless told otherwise.
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    static char aggregatesOnly[] = "--benchmark_display_aggregates_only=true";
    if (!given(args, "--benchmark_repetitions"))
        args.push_back(repetitions);
    if (!given(args, "--benchmark_enable_random_interleaving"))
        args.push_back(interleaving);
    if (!given(args, "--benchmark_display_aggregates_only") && !given(args, "--benchmark_report_aggregates_only"))
        args.push_back(aggregatesOnly);
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
    QApplication app(n, args.data());
    hospitaldb::ensureRegistered();
    // The generated hospitals' activity ends at the demo moment: the example values' "today" is its last day.
    const ClockPin demoMoment(QDateTime(QDate(2026, 3, 16), QTime(10, 0, 0)));

    QList<bench::Hospital> hospitals;
    for (const auto& [engine, prefix] :
         {std::pair{"SQLite", "PULMO_BENCH_"}, std::pair{"PostgreSQL", "PULMO_BENCH_PG_"}}) {
        for (const char* size : {"LP", "L", "LR"}) {
            const QString location = qEnvironmentVariable((QByteArray(prefix) + size).constData());
            if (!location.isEmpty())
                hospitals << bench::Hospital{QString::fromLatin1(engine), QString::fromLatin1(size), location};
        }
    }
    bench::setHospitals(hospitals);
    bench::setServerAddress(qEnvironmentVariable("PULMO_BENCH_POSTGRES"));

    bench::registerStatements();
    bench::registerReports();
    bench::registerStartup();
    bench::registerChargeSave();
    bench::registerGenerator();

    const QDateTime started = QDateTime::currentDateTime();
    const QString loadBefore = loadAverage();
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    collector.collect();
    bench::closeAll();
    const QString loadAfter = loadAverage();

    QString table = QStringLiteral("Run of %1 to %2 on %3 (%4 cores, %5 GiB), %6; load average (1, 5, 15 minutes) "
                                   "%7 at the start and %8 at the end. Figures are medians of interleaved "
                                   "repetitions.\n\n")
                        .arg(started.toString(QStringLiteral("yyyy-MM-dd hh:mm")),
                             QDateTime::currentDateTime().toString(QStringLiteral("hh:mm")), cpuModel())
                        .arg(std::thread::hardware_concurrency())
                        .arg(memoryGiB())
                        .arg(QSysInfo::prettyProductName(), loadBefore, loadAfter);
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
