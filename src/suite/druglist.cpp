#include "suite/druglist.h"

#include "platform/db/dberror.h"

namespace suite {

bool connectionUsable(const std::shared_ptr<db::Connection>& connection) {
    if (!connection || !connection->isOpen())
        return false;
    try {
        connection->scalar(QStringLiteral("SELECT 1"));
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

bool DrugList::InitConnection(std::shared_ptr<db::Connection> connection) {
    if (!connectionUsable(connection))
        return false;
    m_connection = std::move(connection);
    return true;
}

} // namespace suite
