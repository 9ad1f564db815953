// Nebulization: the treatment entries of an admission or visit and its three shift therapists.

#include "hospitaldb/procsupport.h"
#include "hospitaldb/registration.h"

namespace hospitaldb::detail {

namespace {

using db::Access;
using db::Connection;
using db::Recordset;

// One entry: IdNum, order date, date given, time given, medicine, user, counter, remarks. A new
// (IdNum, Counter) adds the entry; an existing one is replaced, keeping who entered it first.
Recordset spPulmo_GetNebulization(Connection& c, const QVariantList& a) {
    c.execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoNebulization (IdNum, dateorder, DateGiven, TimeGiven, "
                             "Medicine, Remarks, HospNum, Counter, EnteredBy, EntryDate) "
                             "VALUES (?, ?, ?, ?, ?, ?, (SELECT MAX(HospNum) FROM ("
                             "SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ? UNION ALL "
                             "SELECT HospNum FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ?) h), ?, ?, ?) "
                             "ON CONFLICT (IdNum, Counter) DO UPDATE SET dateorder = excluded.dateorder, "
                             "DateGiven = excluded.DateGiven, TimeGiven = excluded.TimeGiven, "
                             "Medicine = excluded.Medicine, Remarks = excluded.Remarks, "
                             "UpdatedBy = excluded.EnteredBy"),
              {trimmedArg(a, 0), isoOrNull(arg(a, 1)), isoOrNull(arg(a, 2)), arg(a, 3), arg(a, 4), arg(a, 7),
               trimmedArg(a, 0), trimmedArg(a, 0), intArg(a, 6), trimmedArg(a, 5), serverNow()});
    return Recordset();
}

// The three shift therapists of an admission or visit: IdNum, "7-3", "3-11", "11-7".
Recordset spPulmo_SavePulmoTherapist(Connection& c, const QVariantList& a) {
    c.execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoTherapist (Idnum, PulmoTherapist1, PulmoTherapist2, "
                             "PulmoTherapist3) VALUES (?, ?, ?, ?) ON CONFLICT (Idnum) DO UPDATE SET "
                             "PulmoTherapist1 = excluded.PulmoTherapist1, PulmoTherapist2 = excluded.PulmoTherapist2, "
                             "PulmoTherapist3 = excluded.PulmoTherapist3"),
              {trimmedArg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3)});
    return Recordset();
}

} // namespace

const QList<db::ProcedureRow>& nebulizationProcedures() {
    static const QList<db::ProcedureRow> table{
        {"Clinical_Area..spPulmo_GetNebulization", {8}, Access::Writes, spPulmo_GetNebulization},
        {"Clinical_Area..spPulmo_SavePulmoTherapist", {4}, Access::Writes, spPulmo_SavePulmoTherapist},
    };
    return table;
}

} // namespace hospitaldb::detail
