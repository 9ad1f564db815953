#pragma once

#include "platform/db/query.h"

#include <QString>

// The in-patient list's statements and the procedures it calls.
namespace listpatient::queries {

// The searches, by patient type: 'I' in-patients, 'W' walk-ins. Each answers the list's seven columns.
inline const QString spInPatients = QStringLiteral("Clinical_Area..sp_pulmoGet_patient");
inline const QString spInPatientsByLastName = QStringLiteral("Clinical_Area..sp_pulmoget_patientbylastname");
inline const QString spInPatientsByFirstName = QStringLiteral("Clinical_Area..sp_pulmoget_patientbyfirstname");
inline const QString spInPatientByIdNum = QStringLiteral("Clinical_Area..sp_pulmoget_patientbyidnum");
inline const QString spInPatientByHospNum = QStringLiteral("Clinical_Area..sp_pulmoget_patientbyhospnum");
inline const QString spWalkIns = QStringLiteral("Clinical_Area..sp_PulmoGet_Patient");
inline const QString spWalkInsByLastName = QStringLiteral("Clinical_Area..sp_PulmoGet_Patientbylastname");
inline const QString spWalkInsByFirstName = QStringLiteral("Clinical_Area..get_Pulmopatientbyfirstname");
inline const QString spWalkInByIdNum = QStringLiteral("Clinical_Area..sp_PulmoGet_patientbyidnum");
inline const QString spWalkInByHospNum = QStringLiteral("Clinical_Area..sp_PulmoGet_Patientbyhospnum");

// Process of a walk-in, and the two cash buttons.
inline const QString spSearchCashPatient = QStringLiteral("Clinical_Area..sp_searchcashpatient");
inline const QString spCashLink = QStringLiteral("Clinical_Area..sp_nucashlink");
inline const QString spCashInPatients = QStringLiteral("Clinical_Area..get_cashinpatient");

// The section's discharge clearance of an admission.
inline const db::Query clearance{
    QStringLiteral("in-patient list: discharge clearance"),
    QStringLiteral("SELECT PAClearDate FROM STATION..tbNurseDischargeNotice WHERE IdNum = ?"),
    {QStringLiteral("250112")}};

// The late-charge flag of an admission (a number of digits) and of a visit (any other number): the gate of
// the late-charge road.
inline const db::Query admissionLateCharges{
    QStringLiteral("late charges of an admission"),
    QStringLiteral("SELECT LateCharges FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"),
    {QStringLiteral("250111")}};
inline const db::Query visitLateCharges{
    QStringLiteral("late charges of a visit"),
    QStringLiteral("SELECT LateCharges FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ?"),
    {QStringLiteral("309950B")}};

// Whether a billed admission's account was placed under cash basis (the late-charge gate asks it as the
// in-patient list does): account basis and credit status as the list's procedure reads them.
inline const db::Query admissionCashBasis{
    QStringLiteral("late charges: the admission's cash basis"),
    QStringLiteral("SELECT CASE WHEN COALESCE(p.AccountNum, p.HospNum) = p.HospNum THEN 'Cash Basis' ELSE "
                   "'Charge Basis' END AS AccountBasis, CASE WHEN COALESCE(p2.Askcashbasis, 0) = 1 AND "
                   "COALESCE(p2.okeyklv, 0) = 0 THEN 'Not Okey' ELSE 'Okey' END AS CreditStatus FROM "
                   "PATIENT_DATA..tbPatient p LEFT JOIN PATIENT_DATA..tbPatient2 p2 ON p2.IdNum = p.IdNum WHERE "
                   "p.IdNum = ?"),
    {QStringLiteral("250111")}};

// A charge's gate and every step that changes what it reads (the section's clearing; billing's closing of
// the bill, credit's cash-basis hold, another department's update of the row) take the rows the gate reads
// first, inside their transactions: on the server the second waits for the first's commit and then reads
// what it did. An admission's are its row and its account's (the cash basis lives there, which credit
// writes alone), held in one statement.
inline const db::Query admissionHeld{
    QStringLiteral("charge gates: the admission held"),
    QStringLiteral("SELECT p.IdNum, (SELECT a.IdNum FROM PATIENT_DATA..tbPatient2 a WHERE a.IdNum = p.IdNum FOR "
                   "UPDATE) AS AccountIdNum FROM PATIENT_DATA..tbPatient p WHERE p.IdNum = ? FOR UPDATE"),
    {QStringLiteral("250112")}};
inline const db::Query visitHeld{
    QStringLiteral("charge gates: the visit held"),
    QStringLiteral("SELECT IdNum FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ? FOR UPDATE"),
    {QStringLiteral("310202B")}};
// A charge save's own holds of the same rows: shared, so that saves of one patient at several workstations
// go on side by side (none of them writes the rows), while a step that writes them waits for every save
// that holds them, and each save for such a step.
inline const db::Query admissionHeldForCharges{
    QStringLiteral("charge gates: the admission held for charges"),
    QStringLiteral("SELECT p.IdNum, (SELECT a.IdNum FROM PATIENT_DATA..tbPatient2 a WHERE a.IdNum = p.IdNum FOR "
                   "SHARE) AS AccountIdNum FROM PATIENT_DATA..tbPatient p WHERE p.IdNum = ? FOR SHARE"),
    {QStringLiteral("250112")}};
inline const db::Query visitHeldForCharges{
    QStringLiteral("charge gates: the visit held for charges"),
    QStringLiteral("SELECT IdNum FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ? FOR SHARE"),
    {QStringLiteral("310202B")}};

// How many in-patients a search matches when its answer fills the list: every admission under way, or
// those whose last name begins with a text (its range: the text and the text followed by the last
// character there is). The name only filters the admissions under way, as in the list itself: a few
// hundred on the largest hospital, where a common name has tens of thousands of patients. Sought through
// the name's index, the count's one plan for any values (the statement is prepared on a server) walked
// every patient of a common name.
inline const db::Query countInPatients{
    QStringLiteral("in-patient list: count of every in-patient"),
    QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m "
                   "ON m.HospNum = p.HospNum WHERE p.DcrDate IS NULL"),
    {}};
inline const db::Query countInPatientsByLastName{
    QStringLiteral("in-patient list: count of in-patients by last name"),
    QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m "
                   "ON m.HospNum = p.HospNum WHERE p.DcrDate IS NULL AND COALESCE(m.LastName, '') >= ? "
                   "AND COALESCE(m.LastName, '') < ?"),
    {QStringLiteral("DELA CRUZ"), QStringLiteral("DELA CRUZ") + QString::fromUcs4(U"\U0010FFFF")}};

inline db::Queries all() {
    return {clearance,
            admissionLateCharges,
            visitLateCharges,
            admissionCashBasis,
            admissionHeld,
            visitHeld,
            admissionHeldForCharges,
            visitHeldForCharges,
            countInPatients,
            countInPatientsByLastName};
}

} // namespace listpatient::queries
