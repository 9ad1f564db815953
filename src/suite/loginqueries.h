#pragma once

#include "platform/db/query.h"

// The log-in's own statements: its wrong tries, kept in the log-in log as rows closed at their own time
// (so that no click trail and no log-out ever lands on them), and counted from there.
namespace loginqueries {

inline const QString kWrongTry = QStringLiteral("Wrong Password:");
inline const QString kRightTry = QStringLiteral("Right Password:");

// The wrong tries of a user since a moment: how many, and the newest one's stamp (the user's log-ins by
// date).
inline const db::Query WrongTries{
    QStringLiteral("log-in: the user's wrong tries of the last hour"),
    QStringLiteral("SELECT COUNT(*) AS Tries, MAX(LogInDate) AS LastTry FROM Clinical_Area..tbKLV_UserLogin "
                   "WHERE LogInDate >= ? AND EmployeeID = ? AND Activity = ?"),
    {QStringLiteral("2026-03-16 09:00:00.000"), QStringLiteral("1001"), QStringLiteral("Wrong Password:")}};

// The wrong tries made at a workstation since a moment, whoever they were for: how many, and the newest
// one's stamp (the log-in log by date).
inline const db::Query StationWrongTries{
    QStringLiteral("log-in: the workstation's wrong tries of the last hour"),
    QStringLiteral("SELECT COUNT(*) AS Tries, MAX(LogInDate) AS LastTry FROM Clinical_Area..tbKLV_UserLogin "
                   "WHERE LogInDate >= ? AND Workstation = ? AND Activity = ?"),
    {QStringLiteral("2026-03-16 09:00:00.000"), QStringLiteral("WS1"), QStringLiteral("Wrong Password:")}};

// A try kept: the user ID as typed, what happened, the database's time (as log-in and log-out), the
// remarks and the workstation. The number is drawn inside the insert, with the table held, as the log-in
// row's is.
inline const db::Query TryKept{
    QStringLiteral("log-in: a try kept in the log-in log"),
    QStringLiteral("INSERT INTO Clinical_Area..tbKLV_UserLogin (logsequence, EmployeeID, Activity, LogInDate, "
                   "LogOutDate, Remarks, Workstation) SELECT COALESCE(MAX(logsequence), 0) + 1, ?, ?, ?, ?, ?, ? "
                   "FROM Clinical_Area..tbKLV_UserLogin"),
    {QStringLiteral("1001"), QStringLiteral("Wrong Password:"), QStringLiteral("2026-03-16 10:00:00.000"),
     QStringLiteral("2026-03-16 10:00:00.000"), QStringLiteral("Wrong password; "), QStringLiteral("WS1")}};

inline db::Queries all() {
    return {WrongTries, StationWrongTries, TryKept};
}

} // namespace loginqueries
