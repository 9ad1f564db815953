#pragma once

namespace startup {

// Provides the openers of the windows this part owns besides the main window.
void provideWindows();

} // namespace startup
