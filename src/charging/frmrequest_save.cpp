// The in-patient request window's save buttons: the entry checks, the save through the charge engine's
// in-patient policy, and the charge-slip print.

#include "charging/chargesave.h"
#include "charging/chargeslipprint.h"
#include "charging/frmrequest.h"
#include "common/sessionstate.h"
#include "platform/forms/msgbox.h"
#include "ui_frmrequest.h"

#include <exception>

using namespace charging;

bool frmRequest::entryChecksPass() {
    const auto problem = firstEntryProblem(ui->txtDoctorID->text(), ui->txtDoctor->text(), m_grid->lines());
    if (!problem)
        return true;
    showChargeMessage(problem->message);
    if (problem->line < 0) {
        ui->txtDoctorID->setFocus(Qt::OtherFocusReason);
    } else {
        ui->grdInput->setRow(problem->line + 1);
        ui->grdInput->setFocus(Qt::OtherFocusReason);
    }
    return false;
}

// Saves the lines as they stand. A committed save writes what it saved back into the grid (each line's
// department as the save checked it); a refused or failed one leaves the window as it was.
ChargeSaveResult frmRequest::save() {
    ChargeSaveInput in;
    in.window = ChargeWindow::InPatient;
    in.header = {ui->txtHospNum->text(), ui->txtIdNum->text(), ui->txtRoom->text(), ui->txtDoctorID->text(),
                 ui->txtDoctor->text(),  ui->txtLname->text(), ui->txtFname->text()};
    in.PatientNumber = m_patIdNum;
    in.CashBasis = m_cashBasis;
    in.CashOrNum = m_cashOrNum;
    in.NurseCommnunication = m_nurseCommnunication;
    in.DoctorCode = m_attendingDoctorCode;
    in.NurseRequestNumbers = m_nurseRequestNumbers;
    in.LineFormtype = m_lineFormtype;
    in.ChargeSlipNumber = m_chargeSlipNumber;
    in.MarkupPercent = m_markupPercent;
    in.lines = m_grid->lines();
    m_grid->SkipGrossRecalc = true;
    const ChargeSaveResult result = saveCharges(in);
    m_grid->SkipGrossRecalc = false;
    m_isSaved = result.ChargesSaved;
    if (!result.ChargesSaved)
        return result;
    m_chargeSlipNumber = result.ChargeSlipNumber;
    m_lineFormtype = result.LineFormtype;
    {
        const RequestGrid::Writing writing(*m_grid);
        for (int i = 0; i < result.lines.size(); ++i)
            m_grid->setLine(i + 1, result.lines[i]);
    }
    m_hasUnsavedLines = false;
    return result;
}

void frmRequest::cmdSave_Click() {
    if (!entryChecksPass())
        return;
    const bool saved = save().ChargesSaved;
    trail(QStringLiteral("Click Save; "));
    if (saved)
        accept();
}

void frmRequest::cmdSavePrint_Click() {
    if (!entryChecksPass())
        return;
    const bool saved = save().ChargesSaved;
    if (saved) {
        // The lines are saved: a print that fails is said, and the window closes all the same, so the
        // request is never saved twice (the slip is printed again from the charge-slip reprint).
        try {
            printSlip();
        } catch (const std::exception& e) {
            forms::msgBoxWithDetails(QStringLiteral("The charges were saved under charge slip %1, but the slip "
                                                    "could not be printed. Print it again from Re-Print "
                                                    "Chargeslip.")
                                         .arg(m_chargeSlipNumber),
                                     QString::fromLocal8Bit(e.what()), forms::Icon::Critical,
                                     QStringLiteral("Message"));
        }
    }
    trail(QStringLiteral("Click Save and Print; "));
    if (saved)
        accept();
}

void frmRequest::printSlip() {
    ChargeSlip slip;
    const auto user = printingUser();
    slip.userCode = user.first;
    slip.userName = user.second;
    slip.chargeSlipNumber = m_chargeSlipNumber;
    slip.idNum = ui->txtIdNum->text();
    slip.lastName = ui->txtLname->text();
    slip.firstName = ui->txtFname->text();
    slip.lines = m_grid->lines();
    PrintChargeSlip(slip);
}
