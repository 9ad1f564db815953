#include "platform/db/wrongtries.h"

#include <QDateTime>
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

// Holds the gate's key until the transaction ends: another workstation's try of it waits for this one's end
// and then reads what it kept. On SQLite the transaction holds the whole file already.
void holdKey(Connection& c, const QString& key) {
    if (c.dialect().engine() == Engine::Postgres)
        c.execute(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"), {key});
}

} // namespace

qint64 waitMs(int wrongTries) {
    if (wrongTries <= 0)
        return 0;
    return std::min<qint64>(qint64(1000) << std::min(wrongTries - 1, 12), kCountSecs * 1000);
}

QString databaseNow(Connection& c) {
    return c.scalar(QStringLiteral("SELECT SYSDATETIME()")).toString();
}

Try tryOnce(Connection& c, const Gate& gate, const std::function<Compared()>& compare,
            const std::function<void(const Try&)>& keep) {
    if (c.transactionDepth() == 0)
        throw DbError(QStringLiteral("A password is tried inside its gate's transaction."));
    holdKey(c, gate.key);
    const QString nowText = databaseNow(c);
    const QDateTime now = wallClock(nowText);
    if (!now.isValid())
        throw DbError(QStringLiteral("The database's clock answered \"%1\", which is no time.").arg(nowText));
    const Recordset tries =
        c.open(gate.countSql, QVariantList{now.addSecs(-kCountSecs).toString(kStampForm)} + gate.values);
    Try t;
    t.wrongBefore = tries.value(QStringLiteral("Tries")).toInt();
    if (const qint64 wait = waitMs(t.wrongBefore); wait > 0) {
        const QDateTime last = wallClock(tries.text(QStringLiteral("LastTry")));
        // A try stamped after now (the clock was set back since) counts as made now.
        const qint64 since = last.isValid() ? std::max<qint64>(0, last.msecsTo(now)) : 0;
        if (since < wait) {
            t.waitMs = wait - since;
            return t;
        }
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
