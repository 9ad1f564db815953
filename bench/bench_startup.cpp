// Start-up to the main window, splash left out, against a bare Qt window: each a process of its own, as a
// user starts it, on the offscreen platform, all timed the same way in one interleaved run. A round starts
// the bare window and the program on every hospital with both log-ins, in an order that turns from round to
// round; each start is timed from just before the process is made (posix_spawn, whose cost does not grow
// with this benchmark's own memory) to the moment the probe says its window was drawn, read on the same
// monotonic clock, so neither the bench's wait for the exit nor the probe's tear-down counts. The figures
// are the medians of the rounds.
//
// Two log-ins: 1001, whose password check value has the interactive cost the program gives every user
// (Argon2id, 64 MiB, about a tenth of a second by design), and 1003, whose value this benchmark makes at
// the least cost, so the program's own start-up work shows apart from the password check.
//
// The log-in dialog is answered at once, or, for 1003 also, as a user answers it: half a second after it
// was first drawn (a user reads and types for longer). That half second is the user's and is left out, as
// the splash's time is; what the program does meanwhile on other threads costs the user nothing, while
// work on the dialog's thread that delays the answer past it counts.

#include "bench.h"

#include "hospitaldb/passwordhash.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <cerrno>
#include <ctime>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sodium.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

namespace {

const QString kCheapUser = QStringLiteral("1003");
constexpr int kRounds = 25;
constexpr qint64 kStartLimitNs = 60LL * 1000000000; // one start, however loaded the machine
constexpr int kTypingMs = 500;                       // the user's time in the log-in dialog

// One kind of start: the bare window, or the program on a hospital with one of the log-ins.
struct Start {
    QString name; // the result's name
    QString probe;
    QStringList arguments;
    QString location;
    bool cheap = false;
    int typingMs = 0; // the log-in dialog answered at once, or this long after it was drawn
};

QList<Start>& starts() {
    static QList<Start> list;
    return list;
}

qint64 monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Starts a probe and answers its start-up in ms (the moment it drew its window, less the splash's time),
// or a negative number when it failed.
double startOnce(const Start& s) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!s.location.isEmpty())
        env.insert(QStringLiteral("PULMO_DATABASE"), s.location);
    // Keeps the log-in from making the cheap value again at the full cost.
    if (s.cheap)
        env.insert(QStringLiteral("PULMO_TEST_PASSWORD_COST"), QStringLiteral("minimum"));
    else
        env.remove(QStringLiteral("PULMO_TEST_PASSWORD_COST"));
    QList<QByteArray> envText, argText;
    for (const QString& e : env.toStringList())
        envText << e.toLocal8Bit();
    argText << (QCoreApplication::applicationDirPath() + u'/' + s.probe).toLocal8Bit();
    for (const QString& a : s.arguments)
        argText << a.toLocal8Bit();
    if (s.typingMs > 0)
        argText << QByteArray::number(s.typingMs);
    std::vector<char*> argv, envp;
    for (QByteArray& a : argText)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (QByteArray& e : envText)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    pid_t pid = 0;
    const qint64 spawned = monotonicNs();
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return -1;
    }
    // A start that has not ended within the limit (a probe left waiting in a dialog) is stopped and
    // counts as failed, so that one start cannot hold the whole run.
    QByteArray said;
    char buffer[512];
    const qint64 deadline = spawned + kStartLimitNs;
    bool stopped = false;
    for (;;) {
        const qint64 left = (deadline - monotonicNs()) / 1000000;
        pollfd ready{out[0], POLLIN, 0};
        const int polled = left > 0 ? poll(&ready, 1, int(left)) : 0;
        if (polled == 0) {
            kill(pid, SIGKILL);
            stopped = true;
            break;
        }
        if (polled < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n > 0)
            said.append(buffer, n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(out[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (stopped) {
        qWarning("startup: %s did not end within %lld s; stopped", argv[0], kStartLimitNs / 1000000000);
        return -1;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    // "drawn <ns>" on the monotonic clock; "splash <ns>" and "typing <ns>" as durations.
    qint64 drawn = 0, splash = 0, typing = 0;
    for (const QByteArray& line : said.split('\n')) {
        if (line.startsWith("drawn "))
            drawn = line.mid(6).trimmed().toLongLong();
        else if (line.startsWith("splash "))
            splash = line.mid(7).trimmed().toLongLong();
        else if (line.startsWith("typing "))
            typing = line.mid(7).trimmed().toLongLong();
    }
    if (drawn <= spawned)
        return -1;
    return double(drawn - spawned - splash - typing) / 1e6;
}

// The generated hospital's user 1003 with a check value of the least cost (its password stays "pulmo").
void cheapenCheapUser(const Hospital& h) {
    db::Connection& c = connectionOf(h);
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

QString cheapName(const Hospital& h) {
    return QStringLiteral("startup/pulmo-cheap/") + h.key();
}

QString typedName(const Hospital& h) {
    return QStringLiteral("startup/pulmo-cheap-typed/") + h.key();
}

QString fullName(const Hospital& h) {
    return QStringLiteral("startup/pulmo/") + h.key();
}

} // namespace

void registerStartup() {
    starts() = {{QStringLiteral("startup/bare"), QStringLiteral("pulmo_bareprobe"), {}, {}, false}};
    for (const Hospital& h : hospitals()) {
        if (h.historyReference())
            continue;
        starts() << Start{cheapName(h), QStringLiteral("pulmo_startprobe"), {kCheapUser}, h.location, true}
                 << Start{typedName(h), QStringLiteral("pulmo_startprobe"), {kCheapUser}, h.location, true, kTypingMs}
                 << Start{fullName(h), QStringLiteral("pulmo_startprobe"), {QStringLiteral("1001")}, h.location, false};
    }
    // One benchmark, run once: its rounds are the repetitions, their medians the figures.
    add(QStringLiteral("startup"),
        [](benchmark::State& state) {
            for (const Hospital& h : hospitals()) {
                if (!h.historyReference())
                    cheapenCheapUser(h);
            }
            closeAll(); // the probes open the hospitals themselves
            QMap<QString, QList<double>> samples;
            for (auto _ : state) {
                for (int round = 0; round < kRounds; ++round) {
                    const qsizetype n = starts().size();
                    for (qsizetype i = 0; i < n; ++i) {
                        const Start& s = starts()[(i + round) % n];
                        const double t = startOnce(s);
                        if (t < 0) {
                            state.SkipWithError(qPrintable(QStringLiteral("the start-up probe failed: ") + s.name));
                            return;
                        }
                        samples[s.name] << t;
                    }
                }
            }
            for (auto it = samples.begin(); it != samples.end(); ++it)
                results().insert(it.key(), Result{median(it.value()), {{QStringLiteral("rounds"), double(kRounds)}}});
        })
        ->Iterations(1)
        ->Repetitions(1);
}

QString startupTable() {
    QString out =
        QStringLiteral(
            "### Start-up to the main window, splash left out (ms per process, median of %1 interleaved rounds)\n\n"
            "| hospital | bare Qt window | pulmo, password check at the least cost, answered at once | ratio | the same, "
            "answered %2 ms after the dialog was drawn, that time left out | ratio | pulmo, password check at the "
            "users' cost, answered at once | ratio |\n|---|---:|---:|---:|---:|---:|---:|---:|\n")
            .arg(kRounds)
            .arg(kTypingMs);
    const QString bare = QStringLiteral("startup/bare");
    for (const Hospital& h : hospitals()) {
        if (h.historyReference())
            continue;
        out += QStringLiteral("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 |\n")
                   .arg(h.key(), ms(bare), ms(cheapName(h)), ratio(cheapName(h), bare), ms(typedName(h)),
                        ratio(typedName(h), bare), ms(fullName(h)), ratio(fullName(h), bare));
    }
    return out;
}

} // namespace bench
