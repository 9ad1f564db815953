/*
 * Turns the in-patient list's choices (patient type, search field, typed text) into the stored
 * procedure to run, an optional count statement, and the yes/no rules the list applies to a chosen
 * row. Only "In-Patient" and "Walk-In" are known types; they map to the codes "I" and "W", and
 * every procedure call gets that code as its first value. searchCall and countCall do not depend
 * on each other, and each gives no value where it has nothing to run.
 */
#include "patients/frmlistpatientrules.h"

#include "patients/frmlistpatientqueries.h"

namespace listpatient {

std::optional<ProcedureCall> searchCall(const QString& patientType, const QString& searchBy, const QString& text) {
    QString type;
    if (patientType == u"In-Patient")
        type = QStringLiteral("I");
    else if (patientType == u"Walk-In")
        type = QStringLiteral("W");
    else
        return std::nullopt;
    const bool walkIn = type == u"W";
    // An empty text lists every patient of the type, whatever the search field says.
    if (text.isEmpty())
        return ProcedureCall{walkIn ? queries::spWalkIns : queries::spInPatients, {type}};
    if (searchBy == u"Last Name") {
        // Example: "DELA CRUZ,JUAN" has its comma at index 9, so the first-name procedure gets
        // "DELA CRUZ" and "JUAN".
        const qsizetype comma = text.indexOf(u',');
        if (comma < 0)
            return ProcedureCall{walkIn ? queries::spWalkInsByLastName : queries::spInPatientsByLastName, {type, text}};
        // Both halves as typed: a blank after the comma stays at the front of the first name.
        return ProcedureCall{walkIn ? queries::spWalkInsByFirstName : queries::spInPatientsByFirstName,
                             {type, text.left(comma), text.mid(comma + 1)}};
    }
    if (searchBy == u"Admission No.")
        return ProcedureCall{walkIn ? queries::spWalkInByIdNum : queries::spInPatientByIdNum, {type, text}};
    if (searchBy == u"Hospital No.")
        return ProcedureCall{walkIn ? queries::spWalkInByHospNum : queries::spInPatientByHospNum, {type, text}};
    // Any other search field with text gives no call.
    return std::nullopt;
}

std::optional<CountCall> countCall(const QString& patientType, const QString& searchBy, const QString& text) {
    if (patientType != u"In-Patient")
        return std::nullopt;
    if (text.isEmpty())
        return CountCall{queries::countInPatients, {}};
    // Other search fields, and a last name typed with a comma, have no count.
    if (searchBy != u"Last Name" || text.contains(u','))
        return std::nullopt;
    // The last name as a prefix: every name from the text up to the text followed by the last character.
    const QString last = text.trimmed();
    // The text is trimmed here, unlike in searchCall; U+10FFFF is the highest code point, so the
    // two values are the low and high ends of the prefix range.
    return CountCall{queries::countInPatientsByLastName, {last, last + QString::fromUcs4(U"\U0010FFFF")}};
}

bool isNotOkey(const QString& creditStatus) {
    // Blanks around the status are ignored, but the comparison is case-sensitive.
    return creditStatus.trimmed() == u"Not Okey";
}

bool cashBasisRefused(bool allowChargeCashBasis, bool allowUnrestrictedValidation, const QString& row1Admission,
                      const QString& accountBasis, const QString& creditStatus) {
    // Nothing is refused when charging on cash basis is allowed or the list has no first row.
    if (allowChargeCashBasis || row1Admission.isEmpty())
        return false;
    // With unrestricted validation, only a "Charge Basis" account (after trimming) goes on to the
    // credit check; without it, every account does.
    if (allowUnrestrictedValidation) {
        const QString basis = accountBasis.trimmed();
        if (basis != u"Charge Basis")
            return false; // "Cash Basis" and any other value pass at once
    }
    return isNotOkey(creditStatus);
}

// A null value, or one that is only blanks, counts as not cleared.
bool clearedInDepartment(const QVariant& clearDate) {
    return !clearDate.isNull() && !clearDate.toString().trimmed().isEmpty();
}

} // namespace listpatient
