#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// Date and time texts as the windows show and send them. The workstation's general and short date are
// fixed here to the mm/dd/yyyy forms; AM/PM is always English whatever the locale.
namespace compat {

// Format patterns the windows use: "mm/dd/yyyy", "hh:mmAM/PM", "hh:mm AMPM", "mm/dd/yyyy hh:mm:ss AMPM"
// (and its "AM/PM" spelling), "yyyy.MM.dd.hh.mm.ss", "MM/dd/yyyy hh:mm", "mmmm dd, yyyy", "yyyy-mm-dd".
// Unknown patterns fall back to the general date.
QString formatDate(const QDateTime& value, const QString& pattern);
QString formatDate(const QDate& value, const QString& pattern);
QString formatDate(const QDate& date, const QTime& time, const QString& pattern);

// The general date: "12/31/2026 1:05:09 PM"; the date alone when the time is midnight.
QString generalDate(const QDateTime& value);
// The short date: "12/31/2026".
QString shortDate(const QDate& value);

// The form every date is sent in as text: "12/31/2026 01:05:09 PM".
QString toHospitalText(const QDateTime& value);
// The form the stand-in database stores: "2026-12-31 13:05:09" (and "2026-12-31" for a date).
QString toIso(const QDateTime& value);
QString toIso(const QDate& value);

// Reads any of the texts above (hospital, general, short or ISO form); no value when it is not a date.
std::optional<QDateTime> parseDateTime(const QString& text);

// The date and the time of day of such a text, without making a QDateTime: where only the fields are
// wanted (a report formatting thousands of dates), the local-time reckoning of a QDateTime costs more
// than reading the text.
struct DateParts {
    QDate date;
    QTime time;
};
std::optional<DateParts> parseDateParts(const QString& text);

// IsDate.
bool isDate(const QString& text);

// The year a date typed with a year of one or two digits is read as (30 to 99 in the 1900s, 0 to 29 in the
// 2000s); none for a year of four digits, or a text that is no date.
std::optional<int> shortYearReadAs(const QString& text);

// Completed years between a birth date and a day (born 31 Dec 2000: 0 on 1 Jan 2001, 1 on 31 Dec 2001).
int ageInYears(const QDate& birth, const QDate& on);

} // namespace compat
