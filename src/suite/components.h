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
// The patient component: admission and patient-master records on its own connection.
class clsPatient {
public:
    // Makes the component's own connection from a connection string; throws db::DbError when the string
    // names no database or a file that is not there. The database is opened by the first look-up (start-up
    // does not wait for a server session that no window may need).
    void OpenConnection(const QString& connectionString);
    std::shared_ptr<Orbisa::clsAdmission> clsAdmission() const { return m_admission; }
    std::shared_ptr<Orbisa::clsPatientMaster> clsPatientMaster() const { return m_master; }
    std::shared_ptr<db::Connection> connection() const { return m_connection; }

private:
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
    // component's own connection to it is opened by its first look-up.
    virtual bool InitConnection(const QString& connectionString, const QString& text);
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
    suite::clsAdmission m_admission;
    suite::clsPatientMaster m_master;
    clsPatientClass m_patientClass;
};
} // namespace Quorvex

namespace suite {
// The database file a connection string names ("Data Source=<file>").
QString fileOfConnectionString(const QString& connectionString);

// The patient search's and the patient component's connections, made as start-up makes them from the
// workstation's session: the patient search's answer (false when it refuses the connection), and what the
// patient component's OpenConnection() throws.
bool connectPatientSearch(Quorvex::clsPatientSearch& search, const std::shared_ptr<db::Connection>& session);
void connectPatientComponent(Orbisa::clsPatient& patient, const std::shared_ptr<db::Connection>& session);
} // namespace suite
