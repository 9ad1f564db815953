#pragma once

#include "platform/db/query.h"

#include <QString>

// The procedures the two patient pick lists call; each takes the current-registration flag, the search type
// ("0" last name, "1" admission #) and the trimmed search text. The lists run no statement of their own.
namespace picklists::queries {

inline const QString spRegisteredOPD = QStringLiteral("Clinical_Area..spGlobal_RegisteredOPD");
inline const QString spRegularPatients = QStringLiteral("Clinical_Area..spGlobal_RegularPatients");
inline const QString spCashPatients = QStringLiteral("RADIOLOGY..spGlobal_CashPatients");

inline db::Queries all() {
    return {};
}

} // namespace picklists::queries
