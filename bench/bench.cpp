#include "bench.h"

#include "hospitaldb/hospitaldb.h"

#include <QFileInfo>

namespace bench {

namespace {
QList<Size>& sizeList() {
    static QList<Size> list;
    return list;
}
} // namespace

const QList<Size>& sizes() {
    return sizeList();
}

void setSizes(QList<Size> list) {
    sizeList() = std::move(list);
}

QString folderOf(const QString& size) {
    for (const Size& s : sizeList()) {
        if (s.name == size)
            return s.folder;
    }
    return {};
}

namespace {
QMap<QString, std::shared_ptr<db::Connection>>& openConnections() {
    static QMap<QString, std::shared_ptr<db::Connection>> open;
    return open;
}
} // namespace

void closeAll() {
    openConnections().clear();
}

db::Connection& connectionOf(const QString& size) {
    auto& c = openConnections()[size];
    if (!c) {
        const QString folder = folderOf(size);
        if (!QFileInfo(hospitaldb::databaseFile(folder)).isFile())
            qFatal("no database for size %s in %s", qPrintable(size), qPrintable(folder));
        c = hospitaldb::openHospital(folder, hospitaldb::NewHospital::Empty);
    }
    return *c;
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

bool has(const QString& name) {
    return results().contains(name);
}

QString ms(const QString& name) {
    if (!has(name))
        return QStringLiteral("–");
    const double v = results()[name].ms;
    return QString::number(v, 'f', v < 1 ? 3 : v < 100 ? 1 : 0);
}

QString ratio(const QString& numerator, const QString& denominator) {
    if (!has(numerator) || !has(denominator) || results()[denominator].ms <= 0)
        return QStringLiteral("–");
    return QString::number(results()[numerator].ms / results()[denominator].ms, 'f', 1) + QStringLiteral("×");
}

} // namespace bench
