#pragma once

#include "platform/db/query.h"

// The interpretation picker's procedures: the standard interpretations (code, text) and one full text by
// its code.
namespace interpretations::queries {

inline const QString List = QStringLiteral("CLINICAL_AREA..sp_pulmolistinterpretation");
inline const QString ByCode = QStringLiteral("CLINICAL_AREA..sp_pulmosearchinterpretation");

inline db::Queries all() {
    return {};
}

inline db::Queries procedures() {
    return {{QStringLiteral("interpretations: the list"), List, {}},
            {QStringLiteral("interpretations: one text"), ByCode, {QStringLiteral("02")}}};
}

} // namespace interpretations::queries
