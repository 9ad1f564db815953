// pulmo-db backup: a checked, dated copy of the hospital while a workstation saves, the last copies kept,
// and a non-zero exit with a message whenever no sound copy was made.

#include "fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// The tool started on the hospital `hospital` names (as the workstations' PULMO_DATABASE does).
QProcess* startTool(const QString& hospital, const QStringList& args, QObject* parent) {
    auto* tool = new QProcess(parent);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PULMO_DATABASE"), hospital);
    tool->setProcessEnvironment(env);
    tool->start(QStringLiteral(PULMO_DB_TOOL), args);
    return tool;
}

Run finish(QProcess* tool) {
    if (!tool->waitForFinished(300000))
        tool->kill();
    Run r{tool->exitStatus() == QProcess::NormalExit ? tool->exitCode() : -1,
          QString::fromUtf8(tool->readAllStandardOutput()), QString::fromUtf8(tool->readAllStandardError())};
    delete tool;
    return r;
}

QStringList copiesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QByteArray checksum(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The numbers of the test's saves found in a copy, per table: the audit row's and the log-in row's.
struct SavesInCopy {
    QList<int> audit;
    QList<int> logins;
};

SavesInCopy savesIn(const QString& copy) {
    static const QRegularExpression number(QStringLiteral("backup save (\\d+)"));
    SavesInCopy found;
    const auto collect = [](const QString& text, QList<int>& into) {
        for (auto it = number.globalMatch(text); it.hasNext();)
            into << it.next().captured(1).toInt();
        std::sort(into.begin(), into.end());
    };
    if (copy.endsWith(u".dump")) {
        QProcess restore;
        restore.start(QStringLiteral("pg_restore"), {QStringLiteral("--data-only"), QStringLiteral("--file=-"), copy});
        restore.waitForFinished(120000);
        QString table;
        QString audit, logins;
        for (const QString& line : QString::fromUtf8(restore.readAllStandardOutput()).split(u'\n')) {
            if (line.startsWith(u"COPY "))
                table = line.section(u' ', 1, 1).toLower();
            else if (table == u"clinical_area.tbpulmouserlogs")
                audit += line + u'\n';
            else if (table == u"clinical_area.tbklv_userlogin")
                logins += line + u'\n';
        }
        collect(audit, found.audit);
        collect(logins, found.logins);
        return found;
    }
    auto c = db::Connection::openSqlite(copy);
    const auto texts = [&c](const QString& sql) {
        QString all;
        const db::Recordset rs = c->open(sql);
        for (const QVariantList& row : rs.rows())
            all += row[0].toString() + u'\n';
        return all;
    };
    collect(texts(QStringLiteral("SELECT Remarks FROM CLINICAL_AREA..tbPulmoUserLogs")), found.audit);
    collect(texts(QStringLiteral("SELECT Activity FROM CLINICAL_AREA..tbKLV_UserLogin")), found.logins);
    return found;
}

} // namespace

class TestBackup : public QObject {
    Q_OBJECT

    // What PULMO_DATABASE names for the tool: the file's folder, or the server's address.
    static QString hospitalOf(const fixture::DemoDatabase& demo) {
        return testsupport::Fixture::onServer() ? demo.database.location() : demo.database.folder();
    }

    // One save of a workstation: two rows in two tables, in one transaction.
    static void save(db::Connection& c, int n) {
        db::Transaction tx(c);
        const QString text = QStringLiteral("backup save %1").arg(n);
        const QString employee = QStringLiteral("BK%1").arg(n, 5, 10, QLatin1Char('0')); // in both tables' indexes
        c.execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoUserLogs (DeptID, EmployeeID, Remarks, LogDate) "
                                 "VALUES ('PA', ?, ?, '2026-03-16 10:00:00')"),
                  {employee, text});
        c.execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbKLV_UserLogin (logsequence, EmployeeID, Activity, "
                                 "LogInDate) VALUES (?, ?, ?, '2026-03-16 10:00:00')"),
                  {900000 + n, employee, text});
        tx.commit();
    }

private Q_SLOTS:
    // Copies taken while another workstation saves: each copy holds every save told saved before the copy
    // began, and of the saves made meanwhile only whole ones, in their order; the folder keeps the last two.
    void copiesWhileAWorkstationSaves() {
        fixture::DemoDatabase demo;
        auto workstation = demo.another();
        QTemporaryDir copies;
        int saved = 0;
        QStringList made;
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 5; ++i)
                save(*workstation, ++saved);
            const int savedBefore = saved;
            QProcess* tool = startTool(
                hospitalOf(demo),
                {QStringLiteral("backup"), QStringLiteral("--keep"), QStringLiteral("2"), copies.path()}, this);
            QVERIFY(tool->waitForStarted());
            while (!tool->waitForFinished(0) && tool->state() != QProcess::NotRunning)
                save(*workstation, ++saved);
            const Run run = finish(tool);
            QVERIFY2(run.exitCode == 0, qPrintable(run.err + run.out));
            const QString copy =
                QRegularExpression(QStringLiteral("copied and checked: (\\S+) ")).match(run.out).captured(1);
            QVERIFY2(QFileInfo::exists(copy), qPrintable(run.out));
            made << copy;
            const SavesInCopy found = savesIn(copy);
            QCOMPARE(found.audit, found.logins); // no half of a save
            QVERIFY2(found.audit.size() >= savedBefore,
                     qPrintable(QStringLiteral("%1 saves in the copy, %2 told saved before it began")
                                    .arg(found.audit.size())
                                    .arg(savedBefore)));
            for (int i = 0; i < found.audit.size(); ++i)
                QCOMPARE(found.audit[i], i + 1); // the saves in their order, none left out
            QVERIFY(found.audit.size() <= saved);
        }
        // The last two copies, and nothing half made.
        QStringList expected{QFileInfo(made[1]).fileName(), QFileInfo(made[2]).fileName()};
        QCOMPARE(copiesIn(copies.path()), expected);
    }

    // A file that no workstation has open is copied by a reader: nothing is made beside it and its bytes
    // are as they were.
    void copiesAFileThatNoWorkstationHasOpen() {
        if (testsupport::Fixture::onServer())
            QSKIP("a file's copy");
        QString folder;
        auto demo = std::make_unique<fixture::DemoDatabase>();
        folder = demo->database.folder();
        QTemporaryDir keep;
        // The fixture's folder goes with it: the hospital is moved into one of the test's own first.
        demo->connection.reset();
        QVERIFY(QFile::copy(hospitaldb::databaseFile(folder), hospitaldb::databaseFile(keep.path())));
        demo.reset();
        const QStringList before = copiesIn(keep.path());
        const QByteArray sum = checksum(hospitaldb::databaseFile(keep.path()));
        QTemporaryDir copies;
        const Run run = finish(startTool(keep.path(), {QStringLiteral("backup"), copies.path()}, this));
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(copiesIn(keep.path()), before);
        QCOMPARE(checksum(hospitaldb::databaseFile(keep.path())), sum);
        QCOMPARE(copiesIn(copies.path()).size(), 1);
    }

    // A damaged hospital (a byte of an indexed value changed on the disk, in a row or in its index) makes a damaged
    // copy: the tool says so, exits 1 and keeps nothing; on a server, a dump that fails does the same.
    void aDamagedCopyIsRefused() {
        auto demo = std::make_unique<fixture::DemoDatabase>();
        QTemporaryDir hospital;
        QString address;
        if (testsupport::Fixture::onServer()) {
            address = demo->database.location() + QStringLiteral("_missing");
        } else {
            save(demo->c(), 1);
            demo->connection.reset();
            QVERIFY(!QFileInfo::exists(hospitaldb::databaseFile(demo->database.folder()) + QStringLiteral("-wal")));
            const QString file = hospitaldb::databaseFile(hospital.path());
            QVERIFY(QFile::copy(hospitaldb::databaseFile(demo->database.folder()), file));
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray bytes = f.readAll();
            const qsizetype at = bytes.indexOf("BK00001");
            QVERIFY(at > 0);
            bytes[at + 6] = '7';
            f.seek(0);
            f.write(bytes);
            f.close();
            address = hospital.path();
        }
        QTemporaryDir copies;
        const Run run = finish(startTool(address, {QStringLiteral("backup"), copies.path()}, this));
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(u"No copy was kept"), qPrintable(run.err));
        if (!testsupport::Fixture::onServer())
            QVERIFY2(run.err.contains(u"damaged"), qPrintable(run.err));
        QCOMPARE(copiesIn(copies.path()), QStringList());
    }

    // What is missing or wrong on the command line is said, and nothing is copied.
    void refusesWhatItCannotDo_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        QTest::newRow("no folder") << QStringList{QStringLiteral("backup")} << 2 << "needs the folder";
        QTest::newRow("an empty folder name")
            << QStringList{QStringLiteral("backup"), QString()} << 2 << "needs the folder";
        QTest::newRow("no number to keep") << QStringList{QStringLiteral("backup"), QStringLiteral("--keep"),
                                                          QStringLiteral("0"), QStringLiteral("/tmp")}
                                           << 2 << "--keep";
        QTest::newRow("a folder that is not there")
            << QStringList{QStringLiteral("backup"), QStringLiteral("/nonexistent/copies")} << 1 << "does not exist";
    }
    void refusesWhatItCannotDo() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        fixture::DemoDatabase demo;
        const Run run = finish(startTool(hospitalOf(demo), args, this));
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(says), qPrintable(run.err));
    }

    // A hospital folder with no hospital in it is no hospital to copy.
    void refusesAMissingHospital() {
        if (testsupport::Fixture::onServer())
            QSKIP("a file's copy");
        QTemporaryDir empty, copies;
        const Run run = finish(startTool(empty.path(), {QStringLiteral("backup"), copies.path()}, this));
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(u"no hospital database"), qPrintable(run.err));
        QCOMPARE(copiesIn(copies.path()), QStringList());
        QCOMPARE(copiesIn(empty.path()), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestBackup)
#include "test_backup.moc"
