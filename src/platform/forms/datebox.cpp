#include "platform/forms/datebox.h"

#include "platform/forms/msgbox.h"

#include <QAction>
#include <QCalendarWidget>
#include <QStyle>

namespace forms {

namespace {
const QString kFormat = QStringLiteral("MM/dd/yyyy");
}

DateBox::DateBox(QWidget* parent) : QLineEdit(parent) {
    setInputMask(QStringLiteral("99/99/9999"));
    setToolTip(QStringLiteral("mm/dd/yyyy"));
    QAction* pick = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    pick->setToolTip(QStringLiteral("Calendar"));
    connect(pick, &QAction::triggered, this, &DateBox::pickFromCalendar);
}

QDate DateBox::date() const {
    return QDate::fromString(text(), kFormat);
}

void DateBox::setDate(const QDate& date) {
    setText(date.toString(kFormat));
}

void DateBox::pickFromCalendar() {
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setWindowFlags(Qt::Popup);
        connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate& picked) {
            setDate(picked);
            m_calendar->hide();
            setFocus();
        });
    }
    if (holdsDate())
        m_calendar->setSelectedDate(date());
    m_calendar->move(mapToGlobal(rect().bottomLeft()));
    m_calendar->show();
}

QString notADateText(const QString& typed, const QString& what) {
    return QStringLiteral("%1 is not a date. Please type %2 as mm/dd/yyyy.").arg(typed, what);
}

bool datesHeld(const QList<std::pair<DateBox*, QString>>& boxes, const QString& title) {
    for (const auto& [box, what] : boxes) {
        if (box->holdsDate())
            continue;
        msgBox(notADateText(box->text(), what), Buttons::Ok, Icon::Exclamation, title);
        box->setFocus();
        return false;
    }
    return true;
}

} // namespace forms
