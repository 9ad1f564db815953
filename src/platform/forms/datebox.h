#pragma once

#include <QDate>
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

} // namespace forms
