// The request window's Save when the database is not free to take it: another workstation holds what the
// save needs (a write transaction left open at a second connection: on the embedded engine the whole file,
// on the server the admission's row, the charge-slip counter's or the medicine's stock), or its disk is
// full. While the save waits the status line says what it waits for, counted each second, and the windows
// are drawn, while no other event is handled; a statement that is only slow says nothing of another
// workstation. The message that ends a save that could not be made names the cause and what to do; nothing
// of the save is written, and the lines stay in the window.

#include "platform/db/dberror.h"
#include "platform/forms/status.h"
#include "requestsupport.h"
#include "support/diskfull.h"

#include <QApplication>
#include <QTimer>

using namespace chargingtest;
using namespace requesttest;
using charging::ChargeLine;

namespace {

// The cause, as the message that ends a save that waited too long names it.
const QString kWaiting = QStringLiteral("Another workstation holds the hospital database");

bool onServer() {
    return testsupport::Fixture::onServer();
}

// What the status line says while a step waits: for the file on the embedded engine, for a row (or a table)
// on the server.
QString waitingSaid() {
    return onServer() ? QStringLiteral("Another workstation holds part of the hospital database: waiting for it to "
                                       "finish (")
                      : QStringLiteral("Another workstation holds the hospital database: waiting for it to finish (");
}

// Another workstation's write that holds the admission 250101's row (on the embedded engine, the file).
const QString kHoldAdmission =
    QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = BillingDate WHERE IdNum = '250101'");
// Another workstation's write that holds the charge-slip counter, which the save draws from after its gates.
const QString kHoldCounter = QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoCounter SET ChargeSlip = ChargeSlip");
// Another workstation's write that holds the medicine's stock, which the save lowers last, as it commits.
const QString kHoldStock = QStringLiteral("UPDATE INVENTORY..tbinvent SET OnHand = OnHand WHERE ItemID = '10001'");

// How the other workstation's work ends while the save waits for it.
enum class Ending { Never, RolledBack, BillClosed };

// Counts the paint events the request window's widgets are sent.
class PaintCount : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &frmRequest::instance())
            ++paints;
        return false;
    }
};

} // namespace

class TestRequestWaits : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;

    db::Connection& db() { return m_fixture->db(); }

private Q_SLOTS:
    void initTestCase() { testsupport::diskfull::prepare(); }
    void init() { m_fixture = requestSession(); }
    void cleanup() {
        forms::setStatusListener({});
        m_fixture.reset();
    }

    // Another workstation holds what the save needs: the status line says soon that the save waits for
    // another workstation and counts the wait each second, the window is drawn meanwhile and no other event
    // is handled. Held for longer than the save waits (15 seconds), the save is undone whole and the message
    // names the cause and says to try again. Or the other workstation ends its work while the save waits:
    // rolled back, the save goes on and is stored once; closing the patient's bill, the save is refused in
    // the gate's words and nothing is stored.
    void anotherWorkstationHoldsTheDatabase_data() {
        QTest::addColumn<QString>("holding");
        QTest::addColumn<int>("ending");
        QTest::newRow("the counter held longer than the save waits") << kHoldCounter << int(Ending::Never);
        QTest::newRow("the stock held longer than the save waits") << kHoldStock << int(Ending::Never);
        QTest::newRow("the stock let go while the save waits") << kHoldStock << int(Ending::RolledBack);
        QTest::newRow("the admission let go while the save waits") << kHoldAdmission << int(Ending::RolledBack);
        QTest::newRow("the bill closed while the save waits") << kHoldAdmission << int(Ending::BillClosed);
    }
    void anotherWorkstationHoldsTheDatabase() {
        QFETCH(QString, holding);
        QFETCH(int, ending);
        forms::test::ScriptedResponder answers;
        auto other = m_fixture->openAnother();
        const QStringList before = savedCounts(db());
        const QList<int> beforeTables = savedTableCounts(db());
        QStringList status;
        QList<int> paintsAtStatus;
        PaintCount painted;
        QObject dueEvents; // what this row left due goes with it
        bool otherEventDue = false;
        bool otherEventRan = false;
        bool otherEventRanWhileWaiting = false;
        std::optional<db::Transaction> hold;
        forms::setStatusListener([&](const QString& text, int) {
            status << text;
            paintsAtStatus << painted.paints;
            otherEventRanWhileWaiting = otherEventRanWhileWaiting || (hold && otherEventRan);
            const int waits = int(status.filter(waitingSaid()).size());
            // An event due at once as soon as the wait is said: it must wait for the save's end.
            if (waits == 1 && !otherEventDue) {
                otherEventDue = true;
                QTimer::singleShot(0, &dueEvents, [&otherEventRan] { otherEventRan = true; });
            }
            if (ending == int(Ending::Never) || !hold || waits != 2)
                return;
            if (ending == int(Ending::BillClosed)) {
                other->execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = ? WHERE IdNum = ?"),
                               {QStringLiteral("2026-03-16 09:30:00"), QStringLiteral("250101")});
                hold->commit();
            }
            hold.reset(); // the other workstation's work ends (rolled back unless committed)
        });
        QList<ChargeLine> typed;
        QList<ChargeLine> after;
        bool closed = false;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            typeTwoLines(w);
            typed = {lineAt(&w, 1), lineAt(&w, 2)};
            answers.clear();
            hold.emplace(*other);
            other->execute(holding);
            qApp->installEventFilter(&painted);
            clickSave(w);
            qApp->removeEventFilter(&painted);
            closed = !w.isVisible();
            if (!closed)
                after = {lineAt(&w, 1), lineAt(&w, 2)};
        });
        hold.reset();
        const QString heard = status.join(QStringLiteral(" | "));
        // Said soon, and counted on while the save waits, never past the longest wait.
        const QStringList waits = status.filter(waitingSaid());
        QVERIFY2(waits.size() >= (ending != int(Ending::Never) ? 2 : 15), qPrintable(heard));
        QVERIFY2(waits.first().contains(QStringLiteral("waiting for it to finish (1 of at most 15 seconds)")),
                 qPrintable(heard));
        QVERIFY2(
            !waits.filter(ending != int(Ending::Never) ? QStringLiteral("(2 of") : QStringLiteral("(15 of")).isEmpty(),
            qPrintable(heard));
        QVERIFY2(waits.filter(QStringLiteral("(16 of")).isEmpty(), qPrintable(heard));
        // The window was drawn while the save waited, and nothing else was done meanwhile.
        QVERIFY2(paintsAtStatus.size() >= 2 && painted.paints > paintsAtStatus.first(), qPrintable(heard));
        QVERIFY(!otherEventRanWhileWaiting);
        const QStringList texts = answers.texts();
        QCOMPARE(texts.size(), 1);
        if (ending == int(Ending::RolledBack)) {
            QVERIFY(closed);
            QCOMPARE(texts[0], kSaved + "C1257PA");
            expectSavedOnce(db(), QStringLiteral("C1257PA"), beforeTables);
            return;
        }
        QVERIFY(!closed);
        QCOMPARE(after, typed);
        if (ending == int(Ending::BillClosed)) {
            QVERIFY2(texts[0].startsWith(QStringLiteral("Patient`s account has already been closed.")),
                     qPrintable(texts[0]));
        } else {
            QVERIFY2(texts[0].contains(kWaiting) &&
                         texts[0].contains(QStringLiteral("nothing of this save was kept")) &&
                         texts[0].contains(QStringLiteral("save them again")),
                     qPrintable(texts[0]));
            QVERIFY2(!texts[0].contains(QStringLiteral("system administrator")), qPrintable(texts[0]));
            // The line says the step stopped waiting.
            QVERIFY2(status.last().contains(QStringLiteral("the step stopped waiting for it")), qPrintable(heard));
        }
        QCOMPARE(savedCounts(db()), before);
    }

    // What shows the wait may itself fail (the status line's listener, a window's painting): the wait goes
    // on, and the save is stored once when the other workstation lets go; the program is not ended by a
    // failure thrown from inside the engine's wait.
    void aFailingStatusLineLeavesTheWaitGoing() {
        forms::test::ScriptedResponder answers;
        auto other = m_fixture->openAnother();
        const QList<int> beforeTables = savedTableCounts(db());
        std::optional<db::Transaction> hold;
        int waits = 0;
        forms::setStatusListener([&](const QString& text, int) {
            if (!text.startsWith(waitingSaid()))
                return;
            if (++waits == 1)
                throw std::runtime_error("the status line could not be written");
            hold.reset();
        });
        bool closed = false;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            typeTwoLines(w);
            answers.clear();
            hold.emplace(*other);
            other->execute(kHoldAdmission);
            clickSave(w);
            closed = !w.isVisible();
        });
        hold.reset();
        QVERIFY2(waits >= 2, qPrintable(QString::number(waits)));
        QCOMPARE(answers.texts(), QStringList{kSaved + "C1257PA"});
        QVERIFY(closed);
        expectSavedOnce(db(), QStringLiteral("C1257PA"), beforeTables);
    }

    // Server steps other than the save, while another workstation holds the admission's row: one that is
    // only slow says nothing of another workstation, though the windows are drawn while it runs; a table
    // locked for a number's draw (a command of its own, not a statement) waits for the other workstation's
    // write to its rows, and says so until it ends. (The embedded engine says a wait only when the file is
    // held.)
    void serverStepsSayOnlyTheirOwnWaits_data() {
        QTest::addColumn<bool>("locking");
        QTest::newRow("a slow statement") << false;
        QTest::newRow("a table locked") << true;
    }
    void serverStepsSayOnlyTheirOwnWaits() {
        QFETCH(bool, locking);
        if (!onServer())
            QSKIP("the embedded engine's statements wait only for the file");
        auto other = m_fixture->openAnother();
        std::optional<db::Transaction> hold(std::in_place, *other);
        other->execute(kHoldAdmission);
        QStringList status;
        forms::setStatusListener([&](const QString& text, int) {
            status << text;
            if (status.filter(waitingSaid()).size() == 2)
                hold.reset();
        });
        PaintCount painted;
        QVariant answer;
        QString failure;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            qApp->installEventFilter(&painted);
            try {
                if (locking) {
                    db::Transaction drawing(db());
                    db().lockTable(QStringLiteral("PATIENT_DATA..tbPatient"));
                    answer = db().scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"),
                                         {QStringLiteral("250101")});
                } else {
                    answer = db().scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT pg_sleep(1.6)) slow"));
                }
            } catch (const db::DbError& e) {
                failure = e.message();
            }
            qApp->removeEventFilter(&painted);
            w.reject();
        });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(answer.toInt(), 1);
        const QString heard = status.join(QStringLiteral(" | "));
        QVERIFY2(painted.paints > 0, "the window was not drawn while the step waited");
        if (!locking) {
            QVERIFY2(status.filter(QStringLiteral("Another workstation")).isEmpty(), qPrintable(heard));
            return;
        }
        QVERIFY2(!hold, qPrintable(heard));
        QVERIFY2(status.filter(waitingSaid()).size() == 2, qPrintable(heard));
        QVERIFY2(status.last().isEmpty(), qPrintable(heard)); // cleared once the wait was over
    }

    // The disk of the database is full: the message says so in plain words, with what to do; nothing of the
    // save is written and the lines stay in the window.
    void fullDiskIsNamed() {
        forms::test::ScriptedResponder answers;
        const QStringList before = savedCounts(db());
        QList<ChargeLine> typed;
        QList<ChargeLine> after;
        bool closed = false;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            typeTwoLines(w);
            typed = {lineAt(&w, 1), lineAt(&w, 2)};
            answers.clear();
            testsupport::diskfull::fill(*m_fixture->openAnother(), {QStringLiteral("CLINICAL_AREA..tbPulmoMaster")});
            clickSave(w);
            testsupport::diskfull::empty(*m_fixture->openAnother());
            closed = !w.isVisible();
            if (!closed)
                after = {lineAt(&w, 1), lineAt(&w, 2)};
        });
        QVERIFY(!closed);
        QCOMPARE(after, typed);
        const QStringList texts = answers.texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].contains(QStringLiteral("The disk that holds the hospital database is full.")) &&
                     texts[0].contains(QStringLiteral("free space")),
                 qPrintable(texts[0]));
        QCOMPARE(savedCounts(db()), before);
    }
};

QTEST_MAIN(TestRequestWaits)
#include "test_requestwaits.moc"
