#pragma once

#include "platform/db/query.h"

// The precautions window's statements: the visit's text in the out-patient history (visit numbers ending in
// "B") or the in-patient history, and the station log.
namespace precautions::queries {

inline const db::Query readOutPatient{
    QStringLiteral("precautions: read, out-patient visit"),
    QStringLiteral("SELECT Precautions FROM PATIENT_DATA..tbOutpatientHistory WHERE IDNum = ?"),
    {QStringLiteral("310202B")}};
inline const db::Query readInPatient{
    QStringLiteral("precautions: read, admission"),
    QStringLiteral("SELECT Precautions FROM PATIENT_DATA..tbpatientHistory WHERE IDNum = ?"),
    {QStringLiteral("250101")}};
inline const db::Query writeOutPatient{
    QStringLiteral("precautions: save, out-patient visit"),
    QStringLiteral("UPDATE PATIENT_DATA..tbOutpatientHistory SET Precautions = ? WHERE IDNum = ?"),
    {QStringLiteral("CONTACT PRECAUTIONS"), QStringLiteral("310202B")}};
inline const db::Query writeInPatient{
    QStringLiteral("precautions: save, admission"),
    QStringLiteral("UPDATE PATIENT_DATA..tbpatientHistory SET Precautions = ? WHERE IDNum = ?"),
    {QStringLiteral("ON HOME OXYGEN"), QStringLiteral("250101")}};
// The visit's text held to the end of the save's transaction before it is compared with the text the
// window read.
inline const db::Query holdOutPatient{
    QStringLiteral("precautions: held, out-patient visit"),
    QStringLiteral("SELECT Precautions FROM PATIENT_DATA..tbOutpatientHistory WHERE IDNum = ? FOR UPDATE"),
    {QStringLiteral("310202B")}};
inline const db::Query holdInPatient{
    QStringLiteral("precautions: held, admission"),
    QStringLiteral("SELECT Precautions FROM PATIENT_DATA..tbpatientHistory WHERE IDNum = ? FOR UPDATE"),
    {QStringLiteral("250101")}};
inline const db::Query stationLog{
    QStringLiteral("precautions: station log"),
    QStringLiteral("INSERT INTO STATION..tbStationLogs (Idnum, Transdate, Remarks, UserID, Hostname, StationID) "
                   "VALUES (?, getdate(), ?, ?, Host_Name(), ?)"),
    {QStringLiteral("250101"), QStringLiteral("PRECAUTIONS REVIEWED"), QStringLiteral("1001"), QStringLiteral("2F")}};

inline db::Queries all() {
    return {readOutPatient, readInPatient, holdOutPatient, holdInPatient, writeOutPatient, writeInPatient, stationLog};
}

} // namespace precautions::queries
