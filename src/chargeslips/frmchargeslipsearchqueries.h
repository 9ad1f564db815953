#pragma once

#include "platform/db/query.h"

// The charge-slip search's procedure. Example values come from the demo data set.
namespace chargeslipsearch::queries {

inline const QString kRequests = QStringLiteral("Clinical_area..spPulmo_RequestTransaction_chargeslip");

inline db::Queries all() {
    return {};
}

inline db::Queries procedures() {
    return {{QStringLiteral("requests by charge slip"), kRequests, {QStringLiteral("PA"), QStringLiteral("C1250PA")}},
            {QStringLiteral("requests by last name"), kRequests, {QStringLiteral("PA"), QStringLiteral("MENDOZA")}},
            {QStringLiteral("the newest requests"), kRequests, {QStringLiteral("PA"), QStringLiteral("")}}};
}

} // namespace chargeslipsearch::queries
