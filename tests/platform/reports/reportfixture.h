#pragma once

#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"
#include "platform/reports/context.h"
#include "support/fixture.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A fresh hospital database (on the test's engine) with the report tests' small section, handed to the
// report engine as the program does after log-in, with user DELA CRUZ, MARIA at the keyboard.
struct ReportFixture {
    QTemporaryDir dir;
    testsupport::Fixture::Database database;
    std::shared_ptr<db::Connection> connection;

    ReportFixture() {
        connection = database.open();
        QFile f(QStringLiteral(REPORTS_TEST_DIR "/fixture.sql"));
        if (!f.open(QIODevice::ReadOnly))
            qFatal("fixture.sql is missing");
        connection->executeScript(QString::fromUtf8(f.readAll()));
        reports::setContext({connection, QStringLiteral("DEMO GENERAL HOSPITAL"),
                             QStringLiteral("100 Main Road, Demo City"),
                             [] { return QStringLiteral("DELA CRUZ, MARIA"); }});
    }
    ~ReportFixture() {
        reports::CurrentReport().reset();
        reports::setContext({});
    }
    ReportFixture(const ReportFixture&) = delete;
    ReportFixture& operator=(const ReportFixture&) = delete;

    // The census work tables of a day, filled as the main window fills them before it opens a census report.
    void refreshCensus(const QDate& day) const {
        const QVariantList values{day.toString(QStringLiteral("yyyy/MM/dd")), QString()};
        connection->call(QStringLiteral("PATIENT_DATA..sp_adm_censusbystation"), values);
        connection->call(QStringLiteral("patient_data..sp_adm_censusallpatient"), values);
    }

    // A report file of our own for a test, written into the fixture's folder.
    QString writeReport(const QString& name, const QString& text) const {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write a test report");
        f.write(text.toUtf8());
        return path;
    }
};
