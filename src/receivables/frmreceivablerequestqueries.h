#pragma once

#include "charging/requestwindowqueries.h"
#include "platform/db/query.h"

// The receivable request window's statements: the visit's header, and those of every request window (its
// charge-slip print). Its look-ups and prices are the charge engine's, its save chargesavequeries.h.
namespace receivablerequest::queries {

// A visit's header by visit number.
inline const QString kSearchOutPatient = QStringLiteral("Clinical_Area..sp_pulmosearchoutpatient");

inline db::Queries all() {
    return requestwindowqueries::all();
}

inline db::Queries procedures() {
    db::Queries out{{QStringLiteral("receivable request: a billed visit's header"),
                     kSearchOutPatient,
                     {QStringLiteral("309950B")}}};
    return out + requestwindowqueries::procedures();
}

} // namespace receivablerequest::queries
