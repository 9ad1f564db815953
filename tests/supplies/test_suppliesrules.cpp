// The status lists' rules: the image and the revocation answer of each status, compared exactly, and the
// quantity a line shows.

#include "supplies/supplystatusrules.h"

#include <QTest>

class TestSuppliesRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void statuses_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("refusal");
        const QString processed = QStringLiteral("Cannot revoked processed or paid requests.");
        QTest::newRow("pending") << "" << "pending" << "";
        QTest::newRow("revoked") << "R" << "revoke" << "Request was already revoked.";
        QTest::newRow("cancelled from outside") << "C" << "revoke" << "";
        QTest::newRow("paid") << "1" << "paid" << processed;
        QTest::newRow("processed") << "X" << "paid" << processed;
        QTest::newRow("small r is another status") << "r" << "pending" << "";
        QTest::newRow("result entered") << "W" << "pending" << "";
        QTest::newRow("blank is not empty") << " " << "pending" << "";
    }
    void statuses() {
        QFETCH(QString, status);
        QFETCH(QString, icon);
        QFETCH(QString, refusal);
        QCOMPARE(supplystatus::iconOf(status), icon);
        QCOMPARE(supplystatus::revokeRefusal(status), refusal);
    }

    void quantity_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("null") << QVariant() << "1";
        QTest::newRow("empty") << QVariant(QString()) << "1";
        QTest::newRow("a number") << QVariant(3.0) << "3";
        QTest::newRow("zero stays") << QVariant(0) << "0";
        QTest::newRow("text") << QVariant(QStringLiteral("2.5")) << "2.5";
    }
    void quantity() {
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        QCOMPARE(supplystatus::quantityShown(value), shown);
    }

    // Both twins log the pharmacy text, with the number trimmed.
    void printAction() {
        QCOMPARE(supplystatus::printAction(QStringLiteral(" 250101 ")), QStringLiteral("PRINT PHARMACY REQUEST 250101"));
        QVERIFY(supplystatus::pharmacy().procedure != supplystatus::centralSupply().procedure);
    }
};

QTEST_GUILESS_MAIN(TestSuppliesRules)
#include "test_suppliesrules.moc"
