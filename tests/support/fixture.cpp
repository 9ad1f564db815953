/*
 * Gives each test a fresh hospital database on the chosen engine and sets up the state a session
 * starts from. For SQLite, a temporary folder holds an empty database file. For PostgreSQL, a
 * shared admin connection copies a per-schema template database into a new uniquely named one.
 * Fixture builds on Database: it clears session state, pins the clock, points PULMO_DATABASE at
 * the database, opens it and fills it with the minimal or demo rows. Its destructor undoes the
 * session state before the database holder drops the database.
 */
#include "support/fixture.h"

#include "common/openers.h"
#include "common/sessionstate.h"
#include "common/sessiontrail.h"
#include "hospitaldb/demodata.h"
#include "hospitaldb/hospitaldb.h"
#include "support/session.h"

#include "platform/db/dberror.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QUrl>

namespace testsupport {

namespace {

// Called only on the server path, so an empty variable means the engine and server settings
// disagree, and the run stops at once.
QString serverAddress() {
    const QString address = qEnvironmentVariable("PULMO_TEST_POSTGRES");
    if (address.isEmpty())
        qFatal("PULMO_TEST_ENGINE is postgresql but PULMO_TEST_POSTGRES names no server (scripts/test.sh starts one)");
    return address;
}

// The address of another database on the test server.
QString databaseAddress(const QString& name) {
    // Keeps scheme, credentials, host and port from the server address and replaces only the path.
    // For example, a server address ending in "/postgres" with name "x" becomes the same address
    // ending in "/x".
    QUrl url(serverAddress());
    url.setPath(u'/' + name);
    return url.toString();
}

// One connection for the whole process, opened on first use and never closed; every create, rename
// and drop of a test database goes through it.
db::Connection& admin() {
    static std::shared_ptr<db::Connection> connection = db::Connection::openPostgres(serverAddress());
    return *connection;
}

// A database with the current schema that new test databases are copied from (a copy takes a fraction of
// what applying the schema does). Made once per server and schema, under a lock, by whichever test comes
// first.
QString templateName() {
    // The lambda runs once per process; the result is cached in the function-local static.
    static const QString name = [] {
        hospitaldb::ensureRegistered();
        QString script = hospitaldb::schemaScript();
        for (const char* server : {":/hospitaldb/postgresql/functions.sql", ":/hospitaldb/postgresql/statistics.sql",
                                   ":/hospitaldb/postgresql/indexes.sql"}) {
            QFile file(QString::fromLatin1(server));
            file.open(QIODevice::ReadOnly);
            script += QString::fromUtf8(file.readAll());
        }
        // The template name combines the schema version with a hash of the full script, schema
        // plus server files, so any change to those scripts leads to a new template rather than a
        // stale one.
        const QString id = QString::number(qHash(script), 16);
        const QString name = QStringLiteral("pulmo_template_%1_%2").arg(hospitaldb::schemaVersion()).arg(id);
        db::Connection& a = admin();
        // The advisory lock makes concurrent test processes take turns, so only one of them checks
        // for and builds the template while the others wait and then find it.
        a.execute(QStringLiteral("SELECT pg_advisory_lock(2462)"));
        if (a.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {name}).toInt() == 0) {
            // The template is built under a temporary name and renamed only when complete, so the
            // final name never belongs to a half-built database; a build left over from an
            // interrupted run is dropped first.
            const QString building = name + QStringLiteral("_new");
            a.executeScript(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(building),
                            db::Connection::Translation::None);
            a.executeScript(QStringLiteral("CREATE DATABASE %1").arg(building), db::Connection::Translation::None);
            // The connection is released at once because PostgreSQL refuses to rename, or to copy
            // as a template, a database that has open connections.
            hospitaldb::openHospital(databaseAddress(building), hospitaldb::NewHospital::Empty).reset();
            a.executeScript(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, name),
                            db::Connection::Translation::None);
        }
        a.execute(QStringLiteral("SELECT pg_advisory_unlock(2462)"));
        return name;
    }();
    return name;
}

} // namespace

bool Fixture::onServer() {
    return qEnvironmentVariable("PULMO_TEST_ENGINE") == u"postgresql";
}

Fixture::Database::Database() {
    hospitaldb::ensureRegistered();
    if (!onServer()) {
        m_location = m_dir.path();
        hospitaldb::createEmpty(hospitaldb::databaseFile(m_location)).reset();
        return;
    }
    // The process id plus a per-process counter keeps names unique across parallel test programs
    // and across fixtures in one program; a leftover database under the same name is dropped
    // first.
    static int counter = 0;
    // The name is the test program's own (process and counter); a database name cannot be a bound value.
    m_serverName = QStringLiteral("pulmo_test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    const QString from = templateName();
    admin().executeScript(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_serverName),
                          db::Connection::Translation::None);
    admin().executeScript(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_serverName, from),
                          db::Connection::Translation::None);
    m_location = databaseAddress(m_serverName);
}

// An empty server name means the SQLite path, whose temporary folder removes itself. FORCE ends
// any connections still open on the database. A failed drop is only logged, because the exception
// must not leave the destructor.
Fixture::Database::~Database() {
    if (m_serverName.isEmpty())
        return;
    try {
        admin().executeScript(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_serverName),
                              db::Connection::Translation::None);
    } catch (const db::DbError& e) {
        qWarning("test database %s not dropped: %s", qPrintable(m_serverName), qPrintable(e.message()));
    }
}

std::shared_ptr<db::Connection> Fixture::Database::open() const {
    return hospitaldb::openHospital(m_location, hospitaldb::NewHospital::Empty);
}

// Session globals and openers are cleared before anything opens, and PULMO_DATABASE is set before
// the open so that code reading the variable finds this test's database.
Fixture::Fixture(Data data, const QString& site, const QDateTime& clock) {
    resetSession();
    resetSessionObjects();
    openers::resetAll();
    m_clock.emplace(clock);
    qputenv("PULMO_DATABASE", m_database.location().toUtf8());
    m_db = m_database.open();
    if (data == Data::Demo) {
        hospitaldb::loadDemoData(*m_db);
        return;
    }
    hospitaldb::addHospitalRows(*m_db, site);
    QStringList every;
    for (int i = 1; i <= 20; ++i)
        every << QString::number(i);
    // User 1001 receives rights "1" through "20" from the list built above.
    hospitaldb::addUser(*m_db, QStringLiteral("1001"), QStringLiteral("DELA CRUZ"), QStringLiteral("MARIA"),
                        QStringLiteral("SANTOS"), QStringLiteral("pulmo"), {QStringLiteral("PA"), QStringLiteral("29")},
                        every);
    hospitaldb::addUser(*m_db, QStringLiteral("1002"), QStringLiteral("REYES"), QStringLiteral("JOSE"),
                        QStringLiteral("BAUTISTA"), QStringLiteral("pulmo"), {QStringLiteral("PA")},
                        {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("6")});
    hospitaldb::addUser(*m_db, QStringLiteral("1003"), QStringLiteral("LIM"), QStringLiteral("ANA"),
                        QStringLiteral("GO"), QStringLiteral("pulmo"), {QStringLiteral("PA")}, {});
}

// Tears down in the reverse order of the constructor. The fixture's connection is released here,
// before the member destructors run, so it is closed before m_database drops the database.
Fixture::~Fixture() {
    openers::resetAll();
    resetSessionObjects();
    resetSession();
    m_db.reset();
}

void Fixture::logIn(const QString& user) {
    testsupport::logIn(user);
}

db::Connection& Fixture::db() {
    // After logIn() the session holds its own shared connection, and statements go through it so
    // they see the same transaction state as the code under test.
    const auto& shared = session().SharedConnection;
    return shared ? *shared : *m_db;
}

QString Fixture::file() const {
    return onServer() ? m_database.location() : hospitaldb::databaseFile(m_database.location());
}

QString Fixture::trail() {
    // Reads only the open log-in row, the one with no log-out date, of the session's employee.
    return db()
        .scalar(QStringLiteral("SELECT Remarks FROM Clinical_Area..tbKLV_UserLogin WHERE EmployeeID = ? AND "
                               "LogOutDate IS NULL"),
                {session().EmployeeCode})
        .toString();
}

void Fixture::clearTrail() {
    // Clears the remarks on every log-in row of the employee, closed ones included.
    db().execute(QStringLiteral("UPDATE Clinical_Area..tbKLV_UserLogin SET Remarks = '' WHERE EmployeeID = ?"),
                 {session().EmployeeCode});
}

void typeInto(QWidget* window, const QString& objectName, const QString& text) {
    auto* box = window->findChild<QLineEdit*>(objectName);
    // A missing box stops the whole run instead of letting keystrokes go nowhere.
    if (!box)
        qFatal("no box %s", qPrintable(objectName));
    box->setFocus();
    QTest::keyClicks(box, text);
}

} // namespace testsupport
