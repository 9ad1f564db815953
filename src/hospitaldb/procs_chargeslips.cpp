// Charge slips, cancellations, ledgers and discharge clearance (chargeslips): the cashier's cash update of
// a revoked line, a charge slip's lines for its reprint, the discharge notices and their clearing, the
// laboratory's charge-slip register, the request and prepaid-request searches, and the ledger prepared for
// one user. Searches go by an exact key first (a slip, a receipt, a number) and by a last-name prefix
// after, each one an index search.

#include "hospitaldb/procsupport.h"
#include "hospitaldb/registration.h"
#include "hospitaldb/sqltext.h"

#include <QSet>

namespace hospitaldb::detail {

namespace {

using db::Access;
using db::Connection;
using db::Recordset;

// The notices cleared this many days ago or later are still listed (with their check mark).
constexpr int kClearedNoticeDays = 3;
// An empty search lists what came in this many days.
constexpr int kRecentDays = 7;
const QString kEndOfTime = QStringLiteral("9999-12-31");

// The patient's name from the master file, else from the walk-in register.
QString patientNameSql(const QString& master, const QString& walkIn) {
    return QStringLiteral("COALESCE(CASE WHEN %1.HospNum IS NULL THEN NULL ELSE %2 END, %3)")
        .arg(master, nameSql(master), nameSql(walkIn));
}

// The rows of several answers of the same columns, in order, each row once (by its first column).
Recordset joined(const QList<Recordset>& parts) {
    QStringList columns;
    QList<QVariantList> rows;
    QSet<QString> seen;
    for (const Recordset& rs : parts) {
        if (columns.isEmpty())
            columns = rs.columns();
        for (const QVariantList& r : rs.rows()) {
            const QString key = r.value(0).toString();
            if (seen.contains(key))
                continue;
            seen.insert(key);
            rows << r;
        }
    }
    return Recordset(columns, rows);
}

// The cashier's cash update of a revoked line: the receipt (or an out-patient's charge slip), the
// department, the item and a remark. The cashier refunds or adjusts from these rows.
Recordset spGlobal_CashUpdate(Connection& c, const QVariantList& a) {
    c.execute(QStringLiteral("INSERT INTO BILLING..tbCashUpdate (RefNum, RevenueID, ItemID, Remarks, PostDate) "
                             "VALUES (?, ?, ?, ?, ?)"),
              {trimmedArg(a, 0), trimmedArg(a, 1), trimmedArg(a, 2), arg(a, 3), serverNow()});
    return Recordset();
}

// The lines of one charge slip, in the order they were charged, for its reprint: `charge slip no.`,
// `trans. date`, `code`, `Examination`, `Quantity`, `Amount`, `Doctor`, `Remarks` ("REVOKED" for a line
// revoked since).
Recordset sp_pulmo_getchargeslipbyrefnum(Connection& c, const QVariantList& a) {
    return c.open(
        QStringLiteral(
            "SELECT pm.RefNum AS [charge slip no.], pm.transdate AS [trans. date], pm.ItemID AS code, "
            "COALESCE(e.KlvExam, i.ItemName, r.OtherRevenue, "
            "CASE WHEN d.DoctorID IS NULL THEN NULL ELSE CONCAT(d.LastName, ', ', d.FirstName) END, pm.ItemID) "
            "AS Examination, pm.Quantity, pm.Amount, COALESCE(pm.DoctorName, '') AS Doctor, "
            "CASE WHEN pm.RequestStatus = 'R' THEN 'REVOKED' ELSE '' END AS Remarks "
            "FROM CLINICAL_AREA..tbPulmoMaster pm "
            "LEFT JOIN BUILD_FILE..tbCoKLVExam e ON e.KLVExamID = pm.ItemID AND pm.RevenueID = 'PA' "
            "LEFT JOIN INVENTORY..tbInvMaster i ON i.ItemID = pm.ItemID AND pm.RevenueID <> 'PA' "
            "LEFT JOIN BUILD_FILE..tbCoOtherRevenue r ON r.OtherRevenueID = pm.ItemID "
            "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = pm.ItemID AND pm.RevenueID = 'MD' "
            "WHERE pm.RefNum = ? ORDER BY pm.RequestNum"),
        {trimmedArg(a, 0)});
}

// The discharge notices: those waiting for the section's clearing (the oldest first, one without a time
// after those with one), then those it
// cleared in the last few days (the newest first). PatientName, RoomID, IDNum, DischargeNurse,
// NoticeDate, ClearDate.
Recordset sp_Pulmo_LoadDischargeNotice(Connection& c, const QVariantList&) {
    const QString select =
        QStringLiteral("SELECT n.NoticeID, CASE WHEN m.HospNum IS NULL THEN NULL ELSE %1 END AS PatientName, "
                       "n.RoomID, n.IdNum AS IDNum, n.DischargeNurse, n.NoticeDate, n.PAClearDate AS ClearDate "
                       "FROM STATION..tbNurseDischargeNotice n "
                       "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = n.HospNum WHERE ")
            .arg(nameSql(QStringLiteral("m")));
    const Recordset waiting = c.open(select + QStringLiteral("n.PAClearDate IS NULL ORDER BY CASE WHEN n.NoticeDate IS NULL THEN 1 ELSE 0 END, "
                                                           "n.NoticeDate, n.NoticeID"));
    const Recordset cleared = c.open(
        select + QStringLiteral("n.PAClearDate >= ? ORDER BY n.PAClearDate DESC, n.NoticeID"),
        {isoDay(serverToday().addDays(-kClearedNoticeDays))});
    const Recordset both = joined({waiting, cleared});
    // The notice's key only kept the rows apart.
    QList<QVariantList> rows;
    for (QVariantList r : both.rows()) {
        r.removeFirst();
        rows << r;
    }
    QStringList columns = both.columns();
    columns.removeFirst();
    return Recordset(columns, rows);
}

// Whether an admission still has a request of the department pending: an exam charged and awaiting its
// result, or a nurse request not yet processed. One row per pending request. The status only filters the
// admission's lines (the COALESCE keeps SQLite from walking the department's awaiting lines instead: a
// thousand on a busy month, where an admission has a few dozen lines).
Recordset spRadio_PendingRequestPatient(Connection& c, const QVariantList& a) {
    const QString idNum = trimmedArg(a, 0);
    const QString department = trimmedArg(a, 1);
    return c.open(QStringLiteral("SELECT CAST(RequestNum AS VARCHAR(20)) AS Pending "
                                 "FROM CLINICAL_AREA..tbPulmoMaster "
                                 "WHERE IDNum = ? AND RevenueID = ? AND COALESCE(RequestStatus, '') = 'X' "
                                 "UNION ALL SELECT CONCAT('N', CommID) FROM STATION..tbNurseCommunicationFile "
                                 "WHERE DepartmentID = ? AND COALESCE(RecordStatus, '') = '' AND IdNum = ?"),
                  {idNum, department, department, idNum});
}

// One admission's discharge notice, the latest when the nursing station posted more than one.
Recordset sp_Pulmo_LoadDischargeNoticePatient(Connection& c, const QVariantList& a) {
    return c.open(
        QStringLiteral(
            "SELECT TOP 1 m.LastName, m.FirstName, m.MiddleName, n.HospNum, n.IdNum AS IDNum, p.AdmDate, "
            "CASE WHEN d.DoctorID IS NULL THEN NULL ELSE CONCAT('DR. ', d.FirstName, ' ', d.LastName) END "
            "AS Doctor, n.RoomID, n.NoticeDate, n.OrderedDate, n.DischargeNurse, n.Remarks, "
            "n.PAClearedBy AS UserID, n.PAClearDate AS ClearDate, n.PAClearRemarks AS ClearRemarks "
            "FROM STATION..tbNurseDischargeNotice n "
            "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = n.HospNum "
            "LEFT JOIN PATIENT_DATA..tbPatient p ON p.IdNum = n.IdNum "
            "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = p.DoctorID "
            "WHERE n.IdNum = ? ORDER BY n.NoticeID DESC"),
        {trimmedArg(a, 0)});
}

// Clears an admission for discharge: the section's clear date, user and remarks on its waiting notice. A
// notice cleared already (at another workstation) keeps its clearing; Cleared says how many notices this
// call cleared.
Recordset sp_Pulmo_ClearPatientForDischarge(Connection& c, const QVariantList& a) {
    const int n = c.execute(QStringLiteral("UPDATE STATION..tbNurseDischargeNotice SET PAClearDate = ?, "
                                           "PAClearedBy = ?, PAClearRemarks = ? "
                                           "WHERE IdNum = ? AND PAClearDate IS NULL"),
                            {serverNow(), trimmedArg(a, 1), arg(a, 2), trimmedArg(a, 0)});
    return Recordset({QStringLiteral("Cleared")}, {{n}});
}

// The laboratory's charge-slip register: a row when the slip exists.
Recordset Verifiy_Chargeslip(Connection& c, const QVariantList& a) {
    return c.open(QStringLiteral("SELECT RefNum FROM LABORATORY..tbLabMaster WHERE RefNum = ?"), {arg(a, 0)});
}

// The section's request lines for the charge-slip search (department, text): a charge slip or receipt, an
// admission or visit, a hospital number, or a patient's last name; the newest lines with an empty text.
// Read by position: 0 request number (hidden), 1 hospital number, 2 admission number, 3 patient, 4 code,
// 5 examination, 6 department (hidden), 7 the slip or receipt, then date, amount, status and user.
// Every row of the request table is the section's own, so the department narrows nothing.
Recordset spPulmo_RequestTransaction_chargeslip(Connection& c, const QVariantList& a) {
    const QString text = trimmedArg(a, 1);
    // The columns of request lines named %1, with the patient's name %2 and the item masters joined by
    // itemJoins. Each master is joined by the code alone and its name taken only for the lines of its
    // departments: the server then keeps one look-up per code for all the lines instead of asking again
    // at every line.
    const auto columns = [](const QString& line, const QString& patientName) {
        return QStringLiteral(
                   "%1.RequestNum AS [Trans. No.], %1.HospNum AS [Hosp. No.], %1.IDNum AS [Adm. No.], "
                   "%2 AS [Patient Name], %1.ItemID AS Code, "
                   "COALESCE(CASE WHEN %1.RevenueID = 'PA' THEN e.KlvExam END, "
                   "CASE WHEN %1.RevenueID <> 'PA' THEN i.ItemName END, r.OtherRevenue, %1.ItemID) AS Examination, "
                   "%1.RevenueID AS Dept, %1.RefNum AS [Charge Slip], %1.transdate AS [Trans. Date], %1.Amount, "
                   "CASE %1.RequestStatus WHEN 'X' THEN 'CHARGED' WHEN 'W' THEN 'RESULTED' WHEN 'R' THEN 'REVOKED' "
                   "ELSE COALESCE(%1.RequestStatus, '') END AS Status, %1.UserID AS [User ID]")
            .arg(line, patientName);
    };
    const auto itemJoins = [](const QString& line) {
        return QStringLiteral(" LEFT JOIN BUILD_FILE..tbCoKLVExam e ON e.KLVExamID = %1.ItemID "
                              "LEFT JOIN INVENTORY..tbInvMaster i ON i.ItemID = %1.ItemID "
                              "LEFT JOIN BUILD_FILE..tbCoOtherRevenue r ON r.OtherRevenueID = %1.ItemID")
            .arg(line);
    };
    // A key's or the newest lines are chosen (and cut to the limit) from the request table alone and named
    // afterwards from the master file or the walk-in register, whichever holds the patient. `from` names
    // the request lines as pm; `order` sorts them, `shown` sorts the lines kept (as sl).
    const auto lines = [&](const QString& from, const QString& order, const QString& shown, const QVariantList& values) {
        return c.open(QStringLiteral("SELECT %1 FROM (SELECT TOP %2 pm.* FROM %3 ORDER BY %4) sl "
                                     "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = sl.HospNum "
                                     "LEFT JOIN PATIENT_DATA..tbCashPatient w ON w.HospNum = sl.HospNum%5 ORDER BY %6")
                          .arg(columns(QStringLiteral("sl"), patientNameSql(QStringLiteral("m"), QStringLiteral("w"))))
                          .arg(kMaxSearchRows)
                          .arg(from, order, itemJoins(QStringLiteral("sl")), shown),
                      values);
    };
    const QString requests = QStringLiteral("CLINICAL_AREA..tbPulmoMaster pm WHERE ");
    if (text.isEmpty())
        return lines(requests + QStringLiteral("pm.transdate >= ? AND pm.transdate < ?"),
                     QStringLiteral("pm.transdate DESC, pm.RequestNum DESC"),
                     QStringLiteral("sl.transdate DESC, sl.RequestNum DESC"),
                     {isoDay(serverToday().addDays(-kRecentDays)), kEndOfTime});
    // Which key the text is (a slip or receipt before an admission or visit before a hospital number) is
    // asked in one statement: the lines' statement, with its joins, costs the server its planning, about a
    // millisecond, also where it finds nothing, as it does for each key when a family name is searched.
    const int key = c.scalar(QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM CLINICAL_AREA..tbPulmoMaster "
                                            "WHERE RefNum = ?) THEN 1 WHEN EXISTS (SELECT 1 FROM "
                                            "CLINICAL_AREA..tbPulmoMaster WHERE IDNum = ?) THEN 2 WHEN EXISTS "
                                            "(SELECT 1 FROM CLINICAL_AREA..tbPulmoMaster WHERE HospNum = ?) THEN 3 "
                                            "ELSE 0 END"),
                             {text, text, text})
                        .toInt();
    if (key > 0) {
        const char* const keys[] = {"pm.RefNum = ?", "pm.IDNum = ?", "pm.HospNum = ?"};
        return lines(requests + QLatin1String(keys[key - 1]), QStringLiteral("pm.transdate DESC, pm.RequestNum"),
                     QStringLiteral("sl.transdate DESC, sl.RequestNum"), {text});
    }
    // A family name: patient by patient in the name's order (a common name has thousands of requests; the
    // date order would walk the whole history to find them), each patient's newest first. The lines carry
    // the name of the patient they were found by (of the one file each search reads), so that the server
    // does not look every line's patient up again, nor hash the whole walk-in register for the master
    // file's lines. One statement, items joined in it: SQLite sorts each name's lines as it reads them and
    // stops at the limit, where a sorted subquery left it all the kept lines to sort once more.
    const auto [lo, hi] = prefixRange(text);
    const auto named = [&](const QString& patients) {
        return c.open(limited(QStringLiteral("SELECT %1 FROM %2 n JOIN CLINICAL_AREA..tbPulmoMaster pm "
                                             "ON pm.HospNum = n.HospNum%3 WHERE n.LastName >= ? AND n.LastName < ? "
                                             "ORDER BY n.LastName, n.FirstName, n.HospNum, pm.transdate DESC, "
                                             "pm.RequestNum")
                                  .arg(columns(QStringLiteral("pm"), nameSql(QStringLiteral("n"))), patients,
                                       itemJoins(QStringLiteral("pm")))),
                      {lo, hi});
    };
    return joined({named(QStringLiteral("PATIENT_DATA..tbMaster")), named(QStringLiteral("PATIENT_DATA..tbCashPatient"))});
}

// The prepaid requests of a department (department, text): one row per patient and reference, a cash
// patient's paid assessment (its receipt, "OR...") or an out-patient's charges (its charge slip). Read by
// position: 0 key (hidden), 1 hospital number, 2 admission number, 3 patient, 4 items, 5 first
// examination, 6 kind (hidden), 7 date, 8 the receipt or slip, 9 'Y' once every line's request form was
// printed.
Recordset spPulmo_RequestTransaction(Connection& c, const QVariantList& a) {
    const QString department = trimmedArg(a, 0);
    const QString text = trimmedArg(a, 1);
    const QString cash =
        QStringLiteral("SELECT CONCAT(ca.HospNum, '|', ca.Ornumber) AS [Key], ca.HospNum AS [Hosp. No.], "
                       "MAX(ca.IdNum) AS [Adm. No.], MAX(ca.PatientName) AS [Patient Name], COUNT(*) AS Items, "
                       "MIN(COALESCE(e.KlvExam, ca.ItemID)) AS Examination, 'CASH' AS Kind, "
                       "MAX(ca.ORDate) AS [Date], ca.Ornumber AS Reference, "
                       "MIN(COALESCE(ca.Printed, '')) AS Printed "
                       "FROM BILLING..tbCashAssessment ca "
                       "LEFT JOIN BUILD_FILE..tbCoKLVExam e ON e.KLVExamID = ca.ItemID "
                       "WHERE ca.RevenueID = ? AND COALESCE(ca.Ornumber, '') <> '' AND COALESCE(ca.Status, '') <> 'R' "
                       "AND %1 GROUP BY ca.HospNum, ca.Ornumber");
    // The slips are grouped from the request table alone; the patient's name is looked up once a slip,
    // unless `name` gives it from a patient file the lines were found by (the same for every line of a
    // slip). `from` names the request lines as pm.
    const QString ownOutPatient = QStringLiteral("pm.RevenueID = ? AND pm.PatientType = 'O'");
    const auto outPatient = [&](const QString& from, const QString& where, const QString& name = QString()) {
        return QStringLiteral("SELECT CONCAT(g.HospNum, '|', g.RefNum) AS [Key], g.HospNum AS [Hosp. No.], "
                              "g.IdNum AS [Adm. No.], %1 AS [Patient Name], g.Items, g.Examination, 'OPD' AS Kind, "
                              "g.LastDate AS [Date], g.RefNum AS Reference, g.Printed "
                              "FROM (SELECT pm.HospNum, pm.RefNum, MAX(pm.IDNum) AS IdNum, %2 COUNT(*) AS Items, "
                              "MIN(COALESCE(e.KlvExam, pm.ItemID)) AS Examination, MAX(pm.transdate) AS LastDate, "
                              "MIN(COALESCE(pm.Printed, '')) AS Printed "
                              "FROM %3 LEFT JOIN BUILD_FILE..tbCoKLVExam e ON e.KLVExamID = pm.ItemID "
                              "WHERE %4 AND COALESCE(pm.RequestStatus, '') <> 'R' AND pm.RefNum NOT LIKE 'OR%' "
                              "AND %5 GROUP BY pm.HospNum, pm.RefNum) g%6 ORDER BY g.LastDate DESC")
            .arg(name.isEmpty() ? nameSql(QStringLiteral("m")) : QStringLiteral("g.PatientName"),
                 name.isEmpty() ? QString() : QStringLiteral("MAX(%1) AS PatientName,").arg(name), from, ownOutPatient,
                 where,
                 name.isEmpty() ? QStringLiteral(" LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = g.HospNum")
                                : QString());
    };
    const QString requests = QStringLiteral("CLINICAL_AREA..tbPulmoMaster pm");
    const auto both = [&](const QString& cashWhere, const QString& outSql, const QVariantList& values) {
        return joined({c.open(cash.arg(cashWhere) + QStringLiteral(" ORDER BY MAX(ca.ORDate) DESC"),
                              QVariantList{department} + values),
                       c.open(outSql, QVariantList{department} + values)});
    };
    if (text.isEmpty()) {
        // Bounded on both sides so that the planner walks the date index rather than the whole history
        // in patient order; nothing is dated after the end of time.
        const QString since = isoDay(serverToday().addDays(-kRecentDays));
        return both(QStringLiteral("ca.ORDate >= ? AND ca.ORDate < ?"),
                    outPatient(requests, QStringLiteral("pm.transdate >= ? AND pm.transdate < ?")),
                    {since, kEndOfTime});
    }
    for (const auto& [cashKey, outKey] : {std::pair{"ca.Ornumber = ?", "pm.RefNum = ?"},
                                          std::pair{"ca.HospNum = ?", "pm.HospNum = ?"}}) {
        Recordset rs = both(QLatin1String(cashKey), outPatient(requests, QLatin1String(outKey)), {text});
        if (!rs.isEmpty())
            return rs;
    }
    const auto [lo, hi] = prefixRange(text);
    // A family name: from the patients of that name to their out-patient lines of the section, each patient's
    // few found in the index of the out-patient lines by patient and department; a slip is named after the
    // patient it was found by.
    return both(QStringLiteral("ca.PatientName >= ? AND ca.PatientName < ?"),
                outPatient(QStringLiteral("PATIENT_DATA..tbMaster n JOIN CLINICAL_AREA..tbPulmoMaster pm "
                                          "ON pm.HospNum = n.HospNum"),
                           QStringLiteral("n.LastName >= ? AND n.LastName < ?"), nameSql(QStringLiteral("n"))),
                {lo, hi});
}

// Prepares the section's ledger of one admission or visit for one user (patient code 'I' or 'O', the
// number, the department, the user): the bill lines and stock-card movements of the section's charge
// slips (those of its request table: the department's own), charges and credits apart. The user's
// earlier ledger of the same admission is replaced.
Recordset spPulmo_Ledger(Connection& c, const QVariantList& a) {
    const QString kind = trimmedArg(a, 0).left(1).toUpper();
    const QString idNum = trimmedArg(a, 1);
    const QString user = trimmedArg(a, 3);
    const QString now = serverNow();
    c.execute(QStringLiteral("DELETE FROM CLINICAL_AREA..tbPulmoLedger WHERE UserID = ? AND IdNum = ?"), {user, idNum});
    const QString slips = QStringLiteral("(SELECT RefNum FROM CLINICAL_AREA..tbPulmoMaster WHERE IDNum = ?)");
    c.execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoLedger (UserID, IdNum, PatientType, TransDate, RefNum, "
                             "ItemID, Description, Quantity, Charges, Credits, PreparedDate) "
                             "SELECT ?, b.IdNum, ?, b.TransDate, b.RefNum, b.ItemID, "
                             "COALESCE(e.KlvExam, r.OtherRevenue, CASE WHEN d.DoctorID IS NULL THEN NULL "
                             "ELSE CONCAT('DR. ', d.FirstName, ' ', d.LastName) END, b.ItemID), b.Quantity, "
                             "CASE WHEN b.Amount >= 0 THEN b.Amount ELSE 0 END, "
                             "CASE WHEN b.Amount < 0 THEN 0 - b.Amount ELSE 0 END, ? "
                             "FROM BILLING..tbBillTransaction b "
                             "LEFT JOIN BUILD_FILE..tbCoKLVExam e ON e.KLVExamID = b.ItemID AND b.RevenueID = 'PA' "
                             "LEFT JOIN BUILD_FILE..tbCoOtherRevenue r ON r.OtherRevenueID = b.ItemID "
                             "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = b.ItemID AND b.RevenueID = 'MD' "
                             "WHERE b.IdNum = ? AND b.RefNum IN ") +
                  slips + QStringLiteral(" ORDER BY b.TransDate, b.BillID"),
              {user, kind, now, idNum, idNum});
    c.execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoLedger (UserID, IdNum, PatientType, TransDate, RefNum, "
                             "ItemID, Description, Quantity, Charges, Credits, PreparedDate) "
                             "SELECT ?, s.IdNum, ?, s.PostDate, s.RefNum, s.ItemID, COALESCE(i.ItemName, s.ItemID), "
                             "s.Quantity, CASE WHEN s.Amount >= 0 THEN s.Amount ELSE 0 END, "
                             "CASE WHEN s.Amount < 0 THEN 0 - s.Amount ELSE 0 END, ? "
                             "FROM INVENTORY..tbStockCard s "
                             "LEFT JOIN INVENTORY..tbInvMaster i ON i.ItemID = s.ItemID "
                             "WHERE s.IdNum = ? AND s.RefNum IN ") +
                  slips + QStringLiteral(" ORDER BY s.PostDate, s.StockCardID"),
              {user, kind, now, idNum, idNum});
    return Recordset();
}

} // namespace

const QList<db::ProcedureRow>& chargeSlipProcedures() {
    static const QList<db::ProcedureRow> table{
        {"BILLING..spGlobal_CashUpdate", {4}, Access::Writes, spGlobal_CashUpdate},
        {"CLINICAL_AREA..sp_pulmo_getchargeslipbyrefnum", {1}, Access::Reads, sp_pulmo_getchargeslipbyrefnum},
        {"CLINICAL_AREA..sp_Pulmo_LoadDischargeNotice", {0}, Access::Reads, sp_Pulmo_LoadDischargeNotice},
        {"RADIOLOGY..spRadio_PendingRequestPatient", {2}, Access::Reads, spRadio_PendingRequestPatient},
        {"CLINICAL_AREA..sp_Pulmo_LoadDischargeNoticePatient", {1}, Access::Reads,
         sp_Pulmo_LoadDischargeNoticePatient},
        {"Clinical_Area..sp_Pulmo_ClearPatientForDischarge", {3}, Access::Writes, sp_Pulmo_ClearPatientForDischarge},
        {"Laboratory..Verifiy_Chargeslip", {1}, Access::Reads, Verifiy_Chargeslip},
        {"Clinical_area..spPulmo_RequestTransaction_chargeslip", {2}, Access::Reads,
         spPulmo_RequestTransaction_chargeslip},
        {"Clinical_area..spPulmo_RequestTransaction", {2}, Access::Reads, spPulmo_RequestTransaction},
        {"Clinical_Area..spPulmo_Ledger", {4}, Access::Writes, spPulmo_Ledger},
    };
    return table;
}

} // namespace hospitaldb::detail
