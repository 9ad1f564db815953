/*
 * Holds the drug components' SQL statements. Each db::Query carries a description, a statement
 * with positional ? placeholders, and sample arguments that match those placeholders in count and
 * order. The location variants join tbinvent on the location, so an item not stocked there returns
 * no row; the master-file item query instead sums OnHand over all locations. The list statements
 * keep active items only (Status = 0) and match the name or the ItemID against the same pattern,
 * with a backslash as the escape character.
 */
#pragma once

#include "platform/db/query.h"

// The drug components' statements: an item with its stock at a location, an item of the master file with
// its stock everywhere, and the rows of the drug pick lists (by brand name or by generic name, a LIKE
// pattern, see suite::startsWithPattern).
namespace drugqueries {

// The location placeholder sits in the join, so it is bound before the item ID in the WHERE
// clause.
inline const db::Query itemAtLocation{
    QStringLiteral("drug component: item stocked at a location"),
    QStringLiteral("SELECT m.ItemID, m.ItemName, m.Status, m.SellingPriceIn, m.SellingPriceOut, m.SocializedPrice, "
                   "i.OnHand FROM INVENTORY..tbInvMaster m "
                   "INNER JOIN INVENTORY..tbinvent i ON i.ItemID = m.ItemID AND i.LocationID = ? "
                   "WHERE m.ItemID = ?"),
    {QStringLiteral("20"), QStringLiteral("10001")}};

// SUM over no rows gives NULL, so an item without any tbinvent row comes back with a NULL OnHand.
inline const db::Query item{
    QStringLiteral("drug component: item of the master file"),
    QStringLiteral("SELECT m.ItemID, m.ItemName, m.Status, m.SellingPriceIn, m.SellingPriceOut, m.SocializedPrice, "
                   "(SELECT SUM(i.OnHand) FROM INVENTORY..tbinvent i WHERE i.ItemID = m.ItemID) AS OnHand "
                   "FROM INVENTORY..tbInvMaster m WHERE m.ItemID = ?"),
    {QStringLiteral("10001")}};

// The column order follows ShowList's headers, with ItemID last because ShowList returns the
// picked row's last value.
inline const db::Query listByNameAtLocation{
    QStringLiteral("drug list: active items at a location by name or code"),
    QStringLiteral("SELECT m.ItemName, m.GenericName, i.OnHand, m.SellingPriceIn, m.ItemID "
                   "FROM INVENTORY..tbInvMaster m "
                   "INNER JOIN INVENTORY..tbinvent i ON i.ItemID = m.ItemID AND i.LocationID = ? "
                   "WHERE (m.ItemName LIKE ? ESCAPE '\\' OR m.ItemID LIKE ? ESCAPE '\\') AND m.Status = 0 "
                   "ORDER BY m.ItemName, m.ItemID"),
    {QStringLiteral("20"), QStringLiteral("VEN%"), QStringLiteral("VEN%")}};

// The generic name comes first here to match the first header of a generic list.
inline const db::Query listByGenericAtLocation{
    QStringLiteral("drug list: active items at a location by generic name or code"),
    QStringLiteral("SELECT m.GenericName, m.ItemName, i.OnHand, m.SellingPriceIn, m.ItemID "
                   "FROM INVENTORY..tbInvMaster m "
                   "INNER JOIN INVENTORY..tbinvent i ON i.ItemID = m.ItemID AND i.LocationID = ? "
                   "WHERE (m.GenericName LIKE ? ESCAPE '\\' OR m.ItemID LIKE ? ESCAPE '\\') AND m.Status = 0 "
                   "ORDER BY m.GenericName, m.ItemName, m.ItemID"),
    {QStringLiteral("20"), QStringLiteral("SAL%"), QStringLiteral("SAL%")}};

// These statements have no OnHand column, matching ShowList, which adds that header only with a
// location.
inline const db::Query listByName{
    QStringLiteral("drug list: active items by name or code"),
    QStringLiteral("SELECT m.ItemName, m.GenericName, m.SellingPriceIn, m.ItemID FROM INVENTORY..tbInvMaster m "
                   "WHERE (m.ItemName LIKE ? ESCAPE '\\' OR m.ItemID LIKE ? ESCAPE '\\') AND m.Status = 0 "
                   "ORDER BY m.ItemName, m.ItemID"),
    {QStringLiteral("VEN%"), QStringLiteral("VEN%")}};

// The item name and the ID break ties between items that share a generic name.
inline const db::Query listByGeneric{
    QStringLiteral("drug list: active items by generic name or code"),
    QStringLiteral("SELECT m.GenericName, m.ItemName, m.SellingPriceIn, m.ItemID FROM INVENTORY..tbInvMaster m "
                   "WHERE (m.GenericName LIKE ? ESCAPE '\\' OR m.ItemID LIKE ? ESCAPE '\\') AND m.Status = 0 "
                   "ORDER BY m.GenericName, m.ItemName, m.ItemID"),
    {QStringLiteral("SAL%"), QStringLiteral("SAL%")}};

// An item sold under its generic name (its name is its generic name), stocked at a location or anywhere.
inline const db::Query genericItemAtLocation{
    QStringLiteral("drug component: generic item stocked at a location"),
    QStringLiteral("SELECT m.GenericName, m.ClassificationName FROM INVENTORY..tbInvMaster m "
                   "INNER JOIN INVENTORY..tbinvent i ON i.ItemID = m.ItemID AND i.LocationID = ? "
                   "WHERE m.ItemID = ? AND m.ItemName = m.GenericName AND m.Status = 0"),
    {QStringLiteral("21"), QStringLiteral("20007")}};

// Unlike item and itemAtLocation, the generic look-ups filter on Status = 0, so an inactive item
// is simply not found.
inline const db::Query genericItem{
    QStringLiteral("drug component: generic item of the master file"),
    QStringLiteral("SELECT m.GenericName, m.ClassificationName FROM INVENTORY..tbInvMaster m "
                   "WHERE m.ItemID = ? AND m.ItemName = m.GenericName AND m.Status = 0"),
    {QStringLiteral("20007")}};

// Gathers all eight statements once each, in the order they are declared.
inline db::Queries all() {
    return {itemAtLocation, item,          listByNameAtLocation, listByGenericAtLocation, listByName, listByGeneric,
            genericItemAtLocation, genericItem};
}

} // namespace drugqueries
