#include "common/openers.h"
#include "patients/frmaddwalkin.h"
#include "patients/picklists.h"
#include "patients/walkin.h"
#include "patientsfixture.h"
#include "platform/db/dberror.h"
#include "platform/forms/clock.h"
#include "platform/forms/modaltest.h"
#include "support/fixture.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

void setCounter(const QString& lastopd) {
    fixture::db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbLastWalkInNum SET lastopd = ?, transnum = ''"),
                          {lastopd});
}

QString counter() {
    return fixture::db().scalar(QStringLiteral("SELECT lastopd FROM PATIENT_DATA..tbLastWalkInNum")).toString();
}

void holdNumber(const QString& number) {
    fixture::db().execute(
        QStringLiteral("INSERT INTO PATIENT_DATA..tbCashPatient (HospNum, LastName) VALUES (?, 'HELD')"), {number});
}

QLineEdit* edit(QWidget* w, const char* name) {
    return w->findChild<QLineEdit*>(QString::fromLatin1(name));
}

} // namespace

class TestWalkIn : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;

private Q_SLOTS:
    // One demo database for the whole test (on the test's engine), logged in as 1001.
    void initTestCase() {
        m_fixture = std::make_unique<testsupport::Fixture>(testsupport::Fixture::Data::Demo);
        m_fixture->logIn();
    }
    void cleanupTestCase() { m_fixture.reset(); }
    void init() {
        fixture::clearTrail();
        fixture::db().execute(QStringLiteral("DELETE FROM PATIENT_DATA..tbCashPatient WHERE LastName = 'HELD'"));
    }

    void nextAfter_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("digits");
        QTest::newRow("W123") << "W123"
                              << "W124"
                              << "124";
        QTest::newRow("leading zeros are lost") << "W0099"
                                                << "W100"
                                                << "100";
        QTest::newRow("prefix alone") << "W"
                                      << "W1"
                                      << "1";
        QTest::newRow("blank prefix") << " 41"
                                      << "42"
                                      << "42";
        QTest::newRow("trailing text ignored") << "W12AB"
                                               << "W13"
                                               << "13";
    }

    void nextAfter() {
        QFETCH(QString, stored);
        QFETCH(QString, next);
        QFETCH(QString, digits);
        QString d;
        QCOMPARE(walkin::nextAfter(stored, &d), next);
        QCOMPARE(d, digits);
    }

    void drawSkipsHeldNumbers() {
        setCounter(QStringLiteral("W123"));
        holdNumber(QStringLiteral("W124"));
        holdNumber(QStringLiteral("W125"));
        // The bare digits are not a walk-in number: a register row "126" must not block W126.
        holdNumber(QStringLiteral("126"));
        db::Connection& c = fixture::db();
        {
            db::Transaction tx(c);
            QCOMPARE(walkin::GetNextWalkInNumber(c), QStringLiteral("W126"));
            tx.commit();
        }
        QCOMPARE(counter(), QStringLiteral("W126"));
        QCOMPARE(c.scalar(QStringLiteral("SELECT transnum FROM PATIENT_DATA..tbLastWalkInNum")).toString(),
                 QStringLiteral("126"));
        c.execute(QStringLiteral("DELETE FROM PATIENT_DATA..tbCashPatient WHERE HospNum = '126'"));
    }

    void rolledBackSaveRestoresTheCounter() {
        setCounter(QStringLiteral("W500"));
        walkin::Patient p;
        p.lastName = QStringLiteral("ROLLBACK");
        // The procedure refuses an unknown argument count; the whole save goes back.
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 walkin::registerPatient(fixture::db(), QStringLiteral("NO..sp_Missing"), p));
        QCOMPARE(counter(), QStringLiteral("W500"));
    }

    void ageInCompletedYears_data() {
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<int>("age");
        QTest::newRow("born new year's eve") << QDate(2025, 12, 31) << 0;
        QTest::newRow("one year today") << QDate(2025, 1, 1) << 1;
        QTest::newRow("birthday tomorrow") << QDate(1990, 1, 2) << 35;
        QTest::newRow("leap day") << QDate(2000, 2, 29) << 25;
    }

    void ageInCompletedYears() {
        ClockPin pin(QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
        QFETCH(QDate, birth);
        QFETCH(int, age);
        QCOMPARE(walkin::ageInYears(birth), age);
        QCOMPARE(walkin::ageInYears(birth.toString(QStringLiteral("MM/dd/yyyy"))), age);
    }

    void registersAQuotedName() {
        ClockPin pin(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
        setCounter(QStringLiteral("W0099"));
        frmAddWalkIn& w = frmAddWalkIn::instance();
        w.setPatOrNum(QStringLiteral("OR-77"));
        w.setPatAmount(150.5);
        openers::outRequest().members() = {};
        forms::test::ScriptedResponder answers;
        forms::test::whenModalShown([&](QWidget* d) {
            QTest::keyClicks(edit(d, "txtLastName"), QStringLiteral("o'neil"));
            QTest::keyClicks(edit(d, "txtFirstName"), QStringLiteral("sean"));
            d->findChild<QRadioButton*>(QStringLiteral("optSex_1"))->setChecked(true);
            d->findChild<QRadioButton*>(QStringLiteral("optCivil_2"))->setChecked(true);
            auto* date = d->findChild<QDateEdit*>(QStringLiteral("mskBdate"));
            date->setDate(QDate(1990, 12, 31));
            QTest::keyClick(date, Qt::Key_Return);
            QCOMPARE(edit(d, "txtAge")->text(), QStringLiteral("35"));
            QTest::keyClicks(edit(d, "txtHouse"), QStringLiteral("1 main st."));
            edit(d, "txtZipCode")->setText(QStringLiteral("1003"));
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
        });
        w.exec();
        QVERIFY(answers.prompts().isEmpty());
        QVERIFY(w.NewEntry());
        const db::Recordset rs =
            fixture::db().open(QStringLiteral("SELECT * FROM PATIENT_DATA..tbCashPatient WHERE HospNum = 'W100'"));
        QVERIFY(!rs.eof());
        QCOMPARE(rs.text(QStringLiteral("LastName")), QStringLiteral("O'NEIL"));
        QCOMPARE(rs.text(QStringLiteral("FirstName")), QStringLiteral("SEAN"));
        QCOMPARE(rs.text(QStringLiteral("Sex")), QStringLiteral("F"));
        QCOMPARE(rs.text(QStringLiteral("CivilStatusID")), QStringLiteral("2"));
        QCOMPARE(rs.text(QStringLiteral("Age")), QStringLiteral("35"));
        QCOMPARE(rs.text(QStringLiteral("Address1")), QStringLiteral("1 MAIN ST."));
        QCOMPARE(rs.text(QStringLiteral("BirthDate")).left(10), QStringLiteral("1990-12-31"));
        QCOMPARE(counter(), QStringLiteral("W100"));
        QCOMPARE(openers::outRequest().members().IdNumber, QStringLiteral("W100"));
        QCOMPARE(openers::outRequest().members().CashOrNum, QStringLiteral("OR-77"));
        QCOMPARE(openers::outRequest().members().CashPrice, 150.5);
        QVERIFY(openers::outRequest().members().CashBasis);
        QCOMPARE(frmPatientList::instance().txtSearch()->text(), QStringLiteral("O'NEIL"));
        QCOMPARE(fixture::trail(),
                 QStringLiteral("Open Walk-In Patient Form; Click Save; Exit Walk-In Patient Form; "));
    }

    void failedSaveKeepsEverything() {
        fixture::db().execute(QStringLiteral("DELETE FROM PATIENT_DATA..tbLastWalkInNum"));
        frmAddWalkIn& w = frmAddWalkIn::instance();
        const bool before = w.NewEntry();
        forms::test::ScriptedResponder answers;
        answers.answer(forms::Answer::Ok);
        answers.answer(forms::Answer::Yes);
        bool stillOpen = false;
        forms::test::whenModalShown([&](QWidget* d) {
            QTest::keyClicks(edit(d, "txtLastName"), QStringLiteral("NOCOUNTER"));
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
            stillOpen = d->isVisible();
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdExit")), Qt::LeftButton);
        });
        w.exec();
        fixture::db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbLastWalkInNum (ID, lastopd, transnum) "
                                             "VALUES (1, 'W1004', '1004')"));
        QVERIFY(stillOpen);
        QCOMPARE(answers.texts(), (QStringList{QStringLiteral("Data Not Successfully Saved!"),
                                               QStringLiteral("Are you sure you want to exit?")}));
        QCOMPARE(answers.prompts().first().title, QStringLiteral("Warning"));
        QVERIFY(before);
        QVERIFY(!w.NewEntry());
        QCOMPARE(
            fixture::db()
                .scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbCashPatient WHERE LastName = 'NOCOUNTER'"))
                .toInt(),
            0);
    }

    void clearLeavesTheZipAndDisablesSave() {
        forms::test::ScriptedResponder answers;
        bool saveEnabled = true;
        QString zip;
        bool dateEmpty = false;
        forms::test::whenModalShown([&](QWidget* d) {
            QTest::keyClicks(edit(d, "txtLastName"), QStringLiteral("CLEARME"));
            edit(d, "txtZipCode")->setText(QStringLiteral("1100"));
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdIgnore")), Qt::LeftButton);
            saveEnabled = d->findChild<QPushButton*>(QStringLiteral("cmdSave"))->isEnabled();
            zip = edit(d, "txtZipCode")->text();
            dateEmpty = d->findChild<QDateEdit*>(QStringLiteral("mskBdate"))->text().trimmed().isEmpty();
        });
        frmAddWalkIn::instance().exec();
        QVERIFY(!saveEnabled);
        QCOMPARE(zip, QStringLiteral("1100"));
        QVERIFY(dateEmpty);
        // The edited flag went with the clear: closing asked nothing.
        QVERIFY(answers.prompts().isEmpty());
    }

    void townTypedOverClearsTheZip() {
        QString zip = QStringLiteral("x");
        forms::test::whenModalShown([&](QWidget* d) {
            edit(d, "txtZipCode")->setText(QStringLiteral("1003"));
            edit(d, "txtTown")->setText(QStringLiteral("STA. CRUZ, MANILA"));
            QTest::keyClicks(edit(d, "txtTown"), QStringLiteral("x"));
            zip = edit(d, "txtZipCode")->text();
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdExit")), Qt::LeftButton);
        });
        forms::test::ScriptedResponder answers;
        frmAddWalkIn::instance().exec();
        QCOMPARE(zip, QString());
    }
};

QTEST_MAIN(TestWalkIn)
#include "test_walkin.moc"
