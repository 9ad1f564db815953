#pragma once

#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "hospitaldb/hospitaldb.h"
#include "startup/modmain.h"
#include "support/session.h"

#include <QTest>

// A logged-in session on the demo database of a folder: the user 1001, the shared connection, the suite
// components and an open log-in row for the click trail.
namespace fixture {

inline db::Connection& db() {
    return *session().SharedConnection;
}

inline void startSession(const QString& folder) {
    qputenv("PULMO_DATABASE", folder.toUtf8());
    resetSession();
    resetSessionObjects();
    hospitaldb::openHospital(folder, hospitaldb::NewHospital::WithDemoData).reset();
    testsupport::logIn(QStringLiteral("1001"));
}

// The click trail written since the last clearTrail().
inline QString trail() {
    return db()
        .scalar(QStringLiteral("SELECT Remarks FROM Clinical_Area..tbKLV_UserLogin WHERE EmployeeID = ? AND "
                               "LogOutDate IS NULL"),
                {session().EmployeeCode})
        .toString();
}

inline void clearTrail() {
    db().execute(QStringLiteral("UPDATE Clinical_Area..tbKLV_UserLogin SET Remarks = '' WHERE EmployeeID = ?"),
                 {session().EmployeeCode});
}

} // namespace fixture
