#pragma once

#include "platform/db/query.h"

// The rights catalogue's procedures. Example values come from the demo data set.
namespace progsettings::queries {

inline const QString kSearch = QStringLiteral("CLINICAL_AREA..spPulmo_SearchProgramAccess");
inline const QString kSave = QStringLiteral("CLINICAL_AREA..spPulmo_SaveProgramSettings");

inline db::Queries all() {
    return {};
}

inline db::Queries procedures() {
    return {{QStringLiteral("every right"), kSearch, {QStringLiteral("")}},
            {QStringLiteral("rights by text"), kSearch, {QStringLiteral("Report")}},
            {QStringLiteral("a right added"), kSave,
             {QStringLiteral("A"), QStringLiteral("0"), QStringLiteral("Export Reports"), QStringLiteral("A")}},
            {QStringLiteral("a right changed"), kSave,
             {QStringLiteral("B"), QStringLiteral("7"), QStringLiteral("Result Inquiry"), QStringLiteral("I")}}};
}

} // namespace progsettings::queries
