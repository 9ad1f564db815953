/*
 * Decides whether a connection may be used, lets a drug list keep one, and shows the drug pick
 * list. ShowList chooses the columns and one of four queries from the subclass's byGeneric() and
 * from whether a location was given. The pick list runs the query again for each typed text, and
 * the picked row's last column, the item code, is returned.
 */
#include "suite/druglist.h"

#include "platform/db/dberror.h"
#include "suite/drugqueries.h"
#include "suite/frmpicklist.h"

namespace suite {

bool connectionUsable(const std::shared_ptr<db::Connection>& connection) {
    // No statement is sent to ask: a connection found gone is opened again by its next statement, and
    // one that could not be is lost until then.
    return connection && connection->isOpen() && !connection->isLost();
}

bool DrugList::InitConnection(std::shared_ptr<db::Connection> connection) {
    if (!connectionUsable(connection))
        return false;
    m_connection = std::move(connection);
    return true;
}

QString DrugList::ShowList(QString& text, bool, const QString& location) {
    if (!m_connection)
        throw db::DbError(QStringLiteral("The drug list has no connection."));
    const QString where = location.trimmed();
    const bool generic = byGeneric();
    // The first column is the name the list is matched and sorted by.
    QStringList headers{generic ? QStringLiteral("Generic Name") : QStringLiteral("Item"),
                        generic ? QStringLiteral("Item") : QStringLiteral("Generic Name")};
    // Only the location queries return OnHand, so this column exists only when a location is
    // given.
    if (!where.isEmpty())
        headers << QStringLiteral("On Hand");
    headers << QStringLiteral("Price") << QStringLiteral("Code");
    db::Connection& c = *m_connection;
    // The lambda holds c, where and generic by reference; they outlive it because pickFromList
    // returns before ShowList does.
    const PickListSource source{
        ListTitle.isEmpty() ? QStringLiteral("Medicines and Supplies") : ListTitle, headers, [&](const QString& typed) {
            // One pattern fills both placeholders, so the text matches either the name or the item
            // ID.
            const QString pattern = startsWithPattern(typed);
            if (where.isEmpty())
                return c.open(generic ? drugqueries::listByGeneric.sql : drugqueries::listByName.sql,
                              {pattern, pattern});
            return c.open(generic ? drugqueries::listByGenericAtLocation.sql : drugqueries::listByNameAtLocation.sql,
                          {where, pattern, pattern});
        }};
    const auto row = pickFromList(source, text);
    // The code is the last column of every query, and a closed list gives no row.
    return row ? row->last() : QString();
}

} // namespace suite
