#pragma once

#include "platform/db/query.h"

// The discharge notices' and the clearing's procedures. Example values come from the demo data set
// (admission 250111 has a waiting notice).
namespace discharge::queries {

inline const QString kNotices = QStringLiteral("CLINICAL_AREA..sp_Pulmo_LoadDischargeNotice");
inline const QString kPendingRequests = QStringLiteral("RADIOLOGY..spRadio_PendingRequestPatient");
inline const QString kNotice = QStringLiteral("CLINICAL_AREA..sp_Pulmo_LoadDischargeNoticePatient");
inline const QString kClear = QStringLiteral("Clinical_Area..sp_Pulmo_ClearPatientForDischarge");

inline db::Queries all() {
    return {};
}

// The procedures the two windows call, with the values they send.
inline db::Queries procedures() {
    return {{QStringLiteral("discharge notices"), kNotices, {}},
            {QStringLiteral("pending requests of an admission"), kPendingRequests, {"250113", "PA"}},
            {QStringLiteral("one discharge notice"), kNotice, {"250111"}},
            {QStringLiteral("the clearing"), kClear, {"250111", "1001", "NO PENDING REQUESTS"}}};
}

} // namespace discharge::queries
