/*
 * Qt Test cases for the walk-in update dialog. init seeds one walk-in, W7001, and each test
 * registers a whenModalShown callback that types and clicks inside the dialog while exec() runs.
 * Afterwards the test checks what the widgets showed, the message texts ScriptedResponder
 * collected and what the database holds. The code-mapping rules in walkinupdate are also called
 * directly, and the race test uses EditRace to run another connection's update between the
 * dialog's steps. init and cleanup rebuild the fixture around every test, so no case sees
 * another's rows, log or trail.
 */
#include "closedconnection.h"
#include "common/modmain.h"
#include "common/sessionstate.h"
#include "birthdatecases.h"
#include "patientrows.h"
#include "patients/frmwalkinupdate.h"
#include "patients/frmwalkinupdaterules.h"
#include "platform/forms/clock.h"
#include "platform/forms/datebox.h"
#include "platform/forms/modaltest.h"
#include "support/editrace.h"
#include "support/fixture.h"

#include <QComboBox>
#include "patients/walkinrows.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

// Looks up a descendant widget by object name. Callers use the result without a null check, so
// each name must match the dialog's object name exactly.
template <typename T> T* child(QWidget* w, const char* name) {
    return w->findChild<T*>(QString::fromLatin1(name));
}

// Clearing first keeps earlier text from being appended, and Return is what starts the search.
void searchFor(QWidget* d, const QString& text) {
    auto* search = child<QLineEdit>(d, "txtSearch");
    search->clear();
    QTest::keyClicks(search, text);
    QTest::keyClick(search, Qt::Key_Return);
}

// Finds the test's walk-in, opens its record with Edit and types its last name over.
void editLastName(QWidget* d, const QString& lastName) {
    searchFor(d, QStringLiteral("ZZUPDATE"));
    // Edit is enabled only once a search has found the record, so this must follow the search;
    // clicking it loads the record into the edit tab.
    QTest::mouseClick(child<QPushButton>(d, "cmdEdit"), Qt::LeftButton);
    auto* last = child<QLineEdit>(d, "txtLastName");
    // Clearing makes the typed name replace the loaded one rather than extend it.
    last->clear();
    QTest::keyClicks(last, lastName);
}

} // namespace

class TestWalkInUpdate : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;

private Q_SLOTS:
    // Sex and civil status are left unset, so the loaded record holds empty codes. The age "36"
    // matches the birth date on the clock the save tests pin: 1990-06-15 to 2026-12-12 is 36
    // years, so no age notice appears during their saves.
    void init() {
        m_fx = std::make_unique<testsupport::Fixture>();
        m_fx->logIn();
        rows::WalkIn w(QStringLiteral("W7001"), QStringLiteral("ZZUPDATE"), QStringLiteral("UNA"));
        w.middleName = QStringLiteral("X");
        w.birthDate = QStringLiteral("1990-06-15");
        w.age = QStringLiteral("36");
        w.address1 = QStringLiteral("OLD ST.");
        w.address2 = QStringLiteral("OLD BRGY");
        w.address3 = QStringLiteral("STA. CRUZ, MANILA");
        w.zipCode = QStringLiteral("1003");
        rows::addWalkIn(m_fx->db(), w);
        // Seeding goes through the fixture directly, so the trail is cleared to make it hold only
        // what the test's own clicks record.
        m_fx->clearTrail();
    }
    void cleanup() { m_fx.reset(); }

    // What a record opens with and saves back: an unknown sex or civil status is kept, not guessed.
    void recordCodes_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("sex");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("saved"); // with nothing chosen
        // Sex codes map case-insensitively, "f" giving index 1, while an unknown "X" gives -1 and
        // no choice. An empty civil status shows index 1, and "9" is beyond the list, giving -1.
        QTest::newRow("sex M") << "M" << true << 0 << "M";
        QTest::newRow("sex f") << "f" << true << 1 << "f";
        QTest::newRow("sex unknown") << "X" << true << -1 << "X";
        QTest::newRow("civil empty is single") << "" << false << 1 << "";
        QTest::newRow("civil 5") << "5" << false << 5 << "5";
        QTest::newRow("civil out of range") << "9" << false << -1 << "9";
    }

    void recordCodes() {
        QFETCH(QString, stored);
        QFETCH(bool, sex);
        QFETCH(int, index);
        QFETCH(QString, saved);
        // The sex flag picks which pair of mapping functions the row exercises.
        if (sex) {
            QCOMPARE(walkinupdate::sexIndex(stored), index);
            // With index -1, meaning nothing chosen, the stored code comes back unchanged, even
            // "X". A real choice overrides it: index 1 with text FEMALE saves "F", and civil index
            // 2 saves "2".
            QCOMPARE(walkinupdate::savedSex(-1, QString(), stored), saved);
            QCOMPARE(walkinupdate::savedSex(1, QStringLiteral("FEMALE"), stored), QStringLiteral("F"));
        } else {
            QCOMPARE(walkinupdate::civilIndex(stored), index);
            QCOMPARE(walkinupdate::savedCivilStatus(-1, stored), saved);
            QCOMPARE(walkinupdate::savedCivilStatus(2, stored), QStringLiteral("2"));
        }
    }

    void editAndSaveWaitForARecord() {
        bool editBefore = true;
        bool saveBefore = true;
        bool editAfterSearch = false;
        bool saveAfterLoad = false;
        int sexChoice = 0;
        QString civil;
        forms::test::whenModalShown([&](QWidget* d) {
            // Both buttons are read before any search, when no record is loaded, and both are
            // expected to be off.
            editBefore = child<QPushButton>(d, "cmdEdit")->isEnabled();
            saveBefore = child<QPushButton>(d, "cmdSave")->isEnabled();
            // A lowercase search still finds the uppercase ZZUPDATE row.
            searchFor(d, QStringLiteral("zzupdate"));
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
        // The seeded empty sex shows no choice (-1), and the empty civil status shows SINGLE,
        // matching the recordCodes rows.
        QCOMPARE(sexChoice, -1);
        QCOMPARE(civil, QStringLiteral("SINGLE"));
        // The search leaves no trail entry; only opening, Edit and closing are recorded.
        QCOMPARE(m_fx->trail(),
                 QStringLiteral("Open Update WalkIn File Form; Click Edit; Exit Update WalkIn File Form; "));
    }

    void saveKeepsAnUnchosenSexAndLogs() {
        // The pinned day makes the stored age 36 correct, so the update notice is the only
        // message.
        Clock::pin(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
        forms::test::ScriptedResponder answers;
        int listed = 0;
        int tab = -1;
        forms::test::whenModalShown([&](QWidget* d) {
            // Typed in lowercase with an apostrophe, the name is expected back uppercased with the
            // apostrophe intact.
            editLastName(d, QStringLiteral("zzupdate o'hara"));
            QTest::mouseClick(child<QPushButton>(d, "cmdSave"), Qt::LeftButton);
            // After a successful save the list shows the one matching row and the tabs return to
            // the first.
            listed = child<QTableView>(d, "grdTable")->model()->rowCount();
            tab = child<QTabWidget>(d, "ssWalkIn")->currentIndex();
        });
        frmWalkInUpdate::instance().exec();
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("Patient's information has been updated.")});
        QCOMPARE(listed, 1);
        QCOMPARE(tab, 0);
        const db::Recordset rs = rows::walkInRow(m_fx->db(), QStringLiteral("W7001"));
        QCOMPARE(rs.text(QStringLiteral("LastName")), QStringLiteral("ZZUPDATE O'HARA"));
        // Nothing was chosen and the stored sex was empty, so Sex stays empty. The civil status
        // shown as SINGLE (index 1) is saved as "1".
        QCOMPARE(rs.text(QStringLiteral("Sex")), QString());
        QCOMPARE(rs.text(QStringLiteral("CivilStatusID")), QStringLiteral("1"));
        QCOMPARE(rs.text(QStringLiteral("BirthDate")).left(10), QStringLiteral("1990-06-15"));
        // Exactly one log row is written, and its action names the record's number.
        QCOMPARE(m_fx->db()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbLogUserUpdate WHERE Action = "
                                            "'UPDATE WALK-IN FILE W7001'"))
                     .toInt(),
                 1);
    }

    // The birth date of a walk-in changed by typing keeps what is typed: a date that exists is stored as
    // typed, a leap day too; one that does not exist, or a day after today (the server's), is refused naming
    // the birth date, the box keeps the digits, and the record keeps its birth date.
    void typedBirthDateKeptOrRefused_data() {
        birthdates::typedBirthDateCases();
    }
    void typedBirthDateKeptOrRefused() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, refusal);
        Clock::pin(birthdates::clockNow());
        // Rebuilds the box's display form from the typed digits, for example "12312000" becomes
        // "12/31/2000".
        const QString slashed = typed.left(2) + u'/' + typed.mid(2, 2) + u'/' + typed.mid(4);
        forms::test::ScriptedResponder answers;
        QString shown;
        forms::test::whenModalShown([&](QWidget* d) {
            searchFor(d, QStringLiteral("ZZUPDATE"));
            QTest::mouseClick(child<QPushButton>(d, "cmdEdit"), Qt::LeftButton);
            auto* date = child<QWidget>(d, "dtpBirthDate");
            date->setFocus();
            // Home moves the cursor to the first field so the typed digits overwrite the whole
            // date.
            QTest::keyClick(date, Qt::Key_Home);
            QTest::keyClicks(date, typed);
            // Discards any message raised while typing, so only what Save says is checked.
            answers.clear();
            QTest::mouseClick(child<QPushButton>(d, "cmdSave"), Qt::LeftButton);
            shown = date->property("text").toString();
        });
        frmWalkInUpdate::instance().exec();
        const db::Recordset rs = rows::walkInRow(m_fx->db(), QStringLiteral("W7001"));
        // Rows with an empty stored value are the refusals.
        if (stored.isEmpty()) {
            QCOMPARE(answers.texts().value(0), refusal);
            QCOMPARE(shown, slashed);
            QCOMPARE(rs.text(QStringLiteral("BirthDate")).left(10), QStringLiteral("1990-06-15"));
            return;
        }
        // last() is checked because other messages may come before the update notice.
        QCOMPARE(answers.texts().last(), QStringLiteral("Patient's information has been updated."));
        QCOMPARE(rs.text(QStringLiteral("BirthDate")).left(10), stored);
    }

    // A walk-in's record changed at another workstation after this window loaded it: this window's save is
    // refused with the words that another workstation changed it; the other's change stays, nothing of
    // this one is written (no log row either), and the window keeps what was typed.
    void changedAtAnotherWorkstation() {
        // The record's age is the age of its birth date today: no age question on the way.
        Clock::pin(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
        forms::test::ScriptedResponder answers;
        QString kept;
        int tab = -1;
        forms::test::whenModalShown([&](QWidget* d) {
            editLastName(d, QStringLiteral("MINE"));
            // A second connection calls the update procedure after this window has loaded the
            // record, changing Address1.
            m_fx->openAnother()->call(QStringLiteral("PATIENT_DATA..spGlobal_UpdateWalkIn"),
                                      {"W7001", "ZZUPDATE", "UNA", "X", "06/15/1990", "36", "F", "1", "THEIR ST.",
                                       "OLD BRGY", "1003"});
            answers.clear();
            QTest::mouseClick(child<QPushButton>(d, "cmdSave"), Qt::LeftButton);
            kept = child<QLineEdit>(d, "txtLastName")->text();
            tab = child<QTabWidget>(d, "ssWalkIn")->currentIndex();
        });
        frmWalkInUpdate::instance().exec();
        QCOMPARE(answers.texts(),
                 QStringList{QStringLiteral("Another workstation changed this patient's information after this "
                                            "window read it. Nothing was saved, and what you typed is still on the "
                                            "screen: search for the patient again to see it as it is stored now.")});
        QCOMPARE(kept, QStringLiteral("MINE"));
        // The refused save leaves the window on the edit tab, index 1.
        QCOMPARE(tab, 1);
        const db::Recordset rs = rows::walkInRow(m_fx->db(), QStringLiteral("W7001"));
        QCOMPARE(rs.text(QStringLiteral("LastName")), QStringLiteral("ZZUPDATE"));
        QCOMPARE(rs.text(QStringLiteral("Address1")), QStringLiteral("THEIR ST."));
        // The procedure call by itself writes no log row, and the refused save adds none.
        QCOMPARE(m_fx->db().scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbLogUserUpdate")).toInt(), 0);
    }

    // The same walk-in's record updated at two workstations at the same moment, each having loaded it: this
    // window's save with the other's set going at each of its statements, and pressed at each statement of
    // the other's begun first. Exactly one is saved, the other told; the record and the log hold that one's
    // update alone.
    void updatedAtTwoWorkstations_data() {
        QTest::addColumn<bool>("oursFirst");
        QTest::newRow("the other set going at the window's statements") << true;
        QTest::newRow("the window pressed at the other's statements") << false;
    }
    void updatedAtTwoWorkstations() {
        QFETCH(bool, oursFirst);
        Clock::pin(QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
        // The race gets a callback that reruns init, which rebuilds the fixture and reseeds W7001.
        testsupport::EditRace race = testsupport::raceOn(m_fx, [this] { init(); });
        // Flattens the record's fields and every log row (UserID|DepartmentID|Action, in LogID
        // order) into strings, so outcomes can be compared as lists.
        race.tables = [this] {
            const db::Recordset rs = rows::walkInRow(m_fx->db(), QStringLiteral("W7001"));
            QStringList out;
            for (int i = 0; i < rs.fieldCount(); ++i)
                out << rs.text(i);
            const db::Recordset log = m_fx->db().open(
                QStringLiteral("SELECT UserID, DepartmentID, Action FROM BUILD_FILE..tbLogUserUpdate ORDER BY LogID"));
            for (const QVariantList& row : log.rows())
                out << row.value(0).toString() + u'|' + row.value(1).toString() + u'|' + row.value(2).toString();
            return out;
        };
        // Reads the record now, as a window loading it would, and returns the write to run later
        // on another connection. Passing the read texts lets update tell whether the record
        // changed after that read.
        race.theirs = [this] {
            const QStringList read = walkinupdate::recordTexts(
                m_fx->db().call(QStringLiteral("PATIENT_DATA..spGlobal_LoadWalkIn"), {QStringLiteral("W7001")}));
            return [read](db::Connection& o) {
                return walkinupdate::update(o,
                                            {"W7001", "ZZUPDATE", "UNA", "X", "06/15/1990", "36", "F", "1",
                                             "THEIR ST.", "OLD BRGY", "1003"},
                                            read, QStringLiteral("1002"), QStringLiteral("PA"));
            };
        };
        // meanwhile runs just before the Save click, which is where the other workstation's steps
        // are placed.
        race.ours = [](const std::function<void()>& meanwhile) {
            forms::test::ScriptedResponder answers;
            forms::test::whenModalShown([&](QWidget* d) {
                editLastName(d, QStringLiteral("MINE"));
                answers.clear();
                meanwhile();
                QTest::mouseClick(child<QPushButton>(d, "cmdSave"), Qt::LeftButton);
            });
            frmWalkInUpdate::instance().exec();
            return answers.texts();
        };
        // The winner sees the update notice, and the loser sees the changed-elsewhere text.
        race.saved = QStringList{QStringLiteral("Patient's information has been updated.")};
        race.refused = QStringList{walkinupdate::changedElsewhereText()};
        testsupport::playEditRace(race, oursFirst);
    }

    // The age check takes the shared age of the birth date (modMain); a matching age says nothing.
    void birthDateRewritesADifferentAge() {
        Clock::pin(QDateTime(QDate(2026, 1, 1), QTime(9, 0)));
        // The expected age comes from the same shared function the dialog uses, so the test does
        // not repeat the age rule.
        const QString years = QString::number(modMain::GetAgeInYears(QStringLiteral("12/31/2000")));
        forms::test::ScriptedResponder answers;
        QString age;
        forms::test::whenModalShown([&](QWidget* d) {
            frmWalkInUpdate& w = frmWalkInUpdate::instance();
            w.LoadWalkInPatient(QStringLiteral("W7001"));
            child<OptionalDateEdit>(d, "dtpBirthDate")->setDate(QDate(2000, 12, 31));
            // The new birth date's age differs from the seeded 36, so this first lost focus shows
            // the notice and rewrites txtAge.
            w.dtpBirthDate_LostFocus();
            age = child<QLineEdit>(d, "txtAge")->text();
            // The age now matches, so this second lost focus must add no message; answers is
            // expected to hold exactly one.
            w.dtpBirthDate_LostFocus();
        });
        frmWalkInUpdate::instance().exec();
        QCOMPARE(answers.texts(), QStringList{QStringLiteral("The patient's age will be updated to %1.").arg(years)});
        QCOMPARE(age, years);
    }

    // A database failure in the search is shown once; the window stays with what was typed.
    void closedConnectionKeepsTheWindow() {
        // The arguments are the dialog to run, the box whose text is checked, typing before the
        // connection closes, and the Return that fails against it.
        const auto out = withClosedConnection(
            [] { frmWalkInUpdate::instance().exec(); }, QStringLiteral("txtSearch"),
            [](QWidget* d) { QTest::keyClicks(child<QLineEdit>(d, "txtSearch"), QStringLiteral("zzupdate")); },
            [](QWidget* d) { QTest::keyClick(child<QLineEdit>(d, "txtSearch"), Qt::Key_Return); });
        QVERIFY(out.stillOpen);
        // The box shows the typed lowercase text in uppercase, and the failed search does not
        // clear it.
        QCOMPARE(out.box, QStringLiteral("ZZUPDATE"));
        QCOMPARE(out.messages, 1);
    }
};

// Creates the application object the widgets need and runs every private slot as a test, calling
// init before and cleanup after each one.
QTEST_MAIN(TestWalkInUpdate)
#include "test_walkinupdate.moc"
