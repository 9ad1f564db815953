#include "platform/db/registry.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"

#include <QHash>
#include <QMutex>
#include <algorithm>

namespace db {

namespace {

QMutex& lock() {
    static QMutex m;
    return m;
}

// A registered procedure as callers get it: called once, and called for many value lists.
struct Registered {
    Procedure once;
    ProcedureForEach forEach;
    Access access;
    ProcedureStatements statements;
};

QHash<QString, Registered>& procedures() {
    static QHash<QString, Registered> p;
    return p;
}

QList<ServerFunction>& functions() {
    static QList<ServerFunction> f;
    return f;
}

// The connections inside a ProceduresJoinTransaction, with the depth of their scopes.
QHash<const Connection*, int>& joined() {
    static QHash<const Connection*, int> j;
    return j;
}

bool joinsTransaction(const Connection& c) {
    QMutexLocker l(&lock());
    return joined().contains(&c);
}

void checkCount(const QString& name, const ArgumentCounts& counts, const QVariantList& args) {
    if (!counts.accepts(int(args.size())))
        throw DbError(QStringLiteral("Procedure or function %1 takes %2 value%3, not %4.")
                          .arg(name, counts.text(), counts.text() == u"1" ? QString() : QStringLiteral("s"))
                          .arg(args.size()));
}

// Runs `work` as a procedure that writes runs: inside a transaction of its own, unless the caller's holds it.
template <typename Work> auto asOneStep(Connection& c, Access access, Work work) {
    if (access == Access::Reads || joinsTransaction(c))
        return work();
    Transaction tx(c);
    auto answer = work();
    tx.commit();
    return answer;
}

// The row's functions as the caller gets them: the number of values checked first, then, for a procedure
// that writes, its statements inside a transaction of their own (unless the caller's holds them). Called
// for many value lists without a function for them, the procedure runs once a list.
Registered callable(const ProcedureRow& row) {
    const QString name = QString::fromLatin1(row.hospitalName);
    Procedure once = [name, counts = row.counts, access = row.access,
                      function = row.function](Connection& c, const QVariantList& args) {
        checkCount(name, counts, args);
        return asOneStep(c, access, [&] { return function(c, args); });
    };
    ProcedureForEach forEach = [name, counts = row.counts, access = row.access, function = row.function,
                                many = row.forEach](Connection& c, const QList<QVariantList>& calls) {
        for (const QVariantList& args : calls)
            checkCount(name, counts, args);
        if (calls.isEmpty())
            return;
        asOneStep(c, access, [&] {
            if (many) {
                many(c, calls);
            } else {
                for (const QVariantList& args : calls)
                    function(c, args);
            }
            return true;
        });
    };
    return {std::move(once), std::move(forEach), row.access, row.statements};
}

const Registered* findRegistered(const QString& hospitalName) {
    // The program calls its procedures by a few dozen names, a save some hundred times: each name is
    // read once and its key kept (reading it took more than some of the procedures' own statements).
    static QHash<QString, QString> keys;
    constexpr qsizetype kKeptNames = 1000;
    QMutexLocker l(&lock());
    auto key = keys.constFind(hospitalName);
    if (key == keys.constEnd()) {
        if (keys.size() >= kKeptNames)
            keys.clear();
        key = keys.insert(hospitalName, dialect::parseName(hospitalName).key());
    }
    auto it = procedures().constFind(key.value());
    return it == procedures().constEnd() ? nullptr : &it.value();
}

} // namespace

ProceduresJoinTransaction::ProceduresJoinTransaction(Connection& connection) : m_connection(connection) {
    QMutexLocker l(&lock());
    ++joined()[&m_connection];
}

ProceduresJoinTransaction::~ProceduresJoinTransaction() {
    QMutexLocker l(&lock());
    if (--joined()[&m_connection] == 0)
        joined().remove(&m_connection);
}

ArgumentCounts::ArgumentCounts(std::initializer_list<int> counts) : m_counts(counts) {
    std::sort(m_counts.begin(), m_counts.end());
}

ArgumentCounts ArgumentCounts::range(int min, int max) {
    ArgumentCounts counts;
    for (int n = min; n <= max; ++n)
        counts.m_counts.append(n);
    return counts;
}

QString ArgumentCounts::text() const {
    if (m_counts.isEmpty() || (m_counts.size() == 1 && m_counts.first() == 0))
        return QStringLiteral("no");
    QStringList numbers;
    for (int n : m_counts)
        numbers << QString::number(n);
    if (numbers.size() == 1)
        return numbers.first();
    if (numbers.size() > 3 && m_counts.last() - m_counts.first() == m_counts.size() - 1)
        return QStringLiteral("%1 to %2").arg(numbers.first(), numbers.last());
    const QString last = numbers.takeLast();
    return numbers.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

void registerProcedure(const ProcedureRow& row) {
    QMutexLocker l(&lock());
    procedures().insert(dialect::parseName(QString::fromLatin1(row.hospitalName)).key(), callable(row));
}

void registerProcedures(const QList<ProcedureRow>& table) {
    for (const ProcedureRow& row : table)
        registerProcedure(row);
}

const Procedure* findProcedure(const QString& hospitalName) {
    const Registered* r = findRegistered(hospitalName);
    return r ? &r->once : nullptr;
}

std::optional<Access> procedureAccess(const QString& hospitalName) {
    const Registered* r = findRegistered(hospitalName);
    return r ? std::optional<Access>(r->access) : std::nullopt;
}

void callForEach(Connection& connection, const QString& hospitalName, const QList<QVariantList>& calls) {
    const Registered* r = findRegistered(hospitalName);
    if (!r)
        throw DbError(QStringLiteral("Could not find stored procedure '%1'.").arg(hospitalName));
    r->forEach(connection, calls);
}

QList<std::pair<QString, QVariantList>> procedureStatements(const Connection& connection, const QString& hospitalName,
                                                            const QVariantList& args) {
    const Registered* r = hospitalName.isEmpty() ? nullptr : findRegistered(hospitalName);
    return r && r->statements ? r->statements(connection, args) : QList<std::pair<QString, QVariantList>>();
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
