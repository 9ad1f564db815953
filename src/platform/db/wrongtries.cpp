#include "platform/db/wrongtries.h"

#include <QDateTime>
#include <QStringList>
#include <QTimeZone>
#include <algorithm>

namespace db::wrongtries {

namespace {

const QString kStampForm = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

// A stamp as the database's clock wrote it (to the millisecond, or to the second by a program before), read
// as a wall clock without a time zone, so that no change of summer time comes between two of them.
QDateTime wallClock(const QString& text) {
    for (const QString& form : {kStampForm, QStringLiteral("yyyy-MM-dd HH:mm:ss")}) {
        const QDateTime t = QDateTime::fromString(text, form);
        if (t.isValid())
            return QDateTime(t.date(), t.time(), QTimeZone::utc());
    }
    return QDateTime();
}

// Holds the gate's keys until the transaction ends, in the order given (every try gives them in the same
// order), in one exchange: another workstation's try of one of them waits for this one's end and then reads
// what it kept. On SQLite the transaction holds the whole file already.
void holdKeys(Connection& c, const QStringList& keys) {
    if (c.dialect().engine() != Engine::Postgres || keys.isEmpty())
        return;
    QStringList locks;
    QVariantList values;
    for (const QString& key : keys) {
        locks << QStringLiteral("pg_advisory_xact_lock(hashtext(?))");
        values << key;
    }
    c.execute(QStringLiteral("SELECT ") + locks.join(QStringLiteral(", ")), values);
}

// What is left at `now` of the wait that a count's tries call for (`due`, by how many there are), counted
// from the newest of them; the count itself through `tries`.
qint64 leftOf(Connection& c, const QString& countSql, const QVariantList& values, const QDateTime& now,
              const std::function<qint64(int)>& due, int* tries) {
    const Recordset rs = c.open(countSql, QVariantList{now.addSecs(-kCountSecs).toString(kStampForm)} + values);
    *tries = rs.value(QStringLiteral("Tries")).toInt();
    const qint64 wait = due(*tries);
    if (wait <= 0)
        return 0;
    const QDateTime last = wallClock(rs.text(QStringLiteral("LastTry")));
    // A try stamped after now (the clock was set back since) counts as made now.
    const qint64 since = last.isValid() ? std::max<qint64>(0, last.msecsTo(now)) : 0;
    return std::max<qint64>(0, wait - since);
}

} // namespace

qint64 waitMs(int wrongTries) {
    if (wrongTries <= 0)
        return 0;
    return std::min<qint64>(qint64(1000) << std::min(wrongTries - 1, 12), kCountSecs * 1000);
}

qint64 stationWaitMs(int wrongTries) {
    return std::min(waitMs(wrongTries - kStationFreeTries + 1), kStationMaxWaitMs);
}

QString databaseNow(Connection& c) {
    return c.scalar(QStringLiteral("SELECT SYSDATETIME()")).toString();
}

Try tryOnce(Connection& c, const Gate& gate, const std::function<Compared()>& compare,
            const std::function<void(const Try&)>& keep) {
    if (c.transactionDepth() == 0)
        throw DbError(QStringLiteral("A password is tried inside its gate's transaction."));
    holdKeys(c, gate.station ? QStringList{gate.station->key, gate.key} : QStringList{gate.key});
    const QString nowText = databaseNow(c);
    const QDateTime now = wallClock(nowText);
    if (!now.isValid())
        throw DbError(QStringLiteral("The database's clock answered \"%1\", which is no time.").arg(nowText));
    Try t;
    qint64 left = leftOf(c, gate.countSql, gate.values, now, waitMs, &t.wrongBefore);
    if (gate.station) {
        int stationTries = 0;
        left = std::max(left, leftOf(c, gate.station->countSql, gate.station->values, now, stationWaitMs,
                                     &stationTries));
    }
    if (left > 0) {
        t.waitMs = left;
        return t;
    }
    t.compared = compare();
    if (t.compared == Compared::Wrong || (t.compared == Compared::Accepted && t.wrongBefore > 0)) {
        // Stamped once compared: the next try's wait counts from the moment this one was answered.
        t.stamp = databaseNow(c);
        keep(t);
    }
    return t;
}

} // namespace db::wrongtries
