/*
 * Searches patients and opens the pharmacy send window for the one picked. The window is made once
 * and reused. Each exec loads it afresh, with the patient type fixed on In-Patient. The search
 * fills the grid that PatientListWindow holds, through its model, and turns Process on. Process
 * reads the current row's cells: a closed account or one under cash basis is refused, and
 * otherwise the admission is opened, the send window is shown modally and the list closes. done
 * marks the window unloaded, so the next exec loads it again.
 */
#include "supplies/frmlistpharmacy.h"

#include "common/commandrights.h"
#include "common/connections.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "patients/formparts.h"
#include "patients/frmlistpatientrules.h"
#include "platform/forms/boundary.h"
#include "platform/forms/msgbox.h"
#include "suite/recordsetmodel.h"

#include "ui_frmlistpharmacy.h"

using formparts::trail;

namespace {

// Every notice of this list is an Ok box with no icon, titled "Message".
void message(const QString& text) {
    forms::msgBox(text, forms::Buttons::Ok, forms::Icon::None, QStringLiteral("Message"));
}

// Captions shown while the grid holds no answer. A search clears them, so the result's own column
// names are shown from then on.
const QStringList kEmptyHeader = {QStringLiteral("Hosp. No."), QStringLiteral("Adm. No."),
                                  QStringLiteral("Patient Name"), QStringLiteral("Billed Date"),
                                  QStringLiteral("Heart Status")};

} // namespace

frmListPharmacy& frmListPharmacy::instance() {
    // Made on the first call and never deleted: every later call returns the same window, with
    // whatever its fields still hold.
    static frmListPharmacy* window = new frmListPharmacy;
    return *window;
}

frmListPharmacy::frmListPharmacy() : ui(std::make_unique<Ui::frmListPharmacy>()) {
    ui->setupUi(this);
    // The grid, the notice under it and the search box are handed to the base list, which drives
    // them.
    bindList(ui->mfgrdPatient, ui->lblListNotice, ui->txtTextSearch);
    // Choosing a patient type or a search field puts the keyboard back in the search box.
    forms::on(ui->cboPatientType, &QComboBox::activated, this, &frmListPharmacy::focusSearch);
    forms::on(ui->cboSearchBy, &QComboBox::activated, this, &frmListPharmacy::focusSearch);
    forms::on(ui->tlbbtnSearch, &QToolButton::clicked, this, &frmListPharmacy::tlbbtnSearch_Click);
    forms::on(ui->cmdProcess, &QPushButton::clicked, this, &frmListPharmacy::cmdProcess_Click);
    // Close is logged first; reject then runs done, which logs the exit.
    forms::on(ui->cmdClose, &QPushButton::clicked, this, [this] {
        trail(QStringLiteral("Click Close; "));
        reject();
    });
}

frmListPharmacy::~frmListPharmacy() = default;

// Resets the window for a new showing. The type list is disabled on In-Patient, so every search
// and every Process works on in-patients.
void frmListPharmacy::Form_Load() {
    move(0, 0);
    ui->cboPatientType->clear();
    ui->cboPatientType->addItems(
        {QStringLiteral("In-Patient"), QStringLiteral("Out-Patient"), QStringLiteral("Walk-In")});
    ui->cboPatientType->setCurrentIndex(0);
    ui->cboPatientType->setEnabled(false);
    ui->cboSearchBy->clear();
    ui->cboSearchBy->addItems(
        {QStringLiteral("Last Name"), QStringLiteral("Admission No."), QStringLiteral("Hospital No.")});
    ui->cboSearchBy->setCurrentIndex(0);
    ui->txtTextSearch->clear();
    // Process stays off until a search finds at least one row.
    ui->cmdProcess->setEnabled(false);
    model()->setHeaders(kEmptyHeader);
    clearAnswer();
    trail(QStringLiteral("Open List of Patient(in Pharmacy) Form; "));
}

int frmListPharmacy::exec() {
    // m_loaded is true from the first exec until done, so Form_Load runs once for each showing and
    // not on a repeated exec.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    return PatientListWindow::exec();
}

void frmListPharmacy::done(int result) {
    // Whatever the guard reports is not looked at: the base's done runs after it in every case.
    forms::guard([&] {
        if (m_loaded) {
            m_loaded = false;
            trail(QStringLiteral("Exit List of Patient(in Pharmacy) Form; "));
        }
    });
    PatientListWindow::done(result);
}

void frmListPharmacy::showEvent(QShowEvent* event) {
    PatientListWindow::showEvent(event);
    focusSearch();
}

void frmListPharmacy::focusSearch() {
    // The box is focused only once it is visible; showEvent and the combo choices can both call
    // here.
    if (ui->txtTextSearch->isVisible())
        ui->txtTextSearch->setFocus();
}

QString frmListPharmacy::cell(int row, int column) const {
    // A row outside the model gives an empty text. Process passes -1 when the grid has no current
    // cell, so every check then reads empty cells.
    if (row < 0 || row >= model()->rowCount())
        return QString();
    return model()->text(row, column);
}

void frmListPharmacy::tlbbtnSearch_Click() {
    const auto call = listpatient::searchCall(ui->cboPatientType->currentText(), ui->cboSearchBy->currentText(),
                                              ui->txtTextSearch->text());
    // searchCall gives nothing when there is nothing to search; the window then stays as it was,
    // with no notice.
    if (!call)
        return;
    db::Recordset rs;
    {
        // The wait cursor lasts only while the call runs and is gone before any message box.
        const formparts::WaitCursor wait;
        rs = common::sharedConnection().call(call->procedure, call->values);
    }
    // A result that is at its end at once holds no rows. The typed text is cleared so that a new
    // name can be typed.
    if (rs.eof()) {
        message(QStringLiteral("No Existing Patient Found."));
        ui->txtTextSearch->clear();
        focusSearch();
        return;
    }
    ui->cmdProcess->setEnabled(true);
    // The captions are cleared before the answer is shown, so the grid takes the result's column
    // names.
    model()->setHeaders({});
    showAnswer(rs);
    // Widths in twips for the first seven columns. For example, 1200 twips is 1200/1440 of an
    // inch, about 80 pixels on a 96 DPI screen. The fifth column is given 0.
    const QVector<int> widths{1200, 1200, 3000, 2000, 0, 1300, 2000};
    // The loop stops at the shorter of the seven widths and the model's columns, so a narrower
    // result takes only the widths it has room for.
    for (int c = 0; c < widths.size() && c < model()->columnCount(); ++c)
        setColumnTwips(c, widths[c]);
    selectFirstRow();
}

void frmListPharmacy::cmdProcess_Click() {
    // The list stays open between patients: the pharmacy request's right is asked at every press.
    if (!commands::mayStill(commands::Command::PharmacyRequest, QStringLiteral("open the patient's pharmacy request")))
        return;
    // Any other patient type only writes the trail below.
    if (ui->cboPatientType->currentText() == u"In-Patient") {
        const QModelIndex current = ui->mfgrdPatient->currentIndex();
        const int row = current.isValid() ? current.row() : -1;
        // A non-empty fourth cell (index 3) means the account has been billed, so it is refused as
        // closed.
        if (!cell(row, 3).isEmpty()) {
            message(QStringLiteral("Patient`s account has already been closed.\r\n"
                                   "If you have charges to make, pls. notify the billing for further instructions."));
        } else if (listpatient::isNotOkey(cell(row, 5))) {
            message(QStringLiteral("Patient`s account has been placed under cash basis.\r\n"
                                   "Pls. refer to Credit and Collection Dept. for further instructions."));
        } else {
            const QString idNum = cell(row, 1).trimmed();
            // A row outside the answer (no search yet) has no admission to open.
            if (idNum.isEmpty() || !session().AdmissionObj || !session().AdmissionObj->OpenAdmission(idNum)) {
                message(QStringLiteral("No Existing Patient Found."));
            } else {
                // The send window is modal: the list closes only after it returns, with the
                // admission number and "I".
                openers::sendPharmacy().open({idNum, QStringLiteral("I")}, openers::Showing::Modal);
                reject();
            }
        }
    }
    // Logged for every press that passed the rights check, whichever branch ran.
    trail(QStringLiteral("Click Process; "));
}

// Enter in the search box searches, as the toolbar button does.
void frmListPharmacy::searchBoxEnter() {
    tlbbtnSearch_Click();
}

// Choosing a row in the grid acts as a Process press.
void frmListPharmacy::gridChosen() {
    cmdProcess_Click();
}
