// The result windows of sites ZOB and NOREB driven through their widgets: a new result typed, saved and
// read back; a stored result opened and saved again; the report opened in the viewer; site ZOB's guard;
// the closing; and saves that fail (a closed connection, a request revoked meanwhile) keeping the window
// with what was typed.

#include "common/sessionstate.h"
#include "platform/reports/context.h"
#include "platform/reports/report.h"
#include "resultlayouts/windows.h"
#include "results/windows.h"
#include "resultsfixture.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using forms::test::ScriptedResponder;
using forms::test::whenModalShown;
using namespace resultstest;

namespace {

const QString kSaved = QStringLiteral("Data Successfully Saved!");
const QString kViewerCaption = QStringLiteral("Arterial Blood Gas Official Result");
const QString kQuestion = QStringLiteral("Are you sure you want to exit without saving?");

using ResultOpener = openers::Window<openers::ResultWindowMembers>;

void typeInterpretation(QWidget* w, const QString& typed) {
    auto* box = child<QPlainTextEdit>(w, "txtResult");
    box->setFocus();
    QTest::keyClicks(box, typed);
}

void pickPulmonologist(QWidget* w) {
    typeIn(w, "txtPulmonologist", "D2");
    child<QToolButton>(w, "cmdPulmonologist")->click();
}

void withWindow(ResultOpener& opener, qint64 request, bool stored, const std::function<void(QWidget*)>& act) {
    whenModalShown(act);
    opener.open({QStringLiteral("H1"), QStringLiteral("4001"), QString::number(request), stored});
}

} // namespace

class TestResultLayouts : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    db::Connection& c() { return m_fx->db(); }

    QString entry(qint64 request, const QString& column) {
        return c()
            .scalar(QStringLiteral("SELECT %1 FROM CLINICAL_AREA..tbPulmoResultEntry WHERE RequestNum = ?").arg(column),
                    {request})
            .toString();
    }
    QString headerText(qint64 request) {
        return c()
            .scalar(QStringLiteral("SELECT Interpretation FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?"),
                    {request})
            .toString();
    }
    int headers(qint64 request) {
        return count(c(), QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?"),
                     {request});
    }
    QString nurseStatus(qint64 request) {
        return c()
            .scalar(QStringLiteral("SELECT RecordStatus FROM STATION..tbNurseLogBook WHERE RequestNum = ?"),
                    {QString::number(request)})
            .toString();
    }
    QString headerDoctor(qint64 request) {
        return c()
            .scalar(
                QStringLiteral("SELECT COALESCE(DoctorID, '') FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?"),
                {request})
            .toString();
    }
    // A stored result in site ZOB's layout: the interpretation in the header and another in the values.
    void storeZobResult(qint64 request, const QString& doctor = QStringLiteral("D1")) {
        c().execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'W' WHERE RequestNum = ?"),
                    {request});
        c().call(QStringLiteral("Clinical_Area..sp_pulmosaveresult"),
                 {"0", "H1", "4001", request, "PA001", "03/16/2026 08:30:00 AM", "03/16/2026 09:15:00 AM", "I", "1002",
                  doctor, "HEADER'S TEXT"});
        QVariantList values{"0", request, "VALUES TEXT"};
        for (int i = 1; i <= 15; ++i)
            values << QStringLiteral("R%1").arg(i);
        values << "D2"
               << "1002";
        c().call(QStringLiteral("Clinical_Area..sp_PulmoSaveEntry"), values);
    }

private Q_SLOTS:
    void initTestCase() { qputenv("PULMO_REPORTS", PULMO_SOURCE_REPORTS); }
    void init() {
        m_fx = sectionSession(QStringLiteral("ZOB"));
        addRequest(c(), {.number = 9001, .hospNum = "H1", .idNum = "4001"});
        results::provideWindows();
        resultlayouts::provideWindows();
    }
    void cleanup() { m_fx.reset(); }

    // Site ZOB: fifteen values, a typed apostrophe, the interpretation and the pulmonologist saved in one
    // transaction that also marks the request and its nurse row resulted; Save closes the window.
    void zobNewResultSaved() {
        ScriptedResponder r;
        bool closed = false;
        QString patient;
        withWindow(openers::resultVer1(), 9001, false, [&](QWidget* w) {
            patient = text(w, "txtLname");
            for (int i = 0; i < 15; ++i)
                typeIn(w, QStringLiteral("txtEntry_%1").arg(i), i == 3 ? QStringLiteral("4'5") : QString::number(i));
            typeInterpretation(w, "PATIENT'S ACIDOSIS");
            pickPulmonologist(w);
            QTest::mouseClick(child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
            closed = !w->isVisible();
        });
        QCOMPARE(r.texts(), QStringList{kSaved});
        QCOMPARE(r.last().title, QStringLiteral("Message"));
        QVERIFY(closed);
        QCOMPARE(patient, QStringLiteral("DELA CRUZ"));
        QCOMPARE(headerText(9001), QStringLiteral("PATIENT'S ACIDOSIS"));
        QCOMPARE(entry(9001, "Interpretation"), QStringLiteral("PATIENT'S ACIDOSIS"));
        QCOMPARE(entry(9001, "Result1"), QStringLiteral("0"));
        QCOMPARE(entry(9001, "Result4"), QStringLiteral("4'5"));
        QCOMPARE(entry(9001, "Result15"), QStringLiteral("14"));
        QCOMPARE(entry(9001, "pulmonologist"), QStringLiteral("D2"));
        QCOMPARE(entry(9001, "RT"), QStringLiteral("1001"));
        QCOMPARE(requestStatus(c(), 9001), QStringLiteral("W"));
        QCOMPARE(nurseStatus(9001), QStringLiteral("W"));
        QVERIFY(m_fx->trail().contains(QStringLiteral("Click Save; ")));
    }

    // An exam charged under cash basis carries no nurse request number: the result window marks its log-book
    // row, filed under the request's own number, resulted with the request.
    void zobCashBasisResultMarksTheLogBook() {
        c().execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET NurseRequestNum = '', RefNum = 'OR-5570' "
                                   "WHERE RequestNum = 9001"));
        ScriptedResponder r;
        withWindow(openers::resultVer1(), 9001, false, [&](QWidget* w) {
            for (int i = 0; i < 15; ++i)
                typeIn(w, QStringLiteral("txtEntry_%1").arg(i), QString::number(i));
            pickPulmonologist(w);
            QTest::mouseClick(child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
        });
        QCOMPARE(r.texts(), QStringList{kSaved});
        QCOMPARE(requestStatus(c(), 9001), QStringLiteral("W"));
        QCOMPARE(nurseStatus(9001), QStringLiteral("W"));
        QCOMPARE(c().scalar(QStringLiteral("SELECT resultby FROM STATION..tbNurseLogBook WHERE RequestNum = '9001'"))
                     .toString(),
                 QStringLiteral("1001"));
    }

    // Site ZOB refuses Save and Print while the pulmonologist box is blank; nothing is written and the
    // window keeps what was typed.
    void zobGuard_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("pulmonologist");
        QTest::newRow("Save, empty") << "cmdSave"
                                     << "";
        QTest::newRow("Print, blanks") << "cmdPrint"
                                       << "   ";
    }
    void zobGuard() {
        QFETCH(QString, button);
        QFETCH(QString, pulmonologist);
        ScriptedResponder r;
        bool stayed = false;
        QString kept;
        m_fx->clearTrail();
        withWindow(openers::resultVer1(), 9001, false, [&](QWidget* w) {
            typeIn(w, "txtEntry_2", "7.31");
            typeIn(w, "txtPulmonologist", pulmonologist);
            QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton);
            stayed = w->isVisible();
            kept = text(w, "txtEntry_2");
        });
        QCOMPARE(r.texts(), QStringList{QStringLiteral("Please enter requesting doctor")});
        QCOMPARE(r.last().icon, forms::Icon::Critical);
        QVERIFY(stayed);
        QCOMPARE(kept, QStringLiteral("7.31"));
        QCOMPARE(headers(9001), 0);
        QCOMPARE(requestStatus(c(), 9001), QStringLiteral("X"));
        QVERIFY(!m_fx->trail().contains(QStringLiteral("Click Save")));
    }

    // A stored result of site ZOB: the interpretation from the header, the values by position and the
    // pulmonologist by name; Print saves again (an update, no second header) and previews the site's
    // report with its three values, and the window stays; closing it asks nothing.
    void zobStoredResultPrinted() {
        storeZobResult(9001);
        ScriptedResponder r;
        Viewer viewer;
        QString interpretation, last, pulmonologist;
        bool stayed = false, closed = false;
        m_fx->clearTrail();
        withWindow(openers::resultVer1(), 9001, true, [&](QWidget* w) {
            interpretation = child<QPlainTextEdit>(w, "txtResult")->toPlainText();
            last = text(w, "txtEntry_14");
            pulmonologist = text(w, "txtPulmonologist");
            auto* first = child<QLineEdit>(w, "txtEntry_0");
            first->setFocus();
            QTest::keyClick(first, Qt::Key_End);
            QTest::keyClicks(first, "X");
            {
                const auto watching = watchViewer(viewer);
                QTest::mouseClick(child<QPushButton>(w, "cmdPrint"), Qt::LeftButton);
            }
            stayed = w->isVisible();
            QTest::mouseClick(child<QPushButton>(w, "cmdCancel"), Qt::LeftButton);
            closed = !w->isVisible();
        });
        QCOMPARE(interpretation, QStringLiteral("HEADER'S TEXT"));
        QCOMPARE(last, QStringLiteral("R15"));
        QCOMPARE(pulmonologist, QStringLiteral("VILLANUEVA, CORAZON DIZON"));
        QCOMPARE(r.texts(), QStringList{kSaved});
        QVERIFY(viewer.shown);
        QCOMPARE(viewer.caption, kViewerCaption);
        QCOMPARE(viewer.parameters.mid(0, 3), (QVariantList{"9001", settings().Company, settings().Address1}));
        QVERIFY(stayed);
        QVERIFY(closed);
        QCOMPARE(headers(9001), 1);
        QCOMPARE(entry(9001, "Result1"), QStringLiteral("R1X"));
        // The values row takes the header's interpretation, its apostrophe kept.
        QCOMPARE(entry(9001, "Interpretation"), QStringLiteral("HEADER'S TEXT"));
        QCOMPARE(headerText(9001), QStringLiteral("HEADER'S TEXT"));
        // Saved by Print: nothing unsaved, so no exit line.
        QVERIFY(!m_fx->trail().contains(QStringLiteral("Exit Result Entry Form; ")));
    }

    // Site ZOB closes without a question even with an unsaved interpretation, and says so in the trail.
    void zobClosesWithoutQuestion() {
        ScriptedResponder r;
        bool closed = false;
        m_fx->clearTrail();
        withWindow(openers::resultVer1(), 9001, false, [&](QWidget* w) {
            typeInterpretation(w, "NORMAL");
            QTest::mouseClick(child<QPushButton>(w, "cmdCancel"), Qt::LeftButton);
            closed = !w->isVisible();
        });
        QVERIFY(r.texts().isEmpty());
        QVERIFY(closed);
        QVERIFY(m_fx->trail().contains(QStringLiteral("Exit Result Entry Form; ")));
        QCOMPARE(headers(9001), 0);
    }

    // Site NOREB: the oxygen-device boxes, a diagnosis and the values saved by Save and Print (the site's
    // report with its five values; the window stays), then saved again by Save, one state per box; the
    // stored result opens with exactly those boxes ticked.
    void norebSavedTwiceAndReopened() {
        // The report lays its lines out for the site of the hospital's information.
        c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET ClientName = 'NOREB'"));
        ScriptedResponder r;
        Viewer viewer;
        bool stayed = false, closed = false;
        QString normal;
        withWindow(openers::resultVer2(), 9001, false, [&](QWidget* w) {
            normal = text(w, "txtNormal_0");
            for (int i = 0; i < 11; ++i)
                typeIn(w, QStringLiteral("txtEntry_%1").arg(i), QStringLiteral("n%1").arg(i));
            child<QCheckBox>(w, "chkABG_0")->click();
            child<QCheckBox>(w, "chkABG_1")->click();
            typeIn(w, "txtDiagnosis", "R/O COPD'S");
            pickPulmonologist(w);
            {
                const auto watching = watchViewer(viewer);
                QTest::mouseClick(child<QPushButton>(w, "cmdPrint"), Qt::LeftButton);
            }
            stayed = w->isVisible();
            child<QCheckBox>(w, "chkABG_1")->click();
            child<QCheckBox>(w, "chkABG_3")->click();
            QTest::mouseClick(child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
            closed = !w->isVisible();
        });
        QCOMPARE(normal, QStringLiteral("7.35-7.45"));
        QCOMPARE(r.texts(), (QStringList{kSaved, kSaved}));
        QVERIFY(viewer.shown);
        QCOMPARE(viewer.parameters, (QVariantList{"9001", settings().Company, settings().Address1,
                                                  "RESPIRATORY CARE SECTION", "Arterial Blood Gas Result"}));
        QVERIFY(stayed);
        QVERIFY(closed);
        QCOMPARE(entry(9001, "ABG"), QStringLiteral("1|0|0|1|0|"));
        QCOMPARE(entry(9001, "Diagnosis"), QStringLiteral("R/O COPD'S"));
        QCOMPARE(entry(9001, "Result11"), QStringLiteral("n10"));
        QCOMPARE(requestStatus(c(), 9001), QStringLiteral("W"));

        QList<bool> ticked;
        QString diagnosis;
        withWindow(openers::resultVer2(), 9001, true, [&](QWidget* w) {
            for (int i = 0; i < 5; ++i)
                ticked << child<QCheckBox>(w, QStringLiteral("chkABG_%1").arg(i))->isChecked();
            diagnosis = text(w, "txtDiagnosis");
            QTest::mouseClick(child<QPushButton>(w, "cmdCancel"), Qt::LeftButton);
        });
        QCOMPARE(ticked, (QList<bool>{true, false, false, true, false}));
        QCOMPARE(diagnosis, QStringLiteral("R/O COPD'S"));
    }

    // Site NOREB asks before closing with an interpretation unsaved (a stored one counts); No keeps the
    // window and still writes the exit line.
    void norebClosingQuestion() {
        ScriptedResponder r;
        bool stayedAfterNo = false, closedAfterYes = false;
        m_fx->clearTrail();
        withWindow(openers::resultVer2(), 9001, false, [&](QWidget* w) {
            typeInterpretation(w, "NORMAL");
            r.answer(forms::Answer::No);
            QTest::mouseClick(child<QPushButton>(w, "cmdCancel"), Qt::LeftButton);
            stayedAfterNo = w->isVisible();
            r.answer(forms::Answer::Yes);
            QTest::mouseClick(child<QPushButton>(w, "cmdCancel"), Qt::LeftButton);
            closedAfterYes = !w->isVisible();
        });
        QCOMPARE(r.texts(), (QStringList{kQuestion, kQuestion}));
        QCOMPARE(r.last().title, QStringLiteral("Warning"));
        QVERIFY(stayedAfterNo);
        QVERIFY(closedAfterYes);
        QVERIFY(m_fx->trail().contains(QStringLiteral("Exit Result Entry Form; ")));
        QCOMPARE(headers(9001), 0);
    }

    // A stored result whose doctor the code search does not know (a doctor since removed from the list)
    // shows no doctor's name; saved again unchanged, it keeps its doctor's code.
    void storedDoctorKept_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("ZOB") << "ZOB";
        QTest::newRow("NOREB") << "NOREB";
    }
    void storedDoctorKept() {
        QFETCH(QString, window);
        storeZobResult(9001, QStringLiteral("DGONE"));
        ScriptedResponder r;
        QString shown;
        withWindow(window == u"ZOB" ? openers::resultVer1() : openers::resultVer2(), 9001, true, [&](QWidget* w) {
            shown = text(w, "txtDoctor");
            QTest::mouseClick(child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
        });
        QCOMPARE(shown, QString());
        QCOMPARE(r.texts(), QStringList{kSaved});
        QCOMPARE(headers(9001), 1);
        QCOMPARE(headerDoctor(9001), QStringLiteral("DGONE"));
    }

    // A doctor's or pulmonologist's name typed by hand, without the "..." button or Enter, is looked up
    // when the result is saved: the code saved is that of the name shown (never an empty one, never the
    // code of the name it was typed over); a name the doctors' list does not know is refused, nothing is
    // saved and the window keeps what was typed. At site ZOB the pulmonologist guard refuses it.
    void typedDoctorsLookedUp_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("saved");
        const QString unknown = QStringLiteral("No doctor in the list answers to \"DR. NOBODY\"");
        QTest::newRow("ZOB, pulmonologist the list knows") << "ZOB" << false << "txtPulmonologist"
                                                           << "VILLANUEVA"
                                                           << ""
                                                           << "pulmonologist"
                                                           << "D2";
        QTest::newRow("ZOB, pulmonologist the list does not know") << "ZOB" << false << "txtPulmonologist"
                                                                   << "DR. NOBODY"
                                                                   << "Please enter requesting doctor"
                                                                   << ""
                                                                   << "";
        QTest::newRow("NOREB, stored pulmonologist typed over") << "NOREB" << true << "txtPulmonologist"
                                                                << "SANTIAGO"
                                                                << ""
                                                                << "pulmonologist"
                                                                << "D1";
        QTest::newRow("NOREB, pulmonologist the list does not know") << "NOREB" << false << "txtPulmonologist"
                                                                     << "DR. NOBODY" << unknown << ""
                                                                     << "";
        QTest::newRow("NOREB, requesting doctor typed over") << "NOREB" << false << "txtDoctor"
                                                             << "VILLANUEVA"
                                                             << ""
                                                             << "DoctorID"
                                                             << "D2";
        QTest::newRow("NOREB, requesting doctor the list does not know") << "NOREB" << false << "txtDoctor"
                                                                         << "DR. NOBODY" << unknown << ""
                                                                         << "";
        QTest::newRow("NOREB, requesting doctor cleared") << "NOREB" << false << "txtDoctor"
                                                          << ""
                                                          << ""
                                                          << "DoctorID"
                                                          << "";
    }
    void typedDoctorsLookedUp() {
        QFETCH(QString, window);
        QFETCH(bool, stored);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, column);
        QFETCH(QString, saved);
        if (stored)
            storeZobResult(9001);
        ScriptedResponder r;
        bool stayed = false;
        QString kept;
        withWindow(window == u"ZOB" ? openers::resultVer1() : openers::resultVer2(), 9001, stored, [&](QWidget* w) {
            typeIn(w, "txtEntry_2", "7.31");
            auto* edit = child<QLineEdit>(w, box);
            edit->setFocus();
            edit->selectAll();
            if (typed.isEmpty())
                QTest::keyClick(edit, Qt::Key_Delete);
            else
                QTest::keyClicks(edit, typed);
            QTest::mouseClick(child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
            stayed = w->isVisible();
            kept = text(w, "txtEntry_2");
            r.answer(forms::Answer::Yes);
        });
        if (!refusal.isEmpty()) {
            QCOMPARE(r.prompts().size(), 1);
            QVERIFY2(r.texts().first().startsWith(refusal), qPrintable(r.texts().first()));
            QVERIFY(stayed);
            QCOMPARE(kept, QStringLiteral("7.31"));
            QCOMPARE(headers(9001), 0);
            QCOMPARE(requestStatus(c(), 9001), QStringLiteral("X"));
            return;
        }
        QCOMPARE(r.texts(), QStringList{kSaved});
        QVERIFY(!stayed);
        QCOMPARE(column == u"DoctorID" ? headerDoctor(9001) : entry(9001, column), saved);
    }

    // Site NOREB's normal ranges are part of the window's design and are neither saved nor printed, so
    // they take no typing: what would be typed there would be lost without a word.
    void norebNormalRangesTakeNoTyping() {
        QStringList before, after;
        withWindow(openers::resultVer2(), 9001, false, [&](QWidget* w) {
            for (int i = 0; i < 6; ++i) {
                auto* box = child<QLineEdit>(w, QStringLiteral("txtNormal_%1").arg(i));
                before << box->text();
                box->setFocus();
                QTest::keyClick(box, Qt::Key_End);
                QTest::keyClicks(box, "9");
                after << box->text();
            }
        });
        QCOMPARE(before, (QStringList{"7.35-7.45", "35-45 mmHg", "80-100 mmHg", "22-26 mEq/L", "+/-2m mEq/L",
                                      "90-100%"}));
        QCOMPARE(after, before);
    }

    // The result date of the other windows is kept as typed or refused as the reference window's is: a
    // two-digit year read in another century asks for four digits, a result before its request is refused.
    void typedResultDate_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a two-digit year of another century")
            << "12/13/45 3:00 PM"
            << "The result date 12/13/45 3:00 PM has a two-digit year, which would be read as 1945. Please type "
               "the year in four digits.";
        QTest::newRow("before the request")
            << "03/15/2026 9:00 AM"
            << "The result date 03/15/2026 9:00 AM is before the request's date, 03/16/2026 8:30:00 AM. Please "
               "type when the result was made.";
        QTest::newRow("after the request") << "03/16/2026 9:40 AM"
                                           << "";
    }
    void typedResultDate() {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        ScriptedResponder r;
        bool stayed = false;
        withWindow(openers::resultVer1(), 9001, false, [&](QWidget* w) {
            typeIn(w, "txtEntry_2", "7.31");
            pickPulmonologist(w);
            child<QLineEdit>(w, "txtResultDate")->clear();
            typeIn(w, "txtResultDate", typed);
            QTest::mouseClick(child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
            stayed = w->isVisible();
            r.answer(forms::Answer::Yes);
        });
        if (!refusal.isEmpty()) {
            QCOMPARE(r.texts().value(0), refusal);
            QVERIFY(stayed);
            QCOMPARE(headers(9001), 0);
            return;
        }
        QCOMPARE(r.texts(), QStringList{kSaved});
        QCOMPARE(c().scalar(QStringLiteral("SELECT resultdate FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?"),
                            {9001})
                     .toString(),
                 QStringLiteral("2026-03-16 09:40:00"));
    }

    // A save that cannot commit says so once, writes nothing and keeps the window with what was typed.
    void failedSaveKeepsTheWindow_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("failure");
        QTest::newRow("ZOB, connection closed") << "ZOB"
                                                << "closed";
        QTest::newRow("NOREB, connection closed") << "NOREB"
                                                  << "closed";
        QTest::newRow("ZOB, request revoked meanwhile") << "ZOB"
                                                        << "revoked";
        QTest::newRow("NOREB, request revoked meanwhile") << "NOREB"
                                                          << "revoked";
    }
    void failedSaveKeepsTheWindow() {
        QFETCH(QString, window);
        QFETCH(QString, failure);
        ScriptedResponder r;
        bool stayed = false;
        QString kept;
        int messages = -1;
        m_fx->clearTrail();
        withWindow(window == u"ZOB" ? openers::resultVer1() : openers::resultVer2(), 9001, false, [&](QWidget* w) {
            typeIn(w, "txtEntry_5", "7.31");
            pickPulmonologist(w);
            if (failure == u"closed")
                session().SharedConnection->close();
            else
                c().execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'R' "
                                           "WHERE RequestNum = 9001"));
            QTest::mouseClick(child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
            messages = int(r.prompts().size());
            stayed = w->isVisible();
            kept = text(w, "txtEntry_5");
            r.answer(forms::Answer::Yes);
        });
        QCOMPARE(messages, 1);
        QVERIFY(stayed);
        QCOMPARE(kept, QStringLiteral("7.31"));
        if (failure == u"closed") {
            QVERIFY2(r.prompts().first().text.contains(QStringLiteral("connection")), qPrintable(r.texts().join(u'|')));
            return;
        }
        QVERIFY(r.prompts().first().text.contains(QStringLiteral("no longer awaiting")));
        QCOMPARE(headers(9001), 0);
        QCOMPARE(requestStatus(c(), 9001), QStringLiteral("R"));
        // The trail says nothing of a save that did not happen.
        QVERIFY2(!m_fx->trail().contains(QStringLiteral("Click Save")), qPrintable(m_fx->trail()));
    }

    // A request not found when the window opened: nothing to save under, and nothing is saved.
    void noRequestNothingSaved() {
        ScriptedResponder r;
        bool stayed = false;
        withWindow(openers::resultVer2(), 9999, false, [&](QWidget* w) {
            QTest::mouseClick(child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
            stayed = w->isVisible();
        });
        QCOMPARE(r.prompts().size(), 1);
        QVERIFY(r.texts().first().contains(QStringLiteral("no request")));
        QVERIFY(stayed);
        QCOMPARE(count(c(), QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoResult")), 0);
    }
};

QTEST_MAIN(TestResultLayouts)
#include "test_resultlayouts.moc"
