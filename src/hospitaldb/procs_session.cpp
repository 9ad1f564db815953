// Log-in rows, the click trail, the audit trail, the user-update log, access rights and the credential
// checks.

#include "hospitaldb/logincheck.h"
#include "hospitaldb/passwordhash.h"
#include "hospitaldb/procsupport.h"
#include "hospitaldb/registration.h"

#include "platform/compat/ciphertext.h"
#include "platform/compat/vbdates.h"
#include "platform/db/dberror.h"

#include <algorithm>
#include <optional>

namespace hospitaldb::detail {

namespace {

using db::Access;
using db::Connection;
using db::Recordset;

// The workstation sends its general date text; the stand-in stores ISO text.
QVariant isoOrAsSent(const QString& text) {
    const auto v = compat::parseDateTime(text);
    if (v)
        return compat::toIso(*v);
    return text.isEmpty() ? QVariant() : QVariant(text);
}

const QStringList kUserColumns{QStringLiteral("EmployeeID"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
                               QStringLiteral("MiddleName")};

// The hospital's scrambling settings; the defaults when it keeps none.
modEncryption::CipherSettings cipherSettingsOf(db::Connection& c) {
    const db::Recordset rs = c.open(QStringLiteral("SELECT CipherKey, CipherSeed FROM PASSWORD..tbCipherSettings"));
    modEncryption::CipherSettings cs;
    if (!rs.eof()) {
        cs.key = rs.text(0);
        cs.seed = rs.value(1).toInt();
    }
    return cs;
}

struct UserRecord {
    QVariantList names; // the values of kUserColumns
    QString salt;
    QString stored;
};

std::optional<UserRecord> activeUser(db::Connection& c, const QString& user) {
    const db::Recordset rs =
        c.open(QStringLiteral("SELECT EmployeeID, LastName, FirstName, MiddleName, PasswordSalt, PasswordHash "
                              "FROM PASSWORD..tbPasswordMaster WHERE EmployeeID = ? AND COALESCE(Active, 1) <> 0"),
               {user});
    if (rs.eof())
        return std::nullopt;
    return UserRecord{{rs.value(0), rs.value(1), rs.value(2), rs.value(3)}, rs.text(4), rs.text(5)};
}

// The log-in's one read: the user's record and whether the user works in the department the log-in is held
// to (a count, 0 for no department named).
struct LogInRecord {
    UserRecord user;
    bool inDepartment = false;
};

std::optional<LogInRecord> logInUser(db::Connection& c, const QString& user, const QString& department) {
    const db::Recordset rs = c.open(
        QStringLiteral("SELECT m.EmployeeID, m.LastName, m.FirstName, m.MiddleName, m.PasswordSalt, m.PasswordHash, "
                       "(SELECT COUNT(*) FROM PASSWORD..tbPasswordDepartment d WHERE d.EmployeeID = m.EmployeeID "
                       "AND d.DepartmentID = ?) AS InDepartment "
                       "FROM PASSWORD..tbPasswordMaster m WHERE m.EmployeeID = ? AND COALESCE(m.Active, 1) <> 0"),
        {department, user});
    if (rs.eof())
        return std::nullopt;
    return LogInRecord{{{rs.value(0), rs.value(1), rs.value(2), rs.value(3)}, rs.text(4), rs.text(5)},
                       rs.value(6).toInt() > 0};
}

// The check value of a fixed dummy password at the current cost, made once: a user ID that names nobody is
// checked against it, so that its answer takes the time a user's takes and tells nobody whether the ID is
// one.
const UserRecord& nobody() {
    static const UserRecord record{{}, QString(), hospitaldb::passwords::hash(QStringLiteral("nobody's password"))};
    return record;
}

// What a check received: the log-in's password as typed, or the approval prompts' scramble.
struct Offered {
    std::optional<QString> typed;
    QString scrambled;
};

// A check value of the standard form is checked against the password itself, restored from the scramble
// when that is all that came; one of the older form against the scramble, made here from a typed password
// that the scramble can carry.
bool matches(db::Connection& c, const UserRecord& u, const Offered& offered) {
    if (u.stored.isEmpty())
        return false;
    // The hospital's scrambling settings are read only when the check needs them: a typed password
    // checked against a value of the standard form does not (the log-in, whose workstation has just read
    // them).
    if (hospitaldb::passwords::isStandardForm(u.stored)) {
        const std::optional<QString> password =
            offered.typed ? offered.typed
                          : modEncryption::descramble(cipherSettingsOf(c).key, offered.scrambled);
        return password && hospitaldb::passwords::verify(u.stored, *password);
    }
    const modEncryption::CipherSettings cs = cipherSettingsOf(c);
    QString scrambled = offered.scrambled;
    if (offered.typed) {
        if (!modEncryption::canScramble(*offered.typed))
            return false;
        scrambled = modEncryption::CipherText(QStringLiteral("E"), cs.key, *offered.typed, cs.seed).trimmed();
    }
    return hospitaldb::passwords::matchesOlderForm(u.salt, u.stored, scrambled);
}

// The user row when the scrambled password matches and, when a department is given, the user works in it.
db::Recordset checkedUser(db::Connection& c, const QString& user, const QString& scrambled, const QString& department) {
    const std::optional<UserRecord> u = activeUser(c, user);
    if (!u) {
        matches(c, nobody(), {std::nullopt, scrambled});
        return noRows(kUserColumns);
    }
    if (!matches(c, *u, {std::nullopt, scrambled}))
        return noRows(kUserColumns);
    if (!department.isEmpty()) {
        const int n = c.scalar(QStringLiteral("SELECT COUNT(*) FROM PASSWORD..tbPasswordDepartment "
                                              "WHERE EmployeeID = ? AND DepartmentID = ?"),
                               {user, department})
                          .toInt();
        if (n == 0)
            return noRows(kUserColumns);
    }
    return db::Recordset(kUserColumns, {u->names});
}

// Opens a log-in row. The sequence is drawn inside the insert itself, so two workstations starting at
// the same moment never share a number; the value the caller read beforehand is only advisory. Answers
// the row's sequence (read while the table is held, inside the caller's transaction).
Recordset SP_KLV_UserLogin(Connection& c, const QVariantList& a) {
    c.lockTable(QStringLiteral("Clinical_Area..tbKLV_UserLogin"));
    c.execute(QStringLiteral("INSERT INTO Clinical_Area..tbKLV_UserLogin "
                             "(logsequence, EmployeeID, Activity, LogInDate, LogOutDate, Remarks) "
                             "SELECT COALESCE(MAX(logsequence), 0) + 1, ?, ?, ?, NULL, ? "
                             "FROM Clinical_Area..tbKLV_UserLogin"),
              {arg(a, 1), arg(a, 2), isoOrAsSent(arg(a, 3)), arg(a, 4)});
    const QVariant sequence = c.scalar(
        QStringLiteral("SELECT MAX(logsequence) FROM Clinical_Area..tbKLV_UserLogin"));
    return Recordset({QStringLiteral("logsequence")}, {{sequence}});
}

// Closes the employee's open log-in rows; given a row's sequence as well, that row alone.
Recordset SP_KLV_UserLogin_Update(Connection& c, const QVariantList& a) {
    if (a.size() > 1 && !a.at(1).isNull()) {
        c.execute(QStringLiteral("UPDATE Clinical_Area..tbKLV_UserLogin SET LogOutDate = ? "
                                 "WHERE logsequence = ? AND EmployeeID = ? AND LogOutDate IS NULL"),
                  {serverNow(), a.at(1), arg(a, 0)});
        return Recordset();
    }
    c.execute(QStringLiteral("UPDATE Clinical_Area..tbKLV_UserLogin SET LogOutDate = ? "
                             "WHERE EmployeeID = ? AND LogOutDate IS NULL"),
              {serverNow(), arg(a, 0)});
    return Recordset();
}

// Replaces the remarks of the employee's open log-in rows.
Recordset sp_KLV_UpdateLogRemarks(Connection& c, const QVariantList& a) {
    c.execute(QStringLiteral("UPDATE Clinical_Area..tbKLV_UserLogin SET Remarks = ? "
                             "WHERE EmployeeID = ? AND LogOutDate IS NULL"),
              {arg(a, 1), arg(a, 0)});
    return Recordset();
}

// Audit rows: department, employee, remarks.
void saveUserLogs(Connection& c, const QList<QVariantList>& calls) {
    const QString now = serverNow();
    QList<QVariantList> rows;
    rows.reserve(calls.size());
    for (const QVariantList& a : calls)
        rows.append({arg(a, 0), arg(a, 1), arg(a, 2), now});
    insertRows(
        c, QStringLiteral("INSERT INTO Clinical_Area..tbPulmoUserLogs (DeptID, EmployeeID, Remarks, LogDate) VALUES "),
        QStringLiteral("(?, ?, ?, ?)"), rows);
}

Recordset spSaveUserLogs(Connection& c, const QVariantList& a) {
    saveUserLogs(c, {a});
    return Recordset();
}

// One hospital-wide user-update log row: user, department or area, action text with its key.
Recordset spBuild_LogUserUpdate(Connection& c, const QVariantList& a) {
    c.executeUnawaited(QStringLiteral("INSERT INTO BUILD_FILE..tbLogUserUpdate (UserID, DepartmentID, Action, "
                                      "LogDate) VALUES (?, ?, ?, ?)"),
                       {arg(a, 0), arg(a, 1), arg(a, 2), serverNow()});
    return Recordset();
}

// Refreshes the rights work table with one row per right of the user's rights string ("|1|3|16"; the
// text before the first "|" is not a right) and of the rows of the older one-row-per-right form, one
// workstation at a time for a user.
Recordset spPulmo_GetSavedUserRights(Connection& c, const QVariantList& a) {
    const QString user = arg(a, 0);
    const Recordset rows =
        c.open(QStringLiteral("SELECT EmployeeRights, RightsID FROM CLINICAL_AREA..tbPulmoUserRights "
                              "WHERE EmployeeID = ?"),
               {user});
    QStringList granted;
    for (const QVariantList& r : rows.rows()) {
        QStringList parts = r[0].toString().split(u'|');
        parts.removeFirst();
        for (const QString& id : parts) {
            if (!id.trimmed().isEmpty() && !granted.contains(id.trimmed()))
                granted << id.trimmed();
        }
        const QString legacy = r[1].toString().trimmed();
        if (!legacy.isEmpty() && !granted.contains(legacy))
            granted << legacy;
    }
    oneAtATime(c, QStringLiteral("CLINICAL_AREA..tbPulmoDumpUserRights ") + user);
    c.execute(QStringLiteral("DELETE FROM CLINICAL_AREA..tbPulmoDumpUserRights "
                             "WHERE EmployeeID = ?"),
              {user});
    for (const QString& id : granted)
        c.execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoDumpUserRights "
                                 "(EmployeeID, RightsID) VALUES (?, ?)"),
                  {user, id});
    return Recordset();
}

// Stores a user's rights string (employee code, "|1|3|16", the administrator's code): the user's one row.
Recordset spPulmo_SaveUserRights(Connection& c, const QVariantList& a) {
    c.execute(QStringLiteral("DELETE FROM CLINICAL_AREA..tbPulmoUserRights WHERE EmployeeID = ?"), {arg(a, 0)});
    c.execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoUserRights (EmployeeID, EmployeeRights, "
                             "UpdatedBy, UpdateDate) VALUES (?, ?, ?, ?)"),
              {arg(a, 0), arg(a, 1), arg(a, 2), serverNow()});
    return Recordset();
}

// The audit rows of a department between two dates (inclusive days), optionally of one user; among them, by
// their time, the tries of a password kept in the log-in log (wrong ones, and right ones after wrong ones, at
// the log-in or an approval prompt), each saying what happened, where, and at which workstation.
Recordset LoadUserLogs(Connection& c, const QVariantList& a) {
    const auto from = compat::parseDateTime(arg(a, 0));
    const auto to = compat::parseDateTime(arg(a, 1));
    const QString start = from ? compat::toIso(from->date()) : QStringLiteral("0000-00-00");
    const QString end = to ? compat::toIso(to->date().addDays(1)) : QStringLiteral("9999-99-99");
    QString sql = QStringLiteral("SELECT LogDate AS transdate, Remarks, EmployeeID, DeptID "
                                 "FROM Clinical_Area..tbPulmoUserLogs WHERE LogDate >= ? AND LogDate < ?");
    QVariantList params{start, end};
    if (!arg(a, 2).trimmed().isEmpty()) {
        sql += QStringLiteral(" AND DeptID = ?");
        params << arg(a, 2).trimmed();
    }
    if (!arg(a, 3).trimmed().isEmpty()) {
        sql += QStringLiteral(" AND EmployeeID = ?");
        params << arg(a, 3).trimmed();
    }
    const Recordset audit = c.open(sql + QStringLiteral(" ORDER BY LogDate"), params);
    QString triesSql = QStringLiteral("SELECT LogInDate, Activity, Remarks, Workstation, EmployeeID "
                                      "FROM Clinical_Area..tbKLV_UserLogin WHERE LogInDate >= ? AND LogInDate < ? "
                                      "AND Activity IN ('Wrong Password:', 'Right Password:')");
    QVariantList triesParams{start, end};
    if (!arg(a, 3).trimmed().isEmpty()) {
        triesSql += QStringLiteral(" AND EmployeeID = ?");
        triesParams << arg(a, 3).trimmed();
    }
    const Recordset tries = c.open(triesSql + QStringLiteral(" ORDER BY LogInDate"), triesParams);
    if (tries.eof())
        return audit;
    QList<QVariantList> rows = audit.rows();
    for (const QVariantList& t : tries.rows())
        rows.append({t.value(0), t.value(1).toString() + u' ' + t.value(2).toString() + QStringLiteral("Workstation: ") +
                                     t.value(3).toString(),
                     t.value(4), QStringLiteral("PA")});
    std::stable_sort(rows.begin(), rows.end(), [](const QVariantList& x, const QVariantList& y) {
        return x.value(0).toString() < y.value(0).toString();
    });
    return Recordset(audit.columns(), rows);
}

// Credential checks: each receives the scrambled password and answers with the user's names.
Recordset spPulmo_CheckUserAccess(Connection& c, const QVariantList& a) {
    return checkedUser(c, arg(a, 0), arg(a, 1), QStringLiteral("PA"));
}

Recordset sp_Check_User_Department_Access(Connection& c, const QVariantList& a) {
    return checkedUser(c, arg(a, 0), arg(a, 1), arg(a, 2));
}

Recordset spPulmo_CheckIfCancel(Connection& c, const QVariantList& a) {
    const Recordset u = checkedUser(c, arg(a, 1), arg(a, 2), arg(a, 0));
    if (u.eof())
        return Recordset({QStringLiteral("VerifyName")}, {});
    const QString name = u.text(1) + QStringLiteral(", ") + u.text(2) + u' ' + u.text(3);
    return Recordset({QStringLiteral("VerifyName")}, {{name.trimmed()}});
}

// Whether the scrambled password is the user's, whatever the user's departments: the prompts ask it after a
// refusal, to tell a wrong password from a user who does not work for the department.
Recordset sp_CheckUserPassword(Connection& c, const QVariantList& a) {
    return checkedUser(c, arg(a, 0), arg(a, 1), QString());
}

// The log-in component's own check: an active user, with the password as typed, held to the department
// given (user, password, department; none given: any department). The user's row answers a right password,
// with InDepartment 1 when the user works in the department (or none was given) and 0 when not, which the
// log-in refuses. A check value of the older form, or of another cost than the current one, is made again
// at an accepted log-in while the password is at hand, unless it changed since it was read. Registered as
// a read: its one write is a single statement that changes the row only where it still holds the value
// read, so the read needs no transaction around it (a log-in whose value is current sends the read alone).
Recordset sp_CheckUserLogin(Connection& c, const QVariantList& a) {
    const QString typed = arg(a, 1);
    const QString department = arg(a, 2).trimmed();
    QStringList columns = kUserColumns;
    columns << QStringLiteral("InDepartment");
    const std::optional<LogInRecord> u = logInUser(c, arg(a, 0), department);
    if (!u) {
        matches(c, nobody(), {typed, QString()});
        return noRows(columns);
    }
    if (!matches(c, u->user, {typed, QString()}))
        return noRows(columns);
    const bool inDepartment = department.isEmpty() || u->inDepartment;
    if (inDepartment && hospitaldb::passwords::needsRehash(u->user.stored))
        c.execute(QStringLiteral("UPDATE PASSWORD..tbPasswordMaster SET PasswordSalt = NULL, PasswordHash = ? "
                                 "WHERE EmployeeID = ? AND PasswordHash = ?"),
                  {hospitaldb::passwords::hash(typed), u->user.names[0], u->user.stored});
    return Recordset(columns, {u->user.names + QVariantList{inDepartment ? 1 : 0}});
}

Recordset sp_GetCipherSettings(Connection& c, const QVariantList&) {
    return c.open(QStringLiteral("SELECT CipherKey, CipherSeed FROM PASSWORD..tbCipherSettings"));
}

// Stores a user's password, given as typed, in the standard form. A password the scramble cannot carry
// is refused: the approval prompts could never send it, and its "?" form would stand for it.
Recordset sp_SetUserPassword(Connection& c, const QVariantList& a) {
    const QString password = arg(a, 1);
    if (!modEncryption::canScramble(password))
        throw db::DbError(QStringLiteral("A password may hold Windows-1252 characters only, and no NUL."));
    c.execute(QStringLiteral("UPDATE PASSWORD..tbPasswordMaster SET PasswordSalt = NULL, PasswordHash = ? "
                             "WHERE EmployeeID = ?"),
              {hospitaldb::passwords::hash(password), arg(a, 0)});
    return Recordset();
}

} // namespace

const QList<db::ProcedureRow>& sessionProcedures() {
    static const QList<db::ProcedureRow> table{
        {"Clinical_Area..SP_KLV_UserLogin", {5}, Access::Writes, SP_KLV_UserLogin},
        {"Clinical_Area..SP_KLV_UserLogin_Update", {1, 2}, Access::Writes, SP_KLV_UserLogin_Update},
        {"Clinical_Area..sp_KLV_UpdateLogRemarks", {2}, Access::Writes, sp_KLV_UpdateLogRemarks},
        {"Clinical_Area..spSaveUserLogs", {3}, Access::Writes, spSaveUserLogs, saveUserLogs},
        {"BUILD_FILE..spBuild_LogUserUpdate", {3}, Access::Writes, spBuild_LogUserUpdate},
        {"CLINICAL_AREA..spPulmo_GetSavedUserRights", {1}, Access::Writes, spPulmo_GetSavedUserRights},
        {"CLINICAL_AREA..spPulmo_SaveUserRights", {2, 3}, Access::Writes, spPulmo_SaveUserRights},
        {"Clinical_area..LoadUserLogs", {2, 3, 4}, Access::Reads, LoadUserLogs},
        {"Clinical_area..spPulmo_CheckUserAccess", {2}, Access::Reads, spPulmo_CheckUserAccess},
        {"Station..sp_Check_User_Department_Access", {3}, Access::Reads, sp_Check_User_Department_Access},
        {"Clinical_Area..spPulmo_CheckIfCancel", {3}, Access::Reads, spPulmo_CheckIfCancel},
        {"PASSWORD..sp_CheckUserPassword", {2}, Access::Reads, sp_CheckUserPassword},
        {"PASSWORD..sp_CheckUserLogin", {2, 3}, Access::Reads, sp_CheckUserLogin},
        {"PASSWORD..sp_GetCipherSettings", {0}, Access::Reads, sp_GetCipherSettings},
        {"PASSWORD..sp_SetUserPassword", {2}, Access::Writes, sp_SetUserPassword},
    };
    return table;
}

} // namespace hospitaldb::detail

namespace hospitaldb {

void readyLogInCheck(db::Connection& connection) {
    // Values such as a user's, not null ones: the server answers "= NULL" without planning the look-up.
    for (int run = 0; run < 2; ++run)
        detail::logInUser(connection, QStringLiteral(""), QStringLiteral(""));
}

} // namespace hospitaldb
