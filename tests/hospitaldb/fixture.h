#pragma once

#include "hospitaldb/demodata.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/db/dberror.h"
#include "platform/forms/clock.h"
#include "support/fixture.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

// A fresh hospital database per test: the real schema and the demo data set, made with the clock pinned
// to a known Monday morning (the demo dates its rows around that moment).
namespace fixture {

inline QDateTime demoMoment() {
    return QDateTime(QDate(2026, 3, 16), QTime(10, 0, 0));
}

// On the test's engine (testsupport::Fixture::Database): an SQLite file, or a database on the test server.
struct DemoDatabase {
    testsupport::Fixture::Database database;
    std::shared_ptr<db::Connection> connection;

    DemoDatabase() {
        ClockPin pin(demoMoment());
        connection = database.open();
        hospitaldb::loadDemoData(*connection);
    }
    db::Connection& c() { return *connection; }
    // Another workstation's connection to the same database.
    std::shared_ptr<db::Connection> another() const { return database.open(); }
};

// A fresh demo database for each test function, with the clock pinned to the demo moment while it runs:
// call start() from init() and stop() from cleanup().
struct FreshDemoPerTest {
    std::unique_ptr<DemoDatabase> database;
    std::unique_ptr<ClockPin> pin;

    void start() {
        database = std::make_unique<DemoDatabase>();
        pin = std::make_unique<ClockPin>(demoMoment());
    }
    void stop() {
        pin.reset();
        database.reset();
    }
    db::Connection& c() { return database->c(); }
};

// The 18 values of sp_pulmoaddrequest as the request windows send them, for the demo admission 250101.
inline QVariantList requestValues(const QVariant& requestNum, const QString& item, const QString& dept,
                                  const QString& slip, const QString& nurseNumber, const QString& formType,
                                  const QVariant& amount = 1450.0) {
    return {QStringLiteral("100101"),
            QStringLiteral("250101"),
            requestNum,
            item,
            amount,
            QStringLiteral("D103"),
            QStringLiteral("I"),
            slip,
            QStringLiteral("1002"),
            nurseNumber,
            formType,
            1.0,
            dept == u"PA" ? QStringLiteral("0") : QStringLiteral("1"),
            dept,
            QStringLiteral("Y"),
            QString(),
            0,
            QStringLiteral("DR. ERNESTO MENDOZA")};
}

// The 22 values of a stock-card issue at location 20 for the demo admission 250101, as the drug component
// sends them (three left out).
inline QVariantList stockCardValues(const QString& item, const QString& slip, const QVariant& quantity,
                                    const QVariant& price = QVariant()) {
    return {QStringLiteral("100101"),
            QStringLiteral("250101"),
            item,
            QStringLiteral("03/16/2026 10:00"),
            slip,
            quantity,
            0,
            130.0,
            QStringLiteral("1002"),
            QStringLiteral("PRN"),
            QString(),
            QStringLiteral("20"),
            QString(),
            QStringLiteral("201"),
            0,
            QStringLiteral("PHARMA"),
            QStringLiteral("PHARMA"),
            QString(),
            price,
            QVariant(),
            QVariant(),
            QStringLiteral("O")};
}

} // namespace fixture
