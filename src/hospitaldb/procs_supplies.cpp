// Pharmacy and central-supply requests (supplies): a medicine or supply line sent to the pharmacy ('PH') or
// the central supply room ('CS') through the nursing station's log book, and the status lists of the
// section's lines. A line is one log-book row and one communication row under the same request number;
// the requesting department is kept as the line's station, so the section's lines are one index range.

#include "hospitaldb/procsupport.h"
#include "hospitaldb/registration.h"
#include "hospitaldb/sqltext.h"
#include "platform/db/dberror.h"

namespace hospitaldb::detail {

namespace {

using db::Access;
using db::Connection;
using db::Recordset;

// Values by position: 0 HospNum, 1 IdNum, 2 patient type, 3 item, 4 amount, 5 quantity, 6 dosage,
// 8 request time, 9 request type ('PH' or 'CS'), 10 doctor, 12 user, 13 remarks, 14 description,
// 15 requesting department, 17 generic flag; the rest are the nursing programs' own marks.
Recordset Nurse_AppendNurseLogBook(Connection& c, const QVariantList& a) {
    const QString type = trimmedArg(a, 9);
    if (type.isEmpty())
        throw db::DbError(QStringLiteral("Nurse_AppendNurseLogBook: no request type."));
    const QVariant amount = optionalNumberArg(a, 4);
    const QVariant quantity = optionalNumberArg(a, 5);
    QVariant when = isoOrNull(trimmedArg(a, 8));
    if (when.isNull())
        when = serverNow();
    const QVariantList values{trimmedArg(a, 0), trimmedArg(a, 1), trimmedArg(a, 2), type,       type,
                              trimmedArg(a, 3), arg(a, 14),       quantity,         amount,     trimmedArg(a, 6),
                              trimmedArg(a, 17), trimmedArg(a, 10), when,            trimmedArg(a, 12), arg(a, 13),
                              trimmedArg(a, 15)};
    c.execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (HospNum, IdNum, PatientType, DepartmentID, "
                             "RevenueID, ItemID, Description, Quantity, Amount, Dosage, GenericFlag, DoctorID, "
                             "RequestDate, RequestBy, Remarks, StationID, EnteredBy) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              values + QVariantList{trimmedArg(a, 12)});
    const qint64 id = c.lastInsertId();
    const QString number = type + QString::number(id);
    c.execute(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RequestNum = ?, referencenum = ? WHERE LogBookID = ?"),
              {number, number, id});
    c.execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (HospNum, IdNum, PatientType, "
                             "DepartmentID, RevenueID, ItemID, ItemDesc, Quantity, Amount, Dosage, GenericFlag, "
                             "DoctorID, RequestDate, RequestBy, Remarks, StationID, RequestNum, referencenum) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              values + QVariantList{number, number});
    return Recordset();
}

// The section's lines of one request type, newest first: an admission (or visit) number when the text
// starts with a digit, else a last-name prefix; an empty text lists the latest lines.
Recordset supplyStatus(Connection& c, const QVariantList& a, const QString& type) {
    const QString text = trimmedArg(a, 0);
    const QString columns = QStringLiteral(
        "SELECT COALESCE(CASE WHEN m.HospNum IS NULL THEN NULL ELSE %1 END, %2) AS PatientName, "
        "l.RequestDate, l.ItemID, COALESCE(i.ItemName, l.Description) AS ItemName, l.Description AS ItemDesc, "
        "l.Quantity, COALESCE(l.Amount, 0) AS Amount, l.Remarks, l.RequestNum AS Requestnum, l.referencenum, "
        "l.RecordStatus, l.IdNum AS IDNum, l.HospNum ")
                                .arg(nameSql(QStringLiteral("m")), nameSql(QStringLiteral("w")));
    const QString joins = QStringLiteral("LEFT JOIN PATIENT_DATA..tbCashPatient w ON w.HospNum = l.HospNum "
                                         "LEFT JOIN INVENTORY..tbInvMaster i ON i.ItemID = l.ItemID ");
    const QString section = QStringLiteral("l.DepartmentID = ? AND l.StationID = 'PA'");
    const QString order = QStringLiteral(" ORDER BY l.RequestDate DESC, l.LogBookID DESC");
    if (text.isEmpty())
        return openLimited(c,
                           columns +
                               QStringLiteral("FROM STATION..tbNurseLogBook l "
                                              "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = l.HospNum ") +
                               joins + QStringLiteral("WHERE ") + section + order,
                           {type});
    if (text.front().isDigit())
        return openLimited(c,
                           columns +
                               QStringLiteral("FROM STATION..tbNurseLogBook l "
                                              "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = l.HospNum ") +
                               joins + QStringLiteral("WHERE l.IdNum = ? AND ") + section + order,
                           {text, type});
    const auto [lo, hi] = prefixRange(text);
    return openLimited(c,
                       columns +
                           QStringLiteral("FROM PATIENT_DATA..tbMaster m "
                                          "JOIN STATION..tbNurseLogBook l ON l.HospNum = m.HospNum ") +
                           joins + QStringLiteral("WHERE m.LastName >= ? AND m.LastName < ? AND ") + section + order,
                       {lo, hi, type});
}

Recordset spPulmo_PHStatus(Connection& c, const QVariantList& a) {
    return supplyStatus(c, a, QStringLiteral("PH"));
}

Recordset spPulmo_CSStatus(Connection& c, const QVariantList& a) {
    return supplyStatus(c, a, QStringLiteral("CS"));
}

// The older pharmacy send window's two rows of a medicine line, each written on its own. Both start
// with the hospital number, admission number, patient type, medicine code, quantity and dosage.
// Communication row: then doctor, user, reference number, remark, generic flag (11 values).
Recordset sp_pulmophaddnursecommunication(Connection& c, const QVariantList& a) {
    c.execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (HospNum, IdNum, PatientType, "
                             "DepartmentID, RevenueID, ItemID, Quantity, Dosage, DoctorID, RequestBy, RequestNum, "
                             "referencenum, Remarks, GenericFlag, RequestDate, StationID) "
                             "VALUES (?, ?, ?, 'PH', 'PH', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'PA')"),
              {trimmedArg(a, 0), trimmedArg(a, 1), trimmedArg(a, 2), trimmedArg(a, 3), numberArg(a, 4),
               trimmedArg(a, 5), trimmedArg(a, 6), trimmedArg(a, 7), trimmedArg(a, 8), trimmedArg(a, 8), arg(a, 9),
               trimmedArg(a, 10), serverNow()});
    return Recordset();
}

// Log-book row: then user, reference number, remark, generic flag, description (11 values).
Recordset sp_pulmophaddnurselogbook(Connection& c, const QVariantList& a) {
    c.execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (HospNum, IdNum, PatientType, DepartmentID, "
                             "RevenueID, ItemID, Quantity, Dosage, RequestBy, EnteredBy, RequestNum, referencenum, "
                             "Remarks, GenericFlag, Description, RequestDate, StationID) "
                             "VALUES (?, ?, ?, 'PH', 'PH', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'PA')"),
              {trimmedArg(a, 0), trimmedArg(a, 1), trimmedArg(a, 2), trimmedArg(a, 3), numberArg(a, 4),
               trimmedArg(a, 5), trimmedArg(a, 6), trimmedArg(a, 6), trimmedArg(a, 7), trimmedArg(a, 7), arg(a, 8),
               trimmedArg(a, 9), arg(a, 10), serverNow()});
    return Recordset();
}

} // namespace

const QList<db::ProcedureRow>& supplyProcedures() {
    static const QList<db::ProcedureRow> table{
        {"CLINICAL_AREA..sp_pulmophaddnursecommunication", {11}, Access::Writes, sp_pulmophaddnursecommunication},
        {"CLINICAL_AREA..sp_pulmophaddnurselogbook", {11}, Access::Writes, sp_pulmophaddnurselogbook},
        {"STATION..Nurse_AppendNurseLogBook", {22, 25}, Access::Writes, Nurse_AppendNurseLogBook},
        {"CLINICAL_AREA..spPulmo_PHStatus", {1}, Access::Reads, spPulmo_PHStatus},
        {"CLINICAL_AREA..spPulmo_CSStatus", {1}, Access::Reads, spPulmo_CSStatus},
    };
    return table;
}

} // namespace hospitaldb::detail
