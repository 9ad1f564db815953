/*
 * Names the procedures and statements that the modGlobals look-ups run. Each db::Query carries a
 * description, its SQL with ? markers bound in order, and one value for each marker. companyMarkup
 * unions the open admission (Part 0, in-patient markup) with the open visit (Part 1, out-patient
 * markup) and orders by Part. The caller, which reads the first row, therefore gets the admission
 * when both are open. all() gathers the db::Query statements only.
 */
#pragma once

#include "platform/db/query.h"

// The charging look-ups of modGlobals: their statements and the procedures they call.
namespace modglobalsqueries {

// Procedure names called with their values as arguments, not SQL text; all() leaves them out.
inline const QString kPatientType = QStringLiteral("STATION..sp_Nurse_Get_PatientType");
inline const QString kRoomClassification = QStringLiteral("STATION..sp_Nurse_Get_RoomClassification");
inline const QString kHemodialysisClassified = QStringLiteral("Hemodialysis..CheckClassificationType");
inline const QString kValidPHICPatient = QStringLiteral("Station..CheckIfValidPHICPatient");
inline const QString kPNFListed = QStringLiteral("Station..CheckIfPNF");

// The admission's extension: its type ('9' special, 'JC' foundation) and the cash-basis hold.
inline const db::Query admissionExtension{
    QStringLiteral("charging look-ups: admission type and cash-basis hold"),
    QStringLiteral("SELECT COALESCE(AdmissionTypeID, '') AS AdmissionType, Askcashbasis "
                   "FROM Patient_Data..tbPatient2 WHERE IdNum = ?"),
    {QStringLiteral("250109")}};

// An out-patient visit as the pricing asks about it: its accounts, emergency-room number, foundation flag
// and charge plan.
inline const db::Query visit{
    QStringLiteral("charging look-ups: out-patient visit"),
    QStringLiteral(
        "SELECT HospNum, AccountNum, ERNum, Velanto, HosPlan FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ?"),
    {QStringLiteral("310203B")}};

// COALESCE turns a null OnHand into 0; a missing row is covered by the reset in GetOnHand.
inline const db::Query onHand{
    QStringLiteral("charging look-ups: stock on hand at a location"),
    QStringLiteral("SELECT COALESCE(OnHand, 0) AS Onhand FROM INVENTORY..tbinvent WHERE ItemID = ? AND LocationID = ?"),
    {QStringLiteral("10001"), QStringLiteral("20")}};

// A SELECT without FROM gives exactly one row, so IsHmo is always read. It is compared with "Y"
// exactly.
inline const db::Query isHMO{QStringLiteral("charging look-ups: HMO patient"),
                             QStringLiteral("SELECT Clinical_Area.dbo.fn_IsHMO(?) AS IsHmo"),
                             {QStringLiteral("250103")}};

// With no WHERE, whichever row comes first is the one read.
inline const db::Query hmoSocializedPricing{
    QStringLiteral("charging look-ups: HMO socialized-pricing setting"),
    QStringLiteral("SELECT AllowHMOSocializedPricing FROM Clinical_area..tbHospitalInfo"),
    {}};

// The admission's row first when an admission and a visit share the number.
inline const db::Query companyMarkup{
    QStringLiteral("charging look-ups: account and company markup of an open admission or visit"),
    QStringLiteral("SELECT A.IdNum, A.AccountNum, COALESCE(B.MarkupIn, 0) AS Mark, 0 AS Part "
                   "FROM PATIENT_DATA..tbPatient A "
                   "LEFT JOIN BUILD_FILE..tbCoCompany B ON A.AccountNum = B.AccountNum "
                   "WHERE A.IdNum = ? AND A.DcrDate IS NULL "
                   "UNION ALL "
                   "SELECT A.IdNum, A.AccountNum, COALESCE(B.MarkupOut, 0) AS Mark, 1 AS Part "
                   "FROM PATIENT_DATA..tbOutPatient A "
                   "LEFT JOIN BUILD_FILE..tbCoCompany B ON A.AccountNum = B.AccountNum "
                   "WHERE A.IdNum = ? AND A.DcrDate IS NULL "
                   "ORDER BY Part"),
    {QStringLiteral("250103"), QStringLiteral("250103")}};

// The key is fixed in the text, so the statement takes no values. A null KeyValue becomes 0 and
// reads as false.
inline const db::Query socializedPricingSwitch{
    QStringLiteral("charging look-ups: inventory socialized-pricing switch"),
    QStringLiteral("SELECT COALESCE(KeyValue, 0) AS KeyValue FROM INVENTORY..tbInvSwitch WHERE IDKey = '89'"),
    {}};

// The bare procedure names above are not included.
inline db::Queries all() {
    return {admissionExtension, visit, onHand, isHMO, hmoSocializedPricing, companyMarkup, socializedPricingSwitch};
}

} // namespace modglobalsqueries
