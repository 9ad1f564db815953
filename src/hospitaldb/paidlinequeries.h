#pragma once

#include "hospitaldb/procsupport.h"
#include "platform/db/query.h"

#include <QString>

// The statements the cashier's side runs for each receipt (its medicines and supplies kept issued as paid)
// and those an upgrade runs over the history, receipt by receipt and a part of the receipts at a time. A
// receipt's lines are found by its number as the cashier's column holds it (blanks and tabs at either end,
// case aside), the receipt of a number its newest payer's. Example values come from the demo data set (the
// in-patient VILLANUEVA's receipt OR-778830 and its medicine 10001).
namespace hospitaldb::paidlinequeries {

// The receipt of a number: its lines paid by the patient of its newest line (the number is given twice).
inline const QString kReceipt =
    detail::asHeld(QStringLiteral("a.Ornumber")) + QStringLiteral(" AND ") + detail::newestPayerOf(QStringLiteral("a"));

// What a receipt paid of each medicine or supply (not revoked by the cashier): the item, its department,
// the patient, the quantity (none stored is 1), the amount and when it was paid; of every item, or of one.
// A void and the line it cancels, an adjustment and a line of no quantity are not counted: they moved no stock;
// a line voided in part counts what is left of it.
inline const QString kItem = detail::held(QStringLiteral("a.ItemID"));
inline const QString kStockPaidHead =
    QStringLiteral("SELECT %1, MAX(%2) AS RevenueID, MAX(%3) AS HospNum, MAX(%4) AS IdNum, SUM(%5) AS Paid, SUM(%6) "
                   "AS Amount, MAX(a.ORDate) AS ORDate FROM BILLING..tbCashAssessment a WHERE ")
        .arg(kItem, detail::held(QStringLiteral("a.RevenueID")), detail::shown(QStringLiteral("a.HospNum")),
             detail::shown(QStringLiteral("a.IdNum")), detail::paidQuantity(QStringLiteral("a")),
             detail::paidAmount(QStringLiteral("a")));
inline const QString kStockPaidTail = QStringLiteral(" AND ") + detail::notRevoked(QStringLiteral("a")) +
                                      QStringLiteral(" AND ") + detail::held(QStringLiteral("a.RevenueID")) +
                                      QStringLiteral(" NOT IN ('PA', 'MD') AND ") +
                                      detail::paidLineOffered(QStringLiteral("a"));
inline const QString kStockPaidGroup = QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(kItem);
inline const db::Query StockPaid{QStringLiteral("cashier: a receipt's medicines and supplies paid"),
                                 kStockPaidHead + kReceipt + kStockPaidTail + kStockPaidGroup,
                                 {QStringLiteral("OR-778830"), QStringLiteral("OR-778830")}};
inline const db::Query ItemPaid{QStringLiteral("cashier: a receipt's medicine paid"),
                                kStockPaidHead + kReceipt + kStockPaidTail + QStringLiteral(" AND ") +
                                    detail::sameHeld(QStringLiteral("a.ItemID")) + kStockPaidGroup,
                                {QStringLiteral("OR-778830"), QStringLiteral("OR-778830"), QStringLiteral("10001")}};

// A receipt's paid lines of an item that a revoked request let go and no request that stands holds again:
// the cashier has them back.
inline const db::Query ItemLetGo{
    QStringLiteral("cashier: a receipt's medicine let go by revoked requests"),
    QStringLiteral("SELECT COALESCE(SUM(") + detail::paidQuantity(QStringLiteral("a")) +
        QStringLiteral("), 0) FROM BILLING..tbCashAssessment a WHERE ") +
        kReceipt + QStringLiteral(" AND ") + detail::sameHeld(QStringLiteral("a.ItemID")) + QStringLiteral(" AND ") +
        detail::notRevoked(QStringLiteral("a")) + QStringLiteral(" AND ") +
        detail::paidLineOffered(QStringLiteral("a")) +
        QStringLiteral(" AND (SELECT "
                       "COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster pm WHERE pm.AssessID = a.AssessID AND "
                       "pm.RequestStatus = 'R') > 0 AND (SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster pm WHERE "
                       "pm.AssessID = a.AssessID AND COALESCE(pm.RequestStatus, '') <> 'R') = 0"),
    {QStringLiteral("OR-778830"), QStringLiteral("OR-778830"), QStringLiteral("10001")}};

// The revoked quantity of a receipt's requests of an item that named no paid line (made before requests
// named their lines). The requests are found by the receipt: a status in the condition let the engine seek
// every revoked request of the hospital instead.
inline const db::Query ItemRevokedUnnamed{
    QStringLiteral("cashier: a receipt's medicine revoked before requests named their lines"),
    QStringLiteral("SELECT COALESCE(SUM(CASE WHEN RequestStatus = 'R' AND AssessID IS NULL THEN Quantity ELSE 0 END), "
                   "0) FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ? AND ItemID = ? AND ") +
        detail::asHeld(QStringLiteral("HospNum")),
    {QStringLiteral("OR-778830"), QStringLiteral("10001"), QStringLiteral("100111")}};

// What the stock card holds of an item under a receipt, whoever posted it, the item's code however written.
inline const db::Query ItemOnCard{QStringLiteral("cashier: a receipt's medicine on the stock card"),
                                  QStringLiteral("SELECT COALESCE(SUM(Quantity), 0) FROM INVENTORY..tbStockCard "
                                                 "WHERE RefNum = ? AND ") +
                                      detail::sameHeld(QStringLiteral("ItemID")) + QStringLiteral(" AND ") +
                                      detail::asHeld(QStringLiteral("HospNum")),
                                  {QStringLiteral("OR-778830"), QStringLiteral("10001"), QStringLiteral("100111")}};

// The location and inventory of a department.
inline const db::Query DepartmentStock{
    QStringLiteral("cashier: the stock of a department"),
    QStringLiteral("SELECT LocationID, InvCode FROM BUILD_FILE..tbCoRevenueCode WHERE RevenueID = ?"),
    {QStringLiteral("PH")}};

// The paid lines of a receipt (not revoked) that no request names, in the order paid.
inline const db::Query LinesNamedByNone{
    QStringLiteral("upgrade: a receipt's paid lines no request names"),
    QStringLiteral("SELECT a.AssessID, a.ItemID FROM BILLING..tbCashAssessment a WHERE ") +
        detail::asHeld(QStringLiteral("a.Ornumber")) + QStringLiteral(" AND ") +
        detail::notRevoked(QStringLiteral("a")) + QStringLiteral(" AND ") +
        detail::paidLineOffered(QStringLiteral("a")) +
        QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM CLINICAL_AREA..tbPulmoMaster pm WHERE pm.AssessID = a.AssessID) "
                       "ORDER BY a.AssessID"),
    {QStringLiteral("OR-778830")}};
// The requests of a receipt that name no paid line, in the order made.
inline const db::Query RequestsNamingNone{
    QStringLiteral("upgrade: a receipt's requests that name no paid line"),
    QStringLiteral("SELECT RequestNum, ItemID FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ? AND AssessID IS NULL "
                   "ORDER BY RequestNum"),
    {QStringLiteral("OR-778830")}};
inline const db::Query RequestNamesLine{
    QStringLiteral("upgrade: a request names its paid line"),
    QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET AssessID = ? WHERE RequestNum = ?"),
    {qint64(999999999), qint64(5001)}};

// A part of the receipts, in the order of their numbers, from the start of the receipts' range ("OR…"; the
// first part) or after the last one done: those paid with a medicine or supply, and those requested.
inline const QString kUpperBound = QStringLiteral("OR") + QString::fromUcs4(U"\U0010FFFF");
inline QString receiptsPaidWithStock(int part, bool after) {
    return QStringLiteral("SELECT TOP %1 a.Ornumber FROM BILLING..tbCashAssessment a WHERE a.Ornumber %2 ? AND "
                          "a.Ornumber < ? AND %3 NOT IN ('PA', 'MD') AND %4 GROUP BY a.Ornumber ORDER BY a.Ornumber")
        .arg(part)
        .arg(after ? QStringLiteral(">") : QStringLiteral(">="), detail::held(QStringLiteral("a.RevenueID")),
             detail::notRevoked(QStringLiteral("a")));
}
inline QString receiptsRequested(int part, bool after) {
    return QStringLiteral("SELECT TOP %1 RefNum FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum %2 ? AND RefNum < ? "
                          "GROUP BY RefNum ORDER BY RefNum")
        .arg(part)
        .arg(after ? QStringLiteral(">") : QStringLiteral(">="));
}
constexpr int kReceiptsAPart = 500;

inline db::Queries all() {
    db::Queries out{StockPaid,       ItemPaid,         ItemLetGo,          ItemRevokedUnnamed, ItemOnCard,
                    DepartmentStock, LinesNamedByNone, RequestsNamingNone, RequestNamesLine};
    for (const bool after : {false, true}) {
        const QVariantList from{after ? QStringLiteral("OR-778812") : QStringLiteral("OR"), kUpperBound};
        out << db::Query{QStringLiteral("upgrade: a part of the receipts paid with stock%1")
                             .arg(after ? QStringLiteral(", resumed") : QString()),
                         receiptsPaidWithStock(kReceiptsAPart, after), from}
            << db::Query{QStringLiteral("upgrade: a part of the receipts requested%1")
                             .arg(after ? QStringLiteral(", resumed") : QString()),
                         receiptsRequested(kReceiptsAPart, after), from};
    }
    return out;
}

} // namespace hospitaldb::paidlinequeries
