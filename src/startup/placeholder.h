#pragma once

#include <QString>
#include <functional>

namespace placeholder {

// The one stand-in for a window or routine of a part of the program that is not built yet: it says so
// plainly and does nothing else.
void notAvailableYet(const QString& what);

// Windows that the main window opens but that later parts of the program own: each part provides its
// opener at start-up under the window's name; until one is provided, opening says it is not available.
void provide(const QString& window, std::function<void()> opener);
void open(const QString& window, const QString& caption);

// Drops every provided opener (tests).
void clearProvided();

} // namespace placeholder
