// What both request windows share: building and loading the controls, the lines taken over from a nurse
// request or a paid assessment, the doctor boxes, the precaution and fund-balance buttons, the two timers,
// the closing, and the save buttons with the charge save and the charge-slip print.

#include "charging/requestwindow.h"

#include "charging/cdfbalance.h"
#include "charging/chargeslipprint.h"
#include "charging/frmcdfviewing.h"
#include "charging/paidreceiptnotice.h"
#include "charging/requestingdoctor.h"
#include "charging/requestparts.h"
#include "charging/requestrules.h"
#include "charging/requestwindowqueries.h"
#include "common/commandrights.h"
#include "common/connections.h"
#include "common/holidaytoday.h"
#include "common/modmain.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "common/userwindows.h"
#include "patients/frmprecautions.h"
#include "platform/compat/money.h"
#include "platform/forms/boundary.h"
#include "platform/forms/readablecolours.h"
#include "platform/forms/entryguard.h"
#include "platform/forms/msgbox.h"
#include "platform/grid/ctlgrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

namespace charging {

namespace q = requestwindowqueries;

namespace {

// A section's line whose price is still the one its look-up gave: neither typed over nor raised.
bool pricedAsLookedUp(const ChargeLine& l) {
    if (l[Dept] != u"PA" || l[Price].trimmed().isEmpty() || l[BasePrice].trimmed().isEmpty() ||
        l[Amount].trimmed().isEmpty())
        return false;
    return money::parse(l[Price]) == money::roundCent(money::parse(l[BasePrice]));
}

// A section's line raised by the holiday rate, back to its price as looked up, its amount worked out
// again with the window's other raises.
bool removeHolidayRate(ChargeLine& l, double rate, const LineRaises& raises) {
    if (rate == 0 || !holidayPrice(l, rate))
        return false;
    l[Price] = money::plain(money::roundCent(money::parse(l[BasePrice])));
    LineRaises lowered = raises;
    lowered.holidayRate = 0;
    l[Amount] = money::plain(ComputeLineAmount(l, lowered));
    return true;
}

bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

RequestWindow::RequestWindow(PricingProfile profile, RequestGridLayout layout)
    : m_profile(profile), m_gridLayout(std::move(layout)) {
    m_layout = new QVBoxLayout(this);
    m_nurseRequestNumbers = emptyNurseRequestNumbers();
    userwindows::add(this);
}

RequestWindow::~RequestWindow() = default;

void RequestWindow::resetRequestMembers() {
    m_cashBasis = false;
    m_cashOrNum.clear();
    m_cashPrice = 0.0;
    m_nurseCommnunication = false;
    m_nursingRemarks.clear();
    m_requestingNurse.clear();
    m_refNurseReq.clear();
    m_socializedPricing = false;
    m_chargeSlipNumber.clear();
    m_hasUnsavedLines = false;
    m_unconfirmed.reset();
    m_unconfirmedFor.clear();
    m_unconfirmedEarlier = false;
    m_nurseRequestNumbers = emptyNurseRequestNumbers();
    m_paidLines.clear();
    m_cashTotal = 0.0;
    m_isSaved = false;
    m_holidayMarqueePos = 0;
    m_precautionBlinkStep = 0;
    m_markupPercent = 0.0;
    m_blinkFace.clear();
    m_blinkCaption.clear();
}

bool RequestWindow::refuseSecondOpening() {
    if (!isVisible())
        return false;
    raise();
    activateWindow();
    forms::msgBox(windowTitle() + QStringLiteral(" is open for ") + openFor() +
                      QStringLiteral(". Save or close that request first."),
                  forms::Buttons::Ok, forms::Icon::Information, QStringLiteral("Message"));
    return true;
}

void RequestWindow::openWindow(bool modal) {
    buildForm();
    Form_Load();
    if (modal) {
        exec();
    } else {
        setWindowModality(Qt::NonModal);
        show();
    }
}

void RequestWindow::buildForm() {
    if (m_form)
        delete m_form;
    m_form = new QWidget(this);
    m_c = setUpForm(m_form);
    // The patient's warning and the holiday banner keep their colours where the desktop's palette lets them read.
    forms::designedText(m_c.lblVelanto, QColor(192, 0, 0));
    forms::designedText(m_c.lblHoliday, QColor(0, 0, 160));
    m_layout->addWidget(m_form);
    wire();
}

void RequestWindow::wire() {
    m_grid = new RequestGrid(m_c.grdInput, m_c.txtGross, *this, m_gridLayout, m_form);
    m_surcharges = new Surcharges(*m_grid,
                                  SurchargeControls{m_c.chkStat, m_c.chkHoliday, m_c.chkStatFee, m_c.pctMarkup,
                                                    m_c.grdMarkup, m_c.ToolbarButton1, m_c.txtGross},
                                  m_markupPercent, m_form);
    m_timer2 = new QTimer(m_form);
    m_timer2->setInterval(250);
    m_timer3 = new QTimer(m_form);
    m_timer3->setInterval(50);
    forms::on(m_timer2.data(), &QTimer::timeout, this, &RequestWindow::Timer2_Timer);
    forms::on(m_timer3.data(), &QTimer::timeout, this, &RequestWindow::Timer3_Timer);
    // Midnight may pass while the window stands open: each second it looks whether the day turned.
    m_dayTimer = new QTimer(m_form);
    m_dayTimer->setInterval(1000);
    forms::on(m_dayTimer.data(), &QTimer::timeout, this, &RequestWindow::DayTimer_Timer);
    forms::on(m_c.cmdSave, &QPushButton::clicked, this, &RequestWindow::cmdSave_Click);
    forms::on(m_c.cmdSavePrint, &QPushButton::clicked, this, &RequestWindow::cmdSavePrint_Click);
    forms::on(m_c.cmdClose, &QPushButton::clicked, this, &RequestWindow::cmdClose_Click);
    forms::on(m_c.cmdDoctor, &QPushButton::clicked, this, &RequestWindow::cmdDoctor_Click);
    forms::on(m_c.cmdPrecaution, &QPushButton::clicked, this, &RequestWindow::cmdPrecaution_Click);
    forms::on(m_c.cmdCDF, &QPushButton::clicked, this, &RequestWindow::cmdCDF_Click);
    forms::on(m_c.grdInput, &Tessellon::ctlGrid::LineDeleted, this, &RequestWindow::lineDeleted);
    m_c.txtDoctorID->installEventFilter(this);
    m_c.txtDoctor->installEventFilter(this);
    // A code longer than the doctors' codes is refused whole as it is typed or pasted, never cut.
    forms::guardEntry(m_c.txtDoctorID, charging::kDoctorCodeLength);
    // The two boxes name one doctor. A code typed over the doctor found is a doctor not found yet: the name
    // found with the other code goes (Enter on the code finds the new one's; "0" keeps the name, to be typed
    // by hand). A name typed over a doctor found is a name typed by hand: the found doctor's code goes.
    forms::on(m_c.txtDoctorID, &QLineEdit::textEdited, this, [this](const QString& code) {
        if (code != u"0")
            m_c.txtDoctor->clear();
    });
    forms::on(m_c.txtDoctor, &QLineEdit::textEdited, this, [this](const QString&) {
        if (m_c.txtDoctorID->text() != u"0")
            m_c.txtDoctorID->setText(QStringLiteral("0"));
    });
}

void RequestWindow::trail(const QString& text) const {
    SessionTrail().Update_LogFile(session().EmployeeCode, text);
}

void RequestWindow::Initialize_TableInput(int rows) {
    m_grid->Initialize_TableInput(rows, m_c.cmdSave);
    const HospitalSettings& s = settings();
    if (!s.IsMarkup) {
        m_c.chkStat->hide();
        m_c.chkHoliday->hide();
    }
    if (s.IsVelanto && pricing().isVelantoPatient(m_c.txtIdNum->text().trimmed()))
        m_c.lblVelanto->show();
    modMain::LoadStockCardRevenueIDs();
    const SessionState& session = ::session();
    if (!session.StockCardRevenueCS.isEmpty()) {
        m_c.lblCS->setText(session.StockCardRevenueCS + QStringLiteral(" - Pulmo Supplies"));
        m_c.lblPH->setText(session.StockCardRevenuePH + QStringLiteral(" - Pulmo Meds"));
    } else {
        m_c.lblCS->clear();
        m_c.lblPH->clear();
    }
    if (s.IsAllowMarkup && offersMarkupList())
        m_c.chkStatFee->show();
}

void RequestWindow::Form_Load() {
    // A save left unknown at the last opening belongs to that request: it is settled before this one starts.
    if (m_unconfirmed) {
        m_unconfirmedEarlier = true;
        settleEarlierSave();
    }
    m_socializedPricing = pricing().GetSettingSocializedPricing();
    // The markup box opens unticked: no markup of an earlier request goes with this one's bill lines.
    m_markupPercent = 0;
    move(0, 0);
    m_c.lblHoliday->clear();
    m_pricedHoliday = modMain::IsHolidayNow();
    loadHeader();
    Initialize_TableInput(2);
    if (m_nurseCommnunication)
        prefillNurseRequest();
    else
        m_nurseRequestNumbers = emptyNurseRequestNumbers();
    m_paidLines.clear();
    if (m_cashBasis)
        prefillPaidAssessment();
    m_c.grdInput->setRow(1);
    m_c.grdInput->setCol(Dept);
    if (offersCDF())
        m_c.cmdCDF->setVisible(
            modCDF::ComputeCDFBalance(m_c.txtIdNum->text().trimmed(), m_c.txtHospNum->text().trimmed()));
    trail(QStringLiteral("Open ") + trailName() + QStringLiteral("; "));
    showPrecaution();
    m_dayTimer->start();
}

// The lines the nurse asked for, each priced as the nurse file holds it; the total is the sum of their
// amounts. On a holiday every line of the section is raised by the holiday rate.
void RequestWindow::prefillNurseRequest() {
    db::Connection& connection = common::sharedConnection();
    connection.setCursorLocation(3);
    db::Recordset rs = connection.call(q::kCommSearchExam, {nurseRequestPatient(), m_refNurseReq});
    const int n = rs.recordCount();
    // The numbers of this request only: none of an earlier one stays when nothing comes back.
    m_nurseRequestNumbers = emptyNurseRequestNumbers(std::max(n, 0));
    if (n > 0) {
        Initialize_TableInput(n + 2);
        m_c.txtDoctorID->setText(rs.text(QStringLiteral("DoctorID")));
        m_c.txtDoctor->setText(rs.text(QStringLiteral("DoctorName")));
        const PricingService service = pricing();
        for (int i = 1; !rs.eof(); ++i, rs.moveNext()) {
            const QString itemId = rs.text(QStringLiteral("ItemID"));
            const ChargeLine line =
                nurseRequestLine(rs.text(QStringLiteral("RevenueID")), itemId, rs.text(QStringLiteral("Exam")),
                                 rs.text(QStringLiteral("Type")), rs.value(QStringLiteral("Quantity")),
                                 rs.value(QStringLiteral("Amount")), service.IsFixrateComm(itemId));
            m_c.grdInput->setRow(i);
            // The line's department, item, type and quantity first: a STAT line ticks the STAT box, whose
            // handling raises the lines written so far.
            ChargeLine partial;
            for (int col : {Dept, Code, Description, Type, Quantity})
                partial[col] = line[col];
            m_grid->setLine(i, partial);
            if (settings().IsMarkup && line.Type == u"STAT")
                m_c.chkStat->setChecked(true);
            m_grid->setLine(i, line);
            m_nurseRequestNumbers[i] = rs.text(QStringLiteral("Requestnum"));
        }
        m_grid->showGross();
    }
    if (m_pricedHoliday) {
        for (int row = 1; row <= n; ++row) {
            if (m_c.grdInput->CellText(row, Dept) == u"PA")
                m_grid->ApplyHolidayRate(row);
        }
        holidayRateApplied();
    } else {
        m_c.lblHoliday->clear();
    }
    m_hasUnsavedLines = true;
}

void RequestWindow::prefillPaidAssessment() {
    m_c.lblOrNum->setEnabled(true);
    m_c.lblAmount->setEnabled(true);
    m_c.txtOrNo->setEnabled(true);
    m_c.txtAmount->setEnabled(true);
    m_c.txtOrNo->setText(m_cashOrNum);
    // This patient's receipt of the number (an in-patient's, of this admission).
    db::Recordset rs = common::sharedConnection().call(
        q::kGetCashExam, {m_cashOrNum, m_c.txtHospNum->text().trimmed(),
                          m_profile == PricingProfile::InPatient ? m_c.txtIdNum->text().trimmed() : QString()});
    m_cashTotal = 0;
    m_paidItems.clear();
    m_paidLines.clear();
    const int n = rs.recordCount();
    if (n > 0) {
        Initialize_TableInput(n + 1);
        m_paidLines = QList<qint64>(n + 1, 0);
        const RequestGrid::Writing writing(*m_grid);
        for (int i = 1; !rs.eof(); ++i, rs.moveNext()) {
            m_c.grdInput->setRow(i);
            // A paid medicine or supply keeps its own department: only the section's exams await a result.
            const QString department = rs.text(QStringLiteral("RevenueID")).trimmed();
            m_grid->setLine(i, paidAssessmentLine(department.isEmpty() ? session().DeptRevenueID : department,
                                                  rs.text(QStringLiteral("ItemID")), rs.text(QStringLiteral("Exam")),
                                                  rs.value(QStringLiteral("Quantity")),
                                                  rs.value(QStringLiteral("Amount"))));
            m_cashTotal += rs.value(QStringLiteral("Amount")).toDouble();
            m_paidLines[i] = rs.value(QStringLiteral("AssessID")).toLongLong();
            const ChargeLine paid = m_grid->line(i);
            m_paidItems.insert(paid.Dept.trimmed() + u'|' + paid.Code.trimmed());
        }
        // Each paid line shows locked, as it was paid.
        for (int row = 1; row <= n; ++row)
            m_grid->refreshLocks(row);
        rs.moveFirst();
        if (!rs.eof())
            receiptDoctor(rs.text(QStringLiteral("DoctorID")).trimmed(), rs.text(QStringLiteral("DoctorName")).trimmed());
    }
    m_cashTotal = money::roundCent(m_cashTotal);
    m_c.txtGross->setText(money::grouped(m_cashTotal));
    m_c.txtAmount->setText(money::total(m_cashTotal));
    // What of the receipt is not offered (a void, a line of no quantity, an adjustment), or whose payment it
    // holds when it holds nothing of this patient's, said once.
    paidreceipt::sayLeftOut(common::sharedConnection(), m_cashOrNum, m_c.txtHospNum->text(),
                            m_profile == PricingProfile::InPatient ? m_c.txtIdNum->text() : QString());
}

bool RequestWindow::isPaidLine(const ChargeLine& line) const {
    return m_cashBasis && !line.Code.trimmed().isEmpty() &&
           m_paidItems.contains(line.Dept.trimmed() + u'|' + line.Code.trimmed());
}

void RequestWindow::showPrecaution() {
    if (!pricing().GetPrecaution(m_c.txtIdNum->text().trimmed()).isEmpty()) {
        m_timer3->start();
        m_c.cmdPrecaution->show();
    } else {
        m_timer3->stop();
        m_c.cmdPrecaution->hide();
    }
}

void RequestWindow::holidayRateApplied() {
    m_c.pctMarkup->hide();
    m_c.lblHoliday->setText(session().HolidayGreeting);
    m_timer2->start();
    Timer2_Timer();
}

void RequestWindow::lineDeleted(int row) {
    if (row >= 0 && row < m_nurseRequestNumbers.size())
        m_nurseRequestNumbers.removeAt(row);
    if (row >= 0 && row < m_paidLines.size())
        m_paidLines.removeAt(row);
}

void RequestWindow::showAdmissionHeader(const frmrequest::Header& h) {
    m_c.txtLname->setText(h.txtLname);
    m_c.txtFname->setText(h.txtFname);
    m_c.txtMname->setText(h.txtMname);
    m_c.txtBdate->setText(h.txtBdate);
    m_c.txtSex->setText(h.txtSex);
    m_c.txtAge->setText(PricingService(PricingProfile::InPatient).ComputeAge(m_c.txtBdate->text()));
    m_c.txtHospNum->setText(h.txtHospNum);
    m_c.txtIdNum->setText(h.txtIdNum);
    m_c.txtAdmDate->setText(h.txtAdmDate);
    m_c.txtRoom->setText(h.txtRoom);
    m_c.txtDoctorID->setText(h.txtDoctorID);
    m_c.txtDoctor->setText(h.txtDoctor);
    m_c.txtCompany->setText(h.txtCompany);
    m_c.txtWeight->setText(h.txtWeight);
    m_c.txtHeight->setText(h.txtHeight);
}

void RequestWindow::focusGrid() {
    if (m_c.grdInput->isVisible())
        m_c.grdInput->setFocus(Qt::OtherFocusReason);
}

void RequestWindow::cmdDoctor_Click() {
    if (const auto doctor = pickRequestingDoctor(m_c.txtDoctor->text(), true)) {
        m_c.txtDoctor->setText(doctorNameByCode(*doctor));
        m_c.txtDoctorID->setText(doctor->ResultCode);
        focusGrid();
    }
}

void RequestWindow::txtDoctorID_KeyPress() {
    if (m_c.txtDoctorID->text() == u"0") {
        m_c.txtDoctor->setEnabled(true);
        m_c.txtDoctor->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (const auto doctor = pickRequestingDoctor(m_c.txtDoctorID->text(), false)) {
        m_c.txtDoctor->setText(doctorNameByCode(*doctor));
        m_c.txtDoctorID->setText(doctor->ResultCode);
        focusGrid();
    }
}

bool RequestWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !m_c.txtDoctorID)
        return QDialog::eventFilter(watched, event);
    return forms::guardFilter([&] {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == m_c.txtDoctorID && isEnter(key)) {
            txtDoctorID_KeyPress();
            return true;
        }
        if (watched == m_c.txtDoctor) {
            if (isEnter(key)) {
                focusGrid();
                return true;
            }
            const QString typed = key->text();
            if (typed.size() == 1 && typed.at(0).isLower() && session().KeyPressHelper &&
                !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                m_c.txtDoctor->insert(QString(session().KeyPressHelper->AllUppers(typed.at(0))));
                return true;
            }
        }
        return false;
    });
}

void RequestWindow::cmdPrecaution_Click() {
    frmPrecautions& w = frmPrecautions::instance();
    w.setIDNum(m_c.txtIdNum->text().trimmed());
    w.exec();
    showPrecaution();
}

void RequestWindow::cmdCDF_Click() {
    frmCdfViewing::instance().exec();
}

void RequestWindow::Timer2_Timer() {
    const MarqueeTick tick = marqueeTick(m_holidayMarqueePos, session().HolidayGreeting);
    if (tick.text)
        m_c.lblHoliday->setText(*tick.text);
    m_holidayMarqueePos = tick.next;
}

void RequestWindow::DayTimer_Timer() {
    forms::guard([this] { followTheDay(); });
}

bool RequestWindow::followTheDay() {
    const bool holiday = modMain::IsHolidayNow();
    if (holiday == m_pricedHoliday)
        return false;
    m_pricedHoliday = holiday;
    const double rate = settings().HolidayRate;
    const LineRaises raises = lineRaises();
    bool changed = false;
    const ChargeLines all = m_grid->lines();
    {
        const RequestGrid::Writing writing(*m_grid);
        for (int i = 0; i < all.size(); ++i) {
            ChargeLine l = all[i];
            // A paid line keeps what the receipt paid.
            if (isPaidLine(l))
                continue;
            const bool repriced =
                holiday ? pricedAsLookedUp(l) && applyHolidayRate(l, rate, raises) : removeHolidayRate(l, rate, raises);
            if (repriced) {
                m_grid->setLine(i + 1, l);
                changed = true;
            }
        }
    }
    if (changed)
        m_grid->showGross();
    if (holiday && changed) {
        holidayRateApplied();
    } else if (!holiday) {
        m_timer2->stop();
        m_c.lblHoliday->clear();
    }
    return changed;
}

void RequestWindow::Timer3_Timer() {
    const BlinkColour blink = precautionBlink(m_precautionBlinkStep);
    (blink.part == BlinkPart::Face ? m_blinkFace : m_blinkCaption) = blink.colour.name();
    // The caption in its colour of the cycle where that reads on the face of the moment, else in the one
    // that does: every phase of the blink can be read, whatever the desktop's palette.
    const QPalette plain = QApplication::palette(m_c.cmdPrecaution);
    const QColor face = m_blinkFace.isEmpty() ? plain.color(QPalette::Button) : QColor(m_blinkFace);
    const QColor caption = m_blinkCaption.isEmpty() ? plain.color(QPalette::ButtonText) : QColor(m_blinkCaption);
    QString style;
    if (!m_blinkFace.isEmpty())
        style += QStringLiteral("background-color: %1;").arg(m_blinkFace);
    style += QStringLiteral(" color: %1;").arg(forms::readableOn(face, caption, plain.color(QPalette::ButtonText)).name());
    m_c.cmdPrecaution->setStyleSheet(style);
    m_precautionBlinkStep = qint16(nextBlinkStep(m_precautionBlinkStep));
}

void RequestWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        // Esc leaves a request that holds nothing typed. Typed lines are never dropped by a stray Esc: the
        // window stays and says how to leave it.
        if (!HasUnsavedLines())
            reject();
        else
            forms::msgBox(QStringLiteral("The request holds lines: save them, or press Alt+C to close without saving."),
                          forms::Buttons::Ok, forms::Icon::Information, QStringLiteral("Message"));
        return;
    }
    QDialog::keyPressEvent(event);
}

void RequestWindow::cmdClose_Click() {
    trail(QStringLiteral("Click Exit; "));
    reject();
}

void RequestWindow::done(int r) {
    forms::guard([&] { Form_Unload(); });
    QDialog::done(r);
}

void RequestWindow::Form_Unload() {
    if (m_timer2)
        m_timer2->stop();
    if (m_timer3)
        m_timer3->stop();
    if (m_surcharges)
        m_surcharges->Timer1().stop();
    if (m_dayTimer)
        m_dayTimer->stop();
    if (m_hasUnsavedLines)
        trail(QStringLiteral("Exit ") + trailName() + QStringLiteral("; "));
    unloaded();
}

// ---- Save and Save and Print ----

bool RequestWindow::entryChecksPass() {
    if (const auto patient = patientProblem(m_c.txtHospNum->text(), m_c.txtIdNum->text())) {
        showChargeMessage(*patient);
        return false;
    }
    const auto problem = firstEntryProblem(m_c.txtDoctorID->text(), m_c.txtDoctor->text(), m_grid->lines());
    if (!problem)
        return true;
    showChargeMessage(problem->message);
    if (problem->line < 0) {
        m_c.txtDoctorID->setFocus(Qt::OtherFocusReason);
    } else {
        m_c.grdInput->setRow(problem->line + 1);
        m_c.grdInput->setFocus(Qt::OtherFocusReason);
    }
    return false;
}

bool RequestWindow::settleEarlierSave() {
    const EarlierSaveOutcome outcome =
        charging::settleEarlierSave(common::sharedConnection(), *m_unconfirmed, m_unconfirmedFor);
    showChargeMessage(outcome.message);
    if (outcome.settled) {
        m_unconfirmed.reset();
        m_unconfirmedEarlier = false;
    }
    return outcome.settled;
}

rights::Gate RequestWindow::saveGate(bool print) const {
    // The window's kind, as its save names it.
    ChargeSaveInput kind;
    fillSaveInput(kind);
    return rights::Gate(saveAction(kind.window, print));
}

// Saves the lines as they stand. A committed save writes what it saved back into the grid (each line's
// department as the save checked it); a refused or failed one leaves the window as it was.
ChargeSaveResult RequestWindow::save(const rights::Gate& gate) {
    if (m_unconfirmed && m_unconfirmedEarlier && !settleEarlierSave()) {
        ChargeSaveResult notSaved;
        notSaved.ChargeSlipNumber = m_chargeSlipNumber;
        notSaved.lines = m_grid->lines();
        return notSaved;
    }
    ChargeSaveInput in;
    in.header = {m_c.txtHospNum->text(), m_c.txtIdNum->text(), m_c.txtRoom->text(), m_c.txtDoctorID->text(),
                 m_c.txtDoctor->text(),  m_c.txtLname->text(), m_c.txtFname->text()};
    in.CashBasis = m_cashBasis;
    in.CashOrNum = m_cashOrNum;
    in.NurseCommnunication = m_nurseCommnunication;
    in.NurseRequestNumbers = m_nurseRequestNumbers;
    in.PaidLines = m_paidLines.mid(1);
    in.ChargeSlipNumber = m_chargeSlipNumber;
    in.MarkupPercent = m_markupPercent;
    in.lines = m_grid->lines();
    in.unconfirmed = m_unconfirmed;
    fillSaveInput(in);
    m_grid->SkipGrossRecalc = true;
    const ChargeSaveResult result = saveCharges(gate, in);
    m_grid->SkipGrossRecalc = false;
    m_unconfirmed = result.unconfirmed;
    if (m_unconfirmed)
        m_unconfirmedFor = openFor();
    m_isSaved = result.ChargesSaved;
    if (!result.ChargesSaved)
        return result;
    m_chargeSlipNumber = result.ChargeSlipNumber;
    {
        const RequestGrid::Writing writing(*m_grid);
        for (int i = 0; i < result.lines.size(); ++i)
            m_grid->setLine(i + 1, result.lines[i]);
    }
    m_hasUnsavedLines = false;
    return result;
}

// Lines priced before midnight and saved after it are stored under the new day: they are priced for it
// first, and the user sees the new amounts before anything is saved.
bool RequestWindow::pricedForToday() {
    if (!followTheDay())
        return true;
    forms::msgBox(dayChangedText(), forms::Buttons::Ok, forms::Icon::Information, QStringLiteral("Message"));
    return false;
}

void RequestWindow::cmdSave_Click() {
    const rights::Gate gate = saveGate(false);
    if (!gate.press())
        return;
    if (!entryChecksPass() || !pricedForToday())
        return;
    const bool saved = save(gate).ChargesSaved;
    trail(QStringLiteral("Click Save; "));
    if (saved)
        accept();
    saveButtonDone(saved);
}

void RequestWindow::cmdSavePrint_Click() {
    const rights::Gate gate = saveGate(true);
    if (!gate.press())
        return;
    if (!entryChecksPass() || !pricedForToday())
        return;
    const bool saved = save(gate).ChargesSaved;
    if (saved) {
        // The lines are saved: a print that fails (or whose right was taken away meanwhile) is said, and the
        // window closes all the same, so the request is never saved twice (the slip is printed again from
        // the charge-slip reprint).
        try {
            printSlip(gate);
        } catch (const rights::Refused& refused) {
            rights::tellSavedButNotPrinted(
                refused, QStringLiteral("The charges were saved under charge slip ") + m_chargeSlipNumber,
                QStringLiteral("the slip"), QStringLiteral("Re-Print Chargeslip"));
        } catch (const std::exception& e) {
            forms::msgBoxWithDetails(QStringLiteral("The charges were saved under charge slip %1, but the slip "
                                                    "could not be printed. Print it again from Re-Print "
                                                    "Chargeslip.")
                                         .arg(m_chargeSlipNumber),
                                     QString::fromLocal8Bit(e.what()), forms::Icon::Critical,
                                     QStringLiteral("Message"));
        }
    }
    trail(QStringLiteral("Click Save and Print; "));
    if (saved)
        accept();
    saveButtonDone(saved);
}

void RequestWindow::printSlip(const rights::Gate& gate) {
    ChargeSlip slip;
    const auto user = printingUser();
    slip.userCode = user.first;
    slip.userName = user.second;
    slip.chargeSlipNumber = m_chargeSlipNumber;
    slip.idNum = m_c.txtIdNum->text();
    slip.lastName = m_c.txtLname->text();
    slip.firstName = m_c.txtFname->text();
    slip.lines = m_grid->lines();
    PrintChargeSlip(gate, slip);
}

} // namespace charging
