// The older receivable entry window: its opening and load roads, the requesting doctor, the buttons and the
// closing question, the save and the charge-slip print. Its grid's look-ups are frmreceivableentry_lines.cpp.

#include "receivables/frmreceivableentry.h"

#include "common/actionrights.h"

#include "charging/chargeslipprint.h"
#include "charging/chargeslipqueries.h"
#include "charging/requestingdoctor.h"
#include "common/connections.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "patients/formparts.h"
#include "platform/compat/vbdates.h"
#include "platform/compat/money.h"
#include "platform/compat/vbnumbers.h"
#include "platform/db/dberror.h"
#include "platform/forms/boundary.h"
#include "platform/forms/entryguard.h"
#include "platform/forms/msgbox.h"
#include "platform/grid/ctlgrid.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"
#include "receivables/frmreceivableentryqueries.h"
#include "receivables/frmreceivableentryrules.h"
#include "suite/codesearch.h"
#include "suite/components.h"
#include "ui_frmreceivableentry.h"

#include <QKeyEvent>
#include <QVBoxLayout>

using namespace receivableentry;

namespace {

// A date of a result row as the boxes show it; a text that is no date as it stands.
QString dateText(const QString& value) {
    // Only the date part is shown, so a time of day in the value is dropped.
    const auto d = compat::parseDateTime(value);
    return d ? compat::shortDate(d->date()) : value;
}

// Used for columns that a cash-basis result may lack; a missing column leaves the box empty.
QString fieldText(const db::Recordset& rs, const QString& name) {
    return rs.hasField(name) ? rs.text(name) : QString();
}

} // namespace

// One window per process, created on first use and never deleted; each open() rebuilds its
// content.
frmReceivableEntry& frmReceivableEntry::instance() {
    static frmReceivableEntry* window = new frmReceivableEntry;
    return *window;
}

// Builds only the outer shell. The designer form is created by open(), so ui is null until then,
// which is why Form_Activate and eventFilter check it.
frmReceivableEntry::frmReceivableEntry() {
    setObjectName(QStringLiteral("frmReceivableEntry"));
    setWindowTitle(QStringLiteral("Receivable Entry"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    resize(980, 640);
}

frmReceivableEntry::~frmReceivableEntry() = default;

void frmReceivableEntry::trail(const QString& text) const {
    SessionTrail().Update_LogFile(session().EmployeeCode, text);
}

// Clears what belongs to one entry, so a reopened window carries nothing from the last one; open()
// calls it before copying in the new members.
void frmReceivableEntry::resetMembers() {
    m_isDirty = false;
    m_isSaved = false;
    m_isSaving = false;
    m_commRequestNumbers.clear();
    m_doctorCode.clear();
    m_saveServerTime = {};
    m_newChargeSlip.clear();
    m_savedLines.clear();
}

// A call while the window is showing does nothing, so the form cannot be rebuilt under a running
// dialog. Each opening deletes the last form together with its widgets and connections, builds a
// fresh one with new handlers, and blocks in exec() until the window closes.
void frmReceivableEntry::open(const openers::ReceivableEntryMembers& members) {
    if (isVisible())
        return;
    resetMembers();
    m_idNumber = members.IdNumber;
    m_cashBasis = members.CashBasis;
    m_nurseCommnunication = members.NurseCommnunication;
    m_cashOrNum = members.CashOrNum;
    if (m_form)
        delete m_form;
    m_form = new QWidget(this);
    // Replacing ui drops the previous opening's generated form object along with the deleted
    // widget.
    ui = std::make_unique<Ui::frmReceivableEntry>();
    ui->setupUi(m_form);
    m_layout->addWidget(m_form);
    forms::on(ui->cmdSave, &QPushButton::clicked, this, &frmReceivableEntry::cmdSave_Click);
    forms::on(ui->cmdSavePrint, &QPushButton::clicked, this, &frmReceivableEntry::cmdSavePrint_Click);
    forms::on(ui->cmdClose, &QPushButton::clicked, this, &frmReceivableEntry::cmdClose_Click);
    forms::on(ui->cmdDoctor, &QPushButton::clicked, this, &frmReceivableEntry::cmdDoctor_Click);
    forms::on(ui->txtDoctorID, &QLineEdit::returnPressed, this, &frmReceivableEntry::txtDoctorID_Enter);
    // A code longer than the doctors' codes is refused whole as it is typed or pasted, never cut.
    forms::guardEntry(ui->txtDoctorID, charging::kDoctorCodeLength);
    // Lets eventFilter upper-case what is typed into the doctor's name.
    ui->txtDoctor->installEventFilter(this);
    Tessellon::ctlGrid* g = ui->grdInput;
    forms::on(g, &Tessellon::ctlGrid::AfterEdit, this, &frmReceivableEntry::grdInput_AfterEdit);
    forms::on(g, &Tessellon::ctlGrid::ValidateEdit, this, &frmReceivableEntry::grdInput_ValidateEdit);
    forms::on(g, &Tessellon::ctlGrid::EnterCell, this, &frmReceivableEntry::grdInput_EnterCell);
    // The handler takes no row or column, so the lambda drops both.
    forms::on(g, &Tessellon::ctlGrid::CellChange, this, [this](int, int) { grdInput_CellChange(); });
    m_loaded = false;
    // m_loaded is false while loading, so done() asks nothing if the window closes during
    // Form_Load.
    forms::guard([this] { Form_Load(); });
    m_loaded = true;
    exec();
}

// The patient header loads first because the cash exams and the senior check both read txtHospNum,
// and the grid is built before either load fills it. A window can be both nurse-communicated and
// cash-basis; the cash load then runs second over the same grid.
void frmReceivableEntry::Form_Load() {
    move(0, 0);
    ui->txtGross->setText(QStringLiteral("0.00"));
    loadBilledPatient();
    Initialize_TableInput();
    if (m_nurseCommnunication)
        loadCommunicatedExams();
    else
        m_commRequestNumbers = QStringList(6);
    if (m_cashBasis)
        loadCashExams();
    // The senior panel appears only when the patient master flags the patient.
    if (Is_SeniorCitizen(ui->txtHospNum->text().trimmed()))
        ui->fmSenior->show();
    trail(QStringLiteral("Open Recievable Entry Form; "));
}

// The billed admission or visit; a number the search does not find leaves the header empty. A cash-basis
// patient's names come with the row, the others' from the patient master.
void frmReceivableEntry::loadBilledPatient() {
    // When no row is found, txtHospNum stays empty, so the cash query and the senior check that
    // follow run with an empty number.
    const db::Recordset rs = common::sharedConnection().call(queries::kBilledPatients, {m_idNumber});
    if (rs.eof())
        return;
    ui->txtIdNum->setText(m_idNumber);
    ui->txtHospNum->setText(rs.text(QStringLiteral("HospNum")));
    const QString admitted = rs.text(QStringLiteral("AdmDate"));
    if (!admitted.isEmpty())
        ui->txtAdmDate->setText(dateText(admitted));
    if (!m_cashBasis) {
        const auto& master = session().PatientMasterObj;
        // A missing patient master, or a patient it cannot load, leaves the name boxes empty.
        if (master && master->LoadPatient(rs.text(QStringLiteral("HospNum")))) {
            ui->txtLname->setText(master->LastName());
            ui->txtFname->setText(master->FirstName());
            ui->txtMname->setText(master->MiddleName());
            ui->txtAge->setText(master->Age());
            ui->txtSex->setText(master->Sex());
            ui->txtBdate->setText(dateText(master->BirthDate()));
        }
    } else {
        ui->txtLname->setText(rs.text(QStringLiteral("LastName")));
        ui->txtFname->setText(rs.text(QStringLiteral("FirstName")));
        ui->txtMname->setText(rs.text(QStringLiteral("MiddleName")));
        ui->txtAge->setText(fieldText(rs, QStringLiteral("Age")));
        ui->txtSex->setText(fieldText(rs, QStringLiteral("Sex")));
        const QString born = fieldText(rs, QStringLiteral("BirthDate"));
        if (!born.isEmpty())
            ui->txtBdate->setText(dateText(born));
    }
    ui->txtRoom->setText(rs.text(QStringLiteral("RoomID")));
}

// Row 0 holds the captions and column 0 is fixed, so the loops start at 1; the grid starts with
// one entry row.
void frmReceivableEntry::Initialize_TableInput() {
    Tessellon::ctlGrid* g = ui->grdInput;
    g->SetUp(112, ui->cmdSave, 27, true);
    g->setCols(kColumns);
    g->setFixedCols(1);
    g->setFixedRows(1);
    g->setRows(2);
    g->SetColumnWidths(widthsTwips());
    const QStringList heads = captions();
    for (int c = 1; c < kColumns; ++c)
        g->SetCellText(0, c, heads[c]);
    QString departments;
    const db::Recordset rs = common::sharedConnection().open(queries::kDepartments.sql);
    // The first column of each department row becomes one line of the drop-down list.
    for (const QVariantList& row : rs.rows())
        departments += row.value(0).toString() + QStringLiteral("\r\n");
    g->SetCellEditor(1, DeptID, Tessellon::ctlGrid::DropDownList, departments);
    g->SetCellEditor(1, Code, Tessellon::ctlGrid::TypedText, QString());
    g->SetCellEditor(1, Type, Tessellon::ctlGrid::DropDownList, kStatBedside + QStringLiteral("\r\n") + kStation);
    for (int c : {int(Quantity), int(Amount), int(AmtPerItem)})
        g->SetColumnStyle(c, Tessellon::ctlGrid::NumberColumn);
    // Every column is unlocked before lockedColumns() is applied, so exactly those columns end up
    // locked.
    for (int c = 1; c < kColumns; ++c)
        g->UnlockColumn(c);
    for (int c : lockedColumns())
        g->LockColumn(c);
}

// The cardiology exams the nursing station communicated: one line each, department "HS", price and amount
// as sent; only the department stays open for typing.
void frmReceivableEntry::loadCommunicatedExams() {
    const db::Recordset rs = common::sharedConnection().call(queries::kCommunicatedExams, {m_idNumber});
    Tessellon::ctlGrid* g = ui->grdInput;
    const int n = rs.recordCount();
    if (n > 0) {
        // Rows are the header, one per exam and a blank line at the end.
        g->setRows(n + 2);
        for (int c : {int(Code), int(Description), int(Type), int(Quantity), int(Amount), int(Revenue)})
            g->LockColumn(c);
        // Sized n+1 so that index r matches grid row r; index 0 stays unused.
        m_commRequestNumbers = QStringList(n + 1);
        for (int r = 1; r <= n; ++r) {
            const QVariantList& row = rs.rows()[r - 1];
            // Each lookup finds the column index by name.
            const auto field = [&](const char* name) { return row.value(rs.indexOf(QString::fromLatin1(name))); };
            g->SetCellText(r, DeptID, QStringLiteral("HS"));
            g->SetCellText(r, Code, field("ItemID").toString());
            g->SetCellText(r, Description, field("Exam").toString());
            g->SetCellText(r, Type, kStation);
            g->SetCellText(r, Quantity, field("Quantity").toDouble());
            g->SetCellText(r, Amount, field("Amount").toDouble());
            // The sent amount goes into both the amount and the per-item amount.
            g->SetCellText(r, AmtPerItem, field("Amount").toDouble());
            m_commRequestNumbers[r] = field("Requestnum").toString();
        }
        // The gross is the total of the amount column over all data rows: 150 and 275.5 give
        // "425.50".
        ui->txtGross->setText(compat::formatNumber(g->ColumnTotal(Amount, 1, g->Rows() - 1), QStringLiteral("0.00")));
    }
    g->setRow(1);
    g->setCol(DeptID);
    setSaveButtonsEnabled(true);
    // Save is enabled and the window marked changed even when no exam came, so a close still asks
    // "Save changes?".
    m_isDirty = true;
}

// The exams paid under the receipt: every visible column read-only, the total in the gross and amount boxes.
void frmReceivableEntry::loadCashExams() {
    ui->lblOrNum->setEnabled(true);
    ui->lblAmount->setEnabled(true);
    ui->txtOrNo->setEnabled(true);
    ui->txtAmount->setEnabled(true);
    ui->txtOrNo->setText(m_cashOrNum);
    // The billed patient's receipt of the number.
    const db::Recordset rs =
        common::sharedConnection().call(queries::kCashExams, {m_cashOrNum, ui->txtHospNum->text().trimmed()});
    Tessellon::ctlGrid* g = ui->grdInput;
    const int n = rs.recordCount();
    double total = 0;
    if (n > 0) {
        g->setRows(n + 2);
        // Every entry column is locked, so a cash-basis entry saves the receipt's exams as they
        // are.
        for (int c : {int(DeptID), int(Code), int(Description), int(Type), int(Quantity), int(Amount), int(Revenue),
                      int(AmtPerItem)})
            g->LockColumn(c);
        for (int r = 1; r <= n; ++r) {
            const QVariantList& row = rs.rows()[r - 1];
            const auto field = [&](const char* name) { return row.value(rs.indexOf(QString::fromLatin1(name))); };
            g->SetCellText(r, DeptID, field("RevenueID").toString());
            g->SetCellText(r, Code, field("ItemID").toString());
            g->SetCellText(r, Description, field("Exam").toString());
            g->SetCellText(r, Type, kStation);
            g->SetCellText(r, Quantity, field("Quantity").toDouble());
            g->SetCellText(r, Amount, field("Amount").toDouble());
            total += field("Amount").toDouble();
        }
    }
    // The gross and amount boxes are set even when the receipt has no exams, to the formatted
    // zero.
    const QString shown = compat::formatNumber(total, QStringLiteral("##,###.00"));
    ui->txtGross->setText(shown);
    ui->txtAmount->setText(shown);
    setSaveButtonsEnabled(true);
}

bool frmReceivableEntry::Is_SeniorCitizen(const QString& hospNum) {
    const db::Recordset rs = common::sharedConnection().open(queries::kSeniorCitizen.sql, {hospNum});
    if (rs.eof())
        return false;
    const QVariant v = rs.value(QStringLiteral("SeniorCitizen"));
    // Accepts the flag as the text "true" in any case or as the number 1, so either kind of column
    // works; no row means not a senior.
    return v.toString().compare(u"true", Qt::CaseInsensitive) == 0 || v.toDouble() == 1;
}

void frmReceivableEntry::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus is placed again each time the window is shown.
    forms::guard([this] { Form_Activate(); });
}

void frmReceivableEntry::Form_Activate() {
    if (!ui)
        return;
    // A cash-basis grid is fully locked, so the keyboard goes to Save and Print instead of the
    // grid.
    if (m_cashBasis) {
        if (ui->cmdSavePrint->isVisible())
            ui->cmdSavePrint->setFocus();
    } else if (ui->grdInput->isEnabled()) {
        ui->grdInput->setFocus();
    }
}

void frmReceivableEntry::setSaveButtonsEnabled(bool on) {
    ui->cmdSave->setEnabled(on);
    ui->cmdSavePrint->setEnabled(on);
}

// The requesting doctor from the code search's doctors, by the code in the box.
void frmReceivableEntry::cmdDoctor_Click() {
    auto& search = session().CodeSearch;
    if (!search)
        throw db::DbError(QStringLiteral("The code search is not available."));
    QString code = ui->txtDoctorID->text();
    // A false return leaves both boxes as they were; a found doctor fills the name and replaces
    // the typed code with the result code.
    if (!search->SearchListing(code, suite::DoctorList))
        return;
    const suite::DoctorRecord& d = search->DoctorRecord;
    ui->txtDoctor->setText(doctorName(d.LastName, d.FirstName, d.MiddleName));
    ui->txtDoctorID->setText(d.ResultCode);
}

// Enter on the doctor code: "0" (exactly) opens the name box for a doctor outside the list.
void frmReceivableEntry::txtDoctorID_Enter() {
    // Any other code, blank included, goes to the list search.
    if (ui->txtDoctorID->text() != u"0") {
        cmdDoctor_Click();
        return;
    }
    ui->cmdDoctor->setEnabled(false);
    ui->txtDoctor->setReadOnly(false);
    ui->txtDoctor->clear();
    ui->txtDoctor->setFocus();
}

// Only key presses in the doctor's name box are filtered; upperCaseTyped decides whether the key
// is consumed.
bool frmReceivableEntry::eventFilter(QObject* watched, QEvent* event) {
    if (ui && watched == ui->txtDoctor && event->type() == QEvent::KeyPress)
        return forms::guardFilter(
            [&] { return formparts::upperCaseTyped(ui->txtDoctor, static_cast<QKeyEvent*>(event)); });
    return QDialog::eventFilter(watched, event);
}

QList<EntryLine> frmReceivableEntry::gridLines() const {
    QList<EntryLine> out;
    const Tessellon::ctlGrid* g = ui->grdInput;
    // Reads every row below the captions, including the trailing blank row, and pairs each with
    // the request number at the same index, which is empty where there is none.
    for (int r = 1; r < g->Rows(); ++r)
        out << EntryLine{g->CellText(r, DeptID), g->CellText(r, Code),     g->CellText(r, Description),
                         g->CellText(r, Quantity), g->CellText(r, Amount), m_commRequestNumbers.value(r)};
    return out;
}

// In order: the right is checked at the press, then a doctor is required, then refusal() checks
// the input. The save itself runs under a wait cursor. On success the slip number, server time and
// posted lines are kept for PrintChargeSlip.
bool frmReceivableEntry::Save_Data(rights::Action action) {
    // The window stays open while the user types: Receivable Entry's right is asked at the press, and
    // again by the save inside its transaction.
    const rights::Gate gate(action);
    if (!gate.press())
        return false;
    // Both the name and the code are needed; with the "0" code the name is the one typed.
    if (ui->txtDoctor->text().isEmpty() || ui->txtDoctorID->text().isEmpty()) {
        forms::msgBox(QStringLiteral("Pls. supply requesting doctor."), forms::Buttons::Ok, forms::Icon::Information,
                      QStringLiteral("Message"));
        ui->txtDoctorID->setFocus();
        return false;
    }
    EntrySaveInput in;
    in.txtIdNum = ui->txtIdNum->text();
    in.txtHospNum = ui->txtHospNum->text();
    in.txtRoom = ui->txtRoom->text();
    in.txtDoctorID = ui->txtDoctorID->text();
    in.txtDoctor = ui->txtDoctor->text();
    in.CashBasis = m_cashBasis;
    in.CashOrNum = m_cashOrNum;
    in.NurseCommnunication = m_nurseCommnunication;
    in.lines = gridLines();
    in.EmployeeCode = currentEmployeeCode();
    in.DeptRevenueID = session().DeptRevenueID;
    if (const auto refused = refusal(in)) {
        forms::msgBox(*refused, forms::Buttons::Ok, forms::Icon::Information, QStringLiteral("Message"));
        return false;
    }
    EntrySaveResult r;
    std::optional<QString> refusedDoctor;
    {
        const formparts::WaitCursor wait;
        m_isSaving = true;
        // The guard clears m_isSaving on every way out of the block, including an exception other
        // than UnknownDoctor, which goes on to the caller.
        struct SavingFlag {
            bool& flag;
            ~SavingFlag() { flag = false; }
        } saving{m_isSaving};
        try {
            r = saveEntries(gate, common::sharedConnection(), in);
        } catch (const charging::UnknownDoctor& refused) {
            // Only the message is kept here; it is shown after the block ends, so the wait cursor
            // is gone before the message box opens.
            refusedDoctor = refused.message();
        }
    }
    if (refusedDoctor) {
        // Nothing was saved: the lines stay, and the keyboard goes where the doctor is named.
        forms::msgBox(*refusedDoctor, forms::Buttons::Ok, forms::Icon::Exclamation, QStringLiteral("Message"));
        ui->txtDoctorID->setFocus();
        return false;
    }
    m_doctorCode = r.DoctorCode;
    m_saveServerTime = r.SaveServerTime;
    m_newChargeSlip = r.NewChargeSlip;
    // These are the lines the save posted, which PrintChargeSlip sends to the report.
    m_savedLines = r.posted;
    // A saved entry no longer counts as changed, so done() asks nothing.
    m_isDirty = false;
    forms::msgBox(QStringLiteral("Data Successfully Saved!"), forms::Buttons::Ok, forms::Icon::None,
                  QStringLiteral("Message"));
    return true;
}

// The slip's lines go to the print work table under a print job of their own, so a slip printed at
// another workstation at the same moment is neither emptied nor mixed in; the job's lines are removed once
// the report holds them.
void frmReceivableEntry::PrintChargeSlip() {
    const QString user = currentEmployeeCode();
    charging::ChargeSlipJob job(common::sharedConnection());
    QList<QVariantList> rows;
    for (const EntryLine& line : m_savedLines)
        rows << QVariantList{line.Code, line.Description, money::parse(line.Quantity), money::parse(line.Amount), user,
                             QString()};
    job.writeRows(chargeslipqueries::kSaveChargeSlip2, rows);
    const HospitalSettings& s = settings();
    modMain::OpenReport(reports::reportPath(QStringLiteral("PulmoChargeSlip_New.rpt")), QStringLiteral("CLINICAL_AREA"),
                        {m_newChargeSlip, ui->txtIdNum->text(), QStringLiteral("PA"), user, s.Company, s.Address1,
                         job.key()});
    job.remove();
    modMain::ShowReport(false, QStringLiteral("Charge Slip Printing"), false);
}

void frmReceivableEntry::cmdSave_Click() {
    if (!Save_Data(rights::Action::OlderLateChargeSave))
        return;
    // m_isSaved stops done() from asking "Save changes?" when accept() closes the window.
    m_isSaved = true;
    trail(QStringLiteral("Click Save; "));
    accept();
}

// Once the lines are saved the window is marked saved before the slip prints: a print that fails must not
// leave the saved lines open to a second save.
void frmReceivableEntry::cmdSavePrint_Click() {
    if (!Save_Data(rights::Action::OlderLateChargeSavePrint))
        return;
    m_isSaved = true;
    // The print runs inside forms::guard, and the trail line and accept() come after it.
    forms::guard([this] { PrintChargeSlip(); });
    trail(QStringLiteral("Click Save and Print; "));
    accept();
}

void frmReceivableEntry::cmdClose_Click() {
    // Marking the window changed makes done() ask before closing, unless it is already saved or
    // still loading.
    m_isDirty = true;
    trail(QStringLiteral("Click Exit; "));
    reject();
}

// Every way of closing the dialog ends here. When the window is loaded, unsaved and changed, it
// asks "Save changes?"; a Yes keeps the window open for saving, and a No lets it close. The trail
// line is written whatever the answer.
void frmReceivableEntry::done(int r) {
    if (m_loaded && !m_isSaved && m_isDirty) {
        bool stay = false;
        forms::guard([&] {
            stay = forms::msgBox(QStringLiteral("Save changes?"), forms::Buttons::YesNo, forms::Icon::None,
                                 QStringLiteral("Message")) == forms::Answer::Yes;
            trail(QStringLiteral("Exit Recievable Entry Form; "));
        });
        if (stay)
            return;
    }
    // Cleared on close, so nothing asks again until the next open() finishes loading.
    m_loaded = false;
    QDialog::done(r);
}
