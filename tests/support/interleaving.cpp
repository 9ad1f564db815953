/*
 * Makes two workstations' steps meet at a chosen statement by hooking a connection's statement
 * trace. The hook counts statements, and at the chosen count either starts the other workstation
 * or holds it. StatementMeeting and OwnStepMeeting clear their trace before they end, because the
 * callback refers to the meeting object. atEveryStatement plays a race once with no overlap to
 * count the statements, then once per statement.
 */
#include "support/interleaving.h"

#include "platform/db/connection.h"

#include <QScopeGuard>
#include <QTest>
#include <thread>

namespace testsupport {

namespace {
// Long enough for the other step to end, or to reach a lock the first holds, on a busy machine.
constexpr std::chrono::milliseconds kMoment(250);
} // namespace

StatementMeeting::StatementMeeting(db::Connection& first, OtherWorkstation& other, int at)
    : m_first(first), m_other(other), m_at(at) {
    m_first.setTrace([this](const QString&, const QVariantList&) {
        // The count starts at 1, so at 0 this never matches and the other step runs only from
        // end().
        if (++m_statements != m_at)
            return;
        m_met = true;
        m_other.start(kMoment);
        // If the other has not finished after the moment, it is taken to be waiting on a lock the
        // first holds.
        m_otherWaited = !m_other.finished();
    });
}

StatementMeeting::~StatementMeeting() {
    m_first.setTrace({});
}

QString StatementMeeting::end() {
    // The trace is cleared before the join, so statements sent after the meeting no longer count.
    m_first.setTrace({});
    return m_other.join();
}

OtherWorkstation::Work OwnStepMeeting::wrap(OtherWorkstation::Work work) {
    return [this, work = std::move(work)](db::Connection& c) {
        c.setTrace([this](const QString&, const QVariantList&) {
            if (++m_statements != m_at)
                return;
            m_met = true;
            // Held until the test's step goes (not forever: a test that failed before it never does).
            for (int i = 0; i < 2000 && !m_ownGoing; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::this_thread::sleep_for(kMoment);
        });
        // The guard removes the trace even when the work throws, so the connection keeps no hook
        // into this meeting.
        const auto untrace = qScopeGuard([&c] { c.setTrace({}); });
        work(c);
    };
}

void OwnStepMeeting::reach(OtherWorkstation& other) {
    // Polling ends either at the meeting or, when `at` is 0 or past the last statement, when the
    // other finishes. Setting m_ownGoing afterwards releases the held step.
    other.start(std::chrono::milliseconds(0));
    while (!m_met && !other.finished())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    m_ownGoing = true;
}

void atEveryStatement(const std::function<void(int at, int& statements)>& play) {
    int count = 0;
    play(0, count);
    if (QTest::currentTestFailed()) {
        qWarning("the race failed with one step after the other");
        return;
    }
    QVERIFY2(count > 0, "the first step sent no statement");
    // For example, a first step of 3 statements is played four times, at 0, 1, 2 and 3.
    for (int at = 1; at <= count; ++at) {
        int statements = 0;
        play(at, statements);
        if (QTest::currentTestFailed()) {
            qWarning("the race failed with the other step set going at statement %d of the first's %d", at, count);
            return;
        }
    }
}

} // namespace testsupport
