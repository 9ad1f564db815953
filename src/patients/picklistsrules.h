#pragma once

#include "patients/patientlist.h"

// The rules of the two patient pick lists, without their windows.
namespace picklists {

// The queries a caller may give the general list: each names one procedure.
enum class Query { None, RegularPatients, CashPatients };

// The registered out-patients' list: "Clinical_Area..spGlobal_RegisteredOPD" with the current flag, the
// search type and the criteria.
ProcedureCall registeredCall(const QString& current, const QString& type, const QString& criteria);

// The general list's call for the caller's query; no procedure before a caller has named one.
ProcedureCall patientListCall(Query query, const QString& current, const QString& type, const QString& criteria);

// "Current Registration Only" as each list sends it: the registered list "0" when ticked and "1" when not,
// the general list the box's state ("1" ticked).
QString registeredCurrentFlag(bool ticked);
QString patientListCurrentFlag(bool ticked);

// The search type sent for the chosen item of the search list ("0" Last Name, "1" Admission #).
QString searchType(int chosenIndex);

} // namespace picklists
