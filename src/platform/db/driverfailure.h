#pragma once

#include <QSqlError>
#include <QString>

namespace db {

// The engine's words for a failure Qt's driver reports.
inline QString errorText(const QSqlError& e) {
    const QString t = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    return t.isEmpty() ? QStringLiteral("Unknown database error") : t;
}

// The server's own word that it ended the session (its administrator, a shutdown, a crash of another
// process) or that the connection failed: the socket may close only a moment after the answer comes.
inline bool endedByServer(const QSqlError& e) {
    const QString state = e.nativeErrorCode();
    return state.startsWith(QLatin1String("57P0")) || state.startsWith(QLatin1String("08"));
}

} // namespace db
