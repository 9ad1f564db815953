/*
 * Registers the two out-patient windows with their openers. The request window reads the opener's
 * members at the moment it opens, so it sees whatever the caller set just before. The
 * communications list ignores the requested showing.
 */
#include "outpatient/windows.h"

#include "common/openers.h"
#include "outpatient/frmcommunication.h"
#include "outpatient/frmoutrequest.h"

namespace outpatient {

void provideWindows() {
    openers::outRequest().provide(
        [](openers::Showing showing) { frmOutRequest::instance().open(openers::outRequest().members(), showing); });
    openers::communications().provide([](openers::Showing) { frmCommunication::instance().open(); });
}

void setPendingAnnouncer(std::function<void()> stopAll) {
    frmOutRequest::setPendingAnnouncer(std::move(stopAll));
}

} // namespace outpatient
