#include "patients/frmwalkinupdate.h"
#include "patientsfixture.h"
#include "platform/forms/clock.h"
#include "platform/forms/modaltest.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

namespace {

template <typename T> T* child(QWidget* w, const char* name) {
    return w->findChild<T*>(QString::fromLatin1(name));
}

db::Recordset record(const QString& hospNum) {
    return fixture::db().open(QStringLiteral("SELECT * FROM PATIENT_DATA..tbCashPatient WHERE HospNum = ?"), {hospNum});
}

} // namespace

class TestWalkInUpdate : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase() {
        fixture::startSession(m_dir.filePath(QStringLiteral("hospital")));
        fixture::db().execute(QStringLiteral(
            "INSERT INTO PATIENT_DATA..tbCashPatient (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, "
            "CivilStatusID, Age, Address1, Address2, Address3, ZipCode) VALUES ('W7001', 'ZZUPDATE', 'UNA', 'X', '', "
            "'1990-06-15', '', '36', 'OLD ST.', 'OLD BRGY', 'STA. CRUZ, MANILA', '1003')"));
    }
    void init() { fixture::clearTrail(); }

    void editAndSaveWaitForARecord() {
        bool editBefore = true;
        bool saveBefore = true;
        bool editAfterSearch = false;
        bool saveAfterLoad = false;
        int sexChoice = 0;
        QString civil;
        forms::test::whenModalShown([&](QWidget* d) {
            editBefore = child<QPushButton>(d, "cmdEdit")->isEnabled();
            saveBefore = child<QPushButton>(d, "cmdSave")->isEnabled();
            auto* search = child<QLineEdit>(d, "txtSearch");
            QTest::keyClicks(search, QStringLiteral("zzupdate"));
            QTest::keyClick(search, Qt::Key_Return);
            editAfterSearch = child<QPushButton>(d, "cmdEdit")->isEnabled();
            QTest::mouseClick(child<QPushButton>(d, "cmdEdit"), Qt::LeftButton);
            saveAfterLoad = child<QPushButton>(d, "cmdSave")->isEnabled();
            sexChoice = child<QComboBox>(d, "cmbSex")->currentIndex();
            civil = child<QComboBox>(d, "cmbCivil")->currentText();
        });
        frmWalkInUpdate::instance().exec();
        QVERIFY(!editBefore);
        QVERIFY(!saveBefore);
        QVERIFY(editAfterSearch);
        QVERIFY(saveAfterLoad);
        QCOMPARE(sexChoice, -1);
        QCOMPARE(civil, QStringLiteral("SINGLE"));
        QCOMPARE(fixture::trail(),
                 QStringLiteral("Open Update WalkIn File Form; Click Edit; Exit Update WalkIn File Form; "));
    }

    void saveKeepsAnUnchosenSexAndLogs() {
        ClockPin pin(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
        forms::test::ScriptedResponder answers;
        int listed = 0;
        forms::test::whenModalShown([&](QWidget* d) {
            auto* search = child<QLineEdit>(d, "txtSearch");
            QTest::keyClicks(search, QStringLiteral("ZZUPDATE"));
            QTest::keyClick(search, Qt::Key_Return);
            QTest::mouseClick(child<QPushButton>(d, "cmdEdit"), Qt::LeftButton);
            auto* last = child<QLineEdit>(d, "txtLastName");
            last->clear();
            QTest::keyClicks(last, QStringLiteral("zzupdate o'hara"));
            QTest::mouseClick(child<QPushButton>(d, "cmdSave"), Qt::LeftButton);
            listed = child<QTableView>(d, "grdTable")->model()->rowCount();
            QCOMPARE(child<QTabWidget>(d, "ssWalkIn")->currentIndex(), 0);
        });
        frmWalkInUpdate::instance().exec();
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("Patient's information has been updated.")});
        QCOMPARE(listed, 1);
        const db::Recordset rs = record(QStringLiteral("W7001"));
        QCOMPARE(rs.text(QStringLiteral("LastName")), QStringLiteral("ZZUPDATE O'HARA"));
        QCOMPARE(rs.text(QStringLiteral("Sex")), QString());
        QCOMPARE(rs.text(QStringLiteral("CivilStatusID")), QStringLiteral("1"));
        QCOMPARE(rs.text(QStringLiteral("BirthDate")).left(10), QStringLiteral("1990-06-15"));
        QCOMPARE(fixture::db()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbLogUserUpdate WHERE Action = "
                                            "'UPDATE WALK-IN FILE W7001'"))
                     .toInt(),
                 1);
    }

    void birthDateRewritesADifferentAge() {
        ClockPin pin(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
        forms::test::ScriptedResponder answers;
        QString age;
        forms::test::whenModalShown([&](QWidget* d) {
            frmWalkInUpdate& w = frmWalkInUpdate::instance();
            w.LoadWalkInPatient(QStringLiteral("W7001"));
            child<QDateEdit>(d, "dtpBirthDate")->setDate(QDate(2000, 12, 31));
            w.dtpBirthDate_LostFocus();
            age = child<QLineEdit>(d, "txtAge")->text();
            w.dtpBirthDate_LostFocus();
        });
        frmWalkInUpdate::instance().exec();
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("The patient's age will be updated to 25.")});
        QCOMPARE(age, QStringLiteral("25"));
    }
};

QTEST_MAIN(TestWalkInUpdate)
#include "test_walkinupdate.moc"
