#pragma once

#include "platform/db/recordset.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

namespace db {

class Connection;

// Stored procedures and server functions of the hospital's server. A real server keeps its own; on the
// embedded backend the stand-in database registers each one here under its hospital name. A procedure
// runs on the caller's connection and takes its values by position.
using Procedure = std::function<Recordset(Connection&, const QVariantList& args)>;
// A write procedure called once for each of several value lists, its answers not read: a save's rows of
// one kind written together (one statement for many rows, where a call a row would send one each).
using ProcedureForEach = std::function<void(Connection&, const QList<QVariantList>& calls)>;

// The statements a call of a procedure with these values sends on the connection's engine, each with values
// of its kind, for a session to have the engine plan them before the first call (nothing run).
using ProcedureStatements =
    std::function<QList<std::pair<QString, QVariantList>>(const Connection&, const QVariantList& args)>;

// The numbers of values a procedure accepts: the forms the windows call it with ({14, 18}), or every
// number of a range (ArgumentCounts::range(18, 22)).
class ArgumentCounts {
public:
    ArgumentCounts(std::initializer_list<int> counts);
    static ArgumentCounts range(int min, int max);

    bool accepts(int count) const { return m_counts.contains(count); }
    // As a message says it: "no", "1", "2 or 3", "12, 14 or 15", "18 to 22".
    QString text() const;

private:
    ArgumentCounts() = default;
    QList<int> m_counts; // ascending
};

// What a procedure does to the hospital's data. One that writes runs in a transaction of its own (a
// savepoint inside the caller's), so a failure part-way leaves nothing of it behind, and a read with the
// write that depends on it is one step even when no caller's transaction holds them together.
enum class Access { Reads, Writes };

// Within its scope, the write procedures called on a connection run as statements of the transaction the
// caller holds open, without a savepoint of their own: for a caller that rolls its whole transaction back
// on any failure (a save of many rows), where a procedure's savepoint would only be undone or released with
// it. Scopes nest; the connection must outlive the scope.
class ProceduresJoinTransaction {
public:
    explicit ProceduresJoinTransaction(Connection& connection);
    ~ProceduresJoinTransaction();
    ProceduresJoinTransaction(const ProceduresJoinTransaction&) = delete;
    ProceduresJoinTransaction& operator=(const ProceduresJoinTransaction&) = delete;

private:
    Connection& m_connection;
};

// One procedure, registered once: its hospital name, the numbers of values it accepts, what it does to
// the data and the function that runs it; for a write procedure, the function that runs it for several
// value lists at once, when it has one (each list as one call would take it, and with the same effect).
struct ProcedureRow {
    const char* hospitalName; // "CLINICAL_AREA..sp_pulmoaddrequest"
    ArgumentCounts counts;
    Access access;
    Procedure function;
    ProcedureForEach forEach = {};
    ProcedureStatements statements = {};
};

// Registers each row under its hospital name (a later row of the same name replaces the earlier one).
void registerProcedures(const QList<ProcedureRow>& table);
void registerProcedure(const ProcedureRow& row);
// The procedure of a name, ready to call: it refuses a number of values its row does not accept and holds
// the transaction of one that writes. Null when no procedure has the name.
const Procedure* findProcedure(const QString& hospitalName);
// Whether the procedure of a name reads or writes; empty when no procedure has the name.
std::optional<Access> procedureAccess(const QString& hospitalName);
// Calls a procedure once for each value list, in order, as one step: every call's number of values is
// checked before any runs, and a write procedure's calls share one transaction (unless the caller's holds
// them). A procedure registered with a function for many calls gets them all at once. Answers are not kept.
void callForEach(Connection& connection, const QString& hospitalName, const QList<QVariantList>& calls);
QStringList registeredProcedures();

// The statements a call of the procedure of a name would send (ProcedureRow::statements); none when it has no
// such list or no procedure has the name.
QList<std::pair<QString, QVariantList>> procedureStatements(const Connection& connection, const QString& hospitalName,
                                                            const QVariantList& args);

// A server function, installed as an SQL function on every connection opened after it was registered.
// nArgs -1 accepts any count.
struct ServerFunction {
    QString name; // hospital name: "getdate", "Clinical_Area.dbo.fn_ComputeAge"
    int nArgs = -1;
    bool deterministic = false;
    std::function<QVariant(Connection&, const QVariantList& args)> body;
};

void registerServerFunction(ServerFunction function);
const QList<ServerFunction>& serverFunctions();

} // namespace db
