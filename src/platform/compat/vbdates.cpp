/*
 * Turns dates and times into the windows' texts and reads such texts back. formatDate compares the
 * trimmed pattern against a fixed list, mostly ignoring case, and falls back to the general date.
 * Every reader first tries readStoredForm, which checks the stored ISO forms character by
 * character. parseDateTime then tries QDateTime::fromString with the ISO patterns and finally
 * reads m/d/y with an optional 12- or 24-hour time. shortYearReadAs and isDate reuse
 * parseDateTime, so all three agree on what counts as a date.
 */
#include "platform/compat/vbdates.h"

#include <QLocale>
#include <QStringList>

namespace compat {

namespace {

// Hours 0 to 11 are AM and 12 to 23 are PM, always in English.
QString ampm(const QTime& t) {
    return t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
}

// Hour 0 shows as 12 and hour 13 as 1.
int hour12(const QTime& t) {
    const int h = t.hour() % 12;
    return h == 0 ? 12 : h;
}

// 5 gives "05"; a value of three digits or more is kept whole.
QString two(int v) {
    return QString::number(v).rightJustified(2, u'0');
}

} // namespace

QString formatDate(const QDateTime& value, const QString& pattern) {
    return formatDate(value.date(), value.time(), pattern);
}

// Only these two patterns are compared with case kept, because in them "MM" is the month and "mm"
// the minute, and their "hh" writes the 24-hour clock; any other casing of them falls to the
// general date.
QString formatDate(const QDate& d, const QTime& t, const QString& pattern) {
    const QString p = pattern.trimmed();
    const QString lower = p.toLower();
    if (lower == u"mm/dd/yyyy")
        return shortDate(d);
    if (lower == u"hh:mmam/pm")
        return two(hour12(t)) + u':' + two(t.minute()) + ampm(t);
    if (lower == u"hh:mm ampm")
        return two(hour12(t)) + u':' + two(t.minute()) + u' ' + ampm(t);
    if (lower == u"mm/dd/yyyy hh:mm:ss ampm" || lower == u"mm/dd/yyyy hh:mm:ss am/pm")
        return toHospitalText(QDateTime(d, t));
    if (p == u"yyyy.MM.dd.hh.mm.ss")
        return QString::number(d.year()) + u'.' + two(d.month()) + u'.' + two(d.day()) + u'.' + two(t.hour()) + u'.' +
               two(t.minute()) + u'.' + two(t.second());
    if (p == u"MM/dd/yyyy hh:mm")
        return shortDate(d) + u' ' + two(t.hour()) + u':' + two(t.minute());
    // The C locale keeps the month name English whatever the workstation's locale; the day is
    // padded to two digits.
    if (lower == u"mmmm dd, yyyy")
        return QLocale::c().monthName(d.month()) + u' ' + two(d.day()) + QStringLiteral(", ") +
               QString::number(d.year());
    if (lower == u"yyyy-mm-dd")
        return toIso(d);
    return generalDate(QDateTime(d, t));
}

QString formatDate(const QDate& value, const QString& pattern) {
    // Midnight, so the general-date fallback writes the date alone.
    return formatDate(QDateTime(value, QTime(0, 0)), pattern);
}

QString generalDate(const QDateTime& value) {
    const QTime t = value.time();
    QString out = shortDate(value.date());
    // The time part is left out only at exactly 00:00:00, so that time and a date with no time
    // give the same text; the hour here is not padded.
    if (t != QTime(0, 0)) {
        out += u' ' + QString::number(hour12(t)) + u':' + two(t.minute()) + u':' + two(t.second()) + u' ' + ampm(t);
    }
    return out;
}

QString shortDate(const QDate& value) {
    // The year is padded to four digits: year 5 writes "0005".
    return two(value.month()) + u'/' + two(value.day()) + u'/' + QString::number(value.year()).rightJustified(4, u'0');
}

QString toHospitalText(const QDateTime& value) {
    const QTime t = value.time();
    return shortDate(value.date()) + u' ' + two(hour12(t)) + u':' + two(t.minute()) + u':' + two(t.second()) + u' ' +
           ampm(t);
}

QString toIso(const QDateTime& value) {
    // HH is the 24-hour clock, so 1 PM is stored as 13.
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString toIso(const QDate& value) {
    return value.toString(QStringLiteral("yyyy-MM-dd"));
}

namespace {

// A year typed with one or two digits: 30 to 99 are the 1900s, 0 to 29 the 2000s.
int shortYear(int year) {
    // 29 gives 2029 and 30 gives 1930.
    return year + (year < 30 ? 2000 : 1900);
}

// The stored forms ("yyyy-MM-dd", with " HH:mm", ":ss" and ".zzz" after it, or "T" before the time) read
// by position. Nearly every date a list or report reads is in one of them, and trying the format patterns
// in turn cost more than all the rest of a report's layout. Anything else goes to the general reading.
std::optional<DateParts> readStoredForm(QStringView s) {
    const qsizetype n = s.size();
    // 10 is the date alone, 16 adds " HH:mm", 19 adds ":ss" and 23 adds ".zzz"; any other length,
    // including text with blanks around it, goes to the general reading.
    if (n != 10 && n != 16 && n != 19 && n != 23)
        return std::nullopt;
    bool ok = true;
    // A non-digit clears ok but reading carries on; the caller checks ok before it trusts the
    // value.
    auto number = [&](qsizetype at, int count) {
        int v = 0;
        for (qsizetype i = at; i < at + count; ++i) {
            const char16_t c = s[i].unicode();
            if (c < u'0' || c > u'9')
                ok = false;
            v = v * 10 + (c - u'0');
        }
        return v;
    };
    auto is = [&](qsizetype at, char16_t c) { return s[at].unicode() == c; };
    // The numbers are read before the separators are checked, and the length check has already
    // ensured that every position read exists.
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    if (!ok || !is(4, u'-') || !is(7, u'-'))
        return std::nullopt;
    // QDate rejects a month 13 or a 30 February.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    if (n == 10)
        return DateParts{date, QTime(0, 0)};
    // "T" is accepted only in the 19-character form, the one with seconds.
    if (!(is(10, u' ') || (is(10, u'T') && n == 19)) || !is(13, u':'))
        return std::nullopt;
    const int hour = number(11, 2), minute = number(14, 2);
    int second = 0, ms = 0;
    if (n >= 19) {
        second = number(17, 2);
        if (!is(16, u':'))
            return std::nullopt;
    }
    if (n == 23) {
        ms = number(20, 3);
        if (!is(19, u'.'))
            return std::nullopt;
    }
    const QTime time(hour, minute, second, ms);
    // ok is checked again because the time digits are read after the first check.
    if (!ok || !time.isValid())
        return std::nullopt;
    return DateParts{date, time};
}

} // namespace

std::optional<DateParts> parseDateParts(const QString& text) {
    // When the text is in no stored form, the general reading builds a QDateTime after all.
    if (auto stored = readStoredForm(text))
        return stored;
    const auto v = parseDateTime(text);
    if (!v)
        return std::nullopt;
    return DateParts{v->date(), v->time()};
}

std::optional<QDateTime> parseDateTime(const QString& text) {
    if (auto stored = readStoredForm(text))
        return QDateTime(stored->date, stored->time);
    // simplified collapses runs of blanks into one, so the split on a single space below gives
    // date, clock and suffix.
    const QString s = text.trimmed().simplified();
    if (s.isEmpty())
        return std::nullopt;
    static const QStringList isoForms = {QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"),
                                         QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
                                         QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-dd")};
    // Only a text with the year first can have one of those forms; each try costs a time-zone look-up.
    for (const QString& f : s.size() > 4 && s[4] == u'-' ? isoForms : QStringList()) {
        const QDateTime v = QDateTime::fromString(s, f);
        if (v.isValid())
            return v;
    }
    // m/d/yyyy with an optional time, 12- or 24-hour.
    const QStringList parts = s.split(u' ');
    const QStringList md = parts.at(0).split(u'/');
    // The first word must have exactly two slashes: "12/31" is no date.
    if (md.size() != 3)
        return std::nullopt;
    bool ok1 = false, ok2 = false, ok3 = false;
    const int month = md[0].toInt(&ok1), day = md[1].toInt(&ok2);
    int year = md[2].toInt(&ok3);
    if (!ok1 || !ok2 || !ok3)
        return std::nullopt;
    // Only a year written with one or two digits is widened, so "1/2/05" is read as 2005 while
    // "1/2/0005" stays year 5.
    if (md[2].size() <= 2)
        year = shortYear(year);
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    QTime time(0, 0);
    if (parts.size() >= 2) {
        QString clock = parts[1];
        QString suffix = parts.size() >= 3 ? parts[2].toUpper() : QString();
        // The suffix may be joined to the clock ("1:05PM") or stand as the next word ("1:05 PM");
        // a joined one wins.
        if (clock.endsWith(u"AM", Qt::CaseInsensitive) || clock.endsWith(u"PM", Qt::CaseInsensitive)) {
            suffix = clock.right(2).toUpper();
            clock.chop(2);
        }
        const QStringList hms = clock.split(u':');
        if (hms.size() < 2)
            return std::nullopt;
        int h = hms[0].toInt(&ok1);
        const int m = hms[1].toInt(&ok2);
        const int sec = hms.size() > 2 ? hms[2].toInt(&ok3) : 0;
        if (!ok1 || !ok2 || (hms.size() > 2 && !ok3))
            return std::nullopt;
        // 12 PM stays 12, 12 AM becomes 0 and 1 PM becomes 13; with no suffix the hour is read as
        // 24-hour.
        if (suffix == u"PM" && h < 12)
            h += 12;
        else if (suffix == u"AM" && h == 12)
            h = 0;
        else if (!suffix.isEmpty() && suffix != u"AM" && suffix != u"PM")
            return std::nullopt;
        // QTime rejects a minute 60 or an hour 24, so "25:00" is no date.
        time = QTime(h, m, sec);
        if (!time.isValid())
            return std::nullopt;
    }
    return QDateTime(date, time);
}

bool isDate(const QString& text) {
    return parseDateTime(text).has_value();
}

std::optional<int> shortYearReadAs(const QString& text) {
    const auto read = parseDateTime(text);
    if (!read)
        return std::nullopt;
    // The year is whatever follows the second slash of the first word; an ISO text has no slash,
    // so it gives none here, and so does a four-digit year.
    const QString year = text.trimmed().simplified().section(u' ', 0, 0).section(u'/', 2, 2);
    if (year.isEmpty() || year.size() > 2)
        return std::nullopt;
    return read->date().year();
}

// Invalid dates give 0.
int ageInYears(const QDate& birth, const QDate& on) {
    if (!birth.isValid() || !on.isValid())
        return 0;
    int years = on.year() - birth.year();
    // One year is taken off until the birthday is reached in the year of `on`: someone born on 29
    // February is not a year older on 28 February of a common year, only on 1 March.
    if (on.month() < birth.month() || (on.month() == birth.month() && on.day() < birth.day()))
        --years;
    return years;
}

} // namespace compat
