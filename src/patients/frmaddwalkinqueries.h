#pragma once

#include "platform/db/query.h"

#include <QString>

// Walk-in registration's procedure; the numbering's statements are walk-in registration's own
// (walkinqueries.h).
namespace addwalkin::queries {

// Mode, number, last, first and middle names, house/street, barangay, zip code, sex, birth date, civil
// status, age.
inline const QString spAddCashPatient = QStringLiteral("CLINICAL_AREA..sp_Pulmoaddcashpatient");

inline db::Queries all() {
    return {};
}

} // namespace addwalkin::queries
