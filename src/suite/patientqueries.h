/*
 * Holds the patient components' two lookups as named statements, each with one placeholder; all()
 * gathers them into one list.
 */
#pragma once

#include "platform/db/query.h"

// The patient components' statements: an admission with its patient, room, attending doctor, account and
// history; a patient of the master file.
namespace patientqueries {

// Every join is a LEFT JOIN, so an admission is found even when its master, room, doctor, company
// or history row is missing. Those columns then come back null.
inline const db::Query admission{
    QStringLiteral("patient component: admission by number"),
    QStringLiteral("SELECT p.IdNum, p.HospNum, p.AdmDate, p.BillingDate, p.RoomID, r.RoomClassID, r.StationID, "
                   "p.DoctorID, d.LastName AS DoctorLastName, d.FirstName AS DoctorFirstName, p.AccountNum, "
                   "co.Company, m.LastName, m.FirstName, m.MiddleName, m.BirthDate, m.Sex, h.Weight, h.Height "
                   "FROM PATIENT_DATA..tbPatient p "
                   "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
                   "LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID "
                   "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = p.DoctorID "
                   "LEFT JOIN BUILD_FILE..tbCoCompany co ON co.AccountNum = p.AccountNum "
                   "LEFT JOIN PATIENT_DATA..tbPatientHistory h ON h.IDNum = p.IdNum "
                   "WHERE p.IdNum = ?"),
    {QStringLiteral("250101")}};

// Reads by hospital number alone, so no admission is needed.
inline const db::Query patientMaster{
    QStringLiteral("patient component: patient by hospital number"),
    QStringLiteral("SELECT HospNum, LastName, FirstName, MiddleName, BirthDate, Sex, BloodType "
                   "FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"),
    {QStringLiteral("100101")}};

inline db::Queries all() {
    return {admission, patientMaster};
}

} // namespace patientqueries
