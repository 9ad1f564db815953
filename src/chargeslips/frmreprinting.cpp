/*
 * Lists an in-patient's or out-patient's charge slips and reprints the chosen one. The grid, its
 * notice and the entry box are bound once through bindList. searchBoxEnter and Browse load the
 * slips through LoadPatientChargeSlips, which finds the patient and has listSlips fill the grid
 * and remember the admission in m_listedIdNum. cmdRePrint_Click reads the chosen slip's lines,
 * writes them as one job and opens the charge-slip report with the job's key. It then logs the
 * reprint under the reprint right and removes the job before showing the report.
 */
#include "chargeslips/frmreprinting.h"

#include "chargeslips/frmreprintingqueries.h"
#include "chargeslips/frmreprintingrules.h"
#include "chargeslips/slipparts.h"
#include "charging/chargeslipprint.h"
#include "common/actionrights.h"
#include "common/connections.h"
#include "common/modglobals.h"
#include "common/sessionstate.h"
#include "patients/formparts.h"
#include "patients/frmdisplayoutpatient.h"
#include "platform/forms/boundary.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"
#include "ui_frmreprinting.h"

#include <QKeyEvent>

namespace q = reprinting::queries;

void frmRePrinting::showModal() {
    frmRePrinting w;
    w.Form_Load();
    w.exec();
}

frmRePrinting::frmRePrinting() : ui(std::make_unique<Ui::frmRePrinting>()) {
    ui->setupUi(this);
    bindList(ui->grdInput, ui->lblListNotice, ui->txtRequestEntry_0);
    setListNoun(QStringLiteral("slips"));
    ui->cboPatientType->addItems({QStringLiteral("Inpatient"), QStringLiteral("Outpatient")});
    ui->cboPatientType->installEventFilter(this);
    forms::on(ui->cboPatientType, &QComboBox::activated, this, &frmRePrinting::ResetRequestEntry);
    // Browse loads with "0" as the search text rather than the text in the entry box.
    forms::on(ui->cmdBrowse, &QToolButton::clicked, this, [this] { LoadPatientChargeSlips(QStringLiteral("0")); });
    forms::on(ui->cmdRePrint, &QPushButton::clicked, this, &frmRePrinting::cmdRePrint_Click);
    forms::on(ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmRePrinting::~frmRePrinting() = default;

void frmRePrinting::Form_Load() {
    m_loading = true;
    // The window is placed at 0,0 before it shows.
    move(0, 0);
    ui->cboPatientType->setCurrentIndex(0);
    // ResetRequestEntry locks the type list, so it is enabled again right after and the type can
    // still be chosen on a fresh load.
    ResetRequestEntry();
    ui->cboPatientType->setEnabled(true);
    m_loading = false;
}

// Once chosen, the patient type holds: the list is locked and the entry box takes the search.
void frmRePrinting::ResetRequestEntry() {
    ui->cboPatientType->setEnabled(false);
    ui->txtRequestEntry_0->setEnabled(true);
    if (!m_loading)
        ui->txtRequestEntry_0->setFocus();
}

// Returns true to consume Enter in the type list. It returns false for every other event, so the
// usual handling goes on.
bool frmRePrinting::watch(QObject* watched, QEvent* event) {
    if (watched == ui->cboPatientType && event->type() == QEvent::KeyPress &&
        formparts::isEnter(static_cast<QKeyEvent*>(event))) {
        ResetRequestEntry();
        return true;
    }
    return false;
}

void frmRePrinting::searchBoxEnter() {
    LoadPatientChargeSlips(ui->txtRequestEntry_0->text());
}

void frmRePrinting::LoadPatientChargeSlips(const QString& text) {
    if (ui->cboPatientType->currentText() == u"Inpatient") {
        Quorvex::clsPatientSearch& search = *session().PatientSearch;
        if (!search.ValidateAdmission(text))
            return;
        const suite::clsAdmission& admission = search.Admission();
        ui->lblRequestEntry_0->setText(admission.HospitalNumber());
        // The box takes the admission number that was found, whatever was typed, and the slips are
        // listed by that number.
        ui->txtRequestEntry_0->setText(admission.IdNumber());
        ui->lblRequestEntry_4->setText(admission.Room().RoomID);
        ui->lblRequestEntry_5->setText(admission.Patient().LastName + QStringLiteral(", ") +
                                       admission.Patient().FirstName);
        ui->lblRequestEntry_6->setText(reprinting::companyText(admission.Account().AccountNumber,
                                                               admission.Account().Company));
        listSlips(q::kInPatientSlips, admission.IdNumber());
        return;
    }
    // An out-patient is looked up by the typed text, and the slips are then listed by the entry
    // box's text, trimmed.
    if (!Search_RegisteredOPD()) {
        chargeslips::message(QStringLiteral("No Patient Found."));
        return;
    }
    listSlips(q::kOutPatientSlips, ui->txtRequestEntry_0->text().trimmed());
}

bool frmRePrinting::Search_RegisteredOPD() {
    // With no match this returns false before the display list is touched. Otherwise it sets up
    // the shared display list for this window, runs it modally with the same search text and
    // returns true, whatever is picked there.
    if (common::userConnection().call(q::kRegisteredOutPatients, {ui->txtRequestEntry_0->text()}).isEmpty())
        return false;
    frmDisplayOutPatient& list = frmDisplayOutPatient::instance();
    list.setMode(1);
    list.setProc(false);
    list.setOpener(this);
    list.txtSearchStr()->setText(ui->txtRequestEntry_0->text());
    list.exec();
    return true;
}

void frmRePrinting::listSlips(const QString& procedure, const QString& idNum) {
    const db::Recordset slips = common::userConnection().call(procedure, {idNum});
    if (slips.isEmpty()) {
        // The patient goes, and the slips of the one listed before with it: none of them may be reprinted
        // under a patient that is no longer shown.
        chargeslips::message(QStringLiteral("No Charges."));
        clearAnswer();
        // With no slips listed, m_listedIdNum is empty, and cmdRePrint_Click refuses to reprint.
        m_listedIdNum.clear();
        ui->txtRequestEntry_0->clear();
        if (ui->txtRequestEntry_0->isVisible())
            ui->txtRequestEntry_0->setFocus();
        for (QLabel* label : {ui->lblRequestEntry_0, ui->lblRequestEntry_4, ui->lblRequestEntry_5, ui->lblRequestEntry_6})
            label->clear();
        return;
    }
    showAnswer(slips);
    m_listedIdNum = idNum;
    // These are designed widths in twips for the first six columns, used as minimums. A grid with
    // fewer columns takes only as many as it has.
    const QList<int> twips{2000, 1500, 800, 3100, 1000, 1200};
    for (int c = 0; c < twips.size() && c < model()->columnCount(); ++c)
        suite::setMinimumColumnWidth(ui->grdInput, c, suite::twipsToPixels(ui->grdInput, twips[c]));
    selectFirstRow();
}

void frmRePrinting::cmdRePrint_Click() {
    // Column 1 of the chosen row is the slip key the lines are read by. Nothing is reprinted
    // without both a chosen slip and a listed patient.
    const QString chosen = chosenCell(1);
    if (chosen.isEmpty() || m_listedIdNum.isEmpty())
        return;
    // The list stays open from one slip to the next: its right is asked at every reprint, and again with the
    // reprint's user-update row.
    const rights::Gate gate(rights::Action::ChargeSlipReprint);
    if (!gate.press())
        return;
    db::Connection& c = common::userConnection();
    const db::Recordset lines = c.call(q::kSlipLines, {chosen});
    if (lines.isEmpty())
        return;
    // The slip number comes from the lines' current row.
    const QString slip = lines.text(QStringLiteral("charge slip no."));
    SessionState& s = session();
    // The job writes the lines on the same connection the right's passage uses later.
    charging::ChargeSlipJob job(c);
    {
        // The slip's lines, all of them or none.
        QList<QVariantList> slipLines;
        db::Recordset rows = lines;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext())
            slipLines << reprinting::slipLine(rows);
        job.writeRows(q::kSaveSlipLine, slipLines);
    }
    // The report values carry the job's key along with the company, address, user, slip number and
    // listed admission.
    modMain::OpenReport(reports::reportPath(QStringLiteral("ChargeSlipNew.RPT")), QStringLiteral("CLINICAL_AREA"),
                        reprinting::reportValues(settings().Company, settings().Address1,
                                                 s.CurrentUser->employeename(), slip, m_listedIdNum,
                                                 job.key()));
    // Logged once the copy is made: a report that cannot be opened reprinted nothing.
    {
        rights::Passage printed = gate.enter(c);
        modGlobals::LogUserUpdate(printed, printed.user(), s.DeptRevenueID, reprinting::userUpdateText(slip));
        printed.commit();
    }
    // The report holds its rows once it is open: the job's lines go before the viewer waits for the user.
    job.remove();
    // The report window is shown last, after the job's rows have been removed.
    modMain::ShowReport(false, QStringLiteral("KLV Charge Slip"), false);
}
