#pragma once

#include "platform/db/recordset.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace db {

class Connection;

// Stored procedures and server functions of the hospital's server. A real server keeps its own; on the
// embedded backend the stand-in database registers each one here under its hospital name. A procedure
// runs on the caller's connection, inside the caller's transaction, and takes its values by position.
using Procedure = std::function<Recordset(Connection&, const QVariantList& args)>;

// A server function, installed as an SQL function on every connection opened after it was registered.
// nArgs -1 accepts any count.
struct ServerFunction {
    QString name; // hospital name: "getdate", "Clinical_Area.dbo.fn_ComputeAge"
    int nArgs = -1;
    bool deterministic = false;
    std::function<QVariant(Connection&, const QVariantList& args)> body;
};

void registerProcedure(const QString& hospitalName, Procedure procedure);
const Procedure* findProcedure(const QString& hospitalName);
QStringList registeredProcedures();

void registerServerFunction(ServerFunction function);
const QList<ServerFunction>& serverFunctions();

} // namespace db
