#pragma once

#include "charging/chargeslipqueries.h"
#include "platform/db/query.h"

// What both request windows call when they take lines over: a nurse request's pending lines and the paid
// lines of an official receipt. (Their look-ups and prices are the charge engine's, their save
// chargesavequeries.h, their print chargeslipqueries.h.)
namespace requestwindowqueries {

// A nurse request's pending lines: admission or visit number, the nurse's reference.
inline const QString kCommSearchExam = QStringLiteral("Clinical_Area..sp_pulmocommsearchexam");
// The paid lines of an official receipt.
inline const QString kGetCashExam = QStringLiteral("Clinical_Area..sp_pulmogetcashexam");

inline db::Queries all() {
    return chargeslipqueries::all();
}

// The procedures, with demo values.
inline db::Queries procedures() {
    db::Queries out{
        {QStringLiteral("request window: a nurse request's lines"),
         kCommSearchExam,
         {QStringLiteral("250102"), QStringLiteral("NR-24017")}},
        {QStringLiteral("request window: a receipt's paid lines"), kGetCashExam, {QStringLiteral("OR-778830")}},
    };
    return out + chargeslipqueries::procedures();
}

} // namespace requestwindowqueries
