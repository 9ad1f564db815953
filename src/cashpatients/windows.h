#pragma once

namespace cashpatients {

// Provides the cash windows that other parts open: the cash assessment (Data Entry), the assessment list
// (Reports), and the in-patient list's two cash lists (Cash Link, In-Patient Cash).
void provideWindows();

} // namespace cashpatients
