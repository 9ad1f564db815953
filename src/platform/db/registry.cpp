#include "platform/db/registry.h"

#include "platform/db/dialect.h"

#include <QHash>
#include <QMutex>

namespace db {

namespace {

QMutex& lock() {
    static QMutex m;
    return m;
}

QHash<QString, Procedure>& procedures() {
    static QHash<QString, Procedure> p;
    return p;
}

QList<ServerFunction>& functions() {
    static QList<ServerFunction> f;
    return f;
}

} // namespace

void registerProcedure(const QString& hospitalName, Procedure procedure) {
    QMutexLocker l(&lock());
    procedures().insert(dialect::parseName(hospitalName).key(), std::move(procedure));
}

const Procedure* findProcedure(const QString& hospitalName) {
    QMutexLocker l(&lock());
    auto it = procedures().constFind(dialect::parseName(hospitalName).key());
    return it == procedures().constEnd() ? nullptr : &it.value();
}

QStringList registeredProcedures() {
    QMutexLocker l(&lock());
    QStringList names = procedures().keys();
    names.sort();
    return names;
}

void registerServerFunction(ServerFunction function) {
    QMutexLocker l(&lock());
    const QString backend = dialect::backendName(function.name).toUpper();
    for (ServerFunction& f : functions()) {
        if (dialect::backendName(f.name).toUpper() == backend && f.nArgs == function.nArgs) {
            f = std::move(function);
            return;
        }
    }
    functions().append(std::move(function));
}

const QList<ServerFunction>& serverFunctions() {
    return functions();
}

} // namespace db
