// The in-patient request window: its opening, its header from the admission, and what its save and its
// closing do of their own. The steps it shares with the out-patient window are requestwindow.cpp.

#include "charging/frmrequest.h"

#include "charging/frmrequestrules.h"
#include "charging/pricingservice.h"
#include "common/sessionstate.h"
#include "patients/frmlistpatient.h"
#include "ui_frmrequest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace charging;

namespace {

bool s_allowCDF = false;

} // namespace

frmRequest& frmRequest::instance() {
    static frmRequest* window = new frmRequest;
    return *window;
}

frmRequest::frmRequest() : RequestWindow(PricingProfile::InPatient, RequestGridLayout()) {
    setObjectName(QStringLiteral("frmRequest"));
    setWindowTitle(QStringLiteral("Request Entry"));
    resize(1040, 680);
}

frmRequest::~frmRequest() = default;

void frmRequest::setAllowCDF(bool allow) {
    s_allowCDF = allow;
}

bool frmRequest::offersCDF() const {
    return s_allowCDF;
}

void frmRequest::resetMembers() {
    resetRequestMembers();
    m_patientType.clear();
    m_patIdNum.clear();
    m_attendingDoctorCode.clear();
    m_roomClassLetter.clear();
}

void frmRequest::open(const openers::RequestMembers& m, openers::Showing showing) {
    if (refuseSecondOpening())
        return;
    setPatIdNum(m.PatIdNum);
    setCashBasis(m.CashBasis);
    setPatientType(m.PatientType);
    setNurseCommnunication(m.NurseCommnunication);
    // The receipt, its amount and the nurse's values stay from the last opener that set them.
    if (m.CashBasis) {
        setCashOrNum(m.CashOrNum);
        setCashPrice(m.CashPrice);
    }
    if (m.NurseCommnunication) {
        setRequestingNurse(m.RequestingNurse);
        setNursingRemarks(m.NursingRemarks);
        setRefNurseReq(m.RefNurseReq);
    }
    openWindow(showing == openers::Showing::Modal);
}

RequestControls frmRequest::setUpForm(QWidget* form) {
    ui = std::make_unique<Ui::frmRequest>();
    ui->setupUi(form);
    return requestControls(*ui);
}

RequestContext frmRequest::pricingContext() const {
    RequestContext c;
    c.Profile = PricingProfile::InPatient;
    c.PatientType = m_patientType;
    c.IdNum = ui->txtIdNum->text();
    c.HospNum = ui->txtHospNum->text();
    c.Room = ui->txtRoom->text();
    c.RoomClassLetter = m_roomClassLetter;
    c.SocializedPricing = m_socializedPricing;
    return c;
}

// The patient's values are loaded afresh at every opening: an admission that cannot be opened leaves
// none of the patient before (its room class would price the lines, its doctor sign them).
void frmRequest::loadHeader() {
    m_attendingDoctorCode.clear();
    m_roomClassLetter.clear();
    if (m_patientType != u"I")
        return;
    const auto& admission = session().AdmissionObj;
    if (!admission || !admission->OpenAdmission(m_patIdNum))
        return;
    const frmrequest::Header h = frmrequest::headerOf(*admission, m_patIdNum);
    showAdmissionHeader(h);
    m_attendingDoctorCode = h.AttendingDoctorCode;
    m_roomClassLetter = h.RoomClassLetter;
}

void frmRequest::fillSaveInput(ChargeSaveInput& in) const {
    in.window = ChargeWindow::InPatient;
    in.PatientNumber = m_patIdNum;
}

// A paid receipt is requested by the doctor who asked for it on the receipt, not by the admission's attending
// doctor: the boxes show that doctor, whose code and name go together into the request rows.
void frmRequest::receiptDoctor(const QString& doctorId, const QString& doctorName) {
    if (doctorId.isEmpty() && doctorName.isEmpty())
        return;
    ui->txtDoctorID->setText(doctorId);
    ui->txtDoctor->setText(doctorName);
}

void frmRequest::unloaded() {
    if (!m_nurseCommnunication) {
        frmListPatient& list = frmListPatient::instance();
        list.cboPatientType()->setEnabled(false);
        list.cmdAddCashPatient()->hide();
    }
}
