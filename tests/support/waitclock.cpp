#include "support/waitclock.h"

#include "platform/forms/clock.h"
#include "support/fixture.h"

#include <QDateTime>
#include <QSysInfo>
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

QStringList tryRows(db::Connection& c) {
    QStringList out;
    for (db::Recordset rs = c.open(
             QStringLiteral("SELECT EmployeeID, Activity, Workstation, Remarks FROM Clinical_Area..tbKLV_UserLogin "
                            "WHERE Activity IN ('Wrong Password:', 'Right Password:') ORDER BY logsequence"));
         !rs.eof(); rs.moveNext())
        out << rs.text(0) + u'|' + rs.text(1) + u'|' + rs.text(2) + u'|' + rs.text(3);
    return out;
}

QString wrongTryRow(const QString& user, const QString& door) {
    return user + QStringLiteral("|Wrong Password:|") + QSysInfo::machineHostName() +
           (door.isEmpty() ? QStringLiteral("|Wrong password; ") : QStringLiteral("|Wrong password at %1; ").arg(door));
}

QString rightTryRow(const QString& user, const QString& door, int wrongBefore) {
    return user + QStringLiteral("|Right Password:|") + QSysInfo::machineHostName() +
           (door.isEmpty() ? QStringLiteral("|Right password after %1 wrong; ").arg(wrongBefore)
                           : QStringLiteral("|Right password at %1 after %2 wrong; ").arg(door).arg(wrongBefore));
}

} // namespace testsupport::waitclock
