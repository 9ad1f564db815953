#pragma once

#include "platform/db/query.h"

// The in-patient cash picker's statements: the patients of a name and the two cash-basis tests.
namespace cashwalkin::queries {

// Current admissions and open visits of a name: hospital number, ID, last, first, middle name, admission
// date, the doctor's code and name.
inline const QString kCashPatients = QStringLiteral("CLINICAL_AREA..sp_Get_PulmoCashPatient");

inline const db::Query inPatientCredit{
    QStringLiteral("cash picker: the section's credit clearance of an admission"),
    QStringLiteral("SELECT TOP 1 okeyklv FROM patient_data..tbPatient2 WHERE Idnum = ?"),
    {QStringLiteral("250110")}};
inline const db::Query outPatientAccount{
    QStringLiteral("cash picker: whether a visit's account is a number"),
    QStringLiteral("SELECT isnumeric(Accountnum) AS IsNumericAccount FROM patient_data..tbOUtPatient2 "
                   "WHERE Idnum = ?"),
    {QStringLiteral("310207B")}};

inline db::Queries all() {
    return {inPatientCredit, outPatientAccount};
}

inline db::Queries procedures() {
    return {{QStringLiteral("cash picker: patients of a name"), kCashPatients, {QStringLiteral("VILLANUEVA")}}};
}

} // namespace cashwalkin::queries
