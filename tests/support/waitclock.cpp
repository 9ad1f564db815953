#include "support/waitclock.h"

#include "platform/forms/clock.h"
#include "support/fixture.h"

#include <QDateTime>
#include <QTimeZone>

namespace testsupport::waitclock {

QElapsedTimer& testClock() {
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock;
}

void setClockOff(qint64 seconds) {
    if (Fixture::onServer()) {
        // As the connection keeps the server's reading: its wall clock, without a time zone.
        const QDateTime local = QDateTime::currentDateTime();
        Clock::followDatabase(QDateTime(local.date(), local.time(), QTimeZone::utc()).addSecs(seconds));
    } else {
        Clock::setWorkstationOff(seconds);
    }
}

} // namespace testsupport::waitclock
