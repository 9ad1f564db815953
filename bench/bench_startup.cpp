// Start-up to the main window, splash left out, against a bare Qt window: each a process of its own, as
// a user starts it, on the offscreen platform. Two log-ins: 1001, whose password check value has the
// interactive cost the program gives every user (Argon2id, 64 MiB, about a tenth of a second by design),
// and 1003, whose value this benchmark makes at the least cost, so the program's own start-up work shows
// apart from the password check.

#include "bench.h"

#include "hospitaldb/passwordhash.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <sodium.h>

namespace bench {

namespace {

const QString kCheapUser = QStringLiteral("1003");

// Runs the probe once and gives the iteration its time, less the splash's.
void startOnce(benchmark::State& state, const QString& probeName, const QStringList& arguments, const QString& folder,
               bool cheap) {
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!folder.isEmpty())
        env.insert(QStringLiteral("PULMO_DATABASE"), folder);
    // Keeps the log-in from making the cheap value again at the full cost.
    if (cheap)
        env.insert(QStringLiteral("PULMO_TEST_PASSWORD_COST"), QStringLiteral("minimum"));
    else
        env.remove(QStringLiteral("PULMO_TEST_PASSWORD_COST"));
    probe.setProcessEnvironment(env);
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    probe.start(QCoreApplication::applicationDirPath() + u'/' + probeName, arguments);
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0) {
        state.SkipWithError("the start-up probe failed");
        return;
    }
    qint64 elapsed = clock.nsecsElapsed();
    const QString said = QString::fromLatin1(probe.readAllStandardOutput());
    if (said.startsWith(QStringLiteral("splash ")))
        elapsed -= said.mid(7).trimmed().toLongLong();
    state.SetIterationTime(double(elapsed) / 1e9);
}

// The generated hospital's user 1003 with a check value of the least cost (its password stays "pulmo").
void cheapenCheapUser(const QString& size) {
    db::Connection& c = connectionOf(size);
    const QString stored = c.scalar(QStringLiteral("SELECT PasswordHash FROM PASSWORD..tbPasswordMaster "
                                                   "WHERE EmployeeID = ?"),
                                    {kCheapUser})
                               .toString();
    if (stored.contains(QStringLiteral("$m=8,")))
        return;
    const hospitaldb::passwords::Cost least{crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
    c.execute(QStringLiteral("UPDATE PASSWORD..tbPasswordMaster SET PasswordSalt = NULL, PasswordHash = ? "
                             "WHERE EmployeeID = ?"),
              {hospitaldb::passwords::hash(QStringLiteral("pulmo"), least), kCheapUser});
}

} // namespace

void registerStartup() {
    add(QStringLiteral("startup/bare"),
        [](benchmark::State& state) {
            for (auto _ : state)
                startOnce(state, QStringLiteral("pulmo_bareprobe"), {}, {}, false);
        })
        ->Iterations(20)
        ->UseManualTime();
    for (const Size& size : sizes()) {
        add(QStringLiteral("startup/pulmo/%1").arg(size.name),
            [folder = size.folder](benchmark::State& state) {
                for (auto _ : state)
                    startOnce(state, QStringLiteral("pulmo_startprobe"), {QStringLiteral("1001")}, folder, false);
            })
            ->Iterations(20)
            ->UseManualTime();
        add(QStringLiteral("startup/pulmo-cheap/%1").arg(size.name),
            [folder = size.folder, size = size.name](benchmark::State& state) {
                cheapenCheapUser(size);
                for (auto _ : state)
                    startOnce(state, QStringLiteral("pulmo_startprobe"), {kCheapUser}, folder, true);
            })
            ->Iterations(20)
            ->UseManualTime();
    }
}

QString startupTable() {
    QString out = QStringLiteral(
        "### Start-up to the main window, splash left out (ms per process)\n\n"
        "| data set | bare Qt window | pulmo, password check at the least cost | ratio | pulmo, password check at "
        "the users' cost | ratio |\n|---|---:|---:|---:|---:|---:|\n");
    const QString bare = QStringLiteral("startup/bare");
    for (const Size& size : sizes()) {
        const QString cheap = QStringLiteral("startup/pulmo-cheap/") + size.name;
        const QString full = QStringLiteral("startup/pulmo/") + size.name;
        out += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 |\n")
                   .arg(size.name, ms(bare), ms(cheap), ratio(cheap, bare), ms(full), ratio(full, bare));
    }
    return out;
}

} // namespace bench
