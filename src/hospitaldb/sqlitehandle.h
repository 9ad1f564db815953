#pragma once

#include "platform/db/dberror.h"

#include <QScopeGuard>
#include <QString>
#include <QStringList>
#include <sqlite3.h>

// A hospital file opened by the engine's own interface, for the tool's work on the file as a whole (a
// copy, a move), with the engine's locks and modes under the tool's own hand.
namespace hospitaldb::detail {

class Handle {
public:
    Handle(const QString& uri, int flags) {
        const QByteArray name = uri.toUtf8();
        const int rc = sqlite3_open_v2(name.constData(), &m_handle, flags | SQLITE_OPEN_URI, nullptr);
        if (rc != SQLITE_OK)
            fail(QStringLiteral("cannot open %1").arg(uri));
        sqlite3_busy_timeout(m_handle, 15000);
    }
    ~Handle() { sqlite3_close(m_handle); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    sqlite3* get() const { return m_handle; }

    [[noreturn]] void fail(const QString& what) const {
        throw db::DbError(QStringLiteral("%1: %2").arg(what, m_handle ? QString::fromUtf8(sqlite3_errmsg(m_handle))
                                                                      : "out of memory"));
    }
    // The first column of every row, as text.
    QStringList column(const QString& sql) const {
        sqlite3_stmt* statement = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(m_handle, text.constData(), -1, &statement, nullptr) != SQLITE_OK)
            fail(sql);
        const auto finalize = qScopeGuard([statement] { sqlite3_finalize(statement); });
        QStringList values;
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        if (rc != SQLITE_DONE)
            fail(sql);
        return values;
    }
    QString value(const QString& sql) const { return column(sql).value(0); }

private:
    sqlite3* m_handle = nullptr;
};

inline QString quotedName(QString name) {
    return u'"' + name.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace hospitaldb::detail
