/*
 * Search and credit rules of the patient list: searchCall picks a stored procedure and its
 * arguments from the patient type, search kind and typed text, the credit helpers test status
 * texts, and IsClearedInDepartment reads the discharge notice on the user's connection.
 */
#include "patients/listpatientrules.h"

#include "common/connections.h"

namespace listpatient {

std::optional<ProcedureCall> searchCall(const QString& patientType, const QString& searchBy, const QString& text) {
    QString type;
    // Only "In-Patient" and "Walk-In" map to a type code; any other patient type gives no call.
    if (patientType == u"In-Patient")
        type = QStringLiteral("I");
    else if (patientType == u"Walk-In")
        type = QStringLiteral("W");
    else
        return std::nullopt;
    const bool walkIn = type == u"W";
    // Empty text lists every patient of the type, with the type code as the only argument.
    if (text.isEmpty())
        return ProcedureCall{walkIn ? QStringLiteral("Clinical_Area..sp_PulmoGet_Patient")
                                    : QStringLiteral("Clinical_Area..sp_pulmoGet_patient"),
                             {type}};
    if (searchBy == u"Last Name") {
        // Only the first comma splits: "CRUZ,ANA,B" sends "CRUZ" and "ANA,B".
        const qsizetype comma = text.indexOf(u',');
        if (comma < 0)
            return ProcedureCall{walkIn ? QStringLiteral("Clinical_Area..sp_PulmoGet_Patientbylastname")
                                        : QStringLiteral("Clinical_Area..sp_pulmoget_patientbylastname"),
                                 {type, text}};
        // Both halves as typed: a blank after the comma stays at the front of the first name.
        return ProcedureCall{walkIn ? QStringLiteral("Clinical_Area..get_Pulmopatientbyfirstname")
                                    : QStringLiteral("Clinical_Area..sp_pulmoget_patientbyfirstname"),
                             {type, text.left(comma), text.mid(comma + 1)}};
    }
    if (searchBy == u"Admission No.")
        return ProcedureCall{walkIn ? QStringLiteral("Clinical_Area..sp_PulmoGet_patientbyidnum")
                                    : QStringLiteral("Clinical_Area..sp_pulmoget_patientbyidnum"),
                             {type, text}};
    if (searchBy == u"Hospital No.")
        return ProcedureCall{walkIn ? QStringLiteral("Clinical_Area..sp_PulmoGet_Patientbyhospnum")
                                    : QStringLiteral("Clinical_Area..sp_pulmoget_patientbyhospnum"),
                             {type, text}};
    // A search kind that none of the above match gives no call, even with text typed.
    return std::nullopt;
}

bool isNotOkey(const QString& creditStatus) {
    return creditStatus.trimmed() == u"Not Okey";
}

bool cashBasisRefused(bool allowChargeCashBasis, bool allowUnrestrictedValidation, const QString& row1Admission,
                      const QString& accountBasis, const QString& creditStatus) {
    // Never refused when charging cash-basis patients is allowed or row 1 has no admission number.
    // With unrestricted validation, only a charge-basis account goes on to the credit check;
    // without it, every account does. Example: no cash-basis right, unrestricted validation, basis
    // " Charge Basis " and status "Not Okey" give true.
    if (allowChargeCashBasis || row1Admission.isEmpty())
        return false;
    if (allowUnrestrictedValidation) {
        const QString basis = accountBasis.trimmed();
        if (basis != u"Charge Basis")
            return false; // "Cash Basis" and any other value pass at once
    }
    return creditStatus.trimmed() == u"Not Okey";
}

bool IsClearedInDepartment(const QString& idNum) {
    const db::Recordset rs = common::userConnection().open(
        QStringLiteral("SELECT PAClearDate FROM STATION..tbNurseDischargeNotice WHERE IdNum = ?"), {idNum});
    // True only when a notice row exists for the admission and its PAClearDate is not blank once
    // trimmed.
    return !rs.eof() && !rs.text(QStringLiteral("PAClearDate")).trimmed().isEmpty();
}

} // namespace listpatient
