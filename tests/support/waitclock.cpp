/*
 * Helpers for the tests of password waits: one steady test clock, a way to set the program's clock
 * off, and the log-in log rows found and due. enterAt types a user and password into a prompt and
 * times the Enter key both on its own timer and on the test clock. DoorWalk makes a wrong log-in
 * on a separate user object and records two tries at a prompt. fault then checks, in order, that
 * the log-in was refused, the prompt stayed open or closed as due, the timings served the waits,
 * and the log holds exactly the three rows due, returning the first problem found.
 */
#include "support/waitclock.h"

#include "platform/forms/clock.h"
#include "suite/currentuser.h"
#include "support/fixture.h"

#include <QLineEdit>
#include <QTest>

#include <QDateTime>
#include <QSysInfo>
#include <QTimeZone>

namespace testsupport::waitclock {

QElapsedTimer& testClock() {
    static QElapsedTimer clock;
    // Started on the first call, so every reading counts from the first time any test reads it.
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
    // Only the wrong and right password activities are read, oldest first by logsequence, and each
    // row is joined with '|' to compare against the strings built below.
    for (db::Recordset rs = c.open(
             QStringLiteral("SELECT EmployeeID, Activity, Workstation, Remarks FROM Clinical_Area..tbKLV_UserLogin "
                            "WHERE Activity IN ('Wrong Password:', 'Right Password:') ORDER BY logsequence"));
         !rs.eof(); rs.moveNext())
        out << rs.text(0) + u'|' + rs.text(1) + u'|' + rs.text(2) + u'|' + rs.text(3);
    return out;
}

// An empty door gives the remark without "at"; both forms end with "; ".
QString wrongTryRow(const QString& user, const QString& door) {
    return user + QStringLiteral("|Wrong Password:|") + QSysInfo::machineHostName() +
           (door.isEmpty() ? QStringLiteral("|Wrong password; ") : QStringLiteral("|Wrong password at %1; ").arg(door));
}

// For user "u" at door "Ward" after 2 wrong tries this gives "u|Right Password:|" plus the host
// name plus "|Right password at Ward after 2 wrong; ".
QString rightTryRow(const QString& user, const QString& door, int wrongBefore) {
    return user + QStringLiteral("|Right Password:|") + QSysInfo::machineHostName() +
           (door.isEmpty() ? QStringLiteral("|Right password after %1 wrong; ").arg(wrongBefore)
                           : QStringLiteral("|Right password at %1 after %2 wrong; ").arg(door).arg(wrongBefore));
}

Entered enterAt(QWidget* prompt, const QString& user, const QString& passwordBox, const QString& password) {
    auto* userBox = prompt->findChild<QLineEdit*>(QStringLiteral("txtUserID"));
    auto* passBox = prompt->findChild<QLineEdit*>(passwordBox);
    userBox->clear();
    QTest::keyClicks(userBox, user);
    passBox->clear();
    passBox->setFocus();
    QTest::keyClicks(passBox, password);
    Entered e;
    QElapsedTimer took;
    took.start();
    // startedAt is read just before Return and endedAt just after it, and ms times the same span
    // on a separate timer.
    e.startedAt = testClock().elapsed();
    // The key event is delivered synchronously, so a wait done while handling it counts in ms and
    // endedAt.
    QTest::keyClick(passBox, Qt::Key_Return);
    e.ms = took.elapsed();
    e.endedAt = testClock().elapsed();
    e.stayedOpen = prompt->isVisible();
    return e;
}

DoorWalk::DoorWalk(const QString& user) : m_user(user) {
    Tavrin_User::clsCurrentUser other;
    other.setPasswordDeptcode(QStringLiteral("PA"));
    // Read before the log-in, so the span to the wrong try's end includes the whole log-in.
    m_wrongLogInAt = testClock().elapsed();
    // A log-in that succeeds with "guess" sets the mark to -1, which fault reports before anything
    // else.
    if (other.login(user, QStringLiteral("guess")))
        m_wrongLogInAt = -1;
}

void DoorWalk::atPrompt(QWidget* prompt, const QString& passwordBox) {
    m_tries << enterAt(prompt, m_user, passwordBox, QStringLiteral("guess"));
    m_tries << enterAt(prompt, m_user, passwordBox, QStringLiteral("pulmo"));
}

QString DoorWalk::fault(db::Connection& c, const QString& door) const {
    if (m_wrongLogInAt < 0)
        return QStringLiteral("the wrong log-in was accepted");
    if (m_tries.size() != 2)
        return QStringLiteral("the prompt was tried %1 times, not 2").arg(m_tries.size());
    const Entered& wrong = m_tries[0];
    const Entered& right = m_tries[1];
    if (!wrong.stayedOpen || right.stayedOpen)
        return QStringLiteral("the prompt %1 after the wrong password and %2 after the right one")
            .arg(wrong.stayedOpen ? "stayed" : "closed", right.stayedOpen ? "stayed" : "closed");
    // The first wait runs from before the wrong log-in to the end of the wrong try at the door.
    if (!servedTheWait(1000, wrong.endedAt - m_wrongLogInAt, wrong.ms))
        return QStringLiteral("the wrong try was answered %1 ms after the wrong log-in, 1000 due")
            .arg(wrong.endedAt - m_wrongLogInAt);
    // Measured from wrong.startedAt to right.endedAt: a start at 5000 and an end at 6950 gives
    // 1950, which passes as at least 2000 − 100.
    if (!servedTheWait(2000, right.endedAt - wrong.startedAt, right.ms))
        return QStringLiteral("the right try was answered %1 ms after the wrong one, 2000 due")
            .arg(right.endedAt - wrong.startedAt);
    const QStringList rows = tryRows(c);
    // The log-in row names no door; the two prompt rows name it, and the right one counts both
    // wrong tries before it.
    const QStringList due{wrongTryRow(m_user, QString()), wrongTryRow(m_user, door), rightTryRow(m_user, door, 2)};
    if (rows != due)
        return QStringLiteral("the log-in log holds\n  %1\nnot\n  %2").arg(rows.join(QStringLiteral("\n  ")),
                                                                        due.join(QStringLiteral("\n  ")));
    return QString();
}

} // namespace testsupport::waitclock
