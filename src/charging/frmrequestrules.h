#pragma once

#include "suite/patientrecords.h"

#include <QString>

// The in-patient request window's own rules: its patient header from the admission.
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

} // namespace frmrequest
