#pragma once

#include "platform/db/query.h"

// The rights catalogue's procedures. Example values come from the demo data set.
namespace progsettings::queries {

inline const QString kSearch = QStringLiteral("CLINICAL_AREA..spPulmo_SearchProgramAccess");
inline const QString kSave = QStringLiteral("CLINICAL_AREA..spPulmo_SaveProgramSettings");

// A catalogue item changed by the window, held to the end of its save's transaction before it is compared
// with the item as the window read it.
inline const db::Query ItemHeld{
    QStringLiteral("rights catalogue: an item held"),
    QStringLiteral("SELECT Description, Status FROM CLINICAL_AREA..tbPulmoUserSettings WHERE ItemID = ? FOR UPDATE"),
    {QStringLiteral("7")}};

inline db::Queries all() {
    return {ItemHeld};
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
