// The password gate in front of User Rights and the User Log, tried with wrong passwords by a user without
// any right: it is one door with the log-in and the approval prompts. Each wrong try is kept in the log-in
// log under the user, naming the gate, with the workstation, and each try after a wrong one waits longer,
// from a second, doubling: across openings of the gate, across workstations of the same user, and across
// doors (a wrong log-in of the user slows the gate, a wrong try at the gate slows the log-in), since the wait
// is read from the log, stamped by the database's clock to the millisecond, whatever a workstation's own
// clock says. A right password after wrong ones is kept too; the audit trail gets nothing. The window is
// drawn while it waits, and a try given up while it waits happened nowhere: it leaves no row and says
// nothing.

#include "common/approvalchecks.h"
#include "common/frmpassentry.h"
#include "common/sessionstate.h"
#include "platform/db/wrongtries.h"
#include "platform/forms/modaltest.h"
#include "suite/currentuser.h"
#include "support/fixture.h"
#include "support/waitclock.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QTest>
#include <QThread>
#include <QTimeZone>
#include <QTimer>

using forms::test::ScriptedResponder;
using forms::test::whenModalShown;

using testsupport::waitclock::servedTheWait;
using testsupport::waitclock::setClockOff;
using testsupport::waitclock::testClock;

namespace {

const QString kWrong = QStringLiteral("WRONG1234");
const QString kRight = QStringLiteral("DEMO1234");
const QString kDoor = QStringLiteral("Password Entry");

// One opening of the gate: the password typed, Enter, and how long the window took from Enter to its answer.
struct Try {
    bool access = false;
    qint64 ms = -1;
    qint64 startedAt = -1;
    qint64 endedAt = -1;
    QStringList said;
};

Try tryGate(const QString& password) {
    ScriptedResponder r;
    Try t;
    whenModalShown([&](QWidget* gate) {
        testsupport::typeInto(gate, QStringLiteral("txtPassword"), password);
        QElapsedTimer clock;
        clock.start();
        t.startedAt = testClock().elapsed();
        QTest::keyClick(gate->findChild<QLineEdit*>(QStringLiteral("txtPassword")), Qt::Key_Return);
        t.ms = clock.elapsed();
        t.endedAt = testClock().elapsed();
    });
    frmPassEntry::instance().exec();
    t.access = frmPassEntry::instance().CanAccess();
    t.said = r.texts();
    return t;
}

// What a label lacks to show its words whole, in pixels, inside the label and inside its window; empty when
// nothing.
QString cutShort(const QLabel* label) {
    const QRect room = label->contentsRect();
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needs = label->fontMetrics().boundingRect(room, flags, label->text());
    const QRect inWindow(label->mapTo(label->window(), room.topLeft()), room.size());
    if (needs.width() <= room.width() && needs.height() <= room.height() &&
        label->window()->rect().contains(inWindow))
        return {};
    return QStringLiteral("\"%1\" needs %2 x %3 px, has %4 x %5 at %6,%7 in a window of %8 x %9")
        .arg(label->text())
        .arg(needs.width())
        .arg(needs.height())
        .arg(room.width())
        .arg(room.height())
        .arg(inWindow.x())
        .arg(inWindow.y())
        .arg(label->window()->width())
        .arg(label->window()->height());
}

} // namespace

class TestGateTries : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    db::Connection& c() { return m_fx->db(); }

    // The audit trail's rows: the gate writes none.
    QStringList auditRows() {
        QStringList out;
        for (db::Recordset rs = c().open(QStringLiteral(
                 "SELECT DeptID, EmployeeID, Remarks FROM Clinical_Area..tbPulmoUserLogs ORDER BY LogID"));
             !rs.eof(); rs.moveNext())
            out << rs.text(0) + u'|' + rs.text(1) + u'|' + rs.text(2);
        return out;
    }
    // The tries kept in the log-in log.
    QStringList gateRows() { return testsupport::waitclock::tryRows(c()); }
    static QString wrongTryRow() { return testsupport::waitclock::wrongTryRow(QStringLiteral("1003"), kDoor); }
    static QString rightTryRow(int wrongBefore) {
        return testsupport::waitclock::rightTryRow(QStringLiteral("1003"), kDoor, wrongBefore);
    }

private Q_SLOTS:
    void init() {
        m_fx = std::make_unique<testsupport::Fixture>();
        m_fx->logIn(QStringLiteral("1003"));
    }
    void cleanup() {
        setClockOff(0);
        m_fx.reset();
    }

    // Three wrong passwords, each in a new opening: three rows, the first try at once, the second after a
    // second, the third after two; each said "Invalid Password!" and opened nothing.
    void wrongTriesKeptAndSlowed() {
        QList<Try> tries;
        for (int i = 0; i < 3; ++i)
            tries << tryGate(kWrong);
        for (const Try& t : tries) {
            QVERIFY(!t.access);
            QCOMPARE(t.said, QStringList{QStringLiteral("Invalid Password!")});
        }
        const qint64 second = tries[1].endedAt - tries[0].startedAt;
        const qint64 third = tries[2].endedAt - tries[1].startedAt;
        QVERIFY2(tries[0].ms < 1000, qPrintable(QString::number(tries[0].ms)));
        QVERIFY2(servedTheWait(1000, second, tries[1].ms), qPrintable(QString::number(second)));
        QVERIFY2(servedTheWait(2000, third, tries[2].ms), qPrintable(QString::number(third)));
        QCOMPARE(gateRows(), QStringList(3, wrongTryRow()));
        QCOMPARE(auditRows(), QStringList());
    }

    // The right password after a wrong one waits its second too, then opens, and is kept with how many wrong
    // ones came before it.
    void rightPasswordAfterAWrongOneWaits() {
        const Try wrong = tryGate(kWrong);
        QVERIFY(!wrong.access);
        const Try right = tryGate(kRight);
        QVERIFY(right.access);
        QVERIFY(right.said.isEmpty());
        const qint64 waited = right.endedAt - wrong.startedAt;
        QVERIFY2(servedTheWait(1000, waited, right.ms), qPrintable(QString::number(waited)));
        QCOMPARE(gateRows(), (QStringList{wrongTryRow(), rightTryRow(1)}));
        QCOMPARE(auditRows(), QStringList());
    }

    // A workstation whose clock is two hours off makes the second wrong try (its wait served): the next try
    // at a workstation whose clock is right waits what two wrong tries call for, two seconds, no more; and a
    // try from the clock that is off, after two wrong ones at the right clock, is not compared at once.
    void clockOffNeitherEscapesNorLengthensTheWait_data() {
        QTest::addColumn<qint64>("off");
        QTest::newRow("two hours ahead") << qint64(7200);
        QTest::newRow("two hours behind") << qint64(-7200);
    }
    void clockOffNeitherEscapesNorLengthensTheWait() {
        QFETCH(qint64, off);
        Clock::unpin();
        db::Connection& here = c();
        QVERIFY(!tryGate(kWrong).access);
        setClockOff(off);
        const approval::GateTry second = *db::wrongtries::tryWaiting(
            [&] { return approval::tryGatePassword(here, QStringLiteral("1003"), kWrong); },
            [](qint64 ms) {
                QThread::msleep(static_cast<unsigned long>(ms));
                return true;
            });
        QCOMPARE(second.answer, approval::GateAnswer::Refused);
        QCOMPARE(second.waitMs, qint64(0));
        setClockOff(0);
        const approval::GateTry next = approval::tryGatePassword(here, QStringLiteral("1003"), kRight);
        QVERIFY2(next.waitMs > 1000 && next.waitMs <= 2000, qPrintable(QString::number(next.waitMs)));
        setClockOff(off);
        const approval::GateTry fromOff = approval::tryGatePassword(here, QStringLiteral("1003"), kRight);
        QVERIFY2(fromOff.waitMs > 1000 && fromOff.waitMs <= 2000, qPrintable(QString::number(fromOff.waitMs)));
        QCOMPARE(gateRows(), QStringList(2, wrongTryRow()));
    }

    // Two wrong tries at another workstation of the same user (its own log-in, its own connection): the try
    // here waits two seconds as well, and its row is the third.
    void waitHoldsAcrossWorkstations() {
        const auto here = session().CurrentUser;
        auto other = std::make_shared<Tavrin_User::clsCurrentUser>();
        other->setPasswordDeptcode(QStringLiteral("PA"));
        QVERIFY(other->login(QStringLiteral("1003"), QStringLiteral("pulmo")));
        QVERIFY(other->sqlconnection() != here->sqlconnection());
        session().CurrentUser = other;
        const Try first = tryGate(kWrong);
        const Try second = tryGate(kWrong);
        session().CurrentUser = here;
        QVERIFY(!first.access && !second.access);
        const Try third = tryGate(kWrong);
        const qint64 waited = third.endedAt - second.startedAt;
        QVERIFY2(servedTheWait(2000, waited, third.ms), qPrintable(QString::number(waited)));
        QCOMPARE(gateRows(), QStringList(3, wrongTryRow()));
    }

    // One count with the log-in: a wrong log-in of the user (at another workstation) makes the gate's next
    // try wait a second; the gate's wrong try then makes the log-in's right password wait two. Each row
    // names where it was made.
    void oneCountWithTheLogIn() {
        Tavrin_User::clsCurrentUser other;
        other.setPasswordDeptcode(QStringLiteral("PA"));
        const qint64 loggedInWrongAt = testClock().elapsed();
        QVERIFY(!other.login(QStringLiteral("1003"), QStringLiteral("guess")));
        const Try atGate = tryGate(kWrong);
        QVERIFY(!atGate.access);
        QVERIFY2(servedTheWait(1000, atGate.endedAt - loggedInWrongAt, atGate.ms),
                 qPrintable(QString::number(atGate.endedAt - loggedInWrongAt)));
        QElapsedTimer took;
        took.start();
        QVERIFY(other.login(QStringLiteral("1003"), QStringLiteral("pulmo")));
        const qint64 since = testClock().elapsed() - atGate.startedAt;
        QVERIFY2(servedTheWait(2000, since, took.elapsed()), qPrintable(QString::number(since)));
        QCOMPARE(gateRows(), (QStringList{testsupport::waitclock::wrongTryRow(QStringLiteral("1003"), QString()),
                                          wrongTryRow(),
                                          testsupport::waitclock::rightTryRow(QStringLiteral("1003"), QString(), 2)}));
        QCOMPARE(auditRows(), QStringList());
    }

    // While a try waits the window is drawn and says how long it waits, the words whole inside the window
    // (wrapped over lines, the window as tall as they need), its password box closed to typing; Cancel then
    // gives the try up: nothing is said, no row is written, the gate stays shut.
    void tryGivenUpWhileWaiting() {
        QVERIFY(!tryGate(kWrong).access);
        ScriptedResponder r;
        QString waitSaid;
        QString waitCut = QStringLiteral("not measured");
        bool boxClosed = false;
        int ticks = 0;
        whenModalShown([&](QWidget* gate) {
            testsupport::typeInto(gate, QStringLiteral("txtPassword"), kRight);
            QTimer tick;
            QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
            tick.start(50);
            QTimer later;
            later.setSingleShot(true);
            QObject::connect(&later, &QTimer::timeout, [&, gate] {
                const auto* wait = gate->findChild<QLabel*>(QStringLiteral("lblWait"));
                waitSaid = wait && wait->isVisible() ? wait->text() : QStringLiteral("nothing shown");
                if (wait && wait->isVisible())
                    waitCut = cutShort(wait);
                boxClosed = !gate->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->isEnabled();
                QTest::mouseClick(gate->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
            });
            later.start(500);
            QTest::keyClick(gate->findChild<QLineEdit*>(QStringLiteral("txtPassword")), Qt::Key_Return);
        });
        frmPassEntry::instance().exec();
        QVERIFY(!frmPassEntry::instance().CanAccess());
        QVERIFY2(waitSaid.contains(QStringLiteral("1 s")), qPrintable(waitSaid));
        QVERIFY2(waitCut.isEmpty(), qPrintable(waitCut));
        QVERIFY(boxClosed);
        QVERIFY2(ticks >= 3, qPrintable(QString::number(ticks)));
        QVERIFY(r.prompts().isEmpty());
        QCOMPARE(gateRows(), QStringList{wrongTryRow()});
    }
};

QTEST_MAIN(TestGateTries)
#include "test_gatetries.moc"
