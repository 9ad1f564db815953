// The in-patient request window: its opening, loading (header, nurse and paid-assessment pre-fills,
// precautions), the doctor pick, the two timers and its closing. The save and the print are in
// frmrequest_save.cpp.

#include "charging/frmrequest.h"

#include "charging/cdfbalance.h"
#include "charging/frmcdfviewing.h"
#include "charging/frmrequestqueries.h"
#include "charging/frmrequestrules.h"
#include "charging/pricingservice.h"
#include "charging/requestparts.h"
#include "charging/requestrules.h"
#include "charging/surcharges.h"
#include "common/connections.h"
#include "common/modmain.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "patients/frmlistpatient.h"
#include "patients/frmprecautions.h"
#include "platform/compat/money.h"
#include "platform/forms/boundary.h"
#include "platform/forms/msgbox.h"
#include "platform/grid/ctlgrid.h"
#include "ui_frmrequest.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

using namespace charging;

namespace {

bool s_allowCDF = false;

bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

PricingService pricing() {
    return PricingService(PricingProfile::InPatient);
}

} // namespace

frmRequest& frmRequest::instance() {
    static frmRequest* window = new frmRequest;
    return *window;
}

frmRequest::frmRequest() {
    setObjectName(QStringLiteral("frmRequest"));
    setWindowTitle(QStringLiteral("Request Entry"));
    m_layout = new QVBoxLayout(this);
    resize(1040, 700);
    m_nurseRequestNumbers = frmrequest::emptyNurseRequestNumbers();
}

frmRequest::~frmRequest() = default;

void frmRequest::setAllowCDF(bool allow) {
    s_allowCDF = allow;
}

void frmRequest::resetMembers() {
    m_socializedPricing = false;
    m_patientType.clear();
    m_attendingDoctorCode.clear();
    m_cashBasis = false;
    m_patIdNum.clear();
    m_cashOrNum.clear();
    m_cashPrice = 0.0;
    m_roomClassLetter.clear();
    m_chargeSlipNumber.clear();
    m_hasUnsavedLines = false;
    m_nurseCommnunication = false;
    m_nurseRequestNumbers = frmrequest::emptyNurseRequestNumbers();
    m_cashTotal = 0.0;
    m_nursingRemarks.clear();
    m_requestingNurse.clear();
    m_isSaved = false;
    m_refNurseReq.clear();
    m_holidayMarqueePos = 0;
    m_precautionBlinkStep = 0;
    m_lineFormtype.clear();
    m_markupPercent = 0.0;
    m_blinkFace.clear();
    m_blinkCaption.clear();
}

void frmRequest::open(const openers::RequestMembers& m, openers::Showing showing) {
    if (isVisible()) {
        raise();
        activateWindow();
        forms::msgBox(
            QStringLiteral("Request Entry is open for admission %1. Save or close that request first.").arg(m_patIdNum),
            forms::Buttons::Ok, forms::Icon::Information, QStringLiteral("Message"));
        return;
    }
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
    buildForm();
    Form_Load();
    if (showing == openers::Showing::Modal) {
        exec();
    } else {
        setWindowModality(Qt::NonModal);
        show();
    }
}

void frmRequest::buildForm() {
    if (m_form)
        delete m_form;
    m_form = new QWidget(this);
    ui = std::make_unique<Ui::frmRequest>();
    ui->setupUi(m_form);
    m_layout->addWidget(m_form);
    wire();
}

void frmRequest::wire() {
    m_grid = new RequestGrid(ui->grdInput, ui->txtGross, *this, RequestGridLayout(), m_form);
    m_surcharges = new Surcharges(*m_grid,
                                  SurchargeControls{ui->chkStat, ui->chkHoliday, ui->chkStatFee, ui->pctMarkup,
                                                    ui->grdMarkup, ui->ToolbarButton1, ui->txtGross},
                                  m_markupPercent, m_form);
    m_timer2 = new QTimer(m_form);
    m_timer2->setInterval(250);
    m_timer3 = new QTimer(m_form);
    m_timer3->setInterval(50);
    forms::on(m_timer2.data(), &QTimer::timeout, this, &frmRequest::Timer2_Timer);
    forms::on(m_timer3.data(), &QTimer::timeout, this, &frmRequest::Timer3_Timer);
    forms::on(ui->cmdSave, &QPushButton::clicked, this, &frmRequest::cmdSave_Click);
    forms::on(ui->cmdSavePrint, &QPushButton::clicked, this, &frmRequest::cmdSavePrint_Click);
    forms::on(ui->cmdClose, &QPushButton::clicked, this, &frmRequest::cmdClose_Click);
    forms::on(ui->cmdDoctor, &QPushButton::clicked, this, &frmRequest::cmdDoctor_Click);
    forms::on(ui->cmdPrecaution, &QPushButton::clicked, this, &frmRequest::cmdPrecaution_Click);
    forms::on(ui->cmdCDF, &QPushButton::clicked, this, &frmRequest::cmdCDF_Click);
    forms::on(ui->grdInput, &Tessellon::ctlGrid::LineDeleted, this, &frmRequest::lineDeleted);
    ui->txtDoctorID->installEventFilter(this);
    ui->txtDoctor->installEventFilter(this);
}

void frmRequest::trail(const QString& text) const {
    SessionTrail().Update_LogFile(session().EmployeeCode, text);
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

void frmRequest::Initialize_TableInput(int rows) {
    m_grid->Initialize_TableInput(rows, ui->cmdSave);
    const HospitalSettings& s = settings();
    if (!s.IsMarkup) {
        ui->chkStat->hide();
        ui->chkHoliday->hide();
    }
    if (s.IsVelanto && pricing().isVelantoPatient(ui->txtIdNum->text().trimmed()))
        ui->lblVelanto->show();
    modMain::LoadStockCardRevenueIDs();
    const SessionState& session = ::session();
    if (!session.StockCardRevenueCS.isEmpty()) {
        ui->lblCS->setText(session.StockCardRevenueCS + QStringLiteral(" - Pulmo Supplies"));
        ui->lblPH->setText(session.StockCardRevenuePH + QStringLiteral(" - Pulmo Meds"));
    } else {
        ui->lblCS->clear();
        ui->lblPH->clear();
    }
    if (s.IsAllowMarkup)
        ui->chkStatFee->show();
}

void frmRequest::Form_Load() {
    m_socializedPricing = pricing().GetSettingSocializedPricing();
    // The markup box opens unticked: no markup of an earlier request goes with this one's bill lines.
    m_markupPercent = 0;
    move(0, 0);
    ui->lblHoliday->clear();
    if (m_patientType == u"I")
        showHeader();
    Initialize_TableInput(2);
    if (m_nurseCommnunication)
        prefillNurseRequest();
    else
        m_nurseRequestNumbers = frmrequest::emptyNurseRequestNumbers();
    if (m_cashBasis)
        prefillPaidAssessment();
    trail(QStringLiteral("Open Request Entry Form; "));
    ui->grdInput->setRow(1);
    ui->grdInput->setCol(Dept);
    if (s_allowCDF)
        ui->cmdCDF->setVisible(
            modCDF::ComputeCDFBalance(ui->txtIdNum->text().trimmed(), ui->txtHospNum->text().trimmed()));
    showPrecaution();
}

void frmRequest::showHeader() {
    const auto& admission = session().AdmissionObj;
    if (!admission || !admission->OpenAdmission(m_patIdNum))
        return;
    const frmrequest::Header h = frmrequest::headerOf(*admission, m_patIdNum);
    ui->txtLname->setText(h.txtLname);
    ui->txtFname->setText(h.txtFname);
    ui->txtMname->setText(h.txtMname);
    ui->txtBdate->setText(h.txtBdate);
    ui->txtSex->setText(h.txtSex);
    ui->txtAge->setText(pricing().ComputeAge(ui->txtBdate->text()));
    ui->txtHospNum->setText(h.txtHospNum);
    ui->txtIdNum->setText(h.txtIdNum);
    ui->txtAdmDate->setText(h.txtAdmDate);
    ui->txtRoom->setText(h.txtRoom);
    m_attendingDoctorCode = h.AttendingDoctorCode;
    ui->txtDoctorID->setText(h.txtDoctorID);
    ui->txtDoctor->setText(h.txtDoctor);
    ui->txtCompany->setText(h.txtCompany);
    ui->txtWeight->setText(h.txtWeight);
    ui->txtHeight->setText(h.txtHeight);
    m_roomClassLetter = h.RoomClassLetter;
}

// The lines the nurse asked for, each priced as the nurse file holds it. On a holiday every line of the
// section is raised by the holiday rate.
void frmRequest::prefillNurseRequest() {
    db::Connection& c = common::sharedConnection();
    c.setCursorLocation(3);
    db::Recordset rs = c.call(frmrequestqueries::kCommSearchExam, {m_patIdNum, m_refNurseReq});
    const int n = rs.recordCount();
    if (n > 0) {
        m_nurseRequestNumbers = frmrequest::emptyNurseRequestNumbers(n);
        Initialize_TableInput(n + 2);
        ui->txtDoctorID->setText(rs.text(QStringLiteral("DoctorID")));
        ui->txtDoctor->setText(rs.text(QStringLiteral("DoctorName")));
        const PricingService service = pricing();
        for (int i = 1; !rs.eof(); ++i, rs.moveNext()) {
            const QString itemId = rs.text(QStringLiteral("ItemID"));
            const ChargeLine line =
                nurseRequestLine(rs.text(QStringLiteral("RevenueID")), itemId, rs.text(QStringLiteral("Exam")),
                                 rs.text(QStringLiteral("Type")), rs.value(QStringLiteral("Quantity")),
                                 rs.value(QStringLiteral("Amount")), service.IsFixrateComm(itemId));
            ui->grdInput->setRow(i);
            // The line's department, item, type and quantity first: a STAT line ticks the STAT box, whose
            // handling raises the lines written so far.
            ChargeLine partial;
            for (int col : {Dept, Code, Description, Type, Quantity})
                partial[col] = line[col];
            m_grid->setLine(i, partial);
            if (settings().IsMarkup && line.Type == u"STAT")
                ui->chkStat->setChecked(true);
            m_grid->setLine(i, line);
            m_nurseRequestNumbers[i] = rs.text(QStringLiteral("Requestnum"));
        }
        m_grid->showGross();
    }
    if (session().IsHolidayToday) {
        for (int row = 1; row <= n; ++row) {
            if (ui->grdInput->CellText(row, Dept) == u"PA")
                m_grid->ApplyHolidayRate(row);
        }
        holidayRateApplied();
    } else {
        ui->lblHoliday->clear();
    }
    m_hasUnsavedLines = true;
}

void frmRequest::prefillPaidAssessment() {
    ui->lblOrNum->setEnabled(true);
    ui->lblAmount->setEnabled(true);
    ui->txtOrNo->setEnabled(true);
    ui->txtAmount->setEnabled(true);
    ui->txtOrNo->setText(m_cashOrNum);
    db::Recordset rs = common::sharedConnection().call(frmrequestqueries::kGetCashExam, {m_cashOrNum});
    m_cashTotal = 0;
    const int n = rs.recordCount();
    if (n > 0) {
        Initialize_TableInput(n + 1);
        const RequestGrid::Writing writing(*m_grid);
        for (int i = 1; !rs.eof(); ++i, rs.moveNext()) {
            ui->grdInput->setRow(i);
            m_grid->setLine(i, paidAssessmentLine(session().DeptRevenueID, rs.text(QStringLiteral("ItemID")),
                                                  rs.text(QStringLiteral("Exam")), rs.value(QStringLiteral("Quantity")),
                                                  rs.value(QStringLiteral("Amount"))));
            m_cashTotal += rs.value(QStringLiteral("Amount")).toDouble();
        }
    }
    m_cashTotal = money::roundCent(m_cashTotal);
    ui->txtGross->setText(money::grouped(m_cashTotal));
    ui->txtAmount->setText(money::total(m_cashTotal));
}

void frmRequest::showPrecaution() {
    if (!pricing().GetPrecaution(ui->txtIdNum->text().trimmed()).isEmpty()) {
        m_timer3->start();
        ui->cmdPrecaution->show();
    } else {
        m_timer3->stop();
        ui->cmdPrecaution->hide();
    }
}

void frmRequest::holidayRateApplied() {
    ui->pctMarkup->hide();
    ui->lblHoliday->setText(session().HolidayGreeting);
    m_timer2->start();
    Timer2_Timer();
}

void frmRequest::lineDeleted(int row) {
    if (row >= 0 && row < m_nurseRequestNumbers.size())
        m_nurseRequestNumbers.removeAt(row);
}

void frmRequest::focusGrid() {
    if (ui->grdInput->isVisible())
        ui->grdInput->setFocus(Qt::OtherFocusReason);
}

void frmRequest::cmdDoctor_Click() {
    if (const auto doctor = pickRequestingDoctor(ui->txtDoctor->text(), true)) {
        ui->txtDoctor->setText(pickedDoctorName(*doctor));
        ui->txtDoctorID->setText(doctor->ResultCode);
        focusGrid();
    }
}

void frmRequest::txtDoctorID_KeyPress() {
    if (ui->txtDoctorID->text() == u"0") {
        ui->txtDoctor->setEnabled(true);
        ui->txtDoctor->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (const auto doctor = pickRequestingDoctor(ui->txtDoctorID->text(), false)) {
        ui->txtDoctor->setText(doctorNameByCode(*doctor));
        ui->txtDoctorID->setText(doctor->ResultCode);
        focusGrid();
    }
}

bool frmRequest::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !ui)
        return QDialog::eventFilter(watched, event);
    return forms::guardFilter([&] {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == ui->txtDoctorID && isEnter(key)) {
            txtDoctorID_KeyPress();
            return true;
        }
        if (watched == ui->txtDoctor) {
            if (isEnter(key)) {
                focusGrid();
                return true;
            }
            const QString typed = key->text();
            if (typed.size() == 1 && typed.at(0).isLower() && session().KeyPressHelper &&
                !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                ui->txtDoctor->insert(QString(session().KeyPressHelper->AllUppers(typed.at(0))));
                return true;
            }
        }
        return false;
    });
}

void frmRequest::cmdPrecaution_Click() {
    frmPrecautions& w = frmPrecautions::instance();
    w.setIDNum(ui->txtIdNum->text().trimmed());
    w.exec();
    showPrecaution();
}

void frmRequest::cmdCDF_Click() {
    frmCdfViewing::instance().exec();
}

void frmRequest::Timer2_Timer() {
    const MarqueeTick tick = marqueeTick(m_holidayMarqueePos, session().HolidayGreeting);
    if (tick.text)
        ui->lblHoliday->setText(*tick.text);
    m_holidayMarqueePos = tick.next;
}

void frmRequest::Timer3_Timer() {
    const BlinkColour blink = precautionBlink(m_precautionBlinkStep);
    (blink.part == BlinkPart::Face ? m_blinkFace : m_blinkCaption) = blink.colour.name();
    QString style;
    if (!m_blinkFace.isEmpty())
        style += QStringLiteral("background-color: %1;").arg(m_blinkFace);
    if (!m_blinkCaption.isEmpty())
        style += QStringLiteral(" color: %1;").arg(m_blinkCaption);
    ui->cmdPrecaution->setStyleSheet(style);
    m_precautionBlinkStep = qint16(nextBlinkStep(m_precautionBlinkStep));
}

void frmRequest::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmRequest::cmdClose_Click() {
    trail(QStringLiteral("Click Exit; "));
    reject();
}

void frmRequest::done(int r) {
    forms::guard([&] { Form_Unload(); });
    QDialog::done(r);
}

void frmRequest::Form_Unload() {
    if (m_timer2)
        m_timer2->stop();
    if (m_timer3)
        m_timer3->stop();
    if (m_surcharges)
        m_surcharges->Timer1().stop();
    if (m_hasUnsavedLines)
        trail(QStringLiteral("Exit Request Entry Form; "));
    if (!m_nurseCommnunication) {
        frmListPatient& list = frmListPatient::instance();
        list.cboPatientType()->setEnabled(false);
        list.cmdAddCashPatient()->hide();
    }
}
