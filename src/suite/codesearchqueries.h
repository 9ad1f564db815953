/*
 * Declares the code search's SQL statements, each with a label, positional ? placeholders and
 * sample values. Look-ups by code select the code column first and bind it to an exact match. The
 * pick lists select description columns first and the code last, the order
 * frmCodeSearchList::chosen() reports. Their LIKE patterns use a backslash as the escape
 * character, so a literal % or _ in the search text must be escaped before binding. all() gathers
 * the statements into one list.
 */
#pragma once

#include "platform/db/query.h"

// The code search's statements: a record by its code, and the rows of its pick lists for a search text
// (a LIKE pattern, see suite::startsWithPattern).
namespace codesearchqueries {

// Exact match on the code only, so a prefix such as D10 finds nothing; doctorList is the prefix
// search.
inline const db::Query doctorByCode{
    QStringLiteral("code search: doctor by code"),
    QStringLiteral("SELECT DoctorID, LastName, FirstName, MiddleName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?"),
    {QStringLiteral("D101")}};

// The same pattern goes to both placeholders. For example, SAN% matches a DoctorID or a LastName
// beginning with SAN. Rows sort by name, and DoctorID breaks ties between namesakes.
inline const db::Query doctorList{
    QStringLiteral("code search: doctors by code or last name"),
    QStringLiteral("SELECT LastName, FirstName, MiddleName, DoctorID FROM BUILD_FILE..tbCoDoctor "
                   "WHERE DoctorID LIKE ? ESCAPE '\\' OR LastName LIKE ? ESCAPE '\\' "
                   "ORDER BY LastName, FirstName, DoctorID"),
    {QStringLiteral("SAN%"), QStringLiteral("SAN%")}};

// A doctor as the windows show one, family name first: "LAST, FIRST MIDDLE", the given names as a prefix.
inline const db::Query doctorListByName{
    QStringLiteral("code search: doctors by family name and given names"),
    QStringLiteral("SELECT LastName, FirstName, MiddleName, DoctorID FROM BUILD_FILE..tbCoDoctor "
                   "WHERE LastName = ? AND CONCAT(FirstName, ' ', MiddleName) LIKE ? ESCAPE '\\' "
                   "ORDER BY LastName, FirstName, DoctorID"),
    {QStringLiteral("SANTIAGO"), QStringLiteral("RAMON%")}};

// The RevenueID placeholder comes second here, after the code. In examList it comes first, so
// arguments cannot be passed in one fixed order across the two.
inline const db::Query examByCode{
    QStringLiteral("code search: exam of a department by code"),
    QStringLiteral("SELECT KLVExamID, KlvExam, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI, "
                   "Outpatient, FixRate FROM BUILD_FILE..tbCoKLVExam WHERE KLVExamID = ? AND RevenueID = ?"),
    {QStringLiteral("PA001"), QStringLiteral("PA")}};

// The parentheses keep RevenueID = ? applied to both LIKE alternatives. Without them, any exam
// whose name matched would be listed whatever its department.
inline const db::Query examList{
    QStringLiteral("code search: exams of a department by code or name"),
    QStringLiteral("SELECT KlvExam, RateA, KLVExamID FROM BUILD_FILE..tbCoKLVExam "
                   "WHERE RevenueID = ? AND (KLVExamID LIKE ? ESCAPE '\\' OR KlvExam LIKE ? ESCAPE '\\') "
                   "ORDER BY KlvExam, KLVExamID"),
    {QStringLiteral("PA"), QStringLiteral("AR%"), QStringLiteral("AR%")}};

// Same column layout as examByCode with the other-revenue table's code and name, so one reader can
// handle either row.
inline const db::Query otherRevenueByCode{
    QStringLiteral("code search: other revenue of a department by code"),
    QStringLiteral("SELECT OtherRevenueID, OtherRevenue, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, "
                   "RateI, Outpatient, FixRate FROM BUILD_FILE..tbCoOtherRevenue "
                   "WHERE OtherRevenueID = ? AND RevenueID = ?"),
    {QStringLiteral("OX001"), QStringLiteral("OX")}};

// Three placeholders: the department, then the same pattern twice, as in examList.
inline const db::Query otherRevenueList{
    QStringLiteral("code search: other revenues of a department by code or name"),
    QStringLiteral("SELECT OtherRevenue, RateA, OtherRevenueID FROM BUILD_FILE..tbCoOtherRevenue "
                   "WHERE RevenueID = ? AND (OtherRevenueID LIKE ? ESCAPE '\\' OR OtherRevenue LIKE ? ESCAPE '\\') "
                   "ORDER BY OtherRevenue, OtherRevenueID"),
    {QStringLiteral("OX"), QStringLiteral("OX%"), QStringLiteral("OX%")}};

// The zip code is compared exactly while the town is a prefix pattern, so the first placeholder
// takes the raw text, such as 1003, and the second a pattern, such as STA%.
inline const db::Query townList{QStringLiteral("code search: towns by zip code or name"),
                                QStringLiteral("SELECT Town, Province, ZipCode FROM BUILD_FILE..tbCoTown "
                                               "WHERE ZipCode = ? OR Town LIKE ? ESCAPE '\\' ORDER BY Town, Province"),
                                {QStringLiteral("1003"), QStringLiteral("STA%")}};

// Sorted by CivilStatusID rather than by the name that is matched.
inline const db::Query civilStatusList{
    QStringLiteral("code search: civil status by name"),
    QStringLiteral("SELECT CivilStatus, CivilStatusID FROM BUILD_FILE..tbCoCivilStatus "
                   "WHERE CivilStatus LIKE ? ESCAPE '\\' ORDER BY CivilStatusID"),
    {QStringLiteral("SI%")}};

// Frequency comes after Dosage here but before the code in dosageList.
inline const db::Query dosageByCode{
    QStringLiteral("code search: dosage by code"),
    QStringLiteral("SELECT DosageID, Dosage, Frequency FROM BUILD_FILE..tbCoDosage WHERE DosageID = ?"),
    {QStringLiteral("BID")}};

// Ordered by code only, unlike the name-ordered lists above.
inline const db::Query dosageList{
    QStringLiteral("code search: dosages by code or name"),
    QStringLiteral("SELECT Dosage, Frequency, DosageID FROM BUILD_FILE..tbCoDosage "
                   "WHERE DosageID LIKE ? ESCAPE '\\' OR Dosage LIKE ? ESCAPE '\\' ORDER BY DosageID"),
    {QStringLiteral("B%"), QStringLiteral("B%")}};

// Holds every statement declared in this namespace, eleven in all.
inline db::Queries all() {
    return {dosageByCode,     dosageList, doctorByCode,    doctorList,     doctorListByName, examByCode,
            examList,         otherRevenueByCode, otherRevenueList, townList, civilStatusList};
}

} // namespace codesearchqueries
