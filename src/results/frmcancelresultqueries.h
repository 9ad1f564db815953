#pragma once

#include "platform/db/query.h"

// The result cancellation's statements. Example values come from the demo data set (request 5007 has a
// stored result).
namespace cancelresult::queries {

// The stored result with its request and exam, the patient's name composed by the database. A request
// marked resulted without a stored result is found too, so that its marking can be cancelled.
inline const db::Query StoredResult{
    QStringLiteral("result cancellation: the stored result"),
    QStringLiteral("Select PATIENT_DATA.dbo.fn_GetPatientName(B.Hospnum) PatientName, B.HospNum, B.Idnum, "
                   "B.RequestNum, B.RevenueID, B.Refnum, B.ItemID, A.Interpretation, C.KlvExam Exam "
                   "From CLINICAL_AREA..tbPulmoMaster B "
                   "LEFT JOIN CLINICAL_AREA..tbpulmoresult A ON A.RequestNum = B.RequestNum "
                   "INNER JOIN BUILD_FILE..tbCoKlvExam C ON B.ItemID = C.KlvExamID "
                   "Where B.Requestnum = ? AND (A.RequestNum IS NOT NULL OR B.RequestStatus = ?)"),
    {QStringLiteral("5007"), QStringLiteral("W")}};

inline const db::Query CancellationRecorded{
    QStringLiteral("result cancellation: the cancellation record"),
    QStringLiteral("Insert Into CLINICAL_AREa..tbPulmoCancelledResults(Hospnum,Idnum,PatientName,RequestNum,"
                   "RevenueID,ItemCode,Itemname,CancelledBy,CancelledDate,ReasonOfCancellation) "
                   "Values(?, ?, ?, ?, ?, ?, ?, ?, getdate(), ?)"),
    {QStringLiteral("100103"), QStringLiteral("250103"), QStringLiteral("SANTOS, PEDRO"), QStringLiteral("5007"),
     QStringLiteral("PA"), QStringLiteral("PA001"), QStringLiteral("ARTERIAL BLOOD GAS (ABG)"), QStringLiteral("1001"),
     QStringLiteral("WRONG SAMPLE")}};

inline const db::Query HeaderDeleted{QStringLiteral("result cancellation: the result header deleted"),
                                     QStringLiteral("DELETE FROM CLINICAL_AREA..tbPulmoResult where RequestNum = ?"),
                                     {QStringLiteral("5007")}};

// The cancelled values go with their header, so a later result of the request starts clean.
inline const db::Query ValuesDeleted{
    QStringLiteral("result cancellation: the result values deleted"),
    QStringLiteral("DELETE FROM CLINICAL_AREA..tbPulmoResultEntry where RequestNum = ?"),
    {QStringLiteral("5007")}};

// A peak flow's readings are kept in their own table instead of the values: they go with their header too.
inline const db::Query PeakReadingsDeleted{
    QStringLiteral("result cancellation: the peak-flow readings deleted"),
    QStringLiteral("DELETE FROM CLINICAL_AREA..tbPulmoPeakResult where RequestNum = ?"),
    {QStringLiteral("5007")}};

// The request awaits a result again, only while it is resulted: a request revoked meanwhile stays so.
inline const db::Query RequestAwaitsAgain{
    QStringLiteral("result cancellation: the request awaits a result again"),
    QStringLiteral("Update CLINICAL_AREA..tbPulmoMaster Set RequestStatus = ? Where RequestNum = ? "
                   "AND RequestStatus = ?"),
    {QStringLiteral("X"), QStringLiteral("5007"), QStringLiteral("W")}};

// The request's keys in the nurse's files: its admission, item, patient type and nurse request number.
inline const db::Query NurseKeys{
    QStringLiteral("result cancellation: the request's keys in the nurse's files"),
    QStringLiteral("SELECT IDNum, ItemID, PatientType, NurseRequestNum FROM CLINICAL_AREA..tbPulmoMaster "
                   "WHERE RequestNum = ?"),
    {QStringLiteral("5007")}};

// The nurse's rows the result marked resulted are processed again: the request awaits its result.
inline const db::Query CommunicationAwaitsAgain{
    QStringLiteral("result cancellation: the nurse communication awaits a result again"),
    QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'X' WHERE IdNum = ? AND "
                   "RequestNum = ? AND ItemID = ? AND PatientType = ? AND (DepartmentID = 'PA' OR RevenueID = 'PA') "
                   "AND RecordStatus = 'W'"),
    {QStringLiteral("250103"), QStringLiteral("5007"), QStringLiteral("PA001"), QStringLiteral("I")}};

inline const db::Query LogBookAwaitsAgain{
    QStringLiteral("result cancellation: the nurse log book awaits a result again"),
    QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'X', resultdate = NULL, resultby = NULL "
                   "WHERE IdNum = ? AND RequestNum = ? AND ItemID = ? AND PatientType = ? AND "
                   "(DepartmentID = 'PA' OR RevenueID = 'PA') AND RecordStatus = 'W'"),
    {QStringLiteral("250103"), QStringLiteral("5007"), QStringLiteral("PA001"), QStringLiteral("I")}};

inline db::Queries all() {
    return {StoredResult, CancellationRecorded,     HeaderDeleted,     ValuesDeleted, PeakReadingsDeleted,
            RequestAwaitsAgain, NurseKeys, CommunicationAwaitsAgain, LogBookAwaitsAgain};
}

} // namespace cancelresult::queries
