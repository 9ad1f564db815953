/*
 * Runs a second workstation's work on its own connection in a thread of its own, stepped by atomic
 * flags. The constructor returns once the connection is opened or has failed; start releases the
 * work and waits until it has begun; join or the destructor releases it if needed and joins the
 * thread. Opening and closing go under one process-wide mutex. WindowsAtAnotherWorkstation swaps
 * the session's shared connection for the given one and puts the old one back when it ends.
 */
#include "support/workstation.h"

#include "common/sessionstate.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"

#include <mutex>
#include <utility>

namespace testsupport {

namespace {

// Opening and closing connections are kept out of each other's way across threads.
std::mutex& connectionLock() {
    static std::mutex lock;
    return lock;
}

// Polls every 5 ms rather than sleeping on a condition variable.
void waitFor(const std::atomic<bool>& flag) {
    while (!flag)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

} // namespace

OtherWorkstation::OtherWorkstation(const Open& open, Work work) : m_work(std::move(work)) {
    m_thread = std::thread([this, open] {
        std::shared_ptr<db::Connection> c;
        try {
            {
                const std::lock_guard<std::mutex> guard(connectionLock());
                c = open();
            }
        } catch (const db::DbError& e) {
            m_failure = e.message();
        }
        // Set even when opening failed, so the constructor never waits forever; the work is then
        // skipped and the failure kept.
        m_opened = true;
        waitFor(m_go);
        m_started = true;
        if (c) {
            try {
                m_work(*c);
            } catch (const db::DbError& e) {
                m_failure = e.message();
            } catch (const std::exception& e) {
                m_failure = QString::fromLocal8Bit(e.what());
            }
            // The lock is taken again for closing, since closing and opening share it.
            const std::lock_guard<std::mutex> guard(connectionLock());
            c.reset();
        }
        m_finished = true;
    });
    waitFor(m_opened);
}

OtherWorkstation::~OtherWorkstation() {
    // Releasing m_go lets a thread that was never started run its work and end before the join.
    m_go = true;
    if (m_thread.joinable())
        m_thread.join();
}

void OtherWorkstation::start(std::chrono::milliseconds moment) {
    m_go = true;
    waitFor(m_started);
    std::this_thread::sleep_for(moment);
}

QString OtherWorkstation::join() {
    m_go = true;
    if (m_thread.joinable())
        m_thread.join();
    return m_failure;
}

// std::exchange keeps the previous shared connection so the destructor can put it back.
WindowsAtAnotherWorkstation::WindowsAtAnotherWorkstation(std::shared_ptr<db::Connection> other)
    : m_own(std::exchange(session().SharedConnection, std::move(other))) {}

WindowsAtAnotherWorkstation::~WindowsAtAnotherWorkstation() {
    session().SharedConnection = m_own;
}

} // namespace testsupport
