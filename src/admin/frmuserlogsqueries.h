#pragma once

#include "platform/db/query.h"

// The log-in log viewers' procedures. Example values come from the demo data set; a later page follows
// log-in 1100, which every generated hospital has (its log-ins are numbered from 1001, three a day).
namespace userlogs::queries {

// Mode ('3' every log-in, '1' a user's, '2' one log-in by its sequence), key, and for modes '3' and '1' the
// sequence of the last log-in listed (empty: the first page).
inline const QString kSearchUser = QStringLiteral("Clinical_Area..sp_KLV_Search_User");
// First day, last day (month/day/year), user ID (empty: every user), and the sequence of the last log-in
// listed (left out or empty: the first page).
inline const QString kLoadLogs = QStringLiteral("Clinical_Area..sp_Load_Pulmo_UserLogs");

inline db::Queries all() {
    return {};
}

inline db::Queries procedures() {
    return {{QStringLiteral("every log-in, first page"), kSearchUser,
             {QStringLiteral("3"), QStringLiteral(""), QStringLiteral("")}},
            {QStringLiteral("every log-in, a later page"), kSearchUser,
             {QStringLiteral("3"), QStringLiteral(""), QStringLiteral("1100")}},
            {QStringLiteral("log-ins of a user"), kSearchUser,
             {QStringLiteral("1"), QStringLiteral("1001"), QStringLiteral("")}},
            {QStringLiteral("log-ins of a user, a later page"), kSearchUser,
             {QStringLiteral("1"), QStringLiteral("1001"), QStringLiteral("1100")}},
            {QStringLiteral("one log-in"), kSearchUser, {QStringLiteral("2"), QStringLiteral("1002"), QStringLiteral("")}},
            {QStringLiteral("log-ins of a day"), kLoadLogs,
             {QStringLiteral("03/16/2026"), QStringLiteral("03/16/2026"), QStringLiteral("")}},
            {QStringLiteral("log-ins of a day, a later page"), kLoadLogs,
             {QStringLiteral("03/16/2026"), QStringLiteral("03/16/2026"), QStringLiteral(""), QStringLiteral("1100")}},
            {QStringLiteral("log-ins of a user in a period"), kLoadLogs,
             {QStringLiteral("03/01/2026"), QStringLiteral("03/16/2026"), QStringLiteral("1001")}},
            {QStringLiteral("log-ins of a user in a period, a later page"), kLoadLogs,
             {QStringLiteral("03/01/2026"), QStringLiteral("03/16/2026"), QStringLiteral("1001"), QStringLiteral("1100")}}};
}

} // namespace userlogs::queries
