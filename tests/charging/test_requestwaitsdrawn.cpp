// The request window's Save kept waiting for seconds by the database: another workstation's save holds what
// the save writes (on the embedded file its turn to write, on the server the admission's row), a second
// connection of this workstation holds the embedded file (the engine's own wait), the database restarts as
// Save is pressed or goes in the middle of the save, or the database is slow to confirm the save's COMMIT
// (the embedded file's disk slow to sync it, a check the server defers to it slow), or slow and then refusing
// it (the disk could not sync it).
// Throughout the wait the window is drawn at least four times in every second, no other event is handled,
// and the status line always says what the save waits for; then the save ends exactly once: stored once
// with its message, or refused with its message, nothing of it stored and the lines kept. On the server the
// test runs a server of its own (stopped and started again).

#include "platform/db/waiting.h"
#include "platform/forms/status.h"
#include "requestsupport.h"
#include "support/fileoutage.h"
#include "support/outage.h"

#include <QApplication>
#include <QTimer>

#include <atomic>
#include <thread>

using namespace chargingtest;
using namespace requesttest;
using charging::ChargeLine;

namespace {

bool onServer() {
    return testsupport::Fixture::onServer();
}

// What keeps the save waiting.
enum class Hold {
    AnotherWorkstation, // another workstation's open save, on a thread of its own, holds the file or the row
    SecondConnection,   // a second connection of this thread holds the embedded file
    RestartAtSave,      // the database is away as Save is pressed, and back seconds later
    GoneMidSave,        // the database goes as the save writes its last record, and is back seconds later
    SlowCommit,         // the database is slow to confirm the save's COMMIT
    FailedCommit,       // the database is slow to answer the save's COMMIT, and then refuses it
};

// How long the database keeps the save waiting, from the moment the wait is first said.
constexpr int kHeldMs = 3500;

// Another workstation's write that holds the admission 250101's row (on the embedded engine, the file).
const QString kHoldAdmission =
    QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = BillingDate WHERE IdNum = '250101'");

// What the status line says while the save waits, by what holds it.
QString awaited(Hold hold) {
    switch (hold) {
    case Hold::AnotherWorkstation:
    case Hold::SecondConnection:
        return onServer() ? QStringLiteral("Another workstation holds part of the hospital database: waiting for "
                                           "it to finish (")
                          : QStringLiteral("Another workstation holds the hospital database: waiting for it to "
                                           "finish (");
    case Hold::RestartAtSave:
    case Hold::GoneMidSave:
        return QStringLiteral("The connection to the hospital database was lost. Opening it again (try ");
    case Hold::SlowCommit:
    case Hold::FailedCommit:
        return QStringLiteral("The hospital database has not confirmed the step yet (");
    }
    return {};
}

// A moment on the steady clock, in milliseconds.
qint64 now() {
    return db::steadyMilliseconds();
}

// The moments the request window itself was painted.
class Paints : public QObject {
public:
    QList<qint64> at;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched == &frmRequest::instance())
            at << now();
        return false;
    }
};

struct Said {
    qint64 at;
    QString text;
    int timeoutMs;
};

} // namespace

class TestRequestWaitsDrawn : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Outage> m_outage;
    std::unique_ptr<testsupport::Fixture> m_fixture;

    db::Connection& db() { return m_fixture->db(); }

private Q_SLOTS:
    void initTestCase() {
        m_outage = std::make_unique<testsupport::Outage>();
        if (onServer())
            qputenv("PULMO_TEST_POSTGRES", m_outage->server()->address().toUtf8());
    }
    void cleanupTestCase() { m_outage.reset(); }
    void init() { m_fixture = requestSession(); }
    void cleanup() {
        forms::setStatusListener({});
        testsupport::fileoutage::slowNextSync(0);
        m_outage->bringBack();
        m_fixture.reset();
    }

    void windowDrawnAndWaitSaidUntilTheSaveEnds_data() {
        QTest::addColumn<int>("hold");
        QTest::newRow("another workstation's save holds what the save writes") << int(Hold::AnotherWorkstation);
        QTest::newRow("a second connection holds the file") << int(Hold::SecondConnection);
        QTest::newRow("the database away as Save is pressed") << int(Hold::RestartAtSave);
        QTest::newRow("the database gone in the middle of the save") << int(Hold::GoneMidSave);
        QTest::newRow("the database slow to confirm the COMMIT") << int(Hold::SlowCommit);
        QTest::newRow("the database slow to answer the COMMIT, and then refusing it") << int(Hold::FailedCommit);
    }
    void windowDrawnAndWaitSaidUntilTheSaveEnds() {
        QFETCH(int, hold);
        const Hold what = Hold(hold);
        if (what == Hold::SecondConnection && onServer())
            QSKIP("on the server a second connection holds a row as another workstation does");
        forms::test::ScriptedResponder answers;
        const QList<int> before = savedTableCounts(db());

        // What was said, and when the wait was first said; the database lets go kHeldMs after that.
        QList<Said> said;
        std::atomic<qint64> waitSaidAt{-1};
        qint64 endedAt = -1; // the save's message shown
        QObject dueEvents; // an event due as soon as the wait is said: it must wait for the save's end
        qint64 otherEventRanAt = -1;
        std::optional<db::Transaction> sameThreadHold;
        std::shared_ptr<db::Connection> second;
        forms::setStatusListener([&](const QString& text, int timeoutMs) {
            said << Said{now(), text, timeoutMs};
            if (waitSaidAt < 0 && text.startsWith(awaited(what))) {
                waitSaidAt = now();
                QTimer::singleShot(0, &dueEvents, [&otherEventRanAt] { otherEventRanAt = now(); });
            }
            if (sameThreadHold && waitSaidAt >= 0 && now() - waitSaidAt >= kHeldMs)
                sameThreadHold.reset();
        });

        // The other workstation, or the database's return, on a thread of its own.
        std::atomic<bool> held{false};
        std::atomic<bool> stop{false};
        std::thread meanwhile;
        const auto afterTheWaitIsSaid = [&waitSaidAt, &stop](const std::function<void()>& act) {
            while (!stop && (waitSaidAt < 0 || now() - waitSaidAt < kHeldMs))
                QThread::msleep(10);
            act();
        };
        std::optional<ProcedureOverride> midSave;
        bool taken = false;
        switch (what) {
        case Hold::AnotherWorkstation:
            meanwhile = std::thread([&, fixture = m_fixture.get()] {
                auto other = fixture->openAnother();
                db::Transaction tx(*other);
                other->execute(kHoldAdmission);
                held = true;
                afterTheWaitIsSaid([] {});
            });
            QTRY_VERIFY_WITH_TIMEOUT(held, 30000);
            break;
        case Hold::SecondConnection:
            second = m_fixture->openAnother();
            sameThreadHold.emplace(*second);
            second->execute(kHoldAdmission);
            break;
        case Hold::RestartAtSave:
        case Hold::GoneMidSave:
            meanwhile = std::thread([&] { afterTheWaitIsSaid([this] { m_outage->bringBack(); }); });
            break;
        case Hold::SlowCommit:
        case Hold::FailedCommit:
            if (!onServer())
                break; // the disk slows the COMMIT's sync (and fails it), as the save writes its last record
            // The save writes two request rows: each waits half the time, or the first the whole time and fails
            // as the server does when its disk could not sync.
            m_fixture->openAnother()->executeScript(
                QStringLiteral("CREATE FUNCTION public.slow_commit() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                               "PERFORM pg_sleep(%1); %2 RETURN NULL; END $$; "
                               "CREATE CONSTRAINT TRIGGER slow_commit AFTER INSERT ON clinical_area.tbpulmomaster "
                               "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION public.slow_commit()")
                    .arg(double(kHeldMs) / (what == Hold::SlowCommit ? 2000 : 1000))
                    .arg(what == Hold::SlowCommit ? QString()
                                                  : QStringLiteral("RAISE EXCEPTION 'could not fsync file "
                                                                   "\"pg_wal/000000010000000000000001\": Input/output "
                                                                   "error' USING ERRCODE = 'io_error';")),
                db::Connection::Translation::None);
            break;
        }
        const bool commitHeld = what == Hold::SlowCommit || what == Hold::FailedCommit;
        if (what == Hold::GoneMidSave || (commitHeld && !onServer())) {
            const db::Procedure userUpdate = standIn("BUILD_FILE..spBuild_LogUserUpdate");
            midSave.emplace("BUILD_FILE..spBuild_LogUserUpdate", [&, userUpdate](db::Connection& c,
                                                                                 const QVariantList& a) {
                if (!taken) {
                    taken = true;
                    if (what == Hold::GoneMidSave)
                        m_outage->takeAway();
                    else
                        testsupport::fileoutage::slowNextSync(kHeldMs, what == Hold::FailedCommit);
                }
                return userUpdate(c, a);
            });
        }

        Paints paints;
        QList<ChargeLine> typed;
        QList<ChargeLine> after;
        bool closed = false;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            typeTwoLines(w);
            typed = {lineAt(&w, 1), lineAt(&w, 2)};
            answers.clear();
            answers.whileAsked(QString(), [&endedAt] { endedAt = now(); });
            if (what == Hold::RestartAtSave)
                m_outage->takeAway();
            w.installEventFilter(&paints);
            clickSave(w);
            w.removeEventFilter(&paints);
            closed = !w.isVisible();
            if (!closed)
                after = {lineAt(&w, 1), lineAt(&w, 2)};
        });
        stop = true;
        if (meanwhile.joinable())
            meanwhile.join();
        sameThreadHold.reset();
        midSave.reset();

        QString heard;
        for (const Said& s : std::as_const(said))
            heard += QStringLiteral("\n  %1 ms: %2").arg(s.at - waitSaidAt).arg(s.text);
        QVERIFY2(waitSaidAt >= 0, qPrintable(QStringLiteral("the wait was never said:") + heard));
        QVERIFY2(endedAt > waitSaidAt, qPrintable(QStringLiteral("the save ended without a message:") + heard));
        const qint64 waited = endedAt - waitSaidAt;
        QVERIFY2(waited >= kHeldMs - 500, qPrintable(QStringLiteral("waited %1 ms:").arg(waited) + heard));

        // Drawn at least four times in every whole second of the wait.
        QStringList perSecond;
        bool drawnEnough = true;
        for (qint64 from = waitSaidAt; from + 1000 <= endedAt; from += 1000) {
            const auto n = std::count_if(paints.at.cbegin(), paints.at.cend(),
                                         [from](qint64 t) { return t >= from && t < from + 1000; });
            perSecond << QString::number(n);
            drawnEnough = drawnEnough && n >= 4;
        }
        qInfo("waited %lld ms, the window drawn %s times in its whole seconds", waited,
              qPrintable(perSecond.join(QStringLiteral(", "))));
        QVERIFY2(drawnEnough, qPrintable(QStringLiteral("paints in each second of the wait: ") +
                                         perSecond.join(QStringLiteral(", ")) + heard));

        // The line says what is awaited throughout: each word of the wait stands until the next one comes.
        qsizetype last = said.size() - 1;
        while (last >= 0 && !said[last].text.startsWith(awaited(what)))
            --last;
        for (qsizetype i = 0; i < last; ++i) {
            if (said[i].at < waitSaidAt)
                continue;
            QVERIFY2(said[i].text.startsWith(awaited(what)), qPrintable(said[i].text + heard));
            QVERIFY2(said[i].timeoutMs == 0 || said[i + 1].at - said[i].at <= said[i].timeoutMs,
                     qPrintable(QStringLiteral("the line was empty after: ") + said[i].text + heard));
        }

        // No other event was handled while the save waited.
        QVERIFY2(otherEventRanAt < 0 || otherEventRanAt > endedAt, qPrintable(heard));

        // The save ended once: stored once, or refused with nothing of it stored.
        const QStringList texts = answers.texts();
        QCOMPARE(texts.size(), 1);
        // How a refused save begins: the server names its disk; the embedded file's I/O error is taken for the
        // file gone (a share that dropped), and the file, opened again, is asked whether the save is there.
        QString refused;
        if (what == Hold::GoneMidSave)
            refused = QStringLiteral("The connection to the hospital database was lost");
        else if (what == Hold::FailedCommit)
            refused = onServer() ? QStringLiteral("The charges could not be saved, and nothing of this save was kept. "
                                                  "The disk that holds the hospital database could not be read or "
                                                  "written")
                                 : QStringLiteral("The connection to the hospital database was lost as the save was "
                                                  "being committed. The database, asked again, holds nothing of it: "
                                                  "nothing was kept and no number was used.");
        if (!refused.isEmpty()) {
            QVERIFY(what != Hold::GoneMidSave || taken);
            QVERIFY2(texts[0].startsWith(refused) &&
                         texts[0].contains(QStringLiteral("The lines are still in the window: save them again.")),
                     qPrintable(texts[0]));
            QVERIFY(!closed);
            QCOMPARE(after, typed);
            QCOMPARE(savedTableCounts(db()), before);
            return;
        }
        QCOMPARE(texts[0], kSaved + "C1257PA");
        QVERIFY(closed);
        expectSavedOnce(db(), QStringLiteral("C1257PA"), before);
    }
};

QTEST_MAIN(TestRequestWaitsDrawn)
#include "test_requestwaitsdrawn.moc"
