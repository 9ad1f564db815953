// The cash assessment's three patient types on the demo data: the out-patient search, the walk-in option
// that the settings may hide, and the in-patient cash picker, which takes a patient under cash basis into
// the assessment (names, numbers, room and class, attending doctor) and refuses one whose charges can be
// posted.

#include "cashpatients/cashstate.h"
#include "cashpatients/frmcashwalkin.h"
#include "cashsupport.h"
#include "common/holidaytoday.h"
#include "common/sessionstate.h"
#include "platform/compat/money.h"
#include "platform/forms/clock.h"
#include "platform/forms/modaltest.h"
#include "suite/recordsetmodel.h"

#include <QApplication>
#include <QTableView>

using namespace cashtest;
using namespace assessment;

namespace {

// The assessment's patient boxes.
struct Patient {
    QString last, first, middle, hospNum, idNum, roomId, roomClass, doctorId, doctor;
    bool lastNameLocked = false;
};

Patient patientOf(frmAssessment& w) {
    return {box(&w, "txtSname")->text(),  box(&w, "txtFname")->text(),       box(&w, "txtMname")->text(),
            box(&w, "txtHospNum")->text(), box(&w, "txtIdNum")->text(),       box(&w, "txtRoomID")->text(),
            box(&w, "txtRoomClassID")->text(), box(&w, "txtDoctorID")->text(), box(&w, "txtDoctor")->text(),
            box(&w, "txtSname")->isReadOnly()};
}

// Chooses an option and presses Enter on a last name; `picker` acts on the in-patient picker when it opens.
void searchAs(frmAssessment& w, const char* option, const QString& lastName,
              const std::function<void(frmCashWalkIn&)>& picker = {}) {
    QVERIFY(QTest::qWaitForWindowActive(&w, forms::test::windowWaitMs()));
    child<QRadioButton>(&w, option)->setChecked(true);
    QLineEdit* name = box(&w, "txtSname");
    name->setFocus();
    QTest::keyClicks(name, lastName);
    if (picker)
        forms::test::whenModalShown([&](QWidget*) { picker(frmCashWalkIn::instance()); });
    QTest::keyClick(name, Qt::Key_Return);
}

QStringList listedIds(frmCashWalkIn& picker) {
    QStringList ids;
    for (int r = 0; r < picker.model()->rowCount(); ++r)
        ids << picker.model()->text(r, 1);
    return ids;
}

// When the in-patient picker opens: another search by `name` there, the IDs it lists kept in `listed`, and
// the first patient taken.
void pickSearched(const QString& name, QStringList& listed) {
    forms::test::whenModalShown([name, &listed](QWidget*) {
        frmCashWalkIn& picker = frmCashWalkIn::instance();
        QLineEdit* search = child<QLineEdit>(&picker, "txtCash");
        search->setFocus();
        QTest::keyClicks(search, name);
        QTest::keyClick(search, Qt::Key_Return);
        listed = listedIds(picker);
        QTest::mouseClick(child<QPushButton>(&picker, "cmdOK"), Qt::LeftButton);
    });
}

} // namespace

class TestAssessmentPatients : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;
    db::Connection& db() { return m_fixture->db(); }

private Q_SLOTS:
    void init() { m_fixture = chargingtest::demoSession(); }
    void cleanup() { m_fixture.reset(); }

    // An out-patient is found among the regular patients: the open visit, room "OPD-CASH", class "A", and
    // the doctor boxes emptied (the doctor is entered after the search); an exam is priced at rate A.
    void outPatient() {
        forms::test::ScriptedResponder answers;
        Patient p;
        AssessmentLine line;
        withAssessment([&](frmAssessment& w) {
            box(&w, "txtDoctorID")->setText(QStringLiteral("D105"));
            searchAs(w, "optType_1", QStringLiteral("MARQUEZ"));
            p = patientOf(w);
            box(&w, "txtEntry")->setFocus();
            w.grid()->EnterCell();
            typeEnter(QStringLiteral("PA"));
            typeEnter(QStringLiteral("PA001"));
            line = lineAt(w, 1);
            answers.answer(forms::Answer::Yes);
        });
        QCOMPARE(p.idNum, QStringLiteral("310203B"));
        QCOMPARE(p.hospNum, QStringLiteral("100117"));
        QCOMPARE(p.last, QStringLiteral("MARQUEZ"));
        QCOMPARE(p.roomId, QStringLiteral("OPD-CASH"));
        QCOMPARE(p.roomClass, QStringLiteral("A"));
        QCOMPARE(p.doctorId, QString());
        QCOMPARE(p.doctor, QString());
        QCOMPARE(line[RoutinePrice], QStringLiteral("1450.00"));
    }

    // Without the walk-in setting only the out-patient and in-patient options show, and Enter with no type
    // chosen does nothing.
    void walkInOptionFollowsTheSetting() {
        settingsForWriting().IsAllowWalkInEntry = false;
        forms::test::ScriptedResponder answers;
        bool walkInShown = true;
        Patient p;
        withAssessment([&](frmAssessment& w) {
            walkInShown = child<QRadioButton>(&w, "optType_0")->isVisible();
            QLineEdit* name = box(&w, "txtSname");
            QTest::keyClicks(name, QStringLiteral("CORPUZ"));
            QTest::keyClick(name, Qt::Key_Return);
            p = patientOf(w);
            answers.answer(forms::Answer::Yes);
        });
        QVERIFY(!walkInShown);
        QCOMPARE(p.hospNum, QString());
        QCOMPARE(answers.texts(), QStringList{"Abandon current entry?"});
    }

    // The picker opens already searched for the typed name (its own box empty); an in-patient under cash
    // basis is taken with the admission's room and class and the attending doctor, the last name locked,
    // and the room's station kept for the prices.
    void inPatientUnderCashBasisTaken() {
        forms::test::ScriptedResponder answers;
        Patient p;
        QString searchBox;
        QStringList ids;
        QString station;
        AssessmentLine line;
        withAssessment([&](frmAssessment& w) {
            searchAs(w, "optType_2", QStringLiteral("VILLANUEVA"), [&](frmCashWalkIn& picker) {
                searchBox = child<QLineEdit>(&picker, "txtCash")->text();
                ids = listedIds(picker);
                QTableView* list = child<QTableView>(&picker, "MSHflexCash");
                list->setFocus();
                QTest::keyClick(list, Qt::Key_Return);
            });
            p = patientOf(w);
            station = w.PatientStation();
            QVERIFY(QTest::qWaitForWindowActive(&w, forms::test::windowWaitMs()));
            box(&w, "txtEntry")->setFocus();
            w.grid()->EnterCell();
            typeEnter(QStringLiteral("PA"));
            typeEnter(QStringLiteral("PA001"));
            line = lineAt(w, 1);
            answers.answer(forms::Answer::Yes);
        });
        QCOMPARE(searchBox, QString());
        QCOMPARE(ids, QStringList{"250110"});
        QCOMPARE(p.idNum, QStringLiteral("250110"));
        QCOMPARE(p.hospNum, QStringLiteral("100111"));
        QCOMPARE(p.first, QStringLiteral("GLORIA"));
        QCOMPARE(p.roomId, QStringLiteral("210"));
        QCOMPARE(p.roomClass, QStringLiteral("B"));
        QCOMPARE(p.doctorId, QStringLiteral("D108"));
        QVERIFY(p.doctor.startsWith(QStringLiteral("DR. ")));
        QVERIFY(p.lastNameLocked);
        QCOMPARE(station, QStringLiteral("2W"));
        QCOMPARE(session().ChosenRoomClass, QStringLiteral("B"));
        QCOMPARE(line[RoutinePrice], QStringLiteral("1595.00"));
        QCOMPARE(cashpatients::CashWalkInSearchName(), QStringLiteral("VILLANUEVA"));
    }

    // A patient whose charges can be posted (an in-patient cleared for credit, an out-patient charged to a
    // company) is refused; the picker stays open and the assessment takes nothing.
    void postableChargesRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("idNum");
        QTest::newRow("in-patient cleared for credit") << "VILLANUEVA"
                                                       << "250110";
        QTest::newRow("out-patient of a company") << "MARQUEZ"
                                                  << "310203B";
    }
    void postableChargesRefused() {
        QFETCH(QString, name);
        QFETCH(QString, idNum);
        db().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET okeyklv = 1 WHERE IdNum = '250110'"));
        forms::test::ScriptedResponder answers;
        bool pickerOpen = false;
        Patient p;
        withAssessment([&](frmAssessment& w) {
            searchAs(w, "optType_2", name, [&](frmCashWalkIn& picker) {
                QCOMPARE(listedIds(picker).value(0), idNum);
                QTest::mouseClick(child<QPushButton>(&picker, "cmdOK"), Qt::LeftButton);
                pickerOpen = picker.isVisible();
            });
            p = patientOf(w);
            answers.answer(forms::Answer::Yes);
        });
        QVERIFY(pickerOpen);
        QCOMPARE(answers.prompts().value(0).text, QStringLiteral("Patient is not Under Cash Basis. Use Post Charges Option."));
        QCOMPARE(answers.prompts().value(0).title, QStringLiteral("Message Alert"));
        QCOMPARE(p.idNum, QString());
        QVERIFY(!p.lastNameLocked);
    }

    // The picker's own search: letters typed in small letters search in capitals; an out-patient of a
    // personal account is taken with class "A", no room and no doctor.
    void pickerSearchesAgain() {
        forms::test::ScriptedResponder answers;
        QStringList before, after;
        Patient p;
        withAssessment([&](frmAssessment& w) {
            searchAs(w, "optType_2", QStringLiteral("NOBODY"), [&](frmCashWalkIn& picker) {
                before = listedIds(picker);
                QLineEdit* search = child<QLineEdit>(&picker, "txtCash");
                search->setFocus();
                QTest::keyClicks(search, QStringLiteral("dela cruz, maria"));
                QCOMPARE(search->text(), QStringLiteral("DELA CRUZ, MARIA"));
                QTest::keyClick(search, Qt::Key_Return);
                after = listedIds(picker);
                QTest::mouseClick(child<QPushButton>(&picker, "cmdOK"), Qt::LeftButton);
            });
            p = patientOf(w);
            answers.answer(forms::Answer::Yes);
        });
        QVERIFY(before.isEmpty());
        QCOMPARE(after, QStringList{"310207B"});
        QCOMPARE(p.idNum, QStringLiteral("310207B"));
        QCOMPARE(p.roomClass, QStringLiteral("A"));
        QCOMPARE(p.roomId, QString());
        QCOMPARE(p.doctorId, QString());
    }

    // The patient is changed after a line was priced: the in-patient VILLANUEVA (room class B, attending
    // doctor D108) is taken from the picker, an exam priced for her, then the picker is opened again and the
    // out-patient DELA CRUZ (rate A, no doctor of her own) taken instead. What Save stores for DELA CRUZ is
    // her own: the exam at her price, and not the requesting doctor that came with VILLANUEVA.
    void patientChangedAfterPricing_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("price") << "price";
        QTest::newRow("requesting doctor") << "doctor";
    }
    void patientChangedAfterPricing() {
        QFETCH(QString, what);
        forms::test::ScriptedResponder answers;
        AssessmentLine priced;
        Patient before, after;
        QStringList listed;
        withAssessment([&](frmAssessment& w) {
            const auto pickFirst = [](frmCashWalkIn& picker) {
                QTest::mouseClick(child<QPushButton>(&picker, "cmdOK"), Qt::LeftButton);
            };
            searchAs(w, "optType_2", QStringLiteral("VILLANUEVA"), pickFirst);
            before = patientOf(w);
            QVERIFY(QTest::qWaitForWindowActive(&w, forms::test::windowWaitMs()));
            box(&w, "txtEntry")->setFocus();
            w.grid()->EnterCell();
            typeLine(QStringLiteral("PA"), QStringLiteral("PA001"));
            priced = lineAt(w, 1);
            // The picker again, from the same last-name box; another patient found by its own search.
            QLineEdit* name = box(&w, "txtSname");
            name->setFocus();
            pickSearched(QStringLiteral("DELA CRUZ, MARIA"), listed);
            QTest::keyClick(name, Qt::Key_Return);
            after = patientOf(w);
            answers.clear();
            QTest::mouseClick(button(&w, "cmdSave"), Qt::LeftButton);
            answers.answer(forms::Answer::Yes);
        });
        QCOMPARE(before.idNum, QStringLiteral("250110"));
        QCOMPARE(before.doctorId, QStringLiteral("D108"));
        QCOMPARE(priced[Amount], QStringLiteral("1595.00"));
        QCOMPARE(listed, QStringList{"310207B"});
        QCOMPARE(after.idNum, QStringLiteral("310207B"));
        QCOMPARE(after.roomClass, QStringLiteral("A"));
        // Nothing may be stored for DELA CRUZ that belongs to VILLANUEVA.
        const QList<QStringList> stored = rowsOf(db(),
                                                 "SELECT ItemID, Quantity, Amount, DoctorID, HospNum FROM "
                                                 "BILLING..tbCashAssessment WHERE IdNum = ? ORDER BY AssessID",
                                                 {"310207B"});
        for (const QStringList& row : stored) {
            if (row.value(0) != u"PA001")
                continue;
            QCOMPARE(row.value(4), QStringLiteral("100121"));
            if (what == u"price")
                QCOMPARE(row.value(2), QStringLiteral("1450")); // rate A, the out-patient's price
            else
                QVERIFY2(row.value(3) != u"D108", "VILLANUEVA's attending doctor saved as DELA CRUZ's");
        }
    }

    // A line priced before the patient is found, or for the patient found before, is priced again for the
    // patient found now, and an attending doctor that came with the earlier patient goes: the in-patient
    // VILLANUEVA (class B, D108) then the out-patient DELA CRUZ (rate A) from the picker, on a working day
    // and on a holiday (25 percent); a walk-in whose line was typed before the search. Saved, the line holds
    // the new patient's price and numbers.
    void linesPricedAgainForThePatientFound_data() {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("pricedBefore");
        QTest::addColumn<QString>("hospNum");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<bool>("holiday");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("amount");
        QTest::newRow("another patient picked") << "picker"
                                                << "1595.00"
                                                << "100121"
                                                << "310207B" << false << "1450.00"
                                                << "2900.00";
        QTest::newRow("another patient picked, a holiday") << "picker"
                                                           << "1993.75"
                                                           << "100121"
                                                           << "310207B" << true << "1812.50"
                                                           << "3625.00";
        QTest::newRow("walk-in found after the line") << "walk-in"
                                                      << "0.00"
                                                      << "W1003"
                                                      << "CASH" << false << "1450.00"
                                                      << "2900.00";
    }
    void linesPricedAgainForThePatientFound() {
        QFETCH(QString, road);
        QFETCH(QString, pricedBefore);
        QFETCH(QString, hospNum);
        QFETCH(QString, idNum);
        QFETCH(bool, holiday);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        session().IsHolidayToday = holiday;
        // The day's holiday state, as the main window read it for today.
        modMain::HolidayStateDay() = Clock::today();
        forms::test::ScriptedResponder answers;
        AssessmentLine before, after;
        Patient found;
        QString total;
        QStringList listed;
        withAssessment([&](frmAssessment& w) {
            QLineEdit* name = box(&w, "txtSname");
            if (road == u"picker") {
                searchAs(w, "optType_2", QStringLiteral("VILLANUEVA"), [](frmCashWalkIn& picker) {
                    QTest::mouseClick(child<QPushButton>(&picker, "cmdOK"), Qt::LeftButton);
                });
                QVERIFY(QTest::qWaitForWindowActive(&w, forms::test::windowWaitMs()));
            } else {
                QVERIFY(QTest::qWaitForWindowActive(&w, forms::test::windowWaitMs()));
                child<QRadioButton>(&w, "optType_0")->setChecked(true);
                name->setFocus();
                QTest::keyClicks(name, QStringLiteral("CORPUZ"));
            }
            box(&w, "txtEntry")->setFocus();
            w.grid()->EnterCell();
            typeLine(QStringLiteral("PA"), QStringLiteral("PA001"), QStringLiteral("2"));
            before = lineAt(w, 1);
            name->setFocus();
            if (road == u"picker")
                pickSearched(QStringLiteral("DELA CRUZ, MARIA"), listed);
            QTest::keyClick(name, Qt::Key_Return);
            QVERIFY(QTest::qWaitForWindowActive(&w, forms::test::windowWaitMs()));
            after = lineAt(w, 1);
            found = patientOf(w);
            total = box(&w, "txtGross")->text();
            QLineEdit* code = box(&w, "txtDoctorID");
            code->setFocus();
            QTest::keyClicks(code, QStringLiteral("D101"));
            QTest::keyClick(code, Qt::Key_Return);
            answers.clear();
            QTest::mouseClick(button(&w, "cmdSave"), Qt::LeftButton);
            answers.answer(forms::Answer::Yes);
        });
        QCOMPARE(before[Price], pricedBefore);
        QCOMPARE(listed, road == u"picker" ? QStringList{"310207B"} : QStringList());
        QCOMPARE(found.idNum, idNum);
        QCOMPARE(found.doctorId, QString());
        QCOMPARE(found.doctor, QString());
        QCOMPARE(after[Price], price);
        QCOMPARE(after[RoutinePrice], QStringLiteral("1450.00"));
        QCOMPARE(after[Type], QStringLiteral("ROUTINE"));
        QCOMPARE(after[Quantity], QStringLiteral("2"));
        QCOMPARE(after[Amount], amount);
        QCOMPARE(total, money::grouped(amount.toDouble()));
        QCOMPARE(answers.texts().value(0), QStringLiteral("Data Successfully Saved!"));
        QCOMPARE(
            rowsOf(db(), "SELECT ItemID, Quantity, Amount, Price, DoctorID, HospNum, IdNum FROM "
                         "BILLING..tbCashAssessment WHERE refnum = 'PA3005'"),
            (QList<QStringList>{{"PA001", "2", QString::number(amount.toDouble()), "1450", "D101", hospNum, idNum}}));
    }
};

QTEST_MAIN(TestAssessmentPatients)
#include "test_assessmentpatients.moc"
