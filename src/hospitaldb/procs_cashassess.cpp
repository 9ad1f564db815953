// Cash assessments and the older cash road (cash patients): an assessment's lines, the assessment list and
// its revocation, the patients of the cash pickers, the paid exams of a payment, and the records the older
// cash request window writes besides its request rows.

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

// The day a workstation sent ("MM/dd/yyyy") as stored: today's lines carry the server's time, so the
// lines of one day keep their order; another day is stored at its start.
QString assessmentDate(const QString& sent) {
    const auto d = compat::parseDateTime(sent.trimmed());
    if (!d || d->date() == serverToday())
        return serverNow();
    return isoDay(d->date());
}

// One line of an assessment, its fourteen values in order: (unused), patient name, date, department, item
// code, quantity, amount, user, assessment number, IdNum ('CASH' for a walk-in), STAT flag, requesting
// doctor's code, hospital number and the doctor's name; then, when sent, the unit price its slip shows. A
// doctor's fee comes without a quantity.
Recordset spPulmo_AssessmentEntry(Connection& c, const QVariantList& a) {
    const QString number = trimmedArg(a, 8);
    if (number.isEmpty())
        throw db::DbError(QStringLiteral("spPulmo_AssessmentEntry: the assessment has no number."));
    c.execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, TransDate, RevenueID, "
                             "ItemID, Quantity, Amount, UserID, IdNum, Stat, DoctorID, HospNum, DoctorName, Price) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {number, arg(a, 1).trimmed(), assessmentDate(arg(a, 2)), trimmedArg(a, 3), trimmedArg(a, 4),
               optionalNumberArg(a, 5), numberArg(a, 6), trimmedArg(a, 7), trimmedArg(a, 9),
               trimmedArg(a, 10).toUpper() == u"Y" ? QStringLiteral("Y") : QStringLiteral("N"), trimmedArg(a, 11),
               trimmedArg(a, 12), arg(a, 13).trimmed(), optionalNumberArg(a, 14)});
    return Recordset();
}

// The assessments of a date range (the workstation's dates, both days included), one row per assessment:
// 0 patient, 1 date, 2 requesting doctor, 3 assessment number, 4 amount, 5 state (the receipt number once
// paid, 'REVOKED', else ''), 6 hospital number, 7 IdNum. The text is a patient-name prefix ("LAST, FIRST")
// or an assessment number; an empty text lists every assessment of the range.
Recordset sp_PulmoAssessment(Connection& c, const QVariantList& a) {
    const auto start = compat::parseDateTime(trimmedArg(a, 1));
    const auto end = compat::parseDateTime(trimmedArg(a, 2));
    if (!start || !end)
        throw db::DbError(
            QStringLiteral("sp_PulmoAssessment: '%1' to '%2' is no date range.").arg(arg(a, 1), arg(a, 2)));
    const QString text = trimmedArg(a, 0);
    QString where = QStringLiteral("a.TransDate >= ? AND a.TransDate < ?");
    QVariantList params{isoDay(start->date()), isoDay(end->date().addDays(1))};
    if (!text.isEmpty()) {
        // The stored name is "LAST, FIRST MIDDLE": the typed text is its prefix.
        const auto [lo, hi] = prefixRange(text);
        where += QStringLiteral(" AND ((a.PatientName >= ? AND a.PatientName < ?) OR a.refnum = ?)");
        params << lo << hi << text;
    }
    return openLimited(c,
                       QStringLiteral("SELECT MAX(a.PatientName) AS [Patient Name], "
                                      "convert(varchar, MIN(a.TransDate), 101) AS [Date], "
                                      "MAX(a.DoctorName) AS [Requesting Doctor], a.refnum AS [Assessment No.], "
                                      "SUM(a.Amount) AS Amount, "
                                      "CASE WHEN MAX(CASE WHEN a.Status = 'R' THEN 1 ELSE 0 END) = 1 THEN 'REVOKED' "
                                      "ELSE COALESCE(MAX(a.Ornumber), '') END AS [Status], "
                                      "MAX(a.HospNum) AS [Hosp. No.], MAX(a.IdNum) AS [Adm. No.] "
                                      "FROM BILLING..tbCashAssessment a WHERE ") +
                           where + QStringLiteral(" GROUP BY a.refnum ORDER BY MIN(a.TransDate), a.refnum"),
                       params);
}

// Revokes an assessment that is neither paid nor revoked: answers how many of its lines it revoked (0 when
// the cashier was paid meanwhile, or it was revoked already) and the assessment's state after the call.
Recordset sp_PulmoAssessmentByAssessnum(Connection& c, const QVariantList& a) {
    const QString number = trimmedArg(a, 0);
    const int revoked = c.execute(QStringLiteral("UPDATE BILLING..tbCashAssessment SET Status = 'R' WHERE refnum = ? "
                                                 "AND ") +
                                      noReceipt(QStringLiteral("Ornumber")) +
                                      QStringLiteral(" AND COALESCE(Status, '') <> 'R'"),
                                  {number});
    const QVariant state = c.scalar(QStringLiteral("SELECT CASE WHEN MAX(CASE WHEN Status = 'R' THEN 1 ELSE 0 END) = 1 "
                                                   "THEN 'REVOKED' ELSE COALESCE(MAX(Ornumber), '') END "
                                                   "FROM BILLING..tbCashAssessment WHERE refnum = ?"),
                                    {number});
    return Recordset({QStringLiteral("Revoked"), QStringLiteral("Status")}, {{revoked, state}});
}

// The in-patients (current admissions) and out-patients (open visits) of a name for the assessment's
// in-patient cash picker: 0 hospital number, 1 admission or visit number, 2 last, 3 first, 4 middle name,
// 5 admission date, 6 the doctor's code, 7 the doctor's name. The name only filters the admissions and
// visits under way, a few hundred on the largest hospital: sought through the name's index, the server's
// one plan for any values (the statement is prepared) read every patient of a common name in the patient
// file to keep those in the house, 56 ms on the largest hospital where the plan for the name took 1.8.
Recordset sp_Get_PulmoCashPatient(Connection& c, const QVariantList& a) {
    const Filter f = nameFilter(QStringLiteral("m"), trimmedArg(a, 0), NameUse::Filter);
    const QString doctor =
        QStringLiteral("CASE WHEN d.DoctorID IS NULL THEN '' ELSE CONCAT('DR. ', d.FirstName, ' ', d.LastName) END");
    const QString sql =
        QStringLiteral("SELECT m.HospNum AS [Hosp. #], p.IdNum AS [ID No.], m.LastName AS [Last Name], "
                       "m.FirstName AS [First Name], m.MiddleName AS [Middle Name], "
                       "convert(varchar, p.AdmDate, 101) AS [Adm. Date], COALESCE(p.DoctorID, '') AS [Doctor ID], "
                       "%1 AS Doctor FROM PATIENT_DATA..tbMaster m "
                       "JOIN PATIENT_DATA..tbPatient p ON p.HospNum = m.HospNum "
                       "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = p.DoctorID "
                       "WHERE p.DcrDate IS NULL AND %2 "
                       "UNION ALL "
                       "SELECT m.HospNum, o.IdNum, m.LastName, m.FirstName, m.MiddleName, "
                       "convert(varchar, o.AdmDate, 101), COALESCE(o.DoctorID1, ''), %1 "
                       "FROM PATIENT_DATA..tbMaster m JOIN PATIENT_DATA..tbOutPatient o ON o.HospNum = m.HospNum "
                       "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = o.DoctorID1 "
                       "WHERE o.DcrDate IS NULL AND %2")
            .arg(doctor, f.sql);
    return openLimited(c, QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") x ORDER BY 3, 4"),
                       f.params + f.params, kMaxNameRows);
}

// Walk-in (cash) patients of a name for the cash patient listing, twelve columns: 0 hospital number, 1 the
// visit number ('CASH', a walk-in has no visit), 2 last, 3 first, 4 middle name, 5 house and street,
// 6 barangay, 7 town, 8 birth date (ISO day), 9 age, 10 civil-status code, 11 sex.
Recordset spPulmo_CashPatient(Connection& c, const QVariantList& a) {
    const Filter f = nameFilter(QStringLiteral("c"), trimmedArg(a, 0));
    return openLimited(
        c,
        QStringLiteral("SELECT c.HospNum AS [Hosp. No.], 'CASH' AS [OPD No.], c.LastName AS [Last Name], "
                       "c.FirstName AS [First Name], c.MiddleName AS [Middle Name], c.Address1 AS [House No./Street], "
                       "c.Address2 AS Barangay, c.Address3 AS Town, c.BirthDate AS [Birth Date], "
                       "COALESCE(c.Age, Clinical_Area.dbo.fn_ComputeAge(c.BirthDate, ?)) AS Age, "
                       "c.CivilStatusID AS [Civil Status], c.Sex FROM PATIENT_DATA..tbCashPatient c WHERE ") +
            f.sql + QStringLiteral(" ORDER BY c.LastName, c.FirstName"),
        QVariantList{serverNow()} + f.params, kMaxNameRows);
}

// The section's paid exams of a payment that wait to be requested: an official receipt's lines, or for any
// other reference the lines of the assessment of that number; not revoked, not marked by the older cash
// request window and held by no request that stands (a line a revoked request let go waits again). Code,
// Description, Price, Quantity, Amount. The receipt's
// number, department and codes are compared as the cashier's columns hold them (blanks at the end, case),
// and the codes answered as the masters hold them; the receipt is the patient's when a hospital number is
// given (second value), else its newest payer's.
Recordset spPulmo_ListOutExams(Connection& c, const QVariantList& a) {
    const QString reference = trimmedArg(a, 0);
    const QString patient = trimmedArg(a, 1);
    const QString payer = patient.isEmpty() ? newestPayerOf(QStringLiteral("a")) : asHeld(QStringLiteral("a.HospNum"));
    const QString item = held(QStringLiteral("a.ItemID"));
    return c.open(QStringLiteral("SELECT %1 AS Code, COALESCE(e.KlvExam, %1) AS Description, CASE WHEN "
                                 "COALESCE(a.Quantity, 0) <> 0 THEN a.Amount / a.Quantity ELSE a.Amount END AS Price, "
                                 "CASE WHEN a.Quantity IS NULL THEN a.Quantity ELSE %2 END AS Quantity, %3 AS Amount "
                                 "FROM BILLING..tbCashAssessment a LEFT JOIN "
                                 "BUILD_FILE..tbCoKLVExam e ON e.KLVExamID = convert(citext, %1) WHERE ((")
                          .arg(item, paidQuantity(QStringLiteral("a")), paidAmount(QStringLiteral("a"))) +
                      asHeld(QStringLiteral("a.Ornumber")) + QStringLiteral(" AND ") + payer +
                      QStringLiteral(") OR a.refnum = ?) AND ") + held(QStringLiteral("a.RevenueID")) +
                      QStringLiteral(" = 'PA' AND ") + notRevoked(QStringLiteral("a")) + QStringLiteral(" AND ") +
                      paidLineWaiting(QStringLiteral("a")) + QStringLiteral(" AND ") +
                      paidLineOffered(QStringLiteral("a")) + QStringLiteral(" ORDER BY a.AssessID"),
                  {reference, patient.isEmpty() ? reference : patient, reference});
}

// An item requested under an official receipt: the receipt (its newest payer's) must hold a paid, unrevoked
// line of the item in the department beyond those its requests carry already, else the request it belongs to
// fails (a receipt pays for its own items, once each). The number, the item and the department are compared
// as the cashier's columns hold them.
Recordset sp_PulmoUpdateCash(Connection& c, const QVariantList& a) {
    const QString receipt = trimmedArg(a, 0);
    const QString item = trimmedArg(a, 1);
    const int paid =
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbCashAssessment a WHERE ") +
                     asHeld(QStringLiteral("a.Ornumber")) + QStringLiteral(" AND ") +
                     newestPayerOf(QStringLiteral("a")) + QStringLiteral(" AND ") +
                     sameHeld(QStringLiteral("a.ItemID")) + QStringLiteral(" AND ") +
                     sameHeld(QStringLiteral("a.RevenueID")) + QStringLiteral(" AND ") +
                     notRevoked(QStringLiteral("a")) + QStringLiteral(" AND ") + paidLineOffered(QStringLiteral("a")),
                 {receipt, receipt, item, trimmedArg(a, 2)})
            .toInt();
    if (paid == 0)
        throw db::DbError(
            QStringLiteral("sp_PulmoUpdateCash: the receipt %1 holds no paid line of the item %2.").arg(receipt, item));
    const int requested =
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ? AND ItemID = ? "
                                "AND COALESCE(RequestStatus, '') <> 'R'"),
                 {receipt, item})
            .toInt();
    if (requested >= paid)
        throw db::DbError(
            QStringLiteral("sp_PulmoUpdateCash: the item %2 of the receipt %1 is already requested.").arg(receipt, item));
    return Recordset();
}

// A request of a nurse's order taken up by the section: the nurse's pending communication-file rows of the
// patient's item are marked processed. Hospital number, IdNum, item, department.
Recordset spRadio_InNurseUpdate(Connection& c, const QVariantList& a) {
    c.execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'X' WHERE IdNum = ? "
                             "AND ItemID = ? AND (DepartmentID = ? OR RevenueID = ?) "
                             "AND (RecordStatus IS NULL OR RecordStatus = '')"),
              {trimmedArg(a, 1), trimmedArg(a, 2), trimmedArg(a, 3), trimmedArg(a, 3)});
    return Recordset();
}

// A doctor's fee of the older cash road as a bill line of the doctor (bill kind 'P'): patient type, slip,
// IdNum, doctor's code, amount, user.
Recordset spRadio_DoctorCharge(Connection& c, const QVariantList& a) {
    const QString idNum = trimmedArg(a, 2);
    const double amount = numberArg(a, 4);
    const QString now = serverNow();
    c.execute(QStringLiteral("INSERT INTO BILLING..tbBillTransaction (PatientType, IdNum, TransDate, RefNum, ItemID, "
                             "Amount, RevenueID, UserID, Quantity, LineDepartment, BillKind, DrCr, LGRP, HospNum, "
                             "PostDate) VALUES (?, ?, ?, ?, ?, ?, 'MD', ?, 1, '', 'P', ?, 'C', "
                             "COALESCE((SELECT HospNum FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ?), ?), ?)"),
              {trimmedArg(a, 0), idNum, now, trimmedArg(a, 1), trimmedArg(a, 3), amount, trimmedArg(a, 5),
               amount < 0 ? QStringLiteral("C") : QStringLiteral("D"), idNum, idNum, now});
    return Recordset();
}

} // namespace

const QList<db::ProcedureRow>& cashAssessmentProcedures() {
    static const QList<db::ProcedureRow> table{
        {"Clinical_Area..spPulmo_AssessmentEntry", {14, 15}, Access::Writes, spPulmo_AssessmentEntry},
        {"CLINICAL_AREA..sp_PulmoAssessment", {3}, Access::Reads, sp_PulmoAssessment},
        {"Clinical_Area..sp_PulmoAssessmentByAssessnum", {1}, Access::Writes, sp_PulmoAssessmentByAssessnum},
        {"CLINICAL_AREA..sp_Get_PulmoCashPatient", {1}, Access::Reads, sp_Get_PulmoCashPatient},
        {"Clinical_Area..spPulmo_CashPatient", {1}, Access::Reads, spPulmo_CashPatient},
        {"CLINICAL_AREA..spPulmo_ListOutExams", {1, 2}, Access::Reads, spPulmo_ListOutExams},
        {"Clinical_Area..sp_PulmoUpdateCash", {3}, Access::Writes, sp_PulmoUpdateCash},
        {"RADIOLOGY..spRadio_InNurseUpdate", {4}, Access::Writes, spRadio_InNurseUpdate},
        {"RADIOLOGY..spRadio_DoctorCharge", {6}, Access::Writes, spRadio_DoctorCharge},
    };
    return table;
}

} // namespace hospitaldb::detail
