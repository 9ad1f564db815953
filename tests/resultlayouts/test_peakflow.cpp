// The generic result window and the peak-flow result window driven through their widgets: new results
// saved, stored ones opened and saved again, their reports previewed, the closing, and a save that fails.

#include "common/sessionstate.h"
#include "resultlayouts/frmresult.h"
#include "resultlayouts/frmresultpeak.h"
#include "resultlayouts/windows.h"
#include "results/resultswitch.h"
#include "resultsfixture.h"

#include "platform/forms/datebox.h"
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using forms::test::ScriptedResponder;
using forms::test::whenModalShown;
using namespace resultstest;

namespace {

const QString kSaved = QStringLiteral("Data Successfully Saved!");
const QString kQuestion = QStringLiteral("Are you sure you want to exit without saving?");

openers::ResultWindowMembers members(bool stored) {
    return {QStringLiteral("H1"), QStringLiteral("4001"), QStringLiteral("9001"), stored};
}

void withGeneric(bool stored, const std::function<void(QWidget*)>& act) {
    whenModalShown(act);
    frmResult::showModal(members(stored));
}

void withPeak(bool stored, const std::function<void(QWidget*)>& act) {
    whenModalShown(act);
    frmResultPeak::showModal(members(stored));
}

void click(QWidget* w, const char* button) {
    QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton);
}

} // namespace

class TestPeakFlow : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    db::Connection& c() { return m_fx->db(); }

    QString column(const char* table, const QString& name) {
        return c()
            .scalar(QStringLiteral("SELECT %1 FROM CLINICAL_AREA..%2 WHERE RequestNum = 9001").arg(name, table))
            .toString();
    }
    int headers() { return count(c(), QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoResult")); }

private Q_SLOTS:
    void initTestCase() { qputenv("PULMO_REPORTS", PULMO_SOURCE_REPORTS); }
    void init() {
        m_fx = sectionSession();
        addRequest(c(), {.number = 9001, .hospNum = "H1", .idNum = "4001"});
    }
    void cleanup() { m_fx.reset(); }

    // The generic window: eleven values and the pulmonologist saved by "Save and Print" (sixteen values,
    // the request resulted), the result previewed with its five values; the window stays, and with no
    // interpretation it closes without a question.
    void genericNewResultPrinted() {
        ScriptedResponder r;
        Viewer viewer;
        bool stayed = false, closed = false;
        bool interpretationTabOff = false;
        withGeneric(false, [&](QWidget* w) {
            interpretationTabOff = !child<QTabWidget>(w, "sstbResultEntry")->isTabEnabled(1);
            for (int i = 0; i < 11; ++i)
                typeIn(w, QStringLiteral("txtEntry_%1").arg(i), i == 3 ? QStringLiteral("N'C") : QString::number(i));
            typeIn(w, "txtPulmonologist", "D2");
            child<QToolButton>(w, "cmdPulmonologist")->click();
            {
                const auto watching = watchViewer(viewer);
                click(w, "cmdPrint");
            }
            stayed = w->isVisible();
            click(w, "cmdCancel");
            closed = !w->isVisible();
        });
        QVERIFY(interpretationTabOff);
        QCOMPARE(r.texts(), QStringList{kSaved});
        QVERIFY(stayed);
        QVERIFY(closed);
        QCOMPARE(viewer.caption, QStringLiteral("Arterial Blood Gas Official Result"));
        QCOMPARE(viewer.parameters, (QVariantList{"9001", settings().Company, settings().Address1,
                                                  "RESPIRATORY CARE SECTION", "Arterial Blood Gas Result"}));
        QCOMPARE(column("tbPulmoResultEntry", "Result4"), QStringLiteral("N'C"));
        QCOMPARE(column("tbPulmoResultEntry", "Result11"), QStringLiteral("10"));
        QCOMPARE(column("tbPulmoResultEntry", "pulmonologist"), QStringLiteral("D2"));
        QCOMPARE(requestStatus(c(), 9001), QStringLiteral("W"));
    }

    // A stored generic result opens with its values by position and its interpretation, so it counts as
    // changed: Cancel asks, No keeps it; Save rewrites the same texts (the interpretation as it stands).
    void genericStoredResultSavedAgain() {
        c().execute(
            QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'W' WHERE RequestNum = 9001"));
        c().call(QStringLiteral("Clinical_Area..sp_pulmosaveresult"),
                 {"0", "H1", "4001", 9001, "PA001", "03/16/2026 08:30:00 AM", "03/16/2026 09:15:00 AM", "I", "1002",
                  "D1", "PATIENT'S ACIDOSIS"});
        QVariantList values{"0", 9001, "PATIENT'S ACIDOSIS"};
        for (int i = 1; i <= 11; ++i)
            values << QStringLiteral("V%1").arg(i);
        values << "D2"
               << "1002";
        c().call(QStringLiteral("Clinical_Area..sp_PulmoSaveEntry"), values);
        ScriptedResponder r;
        QString first, last;
        bool stayed = false, closed = false;
        withGeneric(true, [&](QWidget* w) {
            first = text(w, "txtEntry_0");
            last = text(w, "txtEntry_10");
            r.answer(forms::Answer::No);
            click(w, "cmdCancel");
            stayed = w->isVisible();
            click(w, "cmdSave");
            closed = !w->isVisible();
        });
        QCOMPARE(first, QStringLiteral("V1"));
        QCOMPARE(last, QStringLiteral("V11"));
        QCOMPARE(r.texts(), (QStringList{kQuestion, kSaved}));
        QVERIFY(stayed);
        QVERIFY(closed);
        QCOMPARE(headers(), 1);
        QCOMPARE(column("tbPulmoResultEntry", "Result11"), QStringLiteral("V11"));
        QCOMPARE(column("tbPulmoResultEntry", "Interpretation"), QStringLiteral("PATIENT'S ACIDOSIS"));
        QCOMPARE(column("tbPulmoResult", "Interpretation"), QStringLiteral("PATIENT'S ACIDOSIS"));
    }

    // Peak flow: height, trials, pulmonologist and a changed result date saved with the header (empty
    // interpretation) in one transaction; the window closes; reopened it shows the readings.
    void peakNewResultSavedAndReopened() {
        ScriptedResponder r;
        bool closed = false;
        withPeak(false, [&](QWidget* w) {
            typeIn(w, "txtHeight", "5'4");
            typeIn(w, "txtTrials_0", "350");
            typeIn(w, "txtTrials_1", "380");
            typeIn(w, "txtTrials_2", "360");
            typeIn(w, "txtPulmonologist", "D2");
            child<QToolButton>(w, "cmdPulmonologist")->click();
            child<forms::DateTimeBox>(w, "txtResultDate")->setDateTime(QDateTime(QDate(2026, 3, 16), QTime(10, 5)));
            click(w, "cmdSave");
            closed = !w->isVisible();
        });
        QCOMPARE(r.texts(), QStringList{kSaved});
        QVERIFY(closed);
        QCOMPARE(column("tbPulmoPeakResult", "Height"), QStringLiteral("5'4"));
        QCOMPARE(column("tbPulmoPeakResult", "trial2"), QStringLiteral("380"));
        QCOMPARE(column("tbPulmoPeakResult", "pulmonologist"), QStringLiteral("D2"));
        QVERIFY(column("tbPulmoPeakResult", "resultdate").startsWith(QStringLiteral("2026-03-16 10:05")));
        QVERIFY(column("tbPulmoResult", "resultdate").startsWith(QStringLiteral("2026-03-16 10:05")));
        QCOMPARE(column("tbPulmoResult", "Interpretation"), QString());
        QCOMPARE(requestStatus(c(), 9001), QStringLiteral("W"));

        QString height, trial, pulmonologist;
        withPeak(true, [&](QWidget* w) {
            height = text(w, "txtHeight");
            trial = text(w, "txtTrials_2");
            pulmonologist = text(w, "txtPulmonologist");
            click(w, "cmdCancel");
        });
        QCOMPARE(height, QStringLiteral("5'4"));
        QCOMPARE(trial, QStringLiteral("360"));
        QCOMPARE(pulmonologist, QStringLiteral("VILLANUEVA, CORAZON DIZON"));
    }

    // The result date keeps what is typed: a date or an hour that does not exist is refused with a word and
    // nothing is stored, where a spin box would have carried it into the next field.
    void typedResultDateRefused_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("February 30") << "02302026103000AM" << "02/30/2026 10:30:00 AM";
        QTest::newRow("hour 25, minute 70") << "03162026257000AM" << "03/16/2026 25:70:00 AM";
    }
    void typedResultDateRefused() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        ScriptedResponder r;
        bool stayed = false;
        withPeak(false, [&](QWidget* w) {
            typeIn(w, "txtTrials_0", "350");
            auto* picker = child<QWidget>(w, "txtResultDate");
            picker->setFocus();
            QTest::keyClick(picker, Qt::Key_Home);
            QTest::keyClicks(picker, typed);
            click(w, "cmdSave");
            stayed = w->isVisible();
            r.answer(forms::Answer::Yes);
            click(w, "cmdCancel");
        });
        QCOMPARE(r.texts().value(0),
                 shown + QStringLiteral(" is not a date and time. Please type the result date as mm/dd/yyyy hh:mm:ss "
                                        "AM/PM."));
        QVERIFY(stayed);
        QCOMPARE(headers(), 0);
        QCOMPARE(count(c(), QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoPeakResult")), 0);
    }

    // A saved peak-flow result chosen in the result inquiry opens in this window with its readings.
    void savedResultOpensFromTheInquiry() {
        c().execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET ItemID = 'PA004', Formtype = 'P', "
                                   "RequestStatus = 'W' WHERE RequestNum = 9001"));
        c().call(QStringLiteral("Clinical_Area..sp_pulmosaveresult"),
                 {"0", "H1", "4001", 9001, "PA004", "03/16/2026 08:30:00 AM", "03/16/2026 09:15:00 AM", "I", "1001",
                  "D1", ""});
        c().call(QStringLiteral("Clinical_area..sp_PulmoSaveResultPeak"),
                 {"0", 9001, "03/16/2026 09:15:00 AM", "350", "380", "360", "D2", "1001", "160"});
        resultlayouts::provideWindows();
        ScriptedResponder r;
        QString height, trial;
        whenModalShown([&](QWidget* w) {
            height = text(w, "txtHeight");
            trial = text(w, "txtTrials_1");
            click(w, "cmdCancel");
        });
        ResultWindowSwitch::runForInquiry(QStringLiteral("9001"));
        QCOMPARE(height, QStringLiteral("160"));
        QCOMPARE(trial, QStringLiteral("380"));
        QVERIFY2(r.prompts().isEmpty(), qPrintable(r.texts().join(u'|')));
    }

    // Print saves, previews the peak-flow result with the request number alone, and closes the window.
    void peakPrintCloses() {
        ScriptedResponder r;
        Viewer viewer;
        bool closed = false;
        withPeak(false, [&](QWidget* w) {
            typeIn(w, "txtTrials_0", "300");
            const auto watching = watchViewer(viewer);
            click(w, "cmdPrint");
            closed = !w->isVisible();
        });
        QCOMPARE(r.texts(), QStringList{kSaved});
        QCOMPARE(viewer.caption, QStringLiteral("Peak Expiratory Flow Rate (PEFR) Result"));
        QCOMPARE(viewer.parameters, QVariantList{"9001"});
        QVERIFY(closed);
        QCOMPARE(column("tbPulmoPeakResult", "trial1"), QStringLiteral("300"));
    }

    // A save that cannot commit says so once and keeps the window with what was typed; closing then asks
    // nothing.
    void peakFailedSaveKeepsTheWindow() {
        ScriptedResponder r;
        bool stayed = false, closed = false;
        QString kept;
        withPeak(false, [&](QWidget* w) {
            typeIn(w, "txtHeight", "160");
            session().SharedConnection->close();
            click(w, "cmdSave");
            stayed = w->isVisible();
            kept = text(w, "txtHeight");
            click(w, "cmdCancel");
            closed = !w->isVisible();
        });
        QCOMPARE(r.prompts().size(), 1);
        QVERIFY(r.texts().first().contains(QStringLiteral("connection")));
        QVERIFY(stayed);
        QCOMPARE(kept, QStringLiteral("160"));
        QVERIFY(closed);
    }
};

QTEST_MAIN(TestPeakFlow)
#include "test_peakflow.moc"
