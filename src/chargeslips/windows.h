#pragma once

namespace chargeslips {

// Provides the windows of charge slips, cancellations, ledgers and discharge clearance that other parts
// open: the request cancellation, the charge-slip reprint, the patient ledger, the discharge notices and
// the clearing, the prepaid requests, and the charge-slip set-up and search.
void provideWindows();

} // namespace chargeslips
