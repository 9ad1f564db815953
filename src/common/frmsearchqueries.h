#pragma once

#include "platform/db/query.h"

// The code picker runs its caller's query; these are the ones the program gives it.
namespace search::queries {

// The revenue codes whose description starts with the search text: a kind ("0") and the text.
inline const QString SearchRevenue = QStringLiteral("CLINICAL_AREA..spPulmo_SearchRevenue");

inline db::Queries all() {
    return {};
}

// The procedures the picker runs, with the values a search sends.
inline db::Queries procedures() {
    return {{QStringLiteral("code picker: revenue codes by description"),
             SearchRevenue,
             {QStringLiteral("0"), QStringLiteral("P")}}};
}

} // namespace search::queries
