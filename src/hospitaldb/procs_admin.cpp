// Administration: the section's users and the rights catalogue, the exam list of the transaction report's
// options, and the log-in rows read back by the log viewers.

#include "hospitaldb/procsupport.h"
#include "hospitaldb/registration.h"
#include "hospitaldb/sqltext.h"

#include "platform/compat/vbdates.h"
#include "platform/db/dberror.h"

namespace hospitaldb::detail {

namespace {

using db::Access;
using db::Connection;
using db::Recordset;

// The highest code a right may have: the user-rights window and the rights string carry codes of one or
// two digits.
constexpr int kHighestRightCode = 99;

// The section's users (department, text): a user whose code begins with the text, or whose family name
// does; an empty text lists every user of the department. Code, name and position.
Recordset spPulmo_SearchPulmoUsers(Connection& c, const QVariantList& a) {
    const QString text = trimmedArg(a, 1);
    QString sql = QStringLiteral("SELECT u.EmployeeID, %1 AS EmployeeName, u.Position "
                                 "FROM PASSWORD..tbPasswordMaster u JOIN PASSWORD..tbPasswordDepartment d "
                                 "ON d.EmployeeID = u.EmployeeID AND d.DepartmentID = ? "
                                 "WHERE COALESCE(u.Active, 1) <> 0")
                      .arg(nameSql(QStringLiteral("u")));
    QVariantList params{trimmedArg(a, 0)};
    if (!text.isEmpty()) {
        const auto [first, next] = prefixRange(text);
        sql += QStringLiteral(" AND ((u.EmployeeID >= ? AND u.EmployeeID < ?) OR (u.LastName >= ? AND u.LastName < ?))");
        params << first << next << first << next;
    }
    return openLimited(c, sql + QStringLiteral(" ORDER BY u.LastName, u.FirstName, u.EmployeeID"), params);
}

// The rights catalogue (text): items whose code is the text or whose description holds it; every item for
// an empty text. Code, description and status, by number.
Recordset spPulmo_SearchProgramAccess(Connection& c, const QVariantList& a) {
    const QString text = trimmedArg(a, 0);
    QString sql = QStringLiteral("SELECT ItemID, Description, Status FROM CLINICAL_AREA..tbPulmoUserSettings");
    QVariantList params;
    if (!text.isEmpty()) {
        sql += QStringLiteral(" WHERE ItemID = ? OR Description LIKE ? ESCAPE '\\'");
        params << text << QString(u'%' + likeEscaped(text) + u'%');
    }
    return c.open(sql + QStringLiteral(" ORDER BY LENGTH(ItemID), ItemID"), params);
}

// Adds ("A") or changes ("B") one catalogue item: mode, code, description, status. An added item takes the
// next free number after the highest; a change of a code the catalogue does not hold is refused, so the
// window never reports a change that did not happen. Answers the item's code (ItemID), so the window
// names the item it now holds.
Recordset spPulmo_SaveProgramSettings(Connection& c, const QVariantList& a) {
    const QString mode = trimmedArg(a, 0).toUpper();
    const QString description = arg(a, 2);
    const QString status = trimmedArg(a, 3);
    c.lockTable(QStringLiteral("CLINICAL_AREA..tbPulmoUserSettings"));
    if (mode == u"A") {
        int highest = 0;
        const Recordset codes = c.open(QStringLiteral("SELECT ItemID FROM CLINICAL_AREA..tbPulmoUserSettings"));
        for (const QVariantList& r : codes.rows()) {
            bool number = false;
            const int code = r[0].toString().trimmed().toInt(&number);
            if (number)
                highest = std::max(highest, code);
        }
        if (highest >= kHighestRightCode)
            throw db::DbError(QStringLiteral("The rights catalogue holds no free code: rights are numbered 1 to %1.")
                                  .arg(kHighestRightCode));
        const QString code = QString::number(highest + 1);
        c.execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoUserSettings (ItemID, Description, Status) "
                                 "VALUES (?, ?, ?)"),
                  {code, description, status});
        return Recordset({QStringLiteral("ItemID")}, {{code}});
    }
    if (mode == u"B") {
        const int changed = c.execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoUserSettings "
                                                     "SET Description = ?, Status = ? WHERE ItemID = ?"),
                                      {description, status, trimmedArg(a, 1)});
        if (changed == 0)
            throw db::DbError(QStringLiteral("The rights catalogue holds no item of code %1.").arg(trimmedArg(a, 1)));
        return Recordset({QStringLiteral("ItemID")}, {{trimmedArg(a, 1)}});
    }
    throw db::DbError(QStringLiteral("Unknown save mode '%1'.").arg(mode));
}

// The section's exams and procedures for the transaction report's options: code and name, by code.
Recordset spPulmo_ListofExamsSupply(Connection& c, const QVariantList&) {
    return c.open(QStringLiteral("SELECT KLVExamID AS ItemID, KlvExam AS ItemName FROM BUILD_FILE..tbCoKLVExam "
                                 "WHERE RevenueID = 'PA' ORDER BY KLVExamID"));
}

// A log-in of a user the hospital no longer keeps has no name.
const QString kLoginColumns =
    QStringLiteral("l.logsequence, l.EmployeeID, CASE WHEN u.EmployeeID IS NULL THEN '' ELSE %1 END AS Name, "
                   "l.LogInDate AS LoginDate, l.LogOutDate AS LogoutDate, l.Remarks")
        .arg(nameSql(QStringLiteral("u")));

const QString kLoginFrom = QStringLiteral("FROM CLINICAL_AREA..tbKLV_UserLogin l "
                                          "LEFT JOIN PASSWORD..tbPasswordMaster u ON u.EmployeeID = l.EmployeeID ");

// Narrows a list of log-ins, newest first, to those that follow the last one listed so far, whose sequence
// number is `after`: the earlier log-in times, and of its own time the lower sequence numbers. False when
// `after` names no log-in (nothing follows it).
bool narrowToAfter(Connection& c, const QString& after, QString& where, QVariantList& params) {
    bool number = false;
    const qint64 sequence = after.toLongLong(&number);
    const QVariant from =
        number ? c.scalar(QStringLiteral("SELECT LogInDate FROM CLINICAL_AREA..tbKLV_UserLogin WHERE logsequence = ?"),
                          {sequence})
               : QVariant();
    if (from.isNull())
        return false;
    where += QStringLiteral(" AND l.LogInDate <= ? AND (l.LogInDate < ? OR l.logsequence < ?)");
    params << from << from << sequence;
    return true;
}

const QString kNewestFirst = QStringLiteral(" ORDER BY l.LogInDate DESC, l.logsequence DESC");

// The log-in rows (mode, key, after): '3' every log-in and '1' those of the user whose code is the key, each
// a page at a time: the newest, or, when after is the sequence number of the last log-in listed so far, the
// ones that follow it; '2' the one log-in whose sequence number is the key. Newest first (by log-in time,
// then sequence). Sequence, user, name, log-in, log-out and remarks.
Recordset sp_KLV_Search_User(Connection& c, const QVariantList& a) {
    const QString mode = trimmedArg(a, 0);
    const QString key = trimmedArg(a, 1);
    const QString select = QStringLiteral("SELECT ") + kLoginColumns + u' ' + kLoginFrom;
    const QString none = select + QStringLiteral("WHERE 1 = 0");
    if (mode == u"2") {
        bool number = false;
        const qint64 sequence = key.toLongLong(&number);
        if (!number)
            return c.open(none);
        return c.open(select + QStringLiteral("WHERE l.logsequence = ?"), {sequence});
    }
    if (mode != u"1" && mode != u"3")
        return c.open(none);
    // Every log-in has its time; each page walks a time index (the user's, or every user's) back from where
    // the last one stopped.
    QString where = mode == u"1" ? QStringLiteral("WHERE l.EmployeeID = ?") : QStringLiteral("WHERE l.LogInDate IS NOT NULL");
    QVariantList params;
    if (mode == u"1")
        params << key;
    const QString after = trimmedArg(a, 2);
    if (!after.isEmpty() && !narrowToAfter(c, after, where, params))
        return c.open(none);
    return openLimited(c, select + where + kNewestFirst, params);
}

// The log-in rows of a period (first day, last day, as month/day/year; both days included), of one user
// or, for an empty user, of every user, a page at a time: the newest, or, with a fourth value, the sequence
// number of the last log-in listed so far, the ones that follow it. Newest first (by log-in time, then
// sequence); twelve columns.
Recordset sp_Load_Pulmo_UserLogs(Connection& c, const QVariantList& a) {
    const auto from = compat::parseDateTime(trimmedArg(a, 0));
    const auto to = compat::parseDateTime(trimmedArg(a, 1));
    if (!from || !to)
        throw db::DbError(QStringLiteral("The log dates must be dates (month/day/year)."));
    const QString select = QStringLiteral("SELECT ") + kLoginColumns +
                           QStringLiteral(", u.Position, l.Activity, l.Workstation, u.LastName, u.FirstName, u.MiddleName ") +
                           kLoginFrom;
    QString where = QStringLiteral("WHERE l.LogInDate >= ? AND l.LogInDate < ?");
    QVariantList params{isoDay(from->date()), isoDay(to->date().addDays(1))};
    const QString user = trimmedArg(a, 2);
    if (!user.isEmpty()) {
        where += QStringLiteral(" AND l.EmployeeID = ?");
        params << user;
    }
    const QString after = trimmedArg(a, 3);
    if (!after.isEmpty() && !narrowToAfter(c, after, where, params))
        return c.open(select + QStringLiteral("WHERE 1 = 0"));
    return openLimited(c, select + where + kNewestFirst, params);
}

} // namespace

const QList<db::ProcedureRow>& adminProcedures() {
    static const QList<db::ProcedureRow> table{
        {"CLINICAL_AREA..spPulmo_SearchPulmoUsers", {2}, Access::Reads, spPulmo_SearchPulmoUsers},
        {"CLINICAL_AREA..spPulmo_SearchProgramAccess", {1}, Access::Reads, spPulmo_SearchProgramAccess},
        {"CLINICAL_AREA..spPulmo_SaveProgramSettings", {4}, Access::Writes, spPulmo_SaveProgramSettings},
        {"Clinical_Area..spPulmo_ListofExamsSupply", {0}, Access::Reads, spPulmo_ListofExamsSupply},
        {"Clinical_Area..sp_KLV_Search_User", {3}, Access::Reads, sp_KLV_Search_User},
        {"Clinical_Area..sp_Load_Pulmo_UserLogs", {3, 4}, Access::Reads, sp_Load_Pulmo_UserLogs},
    };
    return table;
}

} // namespace hospitaldb::detail
