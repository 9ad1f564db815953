#pragma once

#include "platform/db/connection.h"

#include <QString>
#include <QVariant>
#include <memory>

namespace Zembrak {

class clsDrug;

// What the found item costs and what is left of it.
struct clsInvent {
    double SellingPriceIn = 0;  // in-patient selling price
    double SellingPriceOut = 0; // out-patient selling price
    double StockOnHand = 0;     // at the location searched (everywhere when none was given)
};

// The Drug object's generic look-up: an item that the inventory sells under its generic name.
class clsGeneric {
public:
    explicit clsGeneric(const clsDrug& owner) : m_owner(owner) {}
    // True when the code is an active item sold under its generic name (stocked at the location when one is
    // given); the names below then describe it until the next search that finds one.
    bool Search(const QString& code, const QString& location = QString());
    QString GenericName() const { return m_name; }
    QString ClassificationName() const { return m_classification; }

private:
    const clsDrug& m_owner;
    QString m_name;
    QString m_classification;
};

// The component's Drug object: one medicine or supply of the inventory's master file.
class clsDrugItem {
public:
    explicit clsDrugItem(const clsDrug& owner) : m_owner(owner), m_generic(owner) {}
    clsGeneric& generic() { return m_generic; }

    // Finds the item of the code. With a location the item must be stocked there. With an admission or
    // visit number as the fourth value (the third is left out) the item is sold at its socialized price
    // where it has one. True when found; the code becomes the item's code as the master file writes it,
    // and the members below describe the item until the next search that finds one.
    bool SearchDrug(QString& code, const QString& location = QString(), const QVariant& unused = QVariant(),
                    const QString& idNum = QString());

    QString DrugCode() const { return m_code; }
    QString DrugName() const { return m_name; }
    // True when the item is inactive.
    bool Status() const { return m_inactive; }
    const clsInvent& Invent() const { return m_invent; }

private:
    const clsDrug& m_owner;
    clsGeneric m_generic;
    QString m_code;
    QString m_name;
    bool m_inactive = false;
    clsInvent m_invent;
};

// One movement of the stock card, the component's 22 values in the order it takes them. Values 19 to 21
// are left out: the component puts its own defaults there.
struct StockCardValues {
    QString HospNum;       // 1
    QString IdNum;         // 2
    QString ItemCode;      // 3
    QString TransDate;     // 4, "MM/dd/yyyy hh:mm" on the 24-hour clock
    QString ChargeSlip;    // 5
    double Quantity = 0;   // 6, negative returns the item to stock
    qint16 Returned = 0;   // 7
    double Amount = 0;     // 8
    QString UserID;        // 9
    QString Dosage;        // 10
    QString Remarks;       // 11
    QString LocationID;    // 12
    QString StationID;     // 13
    QString RoomID;        // 14
    qint16 Discount = 0;   // 15
    QString InventoryCode; // 16
    QString RevenueID;     // 17
    QString Reference;     // 18
    QString TransType;     // 22

    // The 22 values in order, the three left out as nulls.
    QVariantList inOrder() const;
};

// The procedure behind AppendStockCard.
inline const QString kAppendStockCard = QStringLiteral("INVENTORY..sp_AppendStockCard");

// The drug component; the main window connects it.
class clsDrug {
public:
    clsDrug() = default;
    clsDrug(const clsDrug&) = delete;
    clsDrug& operator=(const clsDrug&) = delete;

    // True when the component can work on the connection (it keeps it).
    bool InitConnect(std::shared_ptr<db::Connection> c);
    std::shared_ptr<db::Connection> connection;

    clsDrugItem& Drug() { return m_drug; }

    // Posts one movement to the stock card on the component's connection, inside whatever transaction is
    // open there. Throws db::DbError (a component without a connection included).
    void AppendStockCard(const StockCardValues& values);
    // Posts several movements, in order, as one step: written together, with the effect of one call each.
    void AppendStockCards(const QList<StockCardValues>& values);

private:
    clsDrugItem m_drug{*this};
};

} // namespace Zembrak
