#pragma once

#include <QString>
#include <functional>

namespace db {
class Connection;
}

// Charge-slip and pricing routines of the older entry windows and the charge-slip settings. Each runs on
// the shared connection and throws db::DbError when its statement fails.
namespace modStoredProcs {

// Empties the charge-slip print work table.
void ClearChargeSlipWorkTable();
// The next number of the second charge-slip counter as "C" number "R"; the counter is advanced in the
// same step (inside the caller's transaction when one is open), so no two workstations draw one number.
QString NextOutPatientChargeSlip();
// The same on the given connection (a save's own, inside its transaction).
QString NextOutPatientChargeSlip(db::Connection& connection);
// True when the other revenue's FixRate is exactly "Y".
bool IsFixRateRevenue(const QString& otherRevenueId);
// The room's class letter, "" for an unknown room.
QString GetRoomClass(const QString& roomId);
// The professional fee of a laser exam ("LR") for a class letter: B to E their own fee, any other letter
// the class A fee; 0 for another revenue, an unknown exam or an empty fee.
double GetLaserProfFee(const QString& revenue, const QString& examCode, const QString& classLetter);
// Warns ("WARNING!") when the patient was already charged with the item; never stops the caller.
void WarnIfAlreadyCharged(const QString& idNum, const QString& department, const QString& itemCode,
                          const QString& itemName);
// Shows the second counter's next number on the main window.
void RefreshNextChargeSlipLabel();
// The main window provides where that number shows.
void setNextChargeSlipDisplay(std::function<void(const QString&)> display);

} // namespace modStoredProcs
