#include "common/sessiontrail.h"

#include "common/connections.h"
#include "common/loginrow.h"
#include "common/sessionqueries.h"
#include "common/sessionstate.h"
#include "platform/db/dberror.h"

#include <QCoreApplication>

namespace {
QVariant gOwnLoginRow;
std::unique_ptr<SessionTrailLog> gTrail;
std::unique_ptr<clsGlobal> gAudit;
} // namespace

SessionTrailLog::SessionTrailLog() {
    if (session().CurrentUser)
        m_connection = session().CurrentUser->sqlconnection();
}

QVariant loginrow::own() {
    return gOwnLoginRow;
}

void loginrow::setOwn(const QVariant& sequence) {
    gOwnLoginRow = sequence;
}

void SessionTrailLog::appendToLogFile(const QString& EmployeeID, const QString& Remarks) {
    const auto& c = session().LoginConnection;
    if (!c)
        throw db::DbError(QStringLiteral("The connection is closed."));
    c->execute(sessionqueries::TrailAppend.sql, {Remarks, loginrow::own(), EmployeeID});
}

bool SessionTrailLog::Update_LogFile(const QString& EmployeeID, const QString& Remarks) {
    try {
        appendToLogFile(EmployeeID, Remarks);
        return true;
    } catch (const db::DbError& e) {
        qWarning("click trail not written: %s", qPrintable(e.message()));
        return false;
    }
}

void SessionTrailLog::SaveUserLogFile_Audit(const QString& DeptID, const QString& EmployeeCode,
                                            const QString& Remarks) {
    if (!m_connection)
        throw db::DbError(QStringLiteral("The connection is closed."));
    m_connection->call(sessionqueries::kSaveUserLogs, {DeptID, EmployeeCode, Remarks});
}

SessionTrailLog& SessionTrail() {
    if (!gTrail) {
        static const bool registered = [] {
            // Its connection must close while the database drivers still exist.
            qAddPostRoutine(resetSessionObjects);
            return true;
        }();
        Q_UNUSED(registered);
        gTrail = std::make_unique<SessionTrailLog>();
    }
    return *gTrail;
}

void clsGlobal::SaveAuditTrail_UserLogFile(const QString& DeptID, const QString& EmployeeCode, const QString& Remarks) {
    const auto& c = session().SharedConnection;
    if (!c)
        throw db::DbError(QStringLiteral("The connection is closed."));
    c->call(sessionqueries::kSaveUserLogs, {DeptID, EmployeeCode, Remarks});
}

clsGlobal& AuditTrail() {
    if (!gAudit)
        gAudit = std::make_unique<clsGlobal>();
    return *gAudit;
}

bool clsCheckAccess::WithRights(const QString& UserID, const QString& RightsID) {
    db::Connection& c = common::userConnection();
    c.call(sessionqueries::kSavedUserRights, {UserID});
    const db::Recordset rs = c.open(sessionqueries::RightGranted.sql, {RightsID.trimmed(), UserID});
    return !rs.eof();
}

void resetSessionObjects() {
    gTrail.reset();
    gAudit.reset();
    gOwnLoginRow = QVariant();
}
