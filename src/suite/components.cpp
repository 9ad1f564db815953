/*
 * Decides which database connection a suite component works on. componentConnection() either
 * reuses the workstation's session or opens a separate connection. The patient component and the
 * patient search store that result and run their look-ups on it. shareSession() must come before
 * OpenConnection() or InitConnection(), because only then can the session be reused.
 */
#include "suite/components.h"

#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/schemaguard.h"
#include "platform/compat/vbtext.h"
#include "platform/db/dberror.h"

#include <QFileInfo>

namespace suite {
// Splits on ';' and matches keys case-insensitively, ignoring surrounding spaces. For example,
// "Mode=ro; data source = h.db" gives "h.db". The first Data Source wins.
QString fileOfConnectionString(const QString& connectionString) {
    for (const QString& part : connectionString.split(u';')) {
        const int eq = int(part.indexOf(u'='));
        // eq > 0 skips parts with no '=' and parts with an empty key.
        if (eq > 0 && part.left(eq).trimmed().compare(QStringLiteral("Data Source"), Qt::CaseInsensitive) == 0)
            return part.mid(eq + 1).trimmed();
    }
    // No Data Source part yields an empty string.
    return QString();
}

std::shared_ptr<db::Connection> componentConnection(const QString& connectionString,
                                                    const std::shared_ptr<db::Connection>& session) {
    const QString file = fileOfConnectionString(connectionString);
    // A server address skips the file check; a file must exist.
    if (!db::Connection::isServerAddress(connectionString) && (file.isEmpty() || !QFileInfo::exists(file)))
        return nullptr;
    // Reuse requires the exact same string, so a differently spelled string for the same database
    // opens its own connection.
    if (session && session->connectionString() == connectionString)
        return session;
    hospitaldb::ensureRegistered();
    // Opening is deferred until the first statement, so a bad server address fails there rather
    // than here.
    auto own = db::Connection::openConnectionString(connectionString, db::Connection::Opening::AtFirstStatement);
    hospitaldb::refuseNewerSchemaAtEverySave(*own);
    return own;
}
} // namespace suite

namespace Pexdral {
QChar KeyPress::upperCase(QChar typed) const {
    return compat::upperKey(typed);
}
} // namespace Pexdral

namespace Orbisa {
void clsPatient::OpenConnection(const QString& connectionString) {
    m_connection = suite::componentConnection(connectionString, m_session);
    // Fails loudly where clsPatientSearch::InitConnection returns false.
    if (!m_connection)
        throw db::DbError(QStringLiteral("The patient component cannot open the database: %1").arg(connectionString));
    // Both record objects share the component's connection from now on.
    m_admission->connection = m_connection;
    m_master->connection = m_connection;
}

} // namespace Orbisa

namespace Quorvex {
clsPatientSearch::clsPatientSearch() {
    // Holds a pointer to m_connection, so it sees connections set later. The search must outlive
    // it.
    m_patientClass.clsOutPatient = std::make_shared<Quorvex::clsOutPatient>(&m_connection);
}

bool clsPatientSearch::ValidatePatient(const QString& hospNum) {
    if (!m_connection)
        return false;
    // True when any row exists; surrounding spaces are trimmed from the hospital number.
    return !m_connection
                ->open(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"),
                       {hospNum.trimmed()})
                .eof();
}

bool clsPatientSearch::ValidateAdmission(const QString& idNum) {
    if (!m_connection)
        return false;
    // Admission() points the object at the current connection before the look-up.
    return Admission().OpenAdmission(idNum);
}

bool clsOutPatient::OpenOutPatient(const QString& idNum, const QString& hospNum) {
    // Checks both the pointer and the connection it refers to.
    if (!m_connection || !*m_connection)
        return false;
    const db::Recordset rs =
        (*m_connection)
            ->open(QStringLiteral("SELECT IdNum FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ? AND HospNum = ?"),
                   {idNum.trimmed(), hospNum.trimmed()});
    if (rs.eof())
        return false;
    m_idNum = rs.text(QStringLiteral("IdNum"));
    return true;
}

// The second argument is unused; a DbError while opening becomes false.
bool clsPatientSearch::InitConnection(const QString& connectionString, const QString&) {
    try {
        m_connection = suite::componentConnection(connectionString, m_session);
    } catch (const db::DbError&) {
        m_connection.reset();
    }
    return m_connection != nullptr;
}
} // namespace Quorvex

namespace suite {
// session must be non-null; its string always matches, so the session itself is shared.
bool connectPatientSearch(Quorvex::clsPatientSearch& search, const std::shared_ptr<db::Connection>& session) {
    search.shareSession(session);
    return search.InitConnection(session->connectionString(), QString());
}

void connectPatientComponent(Orbisa::clsPatient& patient, const std::shared_ptr<db::Connection>& session) {
    patient.shareSession(session);
    patient.OpenConnection(session->connectionString());
}
} // namespace suite
