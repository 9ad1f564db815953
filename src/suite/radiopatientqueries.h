/*
 * Names the patient list's four statements alongside kShownRows: two list searches by last-name
 * pattern that ask for TOP 1001 rows, one more than kShownRows, and two single reads by number.
 * The lists put the readable name in the first column and the number in the last, so a pick list
 * hands the number back as the last cell. Their LIKE takes the pattern from startsWithPattern, and
 * the ESCAPE clause names the backslash that it uses.
 */
#pragma once

#include "platform/db/query.h"

// The radiology-style patient list's statements: the admissions and visits by last name (one row more than
// the list shows, so that it can say more matched), and one of them with the patient, the account and
// (admissions) the room and attending doctor.
namespace radiopatientqueries {

// The rows a list shows.
inline constexpr int kShownRows = 1000;

// TRIM around CONCAT drops the trailing blank of a name with no middle name, leaving LAST, FIRST.
// Within one name, the newest admission comes first.
inline const db::Query inPatients{
    QStringLiteral("patient list: admissions by last name"),
    QStringLiteral("SELECT TOP 1001 TRIM(CONCAT(m.LastName, ', ', m.FirstName, ' ', m.MiddleName)) AS Name, "
                   "p.RoomID AS Room, p.AdmDate AS Admitted, p.DcrDate AS Discharged, p.IdNum AS [Adm. No.] "
                   "FROM PATIENT_DATA..tbMaster m JOIN PATIENT_DATA..tbPatient p ON p.HospNum = m.HospNum "
                   "WHERE m.LastName LIKE ? ESCAPE '\\' ORDER BY m.LastName, m.FirstName, p.AdmDate DESC"),
    {QStringLiteral("DELA CRUZ%")}};

// The visit list has no room column, so its number is the fourth column rather than the fifth.
inline const db::Query outPatients{
    QStringLiteral("patient list: visits by last name"),
    QStringLiteral("SELECT TOP 1001 TRIM(CONCAT(m.LastName, ', ', m.FirstName, ' ', m.MiddleName)) AS Name, "
                   "o.AdmDate AS Visited, o.DcrDate AS Discharged, o.IdNum AS [Visit No.] "
                   "FROM PATIENT_DATA..tbMaster m JOIN PATIENT_DATA..tbOutPatient o ON o.HospNum = m.HospNum "
                   "WHERE m.LastName LIKE ? ESCAPE '\\' ORDER BY m.LastName, m.FirstName, o.AdmDate DESC"),
    {QStringLiteral("PASCUAL%")}};

// The master join is an inner join, so an admission without a master row is not found; company,
// room and doctor stay optional.
inline const db::Query inPatient{
    QStringLiteral("patient list: one admission"),
    QStringLiteral("SELECT p.IdNum, p.HospNum, m.LastName, m.FirstName, m.MiddleName, m.BirthDate, m.Sex, "
                   "m.CivilStatus, m.HouseStreet, m.Barangay, m.Town, m.Province, p.AccountNum, co.Company, "
                   "p.AdmDate, p.DcrDate, p.RoomID, r.RoomClassID, p.DoctorID, d.LastName AS DoctorLastName, "
                   "d.FirstName AS DoctorFirstName "
                   "FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
                   "LEFT JOIN BUILD_FILE..tbCoCompany co ON co.AccountNum = p.AccountNum "
                   "LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID "
                   "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = p.DoctorID WHERE p.IdNum = ?"),
    {QStringLiteral("250101")}};

// A visit carries no room or attending doctor, so only the company is joined.
inline const db::Query outPatient{
    QStringLiteral("patient list: one visit"),
    QStringLiteral("SELECT o.IdNum, o.HospNum, m.LastName, m.FirstName, m.MiddleName, m.BirthDate, m.Sex, "
                   "m.CivilStatus, m.HouseStreet, m.Barangay, m.Town, m.Province, o.AccountNum, co.Company, "
                   "o.AdmDate, o.DcrDate "
                   "FROM PATIENT_DATA..tbOutPatient o JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum "
                   "LEFT JOIN BUILD_FILE..tbCoCompany co ON co.AccountNum = o.AccountNum WHERE o.IdNum = ?"),
    {QStringLiteral("310201B")}};

inline db::Queries all() {
    return {inPatients, outPatients, inPatient, outPatient};
}

} // namespace radiopatientqueries
