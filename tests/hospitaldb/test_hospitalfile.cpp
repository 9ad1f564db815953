// The hospital file: what opening a database folder does to the file found there. An older database is
// upgraded in place with every row kept (also while another program has it open), a newer one is refused
// untouched, only a missing or empty file is made anew, and the engine's own failures reach the user with
// the file and what to do.

#include "fixture.h"

#include "hospitaldb/demodata.h"
#include "hospitaldb/generator.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "support/fileoutage.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <atomic>
#include <cerrno>
#include <climits>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Whether the disk refuses every folder's sync from now on.
std::atomic<bool> gFolderSyncRefused{false};

} // namespace

// Every fsync of this test program (its own definition comes before the C library's), seen before it is
// made: the engine's file layer sees the files' syncs, not a folder's, so a folder's is recorded here with the
// file layer's events, or refused as a failing disk refuses it.
extern "C" int fsync(int fd) {
    using Real = int (*)(int);
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "fsync"));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode))
        return real(fd);
    if (gFolderSyncRefused) {
        errno = EIO;
        return -1;
    }
    const int rc = real(fd);
    char path[PATH_MAX];
    const ssize_t length =
        ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), path, sizeof path - 1);
    if (rc == 0 && length > 0)
        testsupport::fileoutage::recordFolderSync(QFile::decodeName(QByteArray(path, int(length))));
    return rc;
}

namespace {

// Both ways a hospital comes into being: the demo database and the hospital of a configured folder.
std::shared_ptr<db::Connection> open(const QString& folder, bool demo) {
    return hospitaldb::openHospital(folder,
                                    demo ? hospitaldb::NewHospital::WithDemoData : hospitaldb::NewHospital::Empty);
}

QByteArray checksum(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

int count(db::Connection& c, const QString& sql) {
    return c.scalar(sql).toInt();
}

// A hospital of the given schema version, with one patient of its own beside whatever it was made with.
void makeHospital(const QString& folder, bool demo, int version) {
    auto c = open(folder, demo);
    c->execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) "
                              "VALUES ('900001', 'KEEPME', 'ROW')"));
    c->executeScript(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

void bothKinds() {
    QTest::addColumn<bool>("demo");
    QTest::newRow("demo database") << true;
    QTest::newRow("configured folder") << false;
}

const QString kKeptRow = QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbMaster WHERE HospNum = '900001'");

// The second program of holdsTheFileOpenDuringAnUpgrade: opens the file, reads inside a transaction and
// says "ready"; on a line from its parent it ends the read, writes a row of its own and says "written".
int holdOpen(const QString& file) {
    QTextStream in(stdin);
    QTextStream out(stdout);
    try {
        hospitaldb::ensureRegistered();
        auto c = db::Connection::openSqlite(file);
        c->execute(QStringLiteral("BEGIN"));
        c->scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbMaster"));
        out << "ready" << Qt::endl;
        in.readLine();
        c->execute(QStringLiteral("COMMIT"));
        c->execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName) VALUES ('900002', 'OTHER')"));
        out << "written" << Qt::endl;
        return 0;
    } catch (const db::DbError& e) {
        out << "failed: " << e.message() << Qt::endl;
        return 1;
    }
}

// Root writes through file permissions: while this lives, the calling thread gives that power up, so a
// read-only file is read-only to it as to any other user.
class WithoutPermissionOverride {
public:
    WithoutPermissionOverride() {
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        m_active = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutPermissionOverride() {
        if (m_active)
            syscall(SYS_capset, &m_header, m_saved);
    }
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_active = false;
};

} // namespace

class TestHospitalFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        hospitaldb::ensureRegistered();
        testsupport::fileoutage::install();
    }
    void cleanup() {
        testsupport::fileoutage::setAway(false);
        testsupport::fileoutage::setFull(false);
        testsupport::fileoutage::setFailing(false);
    }

    // An older database is upgraded in place, the demo one too: its rows stay.
    void olderVersionIsUpgradedInPlace_data() { bothKinds(); }
    void olderVersionIsUpgradedInPlace() {
        QFETCH(bool, demo);
        QTemporaryDir dir;
        makeHospital(dir.path(), demo, hospitaldb::schemaVersion() - 1);
        auto c = open(dir.path(), demo);
        QCOMPARE(c->scalar(QStringLiteral("PRAGMA user_version")).toInt(), hospitaldb::schemaVersion());
        QCOMPARE(count(*c, kKeptRow), 1);
    }

    // A newer database is refused with the file and both versions named; not a byte of it changes.
    void newerVersionIsRefusedUntouched_data() { bothKinds(); }
    void newerVersionIsRefusedUntouched() {
        QFETCH(bool, demo);
        QTemporaryDir dir;
        const int newer = hospitaldb::schemaVersion() + 1;
        makeHospital(dir.path(), demo, newer);
        const QString file = hospitaldb::databaseFile(dir.path());
        const QByteArray before = checksum(file);
        QVERIFY(!before.isEmpty());
        try {
            open(dir.path(), demo);
            QFAIL("a newer database was opened");
        } catch (const db::DbError& e) {
            QVERIFY2(e.message().contains(file), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QString::number(newer)), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QString::number(hospitaldb::schemaVersion())), qPrintable(e.message()));
        }
        QCOMPARE(checksum(file), before);
        auto c = db::Connection::openSqlite(file);
        QCOMPARE(c->scalar(QStringLiteral("PRAGMA user_version")).toInt(), newer);
        QCOMPARE(count(*c, kKeptRow), 1);
    }

    // A missing file and one left empty (0 bytes) become a new hospital: the demo database with the demo
    // data set, a configured folder's hospital empty, with a log-in that says how to add the demo users.
    void missingOrEmptyFileIsCreated_data() {
        QTest::addColumn<bool>("emptyFile");
        QTest::addColumn<bool>("demo");
        QTest::addColumn<int>("users");
        QTest::newRow("missing, demo database") << false << true << 3;
        QTest::newRow("missing, configured folder") << false << false << 0;
        QTest::newRow("0 bytes, demo database") << true << true << 3;
        QTest::newRow("0 bytes, configured folder") << true << false << 0;
    }
    void missingOrEmptyFileIsCreated() {
        QFETCH(bool, emptyFile);
        QFETCH(bool, demo);
        QFETCH(int, users);
        QTemporaryDir dir;
        const QString file = hospitaldb::databaseFile(dir.path());
        if (emptyFile) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        auto c = open(dir.path(), demo);
        QCOMPARE(c->scalar(QStringLiteral("PRAGMA user_version")).toInt(), hospitaldb::schemaVersion());
        QCOMPARE(count(*c, QStringLiteral("SELECT COUNT(*) FROM PASSWORD..tbPasswordMaster")), users);
        const QString noUsers = hospitaldb::noUsersMessage(*c);
        if (users > 0) {
            QCOMPARE(noUsers, QString());
        } else {
            QVERIFY2(noUsers.contains(file), qPrintable(noUsers));
            QVERIFY2(noUsers.contains(QStringLiteral("pulmo-db create --demo \"%1\"").arg(dir.path())),
                     qPrintable(noUsers));
        }
    }

    // Where the program works: with nothing configured the demo database under the user's data folder,
    // made with the demo data set; with PULMO_DATABASE its folder, where a new hospital starts empty.
    void configuredHospital_data() {
        QTest::addColumn<bool>("configured");
        QTest::addColumn<int>("users");
        QTest::newRow("nothing configured") << false << 3;
        QTest::newRow("PULMO_DATABASE") << true << 0;
    }
    void configuredHospital() {
        QFETCH(bool, configured);
        QFETCH(int, users);
        QTemporaryDir data;
        QTemporaryDir folder;
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        if (configured)
            qputenv("PULMO_DATABASE", folder.path().toUtf8());
        else
            qunsetenv("PULMO_DATABASE");
        auto c = hospitaldb::openConfiguredHospital();
        qunsetenv("PULMO_DATABASE");
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(c->file(), configured ? hospitaldb::databaseFile(folder.path())
                                       : data.filePath(QStringLiteral("pulmo/hospital.db")));
        QCOMPARE(count(*c, QStringLiteral("SELECT COUNT(*) FROM PASSWORD..tbPasswordMaster")), users);
    }

    // The demo users of that message: the demo data set goes into an empty hospital, never into one that
    // holds data.
    void demoDataOnlyIntoAnEmptyHospital() {
        QTemporaryDir dir;
        {
            auto c = open(dir.path(), false);
            hospitaldb::addDemoData(*c);
            QCOMPARE(count(*c, QStringLiteral("SELECT COUNT(*) FROM PASSWORD..tbPasswordMaster")), 3);
            QVERIFY_THROWS_EXCEPTION(db::DbError, hospitaldb::addDemoData(*c));
        }
        QTemporaryDir other;
        auto c = open(other.path(), false);
        hospitaldb::addHospitalRows(*c, QStringLiteral("ZOB"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, hospitaldb::addDemoData(*c));
        QCOMPARE(count(*c, QStringLiteral("SELECT COUNT(*) FROM PASSWORD..tbPasswordMaster")), 0);
        QCOMPARE(count(*c, QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbMaster")), 0);
    }

    // Another copy of the program has the file open (reading) while this one upgrades it: the upgrade
    // goes through, and both keep working on the one file.
    void holdsTheFileOpenDuringAnUpgrade() {
        QTemporaryDir dir;
        makeHospital(dir.path(), true, hospitaldb::schemaVersion() - 1);
        const QString file = hospitaldb::databaseFile(dir.path());
        QProcess other;
        other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-open"), file});
        QVERIFY(other.waitForStarted());
        QVERIFY(other.waitForReadyRead(20000));
        QCOMPARE(other.readLine().trimmed(), QByteArray("ready"));

        auto c = open(dir.path(), true);
        QCOMPARE(c->scalar(QStringLiteral("PRAGMA user_version")).toInt(), hospitaldb::schemaVersion());
        QCOMPARE(count(*c, kKeptRow), 1);

        other.write("go\n");
        QVERIFY(other.waitForFinished(20000));
        QCOMPARE(other.readAll().trimmed(), QByteArray("written"));
        QCOMPARE(count(*c, QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbMaster WHERE HospNum = '900002'")), 1);
    }

    // pulmo-db create: a new hospital empty, or with the demo data set when asked; --demo fills a hospital
    // only while it is empty and leaves one with data as it was.
    void toolCreates_data() {
        QTest::addColumn<QString>("before"); // "" no file, "empty" an empty hospital, "data" one with a row
        QTest::addColumn<bool>("demo");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("users");
        QTest::newRow("create") << "" << false << 0 << 0;
        QTest::newRow("create --demo") << "" << true << 0 << 3;
        QTest::newRow("create --demo into an empty hospital") << "empty" << true << 0 << 3;
        QTest::newRow("create --demo into a hospital with data") << "data" << true << 1 << 0;
        QTest::newRow("create on a hospital with data") << "data" << false << 0 << 0;
    }
    void toolCreates() {
        QFETCH(QString, before);
        QFETCH(bool, demo);
        QFETCH(int, exitCode);
        QFETCH(int, users);
        QTemporaryDir dir;
        const QString file = hospitaldb::databaseFile(dir.path());
        if (!before.isEmpty()) {
            auto c = open(dir.path(), false);
            if (before == u"data")
                hospitaldb::addHospitalRows(*c, QStringLiteral("ZOB"));
        }
        const QByteArray sum = checksum(file);
        QProcess tool;
        tool.start(QStringLiteral(PULMO_DB_TOOL),
                   demo ? QStringList{QStringLiteral("create"), QStringLiteral("--demo"), dir.path()}
                        : QStringList{QStringLiteral("create"), dir.path()});
        QVERIFY(tool.waitForFinished(60000));
        const QByteArray errors = tool.readAllStandardError();
        QVERIFY2(tool.exitCode() == exitCode, errors.constData());
        if (exitCode != 0) {
            QVERIFY2(errors.contains("already holds data"), errors.constData());
            QCOMPARE(checksum(file), sum);
        }
        auto c = db::Connection::openSqlite(file);
        QCOMPARE(count(*c, QStringLiteral("SELECT COUNT(*) FROM PASSWORD..tbPasswordMaster")), users);
    }

    // pulmo-db generate --days: the last days of a hospital with a long history. The patients' file is the
    // one of three years, the activity lies within the span, admissions and visits come as often a day as
    // in three years; a span outside two days to three years is refused before anything is made.
    void toolGeneratesTheLastDaysOfAHospital() {
        QTemporaryDir dir;
        const auto generate = [&](const QString& name, const QStringList& options) {
            QProcess tool;
            tool.start(QStringLiteral(PULMO_DB_TOOL),
                       QStringList{QStringLiteral("generate"), QStringLiteral("--patients"), QStringLiteral("2000"),
                                   QStringLiteral("--until"), QStringLiteral("2026-03-16T10:00")} +
                           options + QStringList{dir.filePath(name)});
            if (!tool.waitForFinished(120000))
                return QByteArray("did not finish");
            return tool.exitCode() == 0 ? QByteArray() : tool.readAllStandardError();
        };
        QCOMPARE(generate(QStringLiteral("years"), {QStringLiteral("--requests"), QStringLiteral("6000")}), QByteArray());
        QCOMPARE(generate(QStringLiteral("days"), {QStringLiteral("--requests"), QStringLiteral("6000"),
                                                   QStringLiteral("--days"), QStringLiteral("60")}),
                 QByteArray());
        auto years = db::Connection::openSqlite(hospitaldb::databaseFile(dir.filePath(QStringLiteral("years"))));
        auto days = db::Connection::openSqlite(hospitaldb::databaseFile(dir.filePath(QStringLiteral("days"))));
        const QString patients =
            QStringLiteral("SELECT HospNum, LastName, FirstName, MiddleName, BirthDate, RegDate FROM PATIENT_DATA..tbMaster "
                           "ORDER BY HospNum");
        QCOMPARE(days->open(patients).rows(), years->open(patients).rows());
        QCOMPARE(days->open(patients).recordCount(), years->open(patients).recordCount());

        const QString span = QStringLiteral("SELECT MIN(transdate), MAX(transdate), COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster "
                                            "WHERE RequestNum > 100000");
        const QVariantList inDays = days->open(span).rows().value(0);
        QVERIFY2(inDays.value(0).toString() >= QStringLiteral("2026-01-15"), qPrintable(inDays.value(0).toString()));
        QVERIFY2(inDays.value(1).toString() <= QStringLiteral("2026-03-16 10:00:00"), qPrintable(inDays.value(1).toString()));
        const QVariantList inYears = years->open(span).rows().value(0);
        QVERIFY2(inYears.value(0).toString() < QStringLiteral("2023-06-01"), qPrintable(inYears.value(0).toString()));
        // The same number of requests either way: a short span packs them into its days.
        QVERIFY(inDays.value(2).toLongLong() > 5000);
        QVERIFY(qAbs(inDays.value(2).toLongLong() - inYears.value(2).toLongLong()) < inYears.value(2).toLongLong() / 10);

        // Admissions as often a day: 0.4 a patient in three years, 60 days' share of them (and at least ten).
        const QString admissions =
            QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE IdNum >= '4000001' AND IdNum < '5'");
        QCOMPARE(count(*years, admissions), 800);
        QCOMPARE(count(*days, admissions), int(2000 * 0.4 * 60 / 1095));

        // The charges are stored as the request windows' saves store them: every medicine, supply, oxygen and
        // equipment line, a walk-in's paid under a receipt too, has its issue from the stock card, under its
        // department's location (oxygen and equipment have none); a walk-in's receipt, requested through the
        // out-patient window, leaves no log-book row.
        QVERIFY(count(*years, QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum LIKE "
                                             "'OR-%' AND RevenueID IN ('PH', 'CS')")) > 0);
        QCOMPARE(count(*years, QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster r WHERE r.RevenueID "
                                              "NOT IN ('PA', 'MD') AND NOT EXISTS (SELECT 1 FROM "
                                              "INVENTORY..tbStockCard s WHERE s.RefNum = r.RefNum AND s.ItemID = "
                                              "r.ItemID AND s.IdNum = r.IDNum AND s.Quantity = r.Quantity AND "
                                              "s.Amount = r.Amount)")),
                 0);
        QCOMPARE(count(*years, QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbStockCard WHERE (ItemID LIKE 'OX%' "
                                              "OR ItemID LIKE 'EQ%') AND COALESCE(LocationID, '') <> ''")),
                 0);
        QCOMPARE(count(*years, QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE referencenum LIKE "
                                              "'OR-%'")),
                 0);

        for (const QString& wrong : {QStringLiteral("1"), QStringLiteral("1096"), QStringLiteral("sixty")}) {
            const QByteArray refused = generate(QStringLiteral("refused") + wrong, {QStringLiteral("--days"), wrong});
            QVERIFY2(refused.contains("--days needs a number of days from 2 to 1095"), refused.constData());
            QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("refused") + wrong)));
        }
    }

    // A generated hospital is on the disk when the generator says it is done: after the last write to the
    // file, the disk made a sync of it, and then of its folder (whose entry names the new file); nothing was
    // written to it after that. A folder's sync that the disk refuses is no "done": the generator says so.
    void generatedFileSyncedBeforeDone_data() {
        QTest::addColumn<bool>("folderRefused");
        QTest::newRow("synced") << false;
        QTest::newRow("the folder's sync refused") << true;
    }
    void generatedFileSyncedBeforeDone() {
        QFETCH(bool, folderRefused);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("generated.db"));
        const QString folder = QFileInfo(dir.path()).canonicalFilePath();
        hospitaldb::GenerateOptions options;
        options.patients = 200;
        options.requests = 600;
        options.days = 30;
        gFolderSyncRefused = folderRefused;
        const auto allowed = qScopeGuard([] { gFolderSyncRefused = false; });
        testsupport::fileoutage::startRecording();
        QString failure;
        try {
            hospitaldb::generate(file, options);
        } catch (const db::DbError& e) {
            failure = e.message();
        }
        const QList<testsupport::fileoutage::Reached> reached = testsupport::fileoutage::stopRecording();
        if (folderRefused) {
            QVERIFY2(
                failure.contains(QStringLiteral("The folder %1 could not be synced to the disk").arg(dir.path())) ||
                    failure.contains(QStringLiteral("The folder %1 could not be synced to the disk").arg(folder)),
                qPrintable(failure));
            return;
        }
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        qsizetype lastWrite = -1;
        qsizetype lastSync = -1;
        qsizetype folderSync = -1;
        for (qsizetype i = 0; i < reached.size(); ++i) {
            if (reached[i].file == file)
                (reached[i].sync ? lastSync : lastWrite) = i;
            else if (reached[i].file == folder && reached[i].sync)
                folderSync = i;
        }
        QVERIFY2(lastWrite >= 0, qPrintable(QStringLiteral("%1 file events recorded").arg(reached.size())));
        QVERIFY2(lastSync > lastWrite, qPrintable(QStringLiteral("the last write to the file was event %1 of %2, its "
                                                                 "last sync %3")
                                                      .arg(lastWrite)
                                                      .arg(reached.size())
                                                      .arg(lastSync)));
        QVERIFY2(folderSync > lastSync, qPrintable(QStringLiteral("the file's last sync was event %1 of %2, the "
                                                                  "folder's last sync %3")
                                                       .arg(lastSync)
                                                       .arg(reached.size())
                                                       .arg(folderSync)));
        auto c = db::Connection::openSqlite(file);
        QVERIFY(count(*c, QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbMaster")) >= 200);
    }

    // A file that is no database: the engine's words, the file, what to do; the file stays as it was.
    void notADatabaseSaysWhatToDo() {
        QTemporaryDir dir;
        const QString file = hospitaldb::databaseFile(dir.path());
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("these are the minutes of the meeting, not a database\n").repeated(100));
        f.close();
        const QByteArray before = checksum(file);
        try {
            open(dir.path(), true);
            QFAIL("a file that is no database was opened");
        } catch (const db::DbError& e) {
            QVERIFY2(e.message().contains(file), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("file is not a database")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("PULMO_DATABASE")), qPrintable(e.message()));
        }
        QCOMPARE(checksum(file), before);
    }

    // A hospital file on a disk that fails to read and write, or that is full: the cause in
    // plain words with what to do, beside the engine's words and the file.
    void diskFailureSaysWhatToDo_data() {
        QTest::addColumn<bool>("full");
        QTest::addColumn<QString>("engineWords");
        QTest::addColumn<QString>("plainWords");
        QTest::newRow("disk I/O error") << false << "disk I/O error"
                                        << "The disk that holds the hospital database could not be read or written";
        QTest::newRow("disk full") << true << "database or disk is full"
                                   << "The disk that holds the hospital database is full.";
    }
    void diskFailureSaysWhatToDo() {
        QFETCH(bool, full);
        QFETCH(QString, engineWords);
        QFETCH(QString, plainWords);
        QTemporaryDir dir;
        // Made in an older version: opening it upgrades it, which writes.
        makeHospital(dir.path(), true, hospitaldb::schemaVersion() - 1);
        const QString file = hospitaldb::databaseFile(dir.path());
        (full ? testsupport::fileoutage::setFull : testsupport::fileoutage::setFailing)(true);
        try {
            open(dir.path(), true);
            QFAIL("a hospital file on a failing disk was opened for work");
        } catch (const db::DbError& e) {
            QVERIFY2(e.message().contains(file), qPrintable(e.message()));
            QVERIFY2(e.message().contains(engineWords), qPrintable(e.message()));
            QVERIFY2(e.message().contains(plainWords), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("system administrator")), qPrintable(e.message()));
        }
    }

    // A hospital file the user may not write: refused at once (not at the first save), with the engine's
    // words, the file and what to do.
    void readOnlyFileSaysWhatToDo() {
        QTemporaryDir dir;
        makeHospital(dir.path(), true, hospitaldb::schemaVersion());
        const QString file = hospitaldb::databaseFile(dir.path());
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const WithoutPermissionOverride asAnyUser;
        try {
            open(dir.path(), true);
            QFAIL("a read-only hospital file was opened for work");
        } catch (const db::DbError& e) {
            QVERIFY2(e.message().contains(file), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("attempt to write a readonly database")),
                     qPrintable(e.message()));
            QVERIFY2(e.message().contains(QStringLiteral("write permission")), qPrintable(e.message()));
        }
    }
};

int main(int argc, char** argv) {
    if (argc == 3 && QByteArray(argv[1]) == "--hold-open") {
        QCoreApplication app(argc, argv);
        return holdOpen(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    TestHospitalFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_hospitalfile.moc"
