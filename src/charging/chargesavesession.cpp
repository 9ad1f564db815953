// The charge save as a request window runs it: this run's users, settings and connection.

#include "charging/chargesave.h"

#include "common/connections.h"
#include "common/frmtransaction_uservalidation.h"
#include "common/sessionstate.h"
#include "suite/components.h"

namespace charging {

// Fills the save's user fields from the session before SaveCharges runs. When validation is on and
// the dialog leaves ValidatedUserID blank, the save ends early: the result carries back the
// input's slip number, lines and unconfirmed lines, SaveCharges is never called and no message is
// shown.
ChargeSaveResult saveCharges(const rights::Gate& gate, ChargeSaveInput input) {
    SessionState& s = session();
    const QString employee = s.CurrentUser ? s.CurrentUser->employeecode() : s.EmployeeCode;
    input.User = employee;
    if (settings().IsAllowValidate) {
        frmTransaction_UserValidation::instance().exec();
        // Trimming makes a user ID of only spaces count as a refusal too.
        if (s.ValidatedUserID.trimmed().isEmpty()) {
            ChargeSaveResult refused;
            refused.ChargeSlipNumber = input.ChargeSlipNumber;
            refused.lines = input.lines;
            refused.unconfirmed = input.unconfirmed;
            return refused;
        }
        // The validated user becomes the posting user, while EmployeeCode below still gets the
        // logged-in employee.
        input.User = s.ValidatedUserID;
    }
    input.EmployeeCode = employee;
    input.isForBIR = settings().isForBIR;
    input.StockCardRevenueCS = s.StockCardRevenueCS;
    input.StockCardRevenuePH = s.StockCardRevenuePH;
    Zembrak::clsDrug unconnected;
    // With no DrugObj in the session, SaveCharges gets a default-constructed clsDrug that lives
    // only for this call.
    Zembrak::clsDrug& drug = s.DrugObj ? *s.DrugObj : unconnected;
    const ChargeSaveResult result = SaveCharges(gate, common::sharedConnection(), drug, input);
    showChargeMessage(result.message);
    return result;
}

void showChargeMessage(const ChargeMessage& message) {
    // An empty text means there is nothing to show. Non-empty details choose the dialog that has a
    // details pane.
    if (message.text.isEmpty())
        return;
    if (message.details.isEmpty())
        forms::msgBox(message.text, forms::Buttons::Ok, message.icon, message.title);
    else
        forms::msgBoxWithDetails(message.text, message.details, message.icon, message.title);
}

} // namespace charging
