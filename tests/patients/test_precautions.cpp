/*
 * Tests the precautions window and the `precautions` helpers. The window reads and writes a
 * visit's precautions text, choosing the out-patient history table only when the ID ends in an
 * upper-case "B". Each test gets a fresh fixture with seeded history rows and an empty trail. It
 * drives the modal window from a `whenModalShown` callback: the first press of `cmdBtn_1` starts
 * editing and the second saves, behind a confirmation and a user/password validation prompt. The
 * tests check the stored text, the message texts and the trail, including when another connection
 * changes the row between this window's read and its save.
 */
#include "common/sessionstate.h"
#include "patients/frmprecautions.h"
#include "patients/frmprecautionsrules.h"
#include "platform/forms/modaltest.h"
#include "support/editrace.h"
#include "support/fixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Reads the stored text through the session's shared connection, binding the ID as a parameter.
// The table name is spliced into the SQL, so callers pass only fixed table names. A NULL column
// reads as an empty string through `QVariant::toString`.
QString stored(const QString& table, const QString& idNum) {
    return session()
        .SharedConnection->scalar(QStringLiteral("SELECT Precautions FROM %1 WHERE IDNum = ?").arg(table), {idNum})
        .toString();
}

// The history rows of the visits the tests read and write: out-patient visits end in "B".
void addHistory(db::Connection& c) {
    // Each row serves a test: "77b" shows that a lower-case b stays in-patient, "250102" holds a
    // NULL text, "250103" gets emptied, "250106" is the contested row, and "250108" is the one
    // refused by a No answer.
    const QList<std::pair<QString, QVariant>> admissions = {
        {QStringLiteral("77b"), QStringLiteral("LOWER B IS IN-PATIENT")},
        {QStringLiteral("250101"), QStringLiteral("ON HOME OXYGEN; NO SEDATIVES")},
        {QStringLiteral("250102"), QVariant()},
        {QStringLiteral("250103"), QStringLiteral("ALLERGIC TO PENICILLIN")},
        {QStringLiteral("250106"), QStringLiteral("FALL RISK")},
        {QStringLiteral("250108"), QStringLiteral("AIRBORNE PRECAUTIONS")}};
    // A default-constructed `QVariant` binds as SQL NULL, which is what gives "250102" its null
    // text.
    for (const auto& [idNum, text] : admissions)
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbpatientHistory (IDNum, Precautions) VALUES (?, ?)"),
                  {idNum, text});
    // This is the only out-patient row, so "310202B" is the one ID whose reads and writes must
    // reach `tbOutpatientHistory`.
    c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutpatientHistory (IDNum, Precautions) VALUES "
                             "('310202B', 'CONTACT PRECAUTIONS')"));
}

// Answers the validation prompt with a user and password (an empty user cancels it).
void answerValidation(const QString& user, const QString& password) {
    // The handler is copied by value because it runs later, when the next modal dialog appears,
    // after this function has returned.
    forms::test::whenModalShown([=](QWidget* w) {
        if (user.isEmpty())
            return;
        QTest::keyClicks(w->findChild<QLineEdit*>(QStringLiteral("txtUserID")), user);
        auto* code = w->findChild<QLineEdit*>(QStringLiteral("txtAccessCode"));
        QTest::keyClicks(code, password);
        // Return in the access-code box submits the prompt.
        QTest::keyClick(code, Qt::Key_Return);
    });
}

// Opens the window for a visit, presses Edit, types the text and presses Save.
void editAndSave(const QString& idNum, const QString& text, const QString& user = QStringLiteral("1002")) {
    frmPrecautions& w = frmPrecautions::instance();
    w.setIDNum(idNum);
    // The handler must be registered before `exec`, because `exec` blocks until the window closes.
    // All input is scripted inside it.
    forms::test::whenModalShown([=](QWidget* d) {
        auto* edit = d->findChild<QPlainTextEdit*>(QStringLiteral("txtPrecautions"));
        // The first press of `cmdBtn_1` switches the window into editing; `noAnswerSavesNothing`
        // shows that the same button then reads "Save".
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdBtn_1")), Qt::LeftButton);
        edit->clear();
        QTest::keyClicks(edit, text);
        // This is registered before the second press because the save opens the validation prompt
        // modally, and the click does not return until that prompt closes.
        answerValidation(user, QStringLiteral("pulmo"));
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdBtn_1")), Qt::LeftButton);
    });
    w.exec();
}

} // namespace

// Qt Test calls `init` before and `cleanup` after every test function, so no test sees another's
// rows or trail.
class TestPrecautions : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;

private Q_SLOTS:
    void init() {
        m_fx = std::make_unique<testsupport::Fixture>();
        m_fx->logIn();
        addHistory(m_fx->db());
        // The trail is cleared after logging in and seeding, so the trail a test compares holds
        // only the lines its own actions wrote.
        m_fx->clearTrail();
    }
    void cleanup() { m_fx.reset(); }

    // Only a final upper-case "B" selects the out-patient table. "77b" and "310202B " (last
    // character a blank) both fall back to the in-patient table.
    void tableByLastCharacter_data() {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("table");
        QTest::newRow("B") << "310202B"
                           << "PATIENT_DATA..tbOutpatientHistory";
        QTest::newRow("b") << "77b"
                           << "PATIENT_DATA..tbpatientHistory";
        QTest::newRow("digits") << "250101"
                                << "PATIENT_DATA..tbpatientHistory";
        QTest::newRow("B then a blank") << "310202B "
                                        << "PATIENT_DATA..tbpatientHistory";
    }

    void tableByLastCharacter() {
        QFETCH(QString, idNum);
        QFETCH(QString, table);
        // The table name must be followed by a space, so a longer table name that merely starts
        // with the expected one would not match.
        QVERIFY(precautions::readStatement(idNum).sql.contains(QStringLiteral(" FROM ") + table + u' '));
        QVERIFY(precautions::writeStatement(idNum).sql.contains(QStringLiteral("UPDATE ") + table + u' '));
    }

    void reads_data() {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("text");
        QTest::newRow("out-patient visit") << "310202B"
                                           << "CONTACT PRECAUTIONS";
        QTest::newRow("lower-case b reads the in-patient table") << "77b"
                                                                 << "LOWER B IS IN-PATIENT";
        QTest::newRow("admission") << "250101"
                                   << "ON HOME OXYGEN; NO SEDATIVES";
        QTest::newRow("null text") << "250102"
                                   << "";
        QTest::newRow("no history row") << "999999"
                                        << "";
    }

    void reads() {
        QFETCH(QString, idNum);
        QFETCH(QString, text);
        // The responder records every message box. A read must raise none, even for a NULL text or
        // an ID with no row.
        forms::test::ScriptedResponder answers;
        QCOMPARE(frmPrecautions::instance().GetPrecaution(idNum), text);
        QVERIFY(answers.prompts().isEmpty());
    }

    void quoteRoundTrip() {
        forms::test::ScriptedResponder answers;
        const QString text = QStringLiteral("O'NEIL'S CHART: NO \"LATEX\"");
        // The apostrophes and double quotes check that the text is bound or escaped on write and
        // comes back unchanged on read.
        editAndSave(QStringLiteral("310202B"), text);
        QCOMPARE(stored(QStringLiteral("PATIENT_DATA..tbOutpatientHistory"), QStringLiteral("310202B")), text);
        QCOMPARE(answers.texts(),
                 (QStringList{QStringLiteral("You are about to save the changes made. Do you want to continue?"),
                              QStringLiteral("Successfully updated precautions for the patient.")}));
        QCOMPARE(answers.last().title, QStringLiteral("Notification"));
        // The trail line takes the form "UPDATE PRECAUTIONS: <text> for ID Number <id> by
        // <user>;". The user is 1002, the default that `editAndSave` passes.
        QCOMPARE(m_fx->trail(),
                 QStringLiteral("UPDATE PRECAUTIONS: ") + text + QStringLiteral(" for ID Number 310202B by 1002;"));
        QCOMPARE(frmPrecautions::instance().GetPrecaution(QStringLiteral("310202B")), text);
    }

    void emptyTextIsStoredEmpty() {
        forms::test::ScriptedResponder answers;
        editAndSave(QStringLiteral("250103"), QString());
        const QVariant v = m_fx->db().scalar(
            QStringLiteral("SELECT Precautions FROM PATIENT_DATA..tbpatientHistory WHERE IDNum = '250103'"));
        // Saving an empty box stores an empty string, not NULL.
        QVERIFY(!v.isNull());
        QCOMPARE(v.toString(), QString());
    }

    void noHistoryRowIsNoSuccess() {
        forms::test::ScriptedResponder answers;
        editAndSave(QStringLiteral("888888"), QStringLiteral("NOTHING TO UPDATE"));
        // Two prompts appear: the confirmation, then the critical error for the missing row. No
        // success message and no trail line follow.
        QCOMPARE(answers.prompts().size(), 2);
        QVERIFY(
            answers.last().text.startsWith(QStringLiteral("There is no patient history record for ID Number 888888")));
        QVERIFY(answers.last().text.endsWith(QStringLiteral("\r\n\r\nPlease notify the IT department.")));
        QCOMPARE(answers.last().icon, forms::Icon::Critical);
        QVERIFY(!answers.texts().contains(QStringLiteral("Successfully updated precautions for the patient.")));
        QCOMPARE(m_fx->trail(), QString());
    }

    void refusedValidationKeepsEditing() {
        forms::test::ScriptedResponder answers;
        const QString before = stored(QStringLiteral("PATIENT_DATA..tbpatientHistory"), QStringLiteral("250106"));
        // An empty user leaves the validation prompt unanswered. The row keeps its earlier text
        // and only the confirmation appears.
        editAndSave(QStringLiteral("250106"), QStringLiteral("CHANGED"), QString());
        QCOMPARE(stored(QStringLiteral("PATIENT_DATA..tbpatientHistory"), QStringLiteral("250106")), before);
        QCOMPARE(answers.texts(),
                 QStringList{QStringLiteral("You are about to save the changes made. Do you want to continue?")});
    }

    // The station log row: the server's time and the workstation's name as the server reports it.
    void stationLogAddsOneRow() {
        // The arguments are the ID, the remarks, the user and the station ID. The test then reads
        // the single log row back.
        frmPrecautions::instance().SaveLog(QStringLiteral("250101"), QStringLiteral("PRECAUTIONS REVIEWED"),
                                           QStringLiteral("1001"), QStringLiteral("2F"));
        const db::Recordset rs = m_fx->db().open(QStringLiteral("SELECT * FROM STATION..tbStationLogs"));
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.text(QStringLiteral("Idnum")), QStringLiteral("250101"));
        QCOMPARE(rs.text(QStringLiteral("Remarks")), QStringLiteral("PRECAUTIONS REVIEWED"));
        QCOMPARE(rs.text(QStringLiteral("StationID")), QStringLiteral("2F"));
        // Only the date prefix of `Transdate` is compared, so the time of day does not matter.
        QVERIFY(rs.text(QStringLiteral("Transdate")).startsWith(QStringLiteral("2026-03-16")));
        QVERIFY(!rs.text(QStringLiteral("Hostname")).isEmpty());
    }

    // The precautions changed at another workstation after this window read them: this window's save is
    // refused with the words that another workstation changed them; the other's text stays, nothing of
    // this one is written (no trail line either), and the window keeps what was typed.
    void changedAtAnotherWorkstation() {
        forms::test::ScriptedResponder answers;
        const QString idNum = QStringLiteral("250106");
        frmPrecautions& w = frmPrecautions::instance();
        w.setIDNum(idNum);
        QString kept;
        bool stayed = false;
        forms::test::whenModalShown([&](QWidget* d) {
            auto* edit = d->findChild<QPlainTextEdit*>(QStringLiteral("txtPrecautions"));
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdBtn_1")), Qt::LeftButton);
            edit->clear();
            QTest::keyClicks(edit, QStringLiteral("MINE"));
            // `openAnother` supplies a second connection, so the change comes from a separate
            // session after the window has read the row and before it saves.
            m_fx->openAnother()->execute(
                QStringLiteral("UPDATE PATIENT_DATA..tbpatientHistory SET Precautions = 'THEIRS' WHERE IDNum = ?"),
                {idNum});
            answerValidation(QStringLiteral("1002"), QStringLiteral("pulmo"));
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdBtn_1")), Qt::LeftButton);
            // The dialog's state is captured inside the callback, because once `exec` returns the
            // dialog has closed and the typed text is gone.
            stayed = d->isVisible();
            kept = edit->toPlainText();
        });
        w.exec();
        // Message 0 is the save confirmation, so the refusal is message 1.
        QCOMPARE(answers.texts().value(1),
                 QStringLiteral("Another workstation changed these precautions after this window read them. Nothing "
                                "was saved, and what you typed is still on the screen: close the window and open it "
                                "again to see them as they are stored now."));
        QVERIFY(stayed);
        QCOMPARE(kept, QStringLiteral("MINE"));
        QCOMPARE(stored(QStringLiteral("PATIENT_DATA..tbpatientHistory"), idNum), QStringLiteral("THEIRS"));
        QCOMPARE(m_fx->trail(), QString());
    }

    // The same visit's precautions edited at two workstations at the same moment, each having read them: this
    // window's save with the other's set going at each of its statements, and pressed at each statement of
    // the other's begun first. Exactly one is saved, the other told; the row holds that one's text alone.
    void editedAtTwoWorkstations_data() {
        // `oursFirst` picks whether this window's statements are the ones the other side's are
        // interleaved with, or the reverse.
        QTest::addColumn<bool>("oursFirst");
        QTest::newRow("the other set going at the window's statements") << true;
        QTest::newRow("the window pressed at the other's statements") << false;
    }
    void editedAtTwoWorkstations() {
        QFETCH(bool, oursFirst);
        const QString idNum = QStringLiteral("250106");
        // The race gets a callback that reruns `init`, which rebuilds the fixture together with
        // its seed rows and an empty trail.
        testsupport::EditRace race = testsupport::raceOn(m_fx, [this] { init(); });
        // After each play the race compares this snapshot of the stored text and the trail.
        race.tables = [this, idNum] {
            return QStringList{stored(QStringLiteral("PATIENT_DATA..tbpatientHistory"), idNum), m_fx->trail()};
        };
        // The other workstation reads first and returns a writer bound to that read, mirroring a
        // user who opened the row before editing. It reports success only for `Written::Saved`.
        race.theirs = [idNum] {
            const QString read = precautions::read(idNum);
            return [idNum, read](db::Connection& o) {
                return precautions::write(o, idNum, QStringLiteral("THEIRS"), read) == precautions::Written::Saved;
            };
        };
        race.ours = [idNum](const std::function<void()>& meanwhile) {
            forms::test::ScriptedResponder answers;
            frmPrecautions& w = frmPrecautions::instance();
            w.setIDNum(idNum);
            forms::test::whenModalShown([&](QWidget* d) {
                auto* edit = d->findChild<QPlainTextEdit*>(QStringLiteral("txtPrecautions"));
                QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdBtn_1")), Qt::LeftButton);
                edit->clear();
                QTest::keyClicks(edit, QStringLiteral("MINE"));
                answerValidation(QStringLiteral("1002"), QStringLiteral("pulmo"));
                // `meanwhile` runs after the text is typed and the validation answer is queued,
                // but before Save is pressed, so the other side's steps fall between this window's
                // read and its write.
                meanwhile();
                QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdBtn_1")), Qt::LeftButton);
            });
            w.exec();
            // Dropping the confirmation leaves only the outcome message, which is compared with
            // `race.saved` or `race.refused`.
            return answers.texts().mid(1);
        };
        race.saved = QStringList{QStringLiteral("Successfully updated precautions for the patient.")};
        race.refused = QStringList{precautions::changedElsewhereText()};
        testsupport::playEditRace(race, oursFirst);
    }

    void noAnswerSavesNothing() {
        forms::test::ScriptedResponder answers;
        // Answering No to the confirmation keeps the window in editing, with the caption still
        // "Save", and leaves the row untouched.
        answers.answer(forms::Answer::No);
        const QString before = stored(QStringLiteral("PATIENT_DATA..tbpatientHistory"), QStringLiteral("250108"));
        frmPrecautions& w = frmPrecautions::instance();
        w.setIDNum(QStringLiteral("250108"));
        QString caption;
        forms::test::whenModalShown([&](QWidget* d) {
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdBtn_1")), Qt::LeftButton);
            QTest::keyClicks(d->findChild<QPlainTextEdit*>(QStringLiteral("txtPrecautions")), QStringLiteral("X"));
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdBtn_1")), Qt::LeftButton);
            caption = d->findChild<QPushButton*>(QStringLiteral("cmdBtn_1"))->text();
        });
        w.exec();
        QCOMPARE(caption, QStringLiteral("Save"));
        QCOMPARE(stored(QStringLiteral("PATIENT_DATA..tbpatientHistory"), QStringLiteral("250108")), before);
    }
};

QTEST_MAIN(TestPrecautions)
#include "test_precautions.moc"
