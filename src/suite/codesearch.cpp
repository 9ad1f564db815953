/*
 * Runs the code search lists on a database connection. CodeSearchLists builds a list's rows for a
 * search text and loads one full record by its code. The search classes then either take a typed
 * code, take the single match, or open the pick list. clsCodeSearch::SearchListing sends dosages
 * to searchDosage, towns and civil status to pickPlaceOrStatus, and handles doctors, exams and
 * other revenues itself. clsRadioSearch serves towns and the two patient lists. The pick list is
 * given a lambda that calls listRows, so typing in its search box queries again, and the last
 * column of a picked row is taken as the code to load.
 */
#include "suite/codesearch.h"

#include "platform/compat/vbdates.h"
#include "platform/db/dberror.h"
#include "suite/codesearchqueries.h"
#include "suite/frmpicklist.h"
#include "suite/patientrecords.h"

namespace suite {

namespace {

ClassRates ratesOf(const db::Recordset& rs) {
    auto rate = [&](const char* column) { return rs.value(QString::fromLatin1(column)).toDouble(); };
    ClassRates r;
    r.RateA = rate("RateA");
    r.RateB = rate("RateB");
    r.RateC = rate("RateC");
    r.RateD = rate("RateD");
    r.RateE = rate("RateE");
    r.RateF = rate("RateF");
    r.RateG = rate("RateG");
    r.RateH = rate("RateH");
    r.RateI = rate("RateI");
    r.Outpatient = rate("Outpatient");
    return r;
}

// Any kind not named here, TownList included, falls to the town title.
QString listTitle(int kind) {
    switch (kind) {
    case DoctorList:
        return QStringLiteral("Doctors");
    case ExamList:
        return QStringLiteral("Examinations");
    case OtherRevenueList:
        return QStringLiteral("Other Revenues");
    case CivilStatusList:
        return QStringLiteral("Civil Status");
    case DosageList:
        return QStringLiteral("Dosages");
    default:
        return QStringLiteral("Town / Province");
    }
}

// For doctors, exams, other revenues and dosages the code header comes last, which matches
// SearchListing taking a row's last field as the code.
QStringList listHeaders(int kind) {
    switch (kind) {
    case DoctorList:
        return {QStringLiteral("Last Name"), QStringLiteral("First Name"), QStringLiteral("Middle Name"),
                QStringLiteral("Code")};
    case ExamList:
        return {QStringLiteral("Examination"), QStringLiteral("Rate"), QStringLiteral("Code")};
    case OtherRevenueList:
        return {QStringLiteral("Description"), QStringLiteral("Rate"), QStringLiteral("Code")};
    case CivilStatusList:
        return {QStringLiteral("Civil Status"), QStringLiteral("Code")};
    case DosageList:
        return {QStringLiteral("Dosage"), QStringLiteral("Frequency"), QStringLiteral("Code")};
    default:
        return {QStringLiteral("Town"), QStringLiteral("Province"), QStringLiteral("Zip Code")};
    }
}

// Only these three kinds go through the load-by-code path of SearchListing.
bool codeSearchKind(int kind) {
    return kind == DoctorList || kind == ExamList || kind == OtherRevenueList;
}

} // namespace

// The letter's offset from 'A' indexes the array: "C" gives index 2, which is RateC. Lowercase
// letters, "J", "AB" and an empty text all give no value, and Outpatient is never returned here.
std::optional<double> ClassRates::byLetter(const QString& letter) const {
    const double rates[] = {RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI};
    if (letter.size() != 1 || letter.at(0) < u'A' || letter.at(0) > u'I')
        return std::nullopt;
    return rates[letter.at(0).unicode() - u'A'];
}

db::Recordset CodeSearchLists::listRows(int kind, const QString& section, const QString& text) const {
    // The pattern is built from the whole text. The doctor branch with a comma builds its own
    // pattern from the part after the comma.
    const QString pattern = startsWithPattern(text);
    switch (kind) {
    case DoctorList: {
        // A name typed as the windows show a doctor's, "LAST, FIRST MIDDLE", is looked up by both parts.
        const qsizetype comma = text.indexOf(u',');
        if (comma >= 0)
            return m_connection.open(codesearchqueries::doctorListByName.sql,
                                     {text.left(comma).trimmed(), startsWithPattern(text.mid(comma + 1).trimmed())});
        return m_connection.open(codesearchqueries::doctorList.sql, {pattern, pattern});
    }
    case ExamList:
        // Exams and other revenues put the section in as their first parameter, ahead of the two
        // patterns.
        return m_connection.open(codesearchqueries::examList.sql, {section, pattern, pattern});
    case OtherRevenueList:
        return m_connection.open(codesearchqueries::otherRevenueList.sql, {section, pattern, pattern});
    case CivilStatusList:
        return m_connection.open(codesearchqueries::civilStatusList.sql, {pattern});
    case DosageList:
        return m_connection.open(codesearchqueries::dosageList.sql, {pattern, pattern});
    case TownList:
        // Towns get the untouched text for one parameter and the starts-with pattern for the
        // other.
        return m_connection.open(codesearchqueries::townList.sql, {text, pattern});
    default:
        // An unknown kind throws instead of returning an empty set. The patient list kinds are not
        // served here.
        throw db::DbError(QStringLiteral("The code search has no list %1.").arg(kind));
    }
}

bool CodeSearchLists::load(int kind, const QString& section, const QString& code, DoctorRecord& doctor,
                           KLVExamRecord& exam, OtherRevenueRecord& other) const {
    if (kind == DoctorList) {
        const db::Recordset rs = m_connection.open(codesearchqueries::doctorByCode.sql, {code});
        // Only the first row is read; no row means the code does not exist for that kind and
        // section.
        if (rs.eof())
            return false;
        doctor = DoctorRecord{rs.text(QStringLiteral("DoctorID")), rs.text(QStringLiteral("LastName")),
                              rs.text(QStringLiteral("FirstName")), rs.text(QStringLiteral("MiddleName"))};
        return true;
    }
    if (kind == ExamList) {
        const db::Recordset rs = m_connection.open(codesearchqueries::examByCode.sql, {code, section});
        if (rs.eof())
            return false;
        KLVExamRecord r;
        // This assigns only the ClassRates base part of the record, copying the ten rates in one
        // step. The record's own fields are set after it.
        static_cast<ClassRates&>(r) = ratesOf(rs);
        r.ResultCode = rs.text(QStringLiteral("KLVExamID"));
        r.KlvExam = rs.text(QStringLiteral("KlvExam"));
        r.Fixrate = rs.text(QStringLiteral("FixRate"));
        exam = r;
        return true;
    }
    // Any kind other than doctor or exam loads as an other revenue. SearchListing only reaches
    // here with kind 21 once codeSearchKind has passed.
    const db::Recordset rs = m_connection.open(codesearchqueries::otherRevenueByCode.sql, {code, section});
    if (rs.eof())
        return false;
    OtherRevenueRecord r;
    static_cast<ClassRates&>(r) = ratesOf(rs);
    r.ResultCode = rs.text(QStringLiteral("OtherRevenueID"));
    r.OtherRevenue = rs.text(QStringLiteral("OtherRevenue"));
    r.Fixrate = rs.text(QStringLiteral("FixRate"));
    other = r;
    return true;
}

namespace {

// The town or civil-status list; true on a pick, which fills the record of its kind.
bool pickPlaceOrStatus(db::Connection& connection, int kind, const QString& text, AddressRecord& address,
                       CivilStatusRecord& civil, bool& cancelled) {
    // Any kind other than towns and civil status throws before a dialog opens.
    if (kind != TownList && kind != CivilStatusList)
        throw db::DbError(QStringLiteral("The code search has no list %1.").arg(kind));
    const CodeSearchLists lists(connection);
    const auto row = pickFromList(PickListSource{listTitle(kind), listHeaders(kind),
                                                 [&](const QString& t) { return lists.listRows(kind, QString(), t); }},
                                  text);
    // cancelled is set on both outcomes, so no value from an earlier call survives.
    cancelled = !row;
    if (!row)
        return false;
    if (kind == CivilStatusList)
        civil = CivilStatusRecord{row->value(0), row->value(1)};
    else
        address = AddressRecord{row->value(0), row->value(1), row->value(2)};
    return true;
}

// A dosage: its code, or the one dosage whose code or name the text starts, is taken at once; several
// (or an empty text) open the pick list. True on a dosage found or picked.
bool searchDosage(db::Connection& connection, const QString& typed, DosageRecord& dosage, bool& cancelled) {
    const CodeSearchLists lists(connection);
    // take succeeds only on an exact dosage code and fills the record from that row.
    auto take = [&](const QString& code) {
        const db::Recordset rs = connection.open(codesearchqueries::dosageByCode.sql, {code});
        if (rs.eof())
            return false;
        dosage = DosageRecord{rs.text(QStringLiteral("DosageID")), rs.text(QStringLiteral("Frequency"))};
        return true;
    };
    // An empty text skips both direct lookups and goes straight to the list.
    if (!typed.isEmpty()) {
        if (take(typed))
            return true;
        const db::Recordset matches = lists.listRows(DosageList, QString(), typed);
        // When nothing matches, the answer is false with cancelled left untouched. SearchListing
        // has already reset cancelled to false.
        if (matches.isEmpty())
            return false;
        if (matches.recordCount() == 1)
            return take(matches.text(matches.fieldCount() - 1));
    }
    const auto row = pickFromList(PickListSource{listTitle(DosageList), listHeaders(DosageList),
                                                 [&](const QString& t) { return lists.listRows(DosageList, QString(), t); }},
                                  typed);
    cancelled = !row;
    // A picked row whose code no longer loads answers false with cancelled false.
    return row && take(row->last());
}

} // namespace

} // namespace suite

namespace Lunadrel {

bool clsCodeSearch::SearchListing(QString& text, int kind) {
    if (!m_connection)
        throw db::DbError(QStringLiteral("The code search has no connection."));
    // The flag is reset on every call, so after a false answer it tells a cancelled list apart
    // from a missed match.
    Cancelled = false;
    if (kind == suite::DosageList) {
        // Dosages ignore SearchMode and use the trimmed text.
        if (!suite::searchDosage(*m_connection, text.trimmed(), DosageRecord, Cancelled))
            return false;
        text = DosageRecord.ResultCode;
        return true;
    }
    if (!suite::codeSearchKind(kind))
        return suite::pickPlaceOrStatus(*m_connection, kind, text, AddressRecord, CivilStatusRecord, Cancelled);

    // Doctors get no section. Exams and other revenues are filtered by the trimmed OtherSectionID.
    const QString section = kind == suite::DoctorList ? QString() : OtherSectionID.trimmed();
    const suite::CodeSearchLists lists(*m_connection);
    const QString typed = text.trimmed();
    auto take = [&](const QString& code) {
        if (!lists.load(kind, section, code, DoctorRecord, KLVExamRecord, OtherRevenueRecord))
            return false;
        // On success the caller's text becomes the loaded record's code.
        text = kind == suite::DoctorList ? DoctorRecord.ResultCode
               : kind == suite::ExamList ? KLVExamRecord.ResultCode
                                         : OtherRevenueRecord.ResultCode;
        return true;
    };
    // With SearchMode off, or an empty text, the direct lookups are skipped and the list opens.
    if (SearchMode && !typed.isEmpty()) {
        if (take(typed))
            return true;
        const db::Recordset matches = lists.listRows(kind, section, typed);
        // No match answers false without a list, and Cancelled stays false.
        if (matches.isEmpty())
            return false;
        if (matches.recordCount() == 1)
            return take(matches.text(matches.fieldCount() - 1));
    }
    const auto row =
        suite::pickFromList(suite::PickListSource{suite::listTitle(kind), suite::listHeaders(kind),
                                                  [&](const QString& t) { return lists.listRows(kind, section, t); }},
                            typed);
    // Only closing the list without a choice sets Cancelled. A picked code that fails to load
    // still returns false with Cancelled false.
    if (!row) {
        Cancelled = true;
        return false;
    }
    return take(row->last());
}

} // namespace Lunadrel

namespace Feyland {

// Only towns are accepted. The civil-status record pickPlaceOrStatus needs is a local one that is
// discarded afterwards.
bool clsRadioSearch::SearchListing(QString& text, int kind) {
    if (!m_connection)
        throw db::DbError(QStringLiteral("The patient list has no connection."));
    if (kind != suite::TownList)
        throw db::DbError(QStringLiteral("The patient list has no list %1.").arg(kind));
    suite::CivilStatusRecord unused;
    return suite::pickPlaceOrStatus(*m_connection, kind, text, AddressRecord, unused, Cancelled);
}

bool clsRadioSearch::PatientListing(const QString& text, int kind, bool showList) {
    if (!m_connection)
        throw db::DbError(QStringLiteral("The patient list has no connection."));
    if (kind != suite::InPatientList && kind != suite::OutPatientList)
        throw db::DbError(QStringLiteral("The patient list has no list %1.").arg(kind));
    db::Connection& c = *m_connection;
    // This reference picks which public record, Inpatient or Outpatient, the load fills.
    suite::RadioPatientRecord& record = kind == suite::InPatientList ? Inpatient : Outpatient;
    Cancelled = false;
    // Without the list, exactly one matching row is loaded. Zero or several rows answer false
    // without a dialog, and Cancelled stays false.
    if (!showList) {
        const db::Recordset rows = suite::radioPatientRows(c, kind, text);
        return rows.recordCount() == 1 && suite::loadRadioPatient(c, kind, rows.text(rows.fieldCount() - 1), record);
    }
    const QString title = kind == suite::InPatientList ? QStringLiteral("In-Patients") : QStringLiteral("Out-Patients");
    const auto row = suite::pickFromList(
        suite::PickListSource{title, {}, [&](const QString& t) { return suite::radioPatientRows(c, kind, t); },
                              kind == suite::InPatientList ? QStringLiteral("admissions") : QStringLiteral("visits")},
        text.trimmed());
    if (!row) {
        Cancelled = true;
        return false;
    }
    // The picked row's last column is the key used to load the patient. A failed load answers
    // false with Cancelled false.
    return suite::loadRadioPatient(c, kind, row->last(), record);
}

} // namespace Feyland
