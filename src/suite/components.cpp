#include "suite/components.h"

#include "hospitaldb/hospitaldb.h"
#include "platform/compat/vbtext.h"
#include "platform/db/dberror.h"
#include "suite/druglist.h"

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
    if (file.isEmpty() || !QFileInfo::exists(file))
        throw db::DbError(QStringLiteral("The patient component cannot open the database: %1").arg(connectionString));
    hospitaldb::ensureRegistered();
    m_connection = db::Connection::openSqlite(file);
    m_admission->connection = m_connection;
    m_master->connection = m_connection;
}
} // namespace Orbisa

namespace Quorvex {
bool clsPatientSearch::InitConnection(const QString& connectionString, const QString&) {
    const QString file = suite::fileOfConnectionString(connectionString);
    if (file.isEmpty() || !QFileInfo::exists(file))
        return false;
    try {
        hospitaldb::ensureRegistered();
        m_connection = db::Connection::openSqlite(file);
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}
} // namespace Quorvex

namespace Zembrak {
bool clsDrug::InitConnect(std::shared_ptr<db::Connection> c) {
    if (!suite::connectionUsable(c))
        return false;
    connection = std::move(c);
    return true;
}
} // namespace Zembrak
