#pragma once

#include "platform/db/query.h"

// The statements of start-up and of the log-in row: the row opened at log-in (and at a take-over), the
// click trail's row, and the row closed when the main window closes.
namespace modMain::queries {

// Opens a row: sequence, employee, activity ("LogIn:"), log-in time, remarks.
inline const QString UserLogin = QStringLiteral("Clinical_Area..SP_KLV_UserLogin");
// Closes the employee's open row.
inline const QString UserLoginUpdate = QStringLiteral("Clinical_Area..SP_KLV_UserLogin_Update");

inline db::Queries all() {
    return {};
}

// The procedures of the log-in row, with the values start-up sends.
inline db::Queries procedures() {
    return {{QStringLiteral("log-in row: open"),
             UserLogin,
             {QStringLiteral("9"), QStringLiteral("1001"), QStringLiteral("LogIn:"), QStringLiteral("03/16/2026"),
              QString()}},
            {QStringLiteral("log-in row: close"), UserLoginUpdate, {QStringLiteral("1001")}}};
}

} // namespace modMain::queries
