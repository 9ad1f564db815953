#pragma once

#include "platform/db/recordset.h"

#include <QDate>
#include <QString>

// The out-patient request window's own rules: its patient header, from a cash patient's row or from a
// visit's row and the master patient file.
namespace frmoutrequest {

// The header boxes and the window values loaded with them. A box the row leaves empty shows empty.
struct Header {
    QString txtIdNum, txtHospNum, txtAdmDate, txtRoom, txtCompany;
    QString txtDoctorID, txtDoctor;
    QString txtLname, txtFname, txtMname, txtBdate, txtAge, txtSex, txtBloodType;
    QString VisitDoctorCode;
    QString Class;
    QString IsHmo;
};

// A cash patient's header (the row of the cash-patient search): the admission date is today, the room
// "OPD"; the visit's values stay empty.
Header cashPatientHeader(const db::Recordset& row, const QString& idNumber, const QDate& today);

// A visit's header (the row of the out-patient search), without the patient's names: those come from the
// master file (withMasterRecord).
Header visitHeader(const db::Recordset& row, const QString& idNumber);

// The names, birth date, sex and blood type of the master record; the age is the window's to compute.
struct MasterRecord {
    QString LastName, FirstName, MiddleName, BirthDate, Sex, BloodType;
};
void withMasterRecord(Header& header, const MasterRecord& master);

} // namespace frmoutrequest
