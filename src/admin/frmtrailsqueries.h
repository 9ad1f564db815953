#pragma once

#include "platform/db/query.h"

// The audit-trail viewer's procedure: a user's audit rows of a period (start, end, department, user).
namespace trails::queries {

inline const QString kLoadUserLogs = QStringLiteral("Clinical_area..LoadUserLogs");

inline db::Queries all() {
    return {};
}

inline db::Queries procedures() {
    return {{QStringLiteral("audit rows of a user"), kLoadUserLogs,
             {QStringLiteral("03/01/2026"), QStringLiteral("03/16/2026"), QStringLiteral("PA"), QStringLiteral("1001")}},
            {QStringLiteral("audit rows of every user"), kLoadUserLogs,
             {QStringLiteral("03/16/2026"), QStringLiteral("03/16/2026"), QStringLiteral("PA"), QStringLiteral("")}}};
}

} // namespace trails::queries
