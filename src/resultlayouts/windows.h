#pragma once

// The result layouts, peak flow and nebulization provide their windows' openers.
namespace resultlayouts {
void provideWindows();
}
