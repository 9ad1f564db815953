#include "platform/forms/clock.h"

#include <QElapsedTimer>
#include <QMutex>

namespace {
QMutex gMutex;
QDateTime gPinned;
qint64 gWorkstationOff = 0;
QDateTime gDatabaseRead;      // the database server's clock when it was last read; invalid: never
qint64 gSinceDatabase = 0;    // the steady time of that reading
// The steady timer: its true time, and how fast it runs since its speed was last set.
QElapsedTimer gSteady;
qint64 gSteadyAtSpeed = 0; // its reading when the speed was set
qint64 gTrueAtSpeed = 0;   // the true time then
int gSpeed = 1;

qint64 steadyLocked() {
    if (!gSteady.isValid())
        gSteady.start();
    return gSteadyAtSpeed + (gSteady.elapsed() - gTrueAtSpeed) * gSpeed;
}
} // namespace

QDateTime Clock::now() {
    QMutexLocker lock(&gMutex);
    if (gPinned.isValid())
        return gPinned;
    const QDateTime t = gDatabaseRead.isValid() ? gDatabaseRead.addMSecs(steadyLocked() - gSinceDatabase)
                                                : QDateTime::currentDateTime().addSecs(gWorkstationOff);
    // Whole seconds, as the hospital's server keeps them in the texts the program sends.
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
}

void Clock::pin(const QDateTime& at) {
    QMutexLocker lock(&gMutex);
    gPinned = at;
}

void Clock::unpin() {
    QMutexLocker lock(&gMutex);
    gPinned = QDateTime();
}

bool Clock::isPinned() {
    QMutexLocker lock(&gMutex);
    return gPinned.isValid();
}

void Clock::setWorkstationOff(qint64 seconds) {
    QMutexLocker lock(&gMutex);
    gWorkstationOff = seconds;
}

void Clock::followDatabase(const QDateTime& databaseNow) {
    QMutexLocker lock(&gMutex);
    gDatabaseRead = databaseNow;
    gSinceDatabase = steadyLocked();
}

qint64 Clock::steadyMs() {
    QMutexLocker lock(&gMutex);
    return steadyLocked();
}

void Clock::setTimerSpeed(int times) {
    QMutexLocker lock(&gMutex);
    gSteadyAtSpeed = steadyLocked();
    gTrueAtSpeed = gSteady.elapsed();
    gSpeed = times;
}
