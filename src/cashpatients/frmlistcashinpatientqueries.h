#pragma once

#include "platform/db/query.h"

// The list of in-patients under cash basis: the in-patients whose paid assessment waits to be requested.
namespace cashinpatient::queries {

// 0 receipt number, 1 admission number, 2 patient, 3 amount paid, 4 date paid.
inline const QString kCashInPatients = QStringLiteral("Clinical_Area..sp_pulmoget_cashinpatient");

inline db::Queries procedures() {
    return {{QStringLiteral("in-patients under cash basis"), kCashInPatients, {}}};
}

} // namespace cashinpatient::queries
