/*
 * Builds the older ledger's report field values from a patient record, and turns a key typed in
 * the patient-type list into that type.
 */
#include "chargeslips/frmledgerrules.h"

namespace olderledger {

// Parts are joined with fixed separators whatever they hold. An empty middle name leaves a
// trailing space ("Last, First "), and an empty barangay leaves "Street, ". TIN is always empty.
QList<QPair<QString, QString>> parameterValues(const suite::RadioPatientRecord& p, bool inPatient,
                                               const QString& hospital, const QString& address,
                                               const QString& userId) {
    return {{QStringLiteral("PATIENT"), p.LastName + QStringLiteral(", ") + p.FirstName + u' ' + p.MiddleName},
            {QStringLiteral("ADDRESS1"), p.HouseStreet + QStringLiteral(", ") + p.Barangay},
            {QStringLiteral("ADDRESS2"), p.Town + QStringLiteral(", ") + p.Province},
            {QStringLiteral("ACCTNO"), p.AccountNum},
            {QStringLiteral("COMPANY"), p.Company},
            {QStringLiteral("ADMISSION"), p.IdNumber},
            {QStringLiteral("HOSPITALNO"), p.HospitalNumber},
            {QStringLiteral("ROOM"), inPatient ? p.RoomID : QStringLiteral("OP")},
            {QStringLiteral("ADMITTED"), p.AdmDate},
            {QStringLiteral("ADMITTEDTIME"), p.AdmTime},
            {QStringLiteral("DISCHARGED"), p.DcrDate},
            {QStringLiteral("DISCHARGEDTIME"), p.DcrTime},
            {QStringLiteral("HOSPITAL"), hospital},
            {QStringLiteral("ADDRESS"), address},
            {QStringLiteral("TIN"), QString()},
            {QStringLiteral("TITLE"), QStringLiteral("Patient's KLV Ledger")},
            {QStringLiteral("USERID"), userId}};
}

QString patientCodeOfKey(QChar key) {
    switch (key.toUpper().unicode()) {
    case u'I':
        return QStringLiteral("Inpatient");
    case u'O':
        return QStringLiteral("Outpatient");
    default:
        return QString();
    }
}

} // namespace olderledger
