#pragma once

#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "hospitaldb/demodata.h"
#include "hospitaldb/hospitaldb.h"
#include "startup/modmain.h"
#include "support/fixture.h"
#include "support/session.h"

#include <QCoreApplication>
#include <QTest>
#include <list>

// A logged-in session on the demo database of a folder: the user 1001, the shared connection, the suite
// components and an open log-in row for the click trail.
namespace fixture {

inline db::Connection& db() {
    return *session().SharedConnection;
}

// The test server's databases of this test program, dropped when the application object goes.
inline std::list<testsupport::Fixture::Database>& serverDatabases() {
    static std::list<testsupport::Fixture::Database> databases;
    static const bool dropped = [] {
        qAddPostRoutine([] {
            resetSessionObjects();
            resetSession();
            serverDatabases().clear();
        });
        return true;
    }();
    Q_UNUSED(dropped);
    return databases;
}

// On the test's engine: the folder's SQLite file, or a new database on the test server (kept for the
// test program's run) with the demo data set.
inline void startSession(const QString& folder) {
    QString location = folder;
    if (testsupport::Fixture::onServer()) {
        location = serverDatabases().emplace_back().location();
        hospitaldb::addDemoData(*hospitaldb::openHospital(location, hospitaldb::NewHospital::Empty));
    }
    qputenv("PULMO_DATABASE", location.toUtf8());
    resetSession();
    resetSessionObjects();
    hospitaldb::openHospital(location, hospitaldb::NewHospital::WithDemoData).reset();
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
