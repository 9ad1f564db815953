#pragma once

#include "platform/db/query.h"

#include <QString>

// The procedures the out-patient display list calls; it runs no statement of its own.
namespace displaylist::queries {

// The search, by the list's mode: 1 registered out-patients, 3 cash patients.
inline const QString spSearchSubRegisteredOPD = QStringLiteral("CLINICAL_AREA..sp_Search_SubRegisteredOPD");
inline const QString spSearchCashPatient = QStringLiteral("CLINICAL_AREA..sp_SearchCashPatient");
// The chosen patient's full record, for the hand-over.
inline const QString spSearchFullRegisteredOPD = QStringLiteral("CLINICAL_AREA..sp_Search_FullRegisteredOPD");
inline const QString spSearchFullCashPatient = QStringLiteral("CLINICAL_AREA..sp_pulmoSearch_FullCashPatient");

inline db::Queries all() {
    return {};
}

} // namespace displaylist::queries
