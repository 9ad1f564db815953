// A stored result saved again in a result window at one workstation while another cancels it, the
// cancellation set going at each statement of the save, and the save pressed at each statement of a
// cancellation begun first: either the save comes first and the cancellation then removes the result, or
// the cancellation comes first and the save is refused with nothing written. Never a result saved over a
// cancellation.

#include "platform/db/connection.h"
#include "resultlayouts/windows.h"
#include "results/frmresultver3rules.h"
#include "common/actionrights.h"
#include "results/resultcancellation.h"
#include "results/windows.h"
#include "resultsfixture.h"
#include "support/interleaving.h"

#include <QPushButton>

using forms::test::ScriptedResponder;
using forms::test::whenModalShown;
using namespace resultstest;

namespace {

using ResultOpener = openers::Window<openers::ResultWindowMembers>;

const QString kSaved = QStringLiteral("Data Successfully Saved!");
constexpr qint64 kRequest = 9001;

// The cancellation as the cancellation window retrieved it.
cancelresult::Retrieval retrieved() {
    cancelresult::Retrieval r;
    r.RequestNum = QString::number(kRequest);
    r.HospNum = QStringLiteral("H1");
    r.Idnum = QStringLiteral("4001");
    r.RefNum = QStringLiteral("C100PA");
    r.PatientName = QStringLiteral("DELA CRUZ, JUAN SANTOS");
    r.RevenueID = QStringLiteral("PA");
    r.ItemID = QStringLiteral("PA001");
    r.Exam = QStringLiteral("ARTERIAL BLOOD GAS (ABG)");
    return r;
}

// Every row the save and the cancellation write.
QStringList stored(db::Connection& c) {
    QStringList out;
    for (const char* sql :
         {"SELECT RequestNum, RequestStatus FROM CLINICAL_AREA..tbPulmoMaster ORDER BY RequestNum",
          "SELECT RequestNum, Interpretation, UserID, DoctorID FROM CLINICAL_AREA..tbPulmoResult ORDER BY RequestNum",
          "SELECT RequestNum, Result1, Result11, Interpretation FROM CLINICAL_AREA..tbPulmoResultEntry ORDER BY "
          "RequestNum",
          "SELECT RequestNum, CancelledBy, ReasonOfCancellation, CancelledDate FROM "
          "CLINICAL_AREA..tbPulmoCancelledResults ORDER BY RequestNum",
          "SELECT DeptID, EmployeeID, Remarks FROM CLINICAL_AREA..tbPulmoUserLogs ORDER BY LogID",
          "SELECT RequestNum, RecordStatus, resultdate, resultby FROM STATION..tbNurseLogBook ORDER BY LogBookID"})
        out << QString::fromLatin1(sql).section(QStringLiteral(" FROM "), 1).section(u' ', 0, 0) + u':' + rows(c, QString::fromLatin1(sql)).join(u'/');
    return out;
}

bool cancel(db::Connection& c) {
    return cancelresult::cancelResult(rights::Gate(rights::Action::ResultCancellation, QStringLiteral("1001")), c,
                                      retrieved(), QStringLiteral("1002"), QStringLiteral("WRONG SAMPLE"));
}

} // namespace

class TestResultCancelRace : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    db::Connection& c() { return m_fx->db(); }

    // A session at the site with request 9001 resulted: the stored result of the window's layout.
    void storedResult(const QString& site) {
        m_fx.reset(); // one session at a time
        m_fx = sectionSession(site);
        addRequest(c(), {.number = kRequest, .hospNum = "H1", .idNum = "4001", .status = "W"});
        if (site == u"ZOB") {
            c().call(QStringLiteral("Clinical_Area..sp_pulmosaveresult"),
                     {"0", "H1", "4001", kRequest, "PA001", "03/16/2026 08:30:00 AM", "03/16/2026 09:15:00 AM", "I",
                      "1002", "D1", "STORED"});
            QVariantList values{"0", kRequest, "STORED"};
            for (int i = 1; i <= 15; ++i)
                values << QStringLiteral("R%1").arg(i);
            values << "D2"
                   << "1002";
            c().call(QStringLiteral("Clinical_Area..sp_PulmoSaveEntry"), values);
        } else {
            addStoredResult(c(), kRequest, sampleValues(), QStringLiteral("0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|"),
                            QStringLiteral("STORED"));
        }
        results::provideWindows();
        resultlayouts::provideWindows();
    }

    // Opens the stored result, changes its first value and presses Save, `meanwhile` running just before
    // Save; answers what the window said.
    QStringList saveAgain(ResultOpener& opener, const std::function<void()>& meanwhile) {
        ScriptedResponder r;
        whenModalShown([&](QWidget* w) {
            auto* first = child<QLineEdit>(w, "txtEntry_0");
            first->setFocus();
            QTest::keyClick(first, Qt::Key_End);
            QTest::keyClicks(first, "X");
            meanwhile();
            QTest::mouseClick(child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
            r.answer(forms::Answer::Yes); // the close question of a window that did not save
        });
        opener.open({QStringLiteral("H1"), QStringLiteral("4001"), QString::number(kRequest), true});
        QStringList said = r.texts();
        said.removeAll(QStringLiteral("Are you sure you want to exit without saving?"));
        return said;
    }

    // What the tables hold when the save and the cancellation go one after the other.
    struct Outcomes {
        QStringList savedThenCancelled;
        QStringList cancelledFirst;
    };
    Outcomes oneAfterTheOther(const QString& site, ResultOpener& opener) {
        Outcomes o;
        storedResult(site);
        [&] { QCOMPARE(saveAgain(opener, [] {}), QStringList{kSaved}); }();
        [&] { QVERIFY(cancel(c())); }();
        o.savedThenCancelled = stored(c());
        storedResult(site);
        [&] { QCOMPARE(saveAgain(opener, [this] { QVERIFY(cancel(c())); }), refused()); }();
        o.cancelledFirst = stored(c());
        return o;
    }
    static QStringList refused() { return {resultver3::resultNoLongerStoredText()}; }
    // Exactly one of them won, and every table says which.
    void oneWon(const QStringList& said, const Outcomes& outcomes) {
        QVERIFY2(said == QStringList{kSaved} || said == refused(), qPrintable(said.join(u'|')));
        QCOMPARE(stored(c()), said == QStringList{kSaved} ? outcomes.savedThenCancelled : outcomes.cancelledFirst);
    }

    // The race played at every statement of the save (the cancellation set going there), or of a
    // cancellation begun first (the save pressed there).
    void race(const QString& site, ResultOpener& opener, bool saveFirst) {
        const Outcomes outcomes = oneAfterTheOther(site, opener);
        if (QTest::currentTestFailed())
            return;
        testsupport::atEveryStatement([&](int at, int& statements) {
            storedResult(site);
            bool cancelled = false;
            const testsupport::OtherWorkstation::Work cancelling = [&cancelled](db::Connection& o) {
                cancelled = cancel(o);
            };
            testsupport::OwnStepMeeting atTheCancellation(at);
            testsupport::OtherWorkstation other([this] { return m_fx->openAnother(); },
                                                saveFirst ? cancelling : atTheCancellation.wrap(cancelling));
            std::optional<testsupport::StatementMeeting> atTheSave;
            const QStringList said = saveAgain(opener, [&] {
                if (saveFirst)
                    atTheSave.emplace(c(), other, at);
                else
                    atTheCancellation.reach(other);
            });
            const QString failure = atTheSave ? atTheSave->end() : other.join();
            statements = saveFirst ? (atTheSave ? atTheSave->statements() : 0) : atTheCancellation.statements();
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            QVERIFY(saveFirst ? atTheSave.has_value() : at == 0 || atTheCancellation.met());
            QVERIFY(cancelled);
            oneWon(said, outcomes);
        });
    }

private Q_SLOTS:
    void cleanup() { m_fx.reset(); }

    void cancelledWhileSavedAgain_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<ResultOpener*>("opener");
        QTest::newRow("the reference window") << "DEMO" << &openers::resultVer3();
        QTest::newRow("site ZOB's window") << "ZOB" << &openers::resultVer1();
    }
    void cancelledWhileSavedAgain() {
        QFETCH(QString, site);
        QFETCH(ResultOpener*, opener);
        race(site, *opener, true);
    }

    // The other way round: the cancellation begun first, the save pressed at each of its statements. On
    // the server the save waits for the cancellation that holds the request and is refused, or holds it
    // first and the cancellation then removes what it saved; on the embedded engine the cancellation holds
    // the file from its first statement, and the save waits for it.
    void savedAgainWhileCancelled_data() { cancelledWhileSavedAgain_data(); }
    void savedAgainWhileCancelled() {
        QFETCH(QString, site);
        QFETCH(ResultOpener*, opener);
        race(site, *opener, false);
    }
};

QTEST_MAIN(TestResultCancelRace)
#include "test_resultcancelrace.moc"
