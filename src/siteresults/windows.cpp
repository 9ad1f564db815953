/*
 * Gives each of five site result openers a routine that shows its window modally. The routine
 * hands the window the members that the same opener holds.
 */
#include "siteresults/windows.h"

#include "common/openers.h"
#include "siteresults/frmabgresult.h"
#include "siteresults/frmresult_pnlvz.h"
#include "siteresults/frmresult_pxn.h"
#include "siteresults/frmresult_qvlb.h"
#include "siteresults/frmresult_zaq.h"

namespace siteresults {

void provideWindows() {
    // members() is read inside the lambda when the window is shown, not here, so members set on
    // the opener after this call still reach the window.
    openers::resultQVLB().provide([](openers::Showing) { frmResult_QVLB::showModal(openers::resultQVLB().members()); });
    openers::resultZAQ().provide([](openers::Showing) { frmResult_ZAQ::showModal(openers::resultZAQ().members()); });
    openers::resultPXN().provide([](openers::Showing) { frmResult_PXN::showModal(openers::resultPXN().members()); });
    openers::abgResult().provide([](openers::Showing) { frmABGResult::showModal(openers::abgResult().members()); });
    openers::resultPNLVZ().provide(
        [](openers::Showing) { frmResult_PNLVZ::showModal(openers::resultPNLVZ().members()); });
}

} // namespace siteresults
