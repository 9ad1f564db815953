#pragma once

#include "platform/db/connection.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

// A password tried at a gate (the log-in, the password gate of the user settings), slowed after wrong tries.
// The gate keeps each wrong try as a row of its own, stamped by the database's clock to the millisecond
// (SYSDATETIME()); a try after wrong ones of the last hour waits before its password is compared: a second
// after one, two after two, doubling, never more than the hour. The wait is counted on the database's clock
// from the last wrong try, so no workstation's own clock lengthens or shortens it; a try stamped later than
// the database's now (its clock was set back since) counts as made now. The try holds the gate's key for its
// transaction while it reads, compares and keeps, so that a second workstation's try of the same user waits
// its turn and then reads this one's row.
namespace db::wrongtries {

inline constexpr qint64 kCountSecs = 3600;

// The wait that the wrong tries of the hour call for.
qint64 waitMs(int wrongTries);

// A workstation's wrong tries of the hour, whoever they were for (a new user ID at each try has no tries of
// its own): the first kStationFreeTries are answered at once; from then on each try waits as a user's try
// after one, two, … wrong ones does, but never more than kStationMaxWaitMs, so that a workstation where
// others typed wrong keeps taking its users' passwords within a minute.
inline constexpr int kStationFreeTries = 5;
inline constexpr qint64 kStationMaxWaitMs = 60 * 1000;
qint64 stationWaitMs(int wrongTries);

// The database's clock to the millisecond, as the tries are stamped: "yyyy-MM-dd HH:mm:ss.zzz".
QString databaseNow(Connection& c);

// How a gate keeps its tries: what its transaction holds (the gate and the user: no other try of them runs
// meanwhile, on any workstation), and the statement that counts the user's wrong tries since a moment,
// given as its first value, answering Tries and LastTry (the newest stamp); `values` follow that moment.
struct Count {
    QString key;
    QString countSql;
    QVariantList values;
};
struct Gate {
    QString key;
    QString countSql;
    QVariantList values;
    // The workstation's count, whoever its tries were for (stationWaitMs), held and read before the user's;
    // none: the user's count alone.
    std::optional<Count> station;
};

// What a comparison found: the password was the user's; it was wrong (a wrong try, kept and counted);
// neither (nothing to compare with, or a refusal for another reason): nothing is kept.
enum class Compared { Accepted, Wrong, Neither };

struct Try {
    Compared compared = Compared::Neither;
    // Left to wait before this try may be compared; the password was not compared when above 0.
    qint64 waitMs = 0;
    // The user's wrong tries of the hour before this one.
    int wrongBefore = 0;
    // When the try was compared, on the database's clock: the stamp of the row kept of it.
    QString stamp;
};

// One try, inside the gate's transaction (which the caller commits when it returns): holds the gate's keys,
// reads the wrong tries of the hour (the workstation's and the user's); while the database's clock says the
// wait either count calls for is not over since the newest of its tries, compares nothing and says how much
// of the longer one is left. A try that waited comes again and is
// asked the same: what the workstation's timer counted meanwhile decides nothing. Once compared, `keep`
// writes the gate's row of a wrong try, or of a right one after wrong ones (its wrongBefore above 0), with
// the try's stamp.
Try tryOnce(Connection& c, const Gate& gate, const std::function<Compared()>& compare,
            const std::function<void(const Try&)>& keep);

// Tries until a try is compared: `once` makes one try (a gate's own answer with the member waitMs of a Try);
// `wait` waits the time left and says false when the try was given up meanwhile (its window closed): then no
// value.
template <typename Once, typename Wait>
auto tryWaiting(const Once& once, const Wait& wait) -> std::optional<decltype(once())> {
    for (;;) {
        const auto tried = once();
        if (tried.waitMs <= 0)
            return tried;
        if (!wait(tried.waitMs))
            return std::nullopt;
    }
}

} // namespace db::wrongtries
