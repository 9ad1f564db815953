#pragma once

#include "suite/patientrecords.h"

#include <QString>
#include <QStringList>

// The in-patient request window's own rules: its patient header from the admission, and the nurse
// request numbers it keeps per grid row.
namespace frmrequest {

// The header boxes and the members loaded with them.
struct Header {
    QString txtLname, txtFname, txtMname, txtBdate, txtSex;
    QString txtHospNum, txtIdNum, txtAdmDate, txtRoom, txtCompany;
    QString txtDoctorID, txtDoctor;
    QString txtWeight, txtHeight;
    QString AttendingDoctorCode;
    QString RoomClassLetter;
};

// The header of an opened admission; the admission number box shows the number the opener handed over.
Header headerOf(const suite::clsAdmission& admission, const QString& patIdNum);

// The nurse request number of each grid row: entry 0 (the caption row) and every entry empty, `lines` + 1
// entries in all for a nurse request of that many lines; six for any other request.
QStringList emptyNurseRequestNumbers(int lines = 5);

} // namespace frmrequest
