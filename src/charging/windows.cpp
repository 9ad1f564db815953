/*
 * Registers the charging windows with the shared openers, so other parts can open them by name:
 * the request window with the opener's members, the package list through exec.
 */
#include "charging/windows.h"

#include "charging/frmlistofpackage.h"
#include "charging/frmrequest.h"
#include "common/openers.h"

namespace charging {

void provideWindows() {
    openers::request().provide(
        [](openers::Showing showing) { frmRequest::instance().open(openers::request().members(), showing); });
    openers::packageList().provide([](openers::Showing) { frmListOfPackage::instance().exec(); });
}

} // namespace charging
