// How the stand-in keeps passwords: the Argon2id check values and their cost, the log-in's check that
// makes older values again, the approval checks that receive the scramble, and the passwords it refuses.

#include "fixture.h"

#include "hospitaldb/passwordhash.h"
#include "platform/compat/ciphertext.h"

#include <QCryptographicHash>
#include <QTest>

namespace passwords = hospitaldb::passwords;

namespace {

const QString kKey = QStringLiteral("QUILLMANDERTY");

// The scramble a workstation sends, with the demo's key and seed.
QString scrambled(const QString& password, int seed = 0x57) {
    return modEncryption::CipherText(QStringLiteral("E"), kKey, password, seed).trimmed();
}

struct Stored {
    QVariant salt;
    QString value;
};

Stored storedOf(db::Connection& c, const QString& user) {
    const db::Recordset rs =
        c.open(QStringLiteral("SELECT PasswordSalt, PasswordHash FROM PASSWORD..tbPasswordMaster WHERE EmployeeID = ?"),
               {user});
    return {rs.value(0), rs.text(1)};
}

// A section user as rows were kept before the Argon2id values: a salt and a hex SHA-256 over the salt and
// the scramble.
void addOlderFormUser(db::Connection& c, const QString& user, const QString& scramble) {
    const QString salt = QStringLiteral("5e1f0c2a9b3d4e71");
    c.execute(QStringLiteral("INSERT INTO PASSWORD..tbPasswordMaster (EmployeeID, LastName, FirstName, MiddleName, "
                             "PasswordSalt, PasswordHash, Active) VALUES (?, 'OLDER', 'FORM', 'ROW', ?, ?, 1)"),
              {user, salt,
               QString::fromLatin1(
                   QCryptographicHash::hash((salt + scramble).toUtf8(), QCryptographicHash::Sha256).toHex())});
    c.execute(QStringLiteral("INSERT INTO PASSWORD..tbPasswordDepartment (EmployeeID, DepartmentID) VALUES (?, 'PA')"),
              {user});
}

void setStored(db::Connection& c, const QString& user, const QString& value) {
    c.execute(QStringLiteral("UPDATE PASSWORD..tbPasswordMaster SET PasswordSalt = NULL, PasswordHash = ? "
                             "WHERE EmployeeID = ?"),
              {value, user});
}

bool logIn(db::Connection& c, const QString& user, const QString& password) {
    return !c.call(QStringLiteral("PASSWORD..sp_CheckUserLogin"), {user, password}).eof();
}

bool userCheck(db::Connection& c, const QString& user, const QString& scramble) {
    return !c.call(QStringLiteral("Clinical_area..spPulmo_CheckUserAccess"), {user, scramble}).eof();
}

} // namespace

class TestPasswords : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::DemoDatabase> m_db;
    db::Connection& c() { return m_db->c(); }

private Q_SLOTS:
    void init() { m_db = std::make_unique<fixture::DemoDatabase>(); }
    void cleanup() { m_db.reset(); }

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
        QVERIFY(
            !passwords::matchesOlderForm(QStringLiteral("0a1b2c3d4e5f6072"), stored, QStringLiteral("5796598CB569")));
        QVERIFY(!passwords::matchesOlderForm(salt, stored.left(62), QStringLiteral("5796598CB569")));
        QVERIFY(!passwords::matchesOlderForm(salt, QString(), QStringLiteral("5796598CB569")));
        QVERIFY(!passwords::isStandardForm(stored));
    }

    // The demo users are made in the standard form: no salt of their own, no trace of the scramble.
    void demoUsersAreStoredInTheStandardForm() {
        const db::Recordset rs =
            c().open(QStringLiteral("SELECT EmployeeID, PasswordSalt, PasswordHash FROM PASSWORD..tbPasswordMaster"));
        QCOMPARE(rs.recordCount(), 3);
        for (const QVariantList& row : rs.rows()) {
            QVERIFY(row[1].isNull());
            const QString value = row[2].toString();
            QVERIFY2(passwords::isStandardForm(value), qPrintable(value));
            QVERIFY(passwords::verify(value, QStringLiteral("pulmo")));
            QVERIFY(!value.contains(scrambled(QStringLiteral("pulmo"))));
        }
    }

    // The password setter takes the password as typed and refuses one the scramble cannot carry, since
    // the approval prompts could never send it and "??????" would stand for it.
    void setUserPassword_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("taken");
        QTest::newRow("plain") << "Respiratory-Care" << true;
        QTest::newRow("Windows-1252 letters") << QString::fromUtf8("Señor€ ÿ") << true;
        QTest::newRow("question marks") << "??????" << true;
        QTest::newRow("Cyrillic") << QString::fromUtf8("пароль") << false;
        QTest::newRow("one Greek letter") << QString::fromUtf8("pulmoλ") << false;
    }
    void setUserPassword() {
        QFETCH(QString, password);
        QFETCH(bool, taken);
        const Stored before = storedOf(c(), QStringLiteral("1002"));
        bool refused = false;
        try {
            c().call(QStringLiteral("PASSWORD..sp_SetUserPassword"), {QStringLiteral("1002"), password});
        } catch (const db::DbError& e) {
            refused = true;
            QVERIFY(!e.message().contains(password));
        }
        QCOMPARE(refused, !taken);
        const Stored after = storedOf(c(), QStringLiteral("1002"));
        if (taken) {
            QVERIFY(after.salt.isNull());
            QVERIFY(passwords::isStandardForm(after.value));
            QVERIFY(logIn(c(), QStringLiteral("1002"), password));
            QVERIFY(!logIn(c(), QStringLiteral("1002"), QStringLiteral("pulmo")));
            QVERIFY(userCheck(c(), QStringLiteral("1002"), scrambled(password)));
        } else {
            QCOMPARE(after.value, before.value);
            QVERIFY(logIn(c(), QStringLiteral("1002"), QStringLiteral("pulmo")));
        }
    }

    // Adding a user with such a password leaves nothing behind.
    void addUserRefusesWhatTheScrambleCannotCarry() {
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 hospitaldb::addUser(c(), QStringLiteral("1009"), QStringLiteral("PETROVA"),
                                                     QStringLiteral("ANNA"), QString(), QString::fromUtf8("пароль"),
                                                     {QStringLiteral("PA")}, {QStringLiteral("1")}));
        for (const char* table :
             {"PASSWORD..tbPasswordMaster", "PASSWORD..tbPasswordDepartment", "CLINICAL_AREA..tbPulmoUserRights"})
            QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE EmployeeID = '1009'")
                                    .arg(QString::fromLatin1(table)))
                         .toInt(),
                     0);
    }

    // A row of the older form checks once against that form and is made again in the standard form in the
    // same log-in. The older value of a password the scramble could not carry is the value of its "?"
    // form: that form is the only one it can still accept.
    void logInMakesAnOlderValueAgain_data() {
        QTest::addColumn<QString>("madeFrom");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right password") << "pulmo"
                                        << "pulmo" << true;
        QTest::newRow("wrong password") << "pulmo"
                                        << "Pulmo" << false;
        QTest::newRow("password of 16 letters") << "Respiratory-Care"
                                                << "Respiratory-Care" << true;
        QTest::newRow("Cyrillic against its older value") << "??????" << QString::fromUtf8("пароль") << false;
        QTest::newRow("the older value cannot tell") << "??????"
                                                     << "??????" << true;
    }
    void logInMakesAnOlderValueAgain() {
        QFETCH(QString, madeFrom);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        addOlderFormUser(c(), QStringLiteral("0901"), scrambled(madeFrom));
        const Stored before = storedOf(c(), QStringLiteral("0901"));
        const db::Recordset rs =
            c().call(QStringLiteral("PASSWORD..sp_CheckUserLogin"), {QStringLiteral("0901"), typed});
        QCOMPARE(!rs.eof(), accepted);
        const Stored after = storedOf(c(), QStringLiteral("0901"));
        if (!accepted) {
            QCOMPARE(after.value, before.value);
            QCOMPARE(after.salt, before.salt);
            return;
        }
        QCOMPARE(rs.text(QStringLiteral("EmployeeID")), QStringLiteral("0901"));
        QCOMPARE(rs.text(QStringLiteral("LastName")), QStringLiteral("OLDER"));
        QVERIFY(after.salt.isNull());
        QVERIFY2(passwords::isStandardForm(after.value), qPrintable(after.value));
        QVERIFY(passwords::verify(after.value, typed));
        // The next log-in and the approval prompts check against the new value.
        QVERIFY(logIn(c(), QStringLiteral("0901"), typed));
        QCOMPARE(storedOf(c(), QStringLiteral("0901")).value, after.value);
        QVERIFY(userCheck(c(), QStringLiteral("0901"), scrambled(typed)));
        QVERIFY(!userCheck(c(), QStringLiteral("0901"), scrambled(typed + u'x')));
    }

    // Until its user logs in, an older row still serves the approval prompts, and they leave it as it is.
    void olderValueServesTheApprovalChecks() {
        addOlderFormUser(c(), QStringLiteral("0902"), scrambled(QStringLiteral("pulmo")));
        const Stored before = storedOf(c(), QStringLiteral("0902"));
        QVERIFY(userCheck(c(), QStringLiteral("0902"), scrambled(QStringLiteral("pulmo"))));
        QVERIFY(!userCheck(c(), QStringLiteral("0902"), scrambled(QStringLiteral("pulmO"))));
        QCOMPARE(storedOf(c(), QStringLiteral("0902")).value, before.value);
    }

    // A value made at another cost than the current one is made again at the log-in.
    void logInMakesAValueOfAnotherCostAgain() {
        setStored(c(), QStringLiteral("1003"), passwords::hash(QStringLiteral("pulmo"), {3, 16384}));
        QVERIFY(passwords::needsRehash(storedOf(c(), QStringLiteral("1003")).value));
        QVERIFY(!logIn(c(), QStringLiteral("1003"), QStringLiteral("wrong")));
        QVERIFY(storedOf(c(), QStringLiteral("1003")).value.contains(QStringLiteral("m=16,t=3")));
        QVERIFY(logIn(c(), QStringLiteral("1003"), QStringLiteral("pulmo")));
        const QString after = storedOf(c(), QStringLiteral("1003")).value;
        QVERIFY2(!passwords::needsRehash(after), qPrintable(after));
        QVERIFY(passwords::verify(after, QStringLiteral("pulmo")));
    }

    // A password outside Windows-1252, stored by the hospital's own tools (ours refuse to), accepts only
    // itself at the log-in; the approval prompts cannot carry it, so they accept neither it nor "??????".
    // A user whose password is "??????" is not opened by "пароль" either.
    void nonLatinPasswordAcceptsOnlyItself() {
        const QString cyrillic = QString::fromUtf8("пароль");
        setStored(c(), QStringLiteral("1003"), passwords::hash(cyrillic));
        QVERIFY(logIn(c(), QStringLiteral("1003"), cyrillic));
        QVERIFY(!logIn(c(), QStringLiteral("1003"), QStringLiteral("??????")));
        QVERIFY(!userCheck(c(), QStringLiteral("1003"), scrambled(cyrillic)));
        QVERIFY(!userCheck(c(), QStringLiteral("1003"), scrambled(QStringLiteral("??????"))));

        c().call(QStringLiteral("PASSWORD..sp_SetUserPassword"), {QStringLiteral("1002"), QStringLiteral("??????")});
        QVERIFY(logIn(c(), QStringLiteral("1002"), QStringLiteral("??????")));
        QVERIFY(!logIn(c(), QStringLiteral("1002"), cyrillic));
        QVERIFY(userCheck(c(), QStringLiteral("1002"), scrambled(QStringLiteral("??????"))));
        QVERIFY(!userCheck(c(), QStringLiteral("1002"), scrambled(cyrillic)));
    }

    // The three check procedures of the approval prompts receive the scramble and answer with the names.
    void approvalChecks_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("answer");
        const QString user = QStringLiteral("Clinical_area..spPulmo_CheckUserAccess");
        const QString station = QStringLiteral("Station..sp_Check_User_Department_Access");
        const QString cancel = QStringLiteral("Clinical_Area..spPulmo_CheckIfCancel");
        const QString pulmo = scrambled(QStringLiteral("pulmo"));
        QTest::newRow("user") << user << QVariantList{"1002", pulmo} << "LastName"
                              << "REYES";
        QTest::newRow("user, another seed")
            << user << QVariantList{"1002", scrambled(QStringLiteral("pulmo"), 0x20)} << "LastName"
            << "REYES";
        QTest::newRow("user, wrong password")
            << user << QVariantList{"1002", scrambled(QStringLiteral("PULMO"))} << "LastName"
            << "";
        QTest::newRow("user, the typed password itself") << user << QVariantList{"1002", "pulmo"} << "LastName"
                                                         << "";
        QTest::newRow("user, the scramble cut short") << user << QVariantList{"1002", pulmo.left(8)} << "LastName"
                                                      << "";
        QTest::newRow("user, no scramble") << user << QVariantList{"1002", ""} << "LastName"
                                           << "";
        QTest::newRow("user, not hexadecimal") << user << QVariantList{"1002", "57ZZ"} << "LastName"
                                               << "";
        QTest::newRow("user, unknown") << user << QVariantList{"9999", pulmo} << "LastName"
                                       << "";
        QTest::newRow("station") << station << QVariantList{"1001", pulmo, "29"} << "FirstName"
                                 << "MARIA";
        QTest::newRow("station, not the user's department")
            << station << QVariantList{"1002", pulmo, "29"} << "FirstName"
            << "";
        QTest::newRow("cancel") << cancel << QVariantList{"PA", "1001", pulmo} << "VerifyName"
                                << "DELA CRUZ, MARIA SANTOS";
        QTest::newRow("cancel, wrong password")
            << cancel << QVariantList{"PA", "1001", scrambled(QStringLiteral("pulm"))} << "VerifyName"
            << "";
    }
    void approvalChecks() {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, args);
        QFETCH(QString, column);
        QFETCH(QString, answer);
        const db::Recordset rs = c().call(procedure, args);
        QCOMPARE(rs.eof(), answer.isEmpty());
        if (!rs.eof())
            QCOMPARE(rs.text(column), answer);
    }

    // The scramble's key is the hospital's setting: the checks restore the password with it.
    void approvalChecksUseTheHospitalsKey() {
        const QString key = QStringLiteral("ZEPHYRQUOTIENT");
        c().execute(QStringLiteral("UPDATE PASSWORD..tbCipherSettings SET CipherKey = ?"), {key});
        QVERIFY(userCheck(c(), QStringLiteral("1002"),
                          modEncryption::CipherText(QStringLiteral("E"), key, QStringLiteral("pulmo"), 0x57)));
        QVERIFY(!userCheck(c(), QStringLiteral("1002"), scrambled(QStringLiteral("pulmo"))));
    }

    // A user without a check value is refused whatever is typed, the empty password too.
    void userWithoutAPassword_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("no value") << QVariant();
        QTest::newRow("empty value") << QVariant(QStringLiteral(""));
    }
    void userWithoutAPassword() {
        QFETCH(QVariant, stored);
        c().execute(QStringLiteral("UPDATE PASSWORD..tbPasswordMaster SET PasswordHash = ? WHERE EmployeeID = ?"),
                    {stored, QStringLiteral("1003")});
        QVERIFY(!logIn(c(), QStringLiteral("1003"), QString()));
        QVERIFY(!logIn(c(), QStringLiteral("1003"), QStringLiteral("pulmo")));
        QVERIFY(!userCheck(c(), QStringLiteral("1003"), scrambled(QString())));
        QVERIFY(!userCheck(c(), QStringLiteral("1003"), scrambled(QStringLiteral("pulmo"))));
    }
};

QTEST_GUILESS_MAIN(TestPasswords)
#include "test_passwords.moc"
