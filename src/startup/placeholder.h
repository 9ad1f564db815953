#pragma once

#include <QString>

// The one stand-in for a window or routine of a part of the program that is not built yet: it says so
// plainly and does nothing else.
namespace placeholder {

void notAvailableYet(const QString& what);

} // namespace placeholder
