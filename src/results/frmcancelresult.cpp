/*
 * Runs the Cancel Result dialog. Retrieve, by button or by Enter in the number box, reads the
 * request's stored result into m_retrieved, or the request alone when its status is W.
 * showRetrieval puts that on screen and unlocks the reason box only for a complete retrieval. Save
 * checks the right, the retrieval, the reason, a confirmation and the cancelling user, then hands
 * m_retrieved to cancelresult::cancelResult on the shared connection. Editing the number discards
 * the retrieval, so Save acts only on the request that was retrieved. A failed cancellation keeps
 * the dialog open with a message; a successful one clears it and closes with accept.
 */
#include "results/frmcancelresult.h"

#include "common/actionrights.h"
#include "common/connections.h"
#include "common/frmtransaction_uservalidation.h"
#include "common/sessionstate.h"
#include "platform/db/connection.h"
#include "platform/forms/boundary.h"
#include "platform/forms/entryguard.h"
#include "platform/forms/msgbox.h"
#include "results/frmcancelresultqueries.h"
#include "results/resultcancellation.h"
#include "results/resultparts.h"
#include "ui_frmcancelresult.h"

#include <QKeyEvent>

namespace {
// Shows text with an OK button and the information icon; every check that stops a retrieval or a
// save reports through it.
void information(const QString& text) {
    forms::msgBox(text, forms::Buttons::Ok, forms::Icon::Information);
}
} // namespace

void frmCancelResult::showModal() {
    frmCancelResult w;
    w.exec();
}

frmCancelResult::frmCancelResult() : ui(std::make_unique<Ui::frmCancelResult>()) {
    ui->setupUi(this);
    // With the filter installed, Enter in the number box retrieves; see eventFilter.
    ui->txtTransNum->installEventFilter(this);
    forms::guardEntry(ui->txtReason, cancelresult::kReasonLength);
    // A changed number is another request: what was retrieved no longer stands.
    forms::on(ui->txtTransNum, &QLineEdit::textEdited, this, [this] { showRetrieval({}); });
    forms::on(ui->cmdRetrieve, &QPushButton::clicked, this, &frmCancelResult::cmdRetrieve_Click);
    forms::on(ui->btnSave, &QPushButton::clicked, this, &frmCancelResult::btnSave_Click);
}

frmCancelResult::~frmCancelResult() = default;

bool frmCancelResult::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->txtTransNum && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Only Return or Enter pressed in the number box is taken. It runs the retrieval through
        // forms::guardFilter and returns true, so the key goes no further; every other event
        // reaches QDialog's own filter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return forms::guardFilter([this] {
                cmdRetrieve_Click();
                return true;
            });
    }
    return QDialog::eventFilter(watched, event);
}

void frmCancelResult::cmdRetrieve_Click() {
    if (ui->txtTransNum->text().isEmpty()) {
        information(QStringLiteral("Enter Transaction Number."));
        ui->txtTransNum->setFocus();
        return;
    }
    db::Connection& c = common::userConnection();
    c.setCursorLocation(3);
    // Binds the typed number and the status W: a row comes back when the request has a stored
    // result or its RequestStatus is W.
    const db::Recordset rs = c.open(cancelresult::queries::StoredResult.sql, {ui->txtTransNum->text(), QStringLiteral("W")});
    if (rs.isEmpty()) {
        // The boxes and m_retrieved are emptied before the message, so an earlier retrieval cannot
        // be saved against this new number.
        showRetrieval({});
        information(QStringLiteral("No Data Found."));
        ui->txtTransNum->setFocus();
        return;
    }
    // RequestNum, Idnum, RevenueID and ItemID are kept in m_retrieved for the cancellation, though
    // no box shows them.
    cancelresult::Retrieval r;
    r.RequestNum = rs.text(QStringLiteral("RequestNum"));
    r.HospNum = rs.text(QStringLiteral("HospNum"));
    r.Idnum = rs.text(QStringLiteral("Idnum"));
    r.RefNum = rs.text(QStringLiteral("RefNum"));
    r.PatientName = rs.text(QStringLiteral("PatientName"));
    r.RevenueID = rs.text(QStringLiteral("RevenueID"));
    r.ItemID = rs.text(QStringLiteral("ItemID"));
    r.Exam = rs.text(QStringLiteral("Exam"));
    showRetrieval(r);
}

void frmCancelResult::showRetrieval(const cancelresult::Retrieval& r) {
    // m_retrieved is replaced on every call, the empty one included, so Save acts on the same
    // request the boxes show.
    m_retrieved = r;
    ui->txtHospNum->setText(r.HospNum);
    ui->txtRefNum->setText(r.RefNum);
    ui->txtPatientName->setText(r.PatientName);
    ui->txtExamName->setText(r.Exam);
    // A reason belongs to the request it was typed for: every retrieval starts without one.
    ui->txtReason->clear();
    // An incomplete retrieval, for example one with an empty exam name, leaves the reason box
    // disabled and read-only, so no reason can be typed for it.
    const bool complete = r.isComplete();
    ui->txtReason->setReadOnly(!complete);
    ui->txtReason->setEnabled(complete);
    if (complete)
        ui->txtReason->setFocus();
}

// Without IsAllowValidate, the logged-in user's employee code is used. Otherwise the validation
// dialog runs modally and its ValidatedUserID is returned trimmed.
QString frmCancelResult::cancellingUser() {
    if (!settings().IsAllowValidate)
        return session().CurrentUser->employeecode();
    frmTransaction_UserValidation::instance().exec();
    return session().ValidatedUserID.trimmed();
}

void frmCancelResult::btnSave_Click() {
    // The window stays open from one result to the next: its right is asked at every cancellation, and again
    // inside it, after the question and the validating user.
    const rights::Gate gate(rights::Action::ResultCancellation);
    // A refused gate stops the save before any check or question.
    if (!gate.press())
        return;
    if (!m_retrieved.isComplete()) {
        information(QStringLiteral("Incomplete Data. Enter correct transaction number."));
        ui->txtTransNum->setFocus();
        return;
    }
    if (ui->txtReason->text().trimmed().isEmpty()) {
        information(QStringLiteral("Reason to Cancel is Empty!"));
        ui->txtReason->setFocus();
        return;
    }
    // No is the default answer. Anything but Yes closes the whole dialog with reject rather than
    // returning to it.
    if (forms::msgBox(QStringLiteral("Proceed on Result Cancellation?"), forms::Buttons::YesNo, forms::Icon::Question,
                      QString(), forms::Answer::No) != forms::Answer::Yes) {
        reject();
        return;
    }
    const QString user = cancellingUser();
    // An empty user, as after a refused validation, stops without cancelling, and the dialog stays
    // open.
    if (user.isEmpty())
        return;
    bool cancelled = false;
    {
        // The wait cursor lives only for this block, so it is restored before any message box
        // appears.
        const results::WaitCursor busy;
        // The gate is passed in so the right is asked again inside the cancellation. A false
        // result means the request changed since it was retrieved.
        cancelled = cancelresult::cancelResult(gate, common::sharedConnection(), m_retrieved, user, ui->txtReason->text());
    }
    if (!cancelled) {
        results::message(cancelresult::requestChangedText());
        return;
    }
    forms::msgBox(QStringLiteral("Result Successfully Deleted!"), forms::Buttons::Ok, forms::Icon::None,
                  QStringLiteral("Message"));
    ui->txtTransNum->clear();
    showRetrieval({});
    accept();
}
