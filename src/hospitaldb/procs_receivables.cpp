// Receivables (late charges): the billed-patient search, and what the older late-charge window reads and
// writes in the cardiology unit's database and at the billing office. A billed account is an admission or a visit whose
// bill has been produced (a billing date); whether it still takes late charges is the program's own check
// on the patient master, not the search's.

#include "hospitaldb/procsupport.h"
#include "hospitaldb/registration.h"
#include "hospitaldb/sqltext.h"

namespace hospitaldb::detail {

namespace {

using db::Access;
using db::Connection;
using db::Recordset;

const QStringList kBilledColumns{QStringLiteral("HospNum"),   QStringLiteral("IdNum"),      QStringLiteral("LastName"),
                                 QStringLiteral("FirstName"), QStringLiteral("MiddleName"), QStringLiteral("RoomID"),
                                 QStringLiteral("AdmDate"),   QStringLiteral("DcrDate")};

// The admissions (`p`, tbPatient) or the visits (tbOutPatient) with their master rows `m`; a visit's room
// reads "OPD".
QString billedSelect(bool admissions) {
    return QStringLiteral("SELECT p.HospNum, p.IdNum, m.LastName, m.FirstName, m.MiddleName, %1 AS RoomID, "
                          "p.AdmDate, p.DcrDate FROM %2 p JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
                          "WHERE p.BillingDate IS NOT NULL AND p.BillingDate <> '' AND ")
        .arg(admissions ? QStringLiteral("p.RoomID") : QStringLiteral("CAST('OPD' AS VARCHAR(10))"),
             admissions ? QStringLiteral("PATIENT_DATA..tbPatient") : QStringLiteral("PATIENT_DATA..tbOutPatient"));
}

// The billed admissions first, then the billed visits, at most `limit` in all: admissions that fill the
// list leave no room for a visit.
Recordset billedRows(Connection& c, const QString& condition, const QVariantList& params, const QString& order,
                     int limit) {
    QList<QVariantList> rows;
    bool more = false;
    for (const bool admissions : {true, false}) {
        // A full list still asks for one visit, which says whether more matched.
        const Recordset rs =
            openLimited(c, billedSelect(admissions) + condition + order, params, limit - int(rows.size()));
        rows << rs.rows();
        more = more || rs.moreMatched();
    }
    Recordset out(kBilledColumns, rows);
    out.setMoreMatched(more);
    return out;
}

// Billed patients by an admission, visit or hospital number, else by name ("LAST" or "LAST, FIRST"). An
// empty text finds nobody: the list is for one patient's late charges, not for browsing the billed.
Recordset spGlobal_BilledPatients(Connection& c, const QVariantList& a) {
    const QString text = trimmedArg(a, 0);
    if (text.isEmpty())
        return noRows(kBilledColumns);
    Recordset byNumber = billedRows(c, QStringLiteral("(p.IdNum = ? OR p.HospNum = ?)"), {text, text},
                                    QStringLiteral(" ORDER BY p.AdmDate DESC"), kMaxSearchRows);
    if (!byNumber.isEmpty())
        return byNumber;
    const Filter f = nameFilter(QStringLiteral("m"), text);
    return billedRows(c, f.sql, f.params, QStringLiteral(" ORDER BY m.LastName, m.FirstName, p.AdmDate DESC"),
                      kMaxNameRows);
}

// The cardiology unit's exams that the nursing station communicated for an admission or visit and that
// nobody has processed yet, in the order they were sent: ItemID, Exam, Quantity, Amount, Requestnum.
Recordset sp_hrtcommsearchexam(Connection& c, const QVariantList& a) {
    return c.open(QStringLiteral("SELECT n.ItemID, COALESCE(e.Exam, n.ItemDesc) AS Exam, n.Quantity, n.Amount, "
                                 "n.RequestNum AS Requestnum FROM STATION..tbNurseCommunicationFile n "
                                 "LEFT JOIN CARDIO..tbHrtExam e ON e.ExamID = n.ItemID "
                                 "WHERE n.DepartmentID = 'HS' AND COALESCE(n.RecordStatus, '') = '' AND n.IdNum = ? "
                                 "ORDER BY n.CommID"),
                  {trimmedArg(a, 0)});
}

// The exams paid at the cashier under an official receipt (not revoked; neither a void, an adjustment nor a
// line a void cancelled): RevenueID, ItemID, Exam, Quantity, Amount, in the order they were assessed. The
// receipt is the patient's when a hospital number is given (second value), else its newest payer's; its number
// compared as the cashier's column holds it (blanks at the end, case aside), its departments and codes answered
// as the section reads them (cashiercolumns.h).
Recordset sp_hrtgetcashexam(Connection& c, const QVariantList& a) {
    const QString patient = trimmedArg(a, 1);
    return c.open(QStringLiteral("SELECT %2 AS RevenueID, %1 AS ItemID, COALESCE(h.Exam, k.KlvExam, %1) AS Exam, "
                                 "CASE WHEN s.Quantity IS NULL THEN s.Quantity ELSE %3 END AS Quantity, %4 AS Amount FROM "
                                 "BILLING..tbCashAssessment s LEFT JOIN CARDIO..tbHrtExam h "
                                 "ON h.ExamID = convert(citext, %1) LEFT JOIN BUILD_FILE..tbCoKLVExam k ON k.KLVExamID "
                                 "= convert(citext, %1) WHERE ")
                          .arg(held(QStringLiteral("s.ItemID")), held(QStringLiteral("s.RevenueID")),
                               paidQuantity(QStringLiteral("s")), paidAmount(QStringLiteral("s"))) +
                      asHeld(QStringLiteral("s.Ornumber")) + QStringLiteral(" AND ") +
                      (patient.isEmpty() ? newestPayerOf(QStringLiteral("s")) : asHeld(QStringLiteral("s.HospNum"))) +
                      QStringLiteral(" AND ") + notRevoked(QStringLiteral("s")) + QStringLiteral(" AND ") +
                      paidLineOffered(QStringLiteral("s")) + QStringLiteral(" ORDER BY s.AssessID"),
                  {trimmedArg(a, 0), patient.isEmpty() ? trimmedArg(a, 0) : patient});
}

// A request row of the cardiology unit, 21 values: HospNum, IdNum, RequestNum, ItemID, amount, doctor code,
// patient type, charge slip, user, nurse request number, (empty), quantity, line flag, (empty), 0, the
// name of a doctor outside the list, three empty values, the line's department and the STAT flag. The
// row awaits its result ('X').
Recordset sp_hrtaddrequest(Connection& c, const QVariantList& a) {
    const qint32 requestNum = intArg(a, 2);
    c.execute(QStringLiteral("INSERT INTO CARDIO..tbHrtMaster (RequestNum, HospNum, IdNum, ItemID, Amount, DoctorID, "
                             "PatientType, RefNum, UserID, NurseRequestNum, Quantity, RequestFlag, DoctorName, "
                             "RevenueID, Stat, RequestStatus, transdate) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'X', ?)"),
              {requestNum, trimmedArg(a, 0), trimmedArg(a, 1), trimmedArg(a, 3), numberArg(a, 4), trimmedArg(a, 5),
               trimmedArg(a, 6), trimmedArg(a, 7), trimmedArg(a, 8), trimmedArg(a, 9), numberArg(a, 11),
               trimmedArg(a, 12), arg(a, 15), trimmedArg(a, 19), trimmedArg(a, 20).toUpper(), serverNow()});
    return Recordset();
}

// The billing office's note that an account already billed took late charges: the number and the value.
Recordset sp_Pars_UpdateReceivableOtherInfo(Connection& c, const QVariantList& a) {
    c.execute(QStringLiteral("INSERT INTO BILLING..tbReceivableOtherInfo (IdNum, OtherInfo, PostDate) VALUES (?, ?, ?)"),
              {trimmedArg(a, 0), numberArg(a, 1), serverNow()});
    return Recordset();
}

} // namespace

const QList<db::ProcedureRow>& receivableProcedures() {
    static const QList<db::ProcedureRow> table{
        {"RADIOLOGY..spGlobal_BilledPatients", {1}, Access::Reads, spGlobal_BilledPatients},
        {"Cardio..sp_hrtcommsearchexam", {1}, Access::Reads, sp_hrtcommsearchexam},
        {"Cardio..sp_hrtgetcashexam", {1, 2}, Access::Reads, sp_hrtgetcashexam},
        {"Cardio..sp_hrtaddrequest", {21}, Access::Writes, sp_hrtaddrequest},
        {"Billing..sp_Pars_UpdateReceivableOtherInfo", {2}, Access::Writes, sp_Pars_UpdateReceivableOtherInfo},
    };
    return table;
}

} // namespace hospitaldb::detail
