#include "suite/currentuser.h"

#include "hospitaldb/hospitaldb.h"
#include "platform/compat/ciphertext.h"
#include "platform/db/dberror.h"
#include "suite/frmlogin.h"

#include <QFileInfo>

namespace Tavrin_User {

QString clsCurrentUser::databaseFolder() {
    return hospitaldb::configuredFolder();
}

QString clsCurrentUser::ServerName() const {
    if (!m_connection)
        return QString();
    // A server's address as it is (it holds no credential), a file by its full path.
    return db::Connection::isServerAddress(m_connection->file()) ? m_connection->file()
                                                                 : QFileInfo(m_connection->file()).absoluteFilePath();
}

bool clsCurrentUser::ensureConnection(QString* error) {
    if (m_connection && m_connection->isOpen())
        return true;
    try {
        m_connection = hospitaldb::openConfiguredHospital();
        // Every workstation scrambles with the hospital's own key and seed.
        const db::Recordset rs = m_connection->call(QStringLiteral("PASSWORD..sp_GetCipherSettings"));
        if (!rs.eof()) {
            modEncryption::CipherSettings cs;
            cs.key = rs.text(QStringLiteral("CipherKey"));
            cs.seed = rs.value(QStringLiteral("CipherSeed")).toInt();
            modEncryption::setCipherSettings(cs);
        }
        return true;
    } catch (const db::DbError& e) {
        m_connection.reset();
        if (error)
            *error = e.message();
        return false;
    }
}

bool clsCurrentUser::login(const QString& userId, const QString& password, QString* error) {
    if (!ensureConnection(error))
        return false;
    try {
        // The password goes as typed to the stand-in's check, which runs in this program: the log-in needs no
        // scramble, so any character serves.
        const db::Recordset rs =
            m_connection->call(QStringLiteral("PASSWORD..sp_CheckUserLogin"), {userId.trimmed(), password});
        if (rs.eof()) {
            if (error) {
                // A new hospital of a configured folder has nobody to log in yet: say so, and how to add some.
                *error = hospitaldb::noUsersMessage(*m_connection);
                if (error->isEmpty())
                    *error = QStringLiteral("Invalid user ID or password.");
            }
            return false;
        }
        m_employeeCode = rs.text(QStringLiteral("EmployeeID"));
        m_employeeName = (rs.text(QStringLiteral("LastName")) + QStringLiteral(", ") +
                          rs.text(QStringLiteral("FirstName")) + u' ' + rs.text(QStringLiteral("MiddleName")))
                             .trimmed();
        return true;
    } catch (const db::DbError& e) {
        if (error)
            *error = e.message();
        return false;
    }
}

QString clsCurrentUser::logInBlocked() {
    if (db::Connection::isServerAddress(databaseFolder()))
        return QString();
    QString error;
    if (!ensureConnection(&error))
        return error;
    try {
        return hospitaldb::noUsersMessage(*m_connection);
    } catch (const db::DbError& e) {
        return e.message();
    }
}

void clsCurrentUser::showmain() {
    if (!m_connection)
        hospitaldb::readyConfiguredHospitalAhead();
    frmLogin dialog(this);
    dialog.exec();
}

} // namespace Tavrin_User
