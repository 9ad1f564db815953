// How the stand-in keeps passwords: the Argon2id check values and their cost.

#include "fixture.h"

#include "hospitaldb/passwordhash.h"

#include <QCryptographicHash>
#include <QTest>

namespace passwords = hospitaldb::passwords;

class TestPasswords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each value carries its own salt and cost; the tests run at the lowest cost (the CTest environment).
    void checkValueIsArgon2idWithItsOwnSalt() {
        QCOMPARE(qgetenv("PULMO_TEST_PASSWORD_COST"), QByteArray("minimum"));
        const QString a = passwords::hash(QStringLiteral("pulmo"));
        const QString b = passwords::hash(QStringLiteral("pulmo"));
        QVERIFY2(a.startsWith(QStringLiteral("$argon2id$v=19$m=8,t=1,p=1$")), qPrintable(a));
        QVERIFY(a != b);
        QVERIFY(passwords::isStandardForm(a));
        QVERIFY(passwords::verify(a, QStringLiteral("pulmo")));
        QVERIFY(passwords::verify(b, QStringLiteral("pulmo")));
        QVERIFY(!passwords::verify(a, QStringLiteral("Pulmo")));
        QVERIFY(!passwords::verify(a, QStringLiteral("pulmo ")));
        QVERIFY(!passwords::verify(a, QString()));
        QVERIFY(!passwords::needsRehash(a));
    }

    // Without the tests' variable a value costs libsodium's interactive limits, and a value made at the
    // tests' cost is due to be made again.
    void interactiveCostOutsideTheTests() {
        const QString cheap = passwords::hash(QStringLiteral("pulmo"));
        const QByteArray saved = qgetenv("PULMO_TEST_PASSWORD_COST");
        qunsetenv("PULMO_TEST_PASSWORD_COST");
        const QString full = passwords::hash(QStringLiteral("pulmo"));
        const bool cheapDue = passwords::needsRehash(cheap);
        const bool fullDue = passwords::needsRehash(full);
        qputenv("PULMO_TEST_PASSWORD_COST", saved);
        QVERIFY2(full.startsWith(QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$")), qPrintable(full));
        QVERIFY(cheapDue);
        QVERIFY(!fullDue);
        // The check reads the cost from the value itself, whatever the cost in force.
        QVERIFY(passwords::verify(full, QStringLiteral("pulmo")));
        QVERIFY(passwords::needsRehash(full));
    }

    void valuesThatAreNoArgon2idString_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << "";
        QTest::newRow("older form") << "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
        QTest::newRow("cut short") << passwords::hash(QStringLiteral("pulmo")).left(40);
        QTest::newRow("Argon2i") << "$argon2i$v=19$m=8,t=1,p=1$c29tZXNhbHQ$W3N0b3JlZA";
    }
    void valuesThatAreNoArgon2idString() {
        QFETCH(QString, stored);
        QVERIFY(!passwords::verify(stored, QStringLiteral("pulmo")));
        QVERIFY(!passwords::verify(stored, QString()));
        QVERIFY(passwords::needsRehash(stored));
    }

    // The older form: a hex SHA-256 over the salt followed by the scrambled password.
    void olderForm() {
        const QString salt = QStringLiteral("0a1b2c3d4e5f6071");
        const QString stored = QString::fromLatin1(
            QCryptographicHash::hash((salt + QStringLiteral("5796598CB569")).toUtf8(), QCryptographicHash::Sha256)
                .toHex());
        QVERIFY(passwords::matchesOlderForm(salt, stored, QStringLiteral("5796598CB569")));
        QVERIFY(!passwords::matchesOlderForm(salt, stored, QStringLiteral("5796598CB56A")));
        QVERIFY(!passwords::matchesOlderForm(QStringLiteral("0a1b2c3d4e5f6072"), stored,
                                             QStringLiteral("5796598CB569")));
        QVERIFY(!passwords::matchesOlderForm(salt, stored.left(62), QStringLiteral("5796598CB569")));
        QVERIFY(!passwords::matchesOlderForm(salt, QString(), QStringLiteral("5796598CB569")));
        QVERIFY(!passwords::isStandardForm(stored));
    }
};

QTEST_GUILESS_MAIN(TestPasswords)
#include "test_passwords.moc"
