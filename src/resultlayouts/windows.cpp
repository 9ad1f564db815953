/*
 * Registers the callback that shows each of four openers' modal windows. The three result windows
 * get their opener's members(); the nebulization window is shown with nothing passed to it.
 */
#include "resultlayouts/windows.h"

#include "common/openers.h"
#include "resultlayouts/frmnebulization.h"
#include "resultlayouts/frmresultpeak.h"
#include "resultlayouts/frmresultver1.h"
#include "resultlayouts/frmresultver2.h"

namespace resultlayouts {

void provideWindows() {
    openers::resultVer1().provide([](openers::Showing) { frmResultVer1::showModal(openers::resultVer1().members()); });
    openers::resultVer2().provide([](openers::Showing) { frmResultVer2::showModal(openers::resultVer2().members()); });
    openers::resultPeak().provide([](openers::Showing) { frmResultPeak::showModal(openers::resultPeak().members()); });
    openers::nebulization().provide([](openers::Showing) { frmNebulization::showModal(); });
}

} // namespace resultlayouts
