#pragma once

#include <QString>

// The routines of the program's main module that every window shares.
namespace modMain {

// Today's holiday: sets IsHolidayToday, HolidayName and HolidayGreeting when today is one and returns
// IsHolidayToday. Throws db::DbError.
bool CheckHolidayToday();

// The completed years between the date in Text and today (0 when Text is no date).
qint16 GetAgeInYears(const QString& text);

} // namespace modMain
