#pragma once

#include <QDateTime>

// The one clock of the program: every stamp, report day and rule of the day reads it, and so does the
// stand-in server's getdate(). It is the database server's clock once a server connection told it (the
// embedded file keeps no clock of its own: then it is the workstation's); tests and the walks pin a day (a
// holiday, a Sunday, 5 pm) and see every rule follow.
class Clock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    static void pin(const QDateTime& at);
    static void unpin();
    static bool isPinned();
    // The database server's clock as a statement just read it: from now on the program's clock counts on
    // from it (on this workstation's steady timer, not its clock), until the next reading.
    static void followDatabase(const QDateTime& databaseNow);
    // The workstation's own clock set off from the true time by `seconds` (0 sets it right): a test of a
    // workstation whose clock is wrong.
    static void setWorkstationOff(qint64 seconds);
    // The workstation's steady timer as the program reads it, in milliseconds from an arbitrary start: what
    // the program's clock counts on by and what a window's wait is timed on.
    static qint64 steadyMs();
    // The workstation's timer running `times` as fast as the true time from now on (1 sets it right): a test
    // of a workstation whose timer runs fast.
    static void setTimerSpeed(int times);
};

// Pins the clock for a scope (tests).
class ClockPin {
public:
    explicit ClockPin(const QDateTime& at) { Clock::pin(at); }
    ~ClockPin() { Clock::unpin(); }
    ClockPin(const ClockPin&) = delete;
    ClockPin& operator=(const ClockPin&) = delete;
};

// Sets the workstation's own clock off for a scope (tests).
class WorkstationClockOff {
public:
    explicit WorkstationClockOff(qint64 seconds) { Clock::setWorkstationOff(seconds); }
    ~WorkstationClockOff() { Clock::setWorkstationOff(0); }
    WorkstationClockOff(const WorkstationClockOff&) = delete;
    WorkstationClockOff& operator=(const WorkstationClockOff&) = delete;
};
