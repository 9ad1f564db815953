// The approval prompts take a user's password as the log-in does, and under the log-in's rule: every wrong
// try is kept in the log-in log (the user ID as typed, the prompt it was typed at, this workstation), a right
// one after wrong ones too, and the next try of that user ID waits what the wrong tries of the last hour call
// for, wherever they were made: at the log-in, at any prompt, at any workstation. A refusal says the
// prompt's one message, whether the password was wrong or the user works elsewhere.

#include "common/frmdeletepassword.h"
#include "common/frmpasscode.h"
#include "common/frmtransaction_uservalidation.h"
#include "common/sessionstate.h"
#include "hospitaldb/demodata.h"
#include "patients/frmprecautions.h"
#include "platform/forms/clock.h"
#include "platform/forms/modaltest.h"
#include "suite/currentuser.h"
#include "support/fixture.h"
#include "support/waitclock.h"

#include <QDate>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QTest>

using forms::test::ScriptedResponder;
using forms::test::whenModalShown;
using testsupport::waitclock::Entered;
using testsupport::waitclock::enterAt;
using testsupport::waitclock::servedTheWait;
using testsupport::waitclock::testClock;

namespace {

const QString kRight = QStringLiteral("pulmo");
const QString kWrong = QStringLiteral("guess");
const QString kAccessCode = QStringLiteral("Access Code Entry");
const QString kPassCode = QStringLiteral("PassCode");
const QString kVerification = QStringLiteral("Password Verification");

QString shown(qint64 ms) {
    return QString::number(ms) + QStringLiteral(" ms");
}

} // namespace

class TestApprovalTries : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    db::Connection& c() { return m_fx->db(); }

    QStringList tryRows() { return testsupport::waitclock::tryRows(c()); }
    static QString wrongRow(const QString& user, const QString& door) {
        return testsupport::waitclock::wrongTryRow(user, door);
    }
    static QString rightRow(const QString& user, const QString& door, int wrongBefore) {
        return testsupport::waitclock::rightTryRow(user, door, wrongBefore);
    }

private Q_SLOTS:
    void init() {
        m_fx = std::make_unique<testsupport::Fixture>();
        m_fx->logIn(QStringLiteral("1001"));
        // The waits are real time.
        Clock::unpin();
        // 1006 knows a password but works only for the nursing station.
        hospitaldb::addUser(c(), QStringLiteral("1006"), QStringLiteral("VILLA"), QStringLiteral("NOEL"),
                            QStringLiteral("RAMOS"), kRight, {QStringLiteral("29")}, {});
        c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbpatientHistory (IDNum, Precautions) VALUES (?, ?)"),
                    {QStringLiteral("250101"), QStringLiteral("ON HOME OXYGEN")});
        m_fx->clearTrail();
    }
    void cleanup() { m_fx.reset(); }

    // Logged in as 1001, the precautions save asks for 1002's password: two wrong ones and then the right
    // one. Each wrong one is refused with the prompt's message and kept; the second is answered a second
    // after the first, the right one two seconds after the second, and kept as well; then the save is 1002's.
    void precautionsSaveSlowedAndKept() {
        ScriptedResponder answers;
        QList<Entered> tries;
        frmPrecautions& w = frmPrecautions::instance();
        w.setIDNum(QStringLiteral("250101"));
        whenModalShown([&](QWidget* d) {
            auto* edit = d->findChild<QPlainTextEdit*>(QStringLiteral("txtPrecautions"));
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdBtn_1")), Qt::LeftButton);
            edit->clear();
            QTest::keyClicks(edit, QStringLiteral("NO SEDATIVES"));
            whenModalShown([&](QWidget* prompt) {
                tries << enterAt(prompt, QStringLiteral("1002"), QStringLiteral("txtAccessCode"), kWrong);
                tries << enterAt(prompt, QStringLiteral("1002"), QStringLiteral("txtAccessCode"), kWrong);
                tries << enterAt(prompt, QStringLiteral("1002"), QStringLiteral("txtAccessCode"), kRight);
            });
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdBtn_1")), Qt::LeftButton);
        });
        w.exec();
        QCOMPARE(tries.size(), 3);
        QVERIFY(tries[0].stayedOpen && tries[1].stayedOpen && !tries[2].stayedOpen);
        QVERIFY2(servedTheWait(1000, tries[1].endedAt - tries[0].startedAt, tries[1].ms),
                 qPrintable(shown(tries[1].endedAt - tries[0].startedAt)));
        QVERIFY2(servedTheWait(2000, tries[2].endedAt - tries[1].startedAt, tries[2].ms),
                 qPrintable(shown(tries[2].endedAt - tries[1].startedAt)));
        const QString refusal = QStringLiteral("Unauthorized User for this department");
        QCOMPARE(answers.texts(),
                 (QStringList{QStringLiteral("You are about to save the changes made. Do you want to continue?"),
                              refusal, refusal, QStringLiteral("Successfully updated precautions for the patient.")}));
        QCOMPARE(tryRows(), (QStringList{wrongRow(QStringLiteral("1002"), kAccessCode),
                                         wrongRow(QStringLiteral("1002"), kAccessCode),
                                         rightRow(QStringLiteral("1002"), kAccessCode, 2)}));
        QCOMPARE(m_fx->trail(), QStringLiteral("UPDATE PRECAUTIONS: NO SEDATIVES for ID Number 250101 by 1002;"));
        QCOMPARE(c().scalar(QStringLiteral("SELECT Precautions FROM PATIENT_DATA..tbpatientHistory WHERE IDNum = ?"),
                            {QStringLiteral("250101")})
                     .toString(),
                 QStringLiteral("NO SEDATIVES"));
        // The User Log lists the tries among the user's rows of the day, each saying where it was made.
        const QString day = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
        QStringList listed;
        const db::Recordset logs = c().call(QStringLiteral("Clinical_area..LoadUserLogs"),
                                            {day, day, QStringLiteral("PA"), QStringLiteral("1002")});
        for (const QVariantList& row : logs.rows())
            listed << row.value(1).toString();
        const QString at = QStringLiteral("Workstation: ") + QSysInfo::machineHostName();
        QCOMPARE(listed.filter(QStringLiteral("Password")),
                 (QStringList{QStringLiteral("Wrong Password: Wrong password at Access Code Entry; ") + at,
                              QStringLiteral("Wrong Password: Wrong password at Access Code Entry; ") + at,
                              QStringLiteral("Right Password: Right password at Access Code Entry after 2 wrong; ") + at}));
    }

    // One count for every door: a wrong log-in try of a user ID makes the prompt's next try of it wait a
    // second; a wrong try at the prompt makes the log-in's next try wait two. Each row names its door.
    void oneCountAtEveryDoor_data() {
        QTest::addColumn<QString>("door");
        QTest::addColumn<QString>("user");
        QTest::newRow("user validation") << kAccessCode << "1002";
        QTest::newRow("department access") << kPassCode << "1003";
        QTest::newRow("password verification") << kVerification << "1002";
    }
    void oneCountAtEveryDoor() {
        QFETCH(QString, door);
        QFETCH(QString, user);
        ScriptedResponder answers;
        Tavrin_User::clsCurrentUser other;
        other.setPasswordDeptcode(QStringLiteral("PA"));
        const qint64 loggedInWrongAt = testClock().elapsed();
        QVERIFY(!other.login(user, kWrong));
        QList<Entered> tries;
        const char* passwordBox = door == kVerification ? "txtPassword" : "txtAccessCode";
        const auto act = [&](QWidget* prompt) {
            tries << enterAt(prompt, user, passwordBox, kWrong);
            if (prompt->isVisible())
                QTest::keyClick(prompt->findChild<QLineEdit*>(QString::fromLatin1(passwordBox)), Qt::Key_Escape);
        };
        if (door == kPassCode) {
            frmPassCode::instance().open();
            act(&frmPassCode::instance());
        } else if (door == kAccessCode) {
            whenModalShown(act);
            frmTransaction_UserValidation::instance().exec();
        } else {
            whenModalShown(act);
            frmDeletePassword::instance().exec();
        }
        QCOMPARE(tries.size(), 1);
        QVERIFY(tries[0].stayedOpen);
        QVERIFY2(servedTheWait(1000, tries[0].endedAt - loggedInWrongAt, tries[0].ms),
                 qPrintable(shown(tries[0].endedAt - loggedInWrongAt)));
        QElapsedTimer took;
        took.start();
        QVERIFY(other.login(user, kRight));
        const qint64 rightAt = testClock().elapsed();
        QVERIFY2(servedTheWait(2000, rightAt - tries[0].startedAt, took.elapsed()),
                 qPrintable(shown(rightAt - tries[0].startedAt)));
        QCOMPARE(tryRows(), (QStringList{wrongRow(user, QString()), wrongRow(user, door), rightRow(user, QString(), 2)}));
    }

    // A user of another department is told what a wrong password is told, whether the password was right
    // or not, and both tries are kept and slowed alike: no prompt tells a right password from a wrong one
    // of a user it does not accept.
    void anotherDepartmentToldAsAWrongPassword_data() {
        QTest::addColumn<QString>("door");
        QTest::addColumn<QString>("words");
        QTest::newRow("user validation") << kAccessCode << "Unauthorized User for this department";
        QTest::newRow("password verification") << kVerification << "Password not valid!";
    }
    void anotherDepartmentToldAsAWrongPassword() {
        QFETCH(QString, door);
        QFETCH(QString, words);
        ScriptedResponder answers;
        QList<Entered> tries;
        const char* passwordBox = door == kVerification ? "txtPassword" : "txtAccessCode";
        whenModalShown([&](QWidget* prompt) {
            tries << enterAt(prompt, QStringLiteral("1006"), passwordBox, kRight);
            tries << enterAt(prompt, QStringLiteral("1006"), passwordBox, kWrong);
            QTest::keyClick(prompt->findChild<QLineEdit*>(QString::fromLatin1(passwordBox)), Qt::Key_Escape);
        });
        if (door == kAccessCode)
            frmTransaction_UserValidation::instance().exec();
        else
            frmDeletePassword::instance().exec();
        QCOMPARE(answers.texts(), (QStringList{words, words}));
        QVERIFY(session().ValidatedUserID.isEmpty());
        QVERIFY(!frmDeletePassword::instance().OKProceed());
        QCOMPARE(tries.size(), 2);
        QVERIFY2(servedTheWait(1000, tries[1].endedAt - tries[0].startedAt, tries[1].ms),
                 qPrintable(shown(tries[1].endedAt - tries[0].startedAt)));
        QCOMPARE(tryRows(), (QStringList{wrongRow(QStringLiteral("1006"), door), wrongRow(QStringLiteral("1006"), door)}));
    }

    // The user-ID box of the log-in and of every prompt takes as long an ID as the user records hold, typed
    // or pasted: a character typed past it, or a longer text pasted, is refused whole and said, and the box
    // keeps what it held; nothing is cut.
    void userIdBoxTakesTheRecordsLength_data() {
        QTest::addColumn<QString>("door");
        QTest::newRow("log-in") << "Log In";
        QTest::newRow("user validation") << kAccessCode;
        QTest::newRow("department access") << kPassCode;
        QTest::newRow("password verification") << kVerification;
    }
    void userIdBoxTakesTheRecordsLength() {
        QFETCH(QString, door);
        ScriptedResponder answers;
        const QString longest = QStringLiteral("ABCDEFGHIJ0123456789");
        QString heldTyped, heldPasted, said;
        const auto act = [&](QWidget* prompt) {
            auto* box = prompt->findChild<QLineEdit*>(QStringLiteral("txtUserID"));
            auto* message = prompt->findChild<QLabel*>(QStringLiteral("lblMessage"));
            box->setFocus();
            QTest::keyClicks(box, longest + u'X');
            heldTyped = box->text();
            box->clear();
            QGuiApplication::clipboard()->setText(longest + QStringLiteral("KLMNOPQRST"));
            QTest::keySequence(box, QKeySequence::Paste);
            heldPasted = box->text();
            said = (message ? QStringList{message->text()} : answers.texts()).join(u'|');
            QTest::keyClick(box, Qt::Key_Escape);
        };
        if (door == kPassCode) {
            frmPassCode::instance().open();
            act(&frmPassCode::instance());
        } else {
            whenModalShown(act);
            if (door == kAccessCode)
                frmTransaction_UserValidation::instance().exec();
            else if (door == kVerification)
                frmDeletePassword::instance().exec();
            else
                Tavrin_User::clsCurrentUser().showmain();
        }
        QCOMPARE(heldTyped, longest);
        QCOMPARE(heldPasted, QString());
        QVERIFY2(said.contains(QStringLiteral("takes up to 20 characters")), qPrintable(said));
        QCOMPARE(tryRows(), QStringList());
    }
};

QTEST_MAIN(TestApprovalTries)
#include "test_approvaltries.moc"
