#pragma once

#include "charging/requestwindowqueries.h"

// The in-patient request window's statements: those of every request window (the lines it takes over
// and its charge-slip print). Its look-ups and prices are the charge engine's, its save
// chargesavequeries.h.
namespace frmrequestqueries {

inline db::Queries all() {
    return requestwindowqueries::all();
}

inline db::Queries procedures() {
    return requestwindowqueries::procedures();
}

} // namespace frmrequestqueries
