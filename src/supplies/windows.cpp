#include "supplies/windows.h"

#include "common/openers.h"
#include "supplies/frmphentry.h"
#include "supplies/frmphstatus.h"

namespace supplies {

void provideWindows() {
    openers::pharmacyRequest().provide([](openers::Showing showing) { frmPHEntry::instance().open(showing); });
    openers::supplyRequest().provide([](openers::Showing showing) { frmCSEntry::instance().open(showing); });
    openers::pharmacyStatus().provide([](openers::Showing) { frmPHStatus::pharmacy().open(); });
    openers::supplyStatus().provide([](openers::Showing) { frmPHStatus::centralSupply().open(); });
}

} // namespace supplies
