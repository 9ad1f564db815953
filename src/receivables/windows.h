#pragma once

namespace receivables {

// Provides the late-charge windows: the billed-patient search (the main window's
// Receivable Entry, right 20), the receivable request window it opens, and the older receivable entry
// window, which only its opener shows.
void provideWindows();

} // namespace receivables
