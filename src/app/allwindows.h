#pragma once

namespace app {

// Has each part of the program provide the windows that other parts open, as the program does at start-up
// (and the tests that open windows across parts).
void provideAllWindows();

} // namespace app
