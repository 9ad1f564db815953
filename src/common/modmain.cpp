#include "common/modmain.h"

#include "common/connections.h"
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
    const db::Recordset rs = HolidayToday(common::userConnection());
    if (!rs.eof()) {
        s.IsHolidayToday = true;
        s.HolidayName = rs.text(QStringLiteral("HolidayName"));
        s.HolidayGreeting = rs.text(QStringLiteral("HolidayGreeting"));
    }
    return s.IsHolidayToday;
}

qint16 GetAgeInYears(const QString& text) {
    const auto d = compat::parseDateTime(text);
    if (!d)
        return 0;
    // Completed years: born on 31 December, a child is not a year old the next day.
    return qint16(compat::ageInYears(d->date(), Clock::today()));
}

} // namespace modMain
