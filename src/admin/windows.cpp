/*
 * Registers each admin window's showModal with its opener, so other modules open these windows
 * through openers alone. Each ignores its Showing argument.
 */
#include "admin/windows.h"

#include "admin/frmdailyreport.h"
#include "admin/frmprogsettings.h"
#include "admin/frmpulmouserlogs.h"
#include "admin/frmtrails.h"
#include "admin/frmuserlogs.h"
#include "admin/frmuserrights.h"
#include "common/openers.h"

namespace admin {

void provideWindows() {
    openers::dailyReport().provide([](openers::Showing) { frmDailyReport::showModal(); });
    // The userLog opener shows the audit-trail viewer, while userLogsViewer shows the log-in
    // viewer.
    openers::userLog().provide([](openers::Showing) { frmTrails::showModal(); });
    openers::userRights().provide([](openers::Showing) { frmUserRights::showModal(); });
    openers::programSettings().provide([](openers::Showing) { frmProgSettings::showModal(); });
    openers::userLogsViewer().provide([](openers::Showing) { frmUserLogs::showModal(); });
    openers::pulmoUserLogs().provide([](openers::Showing) { frmPulmoUserLogs::showModal(); });
}

} // namespace admin
