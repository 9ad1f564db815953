#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace db {
class Connection;
}

// What the tests of the password waits share: the test's own steady clock, read as each try starts and ends (a
// wait runs from the database's stamp of the wrong try before, which falls between that try's start and its
// end, so it is read from one try's start to the next one's end: what the machine spends after the stamp,
// committing and answering, is then never counted against the wait); whether a try served the wait due; and
// the program's clock set off from the true time.
namespace testsupport::waitclock {

// How long a try may take beyond its wait on a busy machine.
constexpr qint64 kSlack = 4000;
// How much of a wait may have passed before the try that called for it ended: its row is stamped as the
// password is compared, then committed.
constexpr qint64 kStampedBefore = 100;

// The test's steady clock, started at its first reading.
QElapsedTimer& testClock();

// Whether a try that ended `sinceLast` ms after the try before it started (or ended, where a test reads no
// start), and took `took` ms from its key to its
// answer, waited the `due` ms: no less (but for what passed before the last try's row was stamped), and not
// much more.
inline bool servedTheWait(qint64 due, qint64 sinceLast, qint64 took) {
    return sinceLast >= due - kStampedBefore && took < due + kSlack;
}

// The program's clock set off from the true time by `seconds`: on a server it counts on from the server's
// time by the workstation's timer, so a fast timer or a wrong reading puts it off; the embedded file's
// program reads the workstation's own clock.
void setClockOff(qint64 seconds);

// The password tries the log-in log keeps, oldest first, as "user|activity|workstation|remarks"; and the rows
// of a wrong try and of a right one after wrong ones at a door (none: the log-in itself) of this workstation.
QStringList tryRows(db::Connection& c);
QString wrongTryRow(const QString& user, const QString& door);
QString rightTryRow(const QString& user, const QString& door, int wrongBefore);

} // namespace testsupport::waitclock
