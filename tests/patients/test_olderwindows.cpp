#include "common/openers.h"
#include "patients/frmpatients.h"
#include "patients/frmsearchpatient.h"
#include "patientsfixture.h"
#include "platform/forms/modaltest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>

namespace {

template <typename T> T* child(QWidget* w, const QString& name) {
    return w->findChild<T*>(name);
}

int rowOf(QTableView* view, int column, const QString& text) {
    for (int r = 0; r < view->model()->rowCount(); ++r)
        if (view->model()->index(r, column).data().toString() == text)
            return r;
    return -1;
}

} // namespace

class TestOlderWindows : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase() { fixture::startSession(m_dir.filePath(QStringLiteral("hospital"))); }
    void init() { fixture::clearTrail(); }

    void searchWindowTakesThePatientsRoomClass() {
        forms::test::ScriptedResponder answers;
        session().ChosenRoomClass.clear();
        QString firstMark;
        QString secondMark;
        QString classAfterFirst;
        int rows = 0;
        forms::test::whenModalShown([&](QWidget* d) {
            frmSearchPatient& w = frmSearchPatient::instance();
            QTest::keyClicks(child<QLineEdit>(d, QStringLiteral("txtSearch_0")), QStringLiteral("DELA CRUZ"));
            rows = w.MSHFlexList()->model()->rowCount();
            const int juan = rowOf(w.MSHFlexList(), 2, QStringLiteral("250101"));
            w.takePatient(juan, false);
            classAfterFirst = session().ChosenRoomClass;
            w.MSHFlexList()->setCurrentIndex(w.MSHFlexList()->model()->index(0, 0));
            child<QLineEdit>(d, QStringLiteral("txtSearch_0"))->clear();
            w.SearchPatients();
            w.takePatient(0, false);
            w.takePatient(1, false);
            firstMark = w.MSHFlexList()->model()->index(0, 0).data().toString();
            secondMark = w.MSHFlexList()->model()->index(1, 0).data().toString();
        });
        frmSearchPatient::instance().exec();
        QCOMPARE(rows, 1);
        QVERIFY(!classAfterFirst.isEmpty());
        QCOMPARE(firstMark, QString());
        QCOMPARE(secondMark, QStringLiteral(">"));
        QVERIFY(answers.prompts().isEmpty());
    }

    void searchWindowRefusesAClosedOutPatientBill() {
        forms::test::ScriptedResponder answers;
        session().ChosenRoomClass = QStringLiteral("Z");
        QString afterOpen;
        forms::test::whenModalShown([&](QWidget* d) {
            frmSearchPatient& w = frmSearchPatient::instance();
            QTest::mouseClick(child<QRadioButton>(d, QStringLiteral("optPatientType_1")), Qt::LeftButton);
            const int closed = rowOf(w.MSHFlexList(), 2, QStringLiteral("310204B"));
            w.takePatient(closed, true);
            const int open = rowOf(w.MSHFlexList(), 2, QStringLiteral("310201B"));
            w.takePatient(open, true);
            afterOpen = session().ChosenRoomClass;
            QTest::keyClicks(child<QLineEdit>(d, QStringLiteral("txtSearch_0")), QStringLiteral("ZZNOBODY"));
            QVERIFY(!w.MSHFlexList()->isEnabled());
        });
        frmSearchPatient::instance().exec();
        QCOMPARE(answers.prompts().size(), 1);
        QCOMPARE(answers.last().title, QStringLiteral("Closed Bill"));
        QCOMPARE(afterOpen, QStringLiteral("A"));
    }

    void olderEntryDrawsPastHeldNumbersAndSavesQuotes() {
        fixture::db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbLastWalkInNum SET lastopd = 'W123'"));
        fixture::db().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbCashPatient (HospNum, LastName) "
                                             "VALUES ('W124', 'SOMEONE ELSE')"));
        forms::test::ScriptedResponder answers;
        frmPatients& w = frmPatients::instance();
        w.setPatOrNum(QStringLiteral("OR-9"));
        bool saveAtOpen = true;
        forms::test::whenModalShown([&](QWidget* d) {
            saveAtOpen = child<QPushButton>(d, QStringLiteral("cmdSave"))->isEnabled();
            QTest::keyClicks(child<QLineEdit>(d, QStringLiteral("txtLastName")), QStringLiteral("d'angelo"));
            QTest::mouseClick(child<QPushButton>(d, QStringLiteral("cmdSave")), Qt::LeftButton);
        });
        w.exec();
        QVERIFY(!saveAtOpen);
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("Out-Patient Request Entry is not available yet.")});
        QCOMPARE(fixture::db()
                     .scalar(QStringLiteral("SELECT LastName FROM PATIENT_DATA..tbCashPatient WHERE HospNum = 'W124'"))
                     .toString(),
                 QStringLiteral("SOMEONE ELSE"));
        QCOMPARE(fixture::db()
                     .scalar(QStringLiteral("SELECT LastName FROM PATIENT_DATA..tbCashPatient WHERE HospNum = 'W125'"))
                     .toString(),
                 QStringLiteral("D'ANGELO"));
        QCOMPARE(openers::outRequest().members().IdNumber, QStringLiteral("W125"));
        QCOMPARE(openers::outRequest().members().CashOrNum, QStringLiteral("OR-9"));
        QCOMPARE(fixture::trail(), QStringLiteral("Open Walk-In Patient Form; Click Save; "));
    }

    void olderEntryTownTypedOverDropsTheZip() {
        QString zipAfterPick;
        QString zipAfterTyping = QStringLiteral("x");
        forms::test::whenModalShown([&](QWidget* d) {
            frmPatients& w = frmPatients::instance();
            forms::test::whenModalShown([](QWidget* list) {
                auto* box = list->findChild<QLineEdit*>(QStringLiteral("txtSearch"));
                QTest::keyClicks(box, QStringLiteral("1003"));
                QTest::keyClick(box, Qt::Key_Return);
                QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("cmdSelect")), Qt::LeftButton);
            });
            w.cmdTown_Click();
            zipAfterPick = w.storedZipCode();
            QTest::keyClicks(child<QLineEdit>(d, QStringLiteral("txtTown")), QStringLiteral("X"));
            zipAfterTyping = w.storedZipCode();
        });
        forms::test::ScriptedResponder answers;
        answers.answer(forms::Answer::Yes);
        frmPatients::instance().exec();
        QCOMPARE(zipAfterPick, QStringLiteral("1003"));
        QCOMPARE(zipAfterTyping, QString());
    }
};

QTEST_MAIN(TestOlderWindows)
#include "test_olderwindows.moc"
