// Every statement and procedure the cash windows name runs with its example values on the demo data, on
// each engine: a statement that an engine refuses, or a procedure that refuses its example, fails here
// before a window meets it.

#include "cashpatients/frmassessmentqueries.h"
#include "cashpatients/frmcashpatientqueries.h"
#include "cashpatients/frmcashwalkinqueries.h"
#include "cashpatients/frmlistassessmentqueries.h"
#include "cashpatients/frmlistcashinpatientqueries.h"
#include "cashpatients/frmoutpatientqueries.h"
#include "suite/codesearchqueries.h"
#include "support/fixture.h"

#include <QTest>

namespace {

QList<db::Query> statements() {
    QList<db::Query> out;
    for (const db::Queries& list : {assessment::queries::all(), cashwalkin::queries::all(),
                                    listassessment::queries::all(), codesearchqueries::all()})
        out += list;
    return out;
}

QList<db::Query> procedures() {
    QList<db::Query> out;
    for (const db::Queries& list :
         {assessment::queries::procedures(), cashwalkin::queries::procedures(), listassessment::queries::procedures(),
          cashinpatient::queries::procedures(), cashpatient::queries::procedures(), cashrequest::queries::procedures()})
        out += list;
    return out;
}

} // namespace

class TestCashQueries : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;

private Q_SLOTS:
    void init() { m_fx = std::make_unique<testsupport::Fixture>(testsupport::Fixture::Data::Demo); }
    void cleanup() { m_fx.reset(); }

    void statementsRun_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("example");
        for (const db::Query& q : statements())
            QTest::newRow(qPrintable(q.name)) << q.sql << q.example;
    }
    void statementsRun() {
        QFETCH(QString, sql);
        QFETCH(QVariantList, example);
        db::Transaction tx(m_fx->db());
        if (sql.startsWith(QStringLiteral("SELECT")))
            m_fx->db().open(sql, example);
        else
            m_fx->db().execute(sql, example);
    }

    // The procedures with the values a window sends: those that write do so in a transaction rolled back.
    void proceduresRun_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("example");
        for (const db::Query& q : procedures())
            QTest::newRow(qPrintable(q.name)) << q.sql << q.example;
    }
    void proceduresRun() {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, example);
        db::Transaction tx(m_fx->db());
        m_fx->db().call(procedure, example);
    }

    // The examples find what they name: the lists have rows to show.
    void examplesFindRows() {
        db::Connection& c = m_fx->db();
        QCOMPARE(c.call(cashwalkin::queries::kCashPatients, {QStringLiteral("VILLANUEVA")}).recordCount(), 1);
        QCOMPARE(c.call(cashpatient::queries::kCashPatient, {QStringLiteral("CORPUZ")}).recordCount(), 1);
        QCOMPARE(c.call(cashpatient::queries::kCashLink).recordCount(), 2);
        QCOMPARE(c.call(cashinpatient::queries::kCashInPatients).recordCount(), 1);
        QCOMPARE(c.call(cashrequest::queries::kListOutExams, {QStringLiteral("OR-778845")}).recordCount(), 1);
        QCOMPARE(c.open(listassessment::queries::slipLines.sql, {QStringLiteral("PA3003")}).recordCount(), 2);
        QCOMPARE(c.call(listassessment::queries::kSearch,
                        {QString(), QStringLiteral("03/16/2026"), QStringLiteral("03/16/2026")})
                     .recordCount(),
                 3);
    }
};

QTEST_GUILESS_MAIN(TestCashQueries)
#include "test_cashqueries.moc"
