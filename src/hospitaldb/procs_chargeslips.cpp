// Charge slips, cancellations, ledgers and discharge clearance (chargeslips): the cashier's cash update of
// a revoked line, a charge slip's lines for its reprint, the discharge notices and their clearing, the
// laboratory's charge-slip register, the request and prepaid-request searches, and the ledger prepared for
// one user. Searches go by an exact key first (a slip, a receipt, a number) and by a last-name prefix
// after, each one an index search.

#include "hospitaldb/procsupport.h"
#include "hospitaldb/registration.h"
#include "hospitaldb/sqltext.h"

#include <QHash>
#include <QSet>
#include <tuple>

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

// The rows of several answers of the same columns, in order, each row once (by its first column); more
// matched when more matched any of them.
Recordset joined(const QList<Recordset>& parts) {
    QStringList columns;
    QList<QVariantList> rows;
    QSet<QString> seen;
    bool more = false;
    for (const Recordset& rs : parts) {
        more = more || rs.moreMatched();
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
    Recordset out(columns, rows);
    out.setMoreMatched(more);
    return out;
}

// An answer without its last column (a count for the caller, not a column of the list).
Recordset withoutLastColumn(const Recordset& rs) {
    QList<QVariantList> rows = rs.rows();
    for (QVariantList& r : rows)
        r.removeLast();
    Recordset out(rs.columns().mid(0, rs.columns().size() - 1), rows);
    out.setMoreMatched(rs.moreMatched());
    return out;
}

// Two answers in the order of a patient's name, each ending in the patient's last and first name (then the
// hospital number, column 1, orders patients of one name), merged in that order up to `limit` rows without
// those two name columns. A patient's rows are in one answer; patients of one name keep their answer's
// order. More matched when more matched either answer or the merge left rows out.
Recordset mergedByName(const Recordset& first, const Recordset& second, int limit) {
    const auto key = [](const QVariantList& row) {
        const qsizetype n = row.size();
        return std::tuple{row.value(n - 2).toString(), row.value(n - 1).toString(), row.value(1).toString()};
    };
    const auto before = [&](const QVariantList& a, const QVariantList& b) {
        const auto [aLast, aFirst, aNumber] = key(a);
        const auto [bLast, bFirst, bNumber] = key(b);
        for (const auto& [x, y] : {std::pair{aLast, bLast}, std::pair{aFirst, bFirst}, std::pair{aNumber, bNumber}}) {
            const int order = x.compare(y, Qt::CaseInsensitive);
            if (order != 0)
                return order < 0;
        }
        return false;
    };
    const QList<QVariantList>& a = first.rows();
    const QList<QVariantList>& b = second.rows();
    QList<QVariantList> rows;
    qsizetype i = 0, j = 0;
    while (rows.size() < limit && (i < a.size() || j < b.size())) {
        const bool fromSecond = i >= a.size() || (j < b.size() && before(b[j], a[i]));
        QVariantList row = fromSecond ? b[j++] : a[i++];
        row.resize(row.size() - 2);
        rows << row;
    }
    const QStringList& columns = first.columns().isEmpty() ? second.columns() : first.columns();
    Recordset out(columns.mid(0, columns.size() - 2), rows);
    out.setMoreMatched(first.moreMatched() || second.moreMatched() || i < a.size() || j < b.size());
    return out;
}

// The cashier's cash update of a revoked line: the receipt (or an out-patient's charge slip), the
// department, the item and a remark. The cashier refunds or adjusts from these rows, and takes a medicine or
// supply of a receipt, which its side issued, back into the stock.
Recordset spGlobal_CashUpdate(Connection& c, const QVariantList& a) {
    c.execute(QStringLiteral("INSERT INTO BILLING..tbCashUpdate (RefNum, RevenueID, ItemID, Remarks, PostDate) "
                             "VALUES (?, ?, ?, ?, ?)"),
              {trimmedArg(a, 0), trimmedArg(a, 1), trimmedArg(a, 2), arg(a, 3), serverNow()});
    settlePaidStock(c, trimmedArg(a, 0), trimmedArg(a, 2));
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
    // A short list (a name's first lines) asks each master by its key instead (`lookedUp`): joined, the
    // masters would keep SQLite from merging the name's two patient files in the list's order.
    const auto columns = [](const QString& line, const QString& patientName, bool lookedUp = false) {
        const QString examination =
            lookedUp ? QStringLiteral("COALESCE(CASE WHEN %1.RevenueID = 'PA' THEN (SELECT e.KlvExam FROM "
                                      "BUILD_FILE..tbCoKLVExam e WHERE e.KLVExamID = %1.ItemID) END, "
                                      "CASE WHEN %1.RevenueID <> 'PA' THEN (SELECT i.ItemName FROM "
                                      "INVENTORY..tbInvMaster i WHERE i.ItemID = %1.ItemID) END, (SELECT "
                                      "r.OtherRevenue FROM BUILD_FILE..tbCoOtherRevenue r WHERE r.OtherRevenueID = "
                                      "%1.ItemID), %1.ItemID)")
                     : QStringLiteral("COALESCE(CASE WHEN %1.RevenueID = 'PA' THEN e.KlvExam END, "
                                      "CASE WHEN %1.RevenueID <> 'PA' THEN i.ItemName END, r.OtherRevenue, %1.ItemID)");
        return QStringLiteral(
                   "%1.RequestNum AS [Trans. No.], %1.HospNum AS [Hosp. No.], %1.IDNum AS [Adm. No.], "
                   "%2 AS [Patient Name], %1.ItemID AS Code, %3 AS Examination, "
                   "%1.RevenueID AS Dept, %1.RefNum AS [Charge Slip], %1.transdate AS [Trans. Date], %1.Amount, "
                   "CASE %1.RequestStatus WHEN 'X' THEN 'CHARGED' WHEN 'W' THEN 'RESULTED' WHEN 'R' THEN 'REVOKED' "
                   "ELSE COALESCE(%1.RequestStatus, '') END AS Status, %1.UserID AS [User ID]")
            .arg(line, patientName, examination.arg(line));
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
    const auto lines = [&](const QString& from, const QString& order, const QString& shown,
                           const QVariantList& values) {
        Recordset rs =
            c.open(QStringLiteral("SELECT %1 FROM (SELECT TOP %2 pm.RequestNum, pm.HospNum, pm.IDNum, pm.ItemID, "
                                  "pm.RevenueID, pm.RefNum, pm.transdate, pm.Amount, pm.RequestStatus, pm.UserID "
                                  "FROM %3 ORDER BY %4) sl "
                                  "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = sl.HospNum "
                                  "LEFT JOIN PATIENT_DATA..tbCashPatient w ON w.HospNum = sl.HospNum%5 ORDER BY %6")
                       .arg(columns(QStringLiteral("sl"), patientNameSql(QStringLiteral("m"), QStringLiteral("w"))))
                       .arg(kMaxSearchRows + 1)
                       .arg(from, order, itemJoins(QStringLiteral("sl")), shown),
                   values);
        rs.cutAt(kMaxSearchRows);
        return rs;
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
    // date order would walk the whole history to find them), each patient's newest first. The master file
    // and the walk-in register are each searched for their first lines, which carry the name of the
    // patient they were found by, and the two answers are merged in the name's order: asked of the two
    // files as one, the statement could not be read in the list's order by SQLite, which then sorted every
    // line of the name.
    const auto [lo, hi] = prefixRange(text);
    const auto named = [&](const QString& patients) {
        return openLimited(c,
                           QStringLiteral("SELECT %1, n.LastName, n.FirstName FROM %2 n "
                                          "JOIN CLINICAL_AREA..tbPulmoMaster pm ON pm.HospNum = n.HospNum "
                                          "WHERE n.LastName >= ? AND n.LastName < ? ORDER BY n.LastName, "
                                          "n.FirstName, n.HospNum, pm.transdate DESC, pm.RequestNum")
                               .arg(columns(QStringLiteral("pm"), nameSql(QStringLiteral("n")), true), patients),
                           {lo, hi}, kMaxNameRows);
    };
    return mergedByName(named(QStringLiteral("PATIENT_DATA..tbMaster")),
                        named(QStringLiteral("PATIENT_DATA..tbCashPatient")), kMaxNameRows);
}

// The prepaid requests of a department (department, text): one row per patient and reference, a cash
// patient's paid assessment (its receipt, "OR...") or an out-patient's charges (its charge slip). The
// cashier's receipt numbers, hospital numbers, departments, codes and marks are compared as its columns hold
// them (blanks and tabs at either end, case), and a receipt column holding blanks is no receipt; a receipt's
// items are its lines that can become requests (no adjustment, void or line a void cancelled). Read by
// position: 0 key (hidden), 1 hospital number, 2 admission number, 3 patient, 4 items, 5 first examination,
// 6 kind (hidden), 7 date, 8 the receipt or slip, 9 'Y' once every line's request form was printed.
Recordset spPulmo_RequestTransaction(Connection& c, const QVariantList& a) {
    const QString department = trimmedArg(a, 0);
    const QString text = trimmedArg(a, 1);
    // The receipts of the section's paid lines (ca) that `where` chooses (all with none), with `joins` after
    // the lines' table and `more` columns after the receipt's own. A receipt is a patient's number and the
    // receipt's as the cashier's columns hold them: a walk-in stored 'w1 ' on some lines and 'W1' on others is
    // one walk-in, a receipt's lines one receipt (shown with the numbers as one of its lines holds them).
    const auto cash = [](const QString& where, const QString& joins = {}, const QString& more = {}) {
        return QStringLiteral("SELECT CONCAT(MAX(ca.HospNum), '|', MAX(ca.Ornumber)) AS [Key], "
                              "MAX(ca.HospNum) AS [Hosp. No.], "
                              "MAX(ca.IdNum) AS [Adm. No.], MAX(ca.PatientName) AS [Patient Name], SUM(CASE WHEN "
                              "%9 THEN 1 ELSE 0 END) AS Items, "
                              "MIN(COALESCE(e.KlvExam, %10)) AS Examination, 'CASH' AS Kind, "
                              "MAX(ca.ORDate) AS [Date], MAX(ca.Ornumber) AS Reference, "
                              "MIN(COALESCE(ca.Printed, '')) AS Printed%3 "
                              "FROM BILLING..tbCashAssessment ca%2 "
                              "LEFT JOIN BUILD_FILE..tbCoKLVExam e ON e.KLVExamID = convert(citext, %10) "
                              "WHERE %5 AND %4 "
                              "AND %8%1 "
                              "GROUP BY %6, %7")
            .arg(where.isEmpty() ? QString() : QStringLiteral(" AND ") + where, joins, more,
                 receiptGiven(QStringLiteral("ca.Ornumber")), sameHeld(QStringLiteral("ca.RevenueID")),
                 held(QStringLiteral("ca.HospNum")), held(QStringLiteral("ca.Ornumber")),
                 notRevoked(QStringLiteral("ca")), paidLineOffered(QStringLiteral("ca")),
                 held(QStringLiteral("ca.ItemID")));
    };
    // The slips are grouped from the request lines (pm) alone; the patient's name is looked up once a slip.
    const QString ownOutPatient = QStringLiteral("pm.RevenueID = ? AND pm.PatientType = 'O'");
    const auto outPatient = [&](const QString& where, const QString& order = QStringLiteral("g.LastDate DESC")) {
        return QStringLiteral("SELECT CONCAT(g.HospNum, '|', g.RefNum) AS [Key], g.HospNum AS [Hosp. No.], "
                              "g.IdNum AS [Adm. No.], %1 AS [Patient Name], g.Items, g.Examination, 'OPD' AS Kind, "
                              "g.LastDate AS [Date], g.RefNum AS Reference, g.Printed "
                              "FROM (SELECT pm.HospNum, pm.RefNum, MAX(pm.IDNum) AS IdNum, COUNT(*) AS Items, "
                              "MIN(COALESCE(e.KlvExam, pm.ItemID)) AS Examination, MAX(pm.transdate) AS LastDate, "
                              "MIN(COALESCE(pm.Printed, '')) AS Printed "
                              "FROM CLINICAL_AREA..tbPulmoMaster pm "
                              "LEFT JOIN BUILD_FILE..tbCoKLVExam e ON e.KLVExamID = pm.ItemID "
                              "WHERE %2 AND COALESCE(pm.RequestStatus, '') <> 'R' AND pm.RefNum NOT LIKE 'OR%' "
                              "AND %3 GROUP BY pm.HospNum, pm.RefNum) g "
                              "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = g.HospNum ORDER BY %4")
            .arg(nameSql(QStringLiteral("m")), ownOutPatient, where, order);
    };
    const auto both = [&](const QString& cashWhere, const QString& outSql, const QVariantList& values) {
        return joined({openLimited(c, cash(cashWhere) + QStringLiteral(" ORDER BY MAX(ca.ORDate) DESC"),
                                   QVariantList{department} + values),
                       openLimited(c, outSql, QVariantList{department} + values)});
    };
    if (text.isEmpty()) {
        // Bounded on both sides so that the planner walks the date index rather than the whole history
        // in patient order; nothing is dated after the end of time.
        const QString since = isoDay(serverToday().addDays(-kRecentDays));
        return both(QStringLiteral("ca.ORDate >= ? AND ca.ORDate < ?"),
                    outPatient(QStringLiteral("pm.transdate >= ? AND pm.transdate < ?")), {since, kEndOfTime});
    }
    // A receipt or slip before a hospital number before a family name: which one the text is, is asked in
    // one statement, each key as its list would find it (on the server each statement is a round trip and
    // its planning, and a name was first looked for as both keys, four lists).
    const QString cashLines = QStringLiteral("EXISTS (SELECT 1 FROM BILLING..tbCashAssessment ca WHERE ") +
                              sameHeld(QStringLiteral("ca.RevenueID")) + QStringLiteral(" AND ") +
                              receiptGiven(QStringLiteral("ca.Ornumber")) + QStringLiteral(" AND ") +
                              notRevoked(QStringLiteral("ca")) + QStringLiteral(" AND %1)");
    const QString outLines = QStringLiteral("EXISTS (SELECT 1 FROM CLINICAL_AREA..tbPulmoMaster pm WHERE %1 "
                                            "AND COALESCE(pm.RequestStatus, '') <> 'R' AND pm.RefNum NOT LIKE 'OR%' "
                                            "AND %2)");
    const std::pair<QString, QString> keys[] = {
        {sameHeld(QStringLiteral("ca.Ornumber")), QStringLiteral("pm.RefNum = ?")},
        {sameHeld(QStringLiteral("ca.HospNum")), QStringLiteral("pm.HospNum = ?")}};
    const int key = c.scalar(QStringLiteral("SELECT CASE WHEN %1 OR %2 THEN 1 WHEN %3 OR %4 THEN 2 ELSE 0 END")
                                 .arg(cashLines.arg(keys[0].first), outLines.arg(ownOutPatient, keys[0].second),
                                      cashLines.arg(keys[1].first), outLines.arg(ownOutPatient, keys[1].second)),
                             {department, text, department, text, department, text, department, text})
                        .toInt();
    if (key > 0)
        return both(keys[key - 1].first, outPatient(keys[key - 1].second), {text});
    // A family name: the name's first walk-ins with a paid assessment of the section, in the name's order,
    // and their receipts; then its first patients with an out-patient slip of the section (each probed in
    // the index of the out-patient lines by patient and department) and their slips; each patient's newest
    // first. A common name's receipts and slips over the years are thousands: grouped all and sorted by
    // date, they cost the search its whole history.
    const auto [lo, hi] = prefixRange(text);
    // The name's first `rows` walk-ins and spellings of the name, a row each, in the name's order: read in
    // that order from the index of the paid lines by name (`alias` names the lines).
    const auto spellings = [](int rows, const QString& alias) {
        return QStringLiteral("SELECT DISTINCT TOP %2 %1.HospNum, %1.PatientName FROM BILLING..tbCashAssessment %1 "
                              "WHERE %4 AND %1.PatientName >= ? "
                              "AND %1.PatientName < ? "
                              "AND %3 AND %5 "
                              "ORDER BY %1.PatientName, %1.HospNum")
            .arg(alias, QString::number(rows), receiptGiven(alias + QStringLiteral(".Ornumber")),
                 sameHeld(alias + QStringLiteral(".RevenueID")), notRevoked(alias));
    };
    // The walk-ins and their receipts in one statement: every receipt of the walk-ins of the name's first
    // spellings up to the limit (whatever name its lines spell), each walk-in where its first spelling comes
    // (walk-ins of one spelling by number), its newest receipt first. A walk-in whose lines spell the name
    // two ways is listed once, where it first comes, and so is one whose number the cashier's lines hold two
    // ways (blanks and tabs at either end, case). The last column counts the walk-in's spellings among those.
    // One receipt past the limit is given, to say that more matched; when none is past it, every receipt was
    // given.
    const QString payer = held(QStringLiteral("ca.HospNum"));
    const QString receipt = held(QStringLiteral("ca.Ornumber"));
    const QString firstWalkIns =
        QStringLiteral(" JOIN (SELECT %2 AS HospNum, MIN(sp.PatientName) AS FirstName, COUNT(*) AS Spellings FROM "
                       "(%1) sp GROUP BY %2) f ON f.HospNum = %3")
            .arg(spellings(kMaxNameRows, QStringLiteral("p")), held(QStringLiteral("sp.HospNum")), payer);
    // The receipts' order, their first spelling taken from `walkIn`.
    const auto order = [&](const QString& walkIn) {
        return QStringLiteral(" ORDER BY MIN(%1.FirstName), %2, MAX(ca.ORDate) DESC, %3").arg(walkIn, payer, receipt);
    };
    // On the server the receipts are chosen first (k) by what orders them alone, their numbers, first
    // spelling and date, and only the receipts chosen are read whole: a common name's walk-ins have more than
    // twice as many receipts as the list shows, and what a receipt shows costs each of its lines a look for
    // the cashier's voids and one for the examination's name. A chosen receipt's lines are sought by its
    // number (a receipt has a few lines, a walk-in all its receipts'): the payer's number is compared trimmed
    // in two steps, the same value, which no index of the walk-ins' numbers answers. The embedded file groups
    // every line of the walk-ins in one statement and cuts it at the limit.
    const bool server = c.dialect().engine() != db::Engine::Sqlite;
    const QString chosen =
        limited(QStringLiteral("SELECT %1 AS Payer, %2 AS Receipt, MIN(f.FirstName) AS FirstName, "
                               "MIN(f.Spellings) AS Spellings FROM BILLING..tbCashAssessment ca%3 "
                               "WHERE %4 AND %5 AND %6 GROUP BY %1, %2")
                        .arg(payer, receipt, firstWalkIns, sameHeld(QStringLiteral("ca.RevenueID")),
                             receiptGiven(QStringLiteral("ca.Ornumber")), notRevoked(QStringLiteral("ca"))) +
                    order(QStringLiteral("f")),
                kMaxNameRows + 1);
    const Recordset walkIns =
        server ? c.open(cash(QString(),
                             QStringLiteral(" JOIN (%1) k ON k.Receipt = %2 AND "
                                            "k.Payer = UPPER(LTRIM(RTRIM(ca.HospNum, ' \t'), ' \t'))")
                                 .arg(chosen, receipt),
                             QStringLiteral(", MIN(k.Spellings) AS Spellings")) +
                            order(QStringLiteral("k")),
                        {department, lo, hi, department, department})
               : c.open(limited(cash(QString(), firstWalkIns, QStringLiteral(", MIN(f.Spellings) AS Spellings")) +
                                    order(QStringLiteral("f")),
                                kMaxNameRows + 1),
                        {department, lo, hi, department});
    Recordset receipts = withoutLastColumn(walkIns);
    receipts.cutAt(kMaxNameRows);
    // Spellings that fill the limit may have been cut: unless the receipts were (then not all were given),
    // whether the name has one more is asked of the index apart (a common name's receipts fill the list
    // long before). A walk-in's spellings are on each of its receipts, whose numbers may differ in case, as
    // one walk-in's.
    QHash<QString, int> spelt;
    for (const QVariantList& r : walkIns.rows())
        spelt.insert(r.value(1).toString().trimmed().toUpper(), r.last().toInt());
    int spellingsRead = 0;
    for (const int n : std::as_const(spelt))
        spellingsRead += n;
    if (!receipts.moreMatched() && spellingsRead >= kMaxNameRows)
        receipts.setMoreMatched(
            c.scalar(
                 QStringLiteral("SELECT COUNT(*) FROM (%1) s").arg(spellings(kMaxNameRows + 1, QStringLiteral("p"))),
                 {department, lo, hi})
                .toInt() > kMaxNameRows);
    // The out-patients' slips: one walk over the name's patients in the name's order, each patient's
    // out-patient lines of the section read in the index of those lines by patient and department, the
    // name carried along; the walk stops after a number of lines, which are grouped into slips and
    // ordered by the patient's name, each patient's newest first. The last patient walked may have more
    // lines than the walk reached: its slips are left out, and, when that leaves the list short while
    // there was more to read, the walk is made longer. (The first patients of the name with a slip were
    // first chosen by counting each patient's lines, whose lines were then read again and whose names
    // looked up again by number.) On the server the walk is planned for the name given, each time: a plan
    // for any values walks the name's patients one by one, which for a name of many thousand patients with
    // few slips reads every one of them where the plan for that name hashes the section's out-patient
    // lines instead; the server would keep such a plan from the sixth search on.
    const Recordset outPatients = [&] {
        for (int lines = 2 * (kMaxNameRows + 1);; lines *= 4) {
            const Recordset slips = c.openPlannedForTheValues(
                QStringLiteral(
                    "SELECT CONCAT(l.HospNum, '|', l.RefNum) AS [Key], l.HospNum AS [Hosp. No.], "
                    "MAX(l.IDNum) AS [Adm. No.], %1 AS [Patient Name], COUNT(*) AS Items, "
                    "MIN(COALESCE(l.KlvExam, l.ItemID)) AS Examination, 'OPD' AS Kind, MAX(l.transdate) AS [Date], "
                    "l.RefNum AS Reference, MIN(COALESCE(l.Printed, '')) AS Printed "
                    "FROM (SELECT TOP %2 n.LastName, n.FirstName, n.MiddleName, pm.HospNum, pm.RefNum, pm.IDNum, "
                    "pm.transdate, pm.ItemID, pm.Printed, e.KlvExam FROM PATIENT_DATA..tbMaster n "
                    "JOIN CLINICAL_AREA..tbPulmoMaster pm ON pm.HospNum = n.HospNum "
                    "LEFT JOIN BUILD_FILE..tbCoKLVExam e ON e.KLVExamID = pm.ItemID "
                    "WHERE n.LastName >= ? AND n.LastName < ? AND %3 AND COALESCE(pm.RequestStatus, '') <> 'R' "
                    "AND pm.RefNum NOT LIKE 'OR%' ORDER BY n.LastName, n.FirstName, n.HospNum) l "
                    "GROUP BY l.LastName, l.FirstName, l.HospNum, l.MiddleName, l.RefNum "
                    "ORDER BY l.LastName, l.FirstName, l.HospNum, MAX(l.transdate) DESC, l.RefNum")
                    .arg(nameSql(QStringLiteral("l")))
                    .arg(lines)
                    .arg(ownOutPatient),
                {lo, hi, department});
            QList<QVariantList> rows = slips.rows();
            qint64 read = 0;
            for (const QVariantList& r : rows)
                read += r.value(4).toLongLong();
            const bool whole = read < lines;
            if (!whole) {
                const QString last = rows.last().value(1).toString();
                while (!rows.isEmpty() && rows.last().value(1).toString().compare(last, Qt::CaseInsensitive) == 0)
                    rows.removeLast();
            }
            if (whole || rows.size() > kMaxNameRows) {
                Recordset out(slips.columns(), rows);
                out.cutAt(kMaxNameRows);
                return out;
            }
        }
    }();
    return joined({receipts, outPatients});
}

// Prepares the section's ledger of one admission or visit for one user (patient code 'I' or 'O', the
// number, the department, the user): the bill lines and stock-card movements of the section's charge
// slips (those of its request table: the department's own), charges and credits apart. The user's
// earlier ledger of the same admission is replaced, by one workstation at a time.
Recordset spPulmo_Ledger(Connection& c, const QVariantList& a) {
    const QString kind = trimmedArg(a, 0).left(1).toUpper();
    const QString idNum = trimmedArg(a, 1);
    const QString user = trimmedArg(a, 3);
    const QString now = serverNow();
    oneAtATime(c, QStringLiteral("CLINICAL_AREA..tbPulmoLedger %1 %2").arg(user, idNum));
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
