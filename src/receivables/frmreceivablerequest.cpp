// The receivable request window: its opening, its header (a billed admission or visit), and the values its
// save hands over. The steps it shares with the other request windows are charging/requestwindow.cpp.

#include "receivables/frmreceivablerequest.h"

#include "charging/frmrequestrules.h"
#include "charging/pricingrules.h"
#include "charging/pricingservice.h"
#include "common/connections.h"
#include "common/holidaytoday.h"
#include "common/sessionstate.h"
#include "outpatient/frmoutrequest.h"
#include "suite/components.h"
#include "ui_frmreceivablerequest.h"

#include <QLineEdit>

using namespace charging;

frmReceivableRequest& frmReceivableRequest::instance() {
    static frmReceivableRequest* window = new frmReceivableRequest;
    return *window;
}

// The in-patient look-ups serve late charges; the context marks them so that exams take their own prices.
frmReceivableRequest::frmReceivableRequest() : RequestWindow(PricingProfile::InPatient, RequestGridLayout()) {
    setObjectName(QStringLiteral("frmReceivableRequest"));
    setWindowTitle(QStringLiteral("Receivable Entry"));
    resize(1040, 680);
}

frmReceivableRequest::~frmReceivableRequest() = default;

void frmReceivableRequest::resetMembers() {
    resetRequestMembers();
    m_requestingDoctorID.clear();
    m_rateClassLetter.clear();
}

void frmReceivableRequest::open(const openers::ReceivableRequestMembers& members) {
    if (refuseSecondOpening())
        return;
    resetMembers();
    setIdNumber(members.IdNumber);
    setPType(members.PType);
    openWindow(true);
}

RequestControls frmReceivableRequest::setUpForm(QWidget* form) {
    ui = std::make_unique<Ui::frmReceivableRequest>();
    ui->setupUi(form);
    return requestControls(*ui);
}

RequestContext frmReceivableRequest::pricingContext() const {
    RequestContext c;
    c.Profile = PricingProfile::InPatient;
    c.PatientType = m_pType;
    c.IdNum = ui->txtIdNum->text();
    c.HospNum = ui->txtHospNum->text();
    c.Room = ui->txtRoom->text();
    c.RoomClassLetter = m_rateClassLetter;
    c.SocializedPricing = m_socializedPricing;
    c.LateCharges = true;
    return c;
}

void frmReceivableRequest::loadHeader() {
    m_requestingDoctorID.clear();
    m_rateClassLetter.clear();
    if (m_pType == u"I")
        loadAdmission();
    else if (m_pType == u"O")
        loadVisit();
}

// The admission through the master patient search; none found leaves the header empty.
void frmReceivableRequest::loadAdmission() {
    const auto& search = session().PatientSearch;
    if (!search || !search->Admission().OpenAdmission(m_idNumber))
        return;
    const frmrequest::Header h = frmrequest::headerOf(search->Admission(), m_idNumber);
    showAdmissionHeader(h);
    m_requestingDoctorID = h.AttendingDoctorCode;
    m_rateClassLetter = h.RoomClassLetter;
}

// The visit's row, then the patient from the master file with the master's own age.
void frmReceivableRequest::loadVisit() {
    const auto visit = frmOutRequest::visitWithPatient(m_idNumber, true);
    if (!visit)
        return;
    frmOutRequest::showHeader(m_c, *visit);
    m_requestingDoctorID = visit->VisitDoctorCode;
}

void frmReceivableRequest::fillSaveInput(ChargeSaveInput& in) const {
    const bool visit = m_pType == u"O";
    in.window = visit ? ChargeWindow::ReceivableOutPatient : ChargeWindow::ReceivableInPatient;
    in.PatientNumber = m_idNumber;
    // The thirteenth value of the section's bill lines: each of a visit's lines sends its own holiday price
    // (0 when the holiday rate did not raise it); an admission sends none.
    in.MarkupPercent = 0.0;
    if (visit && modMain::IsHolidayNow()) {
        for (const ChargeLine& line : in.lines)
            in.BillLineMarkups << holidayPrice(line, settings().HolidayRate).value_or(0.0);
    }
}
