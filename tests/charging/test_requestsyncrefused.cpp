// The request window's save whose COMMIT the disk could not sync (an I/O error), on the embedded file held
// open meanwhile by another workstation, so that the file's log outlives the window's connection, which is
// closed and opened again after the failure. The workstation then stops as a crash stops it: the file and its
// log are taken as they stand, without the shared index the running engines keep, and opened again, which
// rebuilds the index from the log. What the window said must hold there: a save told as not kept is not in
// the file opened again; otherwise the message said that its outcome cannot be told (as it must when the
// disk refuses the next sync as well). The lines saved again are then saved once.

#include "platform/db/connection.h"
#include "requestsupport.h"
#include "support/fileoutage.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

using namespace chargingtest;
using namespace requesttest;

namespace {

// Where the log stands as Save is pressed.
enum class Log {
    Written,     // the log holds the earlier commits of the session
    JustEmptied, // the log was copied into the file and emptied: the save's pages begin a new log
};

} // namespace

class TestRequestSyncRefused : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;

    db::Connection& db() { return m_fixture->db(); }

private Q_SLOTS:
    void initTestCase() { testsupport::fileoutage::install(); }
    void init() { m_fixture = requestSession(); }
    void cleanup() {
        testsupport::fileoutage::refuseSyncs(0);
        m_fixture.reset();
    }

    void refusedSaveStaysRefusedAfterACrash_data() {
        QTest::addColumn<int>("log");
        QTest::addColumn<int>("refused"); // the syncs the disk refuses from the COMMIT's on
        QTest::newRow("the log holding earlier commits") << int(Log::Written) << 1;
        QTest::newRow("the log just emptied") << int(Log::JustEmptied) << 1;
        QTest::newRow("the disk refusing the next sync too") << int(Log::Written) << 2;
    }
    void refusedSaveStaysRefusedAfterACrash() {
        QFETCH(int, log);
        QFETCH(int, refused);
        forms::test::ScriptedResponder answers;
        // Another workstation has the file open throughout.
        const std::shared_ptr<db::Connection> other = m_fixture->openAnother();
        QCOMPARE(other->scalar("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoCounter").toInt(), 1);
        if (Log(log) == Log::JustEmptied)
            other->executeScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"),
                                 db::Connection::Translation::None);
        const QList<int> before = savedTableCounts(db());
        const int counter = db().scalar("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoCounter").toInt();
        QVERIFY(QFile::exists(m_fixture->file() + QStringLiteral("-wal")));
        QCOMPARE(QFile(m_fixture->file() + QStringLiteral("-wal")).size() == 0, Log(log) == Log::JustEmptied);

        // The save's last record written, the disk refuses the COMMIT's sync.
        bool armed = false;
        const db::Procedure userUpdate = standIn("BUILD_FILE..spBuild_LogUserUpdate");
        std::optional<ProcedureOverride> lastRecord;
        lastRecord.emplace("BUILD_FILE..spBuild_LogUserUpdate", [&, userUpdate](db::Connection& c,
                                                                               const QVariantList& a) {
            if (!armed) {
                armed = true;
                testsupport::fileoutage::refuseSyncs(refused);
            }
            return userUpdate(c, a);
        });
        QList<charging::ChargeLine> typed;
        QList<charging::ChargeLine> after;
        QStringList told;
        QStringList toldAgain;
        bool closed = false;
        QTemporaryDir crashed;
        QVERIFY(crashed.isValid());
        std::shared_ptr<db::Connection> reopened;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            typeTwoLines(w);
            typed = {lineAt(&w, 1), lineAt(&w, 2)};
            answers.clear();
            // The workstation stops as a crash stops it while the user reads the message, before anything
            // else is written: the file as it stands then, opened again.
            answers.whileAsked(
                QString(), [&] { reopened = testsupport::fileoutage::openedAfterACrash(m_fixture->file(), crashed); });
            clickSave(w);
            told = answers.texts();
            closed = !w.isVisible();
            if (closed)
                return;
            after = {lineAt(&w, 1), lineAt(&w, 2)};
            testsupport::fileoutage::refuseSyncs(0);
            // The user saves the lines again.
            answers.clear();
            clickSave(w);
            toldAgain = answers.texts();
        });
        lastRecord.reset();
        QVERIFY(armed);
        QCOMPARE(told.size(), 1);
        QVERIFY2(!closed, qPrintable(told[0]));
        QCOMPARE(after, typed);
        const bool toldNotKept = told[0].contains(QStringLiteral("nothing was kept"));
        const bool toldUnknown = told[0].contains(QStringLiteral("cannot be told"));
        QVERIFY2(toldNotKept != toldUnknown, qPrintable(told[0]));
        // Undone on the disk when the disk makes the next sync; told as undecided when it refuses that too.
        QVERIFY2(toldNotKept == (refused == 1), qPrintable(told[0]));
        if (toldNotKept) {
            QVERIFY2(told[0].contains(QStringLiteral("save them again")), qPrintable(told[0]));
            // Opened again after the crash, the file holds nothing of the save.
            QVERIFY(reopened);
            QCOMPARE(savedTableCounts(*reopened), before);
            QCOMPARE(reopened->scalar("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoCounter").toInt(), counter);
        }

        // Saved again, the lines are saved once, on the running file and after a crash.
        QCOMPARE(toldAgain.size(), 1);
        QVERIFY2(toldAgain[0].startsWith(kSaved), qPrintable(toldAgain[0]));
        const QString slip = toldAgain[0].mid(kSaved.size()).trimmed();
        expectSavedOnce(db(), slip, before);
        expectSavedOnce(*other, slip, before);
        QTemporaryDir crashedLater;
        QVERIFY(crashedLater.isValid());
        expectSavedOnce(*testsupport::fileoutage::openedAfterACrash(m_fixture->file(), crashedLater), slip, before);
    }
};

QTEST_MAIN(TestRequestSyncRefused)
#include "test_requestsyncrefused.moc"
