#pragma once

#include "platform/db/query.h"

#include <QString>

// The procedures the walk-in update calls; the user-update log row goes through modGlobals.
namespace walkinupdate::queries {

// The list: search type ("0" last name, "1" hospital number) and the text; hospital number and the three
// names first.
inline const QString spListWalkIn = QStringLiteral("PATIENT_DATA..spGlobal_ListWalkIn");
// One walk-in's record, by hospital number.
inline const QString spLoadWalkIn = QStringLiteral("PATIENT_DATA..spGlobal_LoadWalkIn");
// Hospital number, last, first, middle name, birth date, age, sex, civil status, house/street, barangay,
// zip code.
inline const QString spUpdateWalkIn = QStringLiteral("PATIENT_DATA..spGlobal_UpdateWalkIn");

inline db::Queries all() {
    return {};
}

} // namespace walkinupdate::queries
