/*
 * Looks up drug items and generic items on the drug component's connection, and posts stock-card
 * movements through a stored procedure. clsGeneric and clsDrugItem reach the connection through
 * their owning clsDrug, so InitConnect must have kept one before any search or posting; without
 * one they throw db::DbError. Each search trims its inputs, uses the location-bound query only
 * when a location is given, and fills its members only when a row comes back. Posting turns each
 * StockCardValues into its 22 ordered values before the procedure call.
 */
#include "suite/drug.h"

#include "platform/db/dberror.h"
#include "platform/db/registry.h"
#include "suite/druglist.h"
#include "suite/drugqueries.h"

namespace Zembrak {

// A missing, closed or lost connection is refused, and any connection kept before stays in place.
bool clsDrug::InitConnect(std::shared_ptr<db::Connection> c) {
    if (!suite::connectionUsable(c))
        return false;
    connection = std::move(c);
    return true;
}

bool clsGeneric::Search(const QString& code, const QString& location) {
    if (!m_owner.connection)
        throw db::DbError(QStringLiteral("The drug component has no connection."));
    db::Connection& c = *m_owner.connection;
    const QString where = location.trimmed();
    // The location is bound before the code because its placeholder comes first in the statement.
    const db::Recordset rs = where.isEmpty() ? c.open(drugqueries::genericItem.sql, {code.trimmed()})
                                             : c.open(drugqueries::genericItemAtLocation.sql, {where, code.trimmed()});
    // With no row, the names keep what the last successful search set.
    if (rs.eof())
        return false;
    m_name = rs.text(QStringLiteral("GenericName"));
    m_classification = rs.text(QStringLiteral("ClassificationName"));
    return true;
}

// The third argument is never read.
bool clsDrugItem::SearchDrug(QString& code, const QString& location, const QVariant&, const QString& idNum) {
    if (!m_owner.connection)
        throw db::DbError(QStringLiteral("The drug component has no connection."));
    db::Connection& c = *m_owner.connection;
    const QString item = code.trimmed();
    const QString where = location.trimmed();
    const db::Recordset rs = where.isEmpty() ? c.open(drugqueries::item.sql, {item})
                                             : c.open(drugqueries::itemAtLocation.sql, {where, item});
    if (rs.eof())
        return false;
    m_code = rs.text(QStringLiteral("ItemID"));
    m_name = rs.text(QStringLiteral("ItemName"));
    // Any nonzero Status counts as inactive.
    m_inactive = rs.value(QStringLiteral("Status")).toInt() != 0;
    m_invent = clsInvent{rs.value(QStringLiteral("SellingPriceIn")).toDouble(),
                         rs.value(QStringLiteral("SellingPriceOut")).toDouble(),
                         rs.value(QStringLiteral("OnHand")).toDouble()};
    // The socialized price replaces both prices only when an ID number is given and the row's
    // SocializedPrice is not null. For example, with prices 120 and 150, a socialized price of 90
    // and ID number "A1", both prices become 90; with no ID number they stay 120 and 150.
    if (!idNum.trimmed().isEmpty() && !rs.isNull(QStringLiteral("SocializedPrice"))) {
        const double socialized = rs.value(QStringLiteral("SocializedPrice")).toDouble();
        m_invent.SellingPriceIn = socialized;
        m_invent.SellingPriceOut = socialized;
    }
    // The caller's code is written back only when a row is found, so a trimmed or differently
    // written code comes back as the master file's ItemID.
    code = m_code;
    return true;
}

QVariantList StockCardValues::inOrder() const {
    // An empty value goes as an empty text; only the three left out are nulls.
    const auto text = [](const QString& s) { return s.isNull() ? QStringLiteral("") : s; };
    // The positions match StockCardValues' numbering, with three nulls at 19 to 21, so the list
    // always holds 22 values.
    return {text(HospNum),   text(IdNum),  text(ItemCode), text(TransDate),     text(ChargeSlip), Quantity,
            Returned,        Amount,       text(UserID),   text(Dosage),        text(Remarks),    text(LocationID),
            text(StationID), text(RoomID), Discount,       text(InventoryCode), text(RevenueID),  text(Reference),
            QVariant(),      QVariant(),   QVariant(),     text(TransType)};
}

void clsDrug::AppendStockCard(const StockCardValues& values) {
    if (!connection)
        throw db::DbError(QStringLiteral("The drug component has no connection."));
    connection->call(kAppendStockCard, values.inOrder());
}

void clsDrug::AppendStockCards(const QList<StockCardValues>& values) {
    // An empty list returns before the connection check, so it never throws, even without a
    // connection.
    if (values.isEmpty())
        return;
    if (!connection)
        throw db::DbError(QStringLiteral("The drug component has no connection."));
    QList<QVariantList> calls;
    calls.reserve(values.size());
    for (const StockCardValues& v : values)
        calls.append(v.inOrder());
    // The movements go to db::callForEach as one argument list each, in the list's order.
    db::callForEach(*connection, kAppendStockCard, calls);
}

} // namespace Zembrak
