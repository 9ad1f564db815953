#pragma once

#include <functional>

namespace outpatient {

// Provides the windows of out-patient charging that other parts open: the out-patient request window
// (Charge Entry, the walk-in windows, the nurse communications) and the nurse communications list (the
// main window's communication button and notifier).
void provideWindows();

// The main window's pending-request character, which the out-patient request window silences when it
// closes.
void setPendingAnnouncer(std::function<void()> stopAll);

} // namespace outpatient
