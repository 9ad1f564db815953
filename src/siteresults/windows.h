#pragma once

// The site result windows reach the rest of the program through their openers.
namespace siteresults {
void provideWindows();
}
