// Receivables (late charges): the billed-patient search. A billed account is an admission or a visit whose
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

// The billed admissions first, then the billed visits, at most kMaxSearchRows in all.
Recordset billedRows(Connection& c, const QString& condition, const QVariantList& params, const QString& order) {
    QList<QVariantList> rows;
    for (const bool admissions : {true, false}) {
        const Recordset rs = c.open(limited(billedSelect(admissions) + condition + order), params);
        for (const QVariantList& row : rs.rows()) {
            if (rows.size() >= kMaxSearchRows)
                break;
            rows << row;
        }
    }
    return Recordset(kBilledColumns, rows);
}

// Billed patients by an admission, visit or hospital number, else by name ("LAST" or "LAST, FIRST"). An
// empty text finds nobody: the list is for one patient's late charges, not for browsing the billed.
Recordset spGlobal_BilledPatients(Connection& c, const QVariantList& a) {
    const QString text = trimmedArg(a, 0);
    if (text.isEmpty())
        return noRows(kBilledColumns);
    Recordset byNumber = billedRows(c, QStringLiteral("(p.IdNum = ? OR p.HospNum = ?)"), {text, text},
                                    QStringLiteral(" ORDER BY p.AdmDate DESC"));
    if (!byNumber.isEmpty())
        return byNumber;
    const Filter f = nameFilter(QStringLiteral("m"), text);
    return billedRows(c, f.sql, f.params, QStringLiteral(" ORDER BY m.LastName, m.FirstName, p.AdmDate DESC"));
}

} // namespace

const QList<db::ProcedureRow>& receivableProcedures() {
    static const QList<db::ProcedureRow> table{
        {"RADIOLOGY..spGlobal_BilledPatients", {1}, Access::Reads, spGlobal_BilledPatients},
    };
    return table;
}

} // namespace hospitaldb::detail
