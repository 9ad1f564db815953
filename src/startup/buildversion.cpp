#include "startup/buildversion.h"

namespace startup {

QString packageVersion() {
#ifdef PULMO_PACKAGE_BUILD
    // Given to this one file only (cmake/PulmoInstall.cmake), so that a new commit compiles it alone again.
    return QStringLiteral(PULMO_PACKAGE_BUILD);
#else
    return QStringLiteral(PULMO_VERSION);
#endif
}

} // namespace startup
