#pragma once

#include "platform/db/query.h"

// The request entry's statements: the patient's account tests and the procedure each line is sent
// through (the stock on hand is modGlobals::GetOnHand's).
namespace supplyrequest::queries {

// One line to the nursing station's log book (25 values for the pharmacy, 22 for the central supply).
inline const QString kAppendLine = QStringLiteral("STATION..Nurse_AppendNurseLogBook");

// The admission's account flags: cash basis and the pharmacy and central-supply account states.
inline const db::Query confinedAccount{
    QStringLiteral("supply request: a confined patient's account"),
    QStringLiteral("SELECT Askcashbasis, okeyklv, okeycs FROM PATIENT_DATA..tbPatient2 WHERE IdNum = ?"),
    {QStringLiteral("250101")}};
// A visit's cash basis.
inline const db::Query outPatientAccount{
    QStringLiteral("supply request: an out-patient's cash basis"),
    QStringLiteral("SELECT AskCashbasis FROM PATIENT_DATA..tbPatient2 WHERE IdNum = ?"),
    {QStringLiteral("250101")}};
// A visit's registration state.
inline const db::Query registration{
    QStringLiteral("supply request: a visit's registration"),
    QStringLiteral("SELECT OPDStatus FROM PATIENT_DATA..tbOutPatient WHERE IDNum = ?"),
    {QStringLiteral("310201B")}};
// A visit's bill and registration, as the save reads them again.
inline const db::Query visitGates{
    QStringLiteral("supply request: a visit's bill and registration"),
    QStringLiteral("SELECT BillingDate, OPDStatus FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ?"),
    {QStringLiteral("310201B")}};
// The account flags as the save reads them again, the row held until the save ends: credit's cash-basis
// hold and the pharmacy account's closing write this row.
inline const db::Query accountHeld{
    QStringLiteral("supply request: the account's flags held"),
    QStringLiteral("SELECT Askcashbasis, okeyklv FROM PATIENT_DATA..tbPatient2 WHERE IdNum = ? FOR UPDATE"),
    {QStringLiteral("250101")}};
inline db::Queries all() {
    return {confinedAccount, outPatientAccount, registration, visitGates, accountHeld};
}

} // namespace supplyrequest::queries
