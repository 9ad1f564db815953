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

// The walk-in's row held to the end of the update's transaction, before the record is read again and
// compared with the record as the window loaded it.
inline const db::Query WalkInHeld{QStringLiteral("walk-in update: the record held"),
                                  QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbCashPatient WHERE HospNum = ? "
                                                 "FOR UPDATE"),
                                  {QStringLiteral("W1001")}};

inline db::Queries all() {
    return {WalkInHeld};
}

} // namespace walkinupdate::queries
