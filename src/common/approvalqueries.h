#pragma once

#include "platform/db/query.h"

// The statements of the approval prompts. The check procedures take the user code and the scrambled
// password (the department check also the department, the cancellation check first the section's code)
// and answer with a row when the pair is accepted.
namespace approval::queries {

inline const QString CheckUserAccess = QStringLiteral("Clinical_area..spPulmo_CheckUserAccess");
inline const QString CheckDepartmentAccess = QStringLiteral("Station..sp_Check_User_Department_Access");
inline const QString CheckIfCancel = QStringLiteral("Clinical_Area..spPulmo_CheckIfCancel");
// The department the discharge clearance asks for.
inline const QString ClearanceDepartment = QStringLiteral("29");

// The rights gate's password: the site code and the out-patient password of the hospital information.
inline const db::Query GatePassword{
    QStringLiteral("rights gate: the out-patient password"),
    QStringLiteral("SELECT ClientName, OPDPassword FROM PATIENT_DATA..tbHospitalInfo"),
    {}};

inline db::Queries all() {
    return {GatePassword};
}

} // namespace approval::queries
