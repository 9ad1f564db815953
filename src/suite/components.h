#pragma once

#include "platform/db/connection.h"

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
};
} // namespace Pexdral

namespace Orbisa {
class clsAdmission {
public:
    std::shared_ptr<db::Connection> connection;
};
class clsPatientMaster {
public:
    std::shared_ptr<db::Connection> connection;
};
// The patient component: admission and patient-master records on its own connection.
class clsPatient {
public:
    // Opens the component's own connection from a connection string; throws db::DbError on failure.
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
// The master patient search.
class clsPatientSearch {
public:
    virtual ~clsPatientSearch() = default;
    // True when the component connected to the database the connection string names.
    virtual bool InitConnection(const QString& connectionString, const QString& text);
    std::shared_ptr<db::Connection> connection() const { return m_connection; }

protected:
    std::shared_ptr<db::Connection> m_connection;
};
} // namespace Quorvex

namespace Lunadrel {
// The code search (doctors, exams, other revenues, towns, civil status).
class clsCodeSearch {
public:
    QString MTS_Server;
    QString CompanyName;
    bool SearchMode = false;
    void Initialize_Classes() { m_initialized = true; }
    bool initialized() const { return m_initialized; }
    void setConnection(std::shared_ptr<db::Connection> c) { m_connection = std::move(c); }
    std::shared_ptr<db::Connection> Connection() const { return m_connection; }

private:
    bool m_initialized = false;
    std::shared_ptr<db::Connection> m_connection;
};
} // namespace Lunadrel

namespace Feyland {
// The radiology-style patient list.
class clsRadioSearch {
public:
    QString Hospital;
    QString RevenueID;
    void Initialize_Classes() { m_initialized = true; }
    bool initialized() const { return m_initialized; }
    void setInitConnection(std::shared_ptr<db::Connection> c) { m_connection = std::move(c); }
    std::shared_ptr<db::Connection> InitConnection() const { return m_connection; }

private:
    bool m_initialized = false;
    std::shared_ptr<db::Connection> m_connection;
};
} // namespace Feyland

namespace Zembrak {
// The drug component; the main window connects it.
class clsDrug {
public:
    // True when the component can work on the connection (it keeps it).
    bool InitConnect(std::shared_ptr<db::Connection> c);
    std::shared_ptr<db::Connection> connection;
};
} // namespace Zembrak

namespace suite {
// The database file a connection string names ("Data Source=<file>").
QString fileOfConnectionString(const QString& connectionString);
} // namespace suite
