#pragma once

#include "platform/db/query.h"

// The patient ledger's procedure (the report soa_departmental.rpt selects the rest). Example values come
// from the demo data set.
namespace patientledger::queries {

inline const QString kRegisteredOutPatients = QStringLiteral("Clinical_area..sp_Search_SubRegisteredOPD");

inline db::Queries all() {
    return {};
}

inline db::Queries procedures() {
    return {{QStringLiteral("registered out-patients"), kRegisteredOutPatients, {QStringLiteral("SORIANO")}}};
}

} // namespace patientledger::queries
