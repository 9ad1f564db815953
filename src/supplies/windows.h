#pragma once

namespace supplies {

// Provides the windows of the pharmacy and central-supply requests that other parts open: the two request
// entry windows and the two request status lists.
void provideWindows();

} // namespace supplies
