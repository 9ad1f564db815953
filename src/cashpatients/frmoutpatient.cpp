/*
 * The older cash request dialog is a single instance whose form is built by load, filled by the
 * opener through fillPatient and fillPaidExams, and shown with exec. Entries live in a
 * FlexEntryGrid whose row 0 is the header; lines reads rows 1 onward as cell lists, and
 * editorEnter reworks amounts and the total as the user types. Save passes a rights gate, then
 * SaveRequests checks the lines and takes one of two roads. An official receipt is checked against
 * the cashier's paid lines and saved through the charge engine; anything else goes through
 * cashrequest::SaveRequests. Each stage writes to the session trail, and done writes the exit line
 * once per load.
 */
#include "cashpatients/frmoutpatient.h"

#include "cashpatients/cashrequestsave.h"
#include "cashpatients/frmassessmentrules.h"
#include "charging/requestrules.h"
#include "common/commandrights.h"
#include "common/connections.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "patients/formparts.h"
#include "platform/compat/money.h"
#include "platform/compat/vbnumbers.h"
#include "platform/forms/boundary.h"
#include "platform/forms/msgbox.h"
#include "ui_frmoutpatient.h"

#include <QStyle>
#include <QVBoxLayout>

using namespace cashrequest;

namespace {

// Chooses one option of a group, or none (-1).
void choose(const QList<QRadioButton*>& options, int index) {
    // With exclusivity off, every button can be unchecked, so an index of -1 clears the whole
    // group; turning it back on restores single-choice clicking.
    for (QRadioButton* o : options)
        o->setAutoExclusive(false);
    for (int i = 0; i < options.size(); ++i)
        options[i]->setChecked(i == index);
    for (QRadioButton* o : options)
        o->setAutoExclusive(true);
}

QString employeeCode() {
    const SessionState& s = session();
    // The logged-in user object's employee code is used when there is one; otherwise the session's
    // stored code.
    return s.CurrentUser ? s.CurrentUser->employeecode() : s.EmployeeCode;
}

} // namespace

frmOutPatient& frmOutPatient::instance() {
    static frmOutPatient* window = new frmOutPatient;
    return *window;
}

frmOutPatient::frmOutPatient() {
    setObjectName(QStringLiteral("frmOutPatient"));
    setWindowTitle(QStringLiteral("Out-Patient Request Entry"));
    m_layout = new QVBoxLayout(this);
    resize(980, 660);
}

frmOutPatient::~frmOutPatient() = default;

void frmOutPatient::trail(const QString& text) const {
    SessionTrail().Update_LogFile(session().EmployeeCode, text);
}

void frmOutPatient::load() {
    // Each load replaces the whole form, deleting the old widget tree, so entries, options and the
    // grid from an earlier patient do not carry over.
    if (m_form)
        delete m_form;
    m_form = new QWidget(this);
    // A fresh Ui object is needed because the old one pointed into the deleted form.
    ui = std::make_unique<Ui::frmOutPatient>();
    ui->setupUi(m_form);
    m_layout->addWidget(m_form);
    m_optSex = {ui->optSex_0, ui->optSex_1};
    m_optCivil = {ui->optCivil_0, ui->optCivil_1, ui->optCivil_2, ui->optCivil_3, ui->optCivil_4, ui->optCivil_5};
    m_paidLines.clear();
    // The grid is parented to the new form, so it goes with that form at the next load; this
    // dialog is its host and receives editorEnter.
    m_grid = new cashpatients::FlexEntryGrid(ui->grdTable, ui->txtEntry, nullptr, *this, m_form);
    forms::on(ui->cmdSave, &QPushButton::clicked, this, &frmOutPatient::cmdSave_Click);
    forms::on(ui->cmdClose, &QPushButton::clicked, this, &frmOutPatient::cmdClose_Click);
    ui->cmdSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    ui->cmdPrint->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    ui->cmdClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    InitTable();
    // m_loaded makes exec skip a second load and lets done write the exit trail only once.
    m_loaded = true;
    trail(QStringLiteral("Open Out-Patient Request Entry Form; "));
}

void frmOutPatient::InitTable() {
    // Amount is worked out rather than typed; lockedColumns also locks the first column, Exam and
    // Classification.
    m_grid->setUp(headers(), widthsTwips(), 2);
    m_grid->ColLocked = lockedColumns();
    m_grid->ColKeyFilter[Department] = 1;
    m_grid->ColKeyFilter[Code] = 1;
    m_grid->ColKeyFilter[Price] = 2;
    m_grid->ColKeyFilter[Quantity] = 2;
    for (int col : {int(Price), int(Quantity), int(Amount)})
        m_grid->setColumnAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
}

void frmOutPatient::fillPatient(const RequestPatient& p) {
    ui->txtHospNo->setText(p.txtHospNo);
    ui->txtOPDNo->setText(p.txtOPDNo);
    ui->txtSname->setText(p.txtSname);
    ui->txtFname->setText(p.txtFname);
    ui->txtMname->setText(p.txtMname);
    ui->txtRoomNo->setText(p.txtRoomNo);
    ui->txtBirth->setText(p.txtBirth);
    ui->txtAge->setText(p.txtAge);
    // sexOption maps "M" to the first button and anything else to the second; an unknown civil
    // code gives -1 and clears that group.
    choose(m_optSex, sexOption(p.sex));
    choose(m_optCivil, civilOption(p.civilStatus));
    ui->txtHouse->setText(p.txtHouse);
    ui->txtBarangay->setText(p.txtBarangay);
    ui->txtTown->setText(p.txtTown);
    // Without withDoctor, the doctor boxes keep their current text.
    if (p.withDoctor) {
        ui->txtDoctor->setText(p.txtDoctor);
        ui->txtDoctorID->setText(p.txtDoctorID);
    }
}

// The paid lines are the payment's as it was paid: none of their cells takes an editor.
void frmOutPatient::fillPaidExams(const QString& orNo, const QList<QStringList>& rows,
                                  const QList<qint64>& paidLines) {
    ui->txtOrNo->setText(orNo);
    // The leading 0 lines the list up with grid rows, so entry r belongs to grid row r;
    // SaveRequests drops it again with mid(1).
    m_paidLines = QList<qint64>{0} + paidLines;
    // Any open editor is closed before every column is locked, so no editor stays on a paid line.
    m_grid->LeaveCell();
    m_grid->ColLocked.fill(true);
    // One grid row per paid exam plus header row 0: row i of rows lands in grid row i+1, from
    // column 1 on, leaving column 0 blank.
    m_grid->setRows(int(rows.size()) + 1);
    for (int i = 0; i < rows.size(); ++i) {
        for (int c = 0; c < rows[i].size(); ++c)
            m_grid->setTextMatrix(i + 1, c + 1, rows[i][c]);
    }
}

int frmOutPatient::exec() {
    if (!m_loaded)
        load();
    return QDialog::exec();
}

QString frmOutPatient::hospitalNumber() const {
    // Before the first load there is no ui, so the number is empty.
    return ui ? ui->txtHospNo->text().trimmed() : QString();
}

QList<RequestLine> frmOutPatient::lines() const {
    QList<RequestLine> out;
    // Row 0 is the header; each line holds every column including column 0, so a line's cells are
    // read by the same column names as the grid.
    for (int row = 1; row < m_grid->Rows(); ++row) {
        RequestLine line;
        for (int c = 0; c < kColumns; ++c)
            line << m_grid->TextMatrix(row, c);
        out << line;
    }
    return out;
}

// Enter on a price or quantity works the line's amount and the total out; then the editor moves on to the
// next cell that takes one.
void frmOutPatient::editorEnter() {
    const int row = m_grid->Row();
    const int col = m_grid->Col();
    if (col == Price || col == Quantity) {
        const QString typed = m_grid->TextMatrix(row, col);
        // A problem text rejects the typed value: the message shows and the editor stays on the
        // cell, leaving amount and total unchanged.
        const auto problem =
            col == Price ? assessment::typedAmountProblem(typed) : assessment::typedQuantityProblem(typed);
        if (problem) {
            forms::msgBox(*problem, forms::Buttons::Ok, forms::Icon::Information, QStringLiteral("Outpatient Charges"));
            return;
        }
        // A grouped number ("1,250.50") stands in the line as the number it is, the form the save sends.
        if (compat::ungrouped(typed) != typed)
            m_grid->setTextMatrix(row, col, compat::ungrouped(typed));
        // The amount is price times quantity rounded to the cent; for example, a price of 560 and
        // a quantity of 2 give 1120.
        m_grid->setTextMatrix(row, Amount,
                              money::plain(money::roundCent(money::parse(m_grid->TextMatrix(row, Price)) *
                                                            money::parse(m_grid->TextMatrix(row, Quantity)))));
        // The total adds up every row's Amount cell, not just the edited row, and is shown
        // grouped.
        double total = 0;
        for (const RequestLine& line : lines())
            total += money::parse(line.value(Amount));
        ui->txtTotal->setText(money::grouped(money::roundCent(total)));
    }
    int nextRow = row;
    int nextCol = col + 1;
    // Locked columns to the right are skipped, so Enter on Code moves past the locked Exam column
    // to Price; running past the last column wraps to Department on the next row.
    while (nextCol < kColumns && m_grid->ColLocked[nextCol])
        ++nextCol;
    if (nextCol >= kColumns) {
        nextRow = row + 1;
        nextCol = Department;
    }
    m_grid->LeaveCell();
    // On the last row, Enter leaves the editor closed; no row is added.
    if (nextRow >= m_grid->Rows())
        return;
    m_grid->setRow(nextRow);
    m_grid->setCol(nextCol);
    m_grid->EnterCell();
}

bool frmOutPatient::SaveRequests(const rights::Gate& gate) {
    const QList<RequestLine> all = lines();
    // Whether the OR box holds an official receipt, as charging reads it, picks which save road
    // follows.
    const bool receipt = charging::isOfficialReceipt(ui->txtOrNo->text());
    const auto refuse = [](const QString& text) {
        forms::msgBox(text, forms::Buttons::Ok, forms::Icon::Information, QStringLiteral("Outpatient Charges"));
        return false;
    };
    if (!hasEntries(all)) {
        forms::msgBox(QStringLiteral("There are no entries to be saved."), forms::Buttons::Ok,
                      forms::Icon::Exclamation);
        return false;
    }
    // A line naming an exam but no code stops either road at the first such line.
    if (const auto missing = missingCodeLine(all))
        return refuse(missingCodeMessage(all[*missing]));
    if (receipt) {
        // mid(1) drops the placeholder entry, leaving the paid lines in grid order from row 1.
        const SaveInput in{ui->txtHospNo->text(), ui->txtOPDNo->text(), ui->txtDoctorID->text(), ui->txtOrNo->text(),
                           all, employeeCode(), m_paidLines.mid(1)};
        cashrequest::ReceiptCheck checked;
        {
            const formparts::WaitCursor wait;
            checked = cashrequest::checkReceipt(common::sharedConnection(), in);
        }
        if (!checked.refusal.isEmpty())
            return refuse(checked.refusal);
        // A doctor already in the window wins; with the ID box blank, the doctor recorded on the
        // receipt's paid lines goes into the charge header.
        const bool shown = !ui->txtDoctorID->text().trimmed().isEmpty();
        const charging::ChargeHeader header{ui->txtHospNo->text(),
                                            ui->txtOPDNo->text(),
                                            ui->txtRoomNo->text(),
                                            shown ? ui->txtDoctorID->text() : checked.doctorId,
                                            shown ? ui->txtDoctor->text() : checked.doctorName,
                                            ui->txtSname->text(),
                                            ui->txtFname->text()};
        // The receipt road ends with the charge engine's ChargesSaved result, skipping the
        // zero-amount and department checks below.
        return charging::saveCharges(gate, cashrequest::receiptRequest(in, header)).ChargesSaved;
    }
    // On this road a coded line with a zero amount stops the save, and the editor reopens in the
    // Quantity column of the current row.
    if (const auto zero = zeroAmountLine(all)) {
        refuse(quantityMessage(all[*zero]));
        m_grid->LeaveCell();
        m_grid->setCol(Quantity);
        m_grid->EnterCell();
        return false;
    }
    // receipt is false on this road, so both PA and MD lines count as requests here; lines of any
    // other department do not.
    if (requestedLines(all, receipt).isEmpty()) {
        forms::msgBox(QStringLiteral("There are no entries to be saved."), forms::Buttons::Ok,
                      forms::Icon::Exclamation);
        return false;
    }
    const SaveInput in{ui->txtHospNo->text(), ui->txtOPDNo->text(), ui->txtDoctorID->text(), ui->txtOrNo->text(), all,
                       employeeCode(), {}};
    SaveOutcome saved;
    {
        const formparts::WaitCursor wait;
        saved = cashrequest::SaveRequests(gate, common::sharedConnection(), in);
    }
    if (!saved.saved)
        return refuse(saved.refusal);
    forms::msgBox(QStringLiteral("Requests has been saved."), forms::Buttons::Ok, forms::Icon::Information);
    return true;
}

void frmOutPatient::cmdSave_Click() {
    // The window is reached through the in-patient list: that road's right is asked at the press, and again
    // by the save inside its transaction.
    const rights::Gate gate(rights::Action::CashReceiptRequestSave);
    // A refused press does nothing further and writes no trail.
    if (!gate.press())
        return;
    // A refused save keeps the window open with its entries as typed.
    if (!SaveRequests(gate))
        return;
    trail(QStringLiteral("Click Save; "));
    // accept runs through done, which writes the exit trail line.
    accept();
}

void frmOutPatient::cmdClose_Click() {
    trail(QStringLiteral("Click Close; "));
    reject();
}

void frmOutPatient::done(int r) {
    // Clearing m_loaded means the exit line is written once, and the next exec builds a fresh
    // form.
    if (m_loaded) {
        m_loaded = false;
        forms::guard([&] { trail(QStringLiteral("Exit Out-Patient Request Entry Form; ")); });
    }
    QDialog::done(r);
}
