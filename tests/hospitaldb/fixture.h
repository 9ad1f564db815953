#pragma once

#include "hospitaldb/demodata.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/db/dberror.h"
#include "platform/forms/clock.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

// A fresh hospital database per test: the real schema and the demo data set, made with the clock pinned
// to a known Monday morning (the demo dates its rows around that moment).
namespace fixture {

inline QDateTime demoMoment() {
    return QDateTime(QDate(2026, 3, 16), QTime(10, 0, 0));
}

struct DemoDatabase {
    QTemporaryDir dir;
    std::shared_ptr<db::Connection> connection;

    DemoDatabase() {
        ClockPin pin(demoMoment());
        connection = hospitaldb::createEmpty(dir.filePath(QStringLiteral("hospital.db")));
        hospitaldb::loadDemoData(*connection);
    }
    db::Connection& c() { return *connection; }
    QString file() const { return dir.filePath(QStringLiteral("hospital.db")); }
};

} // namespace fixture
