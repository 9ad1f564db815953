#include "supplies/windows.h"

#include "common/openers.h"
#include "supplies/frmphstatus.h"

namespace supplies {

void provideWindows() {
    openers::pharmacyStatus().provide([](openers::Showing) { frmPHStatus::pharmacy().open(); });
    openers::supplyStatus().provide([](openers::Showing) { frmPHStatus::centralSupply().open(); });
}

} // namespace supplies
