// pulmo-db move-to-server: a hospital file moved into an empty server database, every table's rows and
// sums the same there and its numbers going on where the file's stood; refused while a workstation has
// the file open, and into a server database that is not empty, which is then left as it was.

#include "fixture.h"

#include "charging/chargenumbering.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// The tool on the hospital file of `folder`, as the workstations' PULMO_DATABASE names it.
Run runTool(const QString& folder, const QStringList& args) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PULMO_DATABASE"), folder);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(PULMO_DB_TOOL), args);
    if (!tool.waitForFinished(300000))
        tool.kill();
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromUtf8(tool.readAllStandardOutput()), QString::fromUtf8(tool.readAllStandardError())};
}

// A hospital file with the demo data set, made as the program makes one.
struct DemoFile {
    QTemporaryDir folder;
    DemoFile() {
        ClockPin pin(fixture::demoMoment());
        auto c = hospitaldb::openHospital(folder.path(), hospitaldb::NewHospital::Empty);
        hospitaldb::loadDemoData(*c);
    }
    std::shared_ptr<db::Connection> open() const {
        return hospitaldb::openHospital(folder.path(), hospitaldb::NewHospital::Empty);
    }
};

// A server database with nothing in it, not even the hospital's schema, dropped when the holder goes.
struct BareServerDatabase {
    QString name;
    QString address;
    BareServerDatabase() {
        static int counter = 0;
        name = QStringLiteral("pulmo_move_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
        QUrl url(qEnvironmentVariable("PULMO_TEST_POSTGRES"));
        url.setPath(u'/' + name);
        address = url.toString();
        admin().executeScript(QStringLiteral("CREATE DATABASE %1").arg(name), db::Connection::Translation::None);
    }
    ~BareServerDatabase() {
        admin().executeScript(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name),
                              db::Connection::Translation::None);
    }
    db::Connection& admin() {
        if (!m_admin)
            m_admin = db::Connection::openPostgres(qEnvironmentVariable("PULMO_TEST_POSTGRES"));
        return *m_admin;
    }

private:
    std::shared_ptr<db::Connection> m_admin;
};

// One charge as the section saves it: its charge-slip number drawn, its request under it.
QString saveCharge(db::Connection& c) {
    db::Transaction tx(c);
    const QString slip = charging::drawChargeSlipNumber(c);
    const QString request = charging::drawRequestNumber(c);
    c.call(QStringLiteral("CLINICAL_AREA..sp_pulmoaddrequest"),
           fixture::requestValues(request, QStringLiteral("PA001"), QStringLiteral("PA"), slip, QStringLiteral("N-MOVE"),
                                  QStringLiteral("A"), 1234.75));
    tx.commit();
    return slip;
}

// The charge-slip number the next save would draw, drawn and given back.
QString nextChargeSlip(db::Connection& c) {
    db::Transaction tx(c);
    return charging::drawChargeSlipNumber(c);
}

// Every table of the file, by its hospital name, with its rows and the sum of each numeric column, as one
// text a table.
QMap<QString, QString> tableFigures(db::Connection& file, db::Connection& other) {
    QMap<QString, QString> figures;
    const db::Recordset tables = file.open(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"));
    for (const QVariantList& t : tables.rows()) {
        const QString name = t[0].toString();
        QString neutral = name.contains(QStringLiteral("__")) ? QString(name).replace(QStringLiteral("__"), "..")
                                                              : QStringLiteral("CLINICAL_AREA..") + name;
        QStringList sums{QStringLiteral("COUNT(*)")};
        const db::Recordset columns = file.open(QStringLiteral("PRAGMA table_info(\"%1\")").arg(name));
        for (const QVariantList& column : columns.rows()) {
            const QString type = column[2].toString().toUpper();
            if (type.contains(u"INT") || type.contains(u"REAL"))
                sums << QStringLiteral("SUM(%1)").arg(column[1].toString());
        }
        const db::Recordset figure = other.open(QStringLiteral("SELECT %1 FROM %2").arg(sums.join(", "), neutral));
        const QVariantList row = figure.rows().value(0);
        QStringList values;
        for (const QVariant& v : row)
            values << (v.isNull() ? QStringLiteral("-") : QString::number(v.toDouble(), 'f', 4));
        figures[neutral] = values.join(u' ');
    }
    return figures;
}

// The rows of the server database's hospital tables together (0 also when it has none of the tables).
qint64 serverRows(const QString& address) {
    auto c = db::Connection::openPostgres(address);
    const db::Recordset tables = c->open(QStringLiteral(
        "SELECT table_schema || '.' || table_name FROM information_schema.tables WHERE table_type = 'BASE TABLE' "
        "AND table_schema NOT IN ('pg_catalog', 'information_schema')"));
    qint64 rows = 0;
    for (const QVariantList& t : tables.rows())
        rows += c->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t[0].toString())).toLongLong();
    return rows;
}

} // namespace

class TestMoveToServer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A demo hospital with a charge saved moved into a bare server database: the program makes the
    // schema there, every table has the file's rows and sums, and the next save on the server draws the
    // number the file would have drawn next; a key drawn there goes on past the file's highest.
    void movesTheHospitalWithItsNumbers() {
        if (!testsupport::Fixture::onServer())
            QSKIP("needs the test server (PULMO_TEST_POSTGRES)");
        DemoFile demo;
        QString saved, expected;
        qint64 highestLog = 0;
        {
            auto c = demo.open();
            saved = saveCharge(*c);
            expected = nextChargeSlip(*c);
            highestLog = c->scalar(QStringLiteral("SELECT MAX(LogID) FROM CLINICAL_AREA..tbPulmoUserLogs")).toLongLong();
        }
        QVERIFY(saved != expected);
        BareServerDatabase server;
        const Run run = runTool(demo.folder.path(), {QStringLiteral("move-to-server"), server.address});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err + run.out));
        QVERIFY2(run.out.contains(u"moved and compared"), qPrintable(run.out));

        auto file = db::Connection::openSqlite(hospitaldb::databaseFile(demo.folder.path()));
        auto moved = hospitaldb::openHospital(server.address, hospitaldb::NewHospital::Empty);
        const auto onFile = tableFigures(*file, *file);
        const auto onServer = tableFigures(*file, *moved);
        QVERIFY(onFile.size() > 50);
        for (auto it = onFile.begin(); it != onFile.end(); ++it)
            QVERIFY2(onServer[it.key()] == it.value(),
                     qPrintable(it.key() + QStringLiteral(": ") + it.value() + QStringLiteral(" / ") + onServer[it.key()]));
        QCOMPARE(moved->scalar(QStringLiteral("SELECT Amount FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ?"),
                               {saved})
                     .toDouble(),
                 1234.75);

        // The next save on the server draws the number after the file's last.
        QCOMPARE(saveCharge(*moved), expected);
        moved->execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoUserLogs (DeptID, EmployeeID, Remarks, "
                                      "LogDate) VALUES ('PA', '1001', 'after the move', '2026-03-16 10:00:00')"));
        QVERIFY(moved->scalar(QStringLiteral("SELECT LogID FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks = "
                                             "'after the move'"))
                    .toLongLong() > highestLog);
    }

    // While a workstation has the file open, or into a server database that is not empty, nothing is
    // moved: the tool says why and exits 1, the server's database is as it was and the file unchanged.
    void refusesAndLeavesTheServerAsItWas_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("says");
        QTest::newRow("a workstation's transaction on the file") << "transaction" << "open on a workstation";
        QTest::newRow("a workstation logged in on the file") << "open" << "open on a workstation";
        QTest::newRow("a row the server refuses") << "row" << "double precision";
        QTest::newRow("a server database holding a hospital") << "hospital" << "already holds a hospital";
        QTest::newRow("a server database of another schema version") << "version" << "schema of version";
    }
    void refusesAndLeavesTheServerAsItWas() {
        QFETCH(QString, kind);
        QFETCH(QString, says);
        if (!testsupport::Fixture::onServer())
            QSKIP("needs the test server (PULMO_TEST_POSTGRES)");
        DemoFile demo;
        auto workstation = demo.open();
        std::optional<db::Transaction> held;
        if (kind == u"transaction") {
            held.emplace(*workstation);
            workstation->scalar(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster"));
        } else if (kind == u"row") {
            // Text where the schema keeps money: the file's engine takes it, the server's does not.
            QVERIFY(workstation->execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET Amount = 'unpaid' "
                                                        "WHERE RefNum = (SELECT MAX(RefNum) FROM "
                                                        "CLINICAL_AREA..tbPulmoMaster)")) > 0);
            workstation.reset();
        } else if (kind != u"open") {
            workstation.reset();
        }
        std::optional<BareServerDatabase> bare;
        std::optional<testsupport::Fixture::Database> made;
        QString address;
        if (kind == u"hospital") {
            made.emplace();
            ClockPin pin(fixture::demoMoment());
            hospitaldb::loadDemoData(*made->open());
            address = made->location();
        } else if (kind == u"version") {
            made.emplace();
            made->open()->execute(QStringLiteral("UPDATE public.pulmo_schema SET version = version - 1"));
            address = made->location();
        } else {
            bare.emplace();
            address = bare->address;
        }
        const qint64 before = serverRows(address);
        const QByteArray fileBefore = [&demo] {
            QFile f(hospitaldb::databaseFile(demo.folder.path()));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        const Run run = runTool(demo.folder.path(), {QStringLiteral("move-to-server"), address});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(says), qPrintable(run.err));
        QVERIFY2(run.err.contains(u"Nothing was moved"), qPrintable(run.err));
        QCOMPARE(serverRows(address), before);
        if (bare) {
            auto c = db::Connection::openPostgres(address);
            QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_catalog.pg_namespace WHERE nspname = "
                                              "'clinical_area'"))
                         .toInt(),
                     0);
        }
        held.reset();
        workstation.reset();
        QFile f(hospitaldb::databaseFile(demo.folder.path()));
        QVERIFY(f.open(QIODevice::ReadOnly));
        if (kind != u"transaction" && kind != u"open")
            QCOMPARE(f.readAll(), fileBefore);
    }

    // What is missing on the command line is said, and nothing is moved.
    void refusesWhatItCannotDo_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("hospital");
        QTest::addColumn<QString>("says");
        QTest::newRow("no server") << QStringList{QStringLiteral("move-to-server")} << "" << "usage:";
        QTest::newRow("a folder for the server")
            << QStringList{QStringLiteral("move-to-server"), QStringLiteral("/tmp/elsewhere")} << ""
            << "needs the server's database";
        QTest::newRow("PULMO_DATABASE on a server already")
            << QStringList{QStringLiteral("move-to-server"), QStringLiteral("postgresql://u@h:5432/d")}
            << "postgresql://u@h:5432/other" << "names a server already";
    }
    void refusesWhatItCannotDo() {
        QFETCH(QStringList, args);
        QFETCH(QString, hospital);
        QFETCH(QString, says);
        QTemporaryDir empty;
        const Run run = runTool(hospital.isEmpty() ? empty.path() : hospital, args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(says), qPrintable(run.err));
        QVERIFY(QDir(empty.path()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMoveToServer)
#include "test_movetoserver.moc"
