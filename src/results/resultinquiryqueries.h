#pragma once

#include "platform/db/query.h"

// The result inquiry's procedures: the patients with saved results (regular and cash patients), and the
// saved results of one patient. Example values come from the demo data set.
namespace resultinquiry::queries {

inline const QString RegularPatients = QStringLiteral("Clinical_Area..sp_pulmogetpatient");
inline const QString CashPatients = QStringLiteral("Clinical_Area..sp_pulmocashgetpatient");
// 'Y' a cash patient's results, 'N' a regular patient's; then the hospital number.
inline const QString SavedResults = QStringLiteral("Clinical_Area..sp_pulmogetpatresult");

inline db::Queries all() {
    return {};
}

inline db::Queries procedures() {
    return {{QStringLiteral("inquiry: regular patients by name"),
             RegularPatients,
             {QStringLiteral("L"), QStringLiteral("SANTOS"), QString(), QString()}},
            {QStringLiteral("inquiry: regular patients by family and given name"),
             RegularPatients,
             {QStringLiteral("L"), QStringLiteral("SANTOS"), QStringLiteral(" PEDRO"), QString()}},
            {QStringLiteral("inquiry: regular patient by hospital number"),
             RegularPatients,
             {QStringLiteral("H"), QString(), QString(), QStringLiteral("100103")}},
            {QStringLiteral("inquiry: cash patients by name"),
             CashPatients,
             {QStringLiteral("L"), QStringLiteral("BUENAVENTURA"), QString(), QString()}},
            {QStringLiteral("inquiry: saved results of a patient"),
             SavedResults,
             {QStringLiteral("N"), QStringLiteral("100103")}},
            {QStringLiteral("inquiry: saved results of a cash patient"),
             SavedResults,
             {QStringLiteral("Y"), QStringLiteral("W1002")}}};
}

} // namespace resultinquiry::queries
