#pragma once

#include "patients/picklistsqueries.h"
#include "platform/db/query.h"

// The statements of the patient-search classes; they call the same procedures as the pick lists they open
// (picklistsqueries.h).
namespace patientsearch::queries {

// Whether an out-patient visit is a foundation patient's.
inline const db::Query foundationVisit{
    QStringLiteral("patient search: foundation visit"),
    QStringLiteral("SELECT COALESCE(Velanto, 0) AS Velanto FROM Patient_Data..tbOutPatient WHERE Idnum = ?"),
    {QStringLiteral("310206B")}};

inline db::Queries all() {
    return {foundationVisit};
}

} // namespace patientsearch::queries
