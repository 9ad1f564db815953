#pragma once

#include "charging/chargeslipqueries.h"
#include "platform/db/query.h"

// The in-patient request window's own statements: the lines of a nurse request and of a paid assessment
// it takes over, and its charge-slip print. (Its look-ups and prices are the charge engine's, its save
// chargesavequeries.h.)
namespace frmrequestqueries {

// A nurse request's pending lines: admission number, the nurse's reference.
inline const QString kCommSearchExam = QStringLiteral("Clinical_Area..sp_pulmocommsearchexam");
// The paid lines of an official receipt.
inline const QString kGetCashExam = QStringLiteral("Clinical_Area..sp_pulmogetcashexam");

inline db::Queries all() {
    return chargeslipqueries::all();
}

// The procedures the window calls, with demo values.
inline db::Queries procedures() {
    db::Queries out{
        {QStringLiteral("request window: a nurse request's lines"),
         kCommSearchExam,
         {QStringLiteral("250102"), QStringLiteral("NR-24017")}},
        {QStringLiteral("request window: a receipt's paid lines"), kGetCashExam, {QStringLiteral("OR-778830")}},
    };
    return out + chargeslipqueries::procedures();
}

} // namespace frmrequestqueries
