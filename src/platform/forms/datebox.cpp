#include "platform/forms/datebox.h"

#include "platform/forms/clock.h"
#include "platform/forms/msgbox.h"

#include <QAction>
#include <QCalendarWidget>
#include <QStyle>

#include <functional>

namespace forms {

namespace {
const QString kFormat = QStringLiteral("MM/dd/yyyy");

// The pattern to type for a display format: "MM/dd/yyyy hh:mm AP" is typed as "mm/dd/yyyy hh:mm AM/PM".
QString hintOf(QString format) {
    return format.replace(QStringLiteral("MM"), QStringLiteral("mm")).replace(QStringLiteral("AP"), QStringLiteral("AM/PM"));
}

// The calendar under a box, made at its first opening: it opens on the day the box holds (at this month when
// it holds none) and hands the day clicked to `take`, then gives the keyboard back to the box.
void popUpCalendar(QLineEdit* box, QCalendarWidget*& calendar, const QDate& held,
                   const std::function<void(const QDate&)>& take) {
    if (!calendar) {
        calendar = new QCalendarWidget(box);
        calendar->setWindowFlags(Qt::Popup);
        QCalendarWidget* made = calendar;
        QObject::connect(made, &QCalendarWidget::clicked, box, [box, made, take](const QDate& picked) {
            take(picked);
            made->hide();
            box->setFocus();
        });
    }
    // A box without a day opens the calendar at this month, not at the calendar's own first day.
    if (held.isValid()) {
        calendar->setSelectedDate(held);
    } else {
        const QDate today = Clock::today();
        calendar->setCurrentPage(today.year(), today.month());
    }
    calendar->move(box->mapToGlobal(box->rect().bottomLeft()));
    calendar->show();
}

// The first box of `boxes` whose text is no value is said, with what it should hold, and takes the focus.
template <typename Box, typename Held, typename Refusal>
bool allHeld(const QList<std::pair<Box*, QString>>& boxes, const QString& title, Held held, Refusal refusal) {
    for (const auto& [box, what] : boxes) {
        if (held(*box))
            continue;
        msgBox(refusal(*box, what), Buttons::Ok, Icon::Exclamation, title);
        box->setFocus();
        return false;
    }
    return true;
}
// The least width a box needs to show the longest text of `format` whole: the text with every field at its
// widest digits and the wider of AM and PM, two pixels either side inside the frame, and the calendar button
// at the end, where it shows, with the gap the box keeps before it (a small icon, its 6-pixel pad and a
// 3-pixel margin).
int widthFor(const QLineEdit* box, const QString& format) {
    const QFontMetrics fm = box->fontMetrics();
    int digit = 0;
    for (char d = '0'; d <= '9'; ++d)
        digit = qMax(digit, fm.horizontalAdvance(QLatin1Char(d)));
    int text = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format.mid(i, 2) == QStringLiteral("AP")) {
            text += qMax(fm.horizontalAdvance(QStringLiteral("AM")), fm.horizontalAdvance(QStringLiteral("PM")));
            ++i;
        } else {
            const QChar c = format.at(i);
            text += c.isLetter() ? digit : fm.horizontalAdvance(c);
        }
    }
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
    int button = 0;
    for (const QAction* a : box->actions())
        button += a->isVisible() ? box->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, box) + 6 + 3 : 0;
    const QMargins margins = box->textMargins();
    return text + 4 + 2 * frame + margins.left() + margins.right() + button;
}

// Whether the hour of `text` is one of `format`: a twelve-hour clock's hours are 01 to 12, and the 00 a
// reading would take for 12 is no hour typed there (digits typed on past the date land in the hour).
bool hourOfFormat(const QString& text, const QString& format) {
    if (!format.contains(QStringLiteral("AP")))
        return true;
    const qsizetype at = format.indexOf(QStringLiteral("hh"));
    return at < 0 || text.mid(at, 2) != QStringLiteral("00");
}

QSize widened(QSize hint, const QLineEdit* box, const QString& format) {
    hint.setWidth(qMax(hint.width(), widthFor(box, format)));
    return hint;
}

} // namespace

QSize DateBox::sizeHint() const {
    return widened(QLineEdit::sizeHint(), this, kFormat);
}

QSize DateBox::minimumSizeHint() const {
    return widened(QLineEdit::minimumSizeHint(), this, kFormat);
}

QSize DateTimeBox::sizeHint() const {
    return widened(QLineEdit::sizeHint(), this, m_format);
}

QSize DateTimeBox::minimumSizeHint() const {
    return widened(QLineEdit::minimumSizeHint(), this, m_format);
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
    popUpCalendar(this, m_calendar, date(), [this](const QDate& picked) { setDate(picked); });
}

QString notADateText(const QString& typed, const QString& what) {
    return QStringLiteral("%1 is not a date. Please type %2 as mm/dd/yyyy.").arg(typed, what);
}

bool datesHeld(const QList<std::pair<DateBox*, QString>>& boxes, const QString& title) {
    return allHeld(
        boxes, title, [](const DateBox& box) { return box.holdsDate(); },
        [](const DateBox& box, const QString& what) { return notADateText(box.text(), what); });
}

DateTimeBox::DateTimeBox(QWidget* parent) : QLineEdit(parent) {
    m_pick = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    m_pick->setToolTip(QStringLiteral("Calendar"));
    connect(m_pick, &QAction::triggered, this, &DateTimeBox::pickFromCalendar);
    setDisplayFormat(QStringLiteral("MM/dd/yyyy hh:mm AP"));
}

void DateTimeBox::setDisplayFormat(const QString& format) {
    m_format = format;
    // Every field of the format is typed as digits, AM or PM as two capitals.
    QString mask;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (format.mid(i, 2) == QStringLiteral("AP")) {
            mask += QStringLiteral(">AA!");
            ++i;
        } else if (QStringLiteral("Mdyhms").contains(c)) {
            mask += u'9';
        } else {
            mask += u'\\';
            mask += c;
        }
    }
    setInputMask(mask);
    setToolTip(hintOf(format));
    m_pick->setVisible(!timeOnly());
    updateGeometry();
}

bool DateTimeBox::timeOnly() const {
    return !m_format.contains(u'y');
}

QDateTime DateTimeBox::dateTime() const {
    if (!hourOfFormat(text(), m_format))
        return {};
    return QDateTime::fromString(text(), m_format);
}

void DateTimeBox::setDateTime(const QDateTime& value) {
    if (value.isValid())
        setText(value.toString(m_format));
    else
        clear();
}

QTime DateTimeBox::time() const {
    if (!hourOfFormat(text(), m_format))
        return {};
    return QTime::fromString(text(), m_format);
}

void DateTimeBox::setTime(const QTime& value) {
    if (value.isValid())
        setText(value.toString(m_format));
    else
        clear();
}

bool DateTimeBox::isBlank() const {
    for (const QChar c : text())
        if (c.isLetterOrNumber())
            return false;
    return true;
}

bool DateTimeBox::holdsValue() const {
    if (m_blankAllowed && isBlank())
        return true;
    return timeOnly() ? time().isValid() : dateTime().isValid();
}

QString DateTimeBox::refusalText(const QString& what) const {
    return QStringLiteral("%1 is not a %2. Please type %3 as %4.")
        .arg(text(), timeOnly() ? QStringLiteral("time") : QStringLiteral("date and time"), what, hintOf(m_format));
}

void DateTimeBox::pickFromCalendar() {
    // A day picked keeps the time typed beside it.
    popUpCalendar(this, m_calendar, dateTime().date(), [this](const QDate& picked) {
        const QDateTime held = dateTime();
        setDateTime(QDateTime(picked, held.isValid() ? held.time() : QTime(0, 0)));
    });
}

bool dateTimesHeld(const QList<std::pair<DateTimeBox*, QString>>& boxes, const QString& title) {
    return allHeld(
        boxes, title, [](const DateTimeBox& box) { return box.holdsValue(); },
        [](const DateTimeBox& box, const QString& what) { return box.refusalText(what); });
}

} // namespace forms
