#pragma once

#include "platform/db/query.h"

#include <QString>

// The older walk-in entry's procedure (the radiology unit's walk-in register); the numbering's statements are
// walk-in registration's own (walkinqueries.h).
namespace olderwalkin::queries {

// The same values in the same order as walk-in registration's procedure.
inline const QString spAddCashPatient = QStringLiteral("radiology..sp_nucaddcashpatient");

inline db::Queries all() {
    return {};
}

} // namespace olderwalkin::queries
