#include "support/ownserver.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace testsupport {

namespace {

const QString kBin = QStringLiteral("/usr/lib/postgresql/15/bin/");

// A port no one listens on now (the kernel's choice of a free one).
int freePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t size = sizeof a;
    if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size) != 0)
        qFatal("own server: no free port");
    ::close(s);
    return ntohs(a.sin_port);
}

void giveToPostgres(const QString& path) {
    const passwd* pw = ::getpwnam("postgres");
    if (!pw || ::chown(QFile::encodeName(path).constData(), pw->pw_uid, pw->pw_gid) != 0)
        qFatal("own server: cannot give %s to the postgres user", qPrintable(path));
}

// Whether a COMMIT that wrote waits for the standby now: a probe session's commit is watched for its wait,
// and a wait seen is cancelled (the commit then answers, kept).
bool aCommitWaits(db::Connection& watcher, const QString& location) {
    std::atomic<qint64> pid{0};
    std::atomic<bool> done{false};
    std::thread probe([&pid, &done, location] {
        try {
            auto p = db::Connection::openPostgres(location);
            pid = p->scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
            // A transaction that writes and leaves nothing behind (a temporary table would be dropped at the
            // session's end by a commit that waits in turn).
            p->scalar(QStringLiteral("SELECT CAST(pg_logical_emit_message(true, 'pulmo', 'probe') AS text)"));
        } catch (const db::DbError& e) {
            qWarning("own server: the commit probe failed: %s", qPrintable(e.message()));
        }
        done = true;
    });
    bool waits = false;
    while (!done && !waits) {
        if (pid != 0)
            waits = watcher
                        .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ? AND "
                                               "wait_event = 'SyncRep'"),
                                {qint64(pid)})
                        .toInt() > 0;
        if (!waits)
            QThread::msleep(5);
    }
    if (waits)
        watcher.scalar(QStringLiteral("SELECT pg_cancel_backend(?)"), {qint64(pid)});
    probe.join();
    return waits;
}

} // namespace

bool OwnServer::holdCommitsForAStandby(const QString& location) {
    auto admin = db::Connection::openPostgres(location);
    admin->executeScript(QStringLiteral("ALTER SYSTEM SET synchronous_standby_names = 'pulmo_nobody'"),
                         db::Connection::Translation::None);
    admin->scalar(QStringLiteral("SELECT pg_reload_conf()"));
    QElapsedTimer waited;
    waited.start();
    while (!aCommitWaits(*admin, location)) {
        if (waited.elapsed() > 60000)
            return false;
        QThread::msleep(20);
    }
    return true;
}

OwnServer::OwnServer() {
    if (!QFile::exists(kBin + QStringLiteral("initdb")))
        qFatal("own server: %sinitdb is missing (scripts/setup.sh installs postgresql-15)", qPrintable(kBin));
    m_asPostgres = ::getuid() == 0;
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::ExeOther);
    m_data = m_dir.filePath(QStringLiteral("data"));
    m_socket = m_dir.filePath(QStringLiteral("socket"));
    QDir().mkpath(m_socket);
    if (m_asPostgres) {
        giveToPostgres(m_dir.path());
        giveToPostgres(m_socket);
    }
    run({kBin + QStringLiteral("initdb"), QStringLiteral("-D"), m_data, QStringLiteral("-U"), QStringLiteral("pulmo"),
         QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"), QStringLiteral("UTF8"),
         QStringLiteral("--no-locale")});
    m_port = freePort();
    start();
    // A test that aborts runs no destructor: a watcher of its own stops the server and removes the folder
    // once the test's process is gone.
    const QString stop = (m_asPostgres ? QStringLiteral("runuser -u postgres -- ") : QString()) + kBin +
                         QStringLiteral("pg_ctl -D '%1' -m immediate -w stop").arg(m_data);
    QProcess::startDetached(QStringLiteral("sh"),
                            {QStringLiteral("-c"),
                             QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done; if [ -d '%2' ]; then "
                                            "%3 >/dev/null 2>&1; rm -rf '%4'; fi")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(m_data, stop, m_dir.path())});
}

OwnServer::~OwnServer() {
    run({kBin + QStringLiteral("pg_ctl"), QStringLiteral("-D"), m_data, QStringLiteral("-m"),
         QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")},
        false);
}

QString OwnServer::address(const QString& database) const {
    return QStringLiteral("postgresql://pulmo@127.0.0.1:%1/%2").arg(m_port).arg(database);
}

void OwnServer::stop() {
    m_running = false;
    run({kBin + QStringLiteral("pg_ctl"), QStringLiteral("-D"), m_data, QStringLiteral("-m"),
         QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
}

void OwnServer::start() {
    run({kBin + QStringLiteral("pg_ctl"), QStringLiteral("-D"), m_data, QStringLiteral("-l"),
         m_dir.filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("-t"),
         QStringLiteral("120"), QStringLiteral("-o"),
         QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off -c full_page_writes=off "
                        "-c max_connections=100")
             .arg(m_port)
             .arg(m_socket),
         QStringLiteral("start")});
    m_running = true;
}

void OwnServer::forgetSystemSettings() {
    QFile file(QDir(m_data).filePath(QStringLiteral("postgresql.auto.conf")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("own server: cannot rewrite %s", qPrintable(file.fileName()));
    file.write("# Do not edit this file manually!\n# It will be overwritten by the ALTER SYSTEM command.\n");
}

void OwnServer::run(const QStringList& given, bool mustSucceed) const {
    QStringList command = given;
    if (m_asPostgres)
        command = QStringList{QStringLiteral("runuser"), QStringLiteral("-u"), QStringLiteral("postgres"),
                              QStringLiteral("--")} +
                  command;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(command.first(), command.mid(1));
    const bool done = p.waitForFinished(180000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!done && mustSucceed)
        qFatal("own server: %s failed: %s", qPrintable(command.join(u' ')), p.readAll().constData());
}

} // namespace testsupport
