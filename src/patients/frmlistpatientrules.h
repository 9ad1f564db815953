#pragma once

#include "patients/patientlist.h"
#include "platform/db/query.h"

#include <optional>

// The rules of the in-patient list, without its window.
namespace listpatient {

// The procedure a search runs for the patient type, the search field and the text; no value for a type or
// field the list does not know.
std::optional<ProcedureCall> searchCall(const QString& patientType, const QString& searchBy, const QString& text);

// The statement that counts every patient a search matches, with its values, where there is one (every
// in-patient, in-patients by last name); the list runs it only when the answer fills the list.
struct CountCall {
    db::Query query;
    QVariantList values;
};
std::optional<CountCall> countCall(const QString& patientType, const QString& searchBy, const QString& text);

// True when a row's credit status marks a patient placed under cash basis.
bool isNotOkey(const QString& creditStatus);

// The cash-basis guard of Process: true refuses the chosen row. row1Admission is the admission number of
// the list's first row (an empty list is not guarded).
bool cashBasisRefused(bool allowChargeCashBasis, bool allowUnrestrictedValidation, const QString& row1Admission,
                      const QString& accountBasis, const QString& creditStatus);

// True when the discharge notice's clearance date (the first notice of the admission) says the section has
// cleared the patient.
bool clearedInDepartment(const QVariant& clearDate);

} // namespace listpatient
