/*
 * Finds a patient in the in-patient or out-patient list and prints that patient's ledger into a
 * report window of its own. One window serves every opening, and showEvent resets the patient type
 * each time it shows. The event filter turns I, O or Enter in the type list into a move to the
 * admission box, and turns Enter there into searchPatient. searchPatient fills the header boxes
 * and keeps the record and its type. cmdView_Click runs PrintLedger, which has the database
 * prepare the ledger under the view right, fills the report's fields and hands the report to a
 * viewer.
 */
#include "chargeslips/frmledger.h"

#include "chargeslips/frmledgerqueries.h"
#include "chargeslips/frmledgerrules.h"
#include "chargeslips/slipparts.h"
#include "common/actionrights.h"
#include "common/connections.h"
#include "common/sessionstate.h"
#include "patients/formparts.h"
#include "platform/forms/boundary.h"
#include "platform/reports/context.h"
#include "platform/reports/frmviewreport.h"
#include "platform/reports/modmain.h"
#include "platform/reports/report.h"
#include "platform/reports/reportpreview.h"
#include "suite/codesearch.h"
#include "ui_frmledger.h"

#include <QKeyEvent>
#include <QStyle>

// Built on first use and then kept, so the same window and its boxes serve every opening.
frmLedger& frmLedger::instance() {
    static frmLedger* window = new frmLedger;
    return *window;
}

frmLedger::frmLedger() : ui(std::make_unique<Ui::frmLedger>()) {
    ui->setupUi(this);
    ui->cmbPatientCode->addItems({QStringLiteral("Inpatient"), QStringLiteral("Outpatient")});
    ui->cmbPatientCode->installEventFilter(this);
    ui->txtIdNum->installEventFilter(this);
    forms::on(ui->cmdView, &QPushButton::clicked, this, &frmLedger::cmdView_Click);
    forms::on(ui->cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

frmLedger::~frmLedger() = default;

void frmLedger::showEvent(QShowEvent* event) {
    forms::guard([this] {
        // Each showing starts again at Inpatient.
        ui->cmbPatientCode->setCurrentIndex(0);
        ui->cmdView->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        ui->cmdClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    });
    QDialog::showEvent(event);
}

bool frmLedger::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == ui->cmbPatientCode)
        return forms::guardFilter([&] {
            const QString code = key->text().isEmpty() ? QString() : olderledger::patientCodeOfKey(key->text().at(0));
            if (!code.isEmpty())
                ui->cmbPatientCode->setCurrentText(code);
            // I, O or Enter moves on to the admission box and is consumed. Any other key reaches
            // the list as usual.
            if (!code.isEmpty() || formparts::isEnter(key)) {
                ui->txtIdNum->setFocus();
                return true;
            }
            return false;
        });
    if (watched == ui->txtIdNum)
        return chargeslips::entryBoxKey(ui->txtIdNum, key, [this] { searchPatient(); });
    return QDialog::eventFilter(watched, event);
}

void frmLedger::searchPatient() {
    Feyland::clsRadioSearch& list = *session().RadioSearch;
    const bool inPatient = ui->cmbPatientCode->currentText() == u"Inpatient";
    // A failed search disables View only for an in-patient; for an out-patient it leaves View as
    // it was.
    if (!list.PatientListing(ui->txtIdNum->text(), inPatient ? suite::InPatientList : suite::OutPatientList, true)) {
        if (inPatient)
            ui->cmdView->setEnabled(false);
        return;
    }
    const suite::RadioPatientRecord& p = inPatient ? list.Inpatient : list.Outpatient;
    ui->txtIdNum->setText(p.IdNumber);
    ui->txtHospNum->setText(p.HospitalNumber);
    ui->txtLastName->setText(p.LastName);
    ui->txtFirstName->setText(p.FirstName);
    ui->txtMiddleName->setText(p.MiddleName);
    ui->cmdView->setEnabled(true);
    if (ui->cmdView->isVisible())
        ui->cmdView->setFocus();
    // The record and its type are kept together, so PrintLedger reports the patient last found
    // even if the type list changed since.
    m_patient = p;
    m_inPatient = inPatient;
}

void frmLedger::cmdView_Click() {
    const formparts::WaitCursor busy;
    PrintLedger();
}

void frmLedger::PrintLedger() {
    SessionState& s = session();
    const QString user = s.CurrentUser->employeecode();
    db::Connection& c = common::userConnection();
    {
        // The procedure runs within the passage that the view right grants on this connection. The
        // passage is committed only after the call returns.
        rights::Passage made = rights::Gate(rights::Action::OlderLedgerView).enter(c);
        c.call(olderledger::queries::kLedger,
               {ui->cmbPatientCode->currentText().left(1), m_patient.IdNumber, s.DeptRevenueID, user});
        made.commit();
    }
    modMain::OpenReportAtDatabase(reports::reportPath(QStringLiteral("KLVLedger.rpt")),
                                  QStringLiteral("CLINICAL_AREA"), {});
    const std::shared_ptr<reports::Report> report = reports::CurrentReport();
    // The fields are filled by name; a field of any other name is left alone.
    for (const auto& [name, value] :
         olderledger::parameterValues(m_patient, m_inPatient, settings().Company, settings().Address1, user)) {
        // Each name from parameterValues is upper-case, so each field's name is upper-cased before
        // the compare.
        for (int i = 0; i < report->parameterCount(); ++i) {
            if (report->parameterField(i).name.toUpper() == name)
                report->setParameterValue(i, value);
        }
    }
    report->fill();
    auto* viewer = new frmViewReport;
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->setWindowTitle(QStringLiteral("PATIENT'S LEDGER"));
    viewer->CRViewer1()->setReportSource(report);
    viewer->CRViewer1()->setGroupTreeVisible(false);
    // This window closes before the viewer shows, and the viewer deletes itself when it is closed.
    close();
    viewer->show();
    // The current report is reset once it is handed to the viewer, so the next report starts from
    // none.
    reports::CurrentReport().reset();
}
