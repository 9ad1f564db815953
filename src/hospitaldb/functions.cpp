// Server functions: getdate(), the hospital's scalar functions the program names in its statements, and
// the built-ins of the hospital's server that SQLite lacks. ISNULL cannot be one (SQLite parses ISNULL as
// an operator): the program writes COALESCE.

#include "hospitaldb/procsupport.h"
#include "hospitaldb/registration.h"

#include "platform/compat/vbdates.h"
#include "platform/compat/vbnumbers.h"

#include <QSysInfo>

namespace hospitaldb::detail {

const QList<db::ServerFunction>& hospitalFunctions() {
    static const QList<db::ServerFunction> table{
        // getdate(): the server's clock, as the stand-in stores dates.
        {QStringLiteral("getdate"), 0, false,
         [](db::Connection&, const QVariantList&) { return QVariant(serverNow()); }},

        // The age in completed years on a day, as text ("35"); null when the birth date is no date. Both dates
        // may come in any of the workstation's forms or as ISO text. Only their days count: read as date and
        // time of day, not as local date-times, whose time-zone reckoning cost most of a patient list's time.
        {QStringLiteral("Clinical_Area.dbo.fn_ComputeAge"), 2, true,
         [](db::Connection&, const QVariantList& a) -> QVariant {
             const auto birth = compat::parseDateParts(arg(a, 0).trimmed());
             if (!birth)
                 return QVariant();
             const auto now = compat::parseDateParts(arg(a, 1).trimmed());
             const QDate on = now ? now->date : serverToday();
             return QString::number(std::max(0, compat::ageInYears(birth->date, on)));
         }},

        // 'Y' for a patient whose admission or visit is charged to an HMO plan (company class 'P'), else 'N'.
        {QStringLiteral("Clinical_Area.dbo.fn_IsHMO"), 1, false,
         [](db::Connection& c, const QVariantList& a) -> QVariant {
             const QString idNum = arg(a, 0).trimmed();
             const db::Recordset rs = c.open(companyClassSql(), {idNum, idNum});
             return rs.isEmpty() || rs.text(0) != u"P" ? QStringLiteral("N") : QStringLiteral("Y");
         }},

        // "LAST, FIRST MIDDLE" of a hospital number (the master file, else the walk-in register); null when
        // unknown.
        {QStringLiteral("PATIENT_DATA.dbo.fn_GetPatientName"), 1, false,
         [](db::Connection& c, const QVariantList& a) -> QVariant {
             const QString hospNum = arg(a, 0).trimmed();
             for (const QString& table :
                  {QStringLiteral("PATIENT_DATA..tbMaster"), QStringLiteral("PATIENT_DATA..tbCashPatient")}) {
                 const db::Recordset rs = c.open(
                     QStringLiteral("SELECT LastName, FirstName, MiddleName FROM %1 WHERE HospNum = ?").arg(table),
                     {hospNum});
                 if (!rs.isEmpty())
                     return fullName(rs.text(0), rs.text(1), rs.text(2));
             }
             return QVariant();
         }},

        // Host_Name(): the workstation's name, as the server reports it for the connection.
        {QStringLiteral("host_name"), 0, false,
         [](db::Connection&, const QVariantList&) { return QVariant(QSysInfo::machineHostName()); }},

        // ISNUMERIC: 1 when the value reads as a number (grouping, sign and decimals accepted), else 0.
        {QStringLiteral("isnumeric"), 1, true,
         [](db::Connection&, const QVariantList& a) {
             const QVariant v = argValue(a, 0);
             if (v.isNull())
                 return QVariant(0);
             if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double)
                 return QVariant(1);
             return QVariant(compat::isNumeric(v.toString()) ? 1 : 0);
         }},
    };
    return table;
}

} // namespace hospitaldb::detail
