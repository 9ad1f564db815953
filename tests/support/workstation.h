#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace db {
class Connection;
}

namespace testsupport {

// A second workstation at the same moment as the test's own, for the interleaving of two saves. Made
// before the test begins its own transaction, it opens a connection of its own in a thread of its own
// (opening the database writes, which the test's open transaction would hold up). The test begins its
// save and keeps its transaction open; start() sets the other workstation's save going and returns once
// that save has begun and had a moment to meet the test's open transaction (to wait on its lock, where it
// takes one); the test then commits, and join() waits for the other save to end.
class OtherWorkstation {
public:
    using Open = std::function<std::shared_ptr<db::Connection>()>;
    using Work = std::function<void(db::Connection&)>;

    OtherWorkstation(const Open& open, Work work);
    ~OtherWorkstation();
    OtherWorkstation(const OtherWorkstation&) = delete;
    OtherWorkstation& operator=(const OtherWorkstation&) = delete;

    void start(std::chrono::milliseconds moment = std::chrono::milliseconds(400));
    // Whether the save has ended (a save held by the test's lock has not).
    bool finished() const { return m_finished; }
    // Waits for the save to end: the text of its failure (or of the connection's), empty when it ran through.
    QString join();

private:
    Work m_work;
    std::thread m_thread;
    std::atomic<bool> m_opened{false};
    std::atomic<bool> m_go{false};
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_finished{false};
    QString m_failure;
};

// While it lives, the windows the test opens work at a second workstation: the program's shared connection
// is `other` (a connection of its own, the fixture's openAnother()), and the test's own connection again
// once it ends. So two real windows of one kind, one opened inside the other, meet on the same rows each on
// its own connection, as at two workstations.
class WindowsAtAnotherWorkstation {
public:
    explicit WindowsAtAnotherWorkstation(std::shared_ptr<db::Connection> other);
    ~WindowsAtAnotherWorkstation();
    WindowsAtAnotherWorkstation(const WindowsAtAnotherWorkstation&) = delete;
    WindowsAtAnotherWorkstation& operator=(const WindowsAtAnotherWorkstation&) = delete;

private:
    std::shared_ptr<db::Connection> m_own;
};

} // namespace testsupport
