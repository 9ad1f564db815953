// The cash assessment window's Save and Print: the entry checks, the validating user, the save in one
// transaction and the slip printed under a print job of its own.

#include "cashpatients/assessmentsave.h"
#include "cashpatients/frmassessment.h"
#include "common/actionrights.h"

#include "charging/chargeslipprint.h"
#include "charging/requestingdoctor.h"
#include "common/connections.h"
#include "common/frmtransaction_uservalidation.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "patients/formparts.h"
#include "platform/compat/vbdates.h"
#include "platform/forms/clock.h"
#include "platform/forms/msgbox.h"
#include "ui_frmassessment.h"

#include <exception>

using namespace assessment;

namespace {

void say(const Message& m) {
    forms::msgBox(m.text, forms::Buttons::Ok, m.icon, m.title);
}

} // namespace

AssessmentHeader frmAssessment::header() const {
    return {ui->txtSname->text(),   ui->txtFname->text(),    ui->txtMname->text(), ui->txtIdNum->text(),
            ui->txtHospNum->text(), ui->txtDoctorID->text(), ui->txtDoctor->text()};
}

bool frmAssessment::entryChecksPass() {
    const auto problem = entryProblem(ui->txtDoctorID->text(), ui->txtDoctor->text(), lines());
    if (!problem)
        return true;
    say(problem->message);
    if (problem->focus == Focus::DoctorCode)
        ui->txtDoctorID->setFocus(Qt::OtherFocusReason);
    return false;
}

// The save's own checks, the validating user, then the save through the action's gate. A refusal says why
// (a refused validation says nothing) and saves nothing; a failing database throws, also having saved
// nothing, and so does a right taken away since the press (rights::Refused).
frmAssessment::SaveOutcome frmAssessment::SaveAssessment(const rights::Gate& gate, QString& number) {
    const AssessmentHeader h = header();
    if (const auto problem = nameProblem(patientName(h.txtSname, h.txtFname, h.txtMname))) {
        say(problem->message);
        return SaveOutcome::Refused;
    }
    SessionState& s = session();
    if (settings().IsAllowValidate) {
        frmTransaction_UserValidation::instance().exec();
        if (s.ValidatedUserID.trimmed().isEmpty())
            return SaveOutcome::Refused;
        m_saveUser = s.ValidatedUserID;
    } else {
        m_saveUser = s.CurrentUser ? s.CurrentUser->employeecode() : s.EmployeeCode;
    }
    m_grid->setRedraw(false);
    const auto problem = lineProblem(lines());
    m_grid->setRedraw(true);
    if (problem) {
        say(problem->message);
        return SaveOutcome::Refused;
    }
    SaveInput in{h, lines(), m_saveUser, compat::shortDate(Clock::today()), settings().isForBIR};
    try {
        const formparts::WaitCursor wait;
        number = assessment::SaveAssessment(gate, common::sharedConnection(), in);
    } catch (const charging::UnknownDoctor& refused) {
        // Nothing was saved: what was typed stays, and the keyboard goes where the doctor is named.
        forms::msgBox(refused.message(), forms::Buttons::Ok, forms::Icon::Exclamation, QStringLiteral("Message"));
        ui->txtDoctorID->setFocus(Qt::OtherFocusReason);
        return SaveOutcome::Refused;
    }
    forms::msgBox(QStringLiteral("Data Successfully Saved!"), forms::Buttons::Ok, forms::Icon::None,
                  QStringLiteral("Message"));
    return SaveOutcome::Saved;
}

// The window stays open while the user works: the right that opened it is asked at the press, and again
// by the save inside its transaction, after the validating user.
void frmAssessment::cmdSave_Click() {
    const rights::Gate gate(rights::Action::AssessmentSave);
    if (!gate.press())
        return;
    if (!entryChecksPass() || !pricedForToday() || !amountsShown())
        return;
    QString number;
    if (SaveAssessment(gate, number) != SaveOutcome::Saved)
        return;
    ui->txtSname->clear();
    accept();
}

void frmAssessment::cmdPrint_Click() {
    const rights::Gate gate(rights::Action::AssessmentSavePrint);
    if (!gate.press())
        return;
    if (!entryChecksPass() || !pricedForToday() || !amountsShown())
        return;
    QString number;
    if (SaveAssessment(gate, number) == SaveOutcome::Saved) {
        // The assessment is saved: a print that fails (or whose right was taken away meanwhile) is said, and
        // the window closes all the same, so the assessment is never saved twice (its slip prints again from
        // the assessment list).
        try {
            printSlip(gate, number);
        } catch (const rights::Refused& refused) {
            rights::tellSavedButNotPrinted(refused, QStringLiteral("The assessment was saved under number ") + number,
                                           QStringLiteral("its slip"), QStringLiteral("Assessment Status"));
        } catch (const std::exception& e) {
            forms::msgBoxWithDetails(QStringLiteral("The assessment was saved under number %1, but its slip could "
                                                    "not be printed. Print it again from Assessment Status.")
                                         .arg(number),
                                     QString::fromLocal8Bit(e.what()), forms::Icon::Critical,
                                     QStringLiteral("Message"));
        }
        ui->txtSname->clear();
    }
    // After a refused save the last name is still there, so closing asks whether to abandon the entry.
    accept();
}

void frmAssessment::printSlip(const rights::Gate& gate, const QString& number) {
    const formparts::WaitCursor wait;
    const AssessmentLines all = lines();
    Slip slip;
    slip.number = number;
    slip.idNum = ui->txtIdNum->text();
    slip.userName = charging::printingUser().second;
    for (int i : printedLines(all))
        slip.lines << slipValues(all[i], m_saveUser);
    slip.copy = QStringLiteral("ORIGINAL COPY");
    slip.caption = QStringLiteral("Respiratory Therapy Assessment");
    const QString audit = printAuditText(ui->txtSname->text(), number);
    slip.record = [&](const rights::Passage& printed) {
        AuditTrail().SaveAuditTrail_UserLogFile(printed, QStringLiteral("PA"), m_saveUser, audit);
    };
    PrintAssessment(gate, slip);
}
