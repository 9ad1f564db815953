/*
 * Serves the in-patient and out-patient list. radioPatientRows feeds its search with rows whose
 * last name starts with the text, and loadRadioPatient reads the picked admission or visit into a
 * RadioPatientRecord. The kind picks the statements, and any value other than InPatientList takes
 * the out-patient ones. Each stored date is split into a date text and a time text, both empty
 * when the stored text does not parse.
 */
#include "suite/radiopatient.h"

#include "platform/compat/vbdates.h"
#include "suite/frmpicklist.h"
#include "suite/patientrecords.h"
#include "suite/radiopatientqueries.h"

namespace suite {

namespace {

namespace q = radiopatientqueries;

QString datePart(const QString& iso, const QString& pattern) {
    const auto when = compat::parseDateTime(iso);
    return when ? compat::formatDate(*when, pattern) : QString();
}

} // namespace

db::Recordset radioPatientRows(db::Connection& c, int kind, const QString& text) {
    const db::Query& list = kind == InPatientList ? q::inPatients : q::outPatients;
    // The text is trimmed and made into a starts-with pattern, so wildcards the user types match
    // literally.
    db::Recordset rs = c.open(list.sql, {startsWithPattern(text.trimmed())});
    // The statement asks for one row more than kShownRows. Cutting at kShownRows leaves the list
    // 1000 rows while the answer can still tell that more matched.
    rs.cutAt(q::kShownRows);
    return rs;
}

bool loadRadioPatient(db::Connection& c, int kind, const QString& idNum, RadioPatientRecord& record) {
    const bool in = kind == InPatientList;
    const db::Recordset rs = c.open((in ? q::inPatient : q::outPatient).sql, {idNum.trimmed()});
    if (rs.eof())
        return false;
    // The record is built separately and copied out only on success, so a miss leaves the caller's
    // record as it was.
    RadioPatientRecord r;
    r.HospitalNumber = rs.text(QStringLiteral("HospNum"));
    r.IdNumber = rs.text(QStringLiteral("IdNum"));
    r.LastName = rs.text(QStringLiteral("LastName"));
    r.FirstName = rs.text(QStringLiteral("FirstName"));
    r.MiddleName = rs.text(QStringLiteral("MiddleName"));
    r.BirthDate = datePart(rs.text(QStringLiteral("BirthDate")), QStringLiteral("mm/dd/yyyy"));
    // The age is taken from the already formatted birth date, so an empty birth date gives an
    // empty age.
    r.Age = ageText(r.BirthDate);
    r.Sex = rs.text(QStringLiteral("Sex"));
    r.CivilStatus = rs.text(QStringLiteral("CivilStatus"));
    r.HouseStreet = rs.text(QStringLiteral("HouseStreet"));
    r.Barangay = rs.text(QStringLiteral("Barangay"));
    r.Town = rs.text(QStringLiteral("Town"));
    r.Province = rs.text(QStringLiteral("Province"));
    r.AccountNum = rs.text(QStringLiteral("AccountNum"));
    r.Company = rs.text(QStringLiteral("Company"));
    const QString admitted = rs.text(QStringLiteral("AdmDate"));
    const QString discharged = rs.text(QStringLiteral("DcrDate"));
    r.AdmDate = datePart(admitted, QStringLiteral("mm/dd/yyyy"));
    r.AdmTime = datePart(admitted, QStringLiteral("hh:mm AMPM"));
    r.DcrDate = datePart(discharged, QStringLiteral("mm/dd/yyyy"));
    r.DcrTime = datePart(discharged, QStringLiteral("hh:mm AMPM"));
    // Room and doctor fields are read only for admissions, because the visit statement has no such
    // columns. An out-patient record keeps them empty.
    if (in) {
        r.RoomID = rs.text(QStringLiteral("RoomID"));
        r.RoomClassID = rs.text(QStringLiteral("RoomClassID"));
        r.AttendingDrID = rs.text(QStringLiteral("DoctorID"));
        if (!rs.isNull(QStringLiteral("DoctorLastName")))
            r.AttendingDr = QStringLiteral("DR. ") + rs.text(QStringLiteral("DoctorFirstName")) + u' ' +
                            rs.text(QStringLiteral("DoctorLastName"));
    }
    record = r;
    return true;
}

} // namespace suite
