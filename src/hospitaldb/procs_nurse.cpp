// The main window's notifiers and the nurse communications (the main window, charging and the nurse list):
// the pending nurse requests (count and list), a nurse request's items, its printed and revoked marks, the
// waiting discharge notices and the package requests. The main window polls the counts every second, so
// each is one index search.

#include "hospitaldb/procsupport.h"
#include "hospitaldb/registration.h"
#include "hospitaldb/sqltext.h"

namespace hospitaldb::detail {

namespace {

using db::Access;
using db::Connection;
using db::Recordset;

// The section's pending communications: sent to 'PA' and not yet processed. The expression matches the
// index ixNurseComm_Pending.
const QString kPendingWhere = QStringLiteral("n.DepartmentID = 'PA' AND COALESCE(n.RecordStatus, '') = ''");

// The number of pending nurse requests (one request groups the items of one reference).
Recordset sp_PulmoCheckPending(Connection& c, const QVariantList&) {
    return c.open(QStringLiteral("SELECT COUNT(*) AS TotalPending FROM (SELECT 1 FROM "
                                 "STATION..tbNurseCommunicationFile n WHERE ") +
                  kPendingWhere + QStringLiteral(" GROUP BY n.IdNum, n.referencenum) pending"));
}

// The pending nurse requests, one row per request, read by position:
// 0 IdNum, 1 patient name, 2 hospital number, 3 room, 4 doctor, 5 request date, 6 nursing remarks,
// 7 requesting nurse, 8 patient type, 9 request code, 10 nurse reference, 11 the reference again (the
// one printed, and handed over at site PXN), 12 'P' once printed, 13 'Y' to highlight (a STAT item).
Recordset sp_pulmoCommunication(Connection& c, const QVariantList&) {
    return c.open(
        QStringLiteral("SELECT n.IdNum AS IdNum, MAX(COALESCE(%1, %2)) AS [Patient Name], MAX(n.HospNum) AS HospNum, "
                       "MAX(n.RoomID) AS Room, MAX(n.DoctorName) AS Doctor, MIN(n.RequestDate) AS [Request Date], "
                       "MAX(COALESCE(n.Remarks, '')) AS Remarks, MAX(COALESCE(n.RequestBy, '')) AS [Requested By], "
                       "MAX(n.PatientType) AS PatientType, MAX(COALESCE(n.RequestCode, '')) AS RequestCode, "
                       "n.referencenum AS RefNum, n.referencenum AS [Reference No.], "
                       "MAX(COALESCE(n.Printed, '')) AS Printed, "
                       "CASE WHEN MAX(CASE WHEN n.Type = 'STAT' OR n.Highlight = 'Y' THEN 1 ELSE 0 END) = 1 "
                       "THEN 'Y' ELSE '' END AS Highlight "
                       "FROM STATION..tbNurseCommunicationFile n "
                       "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = n.HospNum "
                       "LEFT JOIN PATIENT_DATA..tbCashPatient w ON w.HospNum = n.HospNum WHERE ")
            .arg(QStringLiteral("CASE WHEN m.HospNum IS NULL THEN NULL ELSE %1 END").arg(nameSql(QStringLiteral("m"))),
                 nameSql(QStringLiteral("w"))) +
        kPendingWhere + QStringLiteral(" GROUP BY n.IdNum, n.referencenum ORDER BY MIN(n.RequestDate)"));
}

// The items of one pending nurse request (admission number, nurse reference).
Recordset sp_pulmocommsearchexam(Connection& c, const QVariantList& a) {
    return c.open(
        QStringLiteral("SELECT n.DoctorID, n.DoctorName, n.RevenueID, n.ItemID, "
                       "COALESCE(n.ItemDesc, e.KlvExam, i.ItemName, r.OtherRevenue) AS Exam, "
                       "COALESCE(n.Type, 'ROUTINE') AS Type, n.Quantity, n.Amount, n.RequestNum AS Requestnum "
                       "FROM STATION..tbNurseCommunicationFile n "
                       "LEFT JOIN BUILD_FILE..tbCoKLVExam e ON e.KLVExamID = n.ItemID "
                       "LEFT JOIN INVENTORY..tbInvMaster i ON i.ItemID = n.ItemID "
                       "LEFT JOIN BUILD_FILE..tbCoOtherRevenue r ON r.OtherRevenueID = n.ItemID "
                       "WHERE n.IdNum = ? AND n.referencenum = ? AND COALESCE(n.RecordStatus, '') = '' "
                       "ORDER BY n.CommID"),
        {trimmedArg(a, 0), trimmedArg(a, 1)});
}

// The section's pending rows of a patient (admission or visit number): the rows a print or a revocation
// of the nurse list acts on. The patient's number leads the index ixNurseComm_Reference.
const QString kPatientPendingWhere =
    QStringLiteral("IdNum = ? AND DepartmentID = 'PA' AND COALESCE(RecordStatus, '') = ''");

// The request forms of a patient were printed: every pending row of the patient shows printed.
Recordset sp_PulmoSavePrinted(Connection& c, const QVariantList& a) {
    c.execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET Printed = 'P', PrintDate = ? WHERE ") +
                  kPatientPendingWhere,
              {serverNow(), trimmedArg(a, 0)});
    return Recordset();
}

// Another doctor's order of a patient (request code '00') was printed for the section to recognize.
Recordset sp_PulmoSavePrinted_Recognize(Connection& c, const QVariantList& a) {
    c.execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET Printed = 'P', PrintDate = ? WHERE ") +
                  kPatientPendingWhere + QStringLiteral(" AND RequestCode = '00'"),
              {serverNow(), trimmedArg(a, 0)});
    return Recordset();
}

// A nurse request (request code, patient) is revoked: its pending communication rows and their log-book
// lines take 'R'. A request charged or revoked already (at another workstation) keeps what was done to it;
// Revoked says how many communication rows this call revoked. The communication rows go first, as a charge
// save takes them first: a revocation and a save of the same request wait for each other in one order,
// never each for the other. The log-book lines are those of the rows revoked at this moment. The third
// value is the revising user, kept on the revoked rows.
Recordset spPulmo_RevokeNurseRequest(Connection& c, const QVariantList& a) {
    const QString code = trimmedArg(a, 0);
    const QString idNum = trimmedArg(a, 1);
    const QString reviser = trimmedArg(a, 2);
    const QString now = serverNow();
    const int revoked = c.execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'R', "
                                                 "RevokeDate = ?, RevokedBy = ? WHERE ") +
                                      kPatientPendingWhere + QStringLiteral(" AND RequestCode = ?"),
                                  {now, reviser, idNum, code});
    c.execute(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'R' WHERE IdNum = ? AND "
                             "COALESCE(RecordStatus, '') = '' AND RequestNum IN (SELECT RequestNum FROM "
                             "STATION..tbNurseCommunicationFile WHERE IdNum = ? AND DepartmentID = 'PA' AND "
                             "RecordStatus = 'R' AND RevokeDate = ? AND RequestCode = ?)"),
              {idNum, idNum, now, code});
    return Recordset({QStringLiteral("Revoked")}, {{revoked}});
}

// Discharge notices the section has not cleared yet.
Recordset sp_Pulmo_LoadDischargeNoticeCount(Connection& c, const QVariantList&) {
    return c.open(QStringLiteral("SELECT COUNT(*) AS recCount FROM "
                                 "STATION..tbNurseDischargeNotice WHERE PAClearDate IS NULL"));
}

// Package requests of a department not printed yet, read by position: 1 hospital number, 2 IdNum,
// 3 patient name, 4 exam, 7 transaction date, 10 reference (charge slip), 12 request number,
// 13 package name (0, 5, 6, 8, 9 and 11 hidden).
Recordset sp_Get_Package_List(Connection& c, const QVariantList& a) {
    return c.open(
        QStringLiteral(
            "SELECT l.LogBookID, l.HospNum AS [Hosp. #], l.IdNum AS [IdNum #], "
            "COALESCE(CASE WHEN m.HospNum IS NULL THEN NULL ELSE %1 END, %2) AS [Patient Name], "
            "COALESCE(l.Description, e.KlvExam) AS Exam, l.ItemID, l.Quantity, l.RequestDate AS [Trans. Date], "
            "l.Amount, l.PatientType, l.referencenum AS RefNum, l.Packageid, l.RequestNum, "
            "COALESCE(p.PackageName, l.Packageid) AS [Package Name] "
            "FROM STATION..tbNurseLogBook l "
            "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = l.HospNum "
            "LEFT JOIN PATIENT_DATA..tbCashPatient w ON w.HospNum = l.HospNum "
            "LEFT JOIN BUILD_FILE..tbCoKLVExam e ON e.KLVExamID = l.ItemID "
            "LEFT JOIN BUILD_FILE..tbCoPackage p ON p.PackageID = l.Packageid "
            "WHERE l.RevenueID = ? AND l.RecordStatus = 'X' AND l.RequestPrintDate IS NULL "
            "AND l.Packageid <> '' ORDER BY l.RequestDate")
            .arg(nameSql(QStringLiteral("m")), nameSql(QStringLiteral("w"))),
        {trimmedArg(a, 0)});
}

} // namespace

const QList<db::ProcedureRow>& nurseProcedures() {
    static const QList<db::ProcedureRow> table{
        {"Clinical_area..sp_PulmoCheckPending", {0}, Access::Reads, sp_PulmoCheckPending},
        {"Clinical_Area..sp_pulmoCommunication", {0}, Access::Reads, sp_pulmoCommunication},
        {"Clinical_Area..sp_pulmocommsearchexam", {2}, Access::Reads, sp_pulmocommsearchexam},
        {"CLINICAL_AREA..sp_PulmoSavePrinted", {1}, Access::Writes, sp_PulmoSavePrinted},
        {"CLINICAL_AREA..sp_PulmoSavePrinted_Recognize", {1}, Access::Writes, sp_PulmoSavePrinted_Recognize},
        {"CLINICAL_AREA..spPulmo_RevokeNurseRequest", {3}, Access::Writes, spPulmo_RevokeNurseRequest},
        {"Clinical_Area..sp_Pulmo_LoadDischargeNoticeCount", {0}, Access::Reads, sp_Pulmo_LoadDischargeNoticeCount},
        {"Clinical_Area..sp_Get_Package_List", {1}, Access::Reads, sp_Get_Package_List},
    };
    return table;
}

} // namespace hospitaldb::detail
