#pragma once

#include "platform/db/query.h"

#include <QString>

// The procedure the nursing station's patient search calls; it runs no statement of its own.
namespace searchpatient::queries {

// Current admissions ('A') or open visits ('O'), narrowed by last name, hospital number and admission
// number.
inline const QString spGetPatient = QStringLiteral("STATION..spKidney_GetPatient");

inline db::Queries all() {
    return {};
}

} // namespace searchpatient::queries
