#pragma once

#include "platform/db/query.h"

// The older patient ledger's procedure: the ledger it prepares for the report KLVLedger.rpt. Example values
// come from the demo data set.
namespace olderledger::queries {

inline const QString kLedger = QStringLiteral("Clinical_Area..spPulmo_Ledger");

inline db::Queries all() {
    return {};
}

inline db::Queries procedures() {
    return {{QStringLiteral("the ledger of an admission"), kLedger, {"I", "250106", "PA", "1001"}}};
}

} // namespace olderledger::queries
