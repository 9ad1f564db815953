/*
 * Collects one patient's pharmacy request. The opener's patient type and admission number decide
 * how the header boxes are filled, and the grid takes one medicine per row through the drug and
 * dosage look-ups. Save hands the typed rows to sendpharmacy::SendRequests under the action's
 * gate. The single window is reused, so open() resets its state through Form_Load before each
 * modal run. ValidateEdit and AfterEdit share m_retry to send the cursor back to the code column
 * after a failed look-up, and m_unsaved decides whether closing asks first.
 */
#include "supplies/frmsendpharmacy.h"

#include "common/actionrights.h"
#include "common/connections.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "patients/formparts.h"
#include "platform/compat/vbdates.h"
#include "platform/db/dberror.h"
#include "platform/db/unknownoutcome.h"
#include "platform/forms/boundary.h"
#include "platform/forms/clock.h"
#include "platform/forms/msgbox.h"
#include "suite/components.h"
#include "suite/druglist.h"
#include "supplies/frmsendpharmacyqueries.h"
#include "supplies/supplystatusrules.h"

#include "ui_frmsendpharmacy.h"

#include <QKeyEvent>

using formparts::trail;

namespace {

// Grid columns: row 0 holds the captions and column 0 is the fixed row-header column, so typed
// lines start at row 1, column Code.
enum Column { RowHeader = 0, Code = 1, Description = 2, Dosage = 3, Quantity = 4, Remark = 5, kColumns = 6 };

} // namespace

frmSendPharmacy& frmSendPharmacy::instance() {
    // Created once and never destroyed: every opening reuses this window, which is why open() must
    // reset its fields through Form_Load.
    static frmSendPharmacy* window = new frmSendPharmacy;
    return *window;
}

frmSendPharmacy::frmSendPharmacy() : ui(std::make_unique<Ui::frmSendPharmacy>()) {
    ui->setupUi(this);
    ui->txtDoctor->installEventFilter(this);
    forms::on(ui->cmdDoctor, &QPushButton::clicked, this, &frmSendPharmacy::cmdDoctor_Click);
    forms::on(ui->cmdSave, &QPushButton::clicked, this, &frmSendPharmacy::cmdSave_Click);
    forms::on(ui->cmdClose, &QPushButton::clicked, this, [this] {
        trail(QStringLiteral("Click Exit; "));
        reject();
    });
    // The grid's validate flag is ignored: validation here only runs look-ups and never cancels
    // the edit.
    forms::on(ui->grdInput, &Tessellon::ctlGrid::ValidateEdit, this, [this](bool&) { grdInput_ValidateEdit(); });
    forms::on(ui->grdInput, &Tessellon::ctlGrid::AfterEdit, this, &frmSendPharmacy::grdInput_AfterEdit);
}

frmSendPharmacy::~frmSendPharmacy() = default;

void frmSendPharmacy::open() {
    // The opener's members are read at each opening, so the patient type and admission number are
    // those of the latest caller.
    const openers::SendPharmacyMembers& m = openers::sendPharmacy().members();
    m_patientType = m.PatientType;
    m_idNum = m.PatIdNum;
    Form_Load();
    exec();
}

void frmSendPharmacy::Form_Load() {
    // m_loaded lets done() write the exit trail once per opening; m_unsaved starts false so an
    // untouched window closes without a question.
    m_loaded = true;
    m_unsaved = false;
    m_retry = false;
    m_generic = false;
    m_doctorCode.clear();
    move(0, 0);
    // Every line edit is emptied first, so a header whose look-up fails below stays blank instead
    // of showing the previous patient.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->clear();
    // Save stays disabled until an edit or a code look-up enables it.
    ui->cmdSave->setEnabled(false);
    fillHeader();
    trail(QStringLiteral("Open Send Request to Pharmacy Form; "));
    Initialize_TableInput();
    ui->grdInput->setFocus();
}

void frmSendPharmacy::fillHeader() {
    SessionState& s = session();
    if (m_patientType == u"I") {
        if (!s.AdmissionObj || !s.AdmissionObj->OpenAdmission(m_idNum))
            return;
        const Orbisa::clsAdmission& a = *s.AdmissionObj;
        ui->txtLname->setText(a.Patient().LastName);
        ui->txtFname->setText(a.Patient().FirstName);
        ui->txtMname->setText(a.Patient().MiddleName);
        ui->txtBdate->setText(a.Patient().BirthDate);
        ui->txtSex->setText(a.Patient().Sex);
        ui->txtAge->setText(a.Age());
        ui->txtHospNum->setText(a.HospitalNumber());
        ui->txtAdmDate->setText(a.AdmissionDate());
        ui->txtRoom->setText(a.Room().RoomID);
        ui->txtIdNum->setText(m_idNum);
        // The attending doctor becomes the default requester; a doctor search replaces both the
        // box text and this code.
        m_doctorCode = a.AttendingDoctor1().code;
        ui->txtDoctor->setText(a.AttendingDoctor1().CompleteName);
        ui->txtWeight->setText(a.History().Weight);
        ui->txtHeight->setText(a.History().Height);
    } else if (m_patientType == u"O") {
        const db::Recordset rs = common::sharedConnection().call(sendpharmacy::queries::kOutPatient, {m_idNum});
        if (rs.eof())
            return;
        ui->txtIdNum->setText(m_idNum);
        ui->txtHospNum->setText(rs.value(QStringLiteral("HospNum")).toString());
        ui->txtAdmDate->setText(rs.value(QStringLiteral("AdmDate")).toString());
        m_doctorCode = rs.value(QStringLiteral("doctorid1")).toString();
        suite::clsPatientMaster& master = s.PatientSearch->PatientMaster();
        if (master.LoadPatient(ui->txtHospNum->text())) {
            ui->txtLname->setText(master.LastName());
            ui->txtFname->setText(master.FirstName());
            ui->txtMname->setText(master.MiddleName());
            ui->txtAge->setText(master.Age());
            ui->txtSex->setText(master.Sex());
            ui->txtBdate->setText(master.BirthDate());
        }
        ui->txtRoom->setText(QStringLiteral("OPD"));
    } else if (m_patientType == u"W") {
        const db::Recordset rs = common::sharedConnection().call(sendpharmacy::queries::kWalkIn, {m_idNum});
        if (rs.eof())
            return;
        const auto text = [&rs](const char* name) { return rs.value(QString::fromLatin1(name)).toString(); };
        ui->txtIdNum->setText(m_idNum);
        ui->txtHospNum->setText(text("HospNum"));
        // A walk-in has no admission row, so today's date fills the admission box.
        ui->txtAdmDate->setText(compat::formatDate(Clock::today(), QStringLiteral("mm/dd/yyyy")));
        ui->txtLname->setText(text("LastName"));
        ui->txtFname->setText(text("FirstName"));
        ui->txtMname->setText(text("MiddleName"));
        ui->txtAge->setText(text("Age"));
        ui->txtSex->setText(text("Sex"));
        ui->txtBdate->setText(text("BirthDate"));
        ui->txtRoom->setText(QStringLiteral("OPD"));
    }
}

void frmSendPharmacy::Initialize_TableInput() {
    Tessellon::ctlGrid& g = *ui->grdInput;
    g.SetUp(112, ui->cmdSave, 27, true);
    g.setFixedRows(1);
    g.setFixedCols(0);
    g.setCols(kColumns);
    g.setFixedCols(1);
    // The grid starts with the caption row and a single empty input row.
    g.setRows(2);
    g.ClearGrid();
    g.SetColumnWidths({400, 1000, 3000, 1500, 1000, 2000});
    const QStringList captions{QString(),
                               QStringLiteral("Exam Code"),
                               QStringLiteral("Examimantion Description"),
                               QStringLiteral("Dosage"),
                               QStringLiteral("Quantity"),
                               QStringLiteral("Remark")};
    for (int c = Code; c < kColumns; ++c)
        g.SetCellText(0, c, captions[c]);
    // The cursor starts on the first input row's code cell, where a medicine is looked up.
    g.setRow(1);
    g.setCol(Code);
}

bool frmSendPharmacy::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->txtDoctor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        return forms::guardFilter([&] {
            // Enter in the Doctor box runs the doctor search; any other key goes to
            // upperCaseTyped, whose answer says whether the key is consumed.
            if (formparts::isEnter(key)) {
                cmdDoctor_Click();
                return true;
            }
            return formparts::upperCaseTyped(ui->txtDoctor, key);
        });
    }
    return QDialog::eventFilter(watched, event);
}

void frmSendPharmacy::cmdDoctor_Click() {
    SessionState& s = session();
    QString text = ui->txtDoctor->text();
    // A cancelled or empty search leaves the box text and m_doctorCode as they were.
    if (!s.CodeSearch->SearchListing(text, suite::DoctorList))
        return;
    const suite::DoctorRecord& doctor = s.CodeSearch->DoctorRecord;
    ui->txtDoctor->setText(sendpharmacy::doctorDisplay(doctor.LastName, doctor.FirstName, doctor.MiddleName));
    m_doctorCode = doctor.ResultCode;
}

bool frmSendPharmacy::ShowDrugList(const QString& text) {
    SessionState& s = session();
    Tessellon::ctlGrid& g = *ui->grdInput;
    const int row = g.Row();
    QString search = text;
    QString code = s.DrugList->ShowList(search, false);
    Zembrak::clsDrugItem& drug = s.DrugObj->Drug();
    // The list's mode decides the record. By generic, the code names a generic and m_generic
    // becomes true; otherwise a branded drug's code and name fill the row. m_generic follows the
    // last successful look-up and is sent as the flag of every line, so a generic pick followed by
    // a branded one sends all lines as branded.
    if (s.DrugList->byGeneric()) {
        if (code.isEmpty() || !drug.generic().Search(code)) {
            // A blank code, or one with no record, leaves the row untouched and marks m_retry for
            // AfterEdit.
            m_retry = true;
            return false;
        }
        g.SetCellText(row, Code, code);
        g.SetCellText(row, Description, drug.generic().GenericName());
        m_generic = true;
    } else {
        if (code.isEmpty() || !drug.SearchDrug(code)) {
            m_retry = true;
            return false;
        }
        g.SetCellText(row, Code, drug.DrugCode());
        g.SetCellText(row, Description, drug.DrugName());
        m_generic = false;
    }
    m_retry = false;
    // The cursor moves past the description once the code is answered.
    g.setCol(Description);
    return true;
}

void frmSendPharmacy::dosageLookUp() {
    SessionState& s = session();
    Tessellon::ctlGrid& g = *ui->grdInput;
    QString text = g.CellText(g.Row(), Dosage);
    // A blank dosage is left for later typing; a failed search keeps the typed text.
    if (text.trimmed().isEmpty() || !s.CodeSearch->SearchListing(text, suite::DosageList))
        return;
    // The dosage's own column takes its code; the quantity stays what the user typed.
    g.SetCellText(g.Row(), Dosage, s.CodeSearch->DosageRecord.ResultCode);
}

void frmSendPharmacy::grdInput_ValidateEdit() {
    const int col = ui->grdInput->Col();
    if (col == Code) {
        ShowDrugList(ui->grdInput->CellText(ui->grdInput->Row(), Code));
        // Save is enabled even when the look-up failed; the save's own check of the first code
        // decides later.
        ui->cmdSave->setEnabled(true);
    } else if (col == Dosage) {
        dosageLookUp();
    }
}

void frmSendPharmacy::grdInput_AfterEdit() {
    // Any finished edit counts as unsaved work, so closing will ask.
    m_unsaved = true;
    ui->cmdSave->setEnabled(true);
    // A code no medicine answered: back to the code column.
    if (m_retry) {
        // m_retry is set during ValidateEdit by ShowDrugList and consumed once here.
        m_retry = false;
        ui->grdInput->setCol(Code);
    }
}

QList<sendpharmacy::Line> frmSendPharmacy::gridLines() const {
    const Tessellon::ctlGrid& g = *ui->grdInput;
    QList<sendpharmacy::Line> lines;
    // Row 0 is the captions, so rows 1 to the last are read, blanks included; linesToSend later
    // cuts at the first row without a code.
    for (int row = 1; row < g.Rows(); ++row)
        lines.append({g.CellText(row, Code), g.CellText(row, Description), g.CellText(row, Dosage),
                      g.CellText(row, Quantity), g.CellText(row, Remark)});
    return lines;
}

void frmSendPharmacy::cmdSave_Click() {
    trail(QStringLiteral("Click Save; "));
    // Nothing to send is said, not reported as saved: the window stays with what was typed.
    const QString nothing = sendpharmacy::nothingToSendText(m_patientType, gridLines());
    // For example, an out-patient, or a grid whose first row has no code, gets the message and
    // returns before any right is asked.
    if (!nothing.isEmpty()) {
        forms::msgBox(nothing, forms::Buttons::Ok, forms::Icon::Information, QStringLiteral("Message"));
        return;
    }
    const sendpharmacy::Header header{ui->txtHospNum->text(), ui->txtIdNum->text(), m_doctorCode};
    try {
        // The window stays open while the user works: the right that opened it is asked at the press, and
        // again by the save inside its transaction. A check that cannot run saves nothing, as a save that fails.
        const rights::Gate gate(rights::Action::OlderPharmacySend);
        // When press answers false, nothing is sent and the typed lines stay.
        if (!gate.press())
            return;
        // The wait cursor lives only inside the try block, so it ends before any message box
        // below.
        const formparts::WaitCursor wait;
        // The generic flag of the last look-up goes to every line, and the current employee's code
        // is the requester.
        sendpharmacy::SendRequests(gate, common::sharedConnection(), m_patientType, header, gridLines(),
                                   currentEmployeeCode(), m_generic);
    } catch (const db::DbError& e) {
        // A send whose commit went unanswered, or could not be undone on the disk, may be kept: the lines
        // stay, and the list of the patient's requests tells.
        if (db::outcomeUnknown(e)) {
            forms::msgBoxWithDetails(
                db::outcomeUnknownText(e, QStringLiteral("the request was sent to the pharmacy"),
                                       supplystatus::lookBeforeSendingAgain(supplystatus::pharmacy())),
                e.message(), forms::Icon::Critical, QStringLiteral("Warning"));
            return;
        }
        // Nothing was kept: the lines stay in the grid to be saved again.
        forms::msgBox(QStringLiteral("Data Not Successfully Saved."), forms::Buttons::Ok, forms::Icon::None,
                      QStringLiteral("Warning"));
        return;
    }
    // Cleared before accept so done() closes without the exit question.
    m_unsaved = false;
    forms::msgBox(QStringLiteral("Data Successfully Saved!"), forms::Buttons::Ok, forms::Icon::None,
                  QStringLiteral("Message"));
    accept();
}

void frmSendPharmacy::done(int result) {
    // Every close passes here: the Exit button's reject, the accept after a save, and the dialog's
    // own close.
    bool stay = false;
    forms::guard([&] {
        // Only unsaved work asks; answering No keeps the window open with its lines.
        if (m_unsaved && forms::msgBox(QStringLiteral("Are you sure you want to exit?"), forms::Buttons::YesNo,
                                       forms::Icon::Question, QStringLiteral("Message")) == forms::Answer::No) {
            stay = true;
            return;
        }
        // m_loaded makes the exit trail written once, even if done runs again.
        if (m_loaded) {
            m_loaded = false;
            trail(QStringLiteral("Exit Send Request to Pharmacy Form; "));
        }
    });
    if (!stay)
        QDialog::done(result);
}
