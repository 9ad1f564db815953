#pragma once

#include "platform/db/connection.h"
#include "platform/forms/clock.h"

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

class QWidget;

namespace testsupport {

// The one fixture of the tests that need a database: a fresh hospital database per test function, made
// from the real schema, with either the least a session needs (the hospital rows of a site and the three
// section users) or the demo data set; the clock pinned; and, on logIn(), a session as start-up makes it.
// Make one in init() and drop it in cleanup(), so no test sees another's rows; tests that need
// particular rows create them.
//
// Users (password "pulmo"): 1001 every right (1 to 20), 1002 rights 1, 3 and 6, 1003 none.
//
// The engine: the embedded SQLite file, or, when PULMO_TEST_ENGINE is "postgresql", a fresh database on
// the server PULMO_TEST_POSTGRES names (CTest registers the database tests once per engine; scripts/test.sh
// starts a throwaway server). PULMO_DATABASE names the fixture's database either way.
class Fixture {
public:
    // Whether this test runs on the PostgreSQL server.
    static bool onServer();
    // A new, empty hospital database with the whole schema on the test's engine, dropped when the
    // returned holder goes; location() is its folder or postgresql:// address.
    class Database {
    public:
        Database();
        ~Database();
        Database(const Database&) = delete;
        Database& operator=(const Database&) = delete;
        QString location() const { return m_location; }
        // A folder of the test's own (the SQLite database's).
        QString folder() const { return m_dir.path(); }
        std::shared_ptr<db::Connection> open() const;

    private:
        QTemporaryDir m_dir;
        QString m_location;
        QString m_serverName;
    };

    enum class Data { Minimal, Demo };

    // The demo set dates its rows around this Monday morning.
    static QDateTime demoMoment() { return QDateTime(QDate(2026, 3, 16), QTime(10, 0, 0)); }

    explicit Fixture(Data data = Data::Minimal, const QString& site = QStringLiteral("DEMO"),
                     const QDateTime& clock = demoMoment());
    ~Fixture();
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    // Logs a user in as start-up does: the component, the shared connection, the settings, the log-in row.
    void logIn(const QString& user = QStringLiteral("1001"));

    // The fixture's own connection (the session's shared one after logIn()).
    db::Connection& db();
    QString folder() const { return m_database.folder(); }
    // The SQLite file or the server database's address.
    QString file() const;
    // A connection of its own to the fixture's database, as another workstation would open it.
    std::shared_ptr<db::Connection> openAnother() const { return m_database.open(); }

    // The click trail of the logged-in user since the last clearTrail().
    QString trail();
    void clearTrail();

private:
    Database m_database;
    std::shared_ptr<db::Connection> m_db;
    std::optional<ClockPin> m_clock;
};

// Types into a line edit of a window, found by its object name.
void typeInto(QWidget* window, const QString& objectName, const QString& text);

} // namespace testsupport
