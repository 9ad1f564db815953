// The reference result window's save, print-only and print.

#include "common/actionrights.h"
#include "common/connections.h"
#include "common/frmtransaction_uservalidation.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "platform/compat/vbdates.h"
#include "platform/db/connection.h"
#include "platform/forms/clock.h"
#include "platform/forms/msgbox.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"
#include "results/frmresultver3.h"
#include "results/frmresultver3queries.h"
#include "results/frmresultver3rules.h"
#include "results/resultparts.h"
#include "results/resultsave.h"
#include "results/resultwindowparts.h"
#include "ui_frmresultver3.h"

#include <QCheckBox>

namespace {

const QString kSection = QStringLiteral("PA");
const QString kReportCaption = QStringLiteral("Arterial Blood Gas Official Result");

// How a save's transaction ended when it did not commit for a reason the user must hear.
enum class Outcome { Committed, Refused, NothingSaved };

} // namespace

QString frmResultVer3::savingUser() {
    if (!settings().IsAllowValidate)
        return session().CurrentUser->employeecode();
    frmTransaction_UserValidation::instance().exec();
    return session().ValidatedUserID.trimmed();
}

bool frmResultVer3::resultDateIsValid() {
    const QString refusal =
        resultver3::resultDateRefusal(ui->txtResultDate->text(), ui->txtTransDate->text(), Clock::today());
    if (refusal.isEmpty())
        return true;
    forms::msgBox(refusal, forms::Buttons::Ok, forms::Icon::Exclamation, QStringLiteral("Message"));
    ui->txtResultDate->setFocus();
    return false;
}

bool frmResultVer3::writeStatuses(db::Connection& c, const QString& user) {
    // Only a request that still awaits its result (or that this opening has already resulted) is marked:
    // one revoked or resulted elsewhere meanwhile stops the save.
    return results::ResultStatusSteps(c, {ui->txtRequestNum->text().trimmed(),
                                          m_markedResulted ? QStringLiteral("W") : QStringLiteral("X"), m_patientType,
                                          m_itemId, m_members.PatIdNum, ui->txtIdNum->text(), m_nurseRequestNum,
                                          ui->txtResultDate->text(), user});
}

void frmResultVer3::writeButtonAudit(const rights::Passage& passage, const QString& text) {
    if (!text.isEmpty())
        AuditTrail().SaveAuditTrail_UserLogFile(passage, kSection, session().EmployeeCode, text);
}

void frmResultVer3::SaveResult(const rights::Gate& gate) {
    m_isSaved = false;
    // Entering a result is right 6's work, whichever list opened the window (the inquiry opens stored
    // results under right 7) and however long it has been open: asked at the press, and again inside the
    // save after the validating user.
    if (!gate.press())
        return;
    if (!resultDateIsValid())
        return;
    // A name typed over a doctor's is looked up first: the codes saved are those of the names shown.
    if (!results::doctorFromBox(ui->txtDoctor, m_doctor)) {
        results::message(resultver3::doctorNotFoundText(QStringLiteral("requesting doctor"), ui->txtDoctor->text()));
        return;
    }
    if (!results::doctorFromBox(ui->txtPulmonologist, m_pulmonologist)) {
        results::message(
            resultver3::doctorNotFoundText(QStringLiteral("pulmonologist"), ui->txtPulmonologist->text()));
        return;
    }
    const QString user = savingUser();
    if (user.isEmpty())
        return;

    db::Connection& c = common::sharedConnection();
    resultver3::ResultToSave r;
    r.HospNum = m_members.PatHospNum;
    r.IdNum = m_members.PatIdNum;
    r.RequestNum = ui->txtRequestNum->text();
    r.ItemID = m_itemId;
    r.transdate = ui->txtTransDate->text();
    r.resultdate = ui->txtResultDate->text();
    r.PatientType = m_patientType;
    r.user = user;
    r.doctor = m_doctor.code;
    r.interpretation = ui->txtResult->toPlainText();
    for (const QLineEdit* box : std::as_const(m_entries))
        r.values << box->text();
    for (const QCheckBox* box : std::as_const(m_checks))
        r.checks << box->isChecked();
    r.caseNum = ui->txtCaseNum->text();
    r.pulmonologist = m_pulmonologist.code;
    const QString requestNum = r.RequestNum.trimmed();

    results::ResultSave save{requestNum, resultver3::queries::StoredValues, m_members.ShowRecord,
                             !m_members.ShowRecord, m_read};
    const results::SaveOutcome outcome =
        results::saveResult(gate, c, save, [&](const rights::Passage& passage, bool update) {
            db::Connection& on = passage.connection();
            r.update = update;
            on.call(resultver3::queries::SaveHeader, resultver3::headerValues(r));
            on.call(resultver3::queries::SaveValues, resultver3::entryValues(r));
            if (!m_members.ShowRecord && !writeStatuses(on, user))
                return false;
            AuditTrail().SaveAuditTrail_UserLogFile(
                passage, kSection, user,
                resultver3::saveAuditText(ui->txtLname->text(), ui->txtFname->text(), ui->txtRequestNum->text()));
            return true;
        });
    if (outcome == results::SaveOutcome::ChangedElsewhere) {
        results::message(results::resultChangedElsewhereText());
        return;
    }
    if (outcome == results::SaveOutcome::RequestMoved) {
        results::message(m_members.ShowRecord ? resultver3::resultNoLongerStoredText()
                                              : resultver3::requestNoLongerAwaitingText());
        return;
    }
    m_read = save.read;
    m_markedResulted = !m_members.ShowRecord;
    forms::msgBox(QStringLiteral("Data Successfully Saved!"), forms::Buttons::Ok, forms::Icon::Information,
                  QStringLiteral("Message"));
    m_isDirty = false;
    m_isSaved = true;
}

void frmResultVer3::UpdateResultStatus(const rights::Gate& gate, const QString& buttonAudit) {
    m_isSaved = false;
    // A new result is marked resulted under the right to enter it; a stored one is printed under the
    // inquiry's right.
    if (!gate.press() || (!m_members.ShowRecord && !resultDateIsValid()))
        return;
    db::Connection& c = common::sharedConnection();
    Outcome outcome = Outcome::Refused;
    try {
        rights::Passage tx = gate.enter(c);
        const QString requestNum = m_members.PatRequestNum.trimmed();
        // Print Only prints the result the database holds and saves none: a request without a saved result
        // has nothing to print, and marking it resulted would take it off the work list with no result. A
        // new result's request revoked or resulted elsewhere meanwhile is said as such first.
        const bool stillAwaiting =
            m_members.ShowRecord ||
            c.scalar(resultver3::queries::RequestStatus.sql, {requestNum}).toString().trimmed() ==
                (m_markedResulted ? u"W" : u"X");
        if (stillAwaiting && c.call(resultver3::queries::StoredHeader, {requestNum}).isEmpty())
            outcome = Outcome::NothingSaved;
        else if (stillAwaiting && (m_members.ShowRecord || writeStatuses(c, session().CurrentUser->employeecode()))) {
            writeButtonAudit(tx, buttonAudit);
            // The report is opened (and its data read) before the commit: a print that cannot be made
            // marks nothing and leaves no audit row.
            openResultReport();
            tx.commit();
            outcome = Outcome::Committed;
        }
    } catch (const reports::ReportError& e) {
        reportNotOpened(e.message());
        return;
    }
    if (outcome == Outcome::NothingSaved) {
        results::message(resultver3::noSavedResultText());
        return;
    }
    if (outcome == Outcome::Refused) {
        results::message(resultver3::requestNoLongerAwaitingText());
        return;
    }
    m_markedResulted = !m_members.ShowRecord;
    m_isDirty = false;
    m_isSaved = true;
}

void frmResultVer3::openResultReport() {
    modMain::OpenReport(reports::programFolder() + QStringLiteral("\\Reports\\ABGResult.RPT"),
                        QStringLiteral("CLINICAL_AREA"),
                        {m_members.PatRequestNum, settings().Company, settings().Address1,
                         QStringLiteral("RESPIRATORY CARE SECTION"), QStringLiteral("Arterial Blood Gas Result")});
}

void frmResultVer3::reportNotOpened(const QString& message) {
    forms::msgBox(message, forms::Buttons::Ok, forms::Icon::Critical, kReportCaption);
}

bool frmResultVer3::showResultReport() {
    try {
        modMain::ShowReport(false, kReportCaption, false);
    } catch (const reports::ReportError& e) {
        reportNotOpened(e.message());
        return false;
    }
    return true;
}

bool frmResultVer3::printResult(const rights::Gate& gate, const QString& buttonAudit) {
    try {
        openResultReport();
    } catch (const reports::ReportError& e) {
        reportNotOpened(e.message());
        return false;
    }
    // Only a print that is made is recorded as one.
    {
        rights::Passage printed = gate.enter(common::sharedConnection());
        writeButtonAudit(printed, buttonAudit);
        printed.commit();
    }
    return showResultReport();
}

void frmResultVer3::cmdSave_Click() {
    SaveResult(rights::Gate(m_members.ShowRecord ? rights::Action::ResultEdit : rights::Action::ResultSave));
    results::trail(QStringLiteral("Click Save; "));
    // The window closes only after a committed save; otherwise it keeps what was typed.
    if (m_isSaved)
        accept();
}

void frmResultVer3::cmdPrint_Click() {
    const rights::Gate gate(m_members.ShowRecord ? rights::Action::ResultEditPrint : rights::Action::ResultSavePrint);
    SaveResult(gate);
    results::trail(QStringLiteral("Click Save and Print; "));
    if (!m_isSaved)
        return;
    try {
        if (printResult(gate, resultver3::savePrintAuditText(ui->txtLname->text(), ui->txtFname->text(),
                                                             ui->txtRequestNum->text())))
            accept();
    } catch (const rights::Refused& refused) {
        // The result is saved: the window closes, and the result is printed from the inquiry.
        results::savedButNotPrinted(refused, ui->txtRequestNum->text());
        accept();
    }
}

void frmResultVer3::cmdPrintOnly_Click() {
    // Print Only prints the result as it is saved and saves nothing: changes made on the screen since are
    // never dropped without a word. No goes back to them (Save/Print saves and prints them).
    const bool savedResultShown = m_read && !m_read->header.isEmpty();
    if (m_isDirty && savedResultShown &&
        forms::msgBox(resultver3::printWithoutChangesText(), forms::Buttons::YesNo, forms::Icon::Question,
                      QStringLiteral("Warning")) != forms::Answer::Yes)
        return;
    UpdateResultStatus(
        rights::Gate(m_members.ShowRecord ? rights::Action::ResultPrintOnlyStored : rights::Action::ResultPrintOnlyNew),
        resultver3::printAuditText(ui->txtLname->text(), ui->txtFname->text(), ui->txtRequestNum->text()));
    results::trail(QStringLiteral("Click Save and Print; "));
    if (m_isSaved && showResultReport())
        accept();
}
