#include "startup/windows.h"

#include "common/openers.h"
#include "startup/frmexport.h"
#include "startup/frmstatform.h"

namespace startup {

void provideWindows() {
    // Every showing starts from a new window: both days today, nothing kept from the last one.
    openers::monthlyReportPeriod().provide([](openers::Showing) {
        frmExport prompt;
        prompt.exec();
    });
    openers::statForm().provide([](openers::Showing) { frmStatForm::showModal(); });
}

} // namespace startup
