#include "support/interleaving.h"

#include "platform/db/connection.h"

#include <QTest>

namespace testsupport {

namespace {
// Long enough for the other step to end, or to reach a lock the first holds, on a busy machine.
constexpr std::chrono::milliseconds kMoment(250);
} // namespace

StatementMeeting::StatementMeeting(db::Connection& first, OtherWorkstation& other, int at)
    : m_first(first), m_other(other), m_at(at) {
    m_first.setTrace([this](const QString&, const QVariantList&) {
        if (++m_statements != m_at)
            return;
        m_met = true;
        m_other.start(kMoment);
        m_otherWaited = !m_other.finished();
    });
}

StatementMeeting::~StatementMeeting() {
    m_first.setTrace({});
}

QString StatementMeeting::end() {
    m_first.setTrace({});
    return m_other.join();
}

void atEveryStatement(const std::function<void(int at, int& statements)>& play) {
    int count = 0;
    play(0, count);
    if (QTest::currentTestFailed()) {
        qWarning("the race failed with one step after the other");
        return;
    }
    QVERIFY2(count > 0, "the first step sent no statement");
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
