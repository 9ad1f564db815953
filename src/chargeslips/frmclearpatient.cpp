/*
 * Shows one admission's discharge notice and lets the section clear it with a remark. showModal
 * builds the dialog and runs Form_Load under forms::guard, and it runs the dialog only when that
 * load succeeds. Form_Load fills the boxes from the notice query and opens Save only for a notice
 * that has no ClearDate. cmdSave_Click passes the ClearForDischarge gate, hands the boxes to
 * discharge::clearForDischarge and reacts to the outcome it returns. done writes the exit trail
 * line once, however the dialog closes.
 */
#include "chargeslips/frmclearpatient.h"

#include "chargeslips/clearing.h"
#include "chargeslips/dischargequeries.h"
#include "chargeslips/dischargerules.h"
#include "common/actionrights.h"
#include "common/connections.h"
#include "common/sessionstate.h"
#include "patients/formparts.h"
#include "platform/forms/boundary.h"
#include "platform/forms/entryguard.h"
#include "platform/forms/msgbox.h"
#include "results/resultparts.h"
#include "ui_frmclearpatient.h"

#include <QKeyEvent>

namespace q = discharge::queries;

// The dialog is a local, so it is destroyed on return. If the load fails, guard returns false and
// the dialog is never shown.
void frmClearPatient::showModal(const openers::ClearPatientMembers& members) {
    frmClearPatient w(members);
    if (!forms::guard([&w] { w.Form_Load(); }))
        return;
    w.exec();
}

// The buttons are wired here, once. Only Form_Load reads the notice, so a reload after Save does
// not connect the buttons twice.
frmClearPatient::frmClearPatient(const openers::ClearPatientMembers& members)
    : ui(std::make_unique<Ui::frmClearPatient>()), m_members(members) {
    ui->setupUi(this);
    // The remarks keep to their length by refusing what would pass it, never by cutting it.
    forms::guardLines(ui->txtClearRemarks, discharge::kClearRemarksLength);
    forms::on(ui->cmdSave, &QPushButton::clicked, this, &frmClearPatient::cmdSave_Click);
    forms::on(ui->cmdIgnore, &QPushButton::clicked, this, &frmClearPatient::cmdIgnore_Click);
}

frmClearPatient::~frmClearPatient() = default;

// Gives an empty code when no user is logged in. Both the cleared-by text and the clearing take
// this code.
QString frmClearPatient::UserID() const {
    const auto& user = session().CurrentUser;
    return user ? user->employeecode() : QString();
}

void frmClearPatient::Form_Load() {
    // Reads the notice of the admission the opener set. An empty set leaves every box blank and
    // Save disabled.
    const db::Recordset notice = common::userConnection().call(q::kNotice, {m_members.IDNum});
    // Nothing to clear without a notice.
    ui->cmdSave->setEnabled(false);
    if (!notice.eof()) {
        // A null date column shows as an empty box. Only a value that is present goes through
        // results::shownDate.
        const auto date = [&](const char* column) {
            const QString name = QString::fromLatin1(column);
            return notice.isNull(name) ? QString() : results::shownDate(notice.value(name));
        };
        ui->txtSname->setText(notice.text(QStringLiteral("LastName")));
        ui->txtFname->setText(notice.text(QStringLiteral("FirstName")));
        ui->txtMname->setText(notice.text(QStringLiteral("MiddleName")));
        ui->txtHospNo->setText(notice.text(QStringLiteral("HospNum")));
        ui->txtAdmNo->setText(notice.text(QStringLiteral("IDNum")));
        ui->txtDoctor->setText(notice.text(QStringLiteral("Doctor")));
        ui->txtRoomNo->setText(notice.text(QStringLiteral("RoomID")));
        ui->txtDischargeNurse->setText(notice.text(QStringLiteral("DischargeNurse")));
        ui->txtRemarks->setText(notice.text(QStringLiteral("Remarks")));
        ui->txtAdmDate->setText(date("AdmDate"));
        ui->txtNoticeDate->setText(date("NoticeDate"));
        ui->txtOrderDate->setText(date("OrderedDate"));
        const auto& user = session().CurrentUser;
        // The notice, the current user's code and the user's name decide the cleared-by text. With
        // no user logged in, both the code and the name are empty.
        ui->txtClearedBy->setText(discharge::clearedByText(notice, UserID(), user ? user->employeename() : QString()));
        // A non-null ClearDate is the one sign of a cleared notice. It sets the date text, whether
        // the remarks are read-only, Save, and the caption of Ignore.
        const bool cleared = !notice.isNull(QStringLiteral("ClearDate"));
        ui->txtClearDate->setText(cleared ? date("ClearDate") : QStringLiteral("For clearing"));
        ui->txtClearRemarks->setReadOnly(cleared);
        ui->cmdSave->setEnabled(!cleared);
        if (cleared) {
            // The earlier remarks go in with the box's signals blocked, so nothing connected to
            // those signals reacts to this fill.
            const QSignalBlocker block(ui->txtClearRemarks);
            ui->txtClearRemarks->setPlainText(notice.text(QStringLiteral("ClearRemarks")));
            // A cleared notice has nothing to save, so Ignore becomes Close, and its & makes Alt+C
            // its key.
            ui->cmdIgnore->setText(QStringLiteral("&Close"));
        }
    }
    // The remarks are the one thing to type; a notice that cannot be cleared offers its Close.
    if (ui->cmdSave->isEnabled())
        ui->txtClearRemarks->setFocus();
    else
        ui->cmdIgnore->setFocus();
    formparts::trail(QStringLiteral("Open Clear Patient Form; "));
}

void frmClearPatient::cmdSave_Click() {
    // Clearing a patient is the discharge notice's work: its right is asked at the press, and again inside
    // the clearing.
    const rights::Gate gate(rights::Action::ClearForDischarge);
    if (!gate.press())
        return;
    discharge::Clearing outcome = discharge::Clearing::Cleared;
    {
        // The wait cursor lasts only for the call; its scope ends before any message box appears.
        const formparts::WaitCursor busy;
        outcome =
            discharge::clearForDischarge(gate, common::sharedConnection(), {ui->txtAdmNo->text(), session().DeptRevenueID,
                                                                      UserID(), ui->txtClearRemarks->toPlainText(),
                                                                      ui->txtSname->text(), ui->txtFname->text()});
    }
    // When the section still has pending requests, the dialog stays open with the remarks as
    // typed.
    if (outcome == discharge::Clearing::PendingRequests) {
        forms::msgBox(discharge::pendingRequestsText(), forms::Buttons::Ok, forms::Icon::Information);
        return;
    }
    // The notice was cleared between the load and the press. Form_Load reads it again so the form
    // shows it as it now stands.
    if (outcome == discharge::Clearing::ClearedMeanwhile) {
        forms::msgBox(discharge::clearedMeanwhileText(), forms::Buttons::Ok, forms::Icon::Exclamation,
                      QStringLiteral("Message"));
        Form_Load();
        return;
    }
    // The Save trail line is written only when the clearing went through.
    formparts::trail(QStringLiteral("Click Save; "));
    forms::msgBox(QStringLiteral("Patient has been cleared for discharge."), forms::Buttons::Ok,
                  forms::Icon::Information);
    accept();
}

void frmClearPatient::cmdIgnore_Click() {
    formparts::trail(QStringLiteral("Click Ignore; "));
    reject();
}

// Every way out passes through here: accept from Save, reject from Ignore, Esc and the close box.
// m_unloaded keeps the exit trail line to one.
void frmClearPatient::done(int result) {
    if (!m_unloaded) {
        m_unloaded = true;
        formparts::trail(QStringLiteral("Exit Clear Patient Form; "));
    }
    QDialog::done(result);
}
