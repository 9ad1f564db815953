#pragma once

#include "platform/db/connection.h"

#include <QList>
#include <QMap>
#include <QString>
#include <benchmark/benchmark.h>
#include <memory>

// What the benchmarks share: the generated hospitals they run on, and the results the tables read.
namespace bench {

// A generated hospital on one engine: LP (200,000 patients, 10,000 requests), L (200,000 patients,
// 1,000,000 requests in three years) or LR (L's last 60 days alone: the same patients and as many requests,
// admissions and visits a day, without the history before), in an SQLite folder or a PostgreSQL database.
// A hospital whose location was not given is left out. Their activity ends at the demo moment (pulmo-db
// generate --until), so the plan table's example values name its last day.
struct Hospital {
    QString engine;   // "SQLite" or "PostgreSQL"
    QString size;     // "LP", "L" or "LR"
    QString location; // a folder or a postgresql:// address
    QString key() const { return engine + u' ' + size; }
    // LR only tells whether a statement's cost on L grows with L's history or with its days' activity:
    // the statements alone run on it.
    bool historyReference() const { return size == u"LR"; }
};
const QList<Hospital>& hospitals();
void setHospitals(QList<Hospital> list);
// The engines with at least one hospital, SQLite first.
QStringList engines();
// The hospital of an engine and size, or none.
const Hospital* hospital(const QString& engine, const QString& size);
// One connection per hospital, opened at first use and kept for the run.
db::Connection& connectionOf(const Hospital& h);
// The connection on which the engine's own count of a statement's work is read, apart from the timed one: on a
// server that count is read through Qt's driver, and a connection that has once been asked for the driver's
// session sends every later statement through it, one exchange each (BEGIN, the schema check, a setting and
// its statement each awaited on its own) where the program sends them together.
db::Connection& countingConnectionOf(const Hospital& h);
// Closes them, before the application object goes.
void closeAll();
// The PostgreSQL server's maintenance database (for the charge save's fresh database), or empty.
QString serverAddress();
void setServerAddress(const QString& address);

// Registers a benchmark in milliseconds under `name`.
benchmark::internal::Benchmark* add(const QString& name, std::function<void(benchmark::State&)> body);

// The median time of each finished benchmark's repetitions, in milliseconds, and its counters. Benchmarks that
// time their own samples (start-up, the charge save) put their medians here themselves.
struct Result {
    double ms = 0;
    QMap<QString, double> counters;
};
QMap<QString, Result>& results();
// The median of samples (0 for none).
double median(QList<double> samples);

// Each part registers its benchmarks and writes its part of the tables.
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
QString msOf(double v);
QString ratio(const QString& numerator, const QString& denominator);
QString ratioOf(double numerator, double denominator);
bool has(const QString& name);

} // namespace bench
