// The out-patient request window: its opening, its header (a visit or a cash patient), and what its save
// and its closing do of their own. The steps it shares with the in-patient window are
// charging/requestwindow.cpp.

#include "outpatient/frmoutrequest.h"

#include "charging/modstoredprocs.h"
#include "charging/pricingservice.h"
#include "common/connections.h"
#include "common/sessionstate.h"
#include "outpatient/frmoutrequestqueries.h"
#include "outpatient/frmoutrequestrules.h"
#include "platform/forms/boundary.h"
#include "platform/forms/clock.h"
#include "ui_frmoutrequest.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <exception>

using namespace charging;

namespace q = frmoutrequestqueries;

namespace {

std::function<void()>& announcerStop() {
    static std::function<void()> stop;
    return stop;
}

RequestGridLayout outPatientGrid() {
    RequestGridLayout layout;
    layout.readerNameCaption = QStringLiteral("Reader` Name");
    layout.readerFeeCaption = QStringLiteral("Reader Fee");
    layout.readerWidth = 0;
    return layout;
}

} // namespace

frmOutRequest& frmOutRequest::instance() {
    static frmOutRequest* window = new frmOutRequest;
    return *window;
}

frmOutRequest::frmOutRequest() : RequestWindow(PricingProfile::OutPatient, outPatientGrid()) {
    setObjectName(QStringLiteral("frmOutRequest"));
    setWindowTitle(QStringLiteral("OutPatient Request Entry"));
    resize(1040, 680);
}

frmOutRequest::~frmOutRequest() = default;

void frmOutRequest::setPendingAnnouncer(std::function<void()> stopAll) {
    announcerStop() = std::move(stopAll);
}

void frmOutRequest::resetMembers() {
    resetRequestMembers();
    m_idNumber.clear();
    m_showListPatient = false;
    m_visitDoctorCode.clear();
    m_class.clear();
    m_isHmo.clear();
}

void frmOutRequest::open(const openers::OutRequestMembers& m, openers::Showing showing) {
    if (refuseSecondOpening())
        return;
    // Every opener's values as they stand on the opener: what an opener does not set is what the last one
    // left there (the nurse communications leave the receipt and its amount).
    setIdNumber(m.IdNumber);
    setCashBasis(m.CashBasis);
    setCashOrNum(m.CashOrNum);
    setCashPrice(m.CashPrice);
    setNurseCommnunication(m.NurseCommnunication);
    setShowListPatient(m.ShowListPatient);
    setRequestingNurse(m.RequestingNurse);
    setNursingRemarks(m.NursingRemarks);
    setRefNurseReq(m.RefNurseReq);
    openWindow(showing == openers::Showing::Modal);
}

RequestControls frmOutRequest::setUpForm(QWidget* form) {
    ui = std::make_unique<Ui::frmOutRequest>();
    ui->setupUi(form);
    return requestControls(*ui);
}

RequestContext frmOutRequest::pricingContext() const {
    RequestContext c;
    c.Profile = PricingProfile::OutPatient;
    c.PatientType = QStringLiteral("O");
    c.IdNum = ui->txtIdNum->text();
    c.HospNum = ui->txtHospNum->text();
    c.Room = ui->txtRoom->text();
    c.RoomClassLetter = m_class;
    c.IsHmo = m_isHmo;
    c.SocializedPricing = m_socializedPricing;
    return c;
}

std::optional<frmoutrequest::Header> frmOutRequest::visitWithPatient(const QString& idNumber, bool masterAge) {
    const db::Recordset rs = common::sharedConnection().call(q::kSearchOutPatient, {idNumber});
    if (rs.eof())
        return std::nullopt;
    frmoutrequest::Header h = frmoutrequest::visitHeader(rs, idNumber);
    const auto& search = session().PatientSearch;
    if (search && search->PatientMaster().LoadPatient(h.txtHospNum)) {
        const suite::clsPatientMaster& m = search->PatientMaster();
        frmoutrequest::withMasterRecord(
            h, {m.LastName(), m.FirstName(), m.MiddleName(), m.BirthDate(), m.Sex(), m.BloodType()});
        h.txtAge = masterAge ? m.Age() : PricingService(PricingProfile::OutPatient).ComputeAge(h.txtBdate);
    }
    return h;
}

void frmOutRequest::showHeader(const RequestControls& c, const frmoutrequest::Header& h) {
    c.txtIdNum->setText(h.txtIdNum);
    c.txtHospNum->setText(h.txtHospNum);
    c.txtAdmDate->setText(h.txtAdmDate);
    c.txtRoom->setText(h.txtRoom);
    c.txtCompany->setText(h.txtCompany);
    c.txtDoctorID->setText(h.txtDoctorID);
    c.txtDoctor->setText(h.txtDoctor);
    c.txtLname->setText(h.txtLname);
    c.txtFname->setText(h.txtFname);
    c.txtMname->setText(h.txtMname);
    c.txtBdate->setText(h.txtBdate);
    c.txtAge->setText(h.txtAge);
    c.txtSex->setText(h.txtSex);
    c.txtBloodType->setText(h.txtBloodType);
}

// The visit's header with the patient from the master file, or the cash patient's. No row leaves the
// header empty; the save's doctor check then stops a save.
void frmOutRequest::loadHeader() {
    m_visitDoctorCode.clear();
    m_class.clear();
    m_isHmo.clear();
    frmoutrequest::Header h;
    if (m_cashBasis) {
        const db::Recordset rs = common::sharedConnection().call(q::kSearchCashPatient, {m_idNumber});
        if (rs.eof())
            return;
        h = frmoutrequest::cashPatientHeader(rs, m_idNumber, Clock::today());
    } else {
        const auto visit = visitWithPatient(m_idNumber, false);
        if (!visit)
            return;
        h = *visit;
    }
    showHeader(m_c, h);
    m_visitDoctorCode = h.VisitDoctorCode;
    m_class = h.Class;
    m_isHmo = h.IsHmo;
}

void frmOutRequest::fillSaveInput(ChargeSaveInput& in) const {
    in.window = ChargeWindow::OutPatient;
    in.PatientNumber = m_idNumber;
}

void frmOutRequest::changeEvent(QEvent* event) {
    RequestWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        forms::guard([&] { Form_Activate(); });
}

// Showing names the button too: a window opened again at once may still count as the active one (its
// activation from the last opening arriving after it was hidden), and then no activation change comes.
void frmOutRequest::showEvent(QShowEvent* event) {
    RequestWindow::showEvent(event);
    forms::guard([&] { Form_Activate(); });
}

// A cash-basis request holds the paid lines already: the keyboard starts on Print.
void frmOutRequest::Form_Activate() {
    if (m_cashBasis && ui && ui->cmdSavePrint->isVisible())
        ui->cmdSavePrint->setFocus(Qt::OtherFocusReason);
}

void frmOutRequest::unloaded() {
    if (announcerStop())
        announcerStop()();
}

void frmOutRequest::saveButtonDone(bool saved) {
    if (!saved)
        return;
    // The main window's next-slip label only follows the counter: a failure to read it leaves the saved
    // request as it is and says nothing.
    try {
        modStoredProcs::RefreshNextChargeSlipLabel();
    } catch (const std::exception& e) {
        qWarning("The next charge-slip number could not be shown: %s", e.what());
    }
}
