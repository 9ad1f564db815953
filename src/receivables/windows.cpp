#include "receivables/windows.h"

#include "common/openers.h"
#include "receivables/frmreceivableentry.h"
#include "receivables/frmreceivablerequest.h"
#include "receivables/frmreceivablesearch.h"

namespace receivables {

void provideWindows() {
    openers::receivableSearch().provide([](openers::Showing) { frmReceivableSearch::showModal(); });
    openers::receivableRequest().provide(
        [](openers::Showing) { frmReceivableRequest::instance().open(openers::receivableRequest().members()); });
    // The older late-charge window: nothing of the program opens it; a caller can, modally.
    openers::receivableEntry().provide(
        [](openers::Showing) { frmReceivableEntry::instance().open(openers::receivableEntry().members()); });
}

} // namespace receivables
