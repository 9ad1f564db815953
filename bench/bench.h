#pragma once

#include "platform/db/connection.h"

#include <QList>
#include <QMap>
#include <QString>
#include <benchmark/benchmark.h>
#include <memory>

// What the benchmarks share: the generated hospitals they run on, and the results the ratio table reads.
namespace bench {

// The data sets: S (2,000 patients, 10,000 requests), LP (200,000 patients, 10,000 requests) and L
// (200,000 patients, 1,000,000 requests). A size whose folder was not given is left out.
struct Size {
    QString name;
    QString folder;
};
const QList<Size>& sizes();
void setSizes(QList<Size> sizes);
// The folder of a size, empty when it was not given.
QString folderOf(const QString& size);
// One connection per size, opened at first use and kept for the run.
db::Connection& connectionOf(const QString& size);
// Closes them, before the application object goes.
void closeAll();

// Registers a benchmark in milliseconds under `name`.
benchmark::internal::Benchmark* add(const QString& name, std::function<void(benchmark::State&)> body);

// The time per iteration of each finished benchmark, in milliseconds, and its counters.
struct Result {
    double ms = 0;
    QMap<QString, double> counters;
};
QMap<QString, Result>& results();

// Each part registers its benchmarks and writes its part of the ratio table.
void registerStatements();
QString statementsTable();
void registerReports();
QString reportsTable();
void registerStartup();
QString startupTable();
void registerChargeSave();
QString chargeSaveTable();
void registerGenerator();
QString generatorTable();

// Table cells: a time in ms, a ratio ("3.2×"), or "–" when a figure is missing.
QString ms(const QString& name);
QString ratio(const QString& numerator, const QString& denominator);
bool has(const QString& name);

} // namespace bench
