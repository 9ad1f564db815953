/*
 * Prints the section's statement of account for an in-patient admission or a registered
 * out-patient visit, and stays open for more. Form_Load sets the type to Inpatient with m_loading
 * true, so focus is not moved before the dialog shows. Enter in the type list calls EnableEntry.
 * Enter in the entry box calls printLedger, which validates an admission or goes through the
 * out-patient search and display list, then opens and shows the report through showLedger.
 */
#include "chargeslips/frmpatientledger.h"

#include "chargeslips/frmpatientledgerqueries.h"
#include "chargeslips/slipparts.h"
#include "common/connections.h"
#include "common/sessionstate.h"
#include "patients/formparts.h"
#include "patients/frmdisplayoutpatient.h"
#include "platform/forms/boundary.h"
#include "platform/forms/msgbox.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"
#include "ui_frmpatientledger.h"

#include <QKeyEvent>

void frmPatientLedger::showModal() {
    frmPatientLedger w;
    w.Form_Load();
    w.exec();
}

frmPatientLedger::frmPatientLedger() : ui(std::make_unique<Ui::frmPatientLedger>()) {
    ui->setupUi(this);
    ui->cboPatientType->addItems({QStringLiteral("Inpatient"), QStringLiteral("Outpatient")});
    ui->cboPatientType->installEventFilter(this);
    ui->txtRequestEntry->installEventFilter(this);
    forms::on(ui->cboPatientType, &QComboBox::activated, this, &frmPatientLedger::EnableEntry);
}

frmPatientLedger::~frmPatientLedger() = default;

void frmPatientLedger::Form_Load() {
    m_loading = true;
    ui->cboPatientType->setCurrentIndex(0);
    EnableEntry();
    m_loading = false;
}

// Both boxes are enabled every time; only the focus move depends on loading.
void frmPatientLedger::EnableEntry() {
    ui->cboPatientType->setEnabled(true);
    ui->txtRequestEntry->setEnabled(true);
    if (!m_loading)
        ui->txtRequestEntry->setFocus();
}

bool frmPatientLedger::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter in the type list is consumed and moves to the entry box. Other keys reach the list.
    if (watched == ui->cboPatientType && formparts::isEnter(key))
        return forms::guardFilter([this] {
            EnableEntry();
            return true;
        });
    if (watched == ui->txtRequestEntry)
        return chargeslips::entryBoxKey(ui->txtRequestEntry, key, [this] { printLedger(); });
    return QDialog::eventFilter(watched, event);
}

void frmPatientLedger::printLedger() {
    // Index 0 is Inpatient, because the constructor adds it first.
    if (ui->cboPatientType->currentIndex() == 0) {
        Quorvex::clsPatientSearch& search = *session().PatientSearch;
        if (!search.ValidateAdmission(ui->txtRequestEntry->text()))
            return;
        // The entry is cleared only for a valid admission, so a wrong number stays there to be
        // corrected.
        ui->txtRequestEntry->clear();
        showLedger(search.Admission().IdNumber().trimmed(), QStringLiteral("In Patient Ledger"));
        return;
    }
    if (!Search_RegisteredOPD())
        return;
    // The display list can close without a choice, and then no report is opened.
    if (!session().DisplaySelectionMade)
        return;
    showLedger(frmDisplayOutPatient::instance().IDNum(), QStringLiteral("Out Patient Ledger"));
    ui->txtRequestEntry->clear();
    for (QLabel* label : {ui->lblRequestEntry_0, ui->lblRequestEntry_2, ui->lblRequestEntry_3})
        label->clear();
}

bool frmPatientLedger::Search_RegisteredOPD() {
    const QString text = ui->txtRequestEntry->text();
    // An empty result stops with a message. Otherwise the registered out-patient list opens with
    // the same text.
    if (common::userConnection().call(patientledger::queries::kRegisteredOutPatients, {text}).isEmpty()) {
        forms::msgBox(QStringLiteral("OPD Patient Not Found!"));
        return false;
    }
    modMain::ShowRegisteredOPDList(this, text, false, true);
    return true;
}

void frmPatientLedger::showLedger(const QString& idNum, const QString& title) {
    // The admission number goes in as both the first and the last value, and the department code
    // is trimmed.
    modMain::OpenReport(reports::reportPath(QStringLiteral("soa_departmental.rpt")), QStringLiteral("BILLING"),
                        {idNum, settings().Address1, session().DeptRevenueID.trimmed(), idNum});
    modMain::ShowReport(false, title, false);
}
