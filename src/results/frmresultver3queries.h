#pragma once

#include "platform/db/query.h"

// The reference result window's statements and procedures: its load (the out-patient visit and cash
// patient headers, the stored result, the request of a new result, the technician), and its save and
// print-only (the result header and values, the request's status, the nurse rows, the audit row).
// Example values come from the demo data set (request 5007 has a stored result, 5001 awaits one).
namespace resultver3::queries {

inline const QString OutPatientVisit = QStringLiteral("CLINICAL_AREA..sp_pulmosearchoutpatient");
inline const QString CashPatient = QStringLiteral("CLINICAL_AREA..sp_pulmosearchcashpatient");
inline const QString StoredHeader = QStringLiteral("CLINICAL_AREA..sp_pulmosearchresult");
inline const QString StoredValues = QStringLiteral("CLINICAL_AREA..sp_PulmoRetrieveResults");
inline const QString SaveHeader = QStringLiteral("Clinical_Area..sp_pulmosaveresult");
inline const QString SaveValues = QStringLiteral("Clinical_Area..sp_PulmoSaveEntry");
// '1' (a result) first; the nurse rows of the request's nurse request.
inline const QString NurseCommunication = QStringLiteral("CLINICAL_AREA..sp_pulmochecknursecommunicationfile");
inline const QString NurseLogBook = QStringLiteral("CLINICAL_AREA..sp_pulmochecknurselogbook");

// The request of a new result, with the server's clock (the table is named without its database: the
// shared connection's default database is CLINICAL_AREA).
inline const db::Query NewResultRequest{
    QStringLiteral("result window: the request of a new result"),
    QStringLiteral("SELECT RequestNum, HospNum, IDNum, ItemID, Amount, DoctorID, PatientType, RefNum, UserID, "
                   "NurseRequestNum, Formtype, Quantity, RequestFlag, RevenueID, Stat, Remarks, Discount, "
                   "DoctorName, transdate, RequestStatus, Printed, reasoncancellation, CancelledBy, CancelledDate, "
                   "getdate() as [Server Date] FROM tbPulmoMaster WHERE requestnum =?"),
    {QStringLiteral("5001")}};

// The technician's name parts; the window joins them.
inline const db::Query TechnicianName{
    QStringLiteral("result window: the technician's name"),
    QStringLiteral("SELECT COALESCE(Lastname,'') AS LastName, COALESCE(FirstName,'') AS FirstName, "
                   "COALESCE(Middlename,'') AS MiddleName FROM Password..tbPasswordMaster WHERE EmployeeID = ?"),
    {QStringLiteral("1001")}};

// The request's status now, its row held to the transaction's end: read first by a save or a print-only, as
// the cancellation reads it first, so that on the server either one waits for the other's commit and then
// reads what it did.
inline const db::Query RequestStatus{
    QStringLiteral("result window: the request's status"),
    QStringLiteral("SELECT RequestStatus FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ? FOR UPDATE"),
    {QStringLiteral("5007")}};

// A new result marks its request resulted, only while the request still awaits it: one revoked or
// resulted at another workstation meanwhile changes no row.
inline const db::Query RequestResulted{
    QStringLiteral("result window: the request resulted"),
    QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = ? WHERE RequestNum = ? "
                   "AND RequestStatus = ?"),
    {QStringLiteral("W"), QStringLiteral("5001"), QStringLiteral("X")}};

// The nurse rows marked resulted, as the checks' updatable row sets write them back.
inline const db::Query CommunicationFileResulted{
    QStringLiteral("result window: communication-file row resulted"),
    QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = ? WHERE CommID = ?"),
    {QStringLiteral("W"), 1}};
inline const db::Query LogBookResulted{
    QStringLiteral("result window: nurse log-book row resulted"),
    QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = ?, resultdate = ?, resultby = ? "
                   "WHERE LogBookID = ?"),
    {QStringLiteral("W"), QStringLiteral("2026-03-16 10:00:00"), QStringLiteral("1001"), 1}};

inline db::Queries all() {
    return {NewResultRequest,          TechnicianName, RequestStatus, RequestResulted,
            CommunicationFileResulted, LogBookResulted};
}

inline db::Queries procedures() {
    return {
        {QStringLiteral("result window: out-patient visit"), OutPatientVisit, {QStringLiteral("310202B")}},
        {QStringLiteral("result window: cash patient"), CashPatient, {QStringLiteral("W1002")}},
        {QStringLiteral("result window: stored header"), StoredHeader, {QStringLiteral("5007")}},
        {QStringLiteral("result window: stored values"), StoredValues, {QStringLiteral("5007")}},
        {QStringLiteral("result window: communication-file check"),
         NurseCommunication,
         {"1", "I", "PA", "PA001", "250101", "5001"}},
        {QStringLiteral("result window: nurse log-book check"),
         NurseLogBook,
         {"1", "I", "250101", "PA", "PA001", "5001"}},
    };
}

} // namespace resultver3::queries
