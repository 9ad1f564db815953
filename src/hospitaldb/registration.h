#pragma once

#include <QString>

// Each file of procedures or functions registers its own; ensureRegistered() calls them all.
namespace hospitaldb::detail {
void registerServerFunctions();
void registerSessionProcedures();
void registerPatientProcedures();
void registerChargingProcedures();
void registerLookupProcedures();
void registerNurseProcedures();
void registerCashProcedures();
void registerResultProcedures();

// The company class ('P' an HMO plan) of an admission or visit: two values, the number twice.
QString companyClassSql();
} // namespace hospitaldb::detail
