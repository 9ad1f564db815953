/*
 * Fills the admission and patient-master objects, each from one query, through a connection that
 * must be set before use. Stored dates become the text the windows show, falling back to the
 * stored text when it does not parse. The name fields of both objects come from the same column
 * names, read by nameOf.
 */
#include "suite/patientrecords.h"

#include "platform/compat/vbdates.h"
#include "platform/db/dberror.h"
#include "platform/forms/clock.h"
#include "suite/patientqueries.h"

namespace suite {

QString shownDate(const QString& stored) {
    const auto d = compat::parseDateTime(stored);
    return d ? compat::generalDate(*d) : stored;
}

QString shownBirthDate(const QString& stored) {
    const auto d = compat::parseDateTime(stored);
    return d ? compat::shortDate(d->date()) : stored;
}

namespace {

// A missing connection throws a DbError with its own message before any statement runs.
db::Connection& usable(const std::shared_ptr<db::Connection>& c) {
    if (!c)
        throw db::DbError(QStringLiteral("The patient component has no connection."));
    return *c;
}

PatientNameRecord nameOf(const db::Recordset& rs) {
    return PatientNameRecord{rs.text(QStringLiteral("LastName")), rs.text(QStringLiteral("FirstName")),
                             rs.text(QStringLiteral("MiddleName")),
                             shownBirthDate(rs.text(QStringLiteral("BirthDate"))), rs.text(QStringLiteral("Sex"))};
}

} // namespace

// An empty or unreadable birth date gives an empty age; a birth date after today is held to 0 by
// the max.
QString ageText(const QString& birthDate) {
    const auto d = compat::parseDateTime(birthDate);
    if (!d)
        return QString();
    return QString::number(std::max(0, compat::ageInYears(d->date(), Clock::today())));
}

bool clsAdmission::OpenAdmission(const QString& idNum) {
    const db::Recordset rs = usable(connection).open(patientqueries::admission.sql, {idNum.trimmed()});
    // When no admission matches, the call returns false and the members keep whatever the previous
    // open left in them.
    if (rs.eof())
        return false;
    m_idNumber = rs.text(QStringLiteral("IdNum"));
    m_hospitalNumber = rs.text(QStringLiteral("HospNum"));
    m_admissionDate = shownDate(rs.text(QStringLiteral("AdmDate")));
    m_billingDate = shownDate(rs.text(QStringLiteral("BillingDate")));
    m_room = RoomRecord{rs.text(QStringLiteral("RoomID")), rs.text(QStringLiteral("RoomClassID")),
                        rs.text(QStringLiteral("StationID"))};
    const QString doctor = rs.text(QStringLiteral("DoctorID"));
    // The doctor code is kept even when the doctor's name is null (no doctor row through the LEFT
    // JOIN); the complete name is then empty.
    m_doctor = AttendingDoctorRecord{doctor, rs.isNull(QStringLiteral("DoctorLastName"))
                                                 ? QString()
                                                 : QStringLiteral("DR. ") + rs.text(QStringLiteral("DoctorFirstName")) +
                                                       u' ' + rs.text(QStringLiteral("DoctorLastName"))};
    m_patient = nameOf(rs);
    const QString account = rs.text(QStringLiteral("AccountNum"));
    // An account is personal when it is empty or equals the hospital number, ignoring case.
    // Account 100101 for hospital number 100101 shows PERSONAL; any other account shows the joined
    // company, which is empty when no company row matched.
    const bool personal = account.isEmpty() || account.compare(m_hospitalNumber, Qt::CaseInsensitive) == 0;
    m_account = AccountRecord{account, personal ? QStringLiteral("PERSONAL") : rs.text(QStringLiteral("Company"))};
    m_history = HistoryRecord{rs.text(QStringLiteral("Weight")), rs.text(QStringLiteral("Height"))};
    return true;
}

bool clsPatientMaster::LoadPatient(const QString& hospNum) {
    const db::Recordset rs = usable(connection).open(patientqueries::patientMaster.sql, {hospNum.trimmed()});
    // As with admissions, a miss leaves the previous patient's members in place.
    if (rs.eof())
        return false;
    m_hospNum = rs.text(QStringLiteral("HospNum"));
    m_name = nameOf(rs);
    m_bloodType = rs.text(QStringLiteral("BloodType"));
    return true;
}

} // namespace suite
