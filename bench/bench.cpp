/*
 * Keeps the benchmarks' shared state in function-local statics: the hospital list, the server
 * address, the connections opened so far keyed by name, and the results map. Connections are
 * opened on first request by openedAs and kept until closeAll clears the map and so drops its
 * shared pointers. The table-cell helpers read the results map and format times and ratios, giving
 * "–" when a figure is missing.
 */
#include "bench.h"

#include "hospitaldb/hospitaldb.h"

#include <QFileInfo>
#include <algorithm>

namespace bench {

namespace {
QList<Hospital>& hospitalList() {
    static QList<Hospital> list;
    return list;
}

QString& serverAddressText() {
    static QString address;
    return address;
}

QMap<QString, std::shared_ptr<db::Connection>>& openConnections() {
    static QMap<QString, std::shared_ptr<db::Connection>> open;
    return open;
}
} // namespace

const QList<Hospital>& hospitals() {
    return hospitalList();
}

void setHospitals(QList<Hospital> list) {
    hospitalList() = std::move(list);
}

QStringList engines() {
    QStringList out;
    // The outer loop fixes the order, SQLite before PostgreSQL; the break lists each engine at
    // most once, and only when some hospital uses it.
    for (const char* engine : {"SQLite", "PostgreSQL"}) {
        for (const Hospital& h : hospitalList()) {
            if (h.engine == QLatin1String(engine)) {
                out << h.engine;
                break;
            }
        }
    }
    return out;
}

const Hospital* hospital(const QString& engine, const QString& size) {
    for (const Hospital& h : hospitalList()) {
        if (h.engine == engine && h.size == size)
            return &h;
    }
    return nullptr;
}

QString serverAddress() {
    return serverAddressText();
}

void setServerAddress(const QString& address) {
    serverAddressText() = address;
}

void closeAll() {
    openConnections().clear();
}

namespace {
db::Connection& openedAs(const Hospital& h, const QString& key) {
    // operator[] inserts a null pointer for a new key, so the test below opens the connection only
    // the first time the key is asked for.
    auto& c = openConnections()[key];
    if (!c) {
        // A local location without its database file stops the run here instead of reaching
        // openHospital.
        if (!db::Connection::isServerAddress(h.location) && !QFileInfo(hospitaldb::databaseFile(h.location)).isFile())
            qFatal("no database for %s in %s", qPrintable(h.key()), qPrintable(h.location));
        c = hospitaldb::openHospital(h.location, hospitaldb::NewHospital::Empty);
    }
    return *c;
}
} // namespace

db::Connection& connectionOf(const Hospital& h) {
    return openedAs(h, h.key());
}

db::Connection& countingConnectionOf(const Hospital& h) {
    // Local hospitals share the timed connection; a server hospital gets a second one under the
    // key with " (counting)" added.
    if (!db::Connection::isServerAddress(h.location))
        return connectionOf(h); // the embedded engine is always run through the driver
    return openedAs(h, h.key() + QStringLiteral(" (counting)"));
}

benchmark::internal::Benchmark* add(const QString& name, std::function<void(benchmark::State&)> body) {
    return benchmark::RegisterBenchmark(name.toStdString().c_str(),
                                        [body = std::move(body)](benchmark::State& state) { body(state); })
        ->Unit(benchmark::kMillisecond);
}

QMap<QString, Result>& results() {
    static QMap<QString, Result> map;
    return map;
}

double median(QList<double> samples) {
    if (samples.isEmpty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const qsizetype n = samples.size();
    // For {3,1,2} the sorted middle is 2; for {4,1,3,2} it is (2+3)/2 = 2.5.
    return n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

bool has(const QString& name) {
    return results().contains(name);
}

QString msOf(double v) {
    // Decimals shrink as the time grows: 0.4567 gives "0.457", 12.34 gives "12.3", 250.6 gives
    // "251".
    return QString::number(v, 'f', v < 1 ? 3 : v < 100 ? 1 : 0);
}

QString ms(const QString& name) {
    return has(name) ? msOf(results()[name].ms) : QStringLiteral("–");
}

QString ratioOf(double numerator, double denominator) {
    // A zero or negative denominator gives "–" instead of a division; 6.4 over 2 gives "3.2×".
    if (denominator <= 0)
        return QStringLiteral("–");
    return QString::number(numerator / denominator, 'f', 1) + QStringLiteral("×");
}

QString ratio(const QString& numerator, const QString& denominator) {
    if (!has(numerator) || !has(denominator))
        return QStringLiteral("–");
    return ratioOf(results()[numerator].ms, results()[denominator].ms);
}

} // namespace bench
