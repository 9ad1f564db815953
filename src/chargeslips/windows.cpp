/*
 * Registers with each opener the function that shows its modal window: the cancellation, reprint,
 * ledger, discharge notice, clearance, prepaid requests, set-up and search. The cancellation and
 * discharge openers pass the opener's own members to the window, read at the time of showing. The
 * clearance opener goes through openClearance, which asks the discharge rules whether the stored
 * user may open it and then empties that user.
 */
#include "chargeslips/windows.h"

#include "chargeslips/dischargerules.h"
#include "chargeslips/frmcancel.h"
#include "chargeslips/frmchargeslipsearch.h"
#include "chargeslips/frmchargeslipsetting.h"
#include "chargeslips/frmclearpatient.h"
#include "chargeslips/frmdischargenotice.h"
#include "chargeslips/frmpatientledger.h"
#include "chargeslips/frmreprinting.h"
#include "chargeslips/frmtransaction.h"
#include "common/openers.h"
#include "common/sessionstate.h"

namespace chargeslips {

namespace {

// The clearing of one chosen notice. At site PXN it waits for the supervisor the access-code prompt
// accepts, and opens once for that acceptance.
void openClearance() {
    // A reference into the opener's shared members, so the clearing below changes what the next
    // opening sees.
    openers::ClearPatientMembers& members = openers::clearPatient().members();
    if (!discharge::clearanceMayOpen(settings().ClientName, members.UserID))
        return;
    // Copied before the clear, so the window still gets the accepted user while the opener is left
    // with an empty UserID for its next opening.
    const openers::ClearPatientMembers opening = members;
    members.UserID.clear();
    frmClearPatient::showModal(opening);
}

} // namespace

void provideWindows() {
    // Every lambda ignores its Showing argument.
    openers::requestCancel().provide([](openers::Showing) { frmCancel::showModal(openers::requestCancel().members()); });
    openers::rePrinting().provide([](openers::Showing) { frmRePrinting::showModal(); });
    openers::patientLedger().provide([](openers::Showing) { frmPatientLedger::showModal(); });
    openers::dischargeNotice().provide(
        [](openers::Showing) { frmDischargeNotice::showModal(openers::dischargeNotice().members()); });
    openers::clearPatient().provide([](openers::Showing) { openClearance(); });
    openers::prepaidTransactions().provide([](openers::Showing) { frmTransaction::showModal(); });
    openers::chargeSlipSetting().provide([](openers::Showing) { frmChargeslipsetting::showModal(); });
    openers::chargeSlipSearch().provide([](openers::Showing) { frmChargeSlipSearch::showModal(); });
}

} // namespace chargeslips
