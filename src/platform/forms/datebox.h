#pragma once

#include <QDate>
#include <QDateTime>
#include <QLineEdit>

class QCalendarWidget;

namespace forms {

// A date typed as mm/dd/yyyy digits, kept exactly as typed: the box never turns a date that does not exist
// into another one (February 30 stays 02/30/2026 for the window to refuse), unlike a date spin box, which
// carries a day it cannot hold into the next field. A button at its end opens a calendar to pick from.
class DateBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

    // The date the box holds; invalid while its text is no date (a day the month does not have, month 13,
    // a field left blank).
    QDate date() const;
    void setDate(const QDate& date);
    // Whether the text is a whole date that exists.
    bool holdsDate() const { return date().isValid(); }

    // Wide enough for a whole date beside the calendar button.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    void pickFromCalendar();

    QCalendarWidget* m_calendar = nullptr;
};

// The refusal of a typed date that does not exist, naming it as typed: "02/30/2026 is not a date. Please
// type the start date as mm/dd/yyyy." (`what` is "the start date").
QString notADateText(const QString& typed, const QString& what);

// Whether every box holds a date. The first that does not is refused with its words (the exclamation icon,
// the window's `title`) and takes the focus, keeping what was typed.
bool datesHeld(const QList<std::pair<DateBox*, QString>>& boxes, const QString& title);

// A date and time, or a time alone, typed in the digits of its display format (as "MM/dd/yyyy hh:mm AP" or
// "hh:mm:ss AP") and kept exactly as typed: 02/30/2026 or 25:70 stay in the box for the window to refuse,
// where a date-time spin box carries a day or an hour it cannot hold into the next field. With a date in
// its format a button at its end opens a calendar, the picked day keeping the time typed.
class DateTimeBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DateTimeBox(QWidget* parent = nullptr);

    // The format shown and read; the box takes its digits, and AM or PM where it has "AP".
    void setDisplayFormat(const QString& format);
    QString displayFormat() const { return m_format; }
    // The date and time the box holds; invalid while its text is none (a blank box too, or an hour 00 where
    // the format has AM or PM).
    QDateTime dateTime() const;
    // An invalid value blanks the box.
    void setDateTime(const QDateTime& value);
    // The time of a time-only box; invalid while its text is no time.
    QTime time() const;
    void setTime(const QTime& value);
    // Whether the box may be left blank (a time not known yet).
    void setBlankAllowed(bool allowed) { m_blankAllowed = allowed; }
    bool isBlank() const;
    // Whether the box holds what its format asks for, or is blank where that is allowed.
    bool holdsValue() const;
    // "the date and time" or "the time", and the pattern to type, for a refusal.
    QString refusalText(const QString& what) const;

    // Wide enough for the longest text of its format beside the calendar button.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    bool timeOnly() const;
    void pickFromCalendar();

    QString m_format;
    bool m_blankAllowed = false;
    QAction* m_pick = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};

// Whether every box holds its date and time; the first that does not is refused as datesHeld does:
// "02/30/2026 10:30 AM is not a date and time. Please type the result date as mm/dd/yyyy hh:mm AM/PM."
bool dateTimesHeld(const QList<std::pair<DateTimeBox*, QString>>& boxes, const QString& title);

} // namespace forms
