#pragma once

#include "suite/components.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace modMain {

// What a charge save or a revocation posts for one medicine or supply line.
struct StockCardPost {
    QString InventoryCode;
    QString HospNum;
    QString IdNum;
    QString ItemCode;
    QString ChargeSlip;
    double Quantity = 0; // negative returns the item to stock
    double Amount = 0;
    QString Remark; // every caller sends it empty
    QString LocationID;
    QString Room;
};

// The component's 22 values for a posting: `moment` is the server time of the posting's own save (value 4),
// `employeeCode` the logged-in user as the current-user component reports it (value 9).
Zembrak::StockCardValues stockCardValues(const StockCardPost& post, const QDateTime& moment,
                                         const QString& employeeCode);

// Posts the line to the stock card through the drug component, on the component's connection and inside
// whatever transaction is open there. Throws db::DbError.
void PostStockCard(Zembrak::clsDrug& drug, const StockCardPost& post, const QDateTime& moment,
                   const QString& employeeCode);
// Posts the lines, in order, as PostStockCard would one after the other.
void PostStockCards(Zembrak::clsDrug& drug, const QList<StockCardPost>& posts, const QDateTime& moment,
                    const QString& employeeCode);

} // namespace modMain
