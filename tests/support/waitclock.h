#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QWidget;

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

// What one Enter in a prompt's password box brought: when it started and was answered (the test's clock),
// how long it took, and whether the prompt was still open afterwards.
struct Entered {
    qint64 startedAt = -1;
    qint64 endedAt = -1;
    qint64 ms = -1;
    bool stayedOpen = false;
};

// Types the pair into a prompt's boxes (txtUserID and the password box named) and presses Enter in the
// password box.
Entered enterAt(QWidget* prompt, const QString& user, const QString& passwordBox, const QString& password);

// The walk every door that takes a user's password is tried by through the window that opens it: a wrong
// log-in of the user at another workstation (made as the walk is made), then, at the door, a wrong password
// and the right one ("pulmo", the demo users' own). The caller's message answerer takes the refusal.
class DoorWalk {
public:
    explicit DoorWalk(const QString& user);
    // The two tries at the prompt, once it is shown.
    void atPrompt(QWidget* prompt, const QString& passwordBox);
    // What went otherwise than the one rule for every door, or empty: the wrong try at the door waited the
    // second that the wrong log-in called for, and stayed open; the right one waited the two seconds of two
    // wrong tries and closed the prompt; the log-in log holds the three tries, the last two naming the door.
    QString fault(db::Connection& c, const QString& door) const;

private:
    QString m_user;
    qint64 m_wrongLogInAt = -1;
    QList<Entered> m_tries;
};

} // namespace testsupport::waitclock
