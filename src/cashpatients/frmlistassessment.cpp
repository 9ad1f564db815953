/*
 * Lists assessments by name or number between two dates, then revokes or reprints the current row.
 * Each action first passes a rights::Gate. A revocation runs kRevoke and its audit row inside one
 * passage and commits once; a reprint builds an assessment::Slip from the slipLines query and
 * hands it to PrintAssessment. Form_Load resets the dates to the server's day and empties the list
 * at each opening. A double-click asks before revoking and closes the window when the answer is
 * No.
 */
#include "cashpatients/frmlistassessment.h"

#include "cashpatients/assessmentsave.h"
#include "cashpatients/frmlistassessmentqueries.h"
#include "cashpatients/frmlistassessmentrules.h"
#include "common/actionrights.h"
#include "common/connections.h"
#include "common/modglobals.h"
#include "common/modmain.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "patients/formparts.h"
#include "platform/compat/vbdates.h"
#include "platform/forms/datebox.h"
#include "platform/forms/boundary.h"
#include "platform/forms/msgbox.h"
#include "suite/recordsetmodel.h"

#include "ui_frmlistassessment.h"

#include <QStyle>

using listassessment::State;

namespace q = listassessment::queries;

namespace {

void message(const QString& text) {
    forms::msgBox(text, forms::Buttons::Ok, forms::Icon::None, QStringLiteral("Message"));
}

// Uses the signed-in user's employee code when a user object exists, else the code kept in the
// session.
QString employeeCode() {
    const SessionState& s = session();
    return s.CurrentUser ? s.CurrentUser->employeecode() : s.EmployeeCode;
}

} // namespace

frmListAssessment& frmListAssessment::instance() {
    // One window is built on first use and kept for the whole run.
    static frmListAssessment* window = new frmListAssessment;
    return *window;
}

frmListAssessment::frmListAssessment() : ui(std::make_unique<Ui::frmListAssessment>()) {
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("List of Assessment Entries"));
    resize(960, 540);
    bindList(ui->mfgrdPatient, ui->lblListNotice, ui->txtAssesNo);
    setListNoun(QStringLiteral("assessments"));
    ui->cmdPrint->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    ui->cmdRevoke->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    ui->cmdCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    forms::on(ui->cmdSearch, &QPushButton::clicked, this, &frmListAssessment::SearchAssessments);
    forms::on(ui->cmdRevoke, &QPushButton::clicked, this, &frmListAssessment::cmdRevoke_Click);
    forms::on(ui->cmdPrint, &QPushButton::clicked, this, &frmListAssessment::cmdPrint_Click);
    forms::on(ui->cmdCancel, &QPushButton::clicked, this, &frmListAssessment::cmdCancel_Click);
}

frmListAssessment::~frmListAssessment() = default;

void frmListAssessment::open() {
    Form_Load();
    exec();
}

void frmListAssessment::Form_Load() {
    modMain::GetServerDate();
    // Both dates come from ServerDateValue, read after GetServerDate.
    const QDate today = session().ServerDateValue.date();
    ui->dtSDate->setDate(today);
    ui->dtEDate->setDate(today);
    ui->txtAssesNo->clear();
    clearAnswer();
    // The window is moved to the screen's top-left corner at each opening.
    move(0, 0);
    ui->txtAssesNo->setFocus(Qt::OtherFocusReason);
}

void frmListAssessment::SearchAssessments() {
    if (!forms::datesHeld({{ui->dtSDate, QStringLiteral("the start date")}, {ui->dtEDate, QStringLiteral("the end date")}},
                          windowTitle()))
        return;
    db::Recordset rs;
    {
        const formparts::WaitCursor wait;
        // The box text goes untrimmed. An empty box sends an empty name, which the procedure list
        // also runs as every assessment of a day.
        rs = common::userConnection().call(q::kSearch, {ui->txtAssesNo->text(), compat::shortDate(ui->dtSDate->date()),
                                                        compat::shortDate(ui->dtEDate->date())});
    }
    showAnswer(rs);
    // No rows: only the message shows, and the column widths and row selection are skipped.
    if (rs.isEmpty()) {
        forms::msgBox(QStringLiteral("No Patient/s Found!"));
        return;
    }
    const int widths[] = {3500, 1000, 2500, 1500, 1200, 2000};
    for (int c = 0; c < 6; ++c)
        suite::setMinimumColumnWidth(ui->mfgrdPatient, c, suite::twipsToPixels(this, widths[c]));
    selectFirstRow();
}

// Revokes the current row's assessment in one step with its audit row. The state the list shows may be old
// (the cashier may have been paid since): the revocation itself refuses a paid or revoked assessment, and the
// window then says what the assessment is now.
void frmListAssessment::cmdRevoke_Click() {
    if (!ui->mfgrdPatient->currentIndex().isValid())
        return;
    // The list stays open: the right that opened it is asked at every revocation, and again inside it.
    const rights::Gate gate(rights::Action::AssessmentRevoke);
    if (!gate.press())
        return;
    // Per kSearch's columns, cell 3 is the assessment number, 5 the state and 7 the IdNum.
    const QString number = chosenCell(3);
    State state = listassessment::stateOf(chosenCell(5));
    // Only a row shown as open is sent to kRevoke; a paid or revoked row goes straight to its
    // message.
    if (state == State::Open) {
        db::Connection& c = common::sharedConnection();
        rights::Passage tx = gate.enter(c);
        const db::Recordset answer = c.call(q::kRevoke, {number});
        // A missing answer row counts as not revoked. For example, Revoked = 2 logs the audit row,
        // commits, says so and closes the list, while Revoked = 0 commits nothing and reads
        // Status.
        const bool revoked = !answer.eof() && answer.value(QStringLiteral("Revoked")).toInt() > 0;
        if (revoked)
            AuditTrail().SaveAuditTrail_UserLogFile(tx, QStringLiteral("PA"), tx.user(),
                                                    listassessment::revokeAuditText(number));
        // The passage is committed whether or not anything was revoked, so it is closed before any
        // message shows.
        tx.commit();
        if (revoked) {
            message(QStringLiteral("Data is Successfully Revoked."));
            accept();
            return;
        }
        // With no answer row an empty status goes to stateOf. Any state other than Paid or Revoked
        // ends in the not-found message.
        state = listassessment::stateOf(answer.eof() ? QString() : answer.text(QStringLiteral("Status")));
    }
    if (state == State::Paid)
        message(QStringLiteral("Entry is already Paid."));
    else if (state == State::Revoked)
        message(QStringLiteral("Entry is already Revoked."));
    else
        forms::msgBox(QStringLiteral("No Patient/s Found!"));
}

// Reprints the current row's slip from the assessment as it was saved, marked "REPRINT COPY".
void frmListAssessment::cmdPrint_Click() {
    if (!ui->mfgrdPatient->currentIndex().isValid())
        return;
    const rights::Gate gate(rights::Action::AssessmentReprint);
    if (!gate.press())
        return;
    const QString number = chosenCell(3);
    // The code is read once and used for the slip lines, the user log and the audit row alike.
    const QString user = employeeCode();
    assessment::Slip slip;
    slip.number = number;
    slip.idNum = chosenCell(7);
    slip.userName = user;
    slip.copy = QStringLiteral("REPRINT COPY");
    slip.caption = QStringLiteral("Assessment Slip");
    {
        const formparts::WaitCursor wait;
        // The query gets the trimmed number, while slip.number keeps the cell as shown.
        const db::Recordset rs = common::userConnection().open(q::slipLines.sql, {number.trimmed()});
        for (const QVariantList& r : rs.rows())
            slip.lines << (QVariantList{r.value(0), r.value(1), r.value(2), r.value(3), r.value(4), user});
    }
    // The lambda captures user and number by reference, so it is valid only while this method
    // runs. It writes the user log and the audit row in the passage it receives.
    slip.record = [&](const rights::Passage& printed) {
        modGlobals::LogUserUpdate(printed, user, session().DeptRevenueID, listassessment::reprintAction(number));
        AuditTrail().SaveAuditTrail_UserLogFile(printed, QStringLiteral("PA"), user,
                                                listassessment::reprintAuditText(number));
    };
    assessment::PrintAssessment(gate, slip);
}

void frmListAssessment::mfgrdPatient_DblClick() {
    // No is the default answer, and No closes the list without revoking.
    if (forms::msgBox(QStringLiteral("Are you sure to cancel the selected request?"), forms::Buttons::YesNo,
                      forms::Icon::Question, QStringLiteral("Message"), forms::Answer::No) == forms::Answer::Yes)
        cmdRevoke_Click();
    else
        reject();
}

void frmListAssessment::cmdCancel_Click() {
    reject();
}

void frmListAssessment::searchBoxEnter() {
    SearchAssessments();
}

// Enter in the list chooses nothing: only a double-click asks to revoke.
bool frmListAssessment::gridKey(QKeyEvent*) {
    return false;
}

void frmListAssessment::gridChosen() {
    // Choosing a row from the grid takes the same path as a double-click.
    mfgrdPatient_DblClick();
}
