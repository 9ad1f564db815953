#pragma once

#include "charging/requestwindowqueries.h"
#include "platform/db/query.h"

// The out-patient request window's statements: its two patient headers, and those of every request window
// (the lines it takes over, its charge-slip print). Its look-ups and prices are the charge engine's, its
// save chargesavequeries.h.
namespace frmoutrequestqueries {

// A cash patient's header by hospital number (the walk-in register, else the master file).
inline const QString kSearchCashPatient = QStringLiteral("Clinical_Area..sp_pulmosearchcashpatient");
// An out-patient visit's header by visit number.
inline const QString kSearchOutPatient = QStringLiteral("Clinical_Area..sp_pulmosearchoutpatient");

inline db::Queries all() {
    return requestwindowqueries::all();
}

// The procedures the window calls, with demo values.
inline db::Queries procedures() {
    db::Queries out{
        {QStringLiteral("out-patient request: a cash patient's header"), kSearchCashPatient, {QStringLiteral("W1002")}},
        {QStringLiteral("out-patient request: a visit's header"), kSearchOutPatient, {QStringLiteral("310203B")}},
    };
    return out + requestwindowqueries::procedures();
}

} // namespace frmoutrequestqueries
