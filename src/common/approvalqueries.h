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

// The user's wrong tries of the rights gate since a moment (the audit rows the gate keeps of them): how many,
// and when the last one was.
inline const db::Query GateWrongTries{
    QStringLiteral("rights gate: the user's wrong tries of the last hour"),
    QStringLiteral("SELECT COUNT(*) AS Tries, MAX(LogDate) AS LastTry FROM Clinical_Area..tbPulmoUserLogs "
                   "WHERE LogDate >= ? AND DeptID = ? AND EmployeeID = ? AND Remarks LIKE ?"),
    {QStringLiteral("2026-03-16 09:00:00.000"), QStringLiteral("PA"), QStringLiteral("1003"),
     QStringLiteral("Invalid Password for User Settings : %")}};

// A try of the rights gate kept in the audit trail, as the audit procedure keeps a row, but stamped with the
// database's time of the try to the millisecond, from which the next try's wait is counted.
inline const db::Query GateTryKept{
    QStringLiteral("rights gate: a try kept in the audit trail"),
    QStringLiteral("INSERT INTO Clinical_Area..tbPulmoUserLogs (DeptID, EmployeeID, Remarks, LogDate) "
                   "VALUES (?, ?, ?, ?)"),
    {QStringLiteral("PA"), QStringLiteral("1003"), QStringLiteral("Invalid Password for User Settings : WS1; "),
     QStringLiteral("2026-03-16 10:00:00.000")}};

inline db::Queries all() {
    return {GatePassword, GateWrongTries, GateTryKept};
}

} // namespace approval::queries
