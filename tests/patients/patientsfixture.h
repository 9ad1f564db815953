#pragma once

#include "hospitaldb/hospitaldb.h"
#include "startup/hospitalsettings.h"
#include "startup/modmain.h"
#include "startup/sessionstate.h"
#include "startup/sessiontrail.h"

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
    hospitaldb::openHospital(folder).reset();
    auto user = std::make_shared<Tavrin_User::clsCurrentUser>();
    if (!user->login(QStringLiteral("1001"), QStringLiteral("pulmo")))
        qFatal("the demo user cannot log in");
    SessionState& s = session();
    s.CurrentUser = user;
    s.SharedConnection = s.LoginConnection = user->sqlconnection();
    s.EmployeeCode = user->employeecode();
    s.DeptRevenueID = QStringLiteral("PA");
    settingsForWriting() = startup::readHospitalSettings(*s.SharedConnection);
    s.KeyPressHelper = std::make_shared<Pexdral::KeyPress>();
    s.PatientObj = std::make_shared<Orbisa::clsPatient>();
    s.PatientObj->OpenConnection(s.SharedConnection->connectionString());
    s.AdmissionObj = s.PatientObj->clsAdmission();
    s.PatientMasterObj = s.PatientObj->clsPatientMaster();
    s.PatientSearch = std::make_shared<Quorvex::clsPatientSearch>();
    s.PatientSearch->InitConnection(s.SharedConnection->connectionString(), QString());
    s.CodeSearch = std::make_shared<Lunadrel::clsCodeSearch>();
    s.CodeSearch->setConnection(s.SharedConnection);
    s.RadioSearch = std::make_shared<Feyland::clsRadioSearch>();
    s.RadioSearch->setInitConnection(s.SharedConnection);
    modMain::OpenLoginRow();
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
