#pragma once

#include <QDate>

// The holiday state of the day a line is charged on. The session's IsHolidayToday, HolidayName and
// HolidayGreeting describe the server's day they were read on; a session that runs past midnight reads them
// again for the new day, so that the holiday rate follows the day a line is priced and saved on, not the
// day the program was started on.
namespace modMain {

// Whether the server's day is a holiday now: the session's holiday state, read again (through
// CheckHolidayToday) when the server's day is not the one it was read on. Throws db::DbError.
bool IsHolidayNow();

// The server's day the session's holiday state was read on; a null date before it was read.
QDate& HolidayStateDay();

} // namespace modMain
