#pragma once

namespace charging {

// Provides the windows of in-patient charging that other parts open: the request window (the in-patient
// list's Process, the paid-assessment list, the nurse communications) and the package list (the main
// window's Package Request button).
void provideWindows();

} // namespace charging
