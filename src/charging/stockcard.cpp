/*
 * Turns a charge line's stock-card posting into the drug component's record of values and hands it
 * over, one line at a time or as a batch. Both paths build each record through stockCardValues, so
 * every record of one call carries the same moment and the same user.
 */
#include "charging/stockcard.h"

#include "platform/compat/vbdates.h"

namespace modMain {

Zembrak::StockCardValues stockCardValues(const StockCardPost& post, const QDateTime& moment,
                                         const QString& employeeCode) {
    Zembrak::StockCardValues v;
    v.HospNum = post.HospNum;
    v.IdNum = post.IdNum;
    v.ItemCode = post.ItemCode;
    // The posting time is written as text in month/day/year hour:minute form, so every line of a
    // batch shows the same minute.
    v.TransDate = compat::formatDate(moment, QStringLiteral("MM/dd/yyyy hh:mm"));
    v.ChargeSlip = post.ChargeSlip;
    v.Quantity = post.Quantity;
    v.Returned = 0;
    v.Amount = post.Amount;
    v.UserID = employeeCode;
    v.Dosage = QStringLiteral("PRN");
    v.Remarks = post.Remark;
    v.LocationID = post.LocationID;
    v.StationID = QString();
    v.RoomID = post.Room;
    v.Discount = 0;
    v.InventoryCode = post.InventoryCode;
    // RevenueID takes the inventory code as well; the post has no separate field for it.
    v.RevenueID = post.InventoryCode;
    v.Reference = QString();
    v.TransType = QStringLiteral("O");
    return v;
}

void PostStockCard(Zembrak::clsDrug& drug, const StockCardPost& post, const QDateTime& moment,
                   const QString& employeeCode) {
    drug.AppendStockCard(stockCardValues(post, moment, employeeCode));
}

void PostStockCards(Zembrak::clsDrug& drug, const QList<StockCardPost>& posts, const QDateTime& moment,
                    const QString& employeeCode) {
    QList<Zembrak::StockCardValues> values;
    values.reserve(posts.size());
    for (const StockCardPost& post : posts)
        values.append(stockCardValues(post, moment, employeeCode));
    // All records go to the component in one call, after every one of them has been built.
    drug.AppendStockCards(values);
}

} // namespace modMain
