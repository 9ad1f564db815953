#pragma once

namespace admin {

// Provides the administration windows: the transaction report's options, the audit-trail viewer, the user
// rights and the rights catalogue, and the two log-in log viewers.
void provideWindows();

} // namespace admin
