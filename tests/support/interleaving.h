#pragma once

#include "support/workstation.h"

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

// Plays a race at every statement of its first step: play(at, statements) makes a fresh database, plays the
// two steps meeting at `at`, leaves in `statements` how many statements the first step sent and checks what
// the database holds. It is played first at 0 (one step after the other), which counts the first step's
// statements, then at each of them; it stops at the first play that fails, saying where.
void atEveryStatement(const std::function<void(int at, int& statements)>& play);

} // namespace testsupport
