// Values of held writes numbered on the server (see numberedvalues.h).

#include "platform/db/numberedvalues.h"

#include "platform/db/sqlscanner.h"

#include <QHash>
#include <QMutex>

namespace db {

namespace {

// The open scopes, by connection. A connection is used by one thread at a time, but the scopes of
// different connections may be opened from different threads.
QMutex scopesMutex;
// A function-local static, so the map is built on first use; every read or change of it happens
// under scopesMutex.
QHash<const Connection*, ProvisionalNumbers>& scopes() {
    static QHash<const Connection*, ProvisionalNumbers> open;
    return open;
}

} // namespace

ValuesNumberedOnServer::ValuesNumberedOnServer(const Connection& connection, const ProvisionalNumbers& numbers)
    : m_connection(connection) {
    const QMutexLocker lock(&scopesMutex);
    // insert replaces any entry already there for this connection, and the destructor removes the
    // key outright, so an inner scope does not restore an outer one.
    scopes().insert(&connection, numbers);
}

ValuesNumberedOnServer::~ValuesNumberedOnServer() {
    const QMutexLocker lock(&scopesMutex);
    scopes().remove(&m_connection);
}

void numberOnServer(const Connection& connection, QString& sql, QVariantList& params) {
    ProvisionalNumbers numbering;
    {
        const QMutexLocker lock(&scopesMutex);
        const auto it = scopes().constFind(&connection);
        if (it == scopes().constEnd())
            return;
        // Copied under the lock so that the scan and rewrite below run without holding it.
        numbering = *it;
    }
    QList<sql::Token> tokens = sql::scan(sql);
    QVariantList values;
    values.reserve(params.size());
    bool changed = false;
    qsizetype next = 0;
    // Each "?" takes the next parameter in order; a "?" beyond the end of params is left alone.
    // Example: with numbers ["42"], params ["42","x"] and "x" not holding the slip, only the first
    // "?" becomes the cast and values stays ["42","x"].
    for (sql::Token& t : tokens) {
        if (!t.isSymbol(u"?") || next >= params.size())
            continue;
        const QVariant& value = params[next++];
        values << value;
        if (value.typeId() != QMetaType::QString)
            continue;
        const QString text = value.toString();
        if (numbering.numbers.contains(text)) {
            t.text = QStringLiteral("CAST(CAST(? AS BIGINT) - CAST(current_setting('%1') AS BIGINT) AS TEXT)")
                         .arg(numbering.shiftSetting);
            changed = true;
        } else if (!numbering.slip.isEmpty() && text.contains(numbering.slip)) {
            // This replacement has two placeholders, the original value and then the slip, so the
            // slip is appended right after it to keep values in placeholder order.
            t.text = QStringLiteral("REPLACE(CAST(? AS TEXT), CAST(? AS TEXT), current_setting('%1'))")
                         .arg(numbering.slipSetting);
            values << numbering.slip;
            changed = true;
        }
    }
    // Without a match, the statement is not rebuilt from its tokens, and the values are left as
    // they came.
    if (!changed)
        return;
    sql = sql::join(tokens);
    params = values;
}

} // namespace db
