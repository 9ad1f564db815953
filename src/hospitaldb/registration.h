#pragma once

#include "platform/db/registry.h"

#include <QList>
#include <QString>

// The stand-in's procedures and server functions, one table per file; ensureRegistered() registers every
// table below. A new file of procedures adds its table here.
namespace hospitaldb::detail {

const QList<db::ServerFunction>& hospitalFunctions();
const QList<db::ProcedureRow>& sessionProcedures();
const QList<db::ProcedureRow>& patientProcedures();
const QList<db::ProcedureRow>& chargingProcedures();
const QList<db::ProcedureRow>& lookupProcedures();
const QList<db::ProcedureRow>& nurseProcedures();
const QList<db::ProcedureRow>& cashProcedures();
const QList<db::ProcedureRow>& cashAssessmentProcedures();
const QList<db::ProcedureRow>& resultProcedures();
const QList<db::ProcedureRow>& chargeSlipProcedures();
const QList<db::ProcedureRow>& supplyProcedures();
const QList<db::ProcedureRow>& nebulizationProcedures();
const QList<db::ProcedureRow>& receivableProcedures();
const QList<db::ProcedureRow>& adminProcedures();

inline QList<QList<db::ProcedureRow>> procedureTables() {
    return {sessionProcedures(), patientProcedures(), chargingProcedures(),       lookupProcedures(),
            nurseProcedures(),   cashProcedures(),    cashAssessmentProcedures(), resultProcedures(),
            chargeSlipProcedures(), supplyProcedures(),   nebulizationProcedures(), receivableProcedures(),
            adminProcedures()};
}

// The cashier's side of a paid receipt (all its items, or the one given): its medicines and supplies issued
// from the stock card under it as much as is paid and not revoked (procs_cash.cpp).
void settlePaidStock(db::Connection& c, const QString& receipt, const QString& item);

// The requests of a receipt made before each request named the paid line it took, each given its line
// (procs_cash.cpp): run once, by the upgrade and for the demo's receipts.
void namePaidLines(db::Connection& c, const QString& receipt);

// The company class ('P' an HMO plan) of an admission or visit: two values, the number twice.
QString companyClassSql();
} // namespace hospitaldb::detail
