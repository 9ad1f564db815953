#include "suite/components.h"

#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/schemaguard.h"
#include "platform/compat/vbtext.h"
#include "platform/db/dberror.h"

#include <QFileInfo>

namespace suite {
QString fileOfConnectionString(const QString& connectionString) {
    for (const QString& part : connectionString.split(u';')) {
        const int eq = int(part.indexOf(u'='));
        if (eq > 0 && part.left(eq).trimmed().compare(QStringLiteral("Data Source"), Qt::CaseInsensitive) == 0)
            return part.mid(eq + 1).trimmed();
    }
    return QString();
}
} // namespace suite

namespace Pexdral {
QChar KeyPress::upperCase(QChar typed) const {
    return compat::upperKey(typed);
}
} // namespace Pexdral

namespace Orbisa {
void clsPatient::OpenConnection(const QString& connectionString) {
    const QString file = suite::fileOfConnectionString(connectionString);
    if (!db::Connection::isServerAddress(connectionString) && (file.isEmpty() || !QFileInfo::exists(file)))
        throw db::DbError(QStringLiteral("The patient component cannot open the database: %1").arg(connectionString));
    hospitaldb::ensureRegistered();
    m_connection = db::Connection::openConnectionString(connectionString, db::Connection::Opening::AtFirstStatement);
    hospitaldb::refuseNewerSchemaAtEverySave(*m_connection);
    m_admission->connection = m_connection;
    m_master->connection = m_connection;
}

} // namespace Orbisa

namespace Quorvex {
clsPatientSearch::clsPatientSearch() {
    m_patientClass.clsOutPatient = std::make_shared<Quorvex::clsOutPatient>(&m_connection);
}

bool clsPatientSearch::ValidatePatient(const QString& hospNum) {
    if (!m_connection)
        return false;
    return !m_connection
                ->open(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"),
                       {hospNum.trimmed()})
                .eof();
}

bool clsPatientSearch::ValidateAdmission(const QString& idNum) {
    if (!m_connection)
        return false;
    return Admission().OpenAdmission(idNum);
}

bool clsOutPatient::OpenOutPatient(const QString& idNum, const QString& hospNum) {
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

bool clsPatientSearch::InitConnection(const QString& connectionString, const QString&) {
    const QString file = suite::fileOfConnectionString(connectionString);
    if (!db::Connection::isServerAddress(connectionString) && (file.isEmpty() || !QFileInfo::exists(file)))
        return false;
    try {
        hospitaldb::ensureRegistered();
        m_connection =
            db::Connection::openConnectionString(connectionString, db::Connection::Opening::AtFirstStatement);
        hospitaldb::refuseNewerSchemaAtEverySave(*m_connection);
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}
} // namespace Quorvex

namespace suite {
bool connectPatientSearch(Quorvex::clsPatientSearch& search, const std::shared_ptr<db::Connection>& session) {
    return search.InitConnection(session->connectionString(), QString());
}

void connectPatientComponent(Orbisa::clsPatient& patient, const std::shared_ptr<db::Connection>& session) {
    patient.OpenConnection(session->connectionString());
}
} // namespace suite
