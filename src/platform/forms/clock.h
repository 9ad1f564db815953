#pragma once

#include <QDateTime>

// The one clock of the program: the workstation's time and the stand-in server's getdate() both read it,
// so tests can pin a day (a holiday, a Sunday, 5 pm) and see every rule follow.
class Clock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    static void pin(const QDateTime& at);
    static void unpin();
    static bool isPinned();
    // The workstation's own clock set off from the true time by `seconds` (0 sets it right): a test of a
    // workstation whose clock is wrong.
    static void setWorkstationOff(qint64 seconds);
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
