/*
 * Fills the out-patient request window's header from one database row, read by column name. A cash
 * patient's row gives a complete header, but a visit's row gives only the visit's values. For a
 * visit, the patient's names, birth date, sex and blood type are then laid over it with
 * withMasterRecord.
 */
#include "outpatient/frmoutrequestrules.h"

#include "platform/compat/vbdates.h"
#include "suite/patientrecords.h"

namespace frmoutrequest {

namespace {

QString text(const db::Recordset& row, const char* column) {
    return row.text(QString::fromLatin1(column));
}

} // namespace

// No doctor, company, class or HMO flag is set, so a cash patient's header leaves them empty. The
// admission date is the given day, not a value from the row.
Header cashPatientHeader(const db::Recordset& row, const QString& idNumber, const QDate& today) {
    Header h;
    h.txtIdNum = idNumber;
    h.txtHospNum = text(row, "HospNum");
    h.txtAdmDate = compat::shortDate(today);
    h.txtLname = text(row, "LastName");
    h.txtFname = text(row, "FirstName");
    h.txtMname = text(row, "MiddleName");
    h.txtAge = text(row, "Age");
    h.txtSex = text(row, "Sex");
    h.txtBdate = suite::shownBirthDate(text(row, "BirthDate"));
    h.txtRoom = QStringLiteral("OPD");
    return h;
}

// The visit's doctor code fills both the kept VisitDoctorCode and the shown doctor ID box.
Header visitHeader(const db::Recordset& row, const QString& idNumber) {
    Header h;
    h.txtIdNum = idNumber;
    h.txtHospNum = text(row, "HospNum");
    h.txtAdmDate = suite::shownDate(text(row, "AdmDate"));
    h.VisitDoctorCode = text(row, "doctorid1");
    h.txtDoctorID = h.VisitDoctorCode;
    h.txtDoctor = text(row, "Doctor");
    h.Class = text(row, "Class");
    h.txtCompany = text(row, "Company");
    h.IsHmo = text(row, "IsHmo");
    h.txtRoom = QStringLiteral("OPD");
    return h;
}

// Overwrites the six boxes even with empty values. The age is left as it stands, for the caller to
// fill in.
void withMasterRecord(Header& h, const MasterRecord& m) {
    h.txtLname = m.LastName;
    h.txtFname = m.FirstName;
    h.txtMname = m.MiddleName;
    h.txtBdate = m.BirthDate;
    h.txtSex = m.Sex;
    h.txtBloodType = m.BloodType;
}

} // namespace frmoutrequest
