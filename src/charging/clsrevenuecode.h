#pragma once

#include "platform/db/connection.h"

#include <QHash>
#include <QString>
#include <optional>

// A department (revenue) code as the revenue table describes it.
struct RevenueCodeRow {
    QString RevenueID;
    QString Revenue;   // the department's name
    QString WithItems; // "Y": the department carries coded items
    bool SearchInventory = false;
    QString LocationID;    // inventory location, set for medicine and supply departments
    QString InventoryCode; // the department's inventory code
};

// Checks a department code typed on a charge line and holds the department it names. One shared instance,
// RevenueCodeObj(); each successful check replaces what it holds, a failed one leaves it.
class clsRevenueCode {
public:
    // True when the code names exactly one department, or when the user picks one in the code picker among
    // the departments that match it in part (the accepted code is then RevenueID(), not `code`); a code that
    // matches none says "Item does not exists.". Runs on the shared connection and may open the picker, so
    // it is never called while a save's transaction is open. Throws db::DbError.
    bool ValidateRevenue(const QString& code);

    QString RevenueID() const { return m_row.RevenueID; }
    QString Revenue() const { return m_row.Revenue; }
    QString WithItems() const { return m_row.WithItems; }
    bool SearchInventory() const { return m_row.SearchInventory; }
    QString LocationID() const { return m_row.LocationID; }
    QString InventoryCode() const { return m_row.InventoryCode; }
    const RevenueCodeRow& row() const { return m_row; }

private:
    RevenueCodeRow m_row;
};

clsRevenueCode& RevenueCodeObj();

namespace charging {

// The department a code names exactly, without any window: no value when no department, or more than one,
// has that code. Throws db::DbError.
std::optional<RevenueCodeRow> exactRevenueCode(db::Connection& connection, const QString& code);

// The departments several codes name exactly, each code as exactRevenueCode reads it, in one statement.
// Throws db::DbError.
QHash<QString, std::optional<RevenueCodeRow>> exactRevenueCodes(db::Connection& connection, const QStringList& codes);

} // namespace charging
