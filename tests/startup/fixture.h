#pragma once

#include "support/fixture.h"

#include "platform/db/connection.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

class QWidget;

// A fresh hospital database for one test: the schema, the hospital rows of a site, the three section
// users (1001 every right, 1002 rights 1, 3 and 6, 1003 none; password "pulmo"). The main window's polls
// run the stand-in's own procedures over the nursing station's tables.
class SessionFixture {
public:
    explicit SessionFixture(const QString& site = QStringLiteral("DEMO"));
    ~SessionFixture();

    // Logs a user in as start-up does: the component, the shared connection, the settings, the log-in row.
    void login(const QString& user);

    db::Connection& db() { return *m_db; }
    // Adds pending nurse requests, discharge notices or unprinted package lines.
    void addPendingRequests(int count);
    void addDischargeNotices(int count);
    void addPackageLines(int count);
    // Open log-in rows of a user.
    int openLoginRows(const QString& user);

private:
    testsupport::Fixture::Database m_database; // on the test's engine
    std::shared_ptr<db::Connection> m_db;
};

// Types into a line edit of a window and presses a key there.
void typeInto(QWidget* window, const QString& objectName, const QString& text);
