// The generator's speed: a hospital of the S size made afresh.

#include "bench.h"

#include "hospitaldb/generator.h"

#include <QTemporaryDir>

namespace bench {

void registerGenerator() {
    add(QStringLiteral("generator/S"), [](benchmark::State& state) {
        qint64 rows = 0, milliseconds = 0;
        for (auto _ : state) {
            // Each iteration writes to a new temporary folder, removed when the iteration ends, so
            // no run finds an earlier hospital.
            QTemporaryDir dir;
            hospitaldb::GenerateOptions options;
            options.patients = 2000;
            options.requests = 10000;
            const auto report = hospitaldb::generate(dir.filePath(QStringLiteral("hospital.db")), options);
            rows += report.rows;
            milliseconds += report.milliseconds;
        }
        // Rows are averaged per iteration, while the rate uses the generator's own summed
        // milliseconds: 30,000 rows over 1,500 ms gives 20,000 a second, and zero milliseconds
        // gives 0.
        state.counters["rows"] = double(rows) / double(state.iterations());
        state.counters["rows_per_second"] = milliseconds > 0 ? double(rows) * 1000.0 / double(milliseconds) : 0;
    })->Iterations(3);
}

QString generatorTable() {
    const QString name = QStringLiteral("generator/S");
    const auto counter = [&](const char* key) {
        // Counters are shown without decimals, or "–" when the benchmark left no result.
        return has(name) ? QString::number(results()[name].counters.value(QString::fromLatin1(key)), 'f', 0)
                         : QStringLiteral("–");
    };
    return QStringLiteral("### Generator\n\n| data set | rows | ms | rows per second |\n|---|---:|---:|---:|\n"
                          "| S (2,000 patients, 10,000 requests) | %1 | %2 | %3 |\n")
        .arg(counter("rows"), ms(name), counter("rows_per_second"));
}

} // namespace bench
