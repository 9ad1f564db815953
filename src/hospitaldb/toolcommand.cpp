#include "hospitaldb/hospitaldb.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace hospitaldb {

QString toolCommand() {
    const auto quoted = [](const QString& path) {
        return path.contains(u' ') ? u'"' + path + u'"' : path;
    };
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/pulmo-db");
        if (QFileInfo(beside).isExecutable())
            return quoted(beside);
    }
#ifdef PULMO_DB_TOOL
    // Given to this one file only, so that no other object of the library depends on the build's folder.
    const QString built = QStringLiteral(PULMO_DB_TOOL);
    if (QFileInfo(built).isExecutable())
        return quoted(built);
#endif
    return QStringLiteral("pulmo-db");
}

} // namespace hospitaldb
