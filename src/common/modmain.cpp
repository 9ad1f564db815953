#include "common/modmain.h"

#include "common/connections.h"
#include "common/holidaytoday.h"
#include "common/modmainqueries.h"
#include "common/sessionstate.h"
#include "platform/compat/vbdates.h"
#include "platform/forms/clock.h"

namespace modMain {

db::Recordset HolidayToday(db::Connection& connection) {
    return connection.call(modmainqueries::kHolidayToday);
}

bool CheckHolidayToday() {
    SessionState& s = session();
    // The server's day the state is read for: the procedure answers for the server's clock, which the
    // program's clock follows.
    const QDate day = Clock::today();
    const db::Recordset rs = HolidayToday(common::userConnection());
    s.IsHolidayToday = !rs.eof();
    s.HolidayName = s.IsHolidayToday ? rs.text(QStringLiteral("HolidayName")) : QString();
    s.HolidayGreeting = s.IsHolidayToday ? rs.text(QStringLiteral("HolidayGreeting")) : QString();
    HolidayStateDay() = day;
    return s.IsHolidayToday;
}

bool IsHolidayNow() {
    if (HolidayStateDay() != Clock::today())
        return CheckHolidayToday();
    return session().IsHolidayToday;
}

qint16 GetAgeInYears(const QString& text) {
    const auto d = compat::parseDateTime(text);
    if (!d)
        return 0;
    // Completed years: born on 31 December, a child is not a year old the next day.
    return qint16(compat::ageInYears(d->date(), Clock::today()));
}

} // namespace modMain
