/*
 * Registers a callback with each of six openers, so other parts can open these windows by opener.
 * The two entry windows receive the Showing value they are opened with. The status lists and the
 * sending window ignore it, and the older pharmacy list is run through exec() rather than open().
 */
#include "supplies/windows.h"

#include "common/openers.h"
#include "supplies/frmphentry.h"
#include "supplies/frmlistpharmacy.h"
#include "supplies/frmphstatus.h"
#include "supplies/frmsendpharmacy.h"

namespace supplies {

void provideWindows() {
    openers::pharmacyRequest().provide([](openers::Showing showing) { frmPHEntry::instance().open(showing); });
    openers::supplyRequest().provide([](openers::Showing showing) { frmCSEntry::instance().open(showing); });
    openers::pharmacyStatus().provide([](openers::Showing) { frmPHStatus::pharmacy().open(); });
    openers::supplyStatus().provide([](openers::Showing) { frmPHStatus::centralSupply().open(); });
    openers::olderPharmacyList().provide([](openers::Showing) { frmListPharmacy::instance().exec(); });
    openers::sendPharmacy().provide([](openers::Showing) { frmSendPharmacy::instance().open(); });
}

} // namespace supplies
