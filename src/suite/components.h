#pragma once

#include "platform/db/connection.h"
#include "suite/codesearch.h"
#include "suite/drug.h"
#include "suite/patientrecords.h"

#include <QChar>
#include <QString>
#include <memory>

// The hospital suite's shared components that start-up creates, with the members the program uses.
// Their look-ups are added as the windows that use them arrive.

namespace Pexdral {
// Upper-cases typed letters for the key handlers of most windows.
class KeyPress {
public:
    QChar upperCase(QChar typed) const;
    // The name the windows call it by: a typed letter a to z comes back in capitals, any other key as typed.
    QChar AllUppers(QChar typed) const { return upperCase(typed); }
};
} // namespace Pexdral

namespace Orbisa {
using clsAdmission = suite::clsAdmission;
using clsPatientMaster = suite::clsPatientMaster;
// The patient component: admission and patient-master records, read on the workstation's session.
class clsPatient {
public:
    // The component's connection from a connection string (suite::componentConnection()): the workstation's
    // session given to shareSession() when the string names its database; throws db::DbError when the
    // string names no database or a file that is not there.
    void OpenConnection(const QString& connectionString);
    void shareSession(std::shared_ptr<db::Connection> session) { m_session = std::move(session); }
    std::shared_ptr<Orbisa::clsAdmission> clsAdmission() const { return m_admission; }
    std::shared_ptr<Orbisa::clsPatientMaster> clsPatientMaster() const { return m_master; }
    std::shared_ptr<db::Connection> connection() const { return m_connection; }

private:
    std::shared_ptr<db::Connection> m_session;
    std::shared_ptr<db::Connection> m_connection;
    std::shared_ptr<Orbisa::clsAdmission> m_admission = std::make_shared<Orbisa::clsAdmission>();
    std::shared_ptr<Orbisa::clsPatientMaster> m_master = std::make_shared<Orbisa::clsPatientMaster>();
};
} // namespace Orbisa

namespace Quorvex {
// An out-patient visit opened through the search's patient class.
class clsOutPatient {
public:
    explicit clsOutPatient(std::shared_ptr<db::Connection>* connection) : m_connection(connection) {}
    // True when the visit exists and belongs to the hospital number.
    bool OpenOutPatient(const QString& idNum, const QString& hospNum);
    QString IdNum() const { return m_idNum; }

private:
    std::shared_ptr<db::Connection>* m_connection;
    QString m_idNum;
};
struct clsPatientClass {
    std::shared_ptr<Quorvex::clsOutPatient> clsOutPatient;
};

// The master patient search, with the admission and patient-master objects of the patient component.
class clsPatientSearch {
public:
    clsPatientSearch();
    virtual ~clsPatientSearch() = default;
    // True when the connection string names a database (a file that is there, or a server's address): the
    // search's look-ups then run on the connection suite::componentConnection() gives, the workstation's
    // session given to shareSession() when the string names its database.
    virtual bool InitConnection(const QString& connectionString, const QString& text);
    void shareSession(std::shared_ptr<db::Connection> session) { m_session = std::move(session); }
    std::shared_ptr<db::Connection> connection() const { return m_connection; }

    // True when the master patient file holds the hospital number.
    bool ValidatePatient(const QString& hospNum);
    // True when the admission exists; Admission() then describes it.
    bool ValidateAdmission(const QString& idNum);
    // Both objects work on the search's connection.
    suite::clsAdmission& Admission() {
        m_admission.connection = m_connection;
        return m_admission;
    }
    const suite::clsAdmission& Admission() const { return m_admission; }
    suite::clsPatientMaster& PatientMaster() {
        m_master.connection = m_connection;
        return m_master;
    }
    const clsPatientClass& PatientClass() const { return m_patientClass; }

protected:
    std::shared_ptr<db::Connection> m_connection;

private:
    std::shared_ptr<db::Connection> m_session;
    suite::clsAdmission m_admission;
    suite::clsPatientMaster m_master;
    clsPatientClass m_patientClass;
};
} // namespace Quorvex

namespace suite {
// The database file a connection string names ("Data Source=<file>").
QString fileOfConnectionString(const QString& connectionString);

// The connection a component given a connection string works on. The workstation's session (the log-in's
// connection), when the string names its database: a workstation holds one session of a server, whatever
// its windows look up, and the components read what every other read of the workstation reads. Else a
// connection of the component's own, opened by its first look-up. None when the string names no database or
// a file that is not there.
std::shared_ptr<db::Connection> componentConnection(const QString& connectionString,
                                                    const std::shared_ptr<db::Connection>& session);

// The patient search's and the patient component's connections, made as start-up makes them from the
// workstation's session, on which their look-ups then run: the patient search's answer (false when it
// refuses the connection), and what the patient component's OpenConnection() throws.
bool connectPatientSearch(Quorvex::clsPatientSearch& search, const std::shared_ptr<db::Connection>& session);
void connectPatientComponent(Orbisa::clsPatient& patient, const std::shared_ptr<db::Connection>& session);
} // namespace suite
