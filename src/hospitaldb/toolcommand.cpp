#include "hospitaldb/hospitaldb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace hospitaldb {

QString toolCommand() {
    const auto quoted = [](const QString& path) {
        return path.contains(u' ') ? u'"' + path + u'"' : path;
    };
    if (QCoreApplication::instance()) {
        // Installed, the tool lies beside the program. In the build folder, a program lies in its source
        // folder's mirror (src/app, tests/<part>) and the tool in src/hospitaldb: found from the program's
        // own folder, so that no folder of the machine that built it is written into the program.
        const QDir here(QCoreApplication::applicationDirPath());
        for (const QString& relative : {QStringLiteral("pulmo-db"), QStringLiteral("../hospitaldb/pulmo-db"),
                                        QStringLiteral("../../src/hospitaldb/pulmo-db")}) {
            const QFileInfo tool(here.filePath(relative));
            if (tool.isFile() && tool.isExecutable())
                return quoted(QDir::cleanPath(tool.absoluteFilePath()));
        }
    }
    return QStringLiteral("pulmo-db");
}

} // namespace hospitaldb
