/*
 * Implements the shared patient pick-list dialog and its two single-instance windows. exec resets
 * the answer, the search type list and the current box, lets the subclass prepare, puts in the
 * caller's text and loads once. loadList asks the subclass's listCall for a procedure, runs it on
 * the user connection and shows the answer. Select stores the current row's first column as
 * ResultCode and accepts; Close and reject leave Valid false. frmRegisteredOPD and frmPatientList
 * differ in the procedure, the meaning of the current flag and the headers, and frmPatientList
 * also sets the caption and the add walk-in button.
 */
#include "patients/picklists.h"

#include "common/connections.h"
#include "patients/formparts.h"
#include "patients/frmaddwalkin.h"
#include "platform/forms/boundary.h"
#include "suite/recordsetmodel.h"

#include "ui_picklist.h"

#include <QHeaderView>

PatientPickList::PatientPickList() : ui(std::make_unique<Ui::PatientPickList>()) {
    ui->setupUi(this);
    bindList(ui->grdTable, ui->lblListNotice, ui->txtSearch);
    // The grid shows at most five columns of the answer.
    model()->setColumnLimit(5);
    // The button is hidden by default; frmPatientList shows it in prepareOpening when its caller
    // enabled it.
    ui->cmdAddWalkIn->hide();
    forms::on(ui->chkCurrent, &QCheckBox::toggled, this, &PatientPickList::loadList);
    forms::on(ui->cmdSelect, &QPushButton::clicked, this, &PatientPickList::cmdSelect_Click);
    forms::on(ui->cmdClose, &QPushButton::clicked, this, &PatientPickList::cmdClose_Click);
}

PatientPickList::~PatientPickList() = default;

QLineEdit* PatientPickList::txtSearch() const {
    return ui->txtSearch;
}

QTableView* PatientPickList::grdTable() const {
    return ui->grdTable;
}

int PatientPickList::exec() {
    // What the window's load does: the answer is reset, the search starts from the caller's text.
    m_resultCode.clear();
    m_valid = false;
    {
        const QSignalBlocker block(ui->cmbSearch);
        ui->cmbSearch->clear();
        ui->cmbSearch->addItems({QStringLiteral("Last Name"), QStringLiteral("Admission #")});
        ui->cmbSearch->setCurrentIndex(0);
    }
    {
        // With signals blocked, ticking the box does not start a load through toggled; the single
        // load comes later in exec.
        const QSignalBlocker block(ui->chkCurrent);
        // The box is ticked on every opening, whatever the last caller left, even when
        // prepareOpening hides it.
        ui->chkCurrent->setChecked(true);
    }
    prepareOpening();
    ui->txtSearch->setText(m_patientRecord);
    // A list that cannot load still opens with the caller's text, so the user can search again.
    forms::guard([this] { loadList(); });
    // The focus moves only when the search box is visible within the window.
    if (ui->txtSearch->isVisibleTo(this))
        ui->txtSearch->setFocus();
    return QDialog::exec();
}

void PatientPickList::loadList() {
    const formparts::WaitCursor wait;
    const ProcedureCall call =
        listCall(currentFlag(), picklists::searchType(ui->cmbSearch->currentIndex()), ui->txtSearch->text().trimmed());
    // An empty procedure (frmPatientList with Query::None) gives an empty recordset, and no call
    // is made.
    const db::Recordset rs =
        call.procedure.isEmpty() ? db::Recordset() : common::userConnection().call(call.procedure, call.values);
    // Updates stay off while the headers and rows change, so the grid repaints once.
    ui->grdTable->setUpdatesEnabled(false);
    model()->setHeaders(headers());
    showAnswer(rs);
    ui->grdTable->setUpdatesEnabled(true);
    // Select is disabled on an empty answer; gridChosen and cmdSelect_Click both check this, so no
    // row of an empty list can be chosen.
    ui->cmdSelect->setEnabled(!rs.isEmpty());
    if (!rs.isEmpty())
        ui->grdTable->setCurrentIndex(model()->index(0, 0));
}

void PatientPickList::cmdSelect_Click() {
    if (!ui->cmdSelect->isEnabled())
        return;
    const QModelIndex current = ui->grdTable->currentIndex();
    m_valid = true;
    // With no current index, the first row's code is taken.
    m_resultCode = model()->text(current.isValid() ? current.row() : 0, 0);
    QDialog::accept();
}

void PatientPickList::cmdClose_Click() {
    m_valid = false;
    QDialog::reject();
}

// Esc and the title-bar close go through cmdClose_Click, so Valid ends up false.
void PatientPickList::reject() {
    cmdClose_Click();
}

void PatientPickList::searchBoxEnter() {
    loadList();
}

void PatientPickList::searchBoxDown() {
    // Unlike the base version, this also makes the first row current, and only when there are
    // rows.
    if (ui->grdTable->isVisibleTo(this) && model()->rowCount() > 0) {
        ui->grdTable->setCurrentIndex(model()->index(0, 0));
        ui->grdTable->setFocus();
    }
}

void PatientPickList::gridChosen() {
    if (ui->cmdSelect->isEnabled())
        cmdSelect_Click();
}

// Registered out-patients.

frmRegisteredOPD& frmRegisteredOPD::instance() {
    // The window is made once and never deleted, so every caller shares the same window and the
    // settings the last caller left.
    static frmRegisteredOPD* window = new frmRegisteredOPD;
    return *window;
}

frmRegisteredOPD::frmRegisteredOPD() {
    setObjectName(QStringLiteral("frmRegisteredOPD"));
    setWindowTitle(QStringLiteral("Registered Outpatients"));
    ui->lblLabel_0->setText(QStringLiteral("Registered Outpatients    "));
    // The list shows the visit by name, whatever order the procedure gives its columns in.
    model()->setColumnNames({QStringLiteral("IDNum"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
                             QStringLiteral("MiddleName"), QStringLiteral("AdmDate")});
}

QString frmRegisteredOPD::currentFlag() const {
    return picklists::registeredCurrentFlag(ui->chkCurrent->isChecked());
}

QStringList frmRegisteredOPD::headers() const {
    return {QStringLiteral("Adm #"), QStringLiteral("Last Name"), QStringLiteral("First Name"),
            QStringLiteral("Middle Name"), QStringLiteral("Adm. Date")};
}

// The general patient list.

frmPatientList& frmPatientList::instance() {
    static frmPatientList* window = new frmPatientList;
    return *window;
}

frmPatientList::frmPatientList() {
    setObjectName(QStringLiteral("frmPatientList"));
    forms::on(ui->cmdAddWalkIn, &QPushButton::clicked, this, &frmPatientList::cmdAddWalkIn_Click);
}

void frmPatientList::prepareOpening() {
    setWindowTitle(m_listCaption);
    // The caption is set on each opening, since callers change it between openings.
    ui->lblLabel_0->setText(QStringLiteral("    ") + m_listCaption);
    ui->chkCurrent->setVisible(!m_currentCaption.isEmpty());
    if (!m_currentCaption.isEmpty())
        ui->chkCurrent->setText(m_currentCaption);
    ui->cmdAddWalkIn->setVisible(m_enableAddPatient);
}

QString frmPatientList::currentFlag() const {
    return picklists::patientListCurrentFlag(ui->chkCurrent->isChecked());
}

void frmPatientList::cmdAddWalkIn_Click() {
    frmAddWalkIn& w = frmAddWalkIn::instance();
    w.exec();
    // The list reloads only when the walk-in window reports a new entry.
    if (w.NewEntry())
        loadList();
}
