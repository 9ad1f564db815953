#pragma once

#include <QString>

namespace startup {

// The package's version with the build it came from, "0.1.0+git20261217025521 (1eaa221)": the project's
// version, the moment of the commit it was built from and its hash, as the build read them from git; the
// project's version alone where it was built outside a git clone.
QString packageVersion();

} // namespace startup
