#include "platform/forms/clock.h"

#include <QElapsedTimer>
#include <QMutex>

namespace {
QMutex gMutex;
QDateTime gPinned;
qint64 gWorkstationOff = 0;
QDateTime gDatabaseRead;      // the database server's clock when it was last read; invalid: never
QElapsedTimer gSinceDatabase; // the steady time since that reading
} // namespace

QDateTime Clock::now() {
    QMutexLocker lock(&gMutex);
    if (gPinned.isValid())
        return gPinned;
    const QDateTime t = gDatabaseRead.isValid() ? gDatabaseRead.addMSecs(gSinceDatabase.elapsed())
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
    gSinceDatabase.start();
}
