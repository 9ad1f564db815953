/*
 * Builds the in-patient window's header from an opened admission. The patient's name, birth data,
 * the admission's numbers, room, attending doctor, company text and history values go into one
 * Header, which the window shows and partly keeps.
 */
#include "charging/frmrequestrules.h"

#include "charging/requestrules.h"

namespace frmrequest {

Header headerOf(const suite::clsAdmission& admission, const QString& patIdNum) {
    Header h;
    const suite::PatientNameRecord& p = admission.Patient();
    h.txtLname = p.LastName;
    h.txtFname = p.FirstName;
    h.txtMname = p.MiddleName;
    h.txtBdate = p.BirthDate;
    h.txtSex = p.Sex;
    h.txtHospNum = admission.HospitalNumber();
    // The number shown is the one the opener handed over, not read back from the admission.
    h.txtIdNum = patIdNum;
    h.txtAdmDate = admission.AdmissionDate();
    h.txtRoom = admission.Room().RoomID;
    h.AttendingDoctorCode = admission.AttendingDoctor1().code;
    h.txtDoctorID = h.AttendingDoctorCode;
    h.txtDoctor = admission.AttendingDoctor1().CompleteName;
    h.txtCompany = charging::companyText(admission.Account().AccountNumber, admission.Account().Company);
    h.txtWeight = admission.History().Weight;
    h.txtHeight = admission.History().Height;
    h.RoomClassLetter = admission.Room().RoomClassID;
    return h;
}

} // namespace frmrequest
