#pragma once

#include "platform/db/query.h"

// The nurse communications list's statements: all are the hospital's procedures (the pending list, a
// visit's check, the printed and recognized marks and the revocation).
namespace frmcommunicationqueries {

// The section's pending nurse requests, one row per request (columns read by position).
inline const QString kCommunication = QStringLiteral("Clinical_Area..sp_pulmoCommunication");
// An out-patient's visit, only tested for a row.
inline const QString kSearchOutPatient = QStringLiteral("Clinical_Area..sp_pulmosearchoutpatient");
// The print of a patient's request forms: patient ID.
inline const QString kSavePrinted = QStringLiteral("CLINICAL_AREA..sp_PulmoSavePrinted");
// The print of another doctor's order that the section recognizes: patient ID.
inline const QString kSavePrintedRecognize = QStringLiteral("CLINICAL_AREA..sp_PulmoSavePrinted_Recognize");
// The revocation of a nurse request: request code, patient ID; answers how many rows it revoked (Revoked).
inline const QString kRevokeNurseRequest = QStringLiteral("CLINICAL_AREA..spPulmo_RevokeNurseRequest");

inline db::Queries all() {
    return {};
}

// The procedures, with demo values.
inline db::Queries procedures() {
    return {
        {QStringLiteral("nurse list: the pending requests"), kCommunication, {}},
        {QStringLiteral("nurse list: an out-patient's visit"), kSearchOutPatient, {QStringLiteral("310203B")}},
        {QStringLiteral("nurse list: request form printed"), kSavePrinted, {QStringLiteral("250102")}},
        {QStringLiteral("nurse list: other doctor's order recognized"),
         kSavePrintedRecognize,
         {QStringLiteral("250109")}},
        {QStringLiteral("nurse list: request revoked"),
         kRevokeNurseRequest,
         {QStringLiteral("NR-24017"), QStringLiteral("250102"), QStringLiteral("1001")}},
    };
}

} // namespace frmcommunicationqueries
