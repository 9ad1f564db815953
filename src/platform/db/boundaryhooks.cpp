#include "platform/db/boundaryhooks.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/forms/boundary.h"

#include <QList>
#include <QPair>

namespace db {

namespace {

QList<Connection*>& live() {
    static QList<Connection*> list;
    return list;
}

bool describe(const std::exception& e, forms::FailureText& text) {
    const auto* error = dynamic_cast<const DbError*>(&e);
    if (!error)
        return false;
    const QString m = error->message();
    const auto has = [&](const char* words) { return m.contains(QLatin1String(words), Qt::CaseInsensitive); };
    if (has("connection is closed") || has("not open") || has("no connection") || has("server closed the connection") ||
        has("terminating connection"))
        text.summary = QStringLiteral("The connection to the hospital database is closed.");
    else if (Connection::isBusyFailure(m))
        text.summary = QStringLiteral("The hospital database is busy with another workstation's work.");
    else if (has("readonly") || has("read-only") || has("read only"))
        text.summary = QStringLiteral("The hospital database cannot be written to (it is read-only).");
    else
        text.summary = QStringLiteral("The hospital database did not accept this step.");
    text.details = m;
    if (!error->statement().isEmpty())
        text.details += QStringLiteral("\n\nStatement: ") + error->statement();
    return true;
}

std::function<void()> snapshot() {
    QList<QPair<Connection*, int>> depths;
    for (Connection* c : live())
        depths.append({c, c->transactionDepth()});
    return [depths] {
        for (const auto& [c, depth] : depths) {
            if (!live().contains(c))
                continue;
            while (c->transactionDepth() > depth)
                c->rollback();
        }
    };
}

void installOnce() {
    static const bool installed = [] {
        forms::addFailureDescriber(describe);
        forms::addBoundarySnapshot(snapshot);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

void joinBoundary(Connection* connection) {
    installOnce();
    if (!live().contains(connection))
        live().append(connection);
}

void leaveBoundary(Connection* connection) {
    live().removeAll(connection);
}

} // namespace db
