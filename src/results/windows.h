#pragma once

namespace results {

// Provides the windows of result entry and inquiry that other parts open: the result work list, the
// result inquiry, the result cancellation, the reference result window and the interpretation picker.
void provideWindows();

} // namespace results
