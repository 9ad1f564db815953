// The fifteen-value result windows of sites QVLB, ZAQ and PXN driven through their widgets on the small
// section: a new result typed, saved and read back; a stored result opened and saved again; the site's
// report opened in the viewer; the pulmonologist guard; the closing; and saves that fail keeping the
// window with what was typed.

#include "platform/forms/clock.h"
#include "resultlayouts/windows.h"
#include "results/windows.h"
#include "siteresults/windows.h"
#include "siteresultsfixture.h"

#include "platform/forms/datebox.h"
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using forms::test::ScriptedResponder;
using forms::test::whenModalShown;
using namespace siteresultstest;

namespace {

const QString kSaved = QStringLiteral("Data Successfully Saved!");

using ResultOpener = openers::Window<openers::ResultWindowMembers>;

ResultOpener& openerOf(const QString& site) {
    if (site == u"ZAQ")
        return openers::resultZAQ();
    if (site == u"PXN")
        return openers::resultPXN();
    return openers::resultQVLB();
}

void pickPulmonologist(QWidget* w) {
    typeIn(w, "txtPulmonologist", "D2");
    child<QToolButton>(w, "cmdPulmonologist")->click();
}

void click(QWidget* w, const char* button) {
    QTest::mouseClick(child<QPushButton>(w, QString::fromLatin1(button)), Qt::LeftButton);
}

// Types over what a box holds.
void typeOver(QWidget* w, const QString& box, const QString& typed) {
    auto* edit = child<QLineEdit>(w, box);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
}

} // namespace

class TestFifteenValue : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    db::Connection& c() { return m_fx->db(); }

    // A stored result as the fifteen-value windows save it: the interpretation in the header, values
    // "S1" to "S15", pulmonologist D2 and (site PXN) a collection time.
    void storeResult(qint64 request, const QString& collected = QString()) {
        c().execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'W' WHERE RequestNum = ?"),
                    {request});
        c().execute(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'W' WHERE RequestNum = ?"),
                    {QString::number(request)});
        c().call(QStringLiteral("Clinical_Area..sp_pulmosaveresult"),
                 {"0", "H1", "4001", request, "PA001", "03/16/2026 08:30:00 AM", "03/16/2026 09:15:00 AM", "I", "1002",
                  "D1", "STORED IMPRESSION"});
        QVariantList values{"0", request};
        for (int i = 1; i <= 15; ++i)
            values << QStringLiteral("S%1").arg(i);
        values << "D2"
               << "1002";
        if (!collected.isEmpty())
            values << collected;
        c().call(QStringLiteral("Clinical_Area..sp_PulmoSaveEntry"), values);
    }

private Q_SLOTS:
    void initTestCase() { qputenv("PULMO_REPORTS", PULMO_SOURCE_REPORTS); }
    void init() {
        m_fx = sectionSession(QStringLiteral("QVLB"));
        addRequest(c(), {.number = 9001, .hospNum = "H1", .idNum = "4001"});
        results::provideWindows();
        resultlayouts::provideWindows();
        siteresults::provideWindows();
    }
    void cleanup() {
        reports::CurrentReport().reset();
        m_fx.reset();
    }

    // Site QVLB from the work list: fifteen values (one with an apostrophe), the interpretation and the
    // pulmonologist saved in one transaction that marks the request and its nurse row resulted; Save closes.
    void qvlbNewResultSaved() {
        ClockPin pin(QDateTime(QDate(2026, 3, 16), QTime(10, 5, 0)));
        ScriptedResponder r;
        bool closed = false;
        QString window, patient, exam, doctor, resultDate, caption;
        m_fx->clearTrail();
        throughSwitch(c(), 9001, false, [&](QWidget* w) {
            window = w->objectName();
            patient = text(w, "txtLname");
            exam = text(w, "txtExamName");
            doctor = text(w, "txtDoctor");
            resultDate = text(w, "txtResultDate");
            caption = child<QLabel>(w, "lblEntry_14")->text();
            for (int i = 0; i < 15; ++i)
                typeIn(w, QStringLiteral("txtEntry_%1").arg(i), i == 3 ? QStringLiteral("2'4") : QString::number(i));
            child<QTabWidget>(w, "sstbResultEntry")->setCurrentIndex(1);
            typeText(w, "txtResult", "PATIENT'S ACIDOSIS");
            pickPulmonologist(w);
            click(w, "cmdSave");
            closed = !w->isVisible();
        });
        QCOMPARE(window, QStringLiteral("frmResult_QVLB"));
        QCOMPARE(patient, QStringLiteral("DELA CRUZ"));
        QCOMPARE(exam, QStringLiteral("ARTERIAL BLOOD GAS (ABG)"));
        QCOMPARE(doctor, QStringLiteral("SANTIAGO, RAMON LEGASPI"));
        QCOMPARE(resultDate, QStringLiteral("03/16/2026 10:05:00 AM"));
        QCOMPARE(caption, QStringLiteral("Site"));
        QCOMPARE(r.texts(), QStringList{kSaved});
        QCOMPARE(r.last().title, QStringLiteral("Message"));
        QVERIFY(closed);
        QCOMPARE(header(c(), 9001, "Interpretation"), QStringLiteral("PATIENT'S ACIDOSIS"));
        QCOMPARE(header(c(), 9001, "DoctorID"), QStringLiteral("D1"));
        QCOMPARE(header(c(), 9001, "UserID"), QStringLiteral("1001"));
        QCOMPARE(entry(c(), 9001, "Result1"), QStringLiteral("0"));
        QCOMPARE(entry(c(), 9001, "Result4"), QStringLiteral("2'4"));
        QCOMPARE(entry(c(), 9001, "Result15"), QStringLiteral("14"));
        QCOMPARE(entry(c(), 9001, "pulmonologist"), QStringLiteral("D2"));
        QCOMPARE(entry(c(), 9001, "RT"), QStringLiteral("1001"));
        // The interpretation travels in the header only.
        QCOMPARE(entry(c(), 9001, "COALESCE(Interpretation, '')"), QString());
        QCOMPARE(requestStatus(c(), 9001), QStringLiteral("W"));
        QCOMPARE(nurseLogBook(c(), 9001, "RecordStatus"), QStringLiteral("W"));
        QCOMPARE(nurseLogBook(c(), 9001, "resultby"), QStringLiteral("1001"));
        QCOMPARE(m_fx->trail(), QStringLiteral("Open Result Entry Form; Click Save; "));
    }

    // The pulmonologist guard of each window and button: the exact message with the error icon, nothing
    // saved or logged, and the window keeps what was typed (the requesting doctor is not what it tests).
    void guard_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("pulmonologist");
        QTest::addColumn<QString>("message");
        QTest::newRow("QVLB Save, empty") << "QVLB"
                                          << "cmdSave"
                                          << ""
                                          << "Please enter pulmonologist";
        QTest::newRow("QVLB Print, blanks") << "QVLB"
                                            << "cmdPrint"
                                            << "   "
                                            << "Please enter pulmonologist";
        QTest::newRow("ZAQ Save") << "ZAQ"
                                  << "cmdSave"
                                  << ""
                                  << "Please enter pulmonologist";
        QTest::newRow("PXN Save") << "PXN"
                                  << "cmdSave"
                                  << ""
                                  << "Please enter pulmonologist";
        QTest::newRow("PXN Print") << "PXN"
                                   << "cmdPrint"
                                   << " "
                                   << "Please enter Pulmonologist";
    }
    void guard() {
        QFETCH(QString, site);
        QFETCH(QString, button);
        QFETCH(QString, pulmonologist);
        QFETCH(QString, message);
        ScriptedResponder r;
        bool stayed = false;
        QString kept;
        m_fx->clearTrail();
        throughOpener(openerOf(site), 9001, false, [&](QWidget* w) {
            typeIn(w, "txtEntry_2", "7.31");
            typeIn(w, "txtPulmonologist", pulmonologist);
            click(w, button.toLatin1().constData());
            stayed = w->isVisible();
            kept = text(w, "txtEntry_2");
        });
        QCOMPARE(r.texts(), QStringList{message});
        QCOMPARE(r.last().icon, forms::Icon::Critical);
        QVERIFY(stayed);
        QCOMPARE(kept, QStringLiteral("7.31"));
        QCOMPARE(headers(c(), 9001), 0);
        QCOMPARE(requestStatus(c(), 9001), QStringLiteral("X"));
        QVERIFY(!m_fx->trail().contains(QStringLiteral("Click Save")));
    }

    // A pulmonologist's name typed by hand, without the "..." button: the guard looks it up. A name the
    // doctors' list answers to is saved with that doctor's code (never an empty one, never the code of the
    // name it was typed over); a name it does not know is refused with the guard's message, and nothing is
    // saved.
    void typedPulmonologistLookedUp_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("shown");
        QTest::newRow("QVLB, new result, a name the list knows") << "QVLB" << false << "VILLANUEVA"
                                                                 << "D2"
                                                                 << "VILLANUEVA, CORAZON DIZON";
        QTest::newRow("ZAQ, new result, a name the list does not know") << "ZAQ" << false << "DR. NOBODY"
                                                                        << ""
                                                                        << "DR. NOBODY";
        QTest::newRow("PXN, stored result, typed over its pulmonologist") << "PXN" << true << "SANTIAGO"
                                                                          << "D1"
                                                                          << "SANTIAGO, RAMON LEGASPI";
    }
    void typedPulmonologistLookedUp() {
        QFETCH(QString, site);
        QFETCH(bool, stored);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QFETCH(QString, shown);
        if (stored)
            storeResult(9001);
        ScriptedResponder r;
        QString box;
        bool stayed = false;
        throughOpener(openerOf(site), 9001, stored, [&](QWidget* w) {
            typeOver(w, "txtPulmonologist", typed);
            click(w, "cmdSave");
            stayed = w->isVisible();
            box = text(w, "txtPulmonologist");
        });
        QCOMPARE(box, shown);
        if (saved.isEmpty()) {
            QCOMPARE(r.texts(), QStringList{QStringLiteral("Please enter pulmonologist")});
            QVERIFY(stayed);
            QCOMPARE(headers(c(), 9001), 0);
            QCOMPARE(requestStatus(c(), 9001), QStringLiteral("X"));
            return;
        }
        QCOMPARE(r.texts(), QStringList{kSaved});
        QVERIFY(!stayed);
        QCOMPARE(entry(c(), 9001, "pulmonologist"), saved);
        QCOMPARE(requestStatus(c(), 9001), QStringLiteral("W"));
    }

    // A stored result from the inquiry: the interpretation of the header, the values in the boxes they
    // were saved from, the pulmonologist by name; Print saves again (an update of the one header, the
    // request and nurse rows untouched), previews the site's report for the request and closes.
    void qvlbStoredResultPrinted() {
        storeResult(9001);
        c().execute(QStringLiteral("UPDATE STATION..tbNurseLogBook SET resultby = 'EARLIER' WHERE RequestNum = '9001'"));
        ScriptedResponder r;
        Viewer viewer;
        QString interpretation, first, last, pulmonologist;
        bool closed = false;
        m_fx->clearTrail();
        throughSwitch(c(), 9001, true, [&](QWidget* w) {
            interpretation = child<QPlainTextEdit>(w, "txtResult")->toPlainText();
            first = text(w, "txtEntry_0");
            last = text(w, "txtEntry_14");
            pulmonologist = text(w, "txtPulmonologist");
            auto* first = child<QLineEdit>(w, "txtEntry_0");
            first->setFocus();
            QTest::keyClick(first, Qt::Key_End);
            QTest::keyClicks(first, "X");
            const auto watching = watchViewer(viewer);
            click(w, "cmdPrint");
            closed = !w->isVisible();
        });
        QCOMPARE(interpretation, QStringLiteral("STORED IMPRESSION"));
        QCOMPARE(first, QStringLiteral("S1"));
        QCOMPARE(last, QStringLiteral("S15"));
        QCOMPARE(pulmonologist, QStringLiteral("VILLANUEVA, CORAZON DIZON"));
        QCOMPARE(r.texts(), QStringList{kSaved});
        QVERIFY(viewer.shown);
        QCOMPARE(viewer.caption, QStringLiteral("Arterial Blood Gas Official Result"));
        QCOMPARE(viewer.parameters.mid(0, 3), (QVariantList{"9001", settings().Company, settings().Address1}));
        QVERIFY(closed);
        QCOMPARE(headers(c(), 9001), 1);
        QCOMPARE(entry(c(), 9001, "Result1"), QStringLiteral("S1X"));
        QCOMPARE(entry(c(), 9001, "Result15"), QStringLiteral("S15"));
        QCOMPARE(entry(c(), 9001, "pulmonologist"), QStringLiteral("D2"));
        QCOMPARE(header(c(), 9001, "UserID"), QStringLiteral("1001"));
        QCOMPARE(nurseLogBook(c(), 9001, "resultby"), QStringLiteral("EARLIER"));
        QCOMPARE(requestStatus(c(), 9001), QStringLiteral("W"));
        QVERIFY(m_fx->trail().contains(QStringLiteral("Click Save and Print; ")));
    }

    // Closing asks nothing; the exit line is written only while the interpretation box holds text (a
    // stored interpretation counts, as the load fills the box).
    void closingWritesTheExitLine_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("exitLine");
        QTest::newRow("new, nothing typed") << false << "" << false;
        QTest::newRow("new, interpretation typed") << false << "NORMAL" << true;
        QTest::newRow("stored, unchanged") << true << "" << true;
    }
    void closingWritesTheExitLine() {
        QFETCH(bool, stored);
        QFETCH(QString, typed);
        QFETCH(bool, exitLine);
        if (stored)
            storeResult(9001);
        ScriptedResponder r;
        bool closed = false;
        m_fx->clearTrail();
        throughOpener(openers::resultQVLB(), 9001, stored, [&](QWidget* w) {
            if (!typed.isEmpty())
                typeText(w, "txtResult", typed);
            click(w, "cmdCancel");
            closed = !w->isVisible();
        });
        QVERIFY(closed);
        QVERIFY(r.texts().isEmpty());
        QVERIFY(m_fx->trail().contains(QStringLiteral("Click Cancel; ")));
        QCOMPARE(m_fx->trail().contains(QStringLiteral("Exit Result Entry Form; ")), exitLine);
    }

    // Site ZAQ's window: its captions and ranges, and the value slots without a caption saved like the
    // others. Its pulmonologist button looks the pulmonologist up (the code is saved), and its report is
    // the site's own.
    void zaqSavedAndPrinted() {
        ScriptedResponder r;
        Viewer viewer;
        QString first, range, uncaptioned;
        bool closed = false;
        throughOpener(openers::resultZAQ(), 9001, false, [&](QWidget* w) {
            first = child<QLabel>(w, "lblEntry_0")->text();
            range = child<QLabel>(w, "lblUnit_6")->text();
            uncaptioned = child<QLabel>(w, "lblEntry_11")->text();
            typeIn(w, "txtEntry_11", "SLOT12");
            typeIn(w, "txtEntry_14", "SLOT15");
            pickPulmonologist(w);
            const auto watching = watchViewer(viewer);
            click(w, "cmdPrint");
            closed = !w->isVisible();
        });
        QCOMPARE(first, QStringLiteral("FiO2"));
        QCOMPARE(range, QStringLiteral("22--26"));
        QCOMPARE(uncaptioned, QString());
        QVERIFY(viewer.shown);
        QCOMPARE(viewer.caption, QStringLiteral("ABG Analysis"));
        QCOMPARE(viewer.parameters, (QVariantList{"9001", settings().Company, settings().Address1}));
        QVERIFY(closed);
        QCOMPARE(entry(c(), 9001, "Result12"), QStringLiteral("SLOT12"));
        QCOMPARE(entry(c(), 9001, "Result15"), QStringLiteral("SLOT15"));
        QCOMPARE(entry(c(), 9001, "pulmonologist"), QStringLiteral("D2"));
    }

    // Site PXN on a new result: the collection time starts at the server's clock as the result date does;
    // the hidden rows take no focus (Enter in "O2 Sat." goes to "O2 Supplementation"); Print saves and
    // previews and the window stays; Save then updates the same result and closes. The collection time
    // goes as the workstation's general date; the hidden boxes go empty.
    void pxnPrintThenSave() {
        ClockPin pin(QDateTime(QDate(2026, 3, 16), QTime(10, 5, 0)));
        ScriptedResponder r;
        Viewer viewer;
        QDateTime collection;
        QString resultDate, tab;
        bool hidden = false, enterSkips = false, stayed = false, closed = false;
        throughOpener(openers::resultPXN(), 9001, false, [&](QWidget* w) {
            collection = child<forms::DateTimeBox>(w, "txtTimeCollect")->dateTime();
            resultDate = text(w, "txtResultDate");
            tab = child<QTabWidget>(w, "sstbResultEntry")->tabText(1);
            hidden = !child<QLineEdit>(w, "txtEntry_10")->isVisible() && !child<QLineEdit>(w, "txtEntry_13")->isVisible();
            typeIn(w, "txtEntry_9", "98");
            QTest::keyClick(child<QLineEdit>(w, "txtEntry_9"), Qt::Key_Return);
            // The window's own focus child: the application's focus needs an active window.
            enterSkips = w->focusWidget() == child<QLineEdit>(w, "txtEntry_14");
            child<forms::DateTimeBox>(w, "txtTimeCollect")->setDateTime(QDateTime(QDate(2026, 3, 16), QTime(9, 40, 0)));
            pickPulmonologist(w);
            {
                const auto watching = watchViewer(viewer);
                click(w, "cmdPrint");
            }
            stayed = w->isVisible();
            click(w, "cmdSave");
            closed = !w->isVisible();
        });
        QCOMPARE(collection, QDateTime(QDate(2026, 3, 16), QTime(10, 5, 0)));
        QCOMPARE(resultDate, QStringLiteral("03/16/2026 10:05:00 AM"));
        QCOMPARE(tab, QStringLiteral("Impression"));
        QVERIFY(hidden);
        QVERIFY(enterSkips);
        QVERIFY(viewer.shown);
        QCOMPARE(viewer.caption, QStringLiteral("ABG ANALYSIS RESULT"));
        QVERIFY(stayed);
        QVERIFY(closed);
        QCOMPARE(r.texts(), (QStringList{kSaved, kSaved}));
        QCOMPARE(headers(c(), 9001), 1);
        QCOMPARE(entry(c(), 9001, "Result10"), QStringLiteral("98"));
        QCOMPARE(entry(c(), 9001, "Result11"), QString());
        QCOMPARE(entry(c(), 9001, "TimeCollect"), QStringLiteral("03/16/2026 9:40:00 AM"));
        QCOMPARE(header(c(), 9001, "resultdate"), QStringLiteral("2026-03-16 10:05:00"));
        QCOMPARE(requestStatus(c(), 9001), QStringLiteral("W"));
    }

    // Site PXN on a stored result: the hidden boxes hold the stored slots 11 to 14 and go back unchanged;
    // the collection time is the stored one (a stored result without one shows none and saves none).
    void pxnStoredResult_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("saved");
        QTest::newRow("with a collection time") << "03/15/2026 11:30:00 PM"
                                                << "03/15/2026 11:30:00 PM";
        QTest::newRow("without one") << "" << "";
    }
    void pxnStoredResult() {
        QFETCH(QString, stored);
        QFETCH(QString, saved);
        storeResult(9001, stored.isEmpty() ? QStringLiteral(" ") : stored);
        ScriptedResponder r;
        QString hiddenValue;
        throughOpener(openers::resultPXN(), 9001, true, [&](QWidget* w) {
            hiddenValue = text(w, "txtEntry_12");
            click(w, "cmdSave");
        });
        QCOMPARE(hiddenValue, QStringLiteral("S13"));
        QCOMPARE(r.texts(), QStringList{kSaved});
        for (int slot = 11; slot <= 14; ++slot)
            QCOMPARE(entry(c(), 9001, QStringLiteral("Result%1").arg(slot)), QStringLiteral("S%1").arg(slot));
        QCOMPARE(entry(c(), 9001, "TimeCollect"), saved);
    }

    // A save that cannot commit (the database gone, the request revoked at another workstation) says so
    // once, writes nothing and keeps the window with what was typed.
    // The time of collection keeps its digits: a day or an hour that does not exist is refused with a word
    // naming it as typed, the window stays, and nothing is stored.
    void pxnTypedCollectionTimeRefused_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("February 30") << "023020261030AM" << "02/30/2026 10:30 AM";
        QTest::newRow("25:70") << "031620262570AM" << "03/16/2026 25:70 AM";
    }
    void pxnTypedCollectionTimeRefused() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        ClockPin pin(QDateTime(QDate(2026, 3, 16), QTime(10, 5, 0)));
        ScriptedResponder r;
        bool stayed = false;
        throughOpener(openers::resultPXN(), 9001, false, [&](QWidget* w) {
            typeIn(w, "txtEntry_9", "98");
            pickPulmonologist(w);
            auto* picker = child<QWidget>(w, "txtTimeCollect");
            picker->setFocus();
            QTest::keyClick(picker, Qt::Key_Home);
            QTest::keyClicks(picker, typed);
            click(w, "cmdSave");
            stayed = w->isVisible();
            w->close();
        });
        QCOMPARE(r.texts().value(0),
                 shown + QStringLiteral(" is not a date and time. Please type the time of collection as mm/dd/yyyy "
                                        "hh:mm AM/PM."));
        QVERIFY(stayed);
        QCOMPARE(headers(c(), 9001), 0);
        QCOMPARE(count(c(), QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoResultEntry WHERE RequestNum = 9001")),
                 0);
    }

    void failedSaveKeepsTheWindow_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("said");
        QTest::newRow("connection closed") << "closed"
                                           << "connection";
        QTest::newRow("request revoked meanwhile") << "revoked"
                                                   << "no longer awaiting";
    }
    void failedSaveKeepsTheWindow() {
        QFETCH(QString, failure);
        QFETCH(QString, said);
        ScriptedResponder r;
        bool stayed = false;
        QString kept;
        int messages = -1;
        m_fx->clearTrail();
        throughOpener(openers::resultQVLB(), 9001, false, [&](QWidget* w) {
            typeIn(w, "txtEntry_5", "7.31");
            pickPulmonologist(w);
            if (failure == u"closed")
                session().SharedConnection->close();
            else
                c().execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'R' "
                                           "WHERE RequestNum = 9001"));
            click(w, "cmdSave");
            messages = int(r.prompts().size());
            stayed = w->isVisible();
            kept = text(w, "txtEntry_5");
        });
        QCOMPARE(messages, 1);
        QVERIFY2(r.prompts().first().text.contains(said), qPrintable(r.texts().join(u'|')));
        QVERIFY(stayed);
        QCOMPARE(kept, QStringLiteral("7.31"));
        if (failure == u"revoked") {
            QCOMPARE(headers(c(), 9001), 0);
            QCOMPARE(requestStatus(c(), 9001), QStringLiteral("R"));
            // The trail says nothing of a save that did not happen.
            QVERIFY2(!m_fx->trail().contains(QStringLiteral("Click Save")), qPrintable(m_fx->trail()));
        }
    }
};

QTEST_MAIN(TestFifteenValue)
#include "test_fifteenvalue.moc"
