#include "outpatient/frmcommunication.h"

#include "common/actionrights.h"
#include "common/commandrights.h"
#include "common/connections.h"
#include "common/modglobals.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "outpatient/frmcommunicationqueries.h"
#include "patients/chargegates.h"
#include "platform/forms/boundary.h"
#include "platform/forms/clock.h"
#include "platform/forms/msgbox.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"
#include "suite/recordsetmodel.h"
#include "ui_frmcommunication.h"

#include <QKeyEvent>
#include <QStyle>
#include <QTableView>
#include <exception>

using namespace frmcommunication;
namespace q = frmcommunicationqueries;

namespace {

// Rows are found again after a reload by the patient and the nurse's reference.
QString keyOf(const NurseCommunicationRow& row) {
    return row.cell(PatientId).trimmed() + u'\x1f' + row.cell(NurseReference).trimmed();
}

} // namespace

frmCommunication& frmCommunication::instance() {
    static frmCommunication* window = new frmCommunication;
    return *window;
}

frmCommunication::frmCommunication() : ui(std::make_unique<Ui::frmCommunication>()) {
    ui->setupUi(this);
    setModal(false);
    m_model = new suite::RecordsetModel(this);
    ui->mfgrdPatient->setModel(m_model);
    suite::setUpListView(ui->mfgrdPatient);
    ui->mfgrdPatient->installEventFilter(this);
    forms::on(ui->cmdChoose, &QPushButton::clicked, this, &frmCommunication::cmdChoose_Click);
    forms::on(ui->cmdCancel, &QPushButton::clicked, this, &frmCommunication::cmdCancel_Click);
    forms::on(ui->cmdRevoke, &QPushButton::clicked, this, &frmCommunication::cmdRevoke_Click);
    forms::on(ui->cmdPrint, &QPushButton::clicked, this, &frmCommunication::cmdPrint_Click);
    forms::on(ui->cmdRecognize, &QPushButton::clicked, this, &frmCommunication::cmdRecognize_Click);
    forms::on(ui->mfgrdPatient, &QTableView::doubleClicked, this, &frmCommunication::cmdChoose_Click);
    forms::on(ui->mfgrdPatient->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
              &frmCommunication::mfgrdPatient_EnterCell);
}

frmCommunication::~frmCommunication() = default;

QTableView* frmCommunication::mfgrdPatient() const {
    return ui->mfgrdPatient;
}

void frmCommunication::trail(const QString& text) const {
    SessionTrail().Update_LogFile(session().EmployeeCode, text);
}

void frmCommunication::open() {
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    if (!forms::guard([&] { Form_Load(); }))
        return;
    bool listed = false;
    if (!forms::guard([&] { listed = Form_Activate(); }) || !listed)
        return;
    m_reloadFailing = false;
    show();
    // The list opens beside the main window from a key (F2): the keyboard comes with it, on the list.
    activateWindow();
    ui->mfgrdPatient->setFocus(Qt::OtherFocusReason);
}

void frmCommunication::Form_Load() {
    QStyle* s = style();
    ui->cmdChoose->setIcon(s->standardIcon(QStyle::SP_DialogApplyButton));
    ui->cmdCancel->setIcon(s->standardIcon(QStyle::SP_DialogCloseButton));
    ui->cmdRevoke->setIcon(s->standardIcon(QStyle::SP_TrashIcon));
    ui->cmdPrint->setIcon(s->standardIcon(QStyle::SP_FileIcon));
    trail(QStringLiteral("Open Communication File Form; "));
}

bool frmCommunication::Form_Activate() {
    ui->cmdRecognize->setVisible(settings().ClientName == u"PXN");
    LoadCommunications();
    if (m_model->rowCount() > 0)
        return true;
    reject();
    return false;
}

void frmCommunication::LoadCommunications() {
    const auto current = currentRow();
    db::Connection& c = common::sharedConnection();
    c.setCursorLocation(3);
    const db::Recordset rs = c.call(q::kCommunication);
    if (rs.eof()) {
        m_model->clear();
        return;
    }
    m_model->setRecordset(rs);
    setColumnWidths();
    colourRows();
    // The row the user stood on stays chosen when it is still pending.
    int row = 0;
    for (int r = 0; current && r < m_model->rowCount(); ++r) {
        NurseCommunicationRow candidate;
        for (int col = 0; col < kReadColumns; ++col)
            candidate.cells << m_model->text(r, col);
        if (keyOf(candidate) == keyOf(*current)) {
            row = r;
            break;
        }
    }
    ui->mfgrdPatient->setCurrentIndex(m_model->index(row, 0));
    ui->mfgrdPatient->selectRow(row);
}

void frmCommunication::setColumnWidths() {
    QTableView* view = ui->mfgrdPatient;
    const int known = int(std::size(kColumnWidths));
    for (int c = 0; c < known && c < m_model->columnCount(); ++c) {
        const int px = suite::twipsToPixels(view, kColumnWidths[c]);
        view->setColumnHidden(c, px == 0);
        suite::setMinimumColumnWidth(view, c, px);
    }
    suite::fitListColumns(view);
}

// First the printed rows, then the highlighted ones over them: a row with both markers shows highlighted.
void frmCommunication::colourRows() {
    for (int r = 0; r < m_model->rowCount(); ++r) {
        NurseCommunicationRow row;
        for (int col = 0; col < kReadColumns; ++col)
            row.cells << m_model->text(r, col);
        const RowLook look = rowLook(row);
        if (look.background)
            m_model->setRowBackground(r, *look.background);
        if (look.text)
            m_model->setRowForeground(r, *look.text);
        m_model->setRowBold(r, look.bold);
    }
}

std::optional<NurseCommunicationRow> frmCommunication::currentRow() const {
    const int r = ui->mfgrdPatient->currentIndex().row();
    if (r < 0 || r >= m_model->rowCount())
        return std::nullopt;
    NurseCommunicationRow row;
    for (int col = 0; col < std::max(kReadColumns, m_model->columnCount()); ++col)
        row.cells << m_model->data(m_model->index(r, col)).toString();
    return row;
}

void frmCommunication::takeRow(const NurseCommunicationRow& row) {
    m_patientId = row.cell(PatientId).trimmed();
    m_patientType = row.cell(PatientType).trimmed();
    m_requestCode = row.cell(RequestCode).trimmed();
}

void frmCommunication::mfgrdPatient_EnterCell() {
    const int r = ui->mfgrdPatient->currentIndex().row();
    if (r >= 0)
        ui->mfgrdPatient->selectRow(r);
    ui->cmdChoose->setEnabled(true);
}

void frmCommunication::cmdChoose_Click() {
    const auto row = currentRow();
    if (!row)
        return;
    takeRow(*row);
    const QString site = settings().ClientName;
    if (isOtherDoctorsOrder(site, m_requestCode)) {
        forms::msgBox(QStringLiteral("ATTENTION: OTHER DOCTOR'S REQUEST/ORDER. Please Use Recognize Button."),
                      forms::Buttons::Ok, forms::Icon::Exclamation);
        return;
    }
    if (m_patientType == u"I")
        chooseInPatient(site, *row);
    else if (m_patientType == u"O")
        chooseOutPatient(site, *row);
    trail(QStringLiteral("Click Choose; "));
}

// A nurse request is one more road to the in-patient request window: the right of In-Patient Request
// Entry and the in-patient list's gate hold here as they hold there.
void frmCommunication::chooseInPatient(const QString& site, const NurseCommunicationRow& row) {
    if (!commands::mayRun(commands::Command::InPatientRequest))
        return;
    const auto& search = session().PatientSearch;
    if (!search || !search->Admission().OpenAdmission(m_patientId))
        return;
    const chargegates::Refusal refused = chargegates::check(m_patientId);
    if (refused != chargegates::Refusal::None) {
        chargegates::showRefusal(refused);
        return;
    }
    openers::request().members() = inPatientHandOver(site, row);
    openers::request().show(openers::Showing::Modeless);
    reject();
}

// And to the out-patient request window: the right of Charge Entry and its refusal of a bill closed on
// today's visit.
void frmCommunication::chooseOutPatient(const QString& site, const NurseCommunicationRow& row) {
    if (!commands::mayRun(commands::Command::ChargeEntry))
        return;
    const db::Recordset visit = common::sharedConnection().call(q::kSearchOutPatient, {m_patientId});
    if (visit.eof())
        return;
    if (chargegates::isClosedBillToday(visit.text(QStringLiteral("BillingDate")), visit.text(QStringLiteral("AdmDate")),
                                       Clock::today())) {
        chargegates::showRefusal(chargegates::Refusal::ClosedVisit);
        return;
    }
    outPatientHandOver(openers::outRequest().members(), site, row);
    openers::outRequest().show(openers::Showing::Modeless);
    reject();
}

void frmCommunication::cmdPrint_Click() {
    const auto row = currentRow();
    if (!row)
        return;
    printRequestForm(*row, false);
}

void frmCommunication::cmdRecognize_Click() {
    const auto row = currentRow();
    if (!row)
        return;
    takeRow(*row);
    if (m_requestCode != u"00") {
        forms::msgBox(QStringLiteral("You Are Not Allowed To Use This Option"), forms::Buttons::Ok,
                      forms::Icon::Exclamation);
        return;
    }
    printRequestForm(*row, true);
}

// The printed mark, its audit row and user-update row, and the form's data are one transaction: a print that
// cannot be made marks nothing. The viewer opens after the commit.
void frmCommunication::printRequestForm(const NurseCommunicationRow& row, bool recognize) {
    const QString id = row.cell(PatientId).trimmed();
    const QString user = currentEmployeeCode();
    const QString department = session().DeptRevenueID;
    db::Connection& c = common::sharedConnection();
    {
        rights::Passage tx =
            rights::Gate(recognize ? rights::Action::NurseRequestRecognize : rights::Action::NurseRequestPrint).enter(c);
        c.call(recognize ? q::kSavePrintedRecognize : q::kSavePrinted, {id});
        if (!recognize)
            AuditTrail().SaveAuditTrail_UserLogFile(tx, department, user, printAuditText(row));
        modGlobals::LogUserUpdate(tx, user, department, QStringLiteral("PRINT COMM.REQUEST FORM ") + id);
        const QString file = recognize ? QStringLiteral("PulmoNurseRequestForm_Recognize.rpt")
                                       : QStringLiteral("PulmoNurseRequestForm.rpt");
        modMain::OpenReport(reports::reportPath(file), QStringLiteral("CLINICAL_AREA"),
                            reportValues(row, settings().Company, settings().Address1, currentEmployeeName()));
        tx.commit();
    }
    trail(QStringLiteral("Click Print Request; "));
    modMain::ShowReport(false, QStringLiteral("Nurse Request Form"), false);
    // The list is read again once the viewer has closed, whichever window the desktop activates then.
    Form_Activate();
}

// The revocation, its audit row and its user-update row are one transaction. The list may be old: a request
// charged or revoked at another workstation since it was read is revoked by nothing, and then nothing is
// written of it and the user is told.
void frmCommunication::cmdRevoke_Click() {
    const auto row = currentRow();
    if (!row)
        return;
    takeRow(*row);
    // Revoking a request is the work of the road that would charge it: Choose's right for the same row, asked
    // at the press and again inside the revocation, after the question.
    const rights::Gate gate(m_patientType == u"O" ? rights::Action::NurseRequestRevokeOutPatient
                                                  : rights::Action::NurseRequestRevokeInPatient);
    if (!gate.press())
        return;
    if (forms::msgBox(QStringLiteral("Are you sure to revoke?"), forms::Buttons::YesNo, forms::Icon::Question,
                      QStringLiteral("Message")) == forms::Answer::No)
        return;
    const QString department = session().DeptRevenueID;
    db::Connection& c = common::sharedConnection();
    bool revoked = false;
    {
        rights::Passage tx = gate.enter(c);
        const QString user = tx.user();
        const db::Recordset answer = c.call(q::kRevokeNurseRequest, {m_requestCode, m_patientId, user});
        revoked = !answer.eof() && answer.value(QStringLiteral("Revoked")).toInt() > 0;
        if (revoked) {
            AuditTrail().SaveAuditTrail_UserLogFile(tx, department, user, revokeAuditText(m_patientId, m_requestCode));
            modGlobals::LogUserUpdate(tx, user, department, QStringLiteral("REVOKE COMM.REQUEST FORM ") + m_patientId);
        }
        tx.commit();
    }
    trail(QStringLiteral("Click Revoke; "));
    if (revoked)
        forms::msgBox(QStringLiteral("Nurse Request Successfully Revoked"), forms::Buttons::Ok,
                      forms::Icon::Information);
    else
        forms::msgBox(QStringLiteral("This nurse request was charged or revoked at another workstation after the "
                                     "list was read. Nothing was revoked."),
                      forms::Buttons::Ok, forms::Icon::Exclamation);
    Form_Activate();
}

void frmCommunication::cmdCancel_Click() {
    trail(QStringLiteral("Click Close; "));
    reject();
}

void frmCommunication::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !isVisible())
        return;
    // A list that cannot be read says so once: every message box closing would activate the window again.
    try {
        Form_Activate();
        m_reloadFailing = false;
    } catch (const std::exception&) {
        if (!m_reloadFailing) {
            m_reloadFailing = true;
            forms::reportFailure(std::current_exception());
        }
    }
}

bool frmCommunication::eventFilter(QObject* watched, QEvent* event) {
    if (watched != ui->mfgrdPatient || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    return forms::guardFilter([&] {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        cmdChoose_Click();
        return true;
    });
}

void frmCommunication::done(int r) {
    forms::guard([&] { Form_Unload(); });
    QDialog::done(r);
}

void frmCommunication::Form_Unload() {
    trail(QStringLiteral("Exit Communication File Form; "));
}
