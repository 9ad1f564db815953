/*
 * Drives the patient search window and the older walk-in entry window through their modal dialogs.
 * Before each test, init builds a new logged-in fixture and seeds it with a room, two admissions,
 * a registered visit, a visit with a billing date, a walk-in counter and a town, then clears the
 * trail; cleanup drops the fixture. Most tests register a callback with whenModalShown before
 * calling exec, so the callback acts inside the open dialog through its named child widgets and
 * stores values that are checked after exec returns. A ScriptedResponder records every message
 * prompt and hands out the answers queued on it, in order.
 */
#include "closedconnection.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "birthdatecases.h"
#include "patientrows.h"
#include "patients/frmpatients.h"
#include "patients/frmsearchpatient.h"
#include "patients/frmsearchpatientrules.h"
#include "platform/forms/clock.h"
#include "platform/forms/datebox.h"
#include "platform/forms/modaltest.h"
#include "support/fixture.h"
#include "townlist.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

// Looks a widget up by object name under w; findChild returns null when nothing matches, and
// callers dereference the result directly, so the names here must match the form's object names.
template <typename T> T* child(QWidget* w, const QString& name) {
    return w->findChild<T*>(name);
}

// Scans the model top to bottom and returns the first row whose cell in the given column has
// exactly that text, or -1 when no row has it.
int rowOf(QTableView* view, int column, const QString& text) {
    for (int r = 0; r < view->model()->rowCount(); ++r)
        if (view->model()->index(r, column).data().toString() == text)
            return r;
    return -1;
}

} // namespace

// Each private slot is one Qt Test case; m_fx is rebuilt for every case, so no rows or trail
// entries carry over from one case to the next.
class TestOlderWindows : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;

private Q_SLOTS:
    // Qt Test calls this before every test function, so each case starts from the same seeded
    // rows.
    void init() {
        m_fx = std::make_unique<testsupport::Fixture>();
        m_fx->logIn();
        db::Connection& c = m_fx->db();
        rows::addRoom(c, QStringLiteral("201"), QStringLiteral("B"));
        // Two current admissions; with an empty search box the search window lists exactly these
        // two (searchRunsBeforeTheKeyReachesTheBox expects 2).
        rows::admit(c, QStringLiteral("250101"), QStringLiteral("100101"), QStringLiteral("DELA CRUZ"),
                    QStringLiteral("JUAN"));
        rows::admit(c, QStringLiteral("250103"), QStringLiteral("100103"), QStringLiteral("SANTOS"),
                    QStringLiteral("PEDRO"));
        rows::registerVisit(c, QStringLiteral("310201B"), QStringLiteral("100115"), QStringLiteral("PASCUAL"),
                            QStringLiteral("TERESA"));
        rows::addPatient(c,
                         rows::Patient(QStringLiteral("100118"), QStringLiteral("DELA CRUZ"), QStringLiteral("JOSE")));
        // A visit with a billing date set; picking it is what
        // searchWindowRefusesAClosedOutPatientBill expects to be refused with the "Closed Bill"
        // prompt.
        rows::Visit closed(QStringLiteral("310204B"), QStringLiteral("100118"));
        closed.billingDate = QStringLiteral("2026-03-16 09:00:00");
        rows::addVisit(c, closed);
        // With the counter at W1004, the next walk-in saved in
        // olderEntryPickedTownSurvivesMovingOn is W1005.
        rows::setWalkInCounter(c, QStringLiteral("W1004"));
        // Town 1003 is the one answerTownList picks; its two names are later expected together in
        // Address3 as "STA. CRUZ, MANILA".
        rows::addTown(c, QStringLiteral("1003"), QStringLiteral("STA. CRUZ"), QStringLiteral("MANILA"));
        // Clearing here keeps the seeding out of the trail, so
        // olderEntryDrawsPastHeldNumbersAndSavesQuotes compares only what its own window did.
        m_fx->clearTrail();
    }
    void cleanup() { m_fx.reset(); }

    // Every key that types a character searches first, Enter, Backspace and Esc too; Tab and the arrows do
    // not.
    void searchWindowKeysThatSearch_data() {
        // Each row passes a key code together with the text that key types; the down arrow types
        // no text at all.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("searches");
        QTest::newRow("a letter") << int(Qt::Key_A) << "a" << true;
        QTest::newRow("enter") << int(Qt::Key_Return) << "\r" << true;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b" << true;
        QTest::newRow("tab") << int(Qt::Key_Tab) << "\t" << false;
        QTest::newRow("down arrow") << int(Qt::Key_Down) << "" << false;
    }

    void searchWindowKeysThatSearch() {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, searches);
        QCOMPARE(searchpatient::keySearches(key, text), searches);
    }

    // ChosenRoomClass is cleared first, so reading "B" after the first take shows that takePatient
    // set it.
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
            w.SearchPatients();
            rows = w.MSHFlexList()->model()->rowCount();
            // Only one DELA CRUZ row is listed (rows must be 1), and it is found by the 250101 in
            // column 2.
            w.takePatient(rowOf(w.MSHFlexList(), 2, QStringLiteral("250101")), false);
            classAfterFirst = session().ChosenRoomClass;
            // Emptying the box and searching again lists every row, so rows 0 and 1 both exist for
            // the two takes that follow.
            child<QLineEdit>(d, QStringLiteral("txtSearch_0"))->clear();
            w.SearchPatients();
            w.takePatient(0, false);
            w.takePatient(1, false);
            // After taking row 0 and then row 1, only row 1 carries the ">" mark, so a new take
            // clears the mark of the previous one.
            firstMark = w.MSHFlexList()->model()->index(0, 0).data().toString();
            secondMark = w.MSHFlexList()->model()->index(1, 0).data().toString();
        });
        // exec blocks while the dialog is shown; the callback runs inside it and the values it
        // stored are checked afterwards.
        frmSearchPatient::instance().exec();
        QCOMPARE(rows, 1);
        QCOMPARE(classAfterFirst, QStringLiteral("B"));
        QCOMPARE(firstMark, QString());
        QCOMPARE(secondMark, QStringLiteral(">"));
        QVERIFY(answers.prompts().isEmpty());
    }

    void searchWindowRefusesAClosedOutPatientBill() {
        forms::test::ScriptedResponder answers;
        // Preset to "Z" so that reading "A" afterwards shows the accepted take overwrote it, while
        // the refused take did not.
        session().ChosenRoomClass = QStringLiteral("Z");
        QString afterOpen;
        bool emptyListEnabled = true;
        forms::test::whenModalShown([&](QWidget* d) {
            frmSearchPatient& w = frmSearchPatient::instance();
            // The second patient-type option makes the list show the registered visits, so rows
            // can be found by visit numbers such as 310204B.
            QTest::mouseClick(child<QRadioButton>(d, QStringLiteral("optPatientType_1")), Qt::LeftButton);
            w.takePatient(rowOf(w.MSHFlexList(), 2, QStringLiteral("310204B")), true);
            w.takePatient(rowOf(w.MSHFlexList(), 2, QStringLiteral("310201B")), true);
            afterOpen = session().ChosenRoomClass;
            child<QLineEdit>(d, QStringLiteral("txtSearch_0"))->setText(QStringLiteral("ZZNOBODY"));
            w.SearchPatients();
            // A search that matches nobody leaves the list disabled, not just empty.
            emptyListEnabled = w.MSHFlexList()->isEnabled();
        });
        frmSearchPatient::instance().exec();
        // Exactly one prompt: the closed visit is refused, and the open visit is taken without
        // asking anything.
        QCOMPARE(answers.prompts().size(), 1);
        QCOMPARE(answers.last().title, QStringLiteral("Closed Bill"));
        QCOMPARE(afterOpen, QStringLiteral("A"));
        QVERIFY(!emptyListEnabled);
    }

    // A key press searches with the boxes as they stand, before its character reaches the box.
    void searchRunsBeforeTheKeyReachesTheBox() {
        int afterFirstKey = -1;
        int afterSecondKey = -1;
        bool enabledAfterSecond = true;
        QString typed;
        forms::test::whenModalShown([&](QWidget* d) {
            frmSearchPatient& w = frmSearchPatient::instance();
            // Entering the box empties it, which a user can only do in the active window: without the wait a
            // loaded machine delivers the focus after the first key.
            d->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d, forms::test::windowWaitMs()));
            auto* box = child<QLineEdit>(d, QStringLiteral("txtSearch_0"));
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Z);
            afterFirstKey = w.MSHFlexList()->model()->rowCount();
            QTest::keyClick(box, Qt::Key_Z);
            afterSecondKey = w.MSHFlexList()->model()->rowCount();
            enabledAfterSecond = w.MSHFlexList()->isEnabled();
            typed = box->text();
        });
        frmSearchPatient::instance().exec();
        // The first key searched with an empty box: both current admissions.
        QCOMPARE(afterFirstKey, 2);
        // The second key searched with the single "Z" already in the box, which matches no
        // patient.
        QCOMPARE(afterSecondKey, 0);
        QVERIFY(!enabledAfterSecond);
        // Upper-cased before comparing, so the check does not depend on whether the box changes
        // the case of typed letters.
        QCOMPARE(typed.toUpper(), QStringLiteral("ZZ"));
    }

    void searchWindowClosedConnectionKeepsTheWindow() {
        const auto box = [](QWidget* d) { return child<QLineEdit>(d, QStringLiteral("txtSearch_0")); };
        // The first callback only puts focus in the box; the second, pressing D, is the step whose
        // search meets the closed connection.
        const auto out = withClosedConnection([] { frmSearchPatient::instance().exec(); },
                                              QStringLiteral("txtSearch_0"), [&](QWidget* d) { box(d)->setFocus(); },
                                              [&](QWidget* d) { QTest::keyClick(box(d), Qt::Key_D); });
        // The failure gives one message, leaves the window open and keeps the typed letter in the
        // box.
        QVERIFY(out.stillOpen);
        QCOMPARE(out.box.toUpper(), QStringLiteral("D"));
        QCOMPARE(out.messages, 1);
    }

    void olderEntryDrawsPastHeldNumbersAndSavesQuotes() {
        db::Connection& c = m_fx->db();
        // The counter is at W123 while W124 is already held by a walk-in, so a save has to go past
        // W124 and use W125.
        rows::setWalkInCounter(c, QStringLiteral("W123"));
        rows::addWalkIn(c, rows::WalkIn(QStringLiteral("W124"), QStringLiteral("SOMEONE ELSE")));
        forms::test::ScriptedResponder answers;
        frmPatients& w = frmPatients::instance();
        // The number set here is expected to come back as CashOrNum of the out-request opener
        // after the save.
        w.setPatOrNum(QStringLiteral("OR-9"));
        bool saveAtOpen = true;
        forms::test::whenModalShown([&](QWidget* d) {
            saveAtOpen = child<QPushButton>(d, QStringLiteral("cmdSave"))->isEnabled();
            QTest::keyClicks(child<QLineEdit>(d, QStringLiteral("txtLastName")), QStringLiteral("d'angelo"));
            QTest::mouseClick(child<QPushButton>(d, QStringLiteral("cmdSave")), Qt::LeftButton);
        });
        w.exec();
        // Save is disabled when the window opens; the click after typing a last name does save, so
        // typing enables it.
        QVERIFY(!saveAtOpen);
        // The only prompt after the save is this notice about the out-patient request entry.
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("Out-Patient Request Entry is not available yet.")});
        QCOMPARE(rows::walkInRow(c, QStringLiteral("W124")).text(QStringLiteral("LastName")),
                 QStringLiteral("SOMEONE ELSE"));
        // The typed last name "d'angelo" is stored upper-cased, apostrophe included, and the held
        // W124 row keeps its own name.
        QCOMPARE(rows::walkInRow(c, QStringLiteral("W125")).text(QStringLiteral("LastName")),
                 QStringLiteral("D'ANGELO"));
        QCOMPARE(openers::outRequest().members().IdNumber, QStringLiteral("W125"));
        QCOMPARE(openers::outRequest().members().CashOrNum, QStringLiteral("OR-9"));
        // The trail lists the opening of the window and the Save click, each followed by "; ".
        QCOMPARE(m_fx->trail(), QStringLiteral("Open Walk-In Patient Form; Click Save; "));
    }

    // The older entry's birth date keeps what is typed: a date that exists is registered as typed, a date
    // that does not exist, or a day after today (the server's), is refused naming the birth date, and nothing
    // is registered.
    void olderEntryTypedBirthDate_data() {
        // The rows are built by birthdates::typedBirthDateCases, which gives this test its typed,
        // stored and refusal columns.
        birthdates::typedBirthDateCases();
    }
    void olderEntryTypedBirthDate() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, refusal);
        // Pins the clock to birthdates::clockNow so that "after today" is judged against a fixed
        // day.
        Clock::pin(birthdates::clockNow());
        db::Connection& c = m_fx->db();
        rows::setWalkInCounter(c, QStringLiteral("W123"));
        // Builds the text the date box is expected to show for a refused date, e.g. typed
        // "03152024" gives "03/15/2024".
        const QString slashed = typed.left(2) + u'/' + typed.mid(2, 2) + u'/' + typed.mid(4);
        forms::test::ScriptedResponder answers;
        bool stayed = false;
        QString shown;
        forms::test::whenModalShown([&](QWidget* d) {
            QTest::keyClicks(child<QLineEdit>(d, QStringLiteral("txtLastName")), QStringLiteral("dated"));
            auto* date = child<QWidget>(d, QStringLiteral("mskBdate"));
            date->setFocus();
            // Home moves the caret to the start of the box before the digits are typed.
            QTest::keyClick(date, Qt::Key_Home);
            QTest::keyClicks(date, typed);
            QTest::mouseClick(child<QPushButton>(d, QStringLiteral("cmdSave")), Qt::LeftButton);
            stayed = d->isVisible();
            shown = date->property("text").toString();
        });
        // Ok answers the refusal prompt, and Yes answers the question asked when the window is
        // closed with its entries still in it.
        answers.answer(forms::Answer::Ok);
        answers.answer(forms::Answer::Yes); // the closing question of a window left with its entries
        frmPatients::instance().exec();
        // W124 is the number after the W123 counter, so this row exists only if the save went
        // through.
        const db::Recordset rs = rows::walkInRow(c, QStringLiteral("W124"));
        // An empty stored value marks a refused date: the refusal text comes first, the window
        // stays open, the box keeps the typed digits with slashes, and no row is written.
        if (stored.isEmpty()) {
            QCOMPARE(answers.texts().value(0), refusal);
            QVERIFY(stayed);
            QCOMPARE(shown, slashed);
            QVERIFY(rs.eof());
            return;
        }
        QVERIFY(!rs.eof());
        // Only the first 10 characters are compared, so any time part stored with the birth date
        // is ignored.
        QCOMPARE(rs.text(QStringLiteral("BirthDate")).left(10), stored);
    }

    void olderEntryTownTypedOverDropsTheZip() {
        QString zipAfterPick;
        // Starts non-empty, so an empty value at the end can only come from the typing.
        QString zipAfterTyping = QStringLiteral("x");
        forms::test::whenModalShown([&](QWidget* d) {
            frmPatients& w = frmPatients::instance();
            // Queues the town list to pick zip 1003 when cmdTown_Click opens it.
            answerTownList(QStringLiteral("1003"));
            w.cmdTown_Click();
            zipAfterPick = w.storedZipCode();
            // Typing one character over the picked town empties the stored zip code.
            QTest::keyClicks(child<QLineEdit>(d, QStringLiteral("txtTown")), QStringLiteral("X"));
            zipAfterTyping = w.storedZipCode();
        });
        forms::test::ScriptedResponder answers;
        // Answers the closing question of the window, which still holds the picked and typed town.
        answers.answer(forms::Answer::Yes);
        frmPatients::instance().exec();
        QCOMPARE(zipAfterPick, QStringLiteral("1003"));
        QCOMPARE(zipAfterTyping, QString());
    }

    // Moving on from a picked town (both keys leave the box here and run the look-up again, which the
    // user closes) keeps the zip code of the pick.
    void olderEntryPickedTownSurvivesMovingOn_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("tab") << int(Qt::Key_Tab);
        QTest::newRow("enter") << int(Qt::Key_Return);
    }

    void olderEntryPickedTownSurvivesMovingOn() {
        QFETCH(int, key);
        forms::test::ScriptedResponder answers;
        QString zipAfterPick;
        QString zipAfterKey;
        bool lookedUpAgain = false;
        forms::test::whenModalShown([&](QWidget* d) {
            frmPatients& w = frmPatients::instance();
            // A last name is entered so that the Save click at the end writes a walk-in row.
            QTest::keyClicks(child<QLineEdit>(d, QStringLiteral("txtLastName")), QStringLiteral("townsend"));
            answerTownList(QStringLiteral("1003"));
            QTest::mouseClick(child<QPushButton>(d, QStringLiteral("cmdTown")), Qt::LeftButton);
            zipAfterPick = w.storedZipCode();
            // Back from the town list, the window is the active one again, as on the desktop.
            d->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d, forms::test::windowWaitMs()));
            auto* town = child<QLineEdit>(d, QStringLiteral("txtTown"));
            town->setFocus();
            // This time the town list answers with no pick and sets lookedUpAgain when it opens,
            // proving the key ran the look-up again.
            answerTownList(QString(), &lookedUpAgain);
            QTest::keyClick(town, Qt::Key(key));
            // The look-up closed without a pick leaves the zip of the earlier pick, 1003, in
            // place.
            zipAfterKey = w.storedZipCode();
            QTest::mouseClick(child<QPushButton>(d, QStringLiteral("cmdSave")), Qt::LeftButton);
        });
        frmPatients::instance().exec();
        QCOMPARE(zipAfterPick, QStringLiteral("1003"));
        QVERIFY(lookedUpAgain);
        QCOMPARE(zipAfterKey, QStringLiteral("1003"));
        // The counter set in init is W1004, so the saved walk-in is W1005.
        const db::Recordset rs = rows::walkInRow(m_fx->db(), QStringLiteral("W1005"));
        QVERIFY(!rs.eof());
        QCOMPARE(rs.text(QStringLiteral("ZipCode")), QStringLiteral("1003"));
        // Address3 joins the picked town's two names with a comma and a space.
        QCOMPARE(rs.text(QStringLiteral("Address3")), QStringLiteral("STA. CRUZ, MANILA"));
    }

    void olderEntryClosedConnectionKeepsTheWindow() {
        const auto out = withClosedConnection(
            [] { frmPatients::instance().exec(); }, QStringLiteral("txtLastName"),
            [](QWidget* d) {
                QTest::keyClicks(child<QLineEdit>(d, QStringLiteral("txtLastName")), QStringLiteral("closed"));
            },
            [](QWidget* d) { QTest::mouseClick(child<QPushButton>(d, QStringLiteral("cmdSave")), Qt::LeftButton); });
        QVERIFY(out.stillOpen);
        QCOMPARE(out.box, QStringLiteral("CLOSED"));
        QCOMPARE(out.messages, 1);
    }
};

// QTEST_MAIN creates the application and runs every private slot of the class; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestOlderWindows)
#include "test_olderwindows.moc"
