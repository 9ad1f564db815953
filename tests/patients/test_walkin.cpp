/*
 * Tests the walk-in registration window and the `walkin` helpers. The helpers draw the next
 * walk-in number from a stored counter, skipping numbers the register already holds, and map sex,
 * civil status, masked birth dates and town text to register codes. Each test starts from a fresh
 * fixture whose counter stands at W1004, so a successful save registers W1005 unless the test
 * resets the counter. The window is driven from `whenModalShown` callbacks. The tests check the
 * register row, the counter, the message texts, the trail, and the state handed to the out-patient
 * request and the patient list.
 */
#include "closedconnection.h"
#include "common/modmain.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "birthdatecases.h"
#include "patientrows.h"
#include "patients/frmaddwalkin.h"
#include "patients/picklists.h"
#include "patients/walkin.h"
#include "patients/walkinrows.h"
#include "platform/db/dberror.h"
#include "platform/forms/clock.h"
#include "platform/forms/datebox.h"
#include "platform/forms/modaltest.h"
#include "support/fixture.h"
#include "townlist.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Finds a line edit by object name. `findChild` returns null when nothing matches, so a renamed
// box fails the test at its first use.
QLineEdit* edit(QWidget* w, const char* name) {
    return w->findChild<QLineEdit*>(QString::fromLatin1(name));
}

QPushButton* button(QWidget* w, const char* name) {
    return w->findChild<QPushButton*>(QString::fromLatin1(name));
}

// The birth date box is an `OptionalDateEdit`, which may hold no date at all.
OptionalDateEdit* birthDate(QWidget* w) {
    return w->findChild<OptionalDateEdit*>(QStringLiteral("mskBdate"));
}

} // namespace

class TestWalkIn : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;

private Q_SLOTS:
    void init() {
        m_fx = std::make_unique<testsupport::Fixture>();
        m_fx->logIn();
        // W1004 makes the first save draw W1005. The town with zip 1003 is what `answerTownList`
        // picks in the town tests.
        rows::setWalkInCounter(m_fx->db(), QStringLiteral("W1004"));
        rows::addTown(m_fx->db(), QStringLiteral("1003"), QStringLiteral("STA. CRUZ"), QStringLiteral("MANILA"));
        m_fx->clearTrail();
    }
    void cleanup() { m_fx.reset(); }

    // The digits after the first character are read as a number and incremented. "W0099" gives
    // 99+1 = 100, so the result is "W100" with the zeros gone. "W12AB" gives 12+1 = 13, dropping
    // the letters. A lone "W" counts as 0 and gives "W1".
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
        // A blank in the prefix position is not kept: " 41" yields "42", and the digits are "42"
        // as well.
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
        // The second argument receives the incremented digits without the prefix.
        QCOMPARE(walkin::nextAfter(stored, &d), next);
        QCOMPARE(d, digits);
    }

    // The codes the register keeps: "Single" (the default) is "1" and "Child" "0"; the older entry's sex
    // list sends "F" for anything but "MALE"; its bare mask is no birth date.
    void registerCodes() {
        QCOMPARE(walkin::civilStatusCode(1), QStringLiteral("1"));
        QCOMPARE(walkin::civilStatusCode(0), QStringLiteral("0"));
        // A value that is neither 0 nor 1 falls back to "1", the same code as the default.
        QCOMPARE(walkin::civilStatusCode(-1), QStringLiteral("1"));
        QCOMPARE(walkin::sexCode(true), QStringLiteral("M"));
        QCOMPARE(walkin::sexCodeOfText(QStringLiteral("MALE")), QStringLiteral("M"));
        // The comparison is case-sensitive: only exactly "MALE" gives "M", so "male" gives "F".
        QCOMPARE(walkin::sexCodeOfText(QStringLiteral("male")), QStringLiteral("F"));
        QCOMPARE(walkin::maskedBirthDate(QStringLiteral("__/__/____")), QString());
        QCOMPARE(walkin::maskedBirthDate(QStringLiteral("06/15/1990")), QStringLiteral("06/15/1990"));
        QCOMPARE(walkin::townTextWithZip(QStringLiteral("STA. CRUZ"), QStringLiteral("MANILA"), QStringLiteral("1003")),
                 QStringLiteral("STA. CRUZ, MANILA - 1003"));
    }

    void drawSkipsHeldNumbers() {
        db::Connection& c = m_fx->db();
        // From W123 the draw tries W124 and W125, which are held, then W126, which is free. The
        // bare "126" row does not count as W126.
        rows::setWalkInCounter(c, QStringLiteral("W123"));
        rows::addWalkIn(c, rows::WalkIn(QStringLiteral("W124"), QStringLiteral("HELD")));
        rows::addWalkIn(c, rows::WalkIn(QStringLiteral("W125"), QStringLiteral("HELD")));
        // The bare digits are not a walk-in number: a register row "126" must not block W126.
        rows::addWalkIn(c, rows::WalkIn(QStringLiteral("126"), QStringLiteral("HELD")));
        {
            // The draw runs inside a committed transaction, so the counter update it makes
            // persists for the checks below.
            db::Transaction tx(c);
            QCOMPARE(walkin::GetNextWalkInNumber(c), QStringLiteral("W126"));
            tx.commit();
        }
        QCOMPARE(rows::walkInCounter(c), QStringLiteral("W126"));
        // The last-number table keeps only the digits, "126", while the counter reads "W126".
        QCOMPARE(c.scalar(QStringLiteral("SELECT transnum FROM PATIENT_DATA..tbLastWalkInNum")).toString(),
                 QStringLiteral("126"));
    }

    void rolledBackSaveRestoresTheCounter() {
        rows::setWalkInCounter(m_fx->db(), QStringLiteral("W500"));
        walkin::Patient p;
        p.lastName = QStringLiteral("ROLLBACK");
        // The procedure refuses an unknown argument count; the whole save goes back.
        QVERIFY_THROWS_EXCEPTION(db::DbError, walkin::registerPatient(m_fx->db(), QStringLiteral("NO..sp_Missing"), p));
        // The failed save throws `db::DbError` and its counter update is rolled back, so the
        // counter is still W500.
        QCOMPARE(rows::walkInCounter(m_fx->db()), QStringLiteral("W500"));
    }

    // The age box takes the shared age of a birth date (modMain), on the day boundaries too.
    void ageFromTheBirthDate_data() {
        // The expected age comes from `modMain::GetAgeInYears`, so these rows check that the
        // window uses that shared function on year-end, day-before-birthday and leap-day
        // boundaries.
        QTest::addColumn<QDateTime>("today");
        QTest::addColumn<QDate>("birth");
        QTest::newRow("born new year's eve") << QDateTime(QDate(2026, 1, 1), QTime(8, 0)) << QDate(2025, 12, 31);
        QTest::newRow("birthday tomorrow") << QDateTime(QDate(2026, 1, 1), QTime(8, 0)) << QDate(1990, 1, 2);
        QTest::newRow("leap day") << QDateTime(QDate(2026, 2, 28), QTime(8, 0)) << QDate(2000, 2, 29);
    }

    void ageFromTheBirthDate() {
        QFETCH(QDateTime, today);
        QFETCH(QDate, birth);
        // Pinning the clock makes "today" the data row's time, for both the window and the
        // expected value.
        Clock::pin(today);
        forms::test::ScriptedResponder answers;
        QString age;
        forms::test::whenModalShown([&](QWidget* d) {
            auto* date = birthDate(d);
            date->setDate(birth);
            // Return in the date box is what makes the window fill the age.
            QTest::keyClick(date, Qt::Key_Return);
            age = edit(d, "txtAge")->text();
        });
        frmAddWalkIn::instance().exec();
        QCOMPARE(age, QString::number(modMain::GetAgeInYears(birth.toString(QStringLiteral("MM/dd/yyyy")))));
    }

    // Leaving the birth date with Tab fills the age and moves one field on, past the age box.
    void leavingTheBirthDateMovesOneFieldOn() {
        forms::test::ScriptedResponder answers;
        QString focused;
        QString age;
        forms::test::whenModalShown([&](QWidget* d) {
            auto* date = birthDate(d);
            date->setDate(QDate(1990, 6, 15));
            date->setFocus();
            QTest::keyClick(date, Qt::Key_Tab);
            // Processing events lets the focus change from the Tab settle before `focusWidget` is
            // read.
            QCoreApplication::processEvents();
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            age = edit(d, "txtAge")->text();
        });
        frmAddWalkIn::instance().exec();
        // `txtHouse` is the field after the age box, so the age box itself was skipped.
        QCOMPARE(focused, QStringLiteral("txtHouse"));
        QCOMPARE(age, QString::number(modMain::GetAgeInYears(QStringLiteral("06/15/1990"))));
    }

    void registersAQuotedName() {
        Clock::pin(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
        // W0099 makes the drawn number W100, per the `nextAfter` rule.
        rows::setWalkInCounter(m_fx->db(), QStringLiteral("W0099"));
        frmAddWalkIn& w = frmAddWalkIn::instance();
        w.setPatOrNum(QStringLiteral("OR-77"));
        w.setPatAmount(150.5);
        forms::test::ScriptedResponder answers;
        forms::test::whenModalShown([&](QWidget* d) {
            // The name is typed in lower case and stored in upper case, with the apostrophe kept:
            // "o'neil" becomes "O'NEIL".
            QTest::keyClicks(edit(d, "txtLastName"), QStringLiteral("o'neil"));
            QTest::keyClicks(edit(d, "txtFirstName"), QStringLiteral("sean"));
            // Per the stored values, `optSex_1` registers "F" and `optCivil_2` registers "2".
            d->findChild<QRadioButton*>(QStringLiteral("optSex_1"))->setChecked(true);
            d->findChild<QRadioButton*>(QStringLiteral("optCivil_2"))->setChecked(true);
            auto* date = birthDate(d);
            date->setDate(QDate(1990, 6, 30));
            QTest::keyClick(date, Qt::Key_Return);
            QTest::keyClicks(edit(d, "txtHouse"), QStringLiteral("1 main st."));
            edit(d, "txtZipCode")->setText(QStringLiteral("1003"));
            QTest::mouseClick(button(d, "cmdSave"), Qt::LeftButton);
        });
        w.exec();
        QVERIFY(answers.prompts().isEmpty());
        QVERIFY(w.NewEntry());
        const db::Recordset rs = rows::walkInRow(m_fx->db(), QStringLiteral("W100"));
        QVERIFY(!rs.eof());
        QCOMPARE(rs.text(QStringLiteral("LastName")), QStringLiteral("O'NEIL"));
        QCOMPARE(rs.text(QStringLiteral("FirstName")), QStringLiteral("SEAN"));
        QCOMPARE(rs.text(QStringLiteral("Sex")), QStringLiteral("F"));
        QCOMPARE(rs.text(QStringLiteral("CivilStatusID")), QStringLiteral("2"));
        // The clock is pinned to December 12, 2026 and the birth date is June 30, 1990. The
        // birthday has already passed, so the age is 2026-1990 = 36.
        QCOMPARE(rs.text(QStringLiteral("Age")), QStringLiteral("36"));
        QCOMPARE(rs.text(QStringLiteral("Address1")), QStringLiteral("1 MAIN ST."));
        QCOMPARE(rs.text(QStringLiteral("BirthDate")).left(10), QStringLiteral("1990-06-30"));
        QCOMPARE(rows::walkInCounter(m_fx->db()), QStringLiteral("W100"));
        // After the save, the out-patient request carries the new number, the OR number, the
        // amount and the cash flag. The patient list's search box holds the saved last name.
        QCOMPARE(openers::outRequest().members().IdNumber, QStringLiteral("W100"));
        QCOMPARE(openers::outRequest().members().CashOrNum, QStringLiteral("OR-77"));
        QCOMPARE(openers::outRequest().members().CashPrice, 150.5);
        QVERIFY(openers::outRequest().members().CashBasis);
        QCOMPARE(frmPatientList::instance().txtSearch()->text(), QStringLiteral("O'NEIL"));
        // The trail holds exactly three entries, each ending in "; ".
        QCOMPARE(m_fx->trail(), QStringLiteral("Open Walk-In Patient Form; Click Save; Exit Walk-In Patient Form; "));
    }

    // Each name and address box takes no more than its register column holds, the same on both engines:
    // a paste past it is refused whole with the limit named (the box keeps what it had, nothing is cut),
    // and a name of the full length is registered as typed.
    void boxesRefusePastTheirColumns_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("limit");
        // The expected limits are 50 characters for each name box and 100 for each address box.
        QTest::newRow("last name") << "txtLastName" << 50;
        QTest::newRow("first name") << "txtFirstName" << 50;
        QTest::newRow("middle name") << "txtMiddleName" << 50;
        QTest::newRow("house and street") << "txtHouse" << 100;
        QTest::newRow("barangay") << "txtBarangay" << 100;
    }
    void boxesRefusePastTheirColumns() {
        QFETCH(QString, box);
        QFETCH(int, limit);
        rows::setWalkInCounter(m_fx->db(), QStringLiteral("W0099"));
        forms::test::ScriptedResponder answers;
        QString kept;
        QString tip;
        QStringList said;
        forms::test::whenModalShown([&](QWidget* d) {
            // Every one of these boxes gets an "x", so the tried box is the only one that can be
            // over its limit. The kept text is "X" because input is upper-cased.
            for (const char* name : {"txtLastName", "txtFirstName", "txtMiddleName", "txtHouse", "txtBarangay"})
                QTest::keyClicks(edit(d, name), QStringLiteral("x"));
            QLineEdit* tried = edit(d, box.toLatin1().constData());
            tried->setFocus();
            // Selecting everything first makes each paste replace the box's text rather than add
            // to it.
            tried->selectAll();
            tip = tried->toolTip();
            // Clearing the responder leaves only the refusal of the 5000-character paste to be
            // counted.
            answers.clear();
            QGuiApplication::clipboard()->setText(QString(5000, u'Q'));
            tried->paste();
            kept = tried->text();
            said = answers.texts();
            tried->selectAll();
            // A paste of exactly `limit` characters is then accepted, and the save registers it
            // without trimming.
            QGuiApplication::clipboard()->setText(QString(limit, u'Q'));
            tried->paste();
                // The birth date is set so that the save gets past the birth-date check.
                birthDate(d)->setDate(QDate(1990, 6, 30));
            QTest::mouseClick(button(d, "cmdSave"), Qt::LeftButton);
        });
        frmAddWalkIn::instance().exec();
        QCOMPARE(kept, QStringLiteral("X"));
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.value(0).contains(QStringLiteral("up to %1 characters").arg(limit)), qPrintable(said.join(u'|')));
        QCOMPARE(tip, QStringLiteral("Up to %1 characters.").arg(limit));
        const db::Recordset rs = rows::walkInRow(m_fx->db(), QStringLiteral("W100"));
        QVERIFY(!rs.eof());
        // Barangay maps to `Address2` and house/street to `Address1`; the other boxes map by name.
        const QString column = box == u"txtLastName"     ? QStringLiteral("LastName")
                               : box == u"txtFirstName"  ? QStringLiteral("FirstName")
                               : box == u"txtMiddleName" ? QStringLiteral("MiddleName")
                               : box == u"txtHouse"      ? QStringLiteral("Address1")
                                                         : QStringLiteral("Address2");
        QCOMPARE(rs.text(column).size(), limit);
    }

    // The birth date keeps what is typed into it: a date that exists is registered as typed, a leap day too,
    // today too; a date that does not exist, or a day after today (the server's), is refused with words that
    // name the birth date, the box keeps the digits as typed, and nothing is registered (no number drawn
    // either).
    void typedBirthDateKeptOrRefused_data() {
        // Further rows come from the shared birth-date cases. An empty `stored` column means the
        // row expects a refusal with the given text.
        birthdates::typedBirthDateCases();
        QTest::newRow("an ordinary day") << "06151990" << "1990-06-15" << "";
        // The refusal text calls 12/12/2026 "today", so these rows match the time that
        // `birthdates::clockNow` pins.
        QTest::newRow("today") << "12122026" << "2026-12-12" << "";
        QTest::newRow("tomorrow") << "12132026" << ""
                                  << "The birth date 12/13/2026 is after today, 12/12/2026. Please type the "
                                     "patient's birth date.";
    }
    void typedBirthDateKeptOrRefused() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, refusal);
        Clock::pin(birthdates::clockNow());
        // Rebuilds the masked form of the typed digits, for example "06151990" as "06/15/1990", to
        // compare with what the box shows after a refusal.
        const QString slashed = typed.left(2) + u'/' + typed.mid(2, 2) + u'/' + typed.mid(4);
        forms::test::ScriptedResponder answers;
        QString shown;
        bool stayed = false;
        forms::test::whenModalShown([&](QWidget* d) {
            QTest::keyClicks(edit(d, "txtLastName"), QStringLiteral("typed"));
            // The box is found as a plain `QWidget` and its text is read through the "text"
            // property.
            auto* date = d->findChild<QWidget*>(QStringLiteral("mskBdate"));
            date->setFocus();
            // Home puts the cursor at the start so the digits fill the mask from its first
            // position.
            QTest::keyClick(date, Qt::Key_Home);
            QTest::keyClicks(date, typed);
            QTest::mouseClick(button(d, "cmdSave"), Qt::LeftButton);
            stayed = d->isVisible();
            shown = date->property("text").toString();
        });
        frmAddWalkIn::instance().exec();
        // W1005 is the number that a save from the seeded W1004 would draw.
        const db::Recordset rs = rows::walkInRow(m_fx->db(), QStringLiteral("W1005"));
        if (stored.isEmpty()) {
            QCOMPARE(answers.texts().value(0), refusal);
            QVERIFY(stayed);
            QCOMPARE(shown, slashed);
            QVERIFY(rs.eof());
            // A refused date draws no number: the counter stays at W1004.
            QCOMPARE(rows::walkInCounter(m_fx->db()), QStringLiteral("W1004"));
            return;
        }
        QVERIFY2(answers.prompts().isEmpty(), qPrintable(answers.texts().join(u'|')));
        QVERIFY(!rs.eof());
        QCOMPARE(rs.text(QStringLiteral("BirthDate")).left(10), stored);
    }

    // The birth date picker opens empty: a walk-in saved without a birth date is asked for one, and no
    // date of the picker's own is registered.
    void birthDateOpensEmpty() {
        rows::setWalkInCounter(m_fx->db(), QStringLiteral("W0099"));
        forms::test::ScriptedResponder answers;
        bool emptyAtOpening = false;
        bool stayed = false;
        forms::test::whenModalShown([&](QWidget* d) {
            emptyAtOpening = !d->findChild<OptionalDateEdit*>(QStringLiteral("mskBdate"))->hasDate();
            QTest::keyClicks(edit(d, "txtLastName"), QStringLiteral("ramos"));
            QTest::keyClicks(edit(d, "txtFirstName"), QStringLiteral("liza"));
            QTest::mouseClick(button(d, "cmdSave"), Qt::LeftButton);
            stayed = d->isVisible();
            // The window stays open after the refusal, so the callback closes it to let `exec`
            // return.
            d->close();
        });
        frmAddWalkIn::instance().exec();
        QVERIFY(emptyAtOpening);
        QCOMPARE(answers.texts().value(0), QStringLiteral("Enter Birth Date."));
        QVERIFY(stayed);
        QVERIFY(rows::walkInRow(m_fx->db(), QStringLiteral("W100")).eof());
        QCOMPARE(rows::walkInCounter(m_fx->db()), QStringLiteral("W0099")); // no number drawn either
    }

    // Choosing a date in the empty box starts from today: its calendar opens at the current month and the
    // day clicked there is the date; digits typed into the box make a date as typed.
    void emptyPickerStartsFromToday() {
        Clock::pin(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
        forms::test::ScriptedResponder answers;
        QDate shown;
        QDate typed;
        QDate picked;
        forms::test::whenModalShown([&](QWidget* d) {
            OptionalDateEdit* date = birthDate(d);
            // The first action on the date box is expected to open its calendar. If no calendar
            // becomes visible, `shown` and `picked` stay invalid and the compares below fail.
            date->actions().value(0)->trigger();
            auto* calendar = date->findChild<QCalendarWidget*>();
            if (calendar && calendar->isVisible()) {
                shown = QDate(calendar->yearShown(), calendar->monthShown(), 1);
                const QDate day(2026, 12, 3);
                calendar->setSelectedDate(day);
                // `setSelectedDate` alone does not emit `clicked`, so the signal is emitted to act
                // as the user's click.
                Q_EMIT calendar->clicked(day);
                picked = date->date();
            }
            // `cmdIgnore` clears the form, including the date box (see
            // `clearLeavesTheZipAndDisablesSave`), so the typed digits start from an empty box.
            QTest::mouseClick(button(d, "cmdIgnore"), Qt::LeftButton);
            date->setFocus();
            QTest::keyClick(date, Qt::Key_Home);
            QTest::keyClicks(date, QStringLiteral("06151990"));
            typed = date->date();
            QTest::mouseClick(button(d, "cmdExit"), Qt::LeftButton);
        });
        frmAddWalkIn::instance().exec();
        QCOMPARE(shown, QDate(2026, 12, 1));
        QCOMPARE(picked, QDate(2026, 12, 3));
        QCOMPARE(typed, QDate(1990, 6, 15));
    }

    // Whatever date is chosen is the one stored, the picker's old opening date too, with the age the
    // window computed from it.
    void chosenBirthDateIsStored_data() {
        QTest::addColumn<QDate>("chosen");
        QTest::newRow("leap day") << QDate(2000, 2, 29);
        QTest::newRow("the date the picker used to open at") << QDate(2001, 9, 24);
        QTest::newRow("born today") << QDate(2026, 12, 12);
        QTest::newRow("new year's eve") << QDate(1959, 12, 31);
    }

    void chosenBirthDateIsStored() {
        QFETCH(QDate, chosen);
        Clock::pin(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
        forms::test::ScriptedResponder answers;
        forms::test::whenModalShown([&](QWidget* d) {
            QTest::keyClicks(edit(d, "txtLastName"), QStringLiteral("dated"));
            birthDate(d)->setDate(chosen);
            QTest::keyClick(birthDate(d), Qt::Key_Return); // the age from the date
            QTest::mouseClick(button(d, "cmdSave"), Qt::LeftButton);
        });
        frmAddWalkIn::instance().exec();
        QVERIFY(answers.prompts().isEmpty());
        const db::Recordset rs = rows::walkInRow(m_fx->db(), QStringLiteral("W1005"));
        QVERIFY(!rs.eof());
        QCOMPARE(rs.text(QStringLiteral("LastName")), QStringLiteral("DATED"));
        QCOMPARE(rs.text(QStringLiteral("BirthDate")).left(10), chosen.toString(Qt::ISODate));
        QCOMPARE(rs.text(QStringLiteral("Age")),
                 QString::number(modMain::GetAgeInYears(chosen.toString(QStringLiteral("MM/dd/yyyy")))));
        // Exactly one number, W1005, was drawn from W1004.
        QCOMPARE(rows::walkInCounter(m_fx->db()), QStringLiteral("W1005"));
    }

    void failedSaveKeepsEverything() {
        // With the counter row gone, the number draw cannot succeed, so the save fails.
        m_fx->db().execute(QStringLiteral("DELETE FROM PATIENT_DATA..tbLastWalkInNum"));
        frmAddWalkIn& w = frmAddWalkIn::instance();
        forms::test::ScriptedResponder answers;
        // The answers are used in order: Ok for the failure warning, then Yes for the exit
        // confirmation.
        answers.answer(forms::Answer::Ok);
        answers.answer(forms::Answer::Yes);
        bool stillOpen = false;
        QString typed;
        forms::test::whenModalShown([&](QWidget* d) {
            QTest::keyClicks(edit(d, "txtLastName"), QStringLiteral("NOCOUNTER"));
            // The window asks for a birth date before it saves.
            birthDate(d)->setDate(QDate(1980, 1, 1));
            QTest::mouseClick(button(d, "cmdSave"), Qt::LeftButton);
            stillOpen = d->isVisible();
            typed = edit(d, "txtLastName")->text();
            QTest::mouseClick(button(d, "cmdExit"), Qt::LeftButton);
        });
        w.exec();
        QVERIFY(stillOpen);
        QCOMPARE(typed, QStringLiteral("NOCOUNTER"));
        QCOMPARE(answers.texts(), (QStringList{QStringLiteral("Data Not Successfully Saved!"),
                                               QStringLiteral("Are you sure you want to exit?")}));
        QCOMPARE(answers.prompts().first().title, QStringLiteral("Warning"));
        // After a failed save the window reports no new entry, and no register row carries the
        // typed name.
        QVERIFY(!w.NewEntry());
        QCOMPARE(m_fx->db()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbCashPatient WHERE LastName = ?"),
                             {QStringLiteral("NOCOUNTER")})
                     .toInt(),
                 0);
    }

    // A database failure (the connection closed) is shown once; the window stays with what was typed.
    void closedConnectionKeepsTheWindow_data() {
        QTest::addColumn<QString>("action");
        QTest::newRow("save") << "cmdSave";
        QTest::newRow("town look-up") << "cmdTown";
    }

    void closedConnectionKeepsTheWindow() {
        QFETCH(QString, action);
        // The window runs with the connection closed. The first callback fills the form and the
        // second presses the action. The result reports whether the window stayed open, the text
        // of `txtLastName` and how many messages appeared.
        const auto out = withClosedConnection(
            [] { frmAddWalkIn::instance().exec(); }, QStringLiteral("txtLastName"),
            [](QWidget* d) {
                QTest::keyClicks(edit(d, "txtLastName"), QStringLiteral("closed"));
                // With a birth date, so that the save goes as far as the database.
                birthDate(d)->setDate(QDate(1980, 1, 1));
            },
            [&](QWidget* d) { QTest::mouseClick(d->findChild<QPushButton*>(action), Qt::LeftButton); });
        QVERIFY(out.stillOpen);
        // The box kept what was typed, upper-cased: "closed" became "CLOSED".
        QCOMPARE(out.box, QStringLiteral("CLOSED"));
        QCOMPARE(out.messages, 1);
    }

    void clearLeavesTheZipAndDisablesSave() {
        forms::test::ScriptedResponder answers;
        bool saveEnabled = true;
        QString zip;
        bool dateEmpty = false;
        forms::test::whenModalShown([&](QWidget* d) {
            QTest::keyClicks(edit(d, "txtLastName"), QStringLiteral("CLEARME"));
            edit(d, "txtZipCode")->setText(QStringLiteral("1100"));
            // `cmdIgnore` clears the name and the birth date but leaves the zip code, and Save
            // becomes disabled.
            QTest::mouseClick(button(d, "cmdIgnore"), Qt::LeftButton);
            saveEnabled = button(d, "cmdSave")->isEnabled();
            zip = edit(d, "txtZipCode")->text();
            dateEmpty = birthDate(d)->isBlank();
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
            // Only typing into the town box clears the zip; the `setText` calls before it do not.
            QTest::keyClicks(edit(d, "txtTown"), QStringLiteral("x"));
            zip = edit(d, "txtZipCode")->text();
            QTest::mouseClick(button(d, "cmdExit"), Qt::LeftButton);
        });
        // This responder is created after the handler is registered but before `exec`, so it still
        // catches any prompt the Exit press raises.
        forms::test::ScriptedResponder answers;
        frmAddWalkIn::instance().exec();
        QCOMPARE(zip, QString());
    }

    // A picked town keeps its zip code when the user only moves on from the town box. Leaving the box runs
    // the look-up again (Tab at once; after Enter, which stays, the click on Save), and the user closes it.
    void pickedTownSurvivesMovingOn_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("keyLeaves");
        QTest::newRow("tab") << int(Qt::Key_Tab) << true;
        QTest::newRow("enter") << int(Qt::Key_Return) << false;
    }

    void pickedTownSurvivesMovingOn() {
        QFETCH(int, key);
        QFETCH(bool, keyLeaves);
        forms::test::ScriptedResponder answers;
        QString townAfterPick;
        bool lookedUpOnKey = false;
        bool lookedUpOnSave = false;
        forms::test::whenModalShown([&](QWidget* d) {
            QTest::keyClicks(edit(d, "txtLastName"), QStringLiteral("townsend"));
            birthDate(d)->setDate(QDate(1980, 1, 1));
            // `answerTownList` with "1003" picks that town from the list. An empty code closes the
            // list without picking, and the flag records that the list was opened.
            answerTownList(QStringLiteral("1003"));
            QTest::mouseClick(button(d, "cmdTown"), Qt::LeftButton);
            townAfterPick = edit(d, "txtTown")->text();
            // Back from the town list, the window is the active one again, as on the desktop.
            d->activateWindow();
            // The test waits until the window is active again, so the key press and focus changes
            // reach it.
            QVERIFY(QTest::qWaitForWindowActive(d, forms::test::windowWaitMs()));
            edit(d, "txtTown")->setFocus();
            // Tab leaves the box and runs the look-up at once, so its handler must be queued
            // before the key. Enter stays in the box, so the handler is queued after it for the
            // look-up that the Save click triggers.
            if (keyLeaves)
                answerTownList(QString(), &lookedUpOnKey);
            QTest::keyClick(edit(d, "txtTown"), Qt::Key(key));
            if (!keyLeaves)
                answerTownList(QString(), &lookedUpOnSave);
            QTest::mouseClick(button(d, "cmdSave"), Qt::LeftButton);
        });
        frmAddWalkIn::instance().exec();
        QCOMPARE(townAfterPick, QStringLiteral("STA. CRUZ, MANILA"));
        QCOMPARE(lookedUpOnKey, keyLeaves);
        QCOMPARE(lookedUpOnSave, !keyLeaves);
        const db::Recordset rs = rows::walkInRow(m_fx->db(), QStringLiteral("W1005"));
        QVERIFY(!rs.eof());
        // The zip code and town text come from the pick, not from a look-up that was closed
        // without choosing.
        QCOMPARE(rs.text(QStringLiteral("ZipCode")), QStringLiteral("1003"));
        QCOMPARE(rs.text(QStringLiteral("Address3")), QStringLiteral("STA. CRUZ, MANILA"));
    }
};

QTEST_MAIN(TestWalkIn)
#include "test_walkin.moc"
