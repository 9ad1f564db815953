// The sample-detail window of sites GLIBOX and TERVAN and the eight-value window of site PNLVZ driven
// through the result switch on the small section: a new result typed and saved, a stored result opened
// from the inquiry and saved again, the approving user of a validated save, the report opened only after
// a save that committed, and saves that fail.

#include "platform/forms/clock.h"
#include "resultlayouts/windows.h"
#include "results/windows.h"
#include "siteresults/windows.h"
#include "siteresultsfixture.h"
#include "support/emptyreports.h"

#include "platform/forms/datebox.h"
#include <QPushButton>
#include <QToolButton>

using forms::test::ScriptedResponder;
using forms::test::whenModalShown;
using namespace siteresultstest;

namespace {

const QString kSaved = QStringLiteral("Data Successfully Saved!");
const QDateTime kNow(QDate(2026, 3, 16), QTime(10, 5, 0));

void click(QWidget* w, const char* button) {
    QTest::mouseClick(child<QPushButton>(w, QString::fromLatin1(button)), Qt::LeftButton);
}

// The validation prompt answered: by user 1002 with the right password, or closed; `then` runs once the
// prompt has its answer (to watch for a window the save opens next).
void approveNext(bool approve, const std::function<void()>& then = {}) {
    whenModalShown([approve, then](QWidget* validation) {
        if (approve) {
            testsupport::typeInto(validation, "txtUserID", "1002");
            testsupport::typeInto(validation, "txtAccessCode", "pulmo");
            QTest::keyClick(child<QLineEdit>(validation, "txtAccessCode"), Qt::Key_Return);
        } else {
            validation->close();
        }
        if (then)
            then();
    });
}

} // namespace

class TestAbgSiteResults : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    db::Connection& c() { return m_fx->db(); }

    void atSite(const QString& site) { settingsForWriting().ClientName = site; }

    // A stored sample-detail result: sample details, the nine measured values "M1" to "M9" (three of them
    // in boxes the window hides), the interpretation and FIO2.
    void storeSampleResult(qint64 request) {
        c().execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'W' WHERE RequestNum = ?"),
                    {request});
        c().call(QStringLiteral("Clinical_Area..sp_pulmosaveresult"),
                 {"0", "H1", "4001", request, "PA001", "03/16/2026 08:30:00 AM", "03/16/2026 09:15:00 AM", "I", "1002",
                  "D1", ""});
        QVariantList values{"0", request, "S-7", "A-7", "03/16/2026 9:00:00 AM", "03/16/2026 8:50:00 AM", "ARTERIAL",
                            "37.5"};
        for (int slot = 1; slot <= 18; ++slot)
            values << ((slot <= 4 || (slot >= 7 && slot <= 11)) ? QStringLiteral("M%1").arg(slot) : QString());
        values << "STORED INTERPRETATION"
               << "40";
        c().call(QStringLiteral("Clinical_Area..sp_PulmoSaveEntry"), values);
    }

    // A stored eight-value result, its technician 1002.
    void storeEightResult(qint64 request) {
        c().execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'W' WHERE RequestNum = ?"),
                    {request});
        c().call(QStringLiteral("Clinical_Area..sp_pulmosaveresult"),
                 {"0", "H1", "4001", request, "PA001", "03/16/2026 08:30:00 AM", "03/16/2026 09:15:00 AM", "I", "1002",
                  "D1", "STORED TEXT "});
        QVariantList values{"0", request, "STORED TEXT"};
        for (int i = 1; i <= 20; ++i)
            values << (i <= 8 ? QStringLiteral("E%1").arg(i) : QString());
        values << "D2"
               << "1002";
        c().call(QStringLiteral("Clinical_Area..sp_PulmoSaveEntry"), values);
    }

private Q_SLOTS:
    void initTestCase() { qputenv("PULMO_REPORTS", PULMO_SOURCE_REPORTS); }
    void init() {
        m_fx = sectionSession(QStringLiteral("GLIBOX"));
        addRequest(c(), {.number = 9001, .hospNum = "H1", .idNum = "4001"});
        results::provideWindows();
        resultlayouts::provideWindows();
        siteresults::provideWindows();
    }
    void cleanup() {
        reports::CurrentReport().reset();
        m_fx.reset();
    }

    // Site GLIBOX from the work list: both times start at the server's clock, the technician is the
    // logged-in user; Save stores the sample details, the shown values, the interpretation and FIO2 in the
    // values row (the header's text stays empty), marks the request and its nurse row resulted and keeps
    // the window; a second Save updates the same result. Cancel closes without a trail line.
    void sampleNewResultSavedTwice() {
        ClockPin pin(kNow);
        ScriptedResponder r;
        QString window, technician;
        QDateTime drawn;
        bool pulmonologistHidden = false, stayed = false, closed = false;
        m_fx->clearTrail();
        throughSwitch(c(), 9001, false, [&](QWidget* w) {
            window = w->objectName();
            technician = text(w, "txtUserName");
            drawn = child<forms::DateTimeBox>(w, "txtTimeDrawn")->dateTime();
            pulmonologistHidden = !child<QLineEdit>(w, "txtPulmonologist")->isVisibleTo(w);
            typeIn(w, "txtSample", "S-1");
            typeIn(w, "txtAccession", "A-1");
            typeIn(w, "txtSampleType", "ARTERIAL");
            typeIn(w, "txtTemp", "37");
            typeIn(w, "txtResult19", "21");
            for (int i : {0, 1, 2, 3, 5, 7})
                typeIn(w, QStringLiteral("txtResult_%1").arg(i), QStringLiteral("v%1").arg(i));
            typeText(w, "txtInterpretation", "PATIENT'S OK");
            child<forms::DateTimeBox>(w, "txtTimeAnalysis")->setDateTime(QDateTime(QDate(2026, 3, 16), QTime(9, 30, 0)));
            click(w, "cmdSave");
            stayed = w->isVisible();
            typeIn(w, "txtResult_0", "X");
            click(w, "cmdSave");
            click(w, "cmdClose");
            closed = !w->isVisible();
        });
        QCOMPARE(window, QStringLiteral("frmABGResult"));
        QCOMPARE(technician, session().CurrentUser->employeename());
        QCOMPARE(drawn, kNow);
        QVERIFY(pulmonologistHidden);
        QCOMPARE(r.texts(), (QStringList{kSaved, kSaved}));
        QVERIFY(stayed);
        QVERIFY(closed);
        QCOMPARE(headers(c(), 9001), 1);
        QCOMPARE(header(c(), 9001, "COALESCE(Interpretation, '')"), QString());
        QCOMPARE(entry(c(), 9001, "SampleNum"), QStringLiteral("S-1"));
        QCOMPARE(entry(c(), 9001, "AccessionNum"), QStringLiteral("A-1"));
        QCOMPARE(entry(c(), 9001, "SampleType"), QStringLiteral("ARTERIAL"));
        QCOMPARE(entry(c(), 9001, "Temperature"), QStringLiteral("37"));
        QCOMPARE(entry(c(), 9001, "TimeAnalysis"), QStringLiteral("03/16/2026 9:30:00 AM"));
        QCOMPARE(entry(c(), 9001, "TimeDrawn"), QStringLiteral("03/16/2026 10:05:00 AM"));
        QCOMPARE(entry(c(), 9001, "Result1"), QStringLiteral("v0X"));
        QCOMPARE(entry(c(), 9001, "Result4"), QStringLiteral("v3"));
        QCOMPARE(entry(c(), 9001, "Result8"), QStringLiteral("v5"));
        QCOMPARE(entry(c(), 9001, "Result10"), QStringLiteral("v7"));
        QCOMPARE(entry(c(), 9001, "COALESCE(Result7, '')"), QString());
        QCOMPARE(entry(c(), 9001, "Interpretation"), QStringLiteral("PATIENT'S OK"));
        QCOMPARE(entry(c(), 9001, "Result19"), QStringLiteral("21"));
        QCOMPARE(requestStatus(c(), 9001), QStringLiteral("W"));
        QCOMPARE(nurseLogBook(c(), 9001, "RecordStatus"), QStringLiteral("W"));
        QCOMPARE(m_fx->trail(), QStringLiteral("Open Result Entry Form; Click Save; Click Save; "));
    }

    // A stored sample-detail result from the inquiry at site TERVAN: every box from its column, the
    // hidden ones included; saved again, the hidden values go back unchanged and the request is untouched.
    void sampleStoredResultSavedAgain() {
        atSite(QStringLiteral("TERVAN"));
        storeSampleResult(9001);
        ScriptedResponder r;
        QString sample, hidden, interpretation;
        QDateTime analysed;
        throughSwitch(c(), 9001, true, [&](QWidget* w) {
            sample = text(w, "txtSample");
            hidden = text(w, "txtResult_6");
            interpretation = child<QPlainTextEdit>(w, "txtInterpretation")->toPlainText();
            analysed = child<forms::DateTimeBox>(w, "txtTimeAnalysis")->dateTime();
            click(w, "cmdSave");
        });
        QCOMPARE(sample, QStringLiteral("S-7"));
        QCOMPARE(hidden, QStringLiteral("M9"));
        QCOMPARE(interpretation, QStringLiteral("STORED INTERPRETATION"));
        QCOMPARE(analysed, QDateTime(QDate(2026, 3, 16), QTime(9, 0, 0)));
        QCOMPARE(r.texts(), QStringList{kSaved});
        for (int slot : {7, 9, 11})
            QCOMPARE(entry(c(), 9001, QStringLiteral("Result%1").arg(slot)), QStringLiteral("M%1").arg(slot));
        QCOMPARE(entry(c(), 9001, "TimeDrawn"), QStringLiteral("03/16/2026 8:50:00 AM"));
        QCOMPARE(nurseLogBook(c(), 9001, "RecordStatus"), QStringLiteral("X"));
    }

    // Each window wires only the controls its form has: opened at its sites on both roads and closed, it
    // logs no warning.
    void opensWithoutWarnings_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("window");
        for (const char* site : {"GLIBOX", "TERVAN", "PNLVZ"}) {
            const QString window = QString::fromLatin1(site) == u"PNLVZ" ? QStringLiteral("frmResult_PNLVZ")
                                                                          : QStringLiteral("frmABGResult");
            QTest::addRow("%s, new result", site) << site << false << window;
            QTest::addRow("%s, stored result", site) << site << true << window;
        }
    }
    void opensWithoutWarnings() {
        QFETCH(QString, site);
        QFETCH(bool, stored);
        QFETCH(QString, window);
        // Any warning fails the test but the offscreen platform's own notice that it draws no window frames.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support propagateSizeHints)")));
        atSite(site);
        if (stored)
            storeSampleResult(9001);
        ScriptedResponder r;
        QString opened;
        throughSwitch(c(), 9001, stored, [&](QWidget* w) {
            opened = w->objectName();
            w->close();
        });
        QCOMPARE(opened, window);
    }

    // Print with the site validating saves: a refused approval writes nothing, not even the button's line in
    // the trail, and shows no report (the window stays); an accepted one saves as the approver, previews the
    // report with the approver's name in capitals and closes.
    void samplePrintValidated_data() {
        QTest::addColumn<bool>("approve");
        QTest::newRow("refused") << false;
        QTest::newRow("approved by 1002") << true;
    }
    void samplePrintValidated() {
        QFETCH(bool, approve);
        settingsForWriting().IsAllowValidate = true;
        ScriptedResponder r;
        Viewer viewer;
        bool stayed = false;
        m_fx->clearTrail();
        throughSwitch(c(), 9001, false, [&](QWidget* w) {
            typeIn(w, "txtResult_0", "7.40");
            std::unique_ptr<forms::test::ModalSpy> watching;
            approveNext(approve, [&] { watching = watchViewer(viewer); });
            click(w, "cmdPrint");
            watching.reset();
            stayed = w->isVisible();
        });
        QCOMPARE(m_fx->trail().contains(QStringLiteral("Click Save and Print; ")), approve);
        QCOMPARE(viewer.shown, approve);
        QCOMPARE(stayed, !approve);
        if (!approve) {
            QVERIFY(r.texts().isEmpty());
            QCOMPARE(headers(c(), 9001), 0);
            QCOMPARE(requestStatus(c(), 9001), QStringLiteral("X"));
            return;
        }
        QCOMPARE(viewer.caption, QStringLiteral("ABG Analysis"));
        QCOMPARE(viewer.parameters, (QVariantList{"9001", settings().Company, settings().Address1,
                                                  QStringLiteral("REYES, JOSE BAUTISTA")}));
        QCOMPARE(header(c(), 9001, "UserID"), QStringLiteral("1002"));
        QCOMPARE(nurseLogBook(c(), 9001, "resultby"), QStringLiteral("1002"));
    }

    // Site PNLVZ from the work list (which opens it for a stored result): no stored result, so the
    // request's date, doctor and exam, the server's time on the picker, the logged-in technician. Save
    // stores the header (the interpretation as typed) and the values (it trimmed), marks the request and
    // nurse row resulted with the picker's time, writes the audit row and closes.
    void eightValueNewResult() {
        atSite(QStringLiteral("PNLVZ"));
        ClockPin pin(kNow);
        ScriptedResponder r;
        QString window, technician, doctor, exam;
        QDateTime picked;
        bool closed = false;
        throughSwitch(c(), 9001, false, [&](QWidget* w) {
            window = w->objectName();
            technician = text(w, "txtUserName");
            doctor = text(w, "txtDoctor");
            exam = text(w, "txtExamName");
            picked = child<forms::DateTimeBox>(w, "txtResultDate")->dateTime();
            for (int i = 0; i < 8; ++i)
                typeIn(w, QStringLiteral("txtResult_%1").arg(i), QStringLiteral("e%1").arg(i));
            typeIn(w, "txtPulmonologist", "D2");
            child<QToolButton>(w, "cmdPulmonologist")->click();
            typeText(w, "txtInterpretation", " NORMAL ");
            click(w, "cmdSave");
            closed = !w->isVisible();
        });
        QCOMPARE(window, QStringLiteral("frmResult_PNLVZ"));
        QCOMPARE(technician, QStringLiteral("DELA CRUZ, MARIA SANTOS"));
        QCOMPARE(doctor, QStringLiteral("SANTIAGO, RAMON LEGASPI"));
        QCOMPARE(exam, QStringLiteral("ARTERIAL BLOOD GAS (ABG)"));
        QCOMPARE(picked, kNow);
        QCOMPARE(r.texts(), QStringList{kSaved});
        QCOMPARE(r.last().icon, forms::Icon::Information);
        QVERIFY(closed);
        QCOMPARE(header(c(), 9001, "Interpretation"), QStringLiteral(" NORMAL "));
        QCOMPARE(header(c(), 9001, "resultdate"), QStringLiteral("2026-03-16 10:05:00"));
        QCOMPARE(entry(c(), 9001, "Interpretation"), QStringLiteral("NORMAL"));
        QCOMPARE(entry(c(), 9001, "Result1"), QStringLiteral("e0"));
        QCOMPARE(entry(c(), 9001, "Result8"), QStringLiteral("e7"));
        QCOMPARE(entry(c(), 9001, "COALESCE(Result9, '')"), QString());
        QCOMPARE(entry(c(), 9001, "pulmonologist"), QStringLiteral("D2"));
        QCOMPARE(entry(c(), 9001, "RT"), QStringLiteral("1001"));
        QCOMPARE(requestStatus(c(), 9001), QStringLiteral("W"));
        QCOMPARE(nurseLogBook(c(), 9001, "RecordStatus"), QStringLiteral("W"));
        QCOMPARE(nurseLogBook(c(), 9001, "resultby"), QStringLiteral("1001"));
        QCOMPARE(auditRows(c()), QStringList{"Save Result for Patient: DELA CRUZ,JUAN ( 9001); "});
    }

    // Site PNLVZ from the inquiry: the stored header, values, pulmonologist and technician; Print
    // updates the result (one header), marks the request again, writes both audit rows, previews the
    // official result with its five values and closes.
    void eightValueStoredPrinted() {
        atSite(QStringLiteral("PNLVZ"));
        storeEightResult(9001);
        ScriptedResponder r;
        Viewer viewer;
        QString technician, interpretation, value, pulmonologist;
        bool closed = false;
        throughSwitch(c(), 9001, true, [&](QWidget* w) {
            technician = text(w, "txtUserName");
            interpretation = child<QPlainTextEdit>(w, "txtInterpretation")->toPlainText();
            value = text(w, "txtResult_7");
            pulmonologist = text(w, "txtPulmonologist");
            const auto watching = watchViewer(viewer);
            click(w, "cmdPrint");
            closed = !w->isVisible();
        });
        QCOMPARE(technician, QStringLiteral("REYES, JOSE BAUTISTA"));
        QCOMPARE(interpretation, QStringLiteral("STORED TEXT "));
        QCOMPARE(value, QStringLiteral("E8"));
        QCOMPARE(pulmonologist, QStringLiteral("VILLANUEVA, CORAZON DIZON"));
        QVERIFY(viewer.shown);
        QCOMPARE(viewer.caption, QStringLiteral("Arterial Blood Gas Official Result"));
        QCOMPARE(viewer.parameters, (QVariantList{"9001", settings().Company, settings().Address1,
                                                  "RESPIRATORY CARE SECTION", "Arterial Blood Gas Result"}));
        QVERIFY(closed);
        QCOMPARE(headers(c(), 9001), 1);
        // The technician stored is now the saving user.
        QCOMPARE(entry(c(), 9001, "RT"), QStringLiteral("1001"));
        QCOMPARE(entry(c(), 9001, "Result8"), QStringLiteral("E8"));
        QCOMPARE(requestStatus(c(), 9001), QStringLiteral("W"));
        QCOMPARE(auditRows(c()), (QStringList{"Save Result for Patient: DELA CRUZ,JUAN ( 9001); ",
                                              "Save / Print Result for Patient: DELA CRUZ,JUAN ( 9001); "}));
    }

    // Site PNLVZ, Print whose report cannot be opened (its file is missing): the save stands with its own
    // audit row, the window says so and stays, and no row speaks of a print.
    void eightValueUnmadePrintRecordsNoPrint() {
        atSite(QStringLiteral("PNLVZ"));
        storeEightResult(9001);
        const testsupport::EmptyReportsFolder empty;
        QVERIFY(empty.isValid());
        ScriptedResponder r;
        Viewer viewer;
        bool stayed = false;
        throughSwitch(c(), 9001, true, [&](QWidget* w) {
            const auto watching = watchViewer(viewer);
            click(w, "cmdPrint");
            stayed = w->isVisible();
        });
        QVERIFY(!viewer.shown);
        QVERIFY(stayed);
        QVERIFY2(r.texts().join(u'|').contains(QStringLiteral("ABGResult")), qPrintable(r.texts().join(u'|')));
        QCOMPARE(headers(c(), 9001), 1);
        QCOMPARE(auditRows(c()), QStringList{"Save Result for Patient: DELA CRUZ,JUAN ( 9001); "});
    }

    // Site PNLVZ with a refused approval: nothing is written, neither the result nor a line of the trail nor
    // an audit row, and both buttons keep the window with what was typed.
    void eightValueRefused_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("Save") << "cmdSave";
        QTest::newRow("Print") << "cmdPrint";
    }
    void eightValueRefused() {
        QFETCH(QString, button);
        atSite(QStringLiteral("PNLVZ"));
        settingsForWriting().IsAllowValidate = true;
        ScriptedResponder r;
        bool stayed = false;
        QString kept;
        m_fx->clearTrail();
        throughSwitch(c(), 9001, false, [&](QWidget* w) {
            typeIn(w, "txtResult_0", "7.40");
            approveNext(false);
            click(w, button.toLatin1().constData());
            stayed = w->isVisible();
            kept = text(w, "txtResult_0");
        });
        QVERIFY(stayed);
        QCOMPARE(kept, QStringLiteral("7.40"));
        QVERIFY(r.texts().isEmpty());
        QCOMPARE(headers(c(), 9001), 0);
        QCOMPARE(requestStatus(c(), 9001), QStringLiteral("X"));
        QCOMPARE(resultstest::auditRows(c()), QStringList());
        QVERIFY2(!m_fx->trail().contains(QStringLiteral("Click Save")), qPrintable(m_fx->trail()));
    }

    // The times typed keep their digits: a day or an hour that does not exist is refused with a word naming
    // it as typed, the window stays, and nothing is stored nor the request marked, where a spin box would
    // have carried it into the next field.
    void typedTimesRefused_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString dateAndTime = QStringLiteral(" is not a date and time. Please type %1 as mm/dd/yyyy hh:mm AM/PM.");
        QTest::newRow("time of analysis February 30")
            << "GLIBOX" << "txtTimeAnalysis" << "023020261030AM"
            << "02/30/2026 10:30 AM" + dateAndTime.arg("the time of analysis");
        QTest::newRow("time drawn 25:70") << "TERVAN" << "txtTimeDrawn" << "031620262570AM"
                                          << "03/16/2026 25:70 AM" + dateAndTime.arg("the time drawn");
        QTest::newRow("result date February 30") << "PNLVZ" << "txtResultDate" << "023020261030AM"
                                                 << "02/30/2026 10:30 AM" + dateAndTime.arg("the result date");
        QTest::newRow("result date 25:70") << "PNLVZ" << "txtResultDate" << "031620262570PM"
                                           << "03/16/2026 25:70 PM" + dateAndTime.arg("the result date");
        // A twelve-hour box has no hour 00 nor 13: "031620" typed on into "1000AM" over the time it opened
        // with (10:05 AM) puts the time's digits in the year and the hour, which is refused as it stands, never
        // read as 12:05 AM of 2010.
        QTest::newRow("result date, the time typed on into the year")
            << "PNLVZ" << "txtResultDate" << "0316201000AM"
            << "03/16/2010 00:05 AM" + dateAndTime.arg("the result date");
        QTest::newRow("time of analysis 00:30") << "GLIBOX" << "txtTimeAnalysis" << "031620260030PM"
                                                << "03/16/2026 00:30 PM" + dateAndTime.arg("the time of analysis");
        QTest::newRow("time drawn 13:30") << "TERVAN" << "txtTimeDrawn" << "031620261330PM"
                                          << "03/16/2026 13:30 PM" + dateAndTime.arg("the time drawn");
    }
    void typedTimesRefused() {
        QFETCH(QString, site);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        atSite(site);
        ClockPin pin(kNow);
        ScriptedResponder r;
        bool stayed = false;
        throughSwitch(c(), 9001, false, [&](QWidget* w) {
            typeIn(w, "txtResult_0", "7.40");
            if (site == u"PNLVZ") {
                typeIn(w, "txtPulmonologist", "D2");
                child<QToolButton>(w, "cmdPulmonologist")->click();
            }
            auto* picker = child<QWidget>(w, box);
            picker->setFocus();
            QTest::keyClick(picker, Qt::Key_Home);
            QTest::keyClicks(picker, typed);
            click(w, "cmdSave");
            stayed = w->isVisible();
            w->close();
        });
        QCOMPARE(r.texts().value(0), message);
        QVERIFY(stayed);
        QCOMPARE(headers(c(), 9001), 0);
        QCOMPARE(count(c(), QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoResultEntry WHERE RequestNum = 9001")),
                 0);
        QCOMPARE(requestStatus(c(), 9001), QStringLiteral("X"));
    }

    // The database gone while either window is open: the save says so once and the window stays with
    // what was typed.
    void closedConnection_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("button");
        QTest::newRow("GLIBOX Save") << "GLIBOX"
                                     << "cmdSave";
        QTest::newRow("PNLVZ Save") << "PNLVZ"
                                    << "cmdSave";
        QTest::newRow("PNLVZ Print") << "PNLVZ"
                                     << "cmdPrint";
    }
    void closedConnection() {
        QFETCH(QString, site);
        QFETCH(QString, button);
        atSite(site);
        ScriptedResponder r;
        bool stayed = false;
        QString kept;
        int messages = -1;
        throughSwitch(c(), 9001, false, [&](QWidget* w) {
            typeIn(w, "txtResult_0", "7.40");
            session().SharedConnection->close();
            click(w, button.toLatin1().constData());
            messages = int(r.prompts().size());
            stayed = w->isVisible();
            kept = text(w, "txtResult_0");
        });
        QCOMPARE(messages, 1);
        QVERIFY2(r.prompts().first().text.contains(QStringLiteral("connection")), qPrintable(r.texts().join(u'|')));
        QVERIFY(stayed);
        QCOMPARE(kept, QStringLiteral("7.40"));
    }
};

QTEST_MAIN(TestAbgSiteResults)
#include "test_abgsiteresults.moc"
