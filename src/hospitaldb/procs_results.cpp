// Results: the result work list and the request-cancellation list, the result inquiry,
// the result header and values, the peak-flow readings, the interpretation picker, the out-patient visit header of the result
// windows, and the charge slips of an admission.

#include "hospitaldb/procsupport.h"
#include "hospitaldb/registration.h"
#include "hospitaldb/sqltext.h"

#include "platform/db/dberror.h"

namespace hospitaldb::detail {

namespace {

using db::Access;
using db::Connection;
using db::Recordset;

// A request's item name from whichever master holds its code. A list of a few rows asks each master by
// its key in turn, for the rows listed alone: joined, the four masters made the server weigh the order of
// seven tables at every search, longer than the result work list took to run. A list of up to the row
// limit by a status alone joins them (`kItemJoins`), which the server then reads at once rather than a
// thousand times four.
const QString kItemNameSql = QStringLiteral(
    "COALESCE((SELECT e.KlvExam FROM BUILD_FILE..tbCoKLVExam e WHERE e.KLVExamID = pm.ItemID), "
    "(SELECT i.ItemName FROM INVENTORY..tbInvMaster i WHERE i.ItemID = pm.ItemID), "
    "(SELECT r.OtherRevenue FROM BUILD_FILE..tbCoOtherRevenue r WHERE r.OtherRevenueID = pm.ItemID), "
    "(SELECT CASE WHEN d.LastName IS NOT NULL AND d.FirstName IS NOT NULL THEN CONCAT(d.LastName, ', ', d.FirstName) "
    "END FROM BUILD_FILE..tbCoDoctor d WHERE d.DoctorID = pm.ItemID AND pm.RevenueID = 'MD'), "
    "pm.ItemID)");
const QString kJoinedItemNameSql = QStringLiteral(
    "COALESCE(e.KlvExam, i.ItemName, r.OtherRevenue, "
    "CASE WHEN d.LastName IS NOT NULL AND d.FirstName IS NOT NULL THEN CONCAT(d.LastName, ', ', d.FirstName) END, "
    "pm.ItemID)");
const QString kItemJoins =
    QStringLiteral(" LEFT JOIN BUILD_FILE..tbCoKLVExam e ON e.KLVExamID = pm.ItemID"
                   " LEFT JOIN INVENTORY..tbInvMaster i ON i.ItemID = pm.ItemID"
                   " LEFT JOIN BUILD_FILE..tbCoOtherRevenue r ON r.OtherRevenueID = pm.ItemID"
                   " LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = pm.ItemID AND pm.RevenueID = 'MD'");

// Where the work list's patient names come from: a name search's `pn`; or the master file `m` joined to
// the request, and the walk-in register looked up by its key for the requests the master file does not
// name, so that the server does not hash the whole register to name a few hundred requests.
enum class Names { Searched, LookedUp };

// The work list and the cancellation list, read by position: 5 request number, 7 hospital number,
// 8 admission number.
QString workListColumns(Names from, bool itemsJoined = false) {
    const auto name = [from](const QString& column) {
        if (from == Names::Searched)
            return QStringLiteral("pn.%1").arg(column);
        return QStringLiteral("COALESCE(m.%1, (SELECT n.%1 FROM PATIENT_DATA..tbCashPatient n "
                              "WHERE n.HospNum = pm.HospNum))")
            .arg(column);
    };
    return QStringLiteral("%1 AS [Last Name], %2 AS [First Name], %3 AS [Middle Name], %4 AS Examination, "
                          "pm.transdate AS [Trans. Date], pm.RequestNum AS [Trans. No.], pm.RefNum AS [Charge Slip], "
                          "pm.HospNum AS [Hosp. No.], pm.IDNum AS [Adm. No.], pm.PatientType AS [Patient Type], "
                          "pm.Formtype AS [Form Type]")
        .arg(name(QStringLiteral("LastName")), name(QStringLiteral("FirstName")), name(QStringLiteral("MiddleName")),
             itemsJoined ? kJoinedItemNameSql : kItemNameSql);
}

const QString kMasterJoin = QStringLiteral(" LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = pm.HospNum");

// The patients of the master file and of the walk-in register, as `pn`.
const QString kPatientsOfBothFiles =
    QStringLiteral("(SELECT HospNum, LastName, FirstName, MiddleName FROM PATIENT_DATA..tbMaster "
                   "UNION ALL SELECT HospNum, LastName, FirstName, MiddleName FROM PATIENT_DATA..tbCashPatient) pn");

enum class ListKind { ResultEntry, Cancellation };

// Result entry lists the section's own exams awaiting a result; cancellation every charged line still
// awaiting one.
// With a patient, an admission or a charge slip to go by, the status only filters: the COALESCE keeps the
// engine from walking the status index (a third of the requests are charged lines that stay 'X') instead of the key.
QString statusFilter(ListKind kind, bool byStatusAlone = false) {
    const QString status = byStatusAlone ? QStringLiteral("pm.RequestStatus = 'X'")
                                         : QStringLiteral("COALESCE(pm.RequestStatus, '') = 'X'");
    return kind == ListKind::ResultEntry ? status + QStringLiteral(" AND pm.RevenueID = 'PA'") : status;
}

Recordset listByName(Connection& c, ListKind kind, const QString& last, const QString& first) {
    const bool named = !last.trimmed().isEmpty() || !first.trimmed().isEmpty();
    if (kind == ListKind::ResultEntry || !named) {
        // From the requests awaiting a result, newest first: the section's own through the pending index (a
        // few hundred however long the hospital has run), every charged line through the status index up to
        // the row limit. A name only filters them: a common family name has thousands of patients.
        // The cancellation list runs to the row limit; the section's own awaiting requests are a few.
        const bool joined = kind == ListKind::Cancellation;
        const QString items = joined ? kItemJoins : QString();
        QString sql = QStringLiteral("SELECT %1 FROM CLINICAL_AREA..tbPulmoMaster pm")
                          .arg(workListColumns(Names::LookedUp, joined));
        QVariantList params;
        if (named) {
            // A request is of the name when its master-file patient is, or else its walk-in is, whom each
            // request asks of the register by its key (a walk-in number is never a master-file one). Joined
            // as the register's patients of the name through its name index, the walk-ins made the server's
            // one plan for any values (the statement is prepared) match every walk-in of a common name
            // against every request awaiting a result: 16 ms on the largest hospital where the plan for the
            // name took 0.9. Counted, the walk-in stays a probe by key whatever the server believes of the
            // register (asked whether one exists, it may hash the register whole). The name is a filter in
            // both files (sought, a family name given with a given name led that plan into the master
            // file's name index, through every patient of a common name).
            const Condition w = nameCondition(QStringLiteral("n"), last, first, NameUse::Filter);
            const Condition m = nameCondition(QStringLiteral("m"), last, first, NameUse::Filter);
            sql += kMasterJoin + items + QStringLiteral(" WHERE ") + statusFilter(kind, true) +
                   QStringLiteral(" AND ((%1) OR (SELECT COUNT(*) FROM PATIENT_DATA..tbCashPatient n "
                                  "WHERE n.HospNum = pm.HospNum AND %2) > 0) ORDER BY 1, 2, pm.RequestNum")
                       .arg(m.sql, w.sql);
            params << m.params << w.params;
        } else {
            sql += kMasterJoin + items + QStringLiteral(" WHERE ") + statusFilter(kind, true) +
                   QStringLiteral(" ORDER BY pm.transdate DESC");
        }
        return openLimited(c, sql, params, named ? kMaxNameRows : kMaxSearchRows);
    }
    // The name is asked of the union as a whole, not of each file inside it: the server then merges the two
    // name indexes in the list's order and stops at the row limit, where with a condition inside each file
    // it read and sorted every patient of the name first (SQLite takes the same plan either way). The lines
    // are chosen and cut to the limit by their keys alone (the name and the request number), and only the
    // lines kept are read again and their items named: a common name's charged lines run to hundreds on a
    // hospital of some years, and SQLite named every one of them (four master look-ups a line) before it
    // sorted them to keep the first hundred. (The server named the kept lines alone already; it now reads
    // them a second time by their key.)
    const Condition s = nameCondition(QStringLiteral("pn"), last, first);
    return openLimited(
        c,
        QStringLiteral("SELECT %1 FROM (SELECT TOP %2 pn.LastName, pn.FirstName, pn.MiddleName, pm.RequestNum FROM %3 "
                       "JOIN CLINICAL_AREA..tbPulmoMaster pm ON pm.HospNum = pn.HospNum WHERE %4 AND %5 "
                       "ORDER BY pn.LastName, pn.FirstName, pm.RequestNum) pn "
                       "JOIN CLINICAL_AREA..tbPulmoMaster pm ON pm.RequestNum = pn.RequestNum "
                       "ORDER BY pn.LastName, pn.FirstName, pm.RequestNum")
            .arg(workListColumns(Names::Searched))
            .arg(kMaxNameRows + 1)
            .arg(kPatientsOfBothFiles, s.sql, statusFilter(kind)),
        s.params, kMaxNameRows);
}

Recordset listBy(Connection& c, ListKind kind, const QString& column, const QString& value) {
    return c.open(QStringLiteral("SELECT %1 FROM CLINICAL_AREA..tbPulmoMaster pm").arg(workListColumns(Names::LookedUp)) +
                      kMasterJoin + QStringLiteral(" WHERE pm.%1 = ? AND ").arg(column) +
                      statusFilter(kind) + QStringLiteral(" ORDER BY pm.RequestNum"),
                  {value.trimmed()});
}

// The list's comma form: the first value holds the family name and its comma, the second the given name.
QString withoutComma(const QString& first) {
    QString s = first;
    const int comma = int(s.indexOf(u','));
    return comma < 0 ? s : s.left(comma);
}

// The result work list (the section's own exams awaiting a result) and the cancellation list (every
// charged line awaiting one): by family name (its comma form too), family and given name, admission or
// visit number, hospital number.
Recordset sp_pulmoGetResultsEntry(Connection& c, const QVariantList& a) {
    return listByName(c, ListKind::ResultEntry, withoutComma(arg(a, 0)), QString());
}

Recordset sp_Pulmogetpatientbyfirstname(Connection& c, const QVariantList& a) {
    return listByName(c, ListKind::ResultEntry, withoutComma(arg(a, 0)), arg(a, 1));
}

Recordset sp_Pulmogetpatientbyidnum(Connection& c, const QVariantList& a) {
    return listBy(c, ListKind::ResultEntry, QStringLiteral("IDNum"), arg(a, 0));
}

Recordset sp_Pulmogetpatientbyhospnum(Connection& c, const QVariantList& a) {
    return listBy(c, ListKind::ResultEntry, QStringLiteral("HospNum"), arg(a, 0));
}

Recordset sp_Pulmogetcancelbylastname(Connection& c, const QVariantList& a) {
    return listByName(c, ListKind::Cancellation, withoutComma(arg(a, 0)), QString());
}

Recordset sp_Pulmogetcancelbyfirstname(Connection& c, const QVariantList& a) {
    return listByName(c, ListKind::Cancellation, withoutComma(arg(a, 0)), arg(a, 1));
}

Recordset sp_Pulmogetcancelbyidnum(Connection& c, const QVariantList& a) {
    return listBy(c, ListKind::Cancellation, QStringLiteral("IDNum"), arg(a, 0));
}

Recordset sp_Pulmogetcancelbyhospnum(Connection& c, const QVariantList& a) {
    return listBy(c, ListKind::Cancellation, QStringLiteral("HospNum"), arg(a, 0));
}

// The layouts of sp_PulmoSaveEntry by the number of values: the column each value after the mode and the
// request number fills (an empty name skips the value).
QStringList resultColumns(int from, int to) {
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QStringLiteral("Result%1").arg(i);
    return out;
}

QStringList saveEntryLayout(Connection& c, const QVariantList& a) {
    const QStringList tail{QStringLiteral("pulmonologist"), QStringLiteral("RT")};
    switch (a.size()) {
    case 16: // the generic window: interpretation, 11 values
        return QStringList{QStringLiteral("Interpretation")} + resultColumns(1, 11) + tail;
    case 18: // site NOREB: interpretation, 11 values, ABG check states, diagnosis
        return QStringList{QStringLiteral("Interpretation")} + resultColumns(1, 11) +
               QStringList{QStringLiteral("ABG"), QStringLiteral("Diagnosis")} + tail;
    case 19: // sites QVLB and ZAQ: 15 values without interpretation
        return resultColumns(1, 15) + tail;
    case 20: {
        // Site ZOB sends interpretation, 15 values, pulmonologist and technician; site PXN 15 values,
        // pulmonologist, user and the collection time. The last value tells them apart: a user code.
        const bool lastIsUser =
            c.scalar(QStringLiteral("SELECT COUNT(*) FROM PASSWORD..tbPasswordMaster WHERE EmployeeID = ?"),
                     {trimmedArg(a, 19)})
                .toInt() > 0;
        if (lastIsUser)
            return QStringList{QStringLiteral("Interpretation")} + resultColumns(1, 15) + tail;
        return resultColumns(1, 15) + tail + QStringList{QStringLiteral("TimeCollect")};
    }
    case 25: // the reference window (and site PNLVZ, whose values 9 to 20 are empty)
        return QStringList{QStringLiteral("Interpretation")} + resultColumns(1, 18) +
               QStringList{QStringLiteral("Interpret"), QStringLiteral("CaseNum")} + tail;
    case 28: // the sample-detail ABG window
        return QStringList{QStringLiteral("SampleNum"), QStringLiteral("AccessionNum"), QStringLiteral("TimeAnalysis"),
                           QStringLiteral("TimeDrawn"), QStringLiteral("SampleType"),   QStringLiteral("Temperature")} +
               resultColumns(1, 18) + QStringList{QStringLiteral("Interpretation"), QStringLiteral("Result19")};
    default:
        throw db::DbError(QStringLiteral("sp_PulmoSaveEntry does not take %1 values.").arg(a.size()));
    }
}

// Result inquiry: patients with saved results, of the master file or of the walk-in register:
// kind 'L' by family (and given) name, 'H' by hospital number. Column 0 hospital number, 1 name.
Recordset inquiryPatients(Connection& c, const QVariantList& a, bool cash) {
    const QString table =
        cash ? QStringLiteral("PATIENT_DATA..tbCashPatient") : QStringLiteral("PATIENT_DATA..tbMaster");
    QString sql = QStringLiteral("SELECT p.HospNum AS [Hosp. No.], %1 AS [Patient Name], p.Sex, p.BirthDate "
                                 "FROM %2 p WHERE EXISTS (SELECT 1 FROM CLINICAL_AREA..tbPulmoMaster pm "
                                 "WHERE pm.HospNum = p.HospNum AND COALESCE(pm.RequestStatus, '') = 'W') AND ")
                      .arg(nameSql(QStringLiteral("p")), table);
    QVariantList params;
    if (trimmedArg(a, 0).toUpper() == u"H") {
        sql += QStringLiteral("p.HospNum = ?");
        params << trimmedArg(a, 3);
    } else {
        const Condition name = nameCondition(QStringLiteral("p"), trimmedArg(a, 1), trimmedArg(a, 2));
        sql += name.sql;
        params << name.params;
    }
    return openLimited(c, sql + QStringLiteral(" ORDER BY p.LastName, p.FirstName"), params, kMaxNameRows);
}

Recordset sp_pulmogetpatient(Connection& c, const QVariantList& a) {
    return inquiryPatients(c, a, false);
}

Recordset sp_pulmocashgetpatient(Connection& c, const QVariantList& a) {
    return inquiryPatients(c, a, true);
}

Recordset sp_PulmogetcancelbyChargeSlip(Connection& c, const QVariantList& a) {
    return listBy(c, ListKind::Cancellation, QStringLiteral("RefNum"), arg(a, 0));
}

// Whether any request can be cancelled: the requests awaiting a result, newest first.
Recordset sp_PulmoGetCancelRequest(Connection& c, const QVariantList&) {
    return openLimited(c, QStringLiteral("SELECT pm.RequestNum, pm.HospNum, pm.IDNum, pm.ItemID, pm.transdate "
                                         "FROM CLINICAL_AREA..tbPulmoMaster pm WHERE pm.RequestStatus = 'X' "
                                         "ORDER BY pm.transdate DESC"));
}

// The saved results of a patient ('Y' a walk-in, 'N' a master-file patient).
Recordset sp_pulmogetpatresult(Connection& c, const QVariantList& a) {
    const QString table = trimmedArg(a, 0).toUpper() == u"Y" ? QStringLiteral("PATIENT_DATA..tbCashPatient")
                                                             : QStringLiteral("PATIENT_DATA..tbMaster");
    return c.open(
        QStringLiteral("SELECT p.LastName AS [last name], p.FirstName AS [first name], "
                       "p.MiddleName AS [middle name], pm.RequestNum AS [Trans. No.], "
                       "pm.transdate AS [trans. date], %1 AS Exam, COALESCE(res.UserID, pm.UserID) AS [user id] "
                       "FROM CLINICAL_AREA..tbPulmoMaster pm JOIN %2 p ON p.HospNum = pm.HospNum "
                       "LEFT JOIN CLINICAL_AREA..tbPulmoResult res ON res.RequestNum = pm.RequestNum")
                .arg(kItemNameSql, table) +
            QStringLiteral(" WHERE pm.HospNum = ? AND COALESCE(pm.RequestStatus, '') = 'W' ORDER BY pm.transdate DESC"),
        {trimmedArg(a, 1)});
}

// An out-patient visit's header (a row: the number is a visit).
Recordset sp_pulmosearchoutpatient(Connection& c, const QVariantList& a) {
    return c.open(
        QStringLiteral("SELECT o.HospNum, o.AdmDate, o.DoctorID1 AS doctorid1, %1 AS Doctor, "
                       "COALESCE(o.Class, 'A') AS Class, co.Company, "
                       "CASE WHEN co.Class = 'P' THEN 'Y' ELSE 'N' END AS IsHmo, o.AccountNum, o.BillingDate "
                       "FROM PATIENT_DATA..tbOutPatient o "
                       "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = o.DoctorID1 "
                       "LEFT JOIN BUILD_FILE..tbCoCompany co ON co.AccountNum = o.AccountNum WHERE o.IdNum = ?")
            .arg(QStringLiteral("CASE WHEN d.DoctorID IS NULL THEN '' WHEN d.FirstName IS NULL OR d.LastName IS NULL "
                                "THEN NULL ELSE CONCAT('DR. ', d.FirstName, ' ', d.LastName) END")),
        {trimmedArg(a, 0)});
}

// The stored result header of a request (a row: a header exists).
Recordset sp_pulmosearchresult(Connection& c, const QVariantList& a) {
    return c.open(
        QStringLiteral("SELECT transdate, resultdate, ItemID, PatientType, DoctorID, Interpretation AS result, "
                       "HospNum, IdNum, RequestNum, UserID FROM CLINICAL_AREA..tbPulmoResult "
                       "WHERE RequestNum = ?"),
        {numberKeyArg(a, 0)});
}

// The stored values: RequestNum and EntryDate, then Result1 at position 2, then the named fields.
Recordset sp_PulmoRetrieveResults(Connection& c, const QVariantList& a) {
    return c.open(QStringLiteral("SELECT RequestNum, EntryDate, Result1, Result2, Result3, Result4, Result5, "
                                 "Result6, Result7, Result8, Result9, Result10, Result11, Result12, Result13, "
                                 "Result14, Result15, Result16, Result17, Result18, Result19, Result20, "
                                 "Interpretation, Interpret, ABG, Diagnosis, CaseNum, pulmonologist, RT, SampleNum, "
                                 "AccessionNum, SampleType, Temperature, TimeAnalysis, TimeDrawn, TimeCollect FROM "
                                 "CLINICAL_AREA..tbPulmoResultEntry WHERE RequestNum = ?"),
                  {numberKeyArg(a, 0)});
}

// The result header: mode ('0' insert, '1' update; either stores the row), HospNum, IdNum, RequestNum,
// ItemID, transdate, resultdate ('mm/dd/yyyy hh:mm:ss AMPM'), PatientType, user, doctor, result text.
Recordset sp_pulmosaveresult(Connection& c, const QVariantList& a) {
    c.execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoResult (RequestNum, HospNum, IdNum, ItemID, transdate, "
                             "resultdate, PatientType, UserID, DoctorID, Interpretation) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (RequestNum) DO UPDATE SET "
                             "HospNum = excluded.HospNum, IdNum = excluded.IdNum, ItemID = excluded.ItemID, "
                             "transdate = excluded.transdate, resultdate = excluded.resultdate, "
                             "PatientType = excluded.PatientType, UserID = excluded.UserID, "
                             "DoctorID = excluded.DoctorID, Interpretation = excluded.Interpretation"),
              {trimmedArg(a, 3), trimmedArg(a, 1), trimmedArg(a, 2), trimmedArg(a, 4), isoOrNull(arg(a, 5)),
               isoOrNull(arg(a, 6)), trimmedArg(a, 7), trimmedArg(a, 8), trimmedArg(a, 9), arg(a, 10)});
    return Recordset();
}

// The result values: mode, request number, then the values of the window's layout (saveEntryLayout).
// Mode '0' stores a new result: whatever values the request still had (left by a cancelled result, maybe
// of another layout) go, so the row holds the new values only. Mode '1' rewrites the layout's values.
Recordset sp_PulmoSaveEntry(Connection& c, const QVariantList& a) {
    const QStringList layout = saveEntryLayout(c, a);
    if (trimmedArg(a, 0) == u"0")
        c.execute(QStringLiteral("DELETE FROM CLINICAL_AREA..tbPulmoResultEntry WHERE RequestNum = ?"),
                  {trimmedArg(a, 1)});
    QStringList columns{QStringLiteral("RequestNum"), QStringLiteral("EntryDate")};
    QVariantList values{trimmedArg(a, 1), serverNow()};
    QStringList sets{QStringLiteral("EntryDate = excluded.EntryDate")};
    for (int i = 0; i < layout.size(); ++i) {
        columns << layout[i];
        values << arg(a, i + 2);
        sets << QStringLiteral("%1 = excluded.%1").arg(layout[i]);
    }
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    c.execute(
        QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoResultEntry (%1) VALUES (%2) "
                       "ON CONFLICT (RequestNum) DO UPDATE SET %3")
            .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")), sets.join(QStringLiteral(", "))),
        values);
    return Recordset();
}

// The peak-flow readings of a request: mode ('0' or '1'; either stores the row), request number, result
// date, the three trials, pulmonologist, user, height.
Recordset sp_PulmoSaveResultPeak(Connection& c, const QVariantList& a) {
    c.execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoPeakResult (RequestNum, resultdate, trial1, trial2, "
                             "trial3, pulmonologist, UserID, Height) VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
                             "ON CONFLICT (RequestNum) DO UPDATE SET resultdate = excluded.resultdate, "
                             "trial1 = excluded.trial1, trial2 = excluded.trial2, trial3 = excluded.trial3, "
                             "pulmonologist = excluded.pulmonologist, UserID = excluded.UserID, "
                             "Height = excluded.Height"),
              {trimmedArg(a, 1), isoOrNull(arg(a, 2)), arg(a, 3), arg(a, 4), arg(a, 5), trimmedArg(a, 6),
               trimmedArg(a, 7), arg(a, 8)});
    return Recordset();
}

Recordset sp_PulmoGetResultPeak(Connection& c, const QVariantList& a) {
    return c.open(QStringLiteral("SELECT RequestNum, resultdate, trial1, trial2, trial3, pulmonologist, UserID, Height "
                                 "FROM CLINICAL_AREA..tbPulmoPeakResult WHERE RequestNum = ?"),
                  {numberKeyArg(a, 0)});
}

// The standard interpretations: the list (code, text) and one text by code.
Recordset sp_pulmolistinterpretation(Connection& c, const QVariantList&) {
    return c.open(QStringLiteral("SELECT Code, Interpretation FROM "
                                 "CLINICAL_AREA..tbPulmoInterpretation ORDER BY Code"));
}

Recordset sp_pulmosearchinterpretation(Connection& c, const QVariantList& a) {
    return c.open(QStringLiteral("SELECT Interpretation, Code FROM "
                                 "CLINICAL_AREA..tbPulmoInterpretation WHERE Code = ?"),
                  {trimmedArg(a, 0)});
}

// The charge slips of an admission or visit, one row per slip (column 1 the slip number).
Recordset sp_Pulmo_GetChargeSlip(Connection& c, const QVariantList& a) {
    return c.open(QStringLiteral("SELECT MIN(pm.transdate) AS [Trans. Date], pm.RefNum AS [Charge Slip], "
                                 "COUNT(*) AS Items, MAX(COALESCE(pm.DoctorName, '')) AS Doctor, "
                                 "SUM(pm.Amount) AS Amount, MAX(pm.UserID) AS [User ID] "
                                 "FROM CLINICAL_AREA..tbPulmoMaster pm WHERE pm.IDNum = ? "
                                 "GROUP BY pm.RefNum ORDER BY MIN(pm.transdate)"),
                  {trimmedArg(a, 0)});
}

} // namespace

const QList<db::ProcedureRow>& resultProcedures() {
    static const QList<db::ProcedureRow> table{
        {"Clinical_Area..sp_pulmoGetResultsEntry", {1}, Access::Reads, sp_pulmoGetResultsEntry},
        {"Clinical_Area..sp_Pulmogetpatientbyfirstname", {2}, Access::Reads, sp_Pulmogetpatientbyfirstname},
        {"Clinical_Area..sp_Pulmogetpatientbyidnum", {1}, Access::Reads, sp_Pulmogetpatientbyidnum},
        {"Clinical_Area..sp_Pulmogetpatientbyhospnum", {1}, Access::Reads, sp_Pulmogetpatientbyhospnum},
        {"Clinical_Area..sp_Pulmogetcancelbylastname", {1}, Access::Reads, sp_Pulmogetcancelbylastname},
        {"Clinical_Area..sp_Pulmogetcancelbyfirstname", {2}, Access::Reads, sp_Pulmogetcancelbyfirstname},
        {"Clinical_Area..sp_Pulmogetcancelbyidnum", {1}, Access::Reads, sp_Pulmogetcancelbyidnum},
        {"Clinical_Area..sp_Pulmogetcancelbyhospnum", {1}, Access::Reads, sp_Pulmogetcancelbyhospnum},
        {"Clinical_Area..sp_PulmogetcancelbyChargeSlip", {1}, Access::Reads, sp_PulmogetcancelbyChargeSlip},
        {"Clinical_Area..sp_PulmoGetCancelRequest", {0}, Access::Reads, sp_PulmoGetCancelRequest},
        {"Clinical_Area..sp_pulmogetpatient", {4}, Access::Reads, sp_pulmogetpatient},
        {"Clinical_Area..sp_pulmocashgetpatient", {4}, Access::Reads, sp_pulmocashgetpatient},
        {"Clinical_Area..sp_pulmogetpatresult", {2}, Access::Reads, sp_pulmogetpatresult},
        {"Clinical_Area..sp_pulmosearchoutpatient", {1}, Access::Reads, sp_pulmosearchoutpatient},
        {"CLINICAL_AREA..sp_pulmosearchresult", {1}, Access::Reads, sp_pulmosearchresult},
        {"CLINICAL_AREA..sp_PulmoRetrieveResults", {1}, Access::Reads, sp_PulmoRetrieveResults},
        {"Clinical_Area..sp_pulmosaveresult", {11}, Access::Writes, sp_pulmosaveresult},
        {"Clinical_Area..sp_PulmoSaveEntry", {16, 18, 19, 20, 25, 28}, Access::Writes, sp_PulmoSaveEntry},
        {"Clinical_area..sp_PulmoSaveResultPeak", {9}, Access::Writes, sp_PulmoSaveResultPeak},
        {"CLINICAL_AREA..sp_PulmoGetResultPeak", {1}, Access::Reads, sp_PulmoGetResultPeak},
        {"CLINICAL_AREA..sp_pulmolistinterpretation", {0}, Access::Reads, sp_pulmolistinterpretation},
        {"CLINICAL_AREA..sp_pulmosearchinterpretation", {1}, Access::Reads, sp_pulmosearchinterpretation},
        {"CLINICAL_AREA..sp_Pulmo_GetChargeSlip", {1}, Access::Reads, sp_Pulmo_GetChargeSlip},
    };
    return table;
}

} // namespace hospitaldb::detail
