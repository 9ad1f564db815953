#pragma once

#include "platform/db/query.h"

// The code picker runs its caller's query; these are the ones the program gives it.
namespace search::queries {

// The revenue codes whose description starts with the search text: a kind ("0") and the text.
inline const QString SearchRevenue = QStringLiteral("CLINICAL_AREA..spPulmo_SearchRevenue");

inline db::Queries all() {
    return {};
}

} // namespace search::queries
