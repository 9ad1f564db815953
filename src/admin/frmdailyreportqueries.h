#pragma once

#include "platform/db/query.h"

// The transaction report options' one procedure: the section's exams.
namespace dailyreport::queries {

inline const QString kExams = QStringLiteral("Clinical_Area..spPulmo_ListofExamsSupply");

inline db::Queries all() {
    return {};
}

inline db::Queries procedures() {
    return {{QStringLiteral("the section's exams"), kExams, {}}};
}

} // namespace dailyreport::queries
