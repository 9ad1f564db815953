#include "hospitaldb/hospitaldb.h"
#include "platform/db/dberror.h"
#include "platform/forms/boundary.h"
#include "platform/forms/modaltest.h"

#include <QPushButton>
#include <QSemaphore>
#include <QThread>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using forms::test::ScriptedResponder;

namespace {

// A widget whose own event handler fails, as a window's key handler would.
class Failing : public QWidget {
protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            throw std::runtime_error("the handler fell over");
        return QWidget::event(e);
    }
};

} // namespace

class TestBoundary : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::shared_ptr<db::Connection> m_db;

    int rows() { return m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbMaster")).toInt(); }

private Q_SLOTS:
    void initTestCase() {
        hospitaldb::ensureRegistered();
        m_db = hospitaldb::createEmpty(m_dir.filePath(QStringLiteral("hospital.db")));
    }

    // A statement on a closed connection: one message in plain words, the engine's text under details,
    // and the caller goes on.
    void closedConnectionIsOneMessage() {
        auto other = db::Connection::openSqlite(m_dir.filePath(QStringLiteral("hospital.db")));
        other->close();
        ScriptedResponder r;
        const bool ok = forms::guard([&] { other->execute(QStringLiteral("SELECT 1")); });
        QVERIFY(!ok);
        QCOMPARE(r.prompts().size(), 1);
        QVERIFY2(r.last().text.startsWith(QStringLiteral("The connection to the hospital database is closed.")),
                 qPrintable(r.last().text));
        QVERIFY(r.last().text.contains(QStringLiteral("what you typed is still in the window")));
        QVERIFY(!r.last().details.isEmpty());
        QCOMPARE(r.last().icon, forms::Icon::Critical);
    }

    // Either engine's words for another workstation in the way, for a lost connection, or for a disk that is
    // full or failing, are told as such, with what to do.
    void engineFailuresInPlainWords_data() {
        QTest::addColumn<QString>("engineText");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("advice");
        const QString busy = QStringLiteral("The hospital database is busy with another workstation's work.");
        const QString closed = QStringLiteral("The connection to the hospital database is closed.");
        const QString full = QStringLiteral("The disk that holds the hospital database is full.");
        const QString failing = QStringLiteral("The disk that holds the hospital database could not be read or written");
        const QString freeSpace = QStringLiteral("free space on that disk");
        const QString checkDisk = QStringLiteral("check that disk");
        QTest::newRow("SQLite busy") << "database is locked" << busy << "Try again";
        QTest::newRow("server deadlock") << "ERROR:  deadlock detected\nDETAIL: ..." << busy << "Try again";
        QTest::newRow("server lock wait") << "ERROR:  canceling statement due to lock timeout" << busy << "Try again";
        QTest::newRow("server serialization") << "ERROR:  could not serialize access due to concurrent update" << busy
                                              << "Try again";
        QTest::newRow("server gone") << "server closed the connection unexpectedly" << closed << "";
        QTest::newRow("SQLite disk full") << "database or disk is full" << full << freeSpace;
        QTest::newRow("server disk full")
            << "ERROR:  could not extend file \"base/16384/16385\": No space left on device\nHINT:  Check free disk "
               "space.\n(53100)"
            << full << freeSpace;
        QTest::newRow("SQLite disk I/O error") << "disk I/O error" << failing << checkDisk;
        QTest::newRow("server I/O error") << "ERROR:  could not read block 0 in file \"base/1/2\": read only 0 of 8192 "
                                             "bytes(58030)"
                                          << failing << checkDisk;
        QTest::newRow("server out of memory") << "ERROR:  out of memory\nDETAIL:  Failed on request of size 8192.(53200)"
                                              << "The hospital database ran out of memory." << "Close the programs";
        QTest::newRow("anything else") << "ERROR:  syntax error at or near \"x\""
                                       << "The hospital database did not accept this step."
                                       << "if it keeps failing, call the system administrator";
    }
    void engineFailuresInPlainWords() {
        QFETCH(QString, engineText);
        QFETCH(QString, summary);
        QFETCH(QString, advice);
        ScriptedResponder r;
        QVERIFY(!forms::guard([&] { throw db::DbError(engineText); }));
        QCOMPARE(r.prompts().size(), 1);
        QVERIFY2(r.last().text.startsWith(summary), qPrintable(r.last().text));
        QVERIFY2(r.last().text.contains(advice), qPrintable(r.last().text));
        QCOMPARE(r.last().details, engineText);
    }

    // What a failed handler began on the database is undone; what was open before it stays open.
    void failedHandlerRollsBackItsOwnTransactionsOnly() {
        const int before = rows();
        ScriptedResponder r;
        m_db->begin(); // a transaction the caller holds around the handler
        QVERIFY(!forms::guard([&] {
            m_db->begin();
            m_db->execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName) VALUES ('B1', 'X')"));
            m_db->begin();
            m_db->execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName) VALUES ('B2', 'Y')"));
            m_db->execute(QStringLiteral("INSERT INTO no_such_table VALUES (1)"));
        }));
        QCOMPARE(m_db->transactionDepth(), 1);
        QCOMPARE(rows(), before);
        m_db->rollback();
        QCOMPARE(r.prompts().size(), 1);
        QCOMPARE(r.last().text.section(u'\n', 0, 0), QStringLiteral("The hospital database did not accept this step."));
        QVERIFY(r.last().details.contains(QStringLiteral("no_such_table")));
    }

    // A connection working in another thread (a workstation's worker, a report run off the window) is not
    // the handler's: a failing handler leaves its transaction alone, even one begun while the handler ran.
    void failedHandlerLeavesOtherThreadsConnections() {
        const QString file = m_dir.filePath(QStringLiteral("hospital.db"));
        QSemaphore opened, began, release;
        int depthAfter = -1;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            auto c = db::Connection::openSqlite(file);
            opened.release();
            began.acquire(); // the handler has started: begin now
            c->begin();
            opened.release();
            release.acquire();
            depthAfter = c->transactionDepth();
            c->rollback();
        }));
        worker->start();
        opened.acquire();
        ScriptedResponder r;
        QVERIFY(!forms::guard([&] {
            began.release();
            opened.acquire();
            throw db::DbError(QStringLiteral("the handler's own step failed"));
        }));
        release.release();
        QVERIFY(worker->wait(10000));
        QCOMPARE(depthAfter, 1);
    }

    // Connections opened and closed in many threads at once keep the boundary's own list whole.
    void connectionsOpenInManyThreadsAtOnce() {
        const QString file = m_dir.filePath(QStringLiteral("hospital.db"));
        std::vector<std::unique_ptr<QThread>> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back(QThread::create([&] {
                for (int i = 0; i < 200; ++i)
                    db::Connection::openSqlite(file);
            }));
        for (auto& t : threads)
            t->start();
        for (auto& t : threads)
            QVERIFY(t->wait(60000));
        ScriptedResponder r;
        QVERIFY(!forms::guard([&] { throw db::DbError(QStringLiteral("x")); }));
        QCOMPARE(m_db->transactionDepth(), 0);
    }

    // A button's handler connected through the boundary: its failure is shown once, the next click works.
    void connectedHandlerFailsWithoutEndingTheProgram() {
        QWidget window;
        auto* button = new QPushButton(QStringLiteral("Go"), &window);
        int runs = 0;
        forms::on(button, &QPushButton::clicked, &window, [&] {
            if (++runs == 1)
                throw db::DbError(QStringLiteral("database is locked"));
        });
        ScriptedResponder r;
        window.show();
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(runs, 2);
        QCOMPARE(r.prompts().size(), 1);
        QVERIFY(r.last().text.startsWith(QStringLiteral("The hospital database is busy")));
    }

    // A handler may take the signal's value, or be a member function of the receiver.
    void handlerShapes() {
        QTimer timer;
        int seen = -1;
        QPushButton box;
        box.setCheckable(true);
        forms::on(&box, &QPushButton::toggled, &box, [&](bool on) { seen = on ? 1 : 0; });
        box.setChecked(true);
        QCOMPARE(seen, 1);
        bool fired = false;
        forms::on(&timer, &QTimer::timeout, &timer, [&] { fired = true; });
        forms::on(&timer, &QTimer::timeout, &timer, &QTimer::stop);
        timer.start(1);
        QTRY_VERIFY_WITH_TIMEOUT(fired, forms::test::windowWaitMs());
        QVERIFY(!timer.isActive());
    }

    // A failing event filter has shown its failure and eats the event.
    void failingFilterEatsTheEvent() {
        ScriptedResponder r;
        QVERIFY(forms::guardFilter([]() -> bool { throw std::runtime_error("filter"); }));
        QVERIFY(!forms::guardFilter([] { return false; }));
        QCOMPARE(r.prompts().size(), 1);
    }

    // On an X display every picture goes to the server through the connection: a repaint then never waits for
    // the server to have read the last one from shared memory (a round trip for each frame of a character and
    // each step of a blink). What the user's environment says of it is kept.
    void picturesGoThroughTheConnection() {
        QCOMPARE(qgetenv("QT_XCB_NO_MITSHM"), QByteArray("1"));
        qputenv("QT_XCB_NO_MITSHM", "0");
        forms::chooseWindowSystemOptions();
        QCOMPARE(qgetenv("QT_XCB_NO_MITSHM"), QByteArray("0"));
        qunsetenv("QT_XCB_NO_MITSHM");
        forms::chooseWindowSystemOptions();
        QCOMPARE(qgetenv("QT_XCB_NO_MITSHM"), QByteArray("1"));
    }

    // The last resort: an event handler that throws past every boundary is reported, and the program goes on.
    void applicationCatchesWhatEscapes() {
        auto* app = dynamic_cast<forms::Application*>(QCoreApplication::instance());
        QVERIFY(app);
        Failing w;
        ScriptedResponder r;
        QEvent e(QEvent::User);
        QVERIFY(QCoreApplication::sendEvent(&w, &e));
        QCOMPARE(r.prompts().size(), 1);
        QVERIFY(r.last().details.contains(QStringLiteral("the handler fell over")));
    }
};

int main(int argc, char** argv) {
    forms::Application app(argc, argv);
    TestBoundary t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "test_boundary.moc"
