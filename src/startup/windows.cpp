#include "startup/windows.h"

#include "common/openers.h"
#include "startup/frmexport.h"

namespace startup {

void provideWindows() {
    // Every showing starts from a new window: both days today, nothing kept from the last one.
    openers::monthlyReportPeriod().provide([](openers::Showing) {
        frmExport prompt;
        prompt.exec();
    });
}

} // namespace startup
