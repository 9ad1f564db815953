#pragma once

namespace receivables {

// Provides the late-charge windows: the billed-patient search (the main window's
// Receivable Entry, right 20) and the receivable request window it opens.
void provideWindows();

} // namespace receivables
