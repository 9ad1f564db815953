#include "receivables/windows.h"

#include "common/openers.h"
#include "receivables/frmreceivablerequest.h"
#include "receivables/frmreceivablesearch.h"

namespace receivables {

void provideWindows() {
    openers::receivableSearch().provide([](openers::Showing) { frmReceivableSearch::showModal(); });
    openers::receivableRequest().provide(
        [](openers::Showing) { frmReceivableRequest::instance().open(openers::receivableRequest().members()); });
}

} // namespace receivables
