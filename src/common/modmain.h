#pragma once

#include "platform/db/recordset.h"

#include <QDateTime>
#include <QString>

namespace db {
class Connection;
}

// The routines of the program's main module that every window shares. The database ones run on the
// current user's connection and throw db::DbError when a statement fails.
namespace modMain {

// Today's holiday: sets IsHolidayToday, HolidayName and HolidayGreeting when today is one and returns
// IsHolidayToday. Throws db::DbError.
bool CheckHolidayToday();
// Today's holiday as a connection reads it: a row with HolidayName and HolidayGreeting, none when today is
// no holiday. Throws db::DbError.
db::Recordset HolidayToday(db::Connection& connection);

// The greeting of today's holiday ("Today is " and its name and "." when it has no greeting of its own),
// "Today is Sunday." on a Sunday that is no holiday, otherwise "".
QString GetHolidayGreeting();

// The server's clock, and whether its day is a Sunday.
QDateTime ServerNow();

// The database server's clock on a connection (a save reads it once, inside its transaction). Throws
// db::DbError.
QDateTime GetServerDate(db::Connection& connection);

// Reads the server's clock on the current user's connection into the session's ServerDateValue.
void GetServerDate();
bool IsSunday();

// StockCardRevenueCS and StockCardRevenuePH: the active departments whose lines are supplies and
// medicines, "" when none is set up (supplies first).
void LoadStockCardRevenueIDs();

// The duplicate-request checks of the pharmacy and supply entry (RequestKind "PH" or "CS"), each of
// IdNum, ItemCode and RequestKind trimmed. CheckExamAlreadyRequested shows when the item was requested and
// answers True when it is still pending; CheckExamPostedToday asks whether to repeat an item processed
// today and answers True (do not add it) when the user says No. Callers ask the first before the second.
bool CheckExamAlreadyRequested(const QString& IdNum, const QString& ItemCode, const QString& RequestKind);
bool CheckExamPostedToday(const QString& IdNum, const QString& ItemCode, const QString& RequestKind);

// The completed years between the date in Text and today (0 when Text is no date).
qint16 GetAgeInYears(const QString& text);

} // namespace modMain
