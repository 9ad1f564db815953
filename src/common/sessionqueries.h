#pragma once

#include "platform/db/query.h"

// The statements of the session's shared services: the hospital settings read at start-up, the click
// trail and the access-right check.
namespace sessionqueries {

inline const QString kSaveUserLogs = QStringLiteral("Clinical_Area..spSaveUserLogs");
inline const QString kSavedUserRights = QStringLiteral("CLINICAL_AREA..spPulmo_GetSavedUserRights");
inline const QString kLogUserUpdate = QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate");

inline const db::Query HospitalRow{
    QStringLiteral("settings: the hospital row with the server's clock"),
    QStringLiteral("SELECT Company, Address1, Title, TinNo, MtsServerName, ClientName, IsAllowWalkInEntry, "
                   "ByGeneric, OPDPassword, getdate() AS ServerDate FROM PATIENT_DATA..tbHospitalInfo"),
    {}};

inline const db::Query SectionSettings{
    QStringLiteral("settings: the section's row"),
    QStringLiteral("SELECT IsMarkup, IsVelanto, IsAllowValidate, IsAllowBonzi, IsAllowMarkup, HolidayRate, "
                   "IsHolidayRate, IsInterNationalRate, IsAllowChargeCashBasis, isAllowERRate, isAllowICURate, "
                   "isAllowHMORate, AllowZeroOnHand, IsAllowAssessmentRateG, AllowHMOSocializedPricing, "
                   "IsAllowHMOPriceToAllPatients, IsCommunicationButtonEnable, IsAllowPostToCash, ActivatePNF, "
                   "isForBIR, AllowHospitalASocializedPricing, AllowUnrestrictedValidation FROM "
                   "Clinical_area..tbHospitalInfo"),
    {}};

// Appends in one statement to this program's own open row (by its sequence number): another program of
// the same employee keeps its own row and its own trail.
inline const db::Query TrailAppend{
    QStringLiteral("click trail: append to the open log-in row"),
    QStringLiteral("UPDATE Clinical_Area..tbKLV_UserLogin SET Remarks = CONCAT(Remarks, ?) "
                   "WHERE logsequence = ? AND EmployeeID = ? AND LogOutDate IS NULL"),
    {QStringLiteral("Click Save; "), 1, QStringLiteral("1001")}};

inline const db::Query RightGranted{
    QStringLiteral("access check: the right granted"),
    QStringLiteral("SELECT EmployeeID, RightsID FROM CLINICAL_AREA..tbPulmoDumpUserRights WHERE RightsID = ? AND "
                   "EmployeeID = ?"),
    {QStringLiteral("6"), QStringLiteral("1001")}};

// The rights a user's row holds, as the user-rights window saved them ("|1|3|16", and the older one-right
// form): read inside an action's transaction, where the check's work table would hold the user's rows
// until the commit and make the same user's save at another workstation wait.
inline const db::Query SavedRights{
    QStringLiteral("access check inside an action: the user's saved rights"),
    QStringLiteral("SELECT EmployeeRights, RightsID FROM CLINICAL_AREA..tbPulmoUserRights WHERE EmployeeID = ?"),
    {QStringLiteral("1001")}};

inline db::Queries all() {
    return {HospitalRow, SectionSettings, TrailAppend, RightGranted, SavedRights};
}

} // namespace sessionqueries
