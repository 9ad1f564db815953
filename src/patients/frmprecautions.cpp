/*
 * Reads and saves a visit's free-text precautions and runs the single Precautions Entry dialog.
 * The dialog opens read-only with the text it read, kept in m_read, and its second button switches
 * first to editing and then to saving. A save needs a Yes, then a validating user, then
 * precautions::write, which holds the row and writes only if the row still equals m_read, all
 * inside the save's rights passage. Database failures are shown with the support line; station log
 * failures are dropped.
 */
#include "patients/frmprecautions.h"

#include "common/actionrights.h"
#include "common/connections.h"
#include "common/frmtransaction_uservalidation.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "patients/frmprecautionsqueries.h"
#include "patients/frmprecautionsrules.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/forms/boundary.h"
#include "platform/forms/msgbox.h"

#include "ui_frmprecautions.h"

namespace precautions {

QString read(const QString& idNum) {
    // The id is trimmed for the value but not when choosing the statement, so "250101B " reads the
    // in-patient history.
    const db::Recordset rs = common::userConnection().open(readStatement(idNum).sql, {idNum.trimmed()});
    // No row gives an empty text.
    return rs.eof() ? QString() : rs.text(QStringLiteral("Precautions"));
}

Written write(db::Connection& c, const QString& idNum, const QString& text, const QString& read) {
    // tx.commit is reached only on the Saved path.
    rights::Passage tx = rights::Gate(rights::Action::PrecautionsSave).enter(c);
    // The text is rewritten only while it is stored as the window read it (a null read as an empty text).
    const db::Recordset now = c.open(holdStatement(idNum).sql, {idNum});
    if (now.eof())
        return Written::NoHistory;
    // Example: if the window read "" and the row now holds "ON HOME OXYGEN", nothing is written.
    if (now.text(0) != read)
        return Written::ChangedElsewhere;
    // An empty text is stored as an empty text, not as no text.
    c.execute(writeStatement(idNum).sql, {text.isNull() ? QStringLiteral("") : text, idNum});
    tx.commit();
    return Written::Saved;
}

} // namespace precautions

namespace {

void showError(const QString& description) {
    forms::msgBox(precautions::failureText(description), forms::Buttons::Ok, forms::Icon::Critical,
                  QStringLiteral("Warning"));
}

// The approval of every save, whatever the validation setting: the validated user's code, or empty.
QString askValidatingUser() {
    // The code is read from the session after the validation dialog closes.
    frmTransaction_UserValidation::instance().exec();
    return session().ValidatedUserID;
}

} // namespace

QString precautions::readOrWarn(const QString& idNum) {
    try {
        return read(idNum);
    } catch (const db::DbError& e) {
        showError(e.message());
        return QString();
    }
}

frmPrecautions& frmPrecautions::instance() {
    static frmPrecautions* window = new frmPrecautions;
    return *window;
}

frmPrecautions::frmPrecautions() : ui(std::make_unique<Ui::frmPrecautions>()) {
    ui->setupUi(this);
    setModal(true);
    forms::on(ui->cmdBtn_0, &QPushButton::clicked, this, [this] { cmdBtn_Click(0); });
    forms::on(ui->cmdBtn_1, &QPushButton::clicked, this, [this] { cmdBtn_Click(1); });
}

frmPrecautions::~frmPrecautions() = default;

QString frmPrecautions::GetPrecaution(const QString& idNum) {
    return precautions::readOrWarn(idNum);
}

void frmPrecautions::SaveLog(const QString& idNum, const QString& remarks, const QString& userId,
                             const QString& stationId) {
    try {
        db::Connection& c = common::userConnection();
        // The log insert has its own passage, committed only after the insert succeeds.
        rights::Passage logged = rights::Gate(rights::Action::PrecautionsStationLog).enter(c);
        c.execute(precautions::queries::stationLog.sql, {idNum, remarks, userId, stationId});
        logged.commit();
    } catch (const db::DbError&) {
        // The station log never stops the window.
    }
}

int frmPrecautions::exec() {
    // Each opening starts read-only with the Edit caption and a fresh read, so m_read matches what
    // is shown.
    ui->txtPrecautions->setReadOnly(true);
    ui->cmdBtn_1->setText(QStringLiteral("Edit"));
    m_read = GetPrecaution(m_idNum);
    ui->txtPrecautions->setPlainText(m_read);
    return QDialog::exec();
}

void frmPrecautions::cmdBtn_Click(int index) {
    if (index == 0) {
        reject();
        return;
    }
    // The caption holds the state: "Edit" unlocks the text, and "Save" saves it.
    if (ui->cmdBtn_1->text() == u"Edit") {
        ui->txtPrecautions->setReadOnly(false);
        ui->txtPrecautions->setFocus();
        ui->cmdBtn_1->setText(QStringLiteral("Save"));
        return;
    }
    save();
}

void frmPrecautions::save() {
    if (forms::msgBox(QStringLiteral("You are about to save the changes made. Do you want to continue?"),
                      forms::Buttons::YesNo, forms::Icon::Information,
                      QStringLiteral("Confirmation")) != forms::Answer::Yes)
        return;
    const QString validatedUser = askValidatingUser();
    // With no validating user the save stops, and the text stays editable with the Save caption.
    if (validatedUser.isEmpty())
        return;
    const QString text = ui->txtPrecautions->toPlainText();
    try {
        const precautions::Written written = precautions::write(common::userConnection(), m_idNum, text, m_read);
        if (written == precautions::Written::NoHistory) {
            showError(QStringLiteral("There is no patient history record for ID Number %1, so the precautions were "
                                     "not saved.")
                          .arg(m_idNum));
            return;
        }
        // Like the other early returns, this leaves the dialog open with the typed text still on
        // screen.
        if (written == precautions::Written::ChangedElsewhere) {
            forms::msgBox(precautions::changedElsewhereText(), forms::Buttons::Ok, forms::Icon::Exclamation,
                          QStringLiteral("Warning"));
            return;
        }
    } catch (const db::DbError& e) {
        showError(e.message());
        return;
    }
    // The text is saved by now: a trail that cannot be written is not a failed save.
    const QString user = session().CurrentUser ? session().CurrentUser->employeecode() : session().EmployeeCode;
    SessionTrail().Update_LogFile(user, precautions::trailText(text, m_idNum, validatedUser));
    forms::msgBox(QStringLiteral("Successfully updated precautions for the patient."), forms::Buttons::Ok,
                  forms::Icon::Information, QStringLiteral("Notification"));
    // accept closes the dialog; the next exec reads the text again.
    accept();
}
