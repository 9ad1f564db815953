// Result cancellation, driven through its widgets: a retrieval and a cancellation in one transaction; the
// cancellation acting on the request that was retrieved (an edited number clears the retrieval), refusing
// an incomplete retrieval and starting every retrieval without a reason; the refusals; the validation; a
// request revoked meanwhile; a closed connection.

#include "support/lengthrows.h"
#include "support/waitclock.h"
#include "platform/forms/modaltest.h"
#include "results/windows.h"
#include "resultsfixture.h"

#include <QClipboard>
#include <QPushButton>
#include <optional>

using forms::test::ScriptedResponder;
using forms::test::whenModalShown;
using namespace resultstest;

namespace {

const QString kQuestion = QStringLiteral("Proceed on Result Cancellation?");

void retrieve(QWidget* w, const QString& number) {
    auto* box = child<QLineEdit>(w, "txtTransNum");
    box->clear();
    box->setFocus();
    QTest::keyClicks(box, number);
    QTest::keyClick(box, Qt::Key_Return);
}

void typeReason(QWidget* w, const QString& reason) {
    auto* box = child<QLineEdit>(w, "txtReason");
    box->setFocus();
    QTest::keyClicks(box, reason);
}

void confirm(QWidget* w) {
    QTest::mouseClick(child<QPushButton>(w, "btnSave"), Qt::LeftButton);
}

QStringList shown(QWidget* w) {
    return {text(w, "txtHospNum"), text(w, "txtRefNum"), text(w, "txtPatientName"), text(w, "txtExamName")};
}

void withCancellation(const std::function<void(QWidget*)>& act) {
    whenModalShown([act](QWidget* w) {
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w, forms::test::windowWaitMs()));
        act(w);
    });
    openers::resultCancellation().show();
}

} // namespace

class TestCancelResult : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    db::Connection& c() { return m_fx->db(); }

    QString status(qint64 request) { return requestStatus(c(), request); }
    int cancellations() {
        return count(c(), QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoCancelledResults"));
    }
    int headers() { return count(c(), QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoResult")); }

private Q_SLOTS:
    void init() {
        m_fx = sectionSession();
        addRequest(c(), {.number = 9004, .hospNum = "H3", .idNum = "4003", .status = "W", .refNum = "C103PA"});
        addRequest(c(), {.number = 9005, .hospNum = "H1", .idNum = "4001", .status = "W", .refNum = "C104PA"});
        addStoredResult(c(), 9004, sampleValues(), QString());
        addStoredResult(c(), 9005, sampleValues(), QString());
        results::provideWindows();
        m_fx->clearTrail();
    }
    void cleanup() { m_fx.reset(); }

    // One transaction records the cancellation, deletes the stored result, sets the request back to 'X'
    // and writes the audit row; the window says so and closes.
    void retrieveAndCancel() {
        ScriptedResponder r;
        QStringList retrieved;
        bool reasonOpen = false;
        bool closed = false;
        withCancellation([&](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Cancel Result"));
            QVERIFY(!child<QLineEdit>(w, "txtReason")->isEnabled());
            retrieve(w, "9004");
            retrieved = shown(w);
            reasonOpen = child<QLineEdit>(w, "txtReason")->isEnabled() && child<QLineEdit>(w, "txtReason")->hasFocus();
            typeReason(w, "WRONG SAMPLE");
            confirm(w);
            closed = !w->isVisible();
        });
        QCOMPARE(retrieved, (QStringList{"H3", "C103PA", "SANTOS, PEDRO REYES", "ARTERIAL BLOOD GAS (ABG)"}));
        QVERIFY(reasonOpen);
        QCOMPARE(r.texts(), (QStringList{kQuestion, "Result Successfully Deleted!"}));
        QCOMPARE(r.prompts().first().icon, forms::Icon::Question);
        QCOMPARE(r.prompts().first().defaultAnswer, std::optional<forms::Answer>(forms::Answer::No));
        QCOMPARE(r.last().title, QStringLiteral("Message"));
        QVERIFY(closed);
        const db::Recordset row = c().open(QStringLiteral("SELECT * FROM CLINICAL_AREA..tbPulmoCancelledResults"));
        QCOMPARE(row.recordCount(), 1);
        QStringList record;
        for (const char* f : {"Hospnum", "Idnum", "PatientName", "RequestNum", "RevenueID", "ItemCode", "Itemname",
                              "CancelledBy", "CancelledDate", "ReasonOfCancellation"})
            record << row.text(QString::fromLatin1(f));
        QCOMPARE(record, (QStringList{"H3", "4003", "SANTOS, PEDRO REYES", "9004", "PA", "PA001",
                                      "ARTERIAL BLOOD GAS (ABG)", "1001", "2026-03-16 10:00:00", "WRONG SAMPLE"}));
        QCOMPARE(status(9004), QStringLiteral("X"));
        QCOMPARE(
            count(c(), QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = 9004")), 0);
        QCOMPARE(count(c(), QStringLiteral(
                                "SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoResultEntry WHERE RequestNum = 9004")),
                 0);
        QCOMPARE(status(9005), QStringLiteral("W"));
        QCOMPARE(auditRows(c()),
                 QStringList{"Cancel Result : SANTOS, PEDRO REYES( ARTERIAL BLOOD GAS (ABG) - 9004 ) "});
        QVERIFY(m_fx->trail().isEmpty());
    }

    // A request left marked resulted with no saved result (as Print Only once left a new one) is found and
    // its marking cancelled: it awaits its result again, its nurse row too, and the cancellation is recorded.
    void resultedRequestWithoutResultCancelled() {
        addRequest(c(), {.number = 9006, .hospNum = "H1", .idNum = "4001", .status = "W", .refNum = "C105PA"});
        ScriptedResponder r;
        QStringList retrieved;
        withCancellation([&](QWidget* w) {
            retrieve(w, "9006");
            retrieved = shown(w);
            typeReason(w, "PRINTED WITHOUT A RESULT");
            confirm(w);
        });
        QCOMPARE(retrieved, (QStringList{"H1", "C105PA", "DELA CRUZ, JUAN SANTOS", "ARTERIAL BLOOD GAS (ABG)"}));
        QCOMPARE(r.texts(), (QStringList{kQuestion, "Result Successfully Deleted!"}));
        QCOMPARE(status(9006), QStringLiteral("X"));
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT RecordStatus FROM STATION..tbNurseLogBook WHERE RequestNum = '9006'"))
                .toString(),
            QStringLiteral("X"));
        QCOMPARE(cancellations(), 1);
        QCOMPARE(headers(), 2);
        QCOMPARE(status(9004), QStringLiteral("W"));
    }

    // The nurse's rows of the request follow it back: the communication-file and log-book rows its result
    // marked resulted are processed again, without the result's date and user, so the nursing station sees
    // the request awaiting its result as the section does; the rows of another request keep their result.
    // A request charged under a receipt has no nurse request number: its log-book row, filed under the
    // request's own number, follows it back too.
    void nurseRowsAwaitResultAgain_data() {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<bool>("receipt");
        QTest::newRow("in-patient") << qint64(9004) << false;
        QTest::newRow("out-patient") << qint64(9006) << false;
        QTest::newRow("in-patient under a receipt") << qint64(9004) << true;
    }
    void nurseRowsAwaitResultAgain() {
        QFETCH(qint64, number);
        QFETCH(bool, receipt);
        if (receipt)
            c().execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET NurseRequestNum = '', RefNum = "
                                       "'OR-5570' WHERE RequestNum = ?"),
                        {number});
        if (number == 9006) {
            addRequest(c(), {.number = 9006,
                             .hospNum = "H2",
                             .idNum = "7001B",
                             .status = "W",
                             .patientType = "O",
                             .refNum = "C105PA"});
            addStoredResult(c(), 9006, sampleValues(), QString());
        }
        // As the result saves left them.
        c().execute(QStringLiteral("UPDATE STATION..tbNurseLogBook SET resultdate = '2026-03-16 09:15:00', "
                                   "resultby = '1002' WHERE RecordStatus = 'W'"));
        for (const qint64 request : receipt ? QList<qint64>{9005} : QList<qint64>{number, 9005})
            c().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (IdNum, HospNum, PatientType, "
                                       "DepartmentID, RevenueID, ItemID, RequestNum, referencenum, RecordStatus) "
                                       "SELECT IDNum, HospNum, PatientType, 'PA', 'PA', ItemID, NurseRequestNum, "
                                       "RefNum, 'W' FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?"),
                        {request});
        ScriptedResponder r;
        withCancellation([&](QWidget* w) {
            retrieve(w, QString::number(number));
            typeReason(w, "WRONG SAMPLE");
            confirm(w);
        });
        QCOMPARE(r.texts(), (QStringList{kQuestion, "Result Successfully Deleted!"}));
        QCOMPARE(status(number), QStringLiteral("X"));
        const QString cancelled = QString::number(number);
        QCOMPARE(rows(c(), QStringLiteral("SELECT RequestNum, RecordStatus FROM STATION..tbNurseCommunicationFile "
                                          "ORDER BY CommID")),
                 (receipt ? QStringList{"9005|W"} : QStringList{cancelled + "|X", "9005|W"}));
        QStringList book{"9004|W|2026-03-16 09:15:00|1002", "9005|W|2026-03-16 09:15:00|1002"};
        if (number == 9004)
            book[0] = "9004|X|NULL|NULL";
        else
            book << "9006|X|NULL|NULL";
        QCOMPARE(rows(c(), QStringLiteral("SELECT RequestNum, RecordStatus, resultdate, resultby FROM "
                                          "STATION..tbNurseLogBook ORDER BY LogBookID")),
                 book);
    }

    // The cancellation acts on what was retrieved: a number changed after the retrieval clears it (and
    // the reason), so nothing is cancelled until the new number is retrieved; every retrieval starts
    // without a reason.
    void editedNumberAfterRetrieve() {
        ScriptedResponder r;
        QStringList afterEdit;
        bool reasonLocked = false;
        QString reasonAfterRetrieve = QStringLiteral("x");
        withCancellation([&](QWidget* w) {
            retrieve(w, "9004");
            typeReason(w, "WRONG SAMPLE");
            auto* box = child<QLineEdit>(w, "txtTransNum");
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClicks(box, "5");
            afterEdit = shown(w);
            reasonLocked = !child<QLineEdit>(w, "txtReason")->isEnabled();
            confirm(w);
            retrieve(w, "9005");
            reasonAfterRetrieve = text(w, "txtReason");
            typeReason(w, "DOUBLE ENTRY");
            confirm(w);
        });
        QCOMPARE(afterEdit, (QStringList{"", "", "", ""}));
        QVERIFY(reasonLocked);
        QVERIFY(reasonAfterRetrieve.isEmpty());
        QCOMPARE(r.texts(), (QStringList{"Incomplete Data. Enter correct transaction number.", kQuestion,
                                         "Result Successfully Deleted!"}));
        QCOMPARE(status(9004), QStringLiteral("W"));
        QCOMPARE(status(9005), QStringLiteral("X"));
        QCOMPARE(c().scalar(QStringLiteral("SELECT RequestNum || ' ' || ReasonOfCancellation FROM "
                                           "CLINICAL_AREA..tbPulmoCancelledResults"))
                     .toString(),
                 QStringLiteral("9005 DOUBLE ENTRY"));
    }

    // The reason box takes a hundred characters: a paste or a key past them is refused as it comes, in words
    // that say what was not taken, and the cancellation stores the reason as the box held it.
    void reasonTakesNoMoreThanItsLength_data() {
        testsupport::addPastTheLengthRows(QStringLiteral("Reason Of Cancellation"), 100);
    }
    void reasonTakesNoMoreThanItsLength() {
        QFETCH(QString, pasted);
        QFETCH(QString, keys);
        QFETCH(QStringList, said);
        QString reason = QStringLiteral("SAMPLE CLOTTED BEFORE ANALYSIS; REPEAT DRAW ORDERED BY DR. SANTOS");
        reason += QString(100 - reason.size(), u'.');
        ScriptedResponder r;
        QStringList refusals;
        QString held;
        withCancellation([&](QWidget* w) {
            retrieve(w, "9004");
            typeReason(w, reason);
            auto* box = child<QLineEdit>(w, "txtReason");
            r.clear();
            if (!pasted.isEmpty()) {
                QGuiApplication::clipboard()->setText(pasted);
                box->paste();
            }
            QTest::keyClicks(box, keys);
            refusals = r.texts();
            held = box->text();
            r.clear();
            confirm(w);
        });
        QCOMPARE(held.size(), reason.size());
        QCOMPARE(held, reason);
        QCOMPARE(refusals, said);
        QCOMPARE(r.texts(), (QStringList{kQuestion, "Result Successfully Deleted!"}));
        QCOMPARE(c().scalar(QStringLiteral("SELECT ReasonOfCancellation FROM CLINICAL_AREA..tbPulmoCancelledResults "
                                           "WHERE RequestNum = 9004"))
                     .toString(),
                 reason);
        QCOMPARE(status(9004), QStringLiteral("X"));
    }

    void refusals_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("closes");
        QTest::newRow("no number") << ""
                                   << ""
                                   << QStringList{"Enter Transaction Number.",
                                                  "Incomplete Data. Enter correct transaction number."}
                                   << false;
        QTest::newRow("no stored result")
            << "9001"
            << "" << QStringList{"No Data Found.", "Incomplete Data. Enter correct transaction number."} << false;
        QTest::newRow("no charge-slip reference")
            << "NOREF"
            << "" << QStringList{"Incomplete Data. Enter correct transaction number."} << false;
        QTest::newRow("no reason") << "9004"
                                   << "   " << QStringList{"Reason to Cancel is Empty!"} << false;
        QTest::newRow("answered No") << "9004"
                                     << "WRONG SAMPLE" << QStringList{kQuestion} << true;
    }
    void refusals() {
        QFETCH(QString, number);
        QFETCH(QString, reason);
        QFETCH(QStringList, messages);
        QFETCH(bool, closes);
        c().execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RefNum = '' WHERE RequestNum = 9005"));
        const QString typed = number == u"NOREF" ? QStringLiteral("9005") : number;
        ScriptedResponder r;
        bool closed = false;
        bool reasonLocked = false;
        withCancellation([&](QWidget* w) {
            if (typed.isEmpty())
                QTest::mouseClick(child<QPushButton>(w, "cmdRetrieve"), Qt::LeftButton);
            else
                retrieve(w, typed);
            reasonLocked = !child<QLineEdit>(w, "txtReason")->isEnabled();
            if (!reason.isEmpty())
                typeReason(w, reason);
            if (closes)
                r.answer(forms::Answer::No);
            confirm(w);
            closed = !w->isVisible();
        });
        QCOMPARE(r.texts(), messages);
        QCOMPARE(closed, closes);
        QCOMPARE(reasonLocked, reason.isEmpty());
        QCOMPARE(cancellations(), 0);
        QCOMPARE(headers(), 2);
        QVERIFY(auditRows(c()).isEmpty());
    }

    // With the validation on, the approver cancels; a refused validation writes nothing and keeps the
    // window. The prompt is one door with the log-in: after a wrong log-in of the approver elsewhere, a
    // wrong password at the prompt waits a second and is kept, the right one waits two and is kept too.
    void validation_data() {
        QTest::addColumn<bool>("approved");
        QTest::newRow("approved") << true;
        QTest::newRow("refused") << false;
    }
    void validation() {
        QFETCH(bool, approved);
        settingsForWriting().IsAllowValidate = true;
        ScriptedResponder r;
        bool stayed = false;
        std::optional<testsupport::waitclock::DoorWalk> walk;
        if (approved)
            walk.emplace(QStringLiteral("1002"));
        withCancellation([&](QWidget* w) {
            retrieve(w, "9004");
            typeReason(w, "WRONG SAMPLE");
            whenModalShown([&](QWidget* v) {
                if (walk)
                    walk->atPrompt(v, QStringLiteral("txtAccessCode"));
            });
            confirm(w);
            stayed = w->isVisible();
        });
        QCOMPARE(stayed, !approved);
        QCOMPARE(cancellations(), approved ? 1 : 0);
        if (approved) {
            const QString fault = walk->fault(c(), QStringLiteral("Access Code Entry"));
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            QCOMPARE(
                c().scalar(QStringLiteral("SELECT CancelledBy FROM CLINICAL_AREA..tbPulmoCancelledResults")).toString(),
                QStringLiteral("1002"));
            QCOMPARE(c().scalar(QStringLiteral("SELECT EmployeeID FROM CLINICAL_AREA..tbPulmoUserLogs")).toString(),
                     QStringLiteral("1002"));
        }
    }

    // A request revoked after its result was retrieved is not set back to 'X': the window says so and
    // nothing is written.
    void requestRevokedMeanwhile() {
        ScriptedResponder r;
        bool stayed = false;
        withCancellation([&](QWidget* w) {
            retrieve(w, "9004");
            typeReason(w, "WRONG SAMPLE");
            c().execute(
                QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'R' WHERE RequestNum = 9004"));
            confirm(w);
            stayed = w->isVisible();
        });
        QCOMPARE(r.texts().size(), 2);
        QVERIFY(r.texts().at(1).startsWith(QStringLiteral("This result can no longer be cancelled")));
        QVERIFY(stayed);
        QCOMPARE(status(9004), QStringLiteral("R"));
        QCOMPARE(cancellations(), 0);
        QCOMPARE(headers(), 2);
        QVERIFY(auditRows(c()).isEmpty());
    }

    // The database gone: the retrieval and the cancellation each say so once; the window stays.
    void closedConnection() {
        ScriptedResponder r;
        QList<int> counts;
        bool stayed = false;
        withCancellation([&](QWidget* w) {
            retrieve(w, "9004");
            typeReason(w, "WRONG SAMPLE");
            session().SharedConnection->close();
            r.clear();
            confirm(w);
            counts << int(r.prompts().size());
            QTest::mouseClick(child<QPushButton>(w, "cmdRetrieve"), Qt::LeftButton);
            counts << int(r.prompts().size());
            stayed = w->isVisible();
        });
        // The right asked at the press fails first, before the question; then the retrieval's failure.
        QCOMPARE(counts, (QList<int>{1, 2}));
        QVERIFY(r.texts().at(0).contains(QStringLiteral("connection")));
        QVERIFY(r.texts().at(1).contains(QStringLiteral("connection")));
        QVERIFY(stayed);
    }
};

QTEST_MAIN(TestCancelResult)
#include "test_cancelresult.moc"
