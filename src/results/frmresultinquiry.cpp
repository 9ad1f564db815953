/*
 * The result inquiry's patient search, built on PatientListWindow. A search turns the search item
 * and typed text into a procedure call through patientCall and shows the rows in the grid. A
 * search that finds rows records in a file-level flag whether it was a cash-patient search.
 * Process takes the chosen row's hospital number, checks the inquiry right and confirms there are
 * saved results under that flag. It then hands the number and flag to frmResultInq through its
 * static members and opens it modally.
 */
#include "results/frmresultinquiry.h"

#include "common/commandrights.h"

#include "common/connections.h"
#include "platform/forms/boundary.h"
#include "results/frmresultinq.h"
#include "results/resultinquiryqueries.h"
#include "results/resultinquiryrules.h"
#include "results/resultparts.h"
#include "ui_frmresultinquiry.h"

#include "suite/recordsetmodel.h"

#include <QComboBox>

#include <QItemSelectionModel>

namespace {
// File scope, so the flag outlives each window and CashFlag() can read it; only a search that
// returns rows changes it.
bool gCashFlag = false;
} // namespace

void frmResultInquiry::showModal() {
    frmResultInquiry w;
    w.Form_Load();
    w.exec();
}

bool frmResultInquiry::CashFlag() {
    return gCashFlag;
}

void frmResultInquiry::resetMembers() {
    gCashFlag = false;
}

frmResultInquiry::frmResultInquiry() : ui(std::make_unique<Ui::frmResultInquiry>()) {
    ui->setupUi(this);
    ui->tlbbtnSearch->setIcon(results::searchIcon());
    // Hands the grid, the notice label and the search box to the base class's list handling.
    bindList(ui->mfgrdPatient, ui->lblListNotice, ui->txtTextSearch);
    // Choosing a search kind sends the user on to the text.
    forms::on(ui->cboSearchBy, &QComboBox::activated, this, [this] {
        if (ui->txtTextSearch->isVisible())
            ui->txtTextSearch->setFocus();
    });
    // Process is enabled by typed text or by moving the grid's current row; Form_Load disables it
    // until one of these happens.
    forms::on(ui->txtTextSearch, &QLineEdit::textChanged, this,
              [this](const QString& text) { ui->cmdProcess->setEnabled(!text.isEmpty()); });
    forms::on(ui->mfgrdPatient->selectionModel(), &QItemSelectionModel::currentChanged, this,
              [this] { ui->cmdProcess->setEnabled(true); });
    forms::on(ui->tlbbtnSearch, &QToolButton::clicked, this, &frmResultInquiry::tlbbtnSearch_Click);
    forms::on(ui->cmdCashPatient, &QPushButton::clicked, this, &frmResultInquiry::cmdCashPatient_Click);
    forms::on(ui->cmdProcess, &QPushButton::clicked, this, &frmResultInquiry::cmdProcess_Click);
    forms::on(ui->cmdClose, &QPushButton::clicked, this, &frmResultInquiry::cmdClose_Click);
}

frmResultInquiry::~frmResultInquiry() = default;

void frmResultInquiry::Form_Load() {
    move(0, 0);
    ui->cboSearchBy->clear();
    ui->cboSearchBy->addItems(resultinquiry::searchByItems());
    ui->cboSearchBy->setCurrentIndex(0);
    showEmptyHeader(resultinquiry::emptyPatientHeader());
    setColumnTwips(0, resultinquiry::kHospNumTwips);
    setColumnTwips(1, resultinquiry::kPatientNameTwips);
    ui->cmdProcess->setEnabled(false);
}

void frmResultInquiry::showEvent(QShowEvent* event) {
    PatientListWindow::showEvent(event);
    ui->txtTextSearch->setFocus();
}

void frmResultInquiry::tlbbtnSearch_Click() {
    searchPatients(false);
}

void frmResultInquiry::cmdCashPatient_Click() {
    searchPatients(true);
}

void frmResultInquiry::searchPatients(bool cash) {
    const auto call = resultinquiry::patientCall(cash, ui->cboSearchBy->currentText(), ui->txtTextSearch->text());
    // An empty optional from patientCall ends the search without a query or a message.
    if (!call)
        return;
    db::Connection& c = common::sharedConnection();
    c.setCursorLocation(3);
    const db::Recordset rows = c.call(call->procedure, call->values);
    if (rows.isEmpty()) {
        // The grid and the cash flag keep what the last successful search left.
        results::message(QStringLiteral("No patient data."));
        ui->txtTextSearch->clear();
        if (ui->txtTextSearch->isVisible())
            ui->txtTextSearch->setFocus();
        return;
    }
    // Headers are cleared before the new rows are shown, and both column widths are applied again
    // afterwards.
    model()->setHeaders({});
    showAnswer(rows);
    selectFirstRow();
    setColumnTwips(0, resultinquiry::kHospNumTwips);
    setColumnTwips(1, resultinquiry::kPatientNameTwips);
    // Set last, so the flag always describes the rows in the grid; Process relies on that pairing.
    gCashFlag = cash;
}

// The inquiry stays open while its user goes from one patient to the next: its right is asked at every
// press.
void frmResultInquiry::cmdProcess_Click() {
    if (!commands::mayStill(commands::Command::ResultInquiry, QStringLiteral("open the patient's results")))
        return;
    // Column 0 of the chosen row is the hospital-number column, the one sized with kHospNumTwips.
    const QString hospNum = chosenCell(0);
    const bool cash = gCashFlag;
    // The same SavedResults call that frmResultInq::Form_Load makes. Checking it here lets an
    // empty result be reported rather than the list simply not opening.
    const db::Recordset saved =
        common::sharedConnection().call(resultinquiry::queries::SavedResults, {resultinquiry::cashFlag(cash), hospNum});
    if (saved.isEmpty()) {
        results::message(QStringLiteral("No results found."));
        return;
    }
    // Both members must be set before showModal, since Form_Load reads them.
    frmResultInq::members().PatHospNum = hospNum;
    frmResultInq::members().CashPatient = resultinquiry::cashFlag(cash);
    frmResultInq::showModal();
}

void frmResultInquiry::cmdClose_Click() {
    reject();
}
