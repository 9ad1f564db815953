#pragma once

#include "platform/db/query.h"

// The billed-patient search's procedure. Example values come from the demo data set.
namespace receivablesearch::queries {

inline const QString kBilledPatients = QStringLiteral("RADIOLOGY..spGlobal_BilledPatients");

// The late-charge gate's statements are the charge gates' (patients/chargegates.h): the save reads the flag
// again.

inline db::Queries procedures() {
    return {{QStringLiteral("billed patients by name"), kBilledPatients, {QStringLiteral("CASTRO")}},
            {QStringLiteral("billed patients by number"), kBilledPatients, {QStringLiteral("309950B")}},
            {QStringLiteral("billed patients by first name"), kBilledPatients, {QStringLiteral("CASTRO, FERD")}}};
}

} // namespace receivablesearch::queries
