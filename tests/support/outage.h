#pragma once

#include "support/ownserver.h"

#include <QStringList>
#include <atomic>
#include <memory>

// The database of a test going away and coming back, on either engine: a server of the test's own that is
// stopped at once (as a crash does) and started again, or the embedded file made unreachable (see
// fileoutage.h). Listens to the status line meanwhile, and can bring the database back as the connection's
// re-opening says a given try, so that a test sees a step that waits and then works.
namespace testsupport {

class Outage {
public:
    // Starts the server (on the server engine) or installs the file layer, and listens to the status line.
    Outage();
    ~Outage();
    Outage(const Outage&) = delete;
    Outage& operator=(const Outage&) = delete;

    // The test's own server; null on the embedded engine.
    OwnServer* server() const { return m_server.get(); }
    void takeAway();
    void bringBack(); // nothing when it is there
    // Brings the database back when the status line announces re-opening try `n` (0: never).
    void bringBackAtTry(int n) { m_backAtTry = n; }
    bool broughtBack() const { return m_backAtTry == 0; }

    // What the status line said since the last clearHeard().
    void clearHeard() { m_status.clear(); }
    bool heard(const QString& words) const;
    // How many re-opening tries the status line announced.
    int tries() const;

private:
    std::unique_ptr<OwnServer> m_server;
    QStringList m_status;
    std::atomic<int> m_backAtTry{0};
};

} // namespace testsupport
