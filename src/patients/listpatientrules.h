#pragma once

#include "patients/picklists.h"

#include <optional>

// The rules of the in-patient list, without its window.
namespace listpatient {

// The procedure a search runs for the patient type, the search field and the text; no value for a type or
// field the list does not know.
std::optional<ProcedureCall> searchCall(const QString& patientType, const QString& searchBy, const QString& text);

// True when a row's credit status marks a patient placed under cash basis.
bool isNotOkey(const QString& creditStatus);

// The cash-basis guard of Process: true refuses the chosen row. row1Admission is the admission number of
// the list's first row (an empty list is not guarded).
bool cashBasisRefused(bool allowChargeCashBasis, bool allowUnrestrictedValidation, const QString& row1Admission,
                      const QString& accountBasis, const QString& creditStatus);

// True when the section has already cleared the admission for discharge.
bool IsClearedInDepartment(const QString& idNum);

} // namespace listpatient
