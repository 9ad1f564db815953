// The request window's Save when the database goes away: in the middle of the save (the server stopped at
// once, or the embedded file unreachable, and back while the connection tries), and after the save's COMMIT
// was sent (the server ends the session while it holds the COMMIT, or stops). The window keeps its lines,
// tells the user what became of the save, and saves them again exactly once: no partial slip, no number
// given twice, no line charged twice. On the server engine the test runs a server of its own.

#include "common/connections.h"
#include "hospitaldb/registration.h"
#include "platform/db/dberror.h"
#include "chargefixture.h"
#include "requestsupport.h"
#include "support/fileoutage.h"
#include "support/outage.h"
#include "support/workstation.h"

#include <QElapsedTimer>
#include <QUrl>

#include <arpa/inet.h>
#include <atomic>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace chargingtest;
using namespace requesttest;
using charging::ChargeLine;

namespace {

const QString kSaveAgain = QStringLiteral("The lines are still in the window: save them again.");

bool onServer() {
    return testsupport::Fixture::onServer();
}

// A relay between the workstation and the test's server, on a port of its own. Once a workstation's bytes
// carry the marker, nothing more of the server's answers reaches that workstation, and when the server's
// side ends the workstation's does too: the connection is cut on the way back, whatever the server did.
class Relay {
public:
    Relay(quint16 serverPort, QByteArray marker) : m_serverPort(serverPort), m_marker(std::move(marker)) {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_listener, 64) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &length) != 0)
            qFatal("the relay could not listen");
        m_port = ntohs(a.sin_port);
        m_accepting = std::thread([this] { accept(); });
    }
    ~Relay() {
        m_stopping = true;
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_accepting.join();
        for (std::thread& t : m_relays)
            t.join();
    }
    quint16 port() const { return m_port; }
    // From now on the next workstation whose bytes carry the marker is cut.
    void arm() { m_armed = true; }
    bool cut() const { return m_cut; }

private:
    void accept() {
        for (;;) {
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0 || m_stopping)
                return;
            const int server = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(m_serverPort);
            if (::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
                ::close(client);
                ::close(server);
                continue;
            }
            m_relays.emplace_back([this, client, server] { relay(client, server); });
        }
    }
    void relay(int client, int server) {
        bool cutHere = false;
        char buffer[65536];
        while (!m_stopping) {
            pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (::poll(p, 2, 200) <= 0)
                continue;
            if (p[0].revents) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                if (m_armed && !m_cut && QByteArray::fromRawData(buffer, int(n)).contains(m_marker))
                    cutHere = m_cut = true;
                if (::send(server, buffer, size_t(n), MSG_NOSIGNAL) != n)
                    break;
            }
            if (p[1].revents) {
                const ssize_t n = ::recv(server, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                if (!cutHere && ::send(client, buffer, size_t(n), MSG_NOSIGNAL) != n)
                    break;
            }
        }
        ::close(client);
        ::close(server);
    }

    quint16 m_serverPort;
    QByteArray m_marker;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_armed{false};
    std::atomic<bool> m_cut{false};
    std::thread m_accepting;
    std::vector<std::thread> m_relays;
};

} // namespace

class TestRequestReconnect : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Outage> m_outage;
    std::unique_ptr<testsupport::Fixture> m_fixture;
    std::unique_ptr<Relay> m_relay; // between the window and the server, for a test that cuts the way back

    db::Connection& db() { return m_fixture->db(); }
    testsupport::OwnServer& server() { return *m_outage->server(); }

    // How many rows each table a save writes held before the test.
    QList<int> m_before;
    QList<int> counts() { return savedTableCounts(db()); }

    // Every record of one save of the two lines under the slip, and nothing more in any table the save
    // writes: nothing left of a lost attempt, nothing saved twice.
    void expectSavedOnce(const QString& slip) { requesttest::expectSavedOnce(db(), slip, m_before); }

    // Every COMMIT from now on waits for a standby that does not exist, after the save is kept: the server
    // holds it until the session ends or the server stops.
    void waitForAStandbyAtCommit() { QVERIFY(server().holdCommitsForAStandby(m_fixture->file())); }

    // Holds the next COMMIT (armed once the lines are typed, so that only the save's is held): kept and waiting
    // for a standby that does not exist, or in a check deferred to the commit before it is kept. From a thread
    // of its own, once the server holds it, another session ends the save's, or the server stops; the hold is
    // then lifted.
    std::thread breakAtTheCommit(bool kept, bool serverStops, std::atomic<bool>& broke) {
        const QString location = m_fixture->file();
        auto admin = m_fixture->openAnother();
        if (kept) {
            waitForAStandbyAtCommit();
        } else {
            admin->executeScript(
                QStringLiteral("CREATE TABLE public.commit_pause (on_commit int); "
                               "INSERT INTO public.commit_pause VALUES (1); "
                               "CREATE FUNCTION public.pause_at_commit() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                               "IF EXISTS (SELECT 1 FROM public.commit_pause) THEN PERFORM pg_sleep(60); END IF; "
                               "RETURN NULL; END $$; "
                               "CREATE CONSTRAINT TRIGGER pause_at_commit AFTER INSERT ON clinical_area.tbpulmomaster "
                               "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION public.pause_at_commit()"),
                db::Connection::Translation::None);
        }
        return std::thread([this, location, kept, serverStops, &broke] {
            auto a = db::Connection::openPostgres(location);
            for (int i = 0; i < 3000 && !broke; ++i) {
                const QString waiting = QStringLiteral("FROM pg_stat_activity WHERE datname = current_database() AND "
                                                       "wait_event IN ('SyncRep', 'PgSleep') AND pid <> pg_backend_pid()");
                if (serverStops) {
                    broke = a->scalar(QStringLiteral("SELECT COUNT(*) ") + waiting).toInt() > 0;
                    if (broke) {
                        a.reset();
                        server().stop();
                    }
                } else {
                    // Gone before the hold is lifted, or a session slow to end is let go by it first.
                    broke = a->scalar(QStringLiteral("SELECT COUNT(pg_terminate_backend(pid, 60000)) ") + waiting)
                                .toInt() > 0;
                }
                if (!broke)
                    QThread::msleep(10);
            }
            if (serverStops || !a)
                return;
            if (kept) {
                a->executeScript(QStringLiteral("ALTER SYSTEM RESET synchronous_standby_names"),
                                 db::Connection::Translation::None);
                a->scalar(QStringLiteral("SELECT pg_reload_conf()"));
            } else {
                a->execute(QStringLiteral("DELETE FROM public.commit_pause"));
            }
        });
    }

    // Another workstation's save of the window's lines (filled in later), for the window's admission or for
    // admission 250102.
    charging::ChargeSaveInput theirSave(bool samePatient) {
        charging::ChargeSaveInput theirs = chargetest::request(charging::ChargeWindow::InPatient, {});
        if (samePatient)
            return theirs;
        const db::Recordset p = db().open(
            QStringLiteral("SELECT p.HospNum, p.RoomID, m.LastName, m.FirstName FROM PATIENT_DATA..tbPatient p JOIN "
                           "PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum WHERE p.IdNum = '250102'"));
        if (p.eof())
            qFatal("admission 250102 is missing");
        theirs.header.txtIdNum = theirs.PatientNumber = QStringLiteral("250102");
        theirs.header.txtHospNum = p.text(0);
        theirs.header.txtRoom = p.text(1);
        theirs.header.txtLname = p.text(2);
        theirs.header.txtFname = p.text(3);
        return theirs;
    }

    // One save of the two lines under the slip for the admission, the medicine's quantity as given: its charge
    // lines, its bill line and its stock card's line.
    void expectTwoLinesUnder(const QString& slip, const QString& admission, const QString& medicines) {
        QCOMPARE(chargingtest::rowsOf(db(),
                                      "SELECT RevenueID, ItemID, Quantity, IDNum FROM CLINICAL_AREA..tbPulmoMaster "
                                      "WHERE RefNum = ? ORDER BY RequestNum",
                                      {slip}),
                 (QList<QStringList>{{"PA", "PA001", "1", admission}, {"PH", "10001", medicines, admission}}));
        QCOMPARE(chargingtest::rowsOf(
                     db(), "SELECT ItemID, Amount, IdNum FROM BILLING..tbBillTransaction WHERE RefNum = ?", {slip}),
                 (QList<QStringList>{{"PA001", "1450", admission}}));
        QCOMPARE(
            chargingtest::rowsOf(db(), "SELECT ItemID, Quantity FROM INVENTORY..tbStockCard WHERE RefNum = ?", {slip}),
            (QList<QStringList>{{"10001", medicines}}));
    }

    // The saves of the window's two lines, each a slip with its admission in the order drawn: what they wrote
    // is there whole after the server crashed and came back, every table the saves write as it was before the
    // crash, their request numbers one after the other from `requestsBefore`, none given twice, and the
    // counters moved by what was drawn.
    void expectKeptThroughACrash(const QList<QStringList>& saves, int requestsBefore) {
        const chargetest::Tables written = chargetest::written(db());
        server().stop();
        server().forgetSystemSettings();
        server().start();
        QCOMPARE(chargetest::written(db()), written);
        QStringList slips;
        for (const QStringList& save : saves) {
            const QString& slip = save[0];
            const QString& admission = save[1];
            slips << u'\'' + slip + u'\'';
            expectTwoLinesUnder(slip, admission, QStringLiteral("2"));
            if (QTest::currentTestFailed())
                return;
        }
        const int requests = 2 * int(saves.size());
        QCOMPARE(chargingtest::rowsOf(
                     db(), QStringLiteral("SELECT COUNT(DISTINCT RequestNum), MIN(RequestNum), MAX(RequestNum) "
                                          "FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum IN (%1)")
                               .arg(slips.join(u','))),
                 (QList<QStringList>{{QString::number(requests), QString::number(requestsBefore),
                                      QString::number(requestsBefore + requests - 1)}}));
        QCOMPARE(db().scalar(QStringLiteral("SELECT RequestNum FROM CLINICAL_AREA..tbPulmoCounter")).toInt(),
                 requestsBefore + requests);
        QCOMPARE(db().scalar(QStringLiteral("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoCounter")).toInt(),
                 1257 + int(saves.size()));
    }

    // The server stops as a crash stops it while the window's next save waits for the counters' row, which
    // `holder` holds meanwhile (dropped by the caller once the server is back): nothing of the save is to reach
    // the disk before the server stops, its log beginning on a page of its own that the server's log writer,
    // woken seldom, does not write while it is not full. From a thread of its own, once the save waits.
    std::thread crashWhileTheSaveWaits(std::shared_ptr<db::Connection>& holder, std::atomic<bool>& broke) {
        holder = m_fixture->openAnother();
        holder->executeScript(QStringLiteral("ALTER SYSTEM SET wal_writer_delay = '10s'"),
                              db::Connection::Translation::None);
        holder->scalar(QStringLiteral("SELECT pg_reload_conf()"));
        holder->scalar(QStringLiteral("SELECT CAST(pg_switch_wal() AS TEXT)"));
        holder->begin();
        holder->open(QStringLiteral("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoCounter FOR UPDATE"));
        const qint64 holderPid = holder->scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        return stopOnceASessionWaits(QStringLiteral("wait_event_type = 'Lock' AND pid <> %1").arg(holderPid), broke);
    }

    // From a thread of its own: the server stopped as a crash stops it once a session of the test's database
    // waits as `waiting` (a condition on pg_stat_activity) says.
    std::thread stopOnceASessionWaits(const QString& waiting, std::atomic<bool>& broke) {
        return std::thread([this, location = m_fixture->file(), waiting, &broke] {
            auto a = db::Connection::openPostgres(location);
            for (int i = 0; i < 3000 && !broke; ++i) {
                broke = a->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = "
                                                 "current_database() AND pid <> pg_backend_pid() AND ") +
                                  waiting)
                            .toInt() > 0;
                if (broke) {
                    a.reset();
                    server().stop();
                } else {
                    QThread::msleep(10);
                }
            }
        });
    }

    // The window's session goes through a relay that cuts its way back at the save's draw.
    void throughRelay() {
        m_relay = std::make_unique<Relay>(quint16(QUrl(server().address()).port()), QByteArrayLiteral("pulmo.shift"));
        QUrl address(server().address());
        address.setPort(m_relay->port());
        qputenv("PULMO_TEST_POSTGRES", address.toString().toUtf8());
        m_fixture.reset();
        m_fixture = requestSession();
        m_before = counts();
    }

private Q_SLOTS:
    void initTestCase() {
        m_outage = std::make_unique<testsupport::Outage>();
        if (onServer())
            qputenv("PULMO_TEST_POSTGRES", server().address().toUtf8());
    }
    void cleanupTestCase() { m_outage.reset(); }

    void init() {
        m_outage->clearHeard();
        m_outage->bringBackAtTry(0);
        m_fixture = requestSession();
        m_before = counts();
    }
    void cleanup() {
        m_outage->bringBackAtTry(0);
        m_outage->bringBack();
        m_fixture.reset();
        if (m_relay) {
            m_relay.reset();
            qputenv("PULMO_TEST_POSTGRES", server().address().toUtf8());
        }
    }

    // The database goes in the middle of the save, as the save writes its last record, and is back while
    // the connection tries: the window says nothing was kept and keeps its lines; the same window's next
    // Save saves them, under the number the lost save had drawn.
    void goneMidSaveThenSavedAgain() {
        forms::test::ScriptedResponder answers;
        const db::Procedure userUpdate = standIn("BUILD_FILE..spBuild_LogUserUpdate");
        bool taken = false;
        ProcedureOverride mid("BUILD_FILE..spBuild_LogUserUpdate", [&](db::Connection& c, const QVariantList& a) {
            if (!taken) {
                taken = true;
                m_outage->bringBackAtTry(2);
                m_outage->takeAway();
            }
            return userUpdate(c, a);
        });
        bool keptOpen = false;
        bool closed = false;
        QList<ChargeLine> typed;
        QList<ChargeLine> after;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            typeTwoLines(w);
            typed = {lineAt(&w, 1), lineAt(&w, 2)};
            answers.clear();
            clickSave(w);
            keptOpen = w.isVisible();
            after = {lineAt(&w, 1), lineAt(&w, 2)};
            QCOMPARE(counts(), m_before);
            clickSave(w);
            closed = !w.isVisible();
        });
        QVERIFY(taken);
        QVERIFY(keptOpen);
        QCOMPARE(after, typed);
        QVERIFY(closed);
        QCOMPARE(answers.texts().size(), 2);
        QVERIFY2(answers.texts()[0].startsWith(QStringLiteral("The connection to the hospital database was lost")) &&
                     answers.texts()[0].contains(kSaveAgain),
                 qPrintable(answers.texts()[0]));
        QVERIFY(m_outage->heard(QStringLiteral("open again")));
        QCOMPARE(answers.texts()[1], kSaved + "C1257PA");
        expectSavedOnce(QStringLiteral("C1257PA"));
    }

    // Save is pressed while the server restarts (or the file is away), and the database is back only after
    // longer than a few seconds, as long as a crashed server may take: the save waits for it, the status
    // line counting the tries, and is then made at the one press, stored exactly once.
    void saveWaitsForALongRestart() {
        forms::test::ScriptedResponder answers;
        std::thread back;
        bool closed = false;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            typeTwoLines(w);
            answers.clear();
            m_outage->takeAway();
            back = std::thread([this] {
                QThread::msleep(8000);
                m_outage->bringBack();
            });
            clickSave(w);
            closed = !w.isVisible();
        });
        back.join();
        QCOMPARE(answers.texts(), QStringList{kSaved + "C1257PA"});
        QVERIFY(closed);
        QVERIFY(m_outage->tries() >= 5);
        QVERIFY(m_outage->heard(QStringLiteral("open again")));
        expectSavedOnce(QStringLiteral("C1257PA"));
    }

    // The connection goes after the save's COMMIT was sent, while the server holds the COMMIT: waiting for a
    // standby that does not exist once the save is kept, or in a check deferred to the commit before it
    // is. Another session ends this one, or the server stops. The window asks the database again as soon
    // as it answers (at once, or at the next Save) and tells which it was; a save that was kept is never
    // saved again, one that was not is saved once.
    //
    // Or the connection is cut on its way back from the server as the save's rows, its numbers' draw and its
    // COMMIT go out together: the server reads them all, and no answer of theirs reaches the window, the
    // numbers drawn included. The save is looked for all the same, by what it wrote: kept, it is told under
    // the slip the server drew.
    void commitAnswerLost_data() {
        QTest::addColumn<bool>("kept");
        QTest::addColumn<bool>("serverStops");
        QTest::addColumn<bool>("answersCut");
        for (const bool cut : {false, true}) {
            const char* how = cut ? ", answers cut" : "";
            QTest::addRow("kept, session ended%s", how) << true << false << cut;
            QTest::addRow("not kept, session ended%s", how) << false << false << cut;
            QTest::addRow("kept, server stopped%s", how) << true << true << cut;
            QTest::addRow("not kept, server stopped%s", how) << false << true << cut;
        }
    }
    void commitAnswerLost() {
        if (!onServer())
            QSKIP("a commit of the embedded engine is answered by the program itself");
        QFETCH(bool, kept);
        QFETCH(bool, serverStops);
        QFETCH(bool, answersCut);
        if (answersCut)
            throughRelay();
        forms::test::ScriptedResponder answers;
        std::atomic<bool> broke{false};
        std::thread breaker;
        const auto holdTheCommit = [&] { breaker = breakAtTheCommit(kept, serverStops, broke); };
        bool openAfterFirst = false;
        bool closed = false;
        QList<ChargeLine> typed;
        QList<ChargeLine> after;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            typeTwoLines(w);
            typed = {lineAt(&w, 1), lineAt(&w, 2)};
            answers.clear();
            holdTheCommit();
            if (m_relay)
                m_relay->arm();
            clickSave(w);
            breaker.join();
            openAfterFirst = w.isVisible();
            if (!openAfterFirst)
                return;
            after = {lineAt(&w, 1), lineAt(&w, 2)};
            if (serverStops) {
                server().forgetSystemSettings();
                server().start();
                if (!kept)
                    m_fixture->openAnother()->execute(QStringLiteral("DELETE FROM public.commit_pause"));
            }
            clickSave(w);
            closed = !w.isVisible();
        });
        if (breaker.joinable())
            breaker.join();
        QVERIFY(broke);
        QVERIFY(!answersCut || m_relay->cut());
        const QStringList texts = answers.texts();
        if (!serverStops && kept) {
            // Asked again at once: kept, and the window closes as after any save.
            QVERIFY(!openAfterFirst);
            QCOMPARE(texts.size(), 1);
            QVERIFY2(texts[0].startsWith(kSaved + "C1257PA\n\n") &&
                         texts[0].contains(QStringLiteral("the database, asked again, holds every line of it")),
                     qPrintable(texts[0]));
        } else {
            QVERIFY(openAfterFirst);
            QCOMPARE(after, typed);
            QVERIFY(closed);
            QCOMPARE(texts.size(), 2);
            if (serverStops)
                QVERIFY2(texts[0].contains(answersCut ? QStringLiteral("whether the lines were saved cannot be told")
                                                      : QStringLiteral("whether the lines were saved under charge "
                                                                       "slip C1257PA cannot be told")),
                         qPrintable(texts[0]));
            else
                QVERIFY2(texts[0].contains(QStringLiteral("holds nothing of it")) && texts[0].contains(kSaveAgain),
                         qPrintable(texts[0]));
            if (kept)
                QVERIFY2(texts[1].startsWith(kSaved + "C1257PA\n\n") &&
                             texts[1].contains(QStringLiteral("they were not saved again")),
                         qPrintable(texts[1]));
            else
                QCOMPARE(texts[1], kSaved + "C1257PA");
        }
        expectSavedOnce(QStringLiteral("C1257PA"));
    }

    // The save's answers cut on their way back, the server then stopped, and, before the window's next Save,
    // another workstation saves the very same lines for the same admission: the save is told apart from
    // theirs. Kept, it is told under its own slip and not saved again; not kept, the window's next Save saves
    // its lines once, under the next slip, and never takes the other workstation's save for its own.
    void answersCutThenTheSameLinesSavedElsewhere_data() {
        QTest::addColumn<bool>("kept");
        QTest::newRow("kept") << true;
        QTest::newRow("not kept") << false;
    }
    void answersCutThenTheSameLinesSavedElsewhere() {
        if (!onServer())
            QSKIP("a commit of the embedded engine is answered by the program itself");
        QFETCH(bool, kept);
        throughRelay();
        forms::test::ScriptedResponder answers;
        std::atomic<bool> broke{false};
        std::thread breaker;
        bool openAfterFirst = false;
        bool closed = false;
        QString othersSlip;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            typeTwoLines(w);
            const QList<ChargeLine> typed{lineAt(&w, 1), lineAt(&w, 2)};
            answers.clear();
            breaker = breakAtTheCommit(kept, true, broke);
            m_relay->arm();
            clickSave(w);
            breaker.join();
            openAfterFirst = w.isVisible();
            if (!openAfterFirst)
                return;
            server().forgetSystemSettings();
            server().start();
            if (!kept)
                m_fixture->openAnother()->execute(QStringLiteral("DELETE FROM public.commit_pause"));
            // The other workstation's save of the same two lines for the same admission.
            auto other = m_fixture->openAnother();
            auto drug = chargetest::drugOn(*other);
            const charging::ChargeSaveInput theirs = chargetest::request(charging::ChargeWindow::InPatient, typed);
            const charging::ChargeSaveResult r = charging::SaveCharges(chargetest::saveGate(theirs), *other, *drug, theirs);
            QVERIFY2(r.ChargesSaved, qPrintable(r.message.text));
            othersSlip = r.ChargeSlipNumber;
            clickSave(w);
            closed = !w.isVisible();
        });
        if (breaker.joinable())
            breaker.join();
        QVERIFY(broke);
        QVERIFY(m_relay->cut());
        QVERIFY(openAfterFirst);
        QVERIFY(closed);
        const QString ours = kept ? QStringLiteral("C1257PA") : QStringLiteral("C1258PA");
        QCOMPARE(othersSlip, kept ? QStringLiteral("C1258PA") : QStringLiteral("C1257PA"));
        const QStringList texts = answers.texts();
        QCOMPARE(texts.size(), 2);
        if (kept)
            QVERIFY2(texts[1].startsWith(kSaved + ours + "\n\n") &&
                         texts[1].contains(QStringLiteral("they were not saved again")),
                     qPrintable(texts[1]));
        else
            QCOMPARE(texts[1], kSaved + ours);
        // Two saves in all, one each: the window's two lines under its slip, the other's under theirs.
        for (const QString& slip : {ours, othersSlip})
            QCOMPARE(chargingtest::rowsOf(db(),
                                          "SELECT ItemID, IDNum FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ? "
                                          "ORDER BY RequestNum",
                                          {slip}),
                     (QList<QStringList>{{"PA001", "250101"}, {"10001", "250101"}}));
        QCOMPARE(chargingtest::countOf(db(), QStringLiteral("CLINICAL_AREA..tbPulmoMaster")), m_before[0] + 4);
        QCOMPARE(chargingtest::countOf(db(), QStringLiteral("BILLING..tbBillTransaction")), m_before[3] + 2);
        QCOMPARE(chargingtest::countOf(db(), QStringLiteral("INVENTORY..tbStockCard")), m_before[4] + 2);
    }

    // The save's last exchange waits for the counters' row, held by another session, when the server stops as a
    // crash stops it: nothing of the save reached the disk, and the server, back, may give its transaction's
    // number out again. Another workstation then saves the very same lines for the same admission. The
    // window's next Save finds its own save not kept and saves its lines once, under the next slip, never
    // under the other workstation's.
    void cutWhileWaitingThenTheSameLinesSavedElsewhere() {
        if (!onServer())
            QSKIP("a commit of the embedded engine is answered by the program itself");
        forms::test::ScriptedResponder answers;
        std::atomic<bool> broke{false};
        std::thread breaker;
        std::shared_ptr<db::Connection> holder;
        bool openAfterFirst = false;
        bool closed = false;
        QString othersSlip;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            typeTwoLines(w);
            const QList<ChargeLine> typed{lineAt(&w, 1), lineAt(&w, 2)};
            answers.clear();
            breaker = crashWhileTheSaveWaits(holder, broke);
            clickSave(w);
            breaker.join();
            openAfterFirst = w.isVisible();
            if (!openAfterFirst)
                return;
            server().forgetSystemSettings();
            server().start();
            // The other workstation's save of the same two lines for the same admission.
            auto other = m_fixture->openAnother();
            auto drug = chargetest::drugOn(*other);
            const charging::ChargeSaveInput theirs = chargetest::request(charging::ChargeWindow::InPatient, typed);
            const charging::ChargeSaveResult r =
                charging::SaveCharges(chargetest::saveGate(theirs), *other, *drug, theirs);
            QVERIFY2(r.ChargesSaved, qPrintable(r.message.text));
            othersSlip = r.ChargeSlipNumber;
            clickSave(w);
            closed = !w.isVisible();
        });
        if (breaker.joinable())
            breaker.join();
        holder.reset();
        QVERIFY(broke);
        QVERIFY(openAfterFirst);
        QCOMPARE(othersSlip, QStringLiteral("C1257PA"));
        const QStringList texts = answers.texts();
        QCOMPARE(texts.size(), 2);
        QVERIFY2(texts[0].contains(QStringLiteral("cannot be told")), qPrintable(texts[0]));
        QCOMPARE(texts[1], kSaved + "C1258PA");
        QVERIFY(closed);
        expectSavedOnceEach(db(), {othersSlip, QStringLiteral("C1258PA")}, m_before);
    }

    // A save whose answer was lost and of which nothing was kept: the session ended while the server held its
    // COMMIT before keeping it, the server crashed while the save waited for a held row (nothing of it on the
    // disk, the server's transaction numbers given out again after it), or, on the embedded engine, the disk
    // refused the COMMIT's sync and the file layer undid it. Another workstation then saves the same lines for
    // another admission, its rows taking whatever the lost save's would have had. The window says the save was
    // not kept (or, the database away, that it cannot be told yet) and its next Save saves its lines once, under
    // the next slip: never "holds only 0 of the 2 lines" at that Save or any later one.
    void lostAndNotKeptThenSavedAgain_data() {
        QTest::addColumn<QString>("how");
        if (onServer()) {
            QTest::newRow("the session ended at the COMMIT") << QStringLiteral("session ended");
            QTest::newRow("the server crashed as the save waited") << QStringLiteral("crashed");
        } else {
            QTest::newRow("the disk refused the COMMIT's sync") << QStringLiteral("sync refused");
        }
    }
    void lostAndNotKeptThenSavedAgain() {
        QFETCH(QString, how);
        forms::test::ScriptedResponder answers;
        const auto onHand = [this] {
            return db().scalar(QStringLiteral("SELECT OnHand FROM INVENTORY..tbinvent WHERE ItemID = '10001'")).toDouble();
        };
        const double stockBefore = onHand();
        std::atomic<bool> broke{false};
        std::thread breaker;
        std::shared_ptr<db::Connection> holder;
        const db::Procedure userUpdate = standIn("BUILD_FILE..spBuild_LogUserUpdate");
        bool armed = false;
        std::optional<ProcedureOverride> refuseTheSync;
        if (how == u"sync refused")
            refuseTheSync.emplace("BUILD_FILE..spBuild_LogUserUpdate", [&, userUpdate](db::Connection& c,
                                                                                      const QVariantList& a) {
                if (!armed) {
                    armed = true;
                    testsupport::fileoutage::refuseSyncs(1);
                }
                return userUpdate(c, a);
            });
        QStringList texts;
        QList<QList<int>> countsSeen; // after the lost save, and after the other workstation's
        QString othersSlip;
        QList<ChargeLine> typed;
        QList<ChargeLine> kept;
        int saves = 0;
        bool closed = false;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            typeTwoLines(w);
            typed = {lineAt(&w, 1), lineAt(&w, 2)};
            answers.clear();
            if (how == u"session ended")
                breaker = breakAtTheCommit(false, false, broke);
            else if (how == u"crashed")
                breaker = crashWhileTheSaveWaits(holder, broke);
            clickSave(w);
            if (breaker.joinable())
                breaker.join();
            refuseTheSync.reset();
            if (!onServer())
                testsupport::fileoutage::refuseSyncs(0);
            if (how == u"crashed") {
                server().forgetSystemSettings();
                server().start();
                holder.reset();
            }
            if (!w.isVisible())
                return;
            kept = {lineAt(&w, 1), lineAt(&w, 2)};
            countsSeen << counts();
            // The other workstation's save of the same two lines for admission 250102.
            charging::ChargeSaveInput theirs = theirSave(false);
            theirs.lines = typed;
            auto other = m_fixture->openAnother();
            auto drug = chargetest::drugOn(*other);
            const charging::ChargeSaveResult r = charging::SaveCharges(chargetest::saveGate(theirs), *other, *drug, theirs);
            QVERIFY2(r.ChargesSaved, qPrintable(r.message.text));
            othersSlip = r.ChargeSlipNumber;
            countsSeen << counts();
            // Save, and Save again while the window stays open, as a clerk does after a message.
            for (saves = 0; saves < 3 && w.isVisible(); ++saves)
                clickSave(w);
            closed = !w.isVisible();
        });
        if (breaker.joinable())
            breaker.join();
        holder.reset();
        QVERIFY(broke || armed);
        texts = answers.texts();
        QVERIFY2(!texts.join(u'\n').contains(QStringLiteral("holds only")), qPrintable(texts.join(u'\n')));
        QCOMPARE(texts.size(), 2);
        if (how == u"crashed")
            QVERIFY2(texts[0].contains(QStringLiteral("cannot be told")), qPrintable(texts[0]));
        else
            QVERIFY2(texts[0].contains(QStringLiteral("holds nothing of it: nothing was kept")) &&
                         texts[0].contains(kSaveAgain),
                     qPrintable(texts[0]));
        QCOMPARE(kept, typed);
        QCOMPARE(othersSlip, QStringLiteral("C1257PA"));
        QCOMPARE(texts[1], kSaved + "C1258PA");
        QCOMPARE(saves, 1);
        QVERIFY(closed);
        // Nothing of the lost save in any table; the other workstation's save, then the window's, each whole.
        QCOMPARE(countsSeen.size(), 2);
        QCOMPARE(countsSeen[0], m_before);
        QCOMPARE(chargingtest::rowsOf(db(),
                                      "SELECT ItemID, IDNum FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ? "
                                      "ORDER BY RequestNum",
                                      {othersSlip}),
                 (QList<QStringList>{{"PA001", "250102"}, {"10001", "250102"}}));
        requesttest::expectSavedOnce(db(), QStringLiteral("C1258PA"), countsSeen[1]);
        // The marks: each save's under its slip, and the lost save's as not kept.
        QCOMPARE(chargingtest::rowsOf(db(), "SELECT RefNum, IDNum, Lines FROM CLINICAL_AREA..tbPulmoSaveMark WHERE "
                                            "Kept = 1 ORDER BY RefNum"),
                 (QList<QStringList>{{"C1257PA", "250102", "2"}, {"C1258PA", "250101", "2"}}));
        QCOMPARE(chargingtest::rowsOf(db(), "SELECT COUNT(*), COUNT(RefNum) FROM CLINICAL_AREA..tbPulmoSaveMark WHERE "
                                            "Kept = 0"),
                 (QList<QStringList>{{"1", "0"}}));
        // The medicine's stock lowered by the two saves' two each.
        QCOMPARE(onHand(), stockBefore - 4);
    }

    // Sixty workstations on a server of max_connections 100 (the README's section on the server's sessions):
    // each logs in, looks its patient up through the patient search and the patient component as the patient
    // search window, the in-patient list and the request window do, then all save at once, three times each,
    // the first saves waiting a second and more for the counters' row another session holds. A workstation
    // holds its one session throughout, as counted by the server: after its look-ups, and while it saves, but
    // for the one session a statement that waits opens to ask what it waits for, for that wait only. Every
    // save is read back. Then the server, full, refuses the next log-in.
    void sixtyWorkstationsEachHoldOneSession() {
        if (!onServer())
            QSKIP("the embedded engine has no sessions");
        constexpr int kWorkstations = 60;
        constexpr int kSaves = 3;
        auto watcher = m_fixture->openAnother();
        // The sessions of the hospital's database alone: the fixtures keep one of their own to the server's
        // maintenance database, which opens again after a restart when it is next used.
        const QString clients = QStringLiteral(
            " FROM pg_stat_activity WHERE backend_type = 'client backend' AND datname = current_database()");
        const QString sessions = QStringLiteral("SELECT COUNT(*)") + clients;
        // A session a client has closed stays in the server's list until its process has ended, which on a busy
        // machine takes a moment: the sessions are counted once no count has changed for a second (at most 20 s).
        const auto settled = [&] {
            QElapsedTimer since;
            since.start();
            QElapsedTimer unchanged;
            unchanged.start();
            int last = watcher->scalar(sessions).toInt();
            while (unchanged.elapsed() < 1000 && since.elapsed() < 20000) {
                QThread::msleep(50);
                const int now = watcher->scalar(sessions).toInt();
                if (now != last)
                    unchanged.restart();
                last = now;
            }
            return last;
        };
        const int before = settled();
        const int slipBefore =
            db().scalar(QStringLiteral("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoCounter")).toInt();
        QStringList failures;
        std::vector<std::shared_ptr<db::Connection>> stations;
        for (int id = 0; id < kWorkstations; ++id) {
            try {
                stations.push_back(m_fixture->openAnother());
                stations.back()->scalar(QStringLiteral("SELECT 1"));
            } catch (const db::DbError& e) {
                failures << QStringLiteral("workstation %1 could not log in: %2").arg(id).arg(e.message());
            }
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        QCOMPARE(watcher->scalar(sessions).toInt(), before + kWorkstations);
        auto holder = m_fixture->openAnother();
        holder->begin();
        holder->open(QStringLiteral("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoCounter FOR UPDATE"));
        charging::ChargeSaveInput inputs[2] = {theirSave(true), theirSave(false)};
        for (charging::ChargeSaveInput& in : inputs)
            in.lines = {chargetest::line("PA", "PA001", "1", "1450.00"), chargetest::line("PH", "10001", "1", "32.00")};
        std::mutex lock;
        QList<QStringList> saves; // each save's slip and admission
        std::atomic<int> lookedUp{0};
        std::atomic<bool> go{false};
        std::atomic<bool> done{false};
        // The server's sessions while the workstations save, every fiftieth of a second, the counter's own
        // apart: those there before, the holder's and the workstations' own, and those that ask what a
        // statement waits for, at most one for each workstation. (A statement's asking session ends with its
        // wait; on a busy machine the server lists it for a while after, so it is not held against the
        // statements under way at that moment. Once every save is over, none is left: counted below.)
        int peak = 0;
        int peakAsking = 0;
        QStringList overfull;
        std::thread peaks([&, location = m_fixture->file()] {
            auto counter = db::Connection::openPostgres(location);
            // A session that asks has asked nothing yet just after its opening.
            const QString asking = QStringLiteral("(query LIKE '%pg_blocking_pids%' OR query = '')");
            const QString counted =
                QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN %1 THEN 1 ELSE 0 END), SUM(CASE WHEN NOT (%1) AND "
                               "state = 'active' THEN 1 ELSE 0 END)")
                    .arg(asking) +
                clients + QStringLiteral(" AND pid <> pg_backend_pid()");
            while (!done) {
                const db::Recordset rs = counter->open(counted);
                const int all = rs.value(0).toInt();
                const int asked = rs.value(1).toInt();
                peak = std::max(peak, all + 1);
                peakAsking = std::max(peakAsking, asked);
                if (all - asked > before + 1 + kWorkstations || asked > kWorkstations)
                    overfull << QStringLiteral("%1 sessions, %2 of them asking what a statement waits for, beside "
                                               "%3 statements under way")
                                    .arg(all + 1)
                                    .arg(asked)
                                    .arg(rs.value(2).toInt());
                QThread::msleep(20);
            }
        });
        const auto workstation = [&](int id) {
            const charging::ChargeSaveInput& in = inputs[id % 2];
            bool lookedUpWell = false;
            // Start-up's components, kept as the program keeps them, and their look-ups as the windows make them.
            Quorvex::clsPatientSearch search;
            Orbisa::clsPatient patient;
            try {
                if (!suite::connectPatientSearch(search, stations[id]))
                    throw db::DbError(QStringLiteral("the patient search refused the connection"));
                suite::connectPatientComponent(patient, stations[id]);
                const QString hospNum = in.header.txtHospNum;
                if (!search.ValidatePatient(hospNum) || !search.ValidateAdmission(in.PatientNumber) ||
                    search.Admission().HospitalNumber() != hospNum || !search.PatientMaster().LoadPatient(hospNum) ||
                    !patient.clsAdmission()->OpenAdmission(in.PatientNumber) ||
                    patient.clsAdmission()->HospitalNumber() != hospNum ||
                    !patient.clsPatientMaster()->LoadPatient(hospNum))
                    throw db::DbError(QStringLiteral("the patient components did not find admission %1 of %2")
                                          .arg(in.PatientNumber, hospNum));
                lookedUpWell = true;
            } catch (const std::exception& e) {
                const std::lock_guard<std::mutex> guard(lock);
                failures
                    << QStringLiteral("workstation %1 looking up: %2").arg(id).arg(QString::fromLocal8Bit(e.what()));
            }
            ++lookedUp;
            while (!go)
                QThread::msleep(5);
            if (!lookedUpWell)
                return;
            try {
                auto drug = chargetest::drugOn(*stations[id]);
                for (int i = 0; i < kSaves; ++i) {
                    const charging::ChargeSaveResult r =
                        charging::SaveCharges(chargetest::saveGate(in), *stations[id], *drug, in);
                    if (!r.ChargesSaved)
                        throw db::DbError(r.message.text + u' ' + r.message.details);
                    const std::lock_guard<std::mutex> guard(lock);
                    saves << QStringList{r.ChargeSlipNumber, in.PatientNumber};
                }
            } catch (const std::exception& e) {
                const std::lock_guard<std::mutex> guard(lock);
                failures << QStringLiteral("workstation %1: %2").arg(id).arg(QString::fromLocal8Bit(e.what()));
            }
        };
        std::vector<std::thread> threads;
        for (int id = 0; id < kWorkstations; ++id)
            threads.emplace_back(workstation, id);
        QElapsedTimer lookingUp;
        lookingUp.start();
        while (lookedUp < kWorkstations && lookingUp.elapsed() < 120000)
            QThread::msleep(10);
        // The look-ups over: each workstation holds its one session, and the holder and the counter theirs (a
        // look-up slow on a busy machine may have asked what it waited for: that session ends with it).
        QElapsedTimer settling;
        settling.start();
        int afterLookUps = watcher->scalar(sessions).toInt();
        while (afterLookUps != before + kWorkstations + 2 && settling.elapsed() < 20000) {
            QThread::msleep(50);
            afterLookUps = watcher->scalar(sessions).toInt();
        }
        go = true;
        QThread::msleep(1500);
        holder->rollback();
        for (std::thread& t : threads)
            t.join();
        done = true;
        peaks.join();
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        QCOMPARE(afterLookUps, before + kWorkstations + 2);
        qInfo("sessions: %d before, %d at the most while %d workstations saved, %d of them asking what a statement "
              "waits for at the most",
              before, peak, kWorkstations, peakAsking);
        QVERIFY2(overfull.isEmpty(), qPrintable(overfull.join(u'\n')));
        // The asking sessions closed as their waits ended: once their processes have ended, each workstation
        // holds its one session again, and the holder its own.
        QTRY_COMPARE_WITH_TIMEOUT(watcher->scalar(sessions).toInt(), before + kWorkstations + 1, 20000);
        // Every save read back: its two lines under its slip for its admission, billed and taken from stock,
        // its mark; no slip given twice, the counter moved by the saves alone, and nothing more in any table.
        QCOMPARE(int(saves.size()), kWorkstations * kSaves);
        QSet<QString> slips;
        for (const QStringList& save : saves) {
            const QString& slip = save[0];
            const QString& admission = save[1];
            slips.insert(slip);
            expectTwoLinesUnder(slip, admission, QStringLiteral("1"));
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(chargingtest::rowsOf(db(),
                                          "SELECT Kept, IDNum, Lines FROM CLINICAL_AREA..tbPulmoSaveMark WHERE "
                                          "RefNum = ?",
                                          {slip}),
                     (QList<QStringList>{{"1", admission, "2"}}));
        }
        QCOMPARE(int(slips.size()), kWorkstations * kSaves);
        QCOMPARE(db().scalar(QStringLiteral("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoCounter")).toInt(),
                 slipBefore + kWorkstations * kSaves);
        const QList<int> added{2, 2, 1, 1, 1, 2, 1};
        const QList<int> now = counts();
        for (int i = 0; i < savedTables().size(); ++i)
            QVERIFY2(now[i] == m_before[i] + kWorkstations * kSaves * added[i], qPrintable(savedTables()[i]));
        QCOMPARE(chargingtest::countOf(db(), QStringLiteral("CLINICAL_AREA..tbPulmoSaveMark")), kWorkstations * kSaves);
        // The server full: the next log-in is told so in the program's words, then the server's.
        QString refused;
        for (int more = 0; more < 100 && refused.isEmpty(); ++more) {
            try {
                stations.push_back(m_fixture->openAnother());
                stations.back()->scalar(QStringLiteral("SELECT 1"));
            } catch (const db::DbError& e) {
                refused = e.message();
            }
        }
        QVERIFY2(refused.contains(QStringLiteral("The hospital database server is full: it takes no more connections "
                                                   "now.")) &&
                     refused.contains(QStringLiteral("Call the hospital's system administrator")) &&
                     refused.contains(QStringLiteral("The server's words: ")) &&
                     (refused.contains(QStringLiteral("too many clients")) ||
                      refused.contains(QStringLiteral("remaining connection slots are reserved"))),
                 qPrintable(refused));
    }

    // Two workstations save at the same moment on a server that answers a COMMIT only once it holds it for
    // good (here it waits for a standby that does not exist, as it waits for its disk): the second takes its
    // numbers while the first one's COMMIT waits, and neither is told saved before the server lets the wait
    // end. The server then crashes and comes back: both saves are there whole, under numbers one after the
    // other, none given twice, and every table the saves write holds what it held before the crash.
    void twoSavesWhileTheServerWaits_data() {
        QTest::addColumn<bool>("samePatient");
        QTest::newRow("the same patient") << true;
        QTest::newRow("a patient each") << false;
    }
    void twoSavesWhileTheServerWaits() {
        if (!onServer())
            QSKIP("the embedded file takes one save at a time, each synced to its disk before it is told saved");
        QFETCH(bool, samePatient);
        forms::test::ScriptedResponder answers;
        const QString location = m_fixture->file();
        const int requestsBefore = db().scalar(QStringLiteral("SELECT RequestNum FROM CLINICAL_AREA..tbPulmoCounter")).toInt();
        // The other workstation's save of the window's two lines, for the same admission or for admission 250102.
        charging::ChargeSaveInput theirs = theirSave(samePatient);
        const QString theirAdmission = theirs.PatientNumber;
        charging::ChargeSaveResult second;
        testsupport::OtherWorkstation other([this] { return m_fixture->openAnother(); }, [&](db::Connection& b) {
            auto drug = chargetest::drugOn(b);
            second = charging::SaveCharges(chargetest::saveGate(theirs), b, *drug, theirs);
        });
        // From a thread of its own: once the window's save waits for the standby, the other workstation saves;
        // the wait is let go once both wait for it, or after ten seconds.
        int waitedTogether = 0;
        QString seen;
        std::thread conductor;
        bool closed = false;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            typeTwoLines(w);
            theirs.lines = {lineAt(&w, 1), lineAt(&w, 2)};
            answers.clear();
            waitForAStandbyAtCommit();
            conductor = std::thread([&] {
                auto a = db::Connection::openPostgres(location);
                const QString others = QStringLiteral(" FROM pg_stat_activity WHERE datname = current_database() AND "
                                                      "pid <> pg_backend_pid() AND state = 'active'");
                const auto waiting = [&] {
                    return a->scalar(QStringLiteral("SELECT COUNT(*)") + others + QStringLiteral(" AND wait_event = 'SyncRep'"))
                        .toInt();
                };
                const auto until = [&](int saves, qint64 ms) {
                    QElapsedTimer t;
                    t.start();
                    int n = 0;
                    while ((n = waiting()) < saves && t.elapsed() < ms)
                        QThread::msleep(10);
                    return n;
                };
                if (until(1, 60000) >= 1) {
                    other.start(std::chrono::milliseconds(0));
                    waitedTogether = until(2, 10000);
                    seen = a->scalar(QStringLiteral("SELECT string_agg(COALESCE(wait_event_type, '') || ':' || "
                                                    "COALESCE(wait_event, '') || ' ' || left(query, 60), ' | ')") +
                                     others)
                               .toString();
                }
                a->executeScript(QStringLiteral("ALTER SYSTEM RESET synchronous_standby_names"),
                                 db::Connection::Translation::None);
                a->scalar(QStringLiteral("SELECT pg_reload_conf()"));
            });
            clickSave(w);
            closed = !w.isVisible();
        });
        if (conductor.joinable())
            conductor.join();
        const QString otherFailure = other.join();
        QVERIFY2(waitedTogether == 2,
                 qPrintable(QStringLiteral("%1 save(s) waited for the standby at once; the sessions: %2").arg(waitedTogether).arg(seen)));
        QVERIFY2(otherFailure.isEmpty(), qPrintable(otherFailure));
        QVERIFY(closed);
        QCOMPARE(answers.texts(), QStringList{kSaved + "C1257PA"});
        QVERIFY2(second.ChargesSaved, qPrintable(second.message.text + u' ' + second.message.details));
        QCOMPARE(second.ChargeSlipNumber, QStringLiteral("C1258PA"));

        // What the saves wrote, then the server crashes and comes back.
        expectKeptThroughACrash(
            {{QStringLiteral("C1257PA"), QStringLiteral("250101")}, {QStringLiteral("C1258PA"), theirAdmission}},
            requestsBefore);
    }

    // On a server with no standby to confirm a COMMIT, a save's COMMIT waits for the disk once, as the server
    // commits by default, while no other workstation waits for its rows; a save another workstation's save
    // waits for (its draw held up by the window's, here kept between its draw and its COMMIT until the other
    // waits) lets its rows go at its COMMIT and is told saved only once the disk has it. Another save under way
    // that does not wait for the window's rows (held before its draw until the window's save is committed)
    // lets nothing go: both wait for the disk. What each COMMIT committed with is noted at the commit by the
    // server. Either way every save is there whole after a crash, under numbers one after the other.
    void aCommitWaitsForTheDiskOnceUnlessAnotherWaits_data() {
        QTest::addColumn<bool>("anotherWaits");
        QTest::addColumn<bool>("anotherUnderWay");
        QTest::addColumn<bool>("samePatient");
        QTest::addColumn<QStringList>("committed"); // each slip with the synchronous_commit its COMMIT had
        QTest::newRow("alone") << false << false << true << QStringList{QStringLiteral("C1257PA on")};
        QTest::newRow("another waits, the same patient")
            << true << false << true << QStringList{QStringLiteral("C1257PA off"), QStringLiteral("C1258PA on")};
        QTest::newRow("another waits, a patient each")
            << true << false << false << QStringList{QStringLiteral("C1257PA off"), QStringLiteral("C1258PA on")};
        QTest::newRow("another under way, not waiting")
            << false << true << false << QStringList{QStringLiteral("C1257PA on"), QStringLiteral("C1258PA on")};
    }
    void aCommitWaitsForTheDiskOnceUnlessAnotherWaits() {
        if (!onServer())
            QSKIP("the embedded file takes one save at a time, each synced to its disk before it is told saved");
        QFETCH(bool, anotherWaits);
        QFETCH(bool, anotherUnderWay);
        QFETCH(bool, samePatient);
        QFETCH(QStringList, committed);
        const bool another = anotherWaits || anotherUnderWay;
        forms::test::ScriptedResponder answers;
        const QString location = m_fixture->file();
        const int requestsBefore =
            db().scalar(QStringLiteral("SELECT RequestNum FROM CLINICAL_AREA..tbPulmoCounter")).toInt();
        // A save's stock card row is written after its draw, under its slip: noted at the COMMIT with the
        // COMMIT's setting, and, while the pause holds a row, kept there.
        m_fixture->openAnother()->executeScript(
            QStringLiteral(
                "CREATE TABLE public.committed_as (refnum text, synchronous_commit text); "
                "CREATE FUNCTION public.note_commit() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                "INSERT INTO public.committed_as VALUES (NEW.refnum, current_setting('synchronous_commit')); "
                "RETURN NULL; END $$; "
                "CREATE CONSTRAINT TRIGGER note_commit AFTER INSERT ON inventory.tbstockcard "
                "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION public.note_commit(); "
                "CREATE TABLE public.save_pause (after_draw int); "
                "CREATE FUNCTION public.pause_after_draw() RETURNS trigger LANGUAGE plpgsql AS $$ "
                "DECLARE until timestamptz := clock_timestamp() + interval '60 seconds'; BEGIN "
                "WHILE EXISTS (SELECT 1 FROM public.save_pause) AND clock_timestamp() < until LOOP "
                "PERFORM pg_sleep(0.01); END LOOP; RETURN NULL; END $$; "
                "CREATE TRIGGER pause_after_draw AFTER INSERT ON inventory.tbstockcard "
                "FOR EACH STATEMENT EXECUTE FUNCTION public.pause_after_draw(); "
                // A save's request rows are written before its draw: while this pause holds a row, kept there.
                "CREATE TABLE public.draw_pause (before_draw int); "
                "CREATE FUNCTION public.pause_before_draw() RETURNS trigger LANGUAGE plpgsql AS $$ "
                "DECLARE until timestamptz := clock_timestamp() + interval '60 seconds'; BEGIN "
                "WHILE EXISTS (SELECT 1 FROM public.draw_pause) AND clock_timestamp() < until LOOP "
                "PERFORM pg_sleep(0.01); END LOOP; RETURN NULL; END $$; "
                "CREATE TRIGGER pause_before_draw AFTER INSERT ON clinical_area.tbpulmomaster "
                "FOR EACH STATEMENT EXECUTE FUNCTION public.pause_before_draw()"),
            db::Connection::Translation::None);
        if (another)
            db().execute(QStringLiteral("INSERT INTO public.save_pause VALUES (1)"));
        charging::ChargeSaveInput theirs = theirSave(samePatient);
        charging::ChargeSaveResult second;
        std::optional<testsupport::OtherWorkstation> other;
        if (another)
            other.emplace([this] { return m_fixture->openAnother(); },
                          [&](db::Connection& b) {
                              auto drug = chargetest::drugOn(b);
                              second = charging::SaveCharges(chargetest::saveGate(theirs), b, *drug, theirs);
                          });
        // From a thread of its own: once the window's save is kept after its draw, the other workstation saves;
        // the pause ends once that save waits for a lock (or, held before its draw, sleeps there too), or after
        // ten seconds; a save held before its draw goes on once the window's save is committed.
        bool waited = false;
        std::thread conductor;
        bool closed = false;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            typeTwoLines(w);
            theirs.lines = {lineAt(&w, 1), lineAt(&w, 2)};
            answers.clear();
            if (another) {
                conductor = std::thread([&] {
                    auto a = db::Connection::openPostgres(location);
                    const auto until = [&](const QString& counted, int atLeast, qint64 ms) {
                        QElapsedTimer t;
                        t.start();
                        while (a->scalar(counted).toInt() < atLeast) {
                            if (t.elapsed() > ms)
                                return false;
                            QThread::msleep(10);
                        }
                        return true;
                    };
                    const QString sessions = QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = "
                                                            "current_database() AND pid <> pg_backend_pid() AND ");
                    if (until(sessions + QStringLiteral("wait_event = 'PgSleep'"), 1, 60000)) {
                        if (anotherUnderWay)
                            a->execute(QStringLiteral("INSERT INTO public.draw_pause VALUES (1)"));
                        other->start(std::chrono::milliseconds(0));
                        waited = anotherUnderWay ? until(sessions + QStringLiteral("wait_event = 'PgSleep'"), 2, 10000)
                                                 : until(sessions + QStringLiteral("wait_event_type = 'Lock'"), 1, 10000);
                    }
                    a->execute(QStringLiteral("DELETE FROM public.save_pause"));
                    if (anotherUnderWay) {
                        until(QStringLiteral("SELECT COUNT(*) FROM public.committed_as"), 1, 10000);
                        a->execute(QStringLiteral("DELETE FROM public.draw_pause"));
                    }
                });
            }
            clickSave(w);
            closed = !w.isVisible();
        });
        if (conductor.joinable())
            conductor.join();
        QVERIFY(closed);
        QCOMPARE(answers.texts(), QStringList{kSaved + "C1257PA"});
        QList<QStringList> saves{{QStringLiteral("C1257PA"), QStringLiteral("250101")}};
        if (another) {
            const QString otherFailure = other->join();
            QVERIFY(waited);
            QVERIFY2(otherFailure.isEmpty(), qPrintable(otherFailure));
            QVERIFY2(second.ChargesSaved, qPrintable(second.message.text + u' ' + second.message.details));
            QCOMPARE(second.ChargeSlipNumber, QStringLiteral("C1258PA"));
            saves.append({QStringLiteral("C1258PA"), theirs.PatientNumber});
        }
        QStringList seen;
        for (const QStringList& row : chargingtest::rowsOf(
                 db(), QStringLiteral("SELECT refnum, synchronous_commit FROM public.committed_as ORDER BY refnum")))
            seen << row.join(u' ');
        QCOMPARE(seen, committed);
        expectKeptThroughACrash(saves, requestsBefore);
    }

    // A save whose outcome could not be told (the server stopped while it held the COMMIT, and the save was
    // in fact kept), the window then closed; the window opened again for another admission, whose Save must
    // save that admission's lines: it never answers with the earlier patient's save in their place.
    void unsettledSaveThenAnotherAdmission() {
        if (!onServer())
            QSKIP("a commit of the embedded engine is answered by the program itself");
        forms::test::ScriptedResponder answers;
        std::atomic<bool> broke{false};
        std::thread breaker;
        const auto holdTheCommit = [&] {
            waitForAStandbyAtCommit();
            breaker = stopOnceASessionWaits(QStringLiteral("wait_event = 'SyncRep'"), broke);
        };
        bool unknownKeptOpen = false;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            typeTwoLines(w);
            answers.clear();
            holdTheCommit();
            clickSave(w);
            breaker.join();
            unknownKeptOpen = w.isVisible();
            QTest::mouseClick(child<QPushButton>(&w, "cmdClose"), Qt::LeftButton);
        });
        if (breaker.joinable())
            breaker.join();
        QVERIFY(broke);
        QVERIFY(unknownKeptOpen);
        QCOMPARE(answers.texts().size(), 1);
        QVERIFY2(answers.texts()[0].contains(QStringLiteral("cannot be told")), qPrintable(answers.texts()[0]));
        server().forgetSystemSettings();
        server().start();

        // The other admission's lines as its window saves them: what was typed for it, and what was not.
        const auto savedFor250102 = [&](const char* items) {
            return db()
                .scalar(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE IDNum = '250102' AND "
                                       "ItemID IN (%1)")
                            .arg(QString::fromLatin1(items)))
                .toInt();
        };
        const auto billedFor250102 = [&] {
            return rowsOf(db(), "SELECT 'bill', ItemID, Amount FROM BILLING..tbBillTransaction WHERE IdNum = '250102' "
                                "AND ItemID IN ('PA001', '10001') UNION ALL SELECT 'stock card', ItemID, Quantity FROM "
                                "INVENTORY..tbStockCard WHERE IdNum = '250102' AND ItemID IN ('PA001', '10001')");
        };
        const QList<QStringList> billedBefore = billedFor250102();
        const int typedBefore = savedFor250102("'PA003'");
        const int othersBefore = savedFor250102("'PA001', '10001'");
        QString header;
        QStringList shown;
        QStringList messages;
        bool closed = false;
        QStringList atOpening;
        answers.clear();
        withRequest(ordinary(QStringLiteral("250102")), [&](frmRequest& w) {
            header = text(&w, "txtIdNum");
            atOpening = answers.texts();
            typeLine(grid(&w), QStringLiteral("PA"), QStringLiteral("PA003"));
            answers.clear();
            // Save, and Save again while the window stays open (as a user does after a message).
            for (int i = 0; i < 2 && w.isVisible(); ++i) {
                clickSave(w);
                messages << answers.texts().join(QStringLiteral(" | "));
                answers.clear();
            }
            closed = !w.isVisible();
            if (!closed)
                shown = {text(&w, "txtIdNum"), lineAt(&w, 1).Code, lineAt(&w, 2).Code};
        });
        QCOMPARE(header, QStringLiteral("250102"));
        // The earlier admission's save is looked up as the window opens, and what became of it told by name.
        QCOMPARE(atOpening.size(), 1);
        QVERIFY2(atOpening[0].contains(QStringLiteral("admission 250101 under charge slip C1257PA")) &&
                     atOpening[0].contains(QStringLiteral("was kept")),
                 qPrintable(atOpening[0]));
        const int typed = savedFor250102("'PA003'") - typedBefore;
        const int others = savedFor250102("'PA001', '10001'") - othersBefore;
        QStringList billed;
        for (const QStringList& r : billedFor250102().mid(billedBefore.size()))
            billed << r.join(u' ');
        const QString seen = QStringLiteral("window %1 %2; saved for 250102: PA003 x%3, the other admission's items x%4 "
                                            "(%6); messages: %5")
                                 .arg(closed ? QStringLiteral("closed") : QStringLiteral("open, showing"),
                                      shown.join(u' '))
                                 .arg(typed)
                                 .arg(others)
                                 .arg(messages.join(QStringLiteral(" || ")).replace(u'\n', u' '))
                                 .arg(billed.join(QStringLiteral(", ")));
        // Nothing the user did not type for this admission is saved for it, and a window closed after its Save
        // has saved what was typed.
        QVERIFY2(others == 0, qPrintable(seen));
        QVERIFY2(!closed || typed == 1, qPrintable(seen));
    }
};

QTEST_MAIN(TestRequestReconnect)
#include "test_requestreconnect.moc"
