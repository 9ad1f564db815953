// Patient look-ups and registration (patient look-up): the in-patient and walk-in lists, the patient-search
// classes' procedures, the registered out-patient lists, the walk-in register and the census refresh.
// Searches by name take a last-name prefix, or "LAST, FIRST" (a first-name prefix after the comma).

#include "hospitaldb/procsupport.h"
#include "hospitaldb/registration.h"
#include "hospitaldb/sqltext.h"

#include "platform/compat/vbdates.h"
#include "platform/db/dberror.h"
#include "platform/db/dialect.h"

#include <QHash>


namespace hospitaldb::detail {

namespace {

using db::Access;
using db::Connection;
using db::Recordset;

Filter firstNameFilter(const QString& alias, const QString& last, const QString& first, NameUse use) {
    QString text = last.trimmed();
    if (!first.trimmed().isEmpty())
        text += QStringLiteral(", ") + first.trimmed();
    return nameFilter(alias, text, use);
}

// The search of the patient-search procedures: search type (value 1) '0' by name, any other type the key
// clause, which takes the typed text (value 2) for each of its values.
Filter nameOrKey(const QVariantList& a, const QString& alias, const QString& keyClause, int keyValues,
                 NameUse use = NameUse::Seek) {
    const QString criteria = trimmedArg(a, 2);
    if (trimmedArg(a, 1) == u"0")
        return nameFilter(alias, criteria, use);
    Filter f{keyClause, {}};
    for (int i = 0; i < keyValues; ++i)
        f.params << criteria;
    return f;
}

QVariant isoDateOrNull(const QString& text) {
    const auto v = compat::parseDateTime(text.trimmed());
    if (!v)
        return text.trimmed().isEmpty() ? QVariant() : QVariant(text.trimmed());
    return compat::toIso(v->date());
}

// The in-patient and walk-in lists of the in-patient list window, read by position:
// 0 hospital number, 1 admission number, 2 patient name, 3 billing date (non-empty: bill closed),
// 4 "Cash Basis" (personal account) or "Charge Basis" (company account), 5 credit status ("Not Okey":
// placed under cash basis without the section's clearance), 6 room.
const QString kInPatientSelect = QStringLiteral(
    "SELECT p.HospNum AS [Hosp. No.], p.IdNum AS [Adm. No.], %1 AS [Patient Name], p.BillingDate AS [Billed Date], "
    "CASE WHEN COALESCE(p.AccountNum, p.HospNum) = p.HospNum THEN 'Cash Basis' ELSE 'Charge Basis' END "
    "AS [Account Basis], "
    "CASE WHEN COALESCE(p2.Askcashbasis, 0) = 1 AND COALESCE(p2.okeyklv, 0) = 0 THEN 'Not Okey' ELSE 'Okey' END "
    "AS [Credit Status], p.RoomID AS Room "
    "FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
    "LEFT JOIN PATIENT_DATA..tbPatient2 p2 ON p2.IdNum = p.IdNum WHERE p.DcrDate IS NULL");

const QString kOutPatientSelect = QStringLiteral(
    "SELECT o.HospNum AS [Hosp. No.], o.IdNum AS [Adm. No.], %1 AS [Patient Name], o.BillingDate AS [Billed Date], "
    "CASE WHEN COALESCE(o.AccountNum, o.HospNum) = o.HospNum THEN 'Cash Basis' ELSE 'Charge Basis' END "
    "AS [Account Basis], 'Okey' AS [Credit Status], 'OPD' AS Room "
    "FROM PATIENT_DATA..tbOutPatient o JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum "
    "WHERE o.DcrDate IS NULL");

const QString kWalkInSelect =
    QStringLiteral("SELECT c.HospNum AS [Hosp. No.], '' AS [Adm. No.], %1 AS [Patient Name], NULL AS [Billed Date], "
                   "'Cash Basis' AS [Account Basis], 'Okey' AS [Credit Status], '' AS Room "
                   "FROM PATIENT_DATA..tbCashPatient c WHERE 1 = 1");

// How many days back "all walk-ins" reaches: the register keeps every walk-in the hospital ever had.
constexpr int kRecentWalkInDays = 30;

enum class ListBy { All, LastName, FirstName, IdNum, HospNum };

Recordset patientList(Connection& c, const QString& type, ListBy by, const QString& a, const QString& b) {
    const QString t = type.trimmed().toUpper();
    QString sql;
    QString order;
    QString alias;
    if (t == u"W") {
        sql = kWalkInSelect.arg(nameSql(QStringLiteral("c")));
        alias = QStringLiteral("c");
        order = QStringLiteral(" ORDER BY c.LastName, c.FirstName");
    } else if (t == u"O") {
        sql = kOutPatientSelect.arg(nameSql(QStringLiteral("m")));
        alias = QStringLiteral("m");
        order = QStringLiteral(" ORDER BY m.LastName, m.FirstName");
    } else {
        sql = kInPatientSelect.arg(nameSql(QStringLiteral("m")));
        alias = QStringLiteral("m");
        order = QStringLiteral(" ORDER BY m.LastName, m.FirstName");
    }
    // The in-patients and the open visits are few: the name only filters them.
    const NameUse use = t == u"W" ? NameUse::Seek : NameUse::Filter;
    QVariantList params;
    Filter f;
    switch (by) {
    case ListBy::All:
        if (t == u"W") {
            // The newest registrations first (and through the registration-date index).
            f = {QStringLiteral("c.RegDate >= ?"), {isoDay(serverToday().addDays(-kRecentWalkInDays))}};
            order = QStringLiteral(" ORDER BY c.RegDate DESC");
        }
        break;
    case ListBy::LastName:
        f = nameFilter(alias, a, use);
        break;
    case ListBy::FirstName:
        f = firstNameFilter(alias, a, b, use);
        break;
    case ListBy::IdNum:
        if (t == u"W")
            f = {QStringLiteral("c.HospNum = ?"), {a.trimmed()}};
        else if (t == u"O")
            f = {QStringLiteral("o.IdNum = ?"), {a.trimmed()}};
        else
            f = {QStringLiteral("p.IdNum = ?"), {a.trimmed()}};
        break;
    case ListBy::HospNum:
        if (t == u"W")
            f = {QStringLiteral("c.HospNum = ?"), {a.trimmed()}};
        else if (t == u"O")
            f = {QStringLiteral("o.HospNum = ?"), {a.trimmed()}};
        else
            f = {QStringLiteral("p.HospNum = ?"), {a.trimmed()}};
        break;
    }
    if (!f.sql.isEmpty())
        sql += QStringLiteral(" AND ") + f.sql;
    params << f.params;
    return openLimited(c, sql + order, params);
}

// The walk-in register's row with the address split as the search classes read it.
const QString kCashPatientColumns = QStringLiteral(
    "c.HospNum, c.LastName, c.FirstName, c.MiddleName, c.CivilStatusID AS CivilStatus, c.Sex, c.BirthDate, "
    "COALESCE(NULLIF(c.Age, ''), fn_ComputeAge(c.BirthDate, ?)) AS Age, c.Address1 AS HouseStreet, "
    "c.Address2 AS Barangay, COALESCE(t.Town, c.Address3) AS Town, t.Province, c.ZipCode");

const QString kMasterColumns = QStringLiteral(
    "m.CivilStatus, m.Sex, m.BirthDate, fn_ComputeAge(m.BirthDate, ?) AS Age, m.HouseStreet, m.Barangay, "
    "m.Town, m.Province");

// Walk-in registration (also RADIOLOGY..sp_nucaddcashpatient): mode, number, last, first, middle,
// house/street, barangay, zip, sex, birth date, civil status, age.
Recordset sp_Pulmoaddcashpatient(Connection& c, const QVariantList& a) {
    const QString mode = trimmedArg(a, 0);
    const QString hospNum = trimmedArg(a, 1);
    const int existing =
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbCashPatient WHERE HospNum = ?"), {hospNum})
            .toInt();
    // Mode '1' means another workstation registered the number first: the register row is someone else's
    // and is never overwritten; the caller's transaction fails so that it can draw again.
    if (existing > 0 || mode == u"1")
        throw db::DbError(QStringLiteral("The walk-in number %1 is already registered.").arg(hospNum));
    const QVariant town =
        c.scalar(QStringLiteral(
                     "SELECT CASE WHEN Town IS NOT NULL AND Province IS NOT NULL THEN CONCAT(Town, ', ', Province) END "
                     "FROM BUILD_FILE..tbCoTown WHERE ZipCode = ?"),
                 {trimmedArg(a, 7)});
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbCashPatient (HospNum, LastName, FirstName, MiddleName, "
                             "Address1, Address2, Address3, ZipCode, Sex, BirthDate, CivilStatusID, Age, RegDate) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {hospNum, arg(a, 2), arg(a, 3), arg(a, 4), arg(a, 5), arg(a, 6), town, trimmedArg(a, 7), trimmedArg(a, 8),
               isoDateOrNull(arg(a, 9)), trimmedArg(a, 10), arg(a, 11), serverNow()});
    return Recordset();
}

// The census's day ('yyyy/mm/dd'; the second value is not used), as the ISO text of its start and of the
// next day's.
std::pair<QString, QString> censusDay(const QVariantList& a) {
    QString day = trimmedArg(a, 0);
    day.replace(u'/', u'-');
    const auto parsed = compat::parseDateTime(day);
    const QDate date = parsed ? parsed->date() : serverToday();
    return {isoDay(date), isoDay(date.addDays(1))};
}

// The in-patients at a census day's end, each row `select` over the admission `p` (its IdNum, HospNum,
// RoomID, DoctorID and AdmDate) with its master row `m`, room `r` and doctor `d`: admitted before the day's
// end and not discharged by then. Its values: the select's, the day's end three times. Two searches of the
// current-admissions index, those still in and those discharged after the day, so that the census reads the
// patients in the house and not every admission ever made (one range over the admission dates would); the
// master file, rooms and doctors are joined once to both, which halves the server's planning of the
// statement. An admission without a master row is counted all the same. The discharges after the day are
// bounded on both sides (nothing is discharged after the end of time): a plan made for any day then takes
// them for a few and keeps to the indexes, as the plan for the day's values does.
QString inPatientsAtTheDaysEnd(const QString& select) {
    const QString admission =
        QStringLiteral("SELECT IdNum, HospNum, RoomID, DoctorID, AdmDate FROM PATIENT_DATA..tbPatient WHERE ");
    // The COALESCE keeps the engine from taking the admission dates' index for the second search.
    return select + QStringLiteral(" FROM (") + admission +
           QStringLiteral("DcrDate IS NULL AND AdmDate < ? UNION ALL ") + admission +
           QStringLiteral("DcrDate >= ? AND DcrDate < '9999-12-31' AND COALESCE(AdmDate, '') < ?) p "
                          "LEFT JOIN PATIENT_DATA..tbMaster m "
                          "ON m.HospNum = p.HospNum LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID "
                          "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = p.DoctorID");
}

// In-patient list window: 'I' in-patients, 'W' walk-ins, 'O' out-patients (the pharmacy's list).
Recordset sp_pulmoGet_patient(Connection& c, const QVariantList& a) {
    return patientList(c, arg(a, 0), ListBy::All, {}, {});
}

Recordset sp_pulmoget_patientbylastname(Connection& c, const QVariantList& a) {
    return patientList(c, arg(a, 0), ListBy::LastName, arg(a, 1), {});
}

Recordset sp_pulmoget_patientbyfirstname(Connection& c, const QVariantList& a) {
    return patientList(c, arg(a, 0), ListBy::FirstName, arg(a, 1), arg(a, 2));
}

Recordset sp_pulmoget_patientbyidnum(Connection& c, const QVariantList& a) {
    return patientList(c, arg(a, 0), ListBy::IdNum, arg(a, 1), {});
}

Recordset sp_pulmoget_patientbyhospnum(Connection& c, const QVariantList& a) {
    return patientList(c, arg(a, 0), ListBy::HospNum, arg(a, 1), {});
}

// Walk-in cash patients by hospital number, or by last name: HospNum first.
Recordset sp_searchcashpatient(Connection& c, const QVariantList& a) {
    const QString text = trimmedArg(a, 0);
    const QString select = QStringLiteral("SELECT c.HospNum, %1 AS PatientName, c.LastName, c.FirstName, "
                                          "c.MiddleName, c.Sex, c.BirthDate, c.Age FROM PATIENT_DATA..tbCashPatient c ")
                               .arg(nameSql(QStringLiteral("c")));
    Recordset rs = c.open(select + QStringLiteral("WHERE c.HospNum = ?"), {text});
    if (!rs.isEmpty() || text.isEmpty())
        return rs;
    const Filter f = nameFilter(QStringLiteral("c"), text);
    return openLimited(c,
                       select + QStringLiteral("WHERE ") + f.sql + QStringLiteral(" ORDER BY c.LastName, c.FirstName"),
                       f.params, kMaxNameRows);
}

// The display list's cash mode hands the chosen walk-in over; nothing is read back.
Recordset sp_pulmoSearch_FullCashPatient(Connection& c, const QVariantList& a) {
    return c.open(QStringLiteral("SELECT HospNum, LastName, FirstName, MiddleName, Address1, Address2, Address3, "
                                 "ZipCode, Sex, BirthDate, CivilStatusID, Age, RegDate FROM "
                                 "PATIENT_DATA..tbCashPatient WHERE HospNum = ?"),
                  {trimmedArg(a, 0)});
}

// Registered out-patients: flag '1' every visit, otherwise the open ones (no discharge date); type '0'
// by name, '1' by visit or hospital number. The first column is the visit number.
Recordset spGlobal_RegisteredOPD(Connection& c, const QVariantList& a) {
    QString sql =
        QStringLiteral("SELECT o.IdNum AS IDNum, o.HospNum, m.LastName, m.FirstName, m.MiddleName, o.AccountNum, "
                       "co.Company, o.AdmDate, o.DcrDate, o.BillingDate, %1 "
                       "FROM PATIENT_DATA..tbOutPatient o JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum "
                       "LEFT JOIN BUILD_FILE..tbCoCompany co ON co.AccountNum = o.AccountNum WHERE 1 = 1")
            .arg(kMasterColumns);
    QVariantList params{serverNow()};
    const bool everyVisit = trimmedArg(a, 0) == u"1";
    if (!everyVisit)
        sql += QStringLiteral(" AND o.DcrDate IS NULL");
    if (!trimmedArg(a, 2).isEmpty()) {
        const Filter f = nameOrKey(a, QStringLiteral("m"), QStringLiteral("(o.IdNum = ? OR o.HospNum = ?)"), 2,
                                   everyVisit ? NameUse::Seek : NameUse::Filter);
        sql += QStringLiteral(" AND ") + f.sql;
        params << f.params;
    }
    return openLimited(c, sql + QStringLiteral(" ORDER BY m.LastName, m.FirstName, o.AdmDate DESC"), params,
                       trimmedArg(a, 2).isEmpty() ? kMaxSearchRows : kMaxNameRows);
}

// Regular patients (the master patient file) with their current admission number, if any: type '0' by
// name, '1' by hospital number, admission or visit number, or exact last name. The flag makes no
// difference: every registration is the patient's. Patients of one name follow their hospital numbers,
// so that a list cut at the limit holds the same patients on every engine.
Recordset spGlobal_RegularPatients(Connection& c, const QVariantList& a) {
    const QString select =
        QStringLiteral("SELECT m.HospNum, COALESCE((SELECT p.IdNum FROM PATIENT_DATA..tbPatient p WHERE p.HospNum = "
                       "m.HospNum AND p.DcrDate IS NULL), (SELECT o.IdNum FROM PATIENT_DATA..tbOutPatient o WHERE "
                       "o.HospNum = m.HospNum AND o.DcrDate IS NULL), '') AS IDNum, m.LastName, m.FirstName, "
                       "m.MiddleName, %1 FROM PATIENT_DATA..tbMaster m WHERE ")
            .arg(kMasterColumns);
    const QString order = QStringLiteral(" ORDER BY m.LastName, m.FirstName, m.HospNum");
    const QString criteria = trimmedArg(a, 2);
    Filter f;
    if (trimmedArg(a, 1) == u"0") {
        f = nameFilter(QStringLiteral("m"), criteria);
    } else {
        // The numbers name at most three patients, the last name thousands. Unless a number names a patient
        // of another last name, the list is the last name's alone, which its index gives in the list's order
        // up to the limit; otherwise every patient found is sorted.
        const QString numbers =
            QStringLiteral("m.HospNum IN (?, (SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ?), "
                           "(SELECT HospNum FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ?))");
        const bool otherName =
            !c.open(QStringLiteral("SELECT m.HospNum FROM PATIENT_DATA..tbMaster m WHERE %1 "
                                   "AND (m.LastName = ?) IS NOT TRUE")
                        .arg(numbers),
                    {criteria, criteria, criteria, criteria})
                 .isEmpty();
        f = otherName ? Filter{QStringLiteral("(%1 OR m.LastName = ?)").arg(numbers),
                               {criteria, criteria, criteria, criteria}}
                      : Filter{QStringLiteral("m.LastName = ?"), {criteria}};
    }
    return openLimited(c, select + f.sql + order, QVariantList{serverNow()} + f.params, kMaxNameRows);
}

// Walk-in (cash) patients for the search classes: type '0' by name, '1' by hospital number or exact
// last name. The first column is the hospital number.
Recordset spGlobal_CashPatients(Connection& c, const QVariantList& a) {
    QString sql = QStringLiteral("SELECT %1 FROM PATIENT_DATA..tbCashPatient c "
                                 "LEFT JOIN BUILD_FILE..tbCoTown t ON t.ZipCode = c.ZipCode WHERE ")
                      .arg(kCashPatientColumns);
    QVariantList params{serverNow()};
    const Filter f = nameOrKey(a, QStringLiteral("c"), QStringLiteral("(c.HospNum = ? OR c.LastName = ?)"), 2);
    sql += f.sql;
    params << f.params;
    return openLimited(c, sql + QStringLiteral(" ORDER BY c.LastName, c.FirstName"), params, kMaxNameRows);
}

// The walk-in update window: list ('0' last name, '1' hospital number prefix), load and update.
Recordset spGlobal_ListWalkIn(Connection& c, const QVariantList& a) {
    const QString text = trimmedArg(a, 1);
    Filter f;
    const bool byNumber = trimmedArg(a, 0) == u"1";
    if (byNumber) {
        const auto [lo, hi] = prefixRange(text);
        f = {QStringLiteral("c.HospNum >= ? AND c.HospNum < ?"), {lo, hi}};
    } else {
        f = nameFilter(QStringLiteral("c"), text);
    }
    return openLimited(c,
                       QStringLiteral("SELECT c.HospNum, c.LastName, c.FirstName, c.MiddleName, c.BirthDate, c.Sex, "
                                      "c.Address1, c.Address2, c.Address3 FROM PATIENT_DATA..tbCashPatient c WHERE ") +
                           f.sql + QStringLiteral(" ORDER BY c.LastName, c.FirstName"),
                       f.params, byNumber ? kMaxSearchRows : kMaxNameRows);
}

Recordset spGlobal_LoadWalkIn(Connection& c, const QVariantList& a) {
    return c.open(QStringLiteral("SELECT HospNum, LastName, FirstName, MiddleName, BirthDate, Age, Sex, "
                                 "CivilStatusID, Address1, Address2, Address3, ZipCode "
                                 "FROM PATIENT_DATA..tbCashPatient WHERE HospNum = ?"),
                  {trimmedArg(a, 0)});
}

// Hospital number, last, first, middle name, birth date ('mm/dd/yyyy' or ''), age, sex, civil status,
// house/street, barangay, zip code; the town follows the zip code.
Recordset spGlobal_UpdateWalkIn(Connection& c, const QVariantList& a) {
    const QVariant town =
        c.scalar(QStringLiteral(
                     "SELECT CASE WHEN Town IS NOT NULL AND Province IS NOT NULL THEN CONCAT(Town, ', ', Province) END "
                     "FROM BUILD_FILE..tbCoTown WHERE ZipCode = ?"),
                 {trimmedArg(a, 10)});
    c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbCashPatient SET LastName = ?, FirstName = ?, MiddleName = ?, "
                             "BirthDate = ?, Age = ?, Sex = ?, CivilStatusID = ?, Address1 = ?, Address2 = ?, "
                             "ZipCode = ?, Address3 = COALESCE(?, Address3) WHERE HospNum = ?"),
              {arg(a, 1), arg(a, 2), arg(a, 3), isoDateOrNull(arg(a, 4)), arg(a, 5), trimmedArg(a, 6), trimmedArg(a, 7),
               arg(a, 8), arg(a, 9), trimmedArg(a, 10), town, trimmedArg(a, 0)});
    return Recordset();
}

// The cash patient's header: the walk-in register, else the master file.
Recordset sp_pulmosearchcashpatient(Connection& c, const QVariantList& a) {
    const QString hospNum = trimmedArg(a, 0);
    Recordset rs = c.open(QStringLiteral("SELECT HospNum, LastName, FirstName, MiddleName, "
                                         "COALESCE(NULLIF(Age, ''), fn_ComputeAge(BirthDate, ?)) AS Age, Sex, "
                                         "BirthDate FROM PATIENT_DATA..tbCashPatient WHERE HospNum = ?"),
                          {serverNow(), hospNum});
    if (!rs.isEmpty())
        return rs;
    return c.open(QStringLiteral("SELECT HospNum, LastName, FirstName, MiddleName, "
                                 "fn_ComputeAge(BirthDate, ?) AS Age, Sex, BirthDate "
                                 "FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"),
                  {serverNow(), hospNum});
}

// The patient search window of the nursing station: 'A' current admissions, 'O' open visits, narrowed
// by whichever of last name, hospital number and admission number is given.
Recordset spKidney_GetPatient(Connection& c, const QVariantList& a) {
    const bool outPatient = trimmedArg(a, 0).toUpper() == u"O";
    const QString table =
        outPatient ? QStringLiteral("PATIENT_DATA..tbOutPatient") : QStringLiteral("PATIENT_DATA..tbPatient");
    QString sql = QStringLiteral("SELECT x.HospNum AS [Hospital #], x.IdNum AS [Admission #], %1 AS [Patient Name], "
                                 "x.AdmDate AS [admission date], x.BillingDate AS [Billing Date] "
                                 "FROM %2 x JOIN PATIENT_DATA..tbMaster m ON m.HospNum = x.HospNum "
                                 "WHERE x.DcrDate IS NULL")
                      .arg(nameSql(QStringLiteral("m")), table);
    QVariantList params;
    if (!trimmedArg(a, 1).isEmpty()) {
        const Filter f = nameFilter(QStringLiteral("m"), trimmedArg(a, 1), NameUse::Filter);
        sql += QStringLiteral(" AND ") + f.sql;
        params << f.params;
    }
    if (!trimmedArg(a, 2).isEmpty()) {
        sql += QStringLiteral(" AND x.HospNum = ?");
        params << trimmedArg(a, 2);
    }
    if (!trimmedArg(a, 3).isEmpty()) {
        sql += QStringLiteral(" AND x.IdNum = ?");
        params << trimmedArg(a, 3);
    }
    return openLimited(c, sql + QStringLiteral(" ORDER BY m.LastName, m.FirstName"), params,
                       trimmedArg(a, 1).isEmpty() ? kMaxSearchRows : kMaxNameRows);
}

// The out-patient display list: FullName, IDNum (the visit number, second column), BillingDate,
// AdmDate, HospNum; by name ("LAST, FIRST MIDDLE" as the list copies it back), visit or hospital number.
Recordset sp_Search_SubRegisteredOPD(Connection& c, const QVariantList& a) {
    const QString text = trimmedArg(a, 0);
    const QString select = QStringLiteral("SELECT %1 AS FullName, o.IdNum AS IDNum, o.BillingDate, o.AdmDate, "
                                          "o.HospNum FROM PATIENT_DATA..tbOutPatient o "
                                          "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum WHERE ")
                               .arg(nameSql(QStringLiteral("m")));
    if (text.isEmpty())
        return openLimited(c, select + QStringLiteral("o.DcrDate IS NULL ORDER BY m.LastName"));
    Recordset rs = c.open(select + QStringLiteral("(o.IdNum = ? OR o.HospNum = ?) "
                                                  "ORDER BY o.AdmDate DESC"),
                          {text, text});
    if (!rs.isEmpty())
        return rs;
    const Filter f = nameFilter(QStringLiteral("m"), text);
    return openLimited(c,
                       select + f.sql +
                           QStringLiteral(" ORDER BY m.LastName, m.FirstName, "
                                          "o.AdmDate DESC"),
                       f.params, kMaxNameRows);
}

Recordset sp_Search_FullRegisteredOPD(Connection& c, const QVariantList& a) {
    return c.open(QStringLiteral("SELECT o.IdNum AS IDNum, o.HospNum, %1 AS fullname, o.AccountNum, "
                                 "co.Company, o.DcrDate, o.AdmDate, o.BillingDate "
                                 "FROM PATIENT_DATA..tbOutPatient o "
                                 "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum "
                                 "LEFT JOIN BUILD_FILE..tbCoCompany co ON co.AccountNum = o.AccountNum "
                                 "WHERE o.IdNum = ?")
                      .arg(nameSql(QStringLiteral("m"))),
                  {trimmedArg(a, 0)});
}

// A census row's patient name, from the master row `m`, as the census reports print it: "LAST, FIRST
// MIDDLE", none where the family or the given name is missing (the reports then list the row by number).
const QString kCensusName = QStringLiteral(
    "CASE WHEN m.LastName IS NOT NULL AND m.FirstName IS NOT NULL "
    "THEN CONCAT(m.LastName, ', ', m.FirstName, ' ', m.MiddleName) END");

// One workstation at a time refreshes a day's census rows. On the server the refresh's statements run by
// one plan kept for any day, set for the refresh's transaction alone in the exchange that takes its lock:
// the server judged its plan for any day dearer than the one made for the day's values (it counts the
// rows of a day it does not know by guesses) and planned the insert again at every launch, at more than
// the cost of running it. The kept plan reads the census by its day's index whatever the table's size when
// it was made: made over a table that looked empty (a new hospital's, or one the server's vacuum had just
// cleared), it read the whole table at every launch of the session, and the table grows by the rows each
// launch writes. Nothing in the refresh gains by a plan compiled to machine code.
const QString kRefreshingOneAtATime = QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?)), "
                                                     "set_config('plan_cache_mode', 'force_generic_plan', true), "
                                                     "set_config('enable_seqscan', 'off', true), "
                                                     "set_config('jit', 'off', true)");

// On the server its answer is not waited for: it goes with the refresh's statement.
void refreshingOneAtATime(Connection& c, const QString& work) {
    if (c.dialect().engine() == db::Engine::Sqlite)
        return; // the writing transaction holds the whole file, and each statement is planned once
    c.executeUnawaited(kRefreshingOneAtATime, {work});
}

// The day's rows of a census table: the table and its columns in the order a refresh's select gives them.
struct CensusTable {
    QString table;
    QStringList columns;
};

// A census row's values as one text, told apart letter for letter (the stored columns compare without regard
// to case: a name corrected only in its letters' case is a change), a value none apart from an empty one.
QString censusRowText(const CensusTable& t, const QString& row) {
    QStringList values;
    for (const QString& column : t.columns)
        values << row + u'.' + column;
    return QStringLiteral("CAST(ROW(%1) AS text)").arg(values.join(QStringLiteral(", ")));
}

// A census row's values as one text, told apart letter for letter and a value none apart from an empty one:
// the rows the embedded engine gives for a census table's text columns and for a refresh's select alike.
QString censusRowText(const QVariantList& row, qsizetype from, qsizetype count) {
    QString text;
    for (qsizetype i = from; i < from + count; ++i) {
        const QVariant& v = row.at(i);
        text += v.isNull() ? QStringLiteral("\x01") : QStringLiteral("\x02") + v.toString();
        text += u'\x03';
    }
    return text;
}

// The day made again on the embedded engine, writing only what changed, as the server's statement does: the
// refresh's rows and the day's stored ones are compared here, a stored row found among the refresh's stays
// (once), the day's other rows are deleted by their row number and the refresh's rows not stored yet are
// written. A launch that finds the day as it is writes nothing, so that its transaction leaves the file
// untouched and has nothing to sync.
// The statements of the day made again on the embedded engine.
QString storedRowsOfTheDay(const CensusTable& t) {
    return QStringLiteral("SELECT rowid, %1 FROM %2 WHERE CensusDate = ?")
        .arg(t.columns.join(QStringLiteral(", ")), t.table);
}

QString wholeDayWritten(const CensusTable& t, const QString& select) {
    return QStringLiteral("INSERT INTO %1 (%2) ").arg(t.table, t.columns.join(QStringLiteral(", "))) + select;
}

QString storedRowDeleted(const CensusTable& t) {
    return QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(t.table);
}

QString freshRowWritten(const CensusTable& t) {
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(t.table, t.columns.join(QStringLiteral(", ")),
             QStringList(t.columns.size(), QStringLiteral("?")).join(u','));
}

void rewriteTheDayInTheFile(Connection& c, const CensusTable& t, const QString& day, const QString& select,
                            const QVariantList& values) {
    const qsizetype width = t.columns.size();
    const Recordset stored = c.open(storedRowsOfTheDay(t), {day});
    // The day's first launch writes the whole day in one statement.
    if (stored.isEmpty()) {
        c.execute(wholeDayWritten(t, select), values);
        return;
    }
    const Recordset fresh = c.open(select, values);
    QHash<QString, int> wanted;
    for (const QVariantList& row : fresh.rows())
        ++wanted[censusRowText(row, 0, width)];
    for (const QVariantList& row : stored.rows()) {
        auto it = wanted.find(censusRowText(row, 1, width));
        if (it != wanted.end() && *it > 0)
            --*it;
        else
            c.execute(storedRowDeleted(t), {row.value(0)});
    }
    const QString insert = freshRowWritten(t);
    for (const QVariantList& row : fresh.rows()) {
        auto it = wanted.find(censusRowText(row, 0, width));
        if (*it == 0)
            continue;
        --*it;
        c.execute(insert, row);
    }
}

// A census refresh's day made again: the day's rows of the table become those of `select` (with its
// `values`). On the server one statement compares them with the rows the day holds: a row already there as
// it is to be stays, the day's other rows are deleted and the select's rows not there yet are written. A
// census launched again the same day then writes only what changed since the launch before (an admission, a
// discharge, a name corrected), where writing the day's few hundred rows and their index entries again was
// most of the launch's time and left as many dead rows behind. Of rows the day holds twice alike, one stays.
// The delete and the insert see the table as it was when the statement began. The rows are matched by
// looking each up among the others' texts kept in memory, whatever the server believes of the table's size
// when it makes the plan it keeps (over a table it took for empty, a join would have compared every row with
// every other).
QString theDayRewritten(const CensusTable& t, const QString& select) {
    return QStringLiteral("WITH fresh (%1) AS (%2), "
                          "named AS (SELECT %1, %3 AS whole FROM fresh f), "
                          "old AS (SELECT c.ctid AS place, %4 AS whole FROM %5 c WHERE c.CensusDate = ?), "
                          "gone AS (DELETE FROM %5 WHERE ctid = ANY (ARRAY(SELECT place FROM old "
                          "WHERE whole NOT IN (SELECT whole FROM named) "
                          "OR place NOT IN (SELECT MIN(place) FROM old GROUP BY whole)))) "
                          "INSERT INTO %5 (%1) SELECT %1 FROM named WHERE whole NOT IN (SELECT whole FROM old)")
        .arg(t.columns.join(QStringLiteral(", ")), select, censusRowText(t, QStringLiteral("f")),
             censusRowText(t, QStringLiteral("c")), t.table);
}

void rewriteTheDay(Connection& c, const CensusTable& t, const QString& day, const QString& select,
                   const QVariantList& values) {
    if (c.dialect().engine() == db::Engine::Sqlite) {
        rewriteTheDayInTheFile(c, t, day, select, values);
        return;
    }
    c.executeUnawaited(theDayRewritten(t, select), values + QVariantList{day});
}

// A census's refresh of a day: its table, the select of the day's rows and the select's values.
struct CensusRefresh {
    CensusTable table;
    QString day;
    QString select;
    QVariantList values;
};

// On the server the refresh's lock and statement go out with its transaction's COMMIT (or the caller's next
// statement), in one exchange: what the refresh writes is counted by no one, and a failure of either is
// told there, the transaction undone.
void refresh(Connection& c, const CensusRefresh& r) {
    const db::WritesSentAhead withTheCommit(c);
    refreshingOneAtATime(c, r.table.table + u' ' + r.day);
    rewriteTheDay(c, r.table, r.day, r.select, r.values);
}

// The census of a day's end by station: the day's rows made again. Each row carries the patient's name as
// the report prints it (none for a patient without a family or a given name, whom the report lists by
// number) and sex, so that the report reads no patient.
CensusRefresh censusByStation(const QVariantList& a) {
    const auto [iso, end] = censusDay(a);
    static const CensusTable census{QStringLiteral("PATIENT_DATA..tbCensusByStation"),
                                    {QStringLiteral("CensusDate"), QStringLiteral("StationID"),
                                     QStringLiteral("RoomID"), QStringLiteral("IdNum"), QStringLiteral("HospNum"),
                                     QStringLiteral("PatientName"), QStringLiteral("Sex"), QStringLiteral("AdmDate"),
                                     QStringLiteral("DoctorID"), QStringLiteral("Doctor")}};
    return {census, iso,
            inPatientsAtTheDaysEnd(
                QStringLiteral("SELECT ?, r.StationID, p.RoomID, p.IdNum, p.HospNum, %1, m.Sex, p.AdmDate, "
                               "p.DoctorID, %2")
                    .arg(kCensusName, nameSql(QStringLiteral("d")))),
            {iso, end, end, end}};
}

Recordset sp_adm_censusbystation(Connection& c, const QVariantList& a) {
    refresh(c, censusByStation(a));
    return Recordset();
}

// The census of a day's end for the whole hospital, in- and out-patients: the day's rows made again. Each
// row carries the patient's name as the report prints it (none for a patient without a family or a given
// name, whom the report lists by number), so that the report reads no patient.
CensusRefresh allPatientCensus(const QVariantList& a) {
    const auto [iso, end] = censusDay(a);
    static const CensusTable census{QStringLiteral("PATIENT_DATA..tbCensusAllPatient"),
                                    {QStringLiteral("CensusDate"), QStringLiteral("PatientType"),
                                     QStringLiteral("IdNum"), QStringLiteral("HospNum"), QStringLiteral("PatientName"),
                                     QStringLiteral("RoomID"), QStringLiteral("StationID"), QStringLiteral("AdmDate"),
                                     QStringLiteral("Doctor")}};
    // The in-patients and the day's out-patients in one statement: on the server each statement costs
    // its round trips.
    return {census, iso,
            inPatientsAtTheDaysEnd(
                QStringLiteral("SELECT ?, 'I', p.IdNum, p.HospNum, %1, p.RoomID, r.StationID, p.AdmDate, %2")
                    .arg(kCensusName, nameSql(QStringLiteral("d")))) +
                QStringLiteral(" UNION ALL SELECT ?, 'O', o.IdNum, o.HospNum, %1, 'OPD', 'OPD', o.AdmDate, %2 "
                               "FROM PATIENT_DATA..tbOutPatient o JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum "
                               "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = o.DoctorID1 "
                               "WHERE o.AdmDate >= ? AND o.AdmDate < ?")
                    .arg(kCensusName, nameSql(QStringLiteral("d"))),
            {iso, end, end, end, iso, iso, end}};
}

Recordset sp_adm_censusallpatient(Connection& c, const QVariantList& a) {
    refresh(c, allPatientCensus(a));
    return Recordset();
}

// The statements a refresh sends on the connection's engine, each with values of its kind.
QList<std::pair<QString, QVariantList>> refreshStatements(const Connection& c, const CensusRefresh& r) {
    if (c.dialect().engine() == db::Engine::Sqlite) {
        // The day's first launch writes it whole, a later one reads the stored and the fresh rows and
        // deletes and writes one row at a time what changed.
        return {{storedRowsOfTheDay(r.table), {r.day}},
                {wholeDayWritten(r.table, r.select), r.values},
                {r.select, r.values},
                {storedRowDeleted(r.table), {0}},
                {freshRowWritten(r.table), QVariantList(r.table.columns.size(), r.day)}};
    }
    return {{kRefreshingOneAtATime, {r.table.table + u' ' + r.day}},
            {theDayRewritten(r.table, r.select), r.values + QVariantList{r.day}}};
}

} // namespace

const QList<db::ProcedureRow>& patientProcedures() {
    static const QList<db::ProcedureRow> table{
        {"Clinical_Area..sp_pulmoGet_patient", {1}, Access::Reads, sp_pulmoGet_patient},
        {"Clinical_Area..sp_pulmoget_patientbylastname", {2}, Access::Reads, sp_pulmoget_patientbylastname},
        {"Clinical_Area..sp_pulmoget_patientbyfirstname", {3}, Access::Reads, sp_pulmoget_patientbyfirstname},
        {"Clinical_Area..get_Pulmopatientbyfirstname", {3}, Access::Reads, sp_pulmoget_patientbyfirstname},
        {"Clinical_Area..sp_pulmoget_patientbyidnum", {2}, Access::Reads, sp_pulmoget_patientbyidnum},
        {"Clinical_Area..sp_pulmoget_patientbyhospnum", {2}, Access::Reads, sp_pulmoget_patientbyhospnum},
        {"Clinical_Area..sp_searchcashpatient", {1}, Access::Reads, sp_searchcashpatient},
        {"CLINICAL_AREA..sp_pulmoSearch_FullCashPatient", {1}, Access::Reads, sp_pulmoSearch_FullCashPatient},
        {"Clinical_Area..spGlobal_RegisteredOPD", {3}, Access::Reads, spGlobal_RegisteredOPD},
        {"Clinical_Area..spGlobal_RegularPatients", {3}, Access::Reads, spGlobal_RegularPatients},
        {"RADIOLOGY..spGlobal_CashPatients", {3}, Access::Reads, spGlobal_CashPatients},
        {"PATIENT_DATA..spGlobal_ListWalkIn", {2}, Access::Reads, spGlobal_ListWalkIn},
        {"PATIENT_DATA..spGlobal_LoadWalkIn", {1}, Access::Reads, spGlobal_LoadWalkIn},
        {"PATIENT_DATA..spGlobal_UpdateWalkIn", {11}, Access::Writes, spGlobal_UpdateWalkIn},
        {"CLINICAL_AREA..sp_Pulmoaddcashpatient", {12}, Access::Writes, sp_Pulmoaddcashpatient},
        {"RADIOLOGY..sp_nucaddcashpatient", {12}, Access::Writes, sp_Pulmoaddcashpatient},
        {"Clinical_Area..sp_pulmosearchcashpatient", {1}, Access::Reads, sp_pulmosearchcashpatient},
        {"STATION..spKidney_GetPatient", {4}, Access::Reads, spKidney_GetPatient},
        {"CLINICAL_AREA..sp_Search_SubRegisteredOPD", {1}, Access::Reads, sp_Search_SubRegisteredOPD},
        {"CLINICAL_AREA..sp_Search_FullRegisteredOPD", {1}, Access::Reads, sp_Search_FullRegisteredOPD},
        {"PATIENT_DATA..sp_adm_censusbystation", {1, 2}, Access::Writes, sp_adm_censusbystation, {},
         [](const Connection& c, const QVariantList& a) { return refreshStatements(c, censusByStation(a)); }},
        {"PATIENT_DATA..sp_adm_censusallpatient", {1, 2}, Access::Writes, sp_adm_censusallpatient, {},
         [](const Connection& c, const QVariantList& a) { return refreshStatements(c, allPatientCensus(a)); }},
    };
    return table;
}

} // namespace hospitaldb::detail

