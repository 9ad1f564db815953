// The cash assessment window: its opening and loading, the patient searches, the requesting doctor, the
// grid's editing and the two timers, and its closing. The look-ups and prices of a committed cell are in
// frmassessment_lines.cpp, Save and Print in frmassessment_save.cpp.

#include "cashpatients/frmassessment.h"

#include "cashpatients/cashstate.h"
#include "cashpatients/frmassessmentqueries.h"
#include "cashpatients/frmcashwalkin.h"
#include "charging/itemlookups.h"
#include "charging/pricingrules.h"
#include "charging/requestingdoctor.h"
#include "charging/requestrules.h"
#include "common/connections.h"
#include "common/holidaytoday.h"
#include "common/modglobals.h"
#include "common/sessionstate.h"
#include "patients/patientsearch.h"
#include "platform/compat/money.h"
#include "platform/compat/vbnumbers.h"
#include "platform/db/dberror.h"
#include "platform/forms/boundary.h"
#include "platform/forms/readablecolours.h"
#include "platform/forms/entryguard.h"
#include "platform/forms/msgbox.h"
#include "ui_frmassessment.h"

#include <QKeyEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace assessment;

namespace {

bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// A typed letter in capitals, inserted by the box itself; true when the key was taken.
bool upperCased(QLineEdit* box, const QKeyEvent* key) {
    const QString typed = key->text();
    if (typed.size() != 1 || !typed.at(0).isLower() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    box->insert(typed.toUpper());
    return true;
}


} // namespace

namespace cashpatients {

QString& CashWalkInSearchName() {
    static QString name;
    return name;
}

} // namespace cashpatients

frmAssessment& frmAssessment::instance() {
    static frmAssessment* window = new frmAssessment;
    return *window;
}

frmAssessment::frmAssessment() {
    setObjectName(QStringLiteral("frmAssessment"));
    setWindowTitle(QStringLiteral("Cash Assessment Entry"));
    m_layout = new QVBoxLayout(this);
    resize(1020, 640);
}

frmAssessment::~frmAssessment() = default;

void frmAssessment::open() {
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    buildForm();
    Form_Load();
    exec();
}

void frmAssessment::buildForm() {
    if (m_form)
        delete m_form;
    m_form = new QWidget(this);
    ui = std::make_unique<Ui::frmAssessment>();
    ui->setupUi(m_form);
    // The title and the holiday banner keep their colours where the desktop's palette lets them read.
    forms::designedText(ui->Label1_1, QColor(0, 0, 128));
    forms::designedText(ui->lblHoliday, QColor(192, 0, 0));
    m_layout->addWidget(m_form);
    wire();
}

void frmAssessment::wire() {
    m_optType = {ui->optType_0, ui->optType_1, ui->optType_2};
    m_grid = new cashpatients::FlexEntryGrid(ui->grdTable, ui->txtEntry, ui->cboEntry, *this, m_form);
    m_timer2 = new QTimer(m_form);
    m_timer2->setInterval(250);
    m_timer3 = new QTimer(m_form);
    m_timer3->setInterval(1000);
    forms::on(m_timer2.data(), &QTimer::timeout, this, &frmAssessment::Timer2_Timer);
    forms::on(m_timer3.data(), &QTimer::timeout, this, &frmAssessment::Timer3_Timer);
    forms::on(ui->txtSname, &QLineEdit::textChanged, this,
              [this](const QString& text) { ui->fraExams->setEnabled(!text.isEmpty()); });
    forms::on(ui->txtSname, &QLineEdit::textEdited, this, [this](const QString&) { txtSname_Edited(); });
    // A code typed over the found doctor's is a doctor not found yet: the name found with the other code goes.
    forms::on(ui->txtDoctorID, &QLineEdit::textEdited, this, [this](const QString&) {
        ui->txtDoctor->clear();
        m_patientsDoctor = false;
    });
    forms::on(ui->txtDoctor, &QLineEdit::textEdited, this, [this](const QString&) { m_patientsDoctor = false; });
    // A code longer than the doctors' codes is refused whole as it is typed or pasted, never cut.
    forms::guardEntry(ui->txtDoctorID, charging::kDoctorCodeLength);
    forms::on(ui->cmdDoctor, &QPushButton::clicked, this, &frmAssessment::cmdDoctor_Click);
    forms::on(ui->chkHoliday, &QCheckBox::clicked, this, &frmAssessment::chkHoliday_Click);
    forms::on(ui->chkStat, &QCheckBox::clicked, this, &frmAssessment::chkStat_Click);
    forms::on(ui->chkStatFee, &QCheckBox::clicked, this, &frmAssessment::chkStatFee_Click);
    forms::on(ui->grdMarkup, &QTableView::clicked, this, &frmAssessment::grdMarkup_Click);
    forms::on(ui->ToolbarButton1, &QToolButton::clicked, this, &frmAssessment::ToolbarButton1_Click);
    forms::on(ui->cmdSave, &QPushButton::clicked, this, &frmAssessment::cmdSave_Click);
    forms::on(ui->cmdPrint, &QPushButton::clicked, this, &frmAssessment::cmdPrint_Click);
    forms::on(ui->cmdClose, &QPushButton::clicked, this, &frmAssessment::cmdClose_Click);
    for (QLineEdit* box : {ui->txtSname, ui->txtMname, ui->txtDoctorID, ui->txtDoctor})
        box->installEventFilter(this);
    // An amount typed by hand is the line's own amount (the grid has already copied it into the cell).
    forms::on(ui->txtEntry, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (ui->txtEntry->isVisible() && m_grid->Col() == Amount)
            m_grid->setTextMatrix(m_grid->Row(), TypedAmount, text);
    });
}

void frmAssessment::Form_Load() {
    m_socializedPricing = modGlobals::GetSocializedPricingSwitch();
    m_raises = {};
    m_patientsDoctor = false;
    ui->lblHoliday->clear();
    m_pricedHoliday = modMain::IsHolidayNow();
    InitAssessmentGrid();
    ui->cmdSave->setEnabled(false);
    ui->cmdPrint->setEnabled(false);
    const HospitalSettings& s = settings();
    ui->optType_0->setVisible(s.IsAllowWalkInEntry);
    ui->cboEntry->clear();
    ui->cboEntry->addItems({QStringLiteral("ROUTINE"), QStringLiteral("STAT")});
    ui->chkStatFee->setVisible(s.IsAllowMarkup);
    if (!s.IsMarkup) {
        ui->chkStat->hide();
        ui->chkHoliday->hide();
    } else {
        m_raises.statBox = ui->chkStat->isChecked();
    }
    m_timer3->start();
    ui->txtSname->setFocus(Qt::OtherFocusReason);
}

void frmAssessment::InitAssessmentGrid() {
    m_grid->setUp(headers(), widthsTwips(), 2);
    for (int col : {int(Price), int(Quantity), int(Amount)})
        m_grid->setColumnAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
    const ColumnTables tables = initialTables();
    m_grid->ColLocked = tables.locked;
    m_grid->ColLookup = tables.lookup;
    m_grid->ColKeyFilter = tables.keyFilter;
    m_grid->setListColumn(Type);
    m_grid->setRow(1);
    m_grid->setCol(Department);
}

QString frmAssessment::Get_StationID(const QString& roomId) const {
    const db::Recordset rs = common::sharedConnection().open(queries::stationOfRoom.sql, {roomId});
    return rs.eof() ? QString() : rs.text(QStringLiteral("StationID"));
}

// ---- The patient ----

// What an exam's price depends on of the patient the window holds.
QString frmAssessment::pricedPatient() const {
    return QStringList{ui->txtHospNum->text(), ui->txtIdNum->text(), ui->txtRoomClassID->text(), m_patientStation}.join(
        u'\n');
}

void frmAssessment::txtSname_Enter() {
    const QString before = pricedPatient();
    if (ui->optType_0->isChecked()) {
        SearchWalkInCashPatient();
    } else if (ui->optType_1->isChecked()) {
        ui->txtRoomID->setText(QStringLiteral("OPD-CASH"));
        SearchRegularOutPatient();
    } else if (ui->optType_2->isChecked()) {
        searchInPatient();
    }
    // The lines priced so far were priced for the patient shown before (or for none).
    if (pricedPatient() != before)
        priceLinesForPatient();
}

// A last name typed over the found patient's is a patient not found yet: the found patient's names and
// numbers go, and Save and Print wait until a search finds a patient again.
void frmAssessment::txtSname_Edited() {
    for (QLineEdit* box : {ui->txtFname, ui->txtMname, ui->txtHospNum, ui->txtIdNum, ui->txtRoomClassID})
        box->clear();
    ui->cmdSave->setEnabled(false);
    ui->cmdPrint->setEnabled(false);
}

void frmAssessment::SearchWalkInCashPatient() {
    clsCashPatientSearch search;
    if (!search.ValidatePatient(ui->txtSname->text().trimmed(), true))
        return;
    ui->txtHospNum->setText(search.HospitalNumber());
    ui->txtIdNum->setText(QStringLiteral("CASH"));
    ui->txtSname->setText(search.LastName());
    ui->txtFname->setText(search.FirstName());
    ui->txtMname->setText(search.MiddleName());
    ui->txtRoomClassID->setText(QStringLiteral("A"));
    ui->cmdSave->setEnabled(true);
    ui->cmdPrint->setEnabled(true);
    ui->cmdClose->setEnabled(true);
    forgetPatientsDoctor();
}

void frmAssessment::SearchRegularOutPatient() {
    clsRegularPatientSearch search;
    if (!search.ValidatePatient(ui->txtSname->text().trimmed(), true))
        return;
    ui->cmdSave->setEnabled(true);
    ui->cmdPrint->setEnabled(true);
    ui->txtHospNum->setText(search.HospitalNumber());
    ui->txtIdNum->setText(search.IdNumber());
    ui->txtSname->setText(search.LastName());
    ui->txtFname->setText(search.FirstName());
    ui->txtMname->setText(search.MiddleName());
    ui->txtRoomClassID->setText(QStringLiteral("A"));
    ui->txtDoctorID->setText(search.DoctorID());
    ui->txtDoctor->setText(search.Doctor());
    m_patientsDoctor = false;
}

void frmAssessment::searchInPatient() {
    cashpatients::CashWalkInSearchName() = ui->txtSname->text();
    frmCashWalkIn::instance().open();
    // The keyboard comes back to the assessment once the picker has closed.
    activateWindow();
    m_patientStation = Get_StationID(ui->txtRoomID->text());
}

void frmAssessment::takePickedPatient(const PickedPatient& p) {
    ui->txtSname->setText(p.lastName);
    ui->txtFname->setText(p.firstName);
    ui->txtMname->setText(p.middleName);
    ui->txtHospNum->setText(p.hospNum);
    ui->txtIdNum->setText(p.idNum);
    ui->txtSname->setReadOnly(true);
    ui->cmdSave->setEnabled(true);
    ui->cmdPrint->setEnabled(true);
    ui->cmdClose->setEnabled(true);
    ui->txtRoomClassID->setText(p.roomClass);
    ui->txtRoomID->setText(p.roomId);
    if (p.withDoctor) {
        ui->txtDoctorID->setText(p.doctorId);
        ui->txtDoctor->setText(p.doctor);
        m_patientsDoctor = true;
    } else {
        forgetPatientsDoctor();
    }
}

// Another patient found: the attending doctor that came with the patient before is not this one's.
void frmAssessment::forgetPatientsDoctor() {
    if (!m_patientsDoctor)
        return;
    ui->txtDoctorID->clear();
    ui->txtDoctor->clear();
    m_patientsDoctor = false;
}

// ---- The requesting doctor ----

void frmAssessment::cmdDoctor_Click() {
    Lunadrel::clsCodeSearch& search = charging::lookupCodeSearch();
    search.SearchMode = false;
    QString text = ui->txtDoctor->text();
    const bool found = search.SearchListing(text, suite::DoctorList);
    // The keyboard comes back to the assessment once the doctors' list has closed.
    activateWindow();
    if (!found)
        return;
    const suite::DoctorRecord& d = search.DoctorRecord;
    ui->txtDoctor->setText(QStringLiteral("DR. ") + d.LastName + u',' + d.FirstName + u' ' + d.MiddleName);
    ui->txtDoctorID->setText(d.ResultCode);
    m_patientsDoctor = false;
}

void frmAssessment::txtDoctorID_Enter() {
    if (ui->txtDoctorID->text() == u"0") {
        ui->txtDoctor->setEnabled(true);
        ui->txtDoctor->setFocus(Qt::OtherFocusReason);
        return;
    }
    Lunadrel::clsCodeSearch& search = charging::lookupCodeSearch();
    search.SearchMode = true;
    QString text = ui->txtDoctorID->text();
    const bool found = search.SearchListing(text, suite::DoctorList);
    activateWindow();
    if (!found)
        return;
    ui->txtDoctor->setText(charging::doctorNameByCode(search.DoctorRecord));
    ui->txtDoctorID->setText(search.DoctorRecord.ResultCode);
    m_patientsDoctor = false;
    focusNextChild();
}

bool frmAssessment::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !ui)
        return QDialog::eventFilter(watched, event);
    return forms::guardFilter([&] {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == ui->txtSname) {
            if (isEnter(key)) {
                txtSname_Enter();
                return true;
            }
            return upperCased(ui->txtSname, key);
        }
        if (watched == ui->txtMname) {
            if (isEnter(key)) {
                focusGrid();
                return true;
            }
            return upperCased(ui->txtMname, key);
        }
        if (watched == ui->txtDoctorID && isEnter(key)) {
            txtDoctorID_Enter();
            return true;
        }
        if (watched == ui->txtDoctor && isEnter(key)) {
            focusGrid();
            return true;
        }
        return false;
    });
}

// ---- The grid ----

// The keyboard goes into the grid with its editor open on the current cell, when the grid takes entries.
void frmAssessment::focusGrid() {
    if (!ui->fraExams->isEnabled())
        return;
    ui->grdTable->setFocus(Qt::OtherFocusReason);
    m_grid->EnterCell();
}

AssessmentLine frmAssessment::line(int row) const {
    AssessmentLine l;
    for (int c = 0; c < kColumns; ++c)
        l[c] = m_grid->TextMatrix(row, c);
    return l;
}

AssessmentLines frmAssessment::lines() const {
    AssessmentLines out;
    for (int row = 1; row < m_grid->Rows(); ++row)
        out << line(row);
    return out;
}

void frmAssessment::setLine(int row, const AssessmentLine& l) {
    for (int c = 1; c < kColumns; ++c) {
        if (m_grid->TextMatrix(row, c) != l[c])
            m_grid->setTextMatrix(row, c, l[c]);
    }
}

void frmAssessment::setLines(const AssessmentLines& ls) {
    m_grid->setRedraw(false);
    for (int i = 0; i < ls.size(); ++i)
        setLine(i + 1, ls[i]);
    m_grid->setRedraw(true);
}

void frmAssessment::MoveToNextCell() {
    const NextCell next =
        nextCell(line(m_grid->Row()), m_grid->Row(), m_grid->Col(), m_grid->Rows() - 1, m_grid->ColLocked);
    if (next.addRow)
        m_grid->setRows(m_grid->Rows() + 1);
    m_grid->setRow(next.row);
    m_grid->setCol(next.col);
}

void frmAssessment::moveOn() {
    m_grid->LeaveCell();
    MoveToNextCell();
    m_grid->EnterCell();
}

void frmAssessment::ComputeRowAmount() {
    const int row = m_grid->Row();
    AssessmentLine l = line(row);
    reprice(l, m_raises);
    setLine(row, l);
}

bool frmAssessment::followTheDay() {
    const bool holiday = modMain::IsHolidayNow();
    if (holiday == m_pricedHoliday)
        return false;
    m_pricedHoliday = holiday;
    AssessmentLines all = lines();
    bool changed = false;
    for (AssessmentLine& l : all)
        changed = followHolidayRate(l, holiday, settings().HolidayRate, m_raises) || changed;
    if (changed) {
        setLines(all);
        ComputeGrossTotal();
    }
    if (holiday && changed) {
        ui->lblHoliday->setText(session().HolidayGreeting);
        m_timer2->start();
    } else if (!holiday) {
        m_timer2->stop();
        ui->lblHoliday->clear();
    }
    return changed;
}

bool frmAssessment::pricedForToday() {
    if (!followTheDay())
        return true;
    forms::msgBox(charging::dayChangedText(), forms::Buttons::Ok, forms::Icon::Information, QStringLiteral("Message"));
    return false;
}

bool frmAssessment::amountsShown() {
    AssessmentLines all = lines();
    if (!repriceTyped(all, m_raises))
        return true;
    // The editor leaves its cell, so the cell shows the amount worked out.
    m_grid->LeaveCell();
    setLines(all);
    ComputeGrossTotal();
    forms::msgBox(repricedMessage(ui->txtGross->text()), forms::Buttons::Ok, forms::Icon::Information,
                  QStringLiteral("Assessment"));
    return false;
}

// Enter on an amount typed by hand: what the editor shows is the line's own amount (the surcharge timer may
// have rewritten the cell meanwhile), with the adjuster in force on it.
void frmAssessment::commitTypedAmount() {
    const int row = m_grid->Row();
    AssessmentLine l = line(row);
    l[TypedAmount] = cellMoney(cellValue(ui->txtEntry->text()));
    l[Amount] = l[TypedAmount];
    reprice(l, m_raises);
    setLine(row, l);
}

// A quantity or amount that is not a number is refused at Enter: the reason is shown and the editor stays
// on the cell with what was typed.
bool frmAssessment::typedNumberRefused(const std::optional<QString>& problem) {
    if (!problem)
        return false;
    forms::msgBox(*problem, forms::Buttons::Ok, forms::Icon::Exclamation, QStringLiteral("Assessment"));
    activateWindow();
    m_grid->EnterCell();
    return true;
}

void frmAssessment::ComputeGrossTotal() {
    showTotal(money::grouped(gross(lines())));
}

void frmAssessment::showTotal(const QString& text) {
    ui->txtGross->setText(text);
}

void frmAssessment::editorEnter() {
    const int col = m_grid->Col();
    if (col == Department) {
        departmentCommit();
        return;
    }
    if (col == Quantity) {
        if (typedNumberRefused(typedQuantityProblem(ui->txtEntry->text())))
            return;
        // Enter takes the quantity the editor shows, the proposed one too.
        // A grouped quantity ("1,000") is kept as the number it is, the form the save sends.
        if (m_grid->Text() != compat::ungrouped(ui->txtEntry->text()))
            m_grid->setText(compat::ungrouped(ui->txtEntry->text()));
        ComputeRowAmount();
        ComputeGrossTotal();
    } else if (col == Amount) {
        if (typedNumberRefused(typedAmountProblem(ui->txtEntry->text())))
            return;
        commitTypedAmount();
        ComputeGrossTotal();
    }
    if (m_grid->ColLookup.value(col)) {
        DispatchItemCode(m_grid->Text(), m_grid->TextMatrix(m_grid->Row(), Department));
        // A look-up may have shown a pick list or a message: the keyboard comes back to the grid.
        activateWindow();
    } else {
        moveOn();
    }
}

// Entering an empty Quantity cell proposes 1: the editor shows it, the line takes it only at Enter (a
// quantity already there stays as it is).
// A letter typed into a quantity is refused in the words a quantity is refused in at Enter.
QString frmAssessment::refusedKeyText(int col) const {
    if (col == Quantity)
        return *charging::quantityProblem(QString());
    return FlexEntryHost::refusedKeyText(col);
}

void frmAssessment::editorFocused() {
    if (m_grid->Col() != Quantity || !m_grid->Text().trimmed().isEmpty())
        return;
    const QSignalBlocker proposal(ui->txtEntry);
    ui->txtEntry->setText(QStringLiteral("1"));
    ui->txtEntry->selectAll();
}

// The amount of a line whose amount is worked out takes no typing.
bool frmAssessment::cellEditable(int row, int col) const {
    return col != Amount || takesTypedAmount(line(row));
}

// The type editor on a line without a type proposes ROUTINE; the line takes it only at Enter.
void frmAssessment::comboFocused() {
    if (!m_grid->Text().isEmpty())
        return;
    const QSignalBlocker proposal(ui->cboEntry);
    ui->cboEntry->setCurrentIndex(ui->cboEntry->findText(QStringLiteral("ROUTINE")));
}

void frmAssessment::comboKey(QKeyEvent* key) {
    if (isEnter(key)) {
        if (m_grid->Text().isEmpty() && !ui->cboEntry->currentText().isEmpty())
            comboTextChanged(ui->cboEntry->currentText());
        moveOn();
        return;
    }
    const QString typed = key->text();
    if (typed.size() != 1)
        return;
    if (const auto type = typeForKey(typed.at(0)))
        ui->cboEntry->setCurrentIndex(ui->cboEntry->findText(*type));
}

// The type editor's text, typed or chosen, is the line's Type; its price and amount stay as they are. Where
// the Stat box gives the lines their type, a type it does not give is refused and the editor shows the line's.
void frmAssessment::comboTextChanged(const QString& text) {
    if (!ui->cboEntry->isVisible() || m_grid->Col() != Type)
        return;
    const int row = m_grid->Row();
    if (const auto refusal = charging::typeChoiceRefusal(m_raises.statBox, text)) {
        {
            const QSignalBlocker keep(ui->cboEntry);
            ui->cboEntry->setCurrentIndex(ui->cboEntry->findText(line(row)[Type]));
        }
        forms::msgBox(*refusal, forms::Buttons::Ok, forms::Icon::Information, QStringLiteral("Assessment"));
        return;
    }
    setLine(row, withType(line(row), text));
}

// ---- Timers ----

void frmAssessment::Timer2_Timer() {
    const charging::MarqueeTick tick = charging::marqueeTick(m_bannerPos, session().HolidayGreeting);
    if (tick.text)
        ui->lblHoliday->setText(*tick.text);
    m_bannerPos = tick.next;
}

// Every second: the lines follow the day's holiday rate when midnight passed, then the surcharge boxes.
void frmAssessment::Timer3_Timer() {
    forms::guard([this] { followTheDay(); });
    if (!settings().IsMarkup)
        return;
    if (timerPercent(ui->chkStat->isChecked(), ui->chkHoliday->isChecked()))
        writeSurcharge();
}

// ---- Closing ----

void frmAssessment::cmdClose_Click() {
    reject();
}

void frmAssessment::done(int r) {
    bool closing = true;
    forms::guard([&] {
        if (ui && !ui->txtSname->text().isEmpty() &&
            forms::msgBox(QStringLiteral("Abandon current entry?"), forms::Buttons::YesNo, forms::Icon::Question) ==
                forms::Answer::No)
            closing = false;
    });
    if (!closing)
        return;
    if (m_timer2)
        m_timer2->stop();
    if (m_timer3)
        m_timer3->stop();
    QDialog::done(r);
}
