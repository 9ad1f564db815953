#pragma once

#include <QString>
#include <QVariantList>

#include "platform/db/query.h"

// The charge-slip reprint's procedures. Example values come from the demo data set (admission 250101 and
// its charge slip C1250PA).
namespace reprinting::queries {

inline const QString kInPatientSlips = QStringLiteral("CLINICAL_AREA..sp_pulmo_getchargeslip");
inline const QString kOutPatientSlips = QStringLiteral("CLINICAL_AREA..sp_Pulmo_GetChargeSlip");
inline const QString kRegisteredOutPatients = QStringLiteral("CLINICAL_AREA..sp_Search_SubRegisteredOPD");
inline const QString kSlipLines = QStringLiteral("CLINICAL_AREA..sp_pulmo_getchargeslipbyrefnum");
inline const QString kSaveSlipLine = QStringLiteral("Clinical_Area..sp_pulmosavechargeslip");

inline db::Queries all() {
    return {};
}

// The procedures the window calls, with the values it sends.
inline db::Queries procedures() {
    return {{QStringLiteral("an admission's charge slips"), kInPatientSlips, {QStringLiteral("250101")}},
            {QStringLiteral("a visit's charge slips"), kOutPatientSlips, {QStringLiteral("310202B")}},
            {QStringLiteral("registered out-patients"), kRegisteredOutPatients, {QStringLiteral("SORIANO")}},
            {QStringLiteral("a charge slip's lines"), kSlipLines, {QStringLiteral("C1250PA")}},
            {QStringLiteral("a reprinted line"),
             kSaveSlipLine,
             {"PA001", "ARTERIAL BLOOD GAS (ABG) ", 1.0, 1450.0, "", "0f8fad5b-d9cb-469f-a165-70867728950e"}}};
}

} // namespace reprinting::queries
