#pragma once

#include <QString>
#include <QTemporaryDir>
#include <atomic>

// A PostgreSQL server of the test's own, for tests that stop and start the server under a running program
// (the shared test server serves every test at once and is never stopped). Made as scripts/testserver.sh
// makes that one: a temporary folder, a free port on 127.0.0.1, trust for the role "pulmo", run as the
// "postgres" user when the tests run as root, no waiting for the disk. COMMIT waits for what
// synchronous_commit asks (the server's default), so a test can hold a COMMIT on the server.
namespace testsupport {

class OwnServer {
public:
    // Makes the cluster and starts it; qFatal when it cannot.
    OwnServer();
    // Stops it at once and removes its folder.
    ~OwnServer();
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;

    // The address of a database on it (the maintenance database by default).
    QString address(const QString& database = QStringLiteral("postgres")) const;
    // Stops the server the way a crash or a power cut does (every session ends at once, nothing is
    // flushed), or starts it again (it recovers what was committed). Safe to call from any thread.
    void stop();
    void start();
    bool isRunning() const { return m_running; }
    // Forgets what ALTER SYSTEM set; only while the server is stopped.
    void forgetSystemSettings();
    // From now on every COMMIT that wrote waits, once the transaction is kept, for a standby that does not
    // exist: the server holds it until its session ends. Returns once a COMMIT on the database at
    // `location` does wait (its probe let go again); false when none waits after a minute. The sessions read the new setting at once, but whether
    // a COMMIT waits is told by the server's checkpointer, which reads it again some moment later: on a busy
    // machine a COMMIT sent at once was answered without waiting.
    bool holdCommitsForAStandby(const QString& location);

private:
    void run(const QStringList& command, bool mustSucceed = true) const;

    QTemporaryDir m_dir;
    QString m_data;
    QString m_socket;
    int m_port = 0;
    bool m_asPostgres = false;
    std::atomic<bool> m_running{false};
};

} // namespace testsupport
