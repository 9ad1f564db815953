#pragma once

#include "support/workstation.h"

#include <atomic>
#include <functional>

namespace db {
class Connection;
}

namespace testsupport {

// Two workstations' steps meeting at one statement of the first: the other workstation's step is set going
// just before the first sends its `at`-th statement (counting from 1) on its connection, and given a moment
// to end or to wait for a lock the first holds; the first then goes on. At 0, or past the first's last
// statement, the other goes once the first has ended (end() sets it going).
class StatementMeeting {
public:
    StatementMeeting(db::Connection& first, OtherWorkstation& other, int at);
    ~StatementMeeting();
    StatementMeeting(const StatementMeeting&) = delete;
    StatementMeeting& operator=(const StatementMeeting&) = delete;

    // Stops listening to the first, lets the other end: the text of its failure (empty: it ran through).
    QString end();
    // How many statements the first sent.
    int statements() const { return m_statements; }
    // Whether the other was set going before a statement of the first, and had not ended a moment later.
    bool met() const { return m_met; }
    bool otherWaited() const { return m_otherWaited; }

private:
    db::Connection& m_first;
    OtherWorkstation& m_other;
    int m_at;
    int m_statements = 0;
    bool m_met = false;
    bool m_otherWaited = false;
};

// The other way round: the other workstation's step goes first, and the test's own step (a window's, on the
// test's thread) meets it just before the other's `at`-th statement: wrap() counts the other's statements and
// holds it there until the test has set its own step going, then gives that step a moment to end or to wait
// for a lock the other holds, and lets the other go on. At 0 the test's step goes once the other has ended.
class OwnStepMeeting {
public:
    explicit OwnStepMeeting(int at) : m_at(at) {}
    OwnStepMeeting(const OwnStepMeeting&) = delete;
    OwnStepMeeting& operator=(const OwnStepMeeting&) = delete;

    // The other workstation's step, met at its statement.
    OtherWorkstation::Work wrap(OtherWorkstation::Work work);
    // On the test's thread, just before its own step: sets the other going and returns once the other has
    // reached the meeting (or ended, at 0 or past its last statement).
    void reach(OtherWorkstation& other);
    // How many statements the other sent; whether it reached the meeting.
    int statements() const { return m_statements; }
    bool met() const { return m_met; }

private:
    int m_at;
    std::atomic<int> m_statements{0};
    std::atomic<bool> m_met{false};
    std::atomic<bool> m_ownGoing{false};
};

// Plays a race at every statement of its first step: play(at, statements) makes a fresh database, plays the
// two steps meeting at `at`, leaves in `statements` how many statements the first step sent and checks what
// the database holds. It is played first at 0 (one step after the other), which counts the first step's
// statements, then at each of them; it stops at the first play that fails, saying where.
void atEveryStatement(const std::function<void(int at, int& statements)>& play);

} // namespace testsupport
