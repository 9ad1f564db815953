// The main window's own server calls: today's holiday.

#include "hospitaldb/procsupport.h"
#include "hospitaldb/registration.h"

#include "platform/compat/vbdates.h"
#include "platform/forms/clock.h"

namespace hospitaldb::detail {

void registerMainWindowProcedures() {
    // Today's holiday row, if today is one: HolidayName, HolidayGreeting.
    db::registerProcedure(QStringLiteral("BUILD_FILE..Build_GetHolidayToday"), [](db::Connection& c,
                                                                                 const QVariantList& a) {
        expectArgs(QStringLiteral("Build_GetHolidayToday"), a, 0, 0);
        return c.open(QStringLiteral("SELECT HolidayName, HolidayGreeting FROM BUILD_FILE..tbcoHoliday "
                                     "WHERE HolidayDate = ?"),
                      {compat::toIso(Clock::today())});
    });
}

} // namespace hospitaldb::detail
