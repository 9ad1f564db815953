-- The hospital's holidays: one row per day, found by the day's date (ISO text).
CREATE TABLE IF NOT EXISTS BUILD_FILE..tbcoHoliday (
    HolidayDate TEXT COLLATE NOCASE PRIMARY KEY,
    HolidayName TEXT COLLATE NOCASE,
    HolidayGreeting TEXT COLLATE NOCASE
);
