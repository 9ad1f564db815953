// Wrong passwords at the log-in: each is kept in the log-in log (the user ID as typed, this workstation, the
// time), closed at once so that no click trail lands on it, and the next try of that user waits before its
// password is compared: a second after one wrong try of the last hour, two after two, doubling. The wait is
// counted on the database's clock, so it holds across workstations and whatever a workstation's own clock
// says, to the millisecond; a right password after wrong ones is kept too.

#include "platform/db/wrongtries.h"
#include "platform/forms/clock.h"
#include "platform/forms/modaltest.h"
#include "suite/currentuser.h"
#include "support/fixture.h"
#include "support/waitclock.h"
#include "support/workstation.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QTest>
#include <QThread>
#include <QTimeZone>
#include <QTimer>
#include <atomic>

using testsupport::waitclock::kSlack;
using testsupport::waitclock::servedTheWait;
using testsupport::waitclock::setClockOff;
using testsupport::waitclock::testClock;

namespace {

const QString kUser = QStringLiteral("1001");
const QString kRight = QStringLiteral("pulmo");
const QString kWrong = QStringLiteral("guess");

// A workstation of its own: the current-user component with its own connection, held to the section.
std::unique_ptr<Tavrin_User::clsCurrentUser> workstation() {
    auto ws = std::make_unique<Tavrin_User::clsCurrentUser>();
    ws->setPasswordDeptcode(QStringLiteral("PA"));
    return ws;
}

struct Tried {
    bool in = false;
    qint64 ms = -1;
    qint64 startedAt = -1;
    qint64 endedAt = -1;
    QString error;
};

Tried tryAt(Tavrin_User::clsCurrentUser& ws, const QString& password, const QString& user = kUser) {
    Tried t;
    QElapsedTimer clock;
    clock.start();
    t.startedAt = testClock().elapsed();
    t.in = ws.login(user, password, &t.error);
    t.ms = clock.elapsed();
    t.endedAt = testClock().elapsed();
    return t;
}

QString shown(qint64 ms) {
    return QString::number(ms) + QStringLiteral(" ms");
}

} // namespace

class TestLogInTries : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    db::Connection& c() { return m_fx->db(); }

    // The log-in log's rows, oldest first: user, activity, workstation, remarks, and whether the row was
    // closed at its own time.
    QStringList logRows() {
        QStringList out;
        for (db::Recordset rs =
                 c().open(QStringLiteral("SELECT EmployeeID, Activity, Workstation, Remarks, LogInDate, LogOutDate "
                                         "FROM Clinical_Area..tbKLV_UserLogin ORDER BY logsequence"));
             !rs.eof(); rs.moveNext())
            out << rs.text(0) + u'|' + rs.text(1) + u'|' + rs.text(2) + u'|' + rs.text(3) + u'|' +
                       (rs.text(4) == rs.text(5) && !rs.text(4).isEmpty() ? QStringLiteral("closed")
                                                                          : QStringLiteral("open"));
        return out;
    }
    static QString wrongRow(const QString& user = kUser) {
        return user + QStringLiteral("|Wrong Password:|") + QSysInfo::machineHostName() +
               QStringLiteral("|Wrong password; |closed");
    }
    static QString rightRow(int wrongBefore) {
        return kUser + QStringLiteral("|Right Password:|") + QSysInfo::machineHostName() +
               QStringLiteral("|Right password after %1 wrong; |closed").arg(wrongBefore);
    }

private Q_SLOTS:
    void init() {
        m_fx = std::make_unique<testsupport::Fixture>();
        // The waits are real time: no pinned moment stands still here.
        Clock::unpin();
    }
    void cleanup() {
        Clock::setTimerSpeed(1);
        setClockOff(0);
        m_fx.reset();
    }

    // At the log-in window: two wrong passwords, then the right one. The first is answered at once, the
    // second after a second, the right one after two, the window saying meanwhile how long and closed to
    // typing; each wrong one said "Invalid user ID or password." and left a closed row; the right one its
    // own row, and the user is in.
    void wrongTriesAtTheWindowKeptAndSlowed() {
        Tavrin_User::clsCurrentUser user;
        user.setPasswordDeptcode(QStringLiteral("PA"));
        QList<qint64> ms;
        QList<qint64> started;
        QList<qint64> ended;
        QStringList said;
        QString waitSaid;
        bool boxClosed = false;
        forms::test::whenModalShown([&](QWidget* w) {
            auto* password = w->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
            auto* message = w->findChild<QLabel*>(QStringLiteral("lblMessage"));
            QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtUserID")), kUser);
            for (const QString& typed : {kWrong, kWrong, kRight}) {
                QTest::keyClicks(password, typed);
                QTimer look;
                look.setSingleShot(true);
                QObject::connect(&look, &QTimer::timeout, [&] {
                    if (w->isVisible() && waitSaid.isEmpty() && typed == kRight) {
                        waitSaid = message->text();
                        boxClosed = !password->isEnabled();
                    }
                });
                look.start(500);
                QElapsedTimer clock;
                clock.start();
                started << testClock().elapsed();
                QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
                ms << clock.elapsed();
                ended << testClock().elapsed();
                if (w->isVisible())
                    said << message->text();
            }
            if (w->isVisible())
                QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        });
        user.showmain();
        QCOMPARE(said, QStringList(2, QStringLiteral("Invalid user ID or password.")));
        QVERIFY(user.Connected());
        QCOMPARE(ms.size(), 3);
        QVERIFY2(ms[0] < kSlack, qPrintable(shown(ms[0])));
        QVERIFY2(servedTheWait(1000, ended[1] - started[0], ms[1]), qPrintable(shown(ended[1] - started[0])));
        QVERIFY2(servedTheWait(2000, ended[2] - started[1], ms[2]), qPrintable(shown(ended[2] - started[1])));
        QVERIFY2(waitSaid.contains(QStringLiteral(" 2 s")), qPrintable(waitSaid));
        QVERIFY(boxClosed);
        QCOMPARE(logRows(), (QStringList{wrongRow(), wrongRow(), rightRow(2)}));
    }

    // Two workstations of the same user, one wrong try after the other's: each waits for the wrong tries of
    // both, and every try is kept under the typed user ID.
    void wrongTriesFromTwoWorkstationsInterleaved() {
        const auto a = workstation();
        const auto b = workstation();
        const Tried first = tryAt(*a, kWrong);
        const Tried second = tryAt(*b, kWrong);
        QVERIFY(a->sqlconnection() && b->sqlconnection() && a->sqlconnection() != b->sqlconnection());
        const Tried third = tryAt(*a, kWrong);
        QVERIFY(!first.in && !second.in && !third.in);
        QCOMPARE(third.error, QStringLiteral("Invalid user ID or password."));
        QVERIFY2(first.ms < 1000, qPrintable(shown(first.ms)));
        QVERIFY2(servedTheWait(1000, second.endedAt - first.startedAt, second.ms),
                 qPrintable(shown(second.endedAt - first.startedAt)));
        QVERIFY2(servedTheWait(2000, third.endedAt - second.startedAt, third.ms),
                 qPrintable(shown(third.endedAt - second.startedAt)));
        QCOMPARE(logRows(), QStringList(3, wrongRow()));
        // An unknown user ID is kept as typed, and slowed as well.
        const auto c = workstation();
        QVERIFY(!c->login(QStringLiteral("9999"), kRight));
        QVERIFY(!c->login(QStringLiteral("9999"), kRight));
        QCOMPARE(logRows().mid(3), QStringList(2, wrongRow(QStringLiteral("9999"))));
    }

    // Another workstation's try 400 ms after a wrong one waits out the rest of that second before its
    // password is compared, even the right password.
    void aTryShortlyAfterAnothersWrongOneWaits() {
        const auto a = workstation();
        const auto b = workstation();
        // The other workstation is connected before the wrong try: its opening is no part of its wait.
        QVERIFY(b->login(QStringLiteral("1002"), kRight));
        QVERIFY(!tryAt(*a, kWrong).in);
        QElapsedTimer since;
        since.start();
        QThread::msleep(400);
        const Tried right = tryAt(*b, kRight);
        const qint64 after = since.elapsed();
        QVERIFY(right.in);
        QVERIFY2(servedTheWait(1000, after, after), qPrintable(shown(after)));
        QCOMPARE(logRows(), (QStringList{wrongRow(), rightRow(1)}));
    }

    // Two tries of one user at the same moment at two workstations, none wrong before: they take turns on
    // the user's key, so the second reads the first one's wrong try and waits the rest of its second instead
    // of being compared at once, and one row is kept.
    void twoTriesAtOneMomentTakeTurns() {
        using db::wrongtries::Compared;
        std::atomic<bool> otherCompared{false};
        std::atomic<qint64> otherWait{-1};
        testsupport::OtherWorkstation other(
            [this] { return m_fx->openAnother(); },
            [&](db::Connection& o) {
                db::Transaction transaction(o);
                const db::wrongtries::Try tried = db::wrongtries::tryOnce(
                    o, Tavrin_User::logInGate(kUser),
                    [&] {
                        otherCompared = true;
                        return Compared::Wrong;
                    },
                    [&](const db::wrongtries::Try& kept) { Tavrin_User::keepLogInTry(o, kUser, kept); });
                transaction.commit();
                otherWait = tried.waitMs;
            });
        const auto here = m_fx->openAnother();
        {
            db::Transaction transaction(*here);
            const db::wrongtries::Try tried = db::wrongtries::tryOnce(
                *here, Tavrin_User::logInGate(kUser), [] { return Compared::Wrong; },
                [&](const db::wrongtries::Try& kept) { Tavrin_User::keepLogInTry(*here, kUser, kept); });
            QCOMPARE(tried.compared, Compared::Wrong);
            other.start();
            QVERIFY(!other.finished());
            transaction.commit();
        }
        QCOMPARE(other.join(), QString());
        QVERIFY(!otherCompared);
        QVERIFY2(otherWait > 0 && otherWait <= 1000, qPrintable(shown(otherWait)));
        QCOMPARE(logRows(), QStringList{wrongRow()});
    }

    // A workstation whose clock is two hours off (ahead, as a fast clock runs ahead, or behind) tries while
    // two wrong tries made elsewhere call for two seconds: it waits them out, and its own wrong try then calls
    // for four seconds at the workstation whose clock is right, no more.
    // A workstation's wrong tries count whoever they were for, so that a new user ID at each try gets no free
    // tries beyond a few: the first five of the hour are answered at once, the sixth waits a second, the
    // seventh two; then a user's right password at that workstation waits the four that seven call for.
    // Each wrong try is kept under its own ID.
    void newIdsGetNoFreeTriesAtAWorkstation() {
        auto ws = workstation();
        QList<Tried> tries;
        QStringList kept;
        for (int i = 0; i < 7; ++i) {
            const QString id = QStringLiteral("NEW%1").arg(i);
            tries << tryAt(*ws, kWrong, id);
            QVERIFY(!tries.last().in);
            kept << testsupport::waitclock::wrongTryRow(id, QString());
        }
        for (int i = 0; i < 5; ++i)
            QVERIFY2(tries[i].ms < 1000, qPrintable(QStringLiteral("try %1: ").arg(i + 1) + shown(tries[i].ms)));
        QVERIFY2(servedTheWait(1000, tries[5].endedAt - tries[4].startedAt, tries[5].ms),
                 qPrintable(shown(tries[5].endedAt - tries[4].startedAt)));
        QVERIFY2(servedTheWait(2000, tries[6].endedAt - tries[5].startedAt, tries[6].ms),
                 qPrintable(shown(tries[6].endedAt - tries[5].startedAt)));
        const Tried right = tryAt(*ws, kRight);
        QVERIFY2(right.in, qPrintable(right.error));
        QVERIFY2(servedTheWait(4000, right.endedAt - tries[6].startedAt, right.ms),
                 qPrintable(shown(right.endedAt - tries[6].startedAt)));
        QCOMPARE(testsupport::waitclock::tryRows(c()), kept);
    }

    void clockOffNeitherEscapesNorLengthensTheWait_data() {
        QTest::addColumn<qint64>("off");
        QTest::newRow("two hours ahead") << qint64(7200);
        QTest::newRow("two hours behind") << qint64(-7200);
    }
    void clockOffNeitherEscapesNorLengthensTheWait() {
        QFETCH(qint64, off);
        const auto right = workstation();
        const auto wrongClock = workstation();
        // Connected first: a server's connection reads the server's clock as it opens.
        QVERIFY(wrongClock->login(QStringLiteral("1002"), kRight));
        QVERIFY(!tryAt(*right, kWrong).in);
        QVERIFY(!tryAt(*right, kWrong).in);
        QElapsedTimer sinceSecond;
        sinceSecond.start();
        setClockOff(off);
        const Tried third = tryAt(*wrongClock, kWrong);
        const qint64 thirdAfter = sinceSecond.elapsed();
        setClockOff(0);
        QVERIFY(!third.in);
        QVERIFY2(servedTheWait(2000, thirdAfter, thirdAfter), qPrintable(shown(thirdAfter)));
        const Tried fourth = tryAt(*right, kRight);
        QVERIFY(fourth.in);
        QVERIFY2(servedTheWait(4000, fourth.endedAt - third.startedAt, fourth.ms),
                 qPrintable(shown(fourth.endedAt - third.startedAt)));
        QCOMPARE(logRows(), (QStringList{wrongRow(), wrongRow(), wrongRow(), rightRow(3)}));
    }

    // A workstation whose timer runs twenty times fast (its window's countdown with it) tries the right
    // password after two wrong ones: it is compared only once the database's clock says the two seconds are
    // over, however often the try comes back meanwhile; and again at the next doubling.
    void fastTimerNeverComparedEarly() {
        const auto fast = workstation();
        QVERIFY(!tryAt(*fast, kWrong).in);
        const Tried second = tryAt(*fast, kWrong);
        QVERIFY(!second.in);
        Clock::setTimerSpeed(20);
        const Tried third = tryAt(*fast, kWrong);
        QVERIFY(!third.in);
        QVERIFY2(servedTheWait(2000, third.endedAt - second.startedAt, third.ms),
                 qPrintable(shown(third.endedAt - second.startedAt)));
        const Tried right = tryAt(*fast, kRight);
        Clock::setTimerSpeed(1);
        QVERIFY(right.in);
        QVERIFY2(servedTheWait(4000, right.endedAt - third.startedAt, right.ms),
                 qPrintable(shown(right.endedAt - third.startedAt)));
        QCOMPARE(logRows(), (QStringList{wrongRow(), wrongRow(), wrongRow(), rightRow(3)}));
    }
};

QTEST_MAIN(TestLogInTries)
#include "test_logintries.moc"
