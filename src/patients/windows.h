#pragma once

namespace patients {

// Provides the windows of patient look-up that the main window opens (the in-patient list).
void provideWindows();

} // namespace patients
