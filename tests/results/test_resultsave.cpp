// The reference result window's save, Save/Print and Print Only, driven through its widgets: a new result
// typed, saved and read back value by value; a stored result saved again; the report opened in the
// viewer; saves refused and failing (the window stays with what was typed, no audit row); a request
// revoked meanwhile; and a cancelled result that leaves no values behind.

#include "chargefixture.h"
#include "charging/chargesave.h"
#include "chargingsupport.h"
#include "support/rights.h"
#include "support/waitclock.h"
#include "platform/db/dberror.h"
#include "platform/forms/modaltest.h"
#include "platform/reports/context.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "results/windows.h"
#include "resultsfixture.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

using forms::test::ScriptedResponder;
using forms::test::whenModalShown;
using namespace resultstest;

namespace {

const QString kSaved = QStringLiteral("Data Successfully Saved!");
const QString kViewerCaption = QStringLiteral("Arterial Blood Gas Official Result");
const QString kPrintWithoutEdits =
    QStringLiteral("Your changes on the screen are not saved, and Print Only prints the result as it is saved, "
                   "without them. Print the saved result and leave your changes unsaved? Choose No to go back to "
                   "them: Save/Print saves them and prints.");
const QString kNoSavedResult =
    QStringLiteral("No result is saved for this request yet, so there is nothing to print. Save/Print saves "
                   "the result and prints it.");

// What was typed is stored as typed, apostrophes too.
QStringList storedValues(QStringList v) {
    return v;
}

void settle() {
    QTest::qWait(40);
}

} // namespace

class TestResultSave : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    db::Connection& c() { return m_fx->db(); }

    QString status(qint64 request) { return requestStatus(c(), request); }
    QString nurseStatus(qint64 request) {
        return c()
            .scalar(QStringLiteral("SELECT RecordStatus FROM STATION..tbNurseLogBook WHERE RequestNum = ?"),
                    {QString::number(request)})
            .toString();
    }
    int headers(qint64 request) {
        return count(c(), QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?"),
                     {request});
    }
    int valueRows(qint64 request) {
        return count(c(), QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoResultEntry WHERE RequestNum = ?"),
                     {request});
    }

    // The eleventh stored value of request 9001 (the pH) and the stored header's saving user and result.
    QString text11() {
        return c()
            .scalar(QStringLiteral("SELECT Result11 FROM CLINICAL_AREA..tbPulmoResultEntry WHERE RequestNum = ?"),
                    {9001})
            .toString();
    }
    QStringList headerRow() {
        return rows(c(), QStringLiteral("SELECT UserID, Interpretation, resultdate FROM CLINICAL_AREA..tbPulmoResult "
                                        "WHERE RequestNum = ?"),
                    {9001});
    }

    // Values of request 9001 saved in the sample-detail layout, which fills Result19 and the sample's
    // details besides the 18 values.
    void saveSampleDetailValues() {
        QVariantList earlier{QStringLiteral("0"), 9001, "S-77", "A-1", "10:00", "09:50", "ARTERIAL", "37.0"};
        for (int i = 0; i < 18; ++i)
            earlier << QStringLiteral("old%1").arg(i);
        earlier << "OLD INTERPRETATION"
                << "OLD19";
        c().call(QStringLiteral("Clinical_Area..sp_PulmoSaveEntry"), earlier);
    }

private Q_SLOTS:
    void initTestCase() { qputenv("PULMO_REPORTS", PULMO_SOURCE_REPORTS); }
    void init() {
        m_fx = sectionSession();
        addRequest(c(), {.number = 9001, .hospNum = "H1", .idNum = "4001"});
        results::provideWindows();
    }
    void cleanup() { m_fx.reset(); }

    // A new result typed and saved: one transaction stores the header and the 25 values, marks the request
    // and its nurse row resulted and writes the audit row; the window closes; opened from the inquiry it
    // shows every value as saved.
    void newResultSavedAndReadBack() {
        ScriptedResponder r;
        bool closed = false;
        withResultWindow("H1", "4001", 9001, false, [&](QWidget* w) {
            enterSampleResult(w);
            QTest::mouseClick(child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
            closed = !w->isVisible();
        });
        QCOMPARE(r.texts(), QStringList{kSaved});
        QCOMPARE(r.last().title, QStringLiteral("Message"));
        QVERIFY(closed);

        const db::Recordset header = c().call(QStringLiteral("CLINICAL_AREA..sp_pulmosearchresult"), {9001});
        QCOMPARE(header.text(QStringLiteral("HospNum")), QStringLiteral("H1"));
        QCOMPARE(header.text(QStringLiteral("resultdate")), QStringLiteral("2026-03-16 10:00:00"));
        QCOMPARE(header.text(QStringLiteral("UserID")), QStringLiteral("1001"));
        QCOMPARE(header.text(QStringLiteral("DoctorID")), QStringLiteral("D1"));
        const db::Recordset values = c().call(QStringLiteral("CLINICAL_AREA..sp_PulmoRetrieveResults"), {9001});
        QStringList stored;
        for (int i = 0; i < 18; ++i)
            stored << values.text(2 + i);
        QCOMPARE(stored, storedValues(typedSampleValues()));
        QCOMPARE(values.text(QStringLiteral("Interpret")), QStringLiteral("1|0|0|0|1|0|0|0|0|0|0|0|0|1|0|0|0|0|"));
        QCOMPARE(values.text(QStringLiteral("CaseNum")), QStringLiteral("C'7"));
        QCOMPARE(values.text(QStringLiteral("pulmonologist")), QStringLiteral("D2"));
        QCOMPARE(values.text(QStringLiteral("RT")), QStringLiteral("1001"));
        QCOMPARE(status(9001), QStringLiteral("W"));
        QCOMPARE(nurseStatus(9001), QStringLiteral("W"));
        QCOMPARE(c().scalar(QStringLiteral("SELECT resultby || '@' || resultdate FROM STATION..tbNurseLogBook "
                                           "WHERE RequestNum = '9001'"))
                     .toString(),
                 QStringLiteral("1001@2026-03-16 10:00:00"));
        QCOMPARE(auditRows(c()), QStringList{"Save Result for Patient: DELA CRUZ,JUAN ( 9001); "});
        QVERIFY(m_fx->trail().contains(QStringLiteral("Click Save; ")));

        // Read back, value by value, as the inquiry opens it.
        QStringList shown;
        QList<bool> ticked;
        QString pulmonologist;
        withResultWindow("H1", "4001", 9001, true, [&](QWidget* w) {
            for (int i = 0; i < 18; ++i)
                shown << text(w, QStringLiteral("txtEntry_%1").arg(i));
            for (int i = 0; i < 18; ++i)
                ticked << child<QCheckBox>(w, QStringLiteral("chkABG_%1").arg(i))->isChecked();
            pulmonologist = text(w, "txtPulmonologist");
        });
        QCOMPARE(shown, storedValues(typedSampleValues()));
        QList<bool> expected(18, false);
        expected[0] = expected[4] = expected[13] = true;
        QCOMPARE(ticked, expected);
        QCOMPARE(pulmonologist, QStringLiteral("VILLANUEVA, CORAZON DIZON"));
    }

    // A stored result saved again from the inquiry is updated (mode '1') and leaves the status alone.
    void storedResultSavedAgain() {
        addStoredResult(c(), 9001, sampleValues(), QStringLiteral("0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|"));
        c().execute(
            QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'W' WHERE RequestNum = 9001"));
        c().execute(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = '1' WHERE RequestNum = '9001'"));
        QVariantList sent;
        chargingtest::ProcedureOverride spy("Clinical_Area..sp_PulmoSaveEntry",
                                            [&sent](db::Connection&, const QVariantList& a) {
                                                sent = a;
                                                return db::Recordset();
                                            });
        ScriptedResponder r;
        withResultWindow("H1", "4001", 9001, true, [&](QWidget* w) {
            auto* box = child<QLineEdit>(w, "txtEntry_10");
            box->clear();
            typeIn(w, "txtEntry_10", "7.40");
            QTest::mouseClick(child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
        });
        QCOMPARE(r.texts(), QStringList{kSaved});
        QCOMPARE(sent.size(), 25);
        QCOMPARE(sent.value(0).toString(), QStringLiteral("1"));
        QCOMPARE(sent.value(13).toString(), QStringLiteral("7.40"));
        QCOMPARE(sent.value(24).toString(), QStringLiteral("1001"));
        QCOMPARE(nurseStatus(9001), QStringLiteral("1"));
    }

    // Entering a result is right 6's work on every road: the inquiry (right 7) opens a stored result that
    // its user may show and print but not rewrite, and a window opened with the right cannot save once
    // another workstation has taken the right away. A refused save says the button bar's words, writes
    // nothing (header, values, statuses, audit) and keeps the window with what was typed.
    void savingAsksTheResultEntryRight_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("button");
        for (const char* button : {"cmdSave", "cmdPrint", "cmdPrintOnly"}) {
            QTest::addRow("stored, %s", button) << true << QString::fromLatin1(button);
            QTest::addRow("new, %s", button) << false << QString::fromLatin1(button);
        }
    }
    void savingAsksTheResultEntryRight() {
        QFETCH(bool, stored);
        QFETCH(QString, button);
        m_fx = std::make_unique<testsupport::Fixture>();
        m_fx->logIn(QStringLiteral("1003"));
        addSection(c());
        results::provideWindows();
        addRequest(c(), {.number = 9001, .hospNum = "H1", .idNum = "4001", .status = stored ? "W" : "X"});
        if (stored)
            addStoredResult(c(), 9001, sampleValues(), QStringLiteral("0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|"));
        const auto setRights = [](db::Connection& on, const char* rights) {
            on.execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoUserRights SET EmployeeRights = ? "
                                      "WHERE EmployeeID = '1003'"),
                       {QString::fromLatin1(rights)});
        };
        // The inquiry's user holds right 7 alone; the entry's user held right 6 when the window opened.
        setRights(c(), stored ? "|7" : "|6");
        const QString storedValue = text11();
        const QStringList storedHeader = headerRow();
        ScriptedResponder r;
        Viewer viewer;
        bool stayed = false;
        QString kept;
        withResultWindow("H1", "4001", 9001, stored, [&](QWidget* w) {
            if (!stored)
                enterSampleResult(w);
            child<QLineEdit>(w, "txtEntry_10")->clear();
            typeIn(w, "txtEntry_10", "7.40");
            if (!stored)
                setRights(*m_fx->openAnother(), "");
            const auto watching = watchViewer(viewer);
            QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton);
            stayed = w->isVisible();
            kept = text(w, "txtEntry_10");
            r.answer(forms::Answer::Yes); // the close question at the end of the test
        });
        const bool printsStored = stored && button == u"cmdPrintOnly";
        if (printsStored) {
            // Showing and printing what is stored needs no right to enter results; the edit on the screen is
            // not saved, and Print Only first asks whether to print the saved result without it.
            QVERIFY(viewer.shown);
            QCOMPARE(r.texts(), QStringList{kPrintWithoutEdits});
        } else {
            QVERIFY2(testsupport::refusesNaming(r.texts().value(0), 6), qPrintable(r.texts().value(0)));
            QCOMPARE(r.prompts().value(0).icon, forms::Icon::Critical);
            QVERIFY(!viewer.shown);
            QVERIFY(stayed);
            QCOMPARE(kept, QStringLiteral("7.40"));
            QVERIFY(auditRows(c()).isEmpty());
        }
        QCOMPARE(text11(), storedValue);
        QCOMPARE(headerRow(), storedHeader);
        QCOMPARE(headers(9001), stored ? 1 : 0);
        QCOMPARE(valueRows(9001), stored ? 1 : 0);
        QCOMPARE(status(9001), stored ? QStringLiteral("W") : QStringLiteral("X"));
        QCOMPARE(nurseStatus(9001), stored ? QStringLiteral("W") : QStringLiteral("X"));

        // With the right granted, the same save goes through under the user's own code.
        if (!stored || printsStored)
            return;
        setRights(c(), "|6|7");
        r.clear();
        withResultWindow("H1", "4001", 9001, true, [&](QWidget* w) {
            child<QLineEdit>(w, "txtEntry_10")->clear();
            typeIn(w, "txtEntry_10", "7.40");
            const forms::test::ModalSpy closesTheViewer; // Save and Print opens the viewer, Save nothing
            QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton);
        });
        QCOMPARE(r.texts().value(0), kSaved);
        QCOMPARE(text11(), QStringLiteral("7.40"));
        QCOMPARE(c().call(QStringLiteral("CLINICAL_AREA..sp_PulmoRetrieveResults"), {9001}).text(QStringLiteral("RT")),
                 QStringLiteral("1003"));
    }

    // A stored result whose doctor the code search no longer knows shows no doctor's name; saved again
    // unchanged, its header keeps that doctor's code.
    void storedDoctorKept() {
        c().execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET DoctorID = 'DGONE', RequestStatus = 'W' "
                                   "WHERE RequestNum = 9001"));
        addStoredResult(c(), 9001, sampleValues(), QStringLiteral("0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|"));
        ScriptedResponder r;
        QString shown;
        withResultWindow("H1", "4001", 9001, true, [&](QWidget* w) {
            shown = text(w, "txtDoctor");
            QTest::mouseClick(child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
        });
        QCOMPARE(shown, QString());
        QCOMPARE(r.texts(), QStringList{kSaved});
        QCOMPARE(headers(9001), 1);
        QCOMPARE(
            c().call(QStringLiteral("CLINICAL_AREA..sp_pulmosearchresult"), {9001}).text(QStringLiteral("DoctorID")),
            QStringLiteral("DGONE"));
    }

    // Save with the user validation refused: nothing is written, the window stays with what was typed,
    // and no audit row speaks of a save.
    void refusedValidationKeepsTheWindow_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("Save") << "cmdSave";
        QTest::newRow("Save/Print") << "cmdPrint";
    }
    void refusedValidationKeepsTheWindow() {
        QFETCH(QString, button);
        settingsForWriting().IsAllowValidate = true;
        ScriptedResponder r;
        bool stayed = false;
        QString kept;
        withResultWindow("H1", "4001", 9001, false, [&](QWidget* w) {
            typeIn(w, "txtEntry_10", "7.31");
            whenModalShown([](QWidget* validation) { validation->close(); });
            QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton);
            stayed = w->isVisible();
            kept = text(w, "txtEntry_10");
            r.answer(forms::Answer::Yes); // the close question at the end of the test
        });
        QVERIFY(stayed);
        QCOMPARE(kept, QStringLiteral("7.31"));
        QCOMPARE(headers(9001), 0);
        QCOMPARE(status(9001), QStringLiteral("X"));
        QVERIFY(auditRows(c()).isEmpty());
    }

    // With the validation on, the saving user is the approver; the button's audit row is the logged-in
    // user's. The prompt is one door with the log-in: after a wrong log-in of the approver elsewhere, a
    // wrong password at the prompt waits a second and is kept, the right one waits two and is kept too.
    void validatedUserSaves() {
        settingsForWriting().IsAllowValidate = true;
        ScriptedResponder r;
        testsupport::waitclock::DoorWalk walk(QStringLiteral("1002"));
        withResultWindow("H1", "4001", 9001, false, [&](QWidget* w) {
            whenModalShown([&](QWidget* validation) { walk.atPrompt(validation, QStringLiteral("txtAccessCode")); });
            QTest::mouseClick(child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
        });
        const QString fault = walk.fault(c(), QStringLiteral("Access Code Entry"));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QCOMPARE(c().scalar(QStringLiteral("SELECT UserID FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = 9001"))
                     .toString(),
                 QStringLiteral("1002"));
        QCOMPARE(c().scalar(QStringLiteral("SELECT EmployeeID FROM CLINICAL_AREA..tbPulmoUserLogs")).toString(),
                 QStringLiteral("1002"));
    }

    // An in-patient's exam paid at the cashier and charged under cash basis carries no nurse request number:
    // the charge filed its log-book row under the request's own number, and the result marks that row
    // resulted with the request.
    void cashBasisRequestResulted() {
        c().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, Revenue, paactive, WithItems) "
                                   "VALUES ('PA', 'PULMONARY / RESPIRATORY CARE', 'Y', 'Y')"));
        charging::ChargeSaveInput in;
        in.window = charging::ChargeWindow::InPatient;
        in.header = {"H1", "4001", "301", "D1", "SANTIAGO, RAMON", "DELA CRUZ", "JUAN"};
        in.PatientNumber = QStringLiteral("4001");
        in.CashBasis = true;
        in.CashOrNum = QStringLiteral("OR-5570");
        in.lines = {chargetest::line(QStringLiteral("PA"), QStringLiteral("PA001"), QStringLiteral("1"),
                                     QStringLiteral("1450.00"))};
        in.User = QStringLiteral("1001");
        in.EmployeeCode = QStringLiteral("1001");
        chargetest::payUnder(c(), in, in.CashOrNum);
        SessionState& s = session();
        const charging::ChargeSaveResult saved = charging::SaveCharges(chargetest::saveGate(in), *s.SharedConnection, *s.DrugObj, in);
        QVERIFY2(saved.ChargesSaved, qPrintable(saved.message.text));
        const qint64 request = saved.RequestNumbers.value(0).toLongLong();
        const QString bookSql = QStringLiteral(
            "SELECT RecordStatus, COALESCE(resultby, ''), COALESCE(resultdate, '') FROM STATION..tbNurseLogBook "
            "WHERE IdNum = '4001' AND ItemID = 'PA001' AND referencenum = 'OR-5570'");
        QCOMPARE(chargingtest::rowsOf(c(), bookSql), (QList<QStringList>{{"X", "", ""}}));

        ScriptedResponder r;
        withResultWindow("H1", "4001", request, false, [&](QWidget* w) {
            enterSampleResult(w);
            QTest::mouseClick(child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
        });
        QCOMPARE(r.texts(), QStringList{kSaved});
        QCOMPARE(status(request), QStringLiteral("W"));
        QCOMPARE(chargingtest::rowsOf(c(), bookSql), (QList<QStringList>{{"W", "1001", "2026-03-16 10:00:00"}}));
    }

    // Save/Print saves, writes both audit rows, opens the official result in the viewer with its five
    // values and closes the window once the viewer is closed.
    void saveAndPrint() {
        ScriptedResponder r;
        Viewer viewer;
        bool closed = false;
        withResultWindow("H1", "4001", 9001, false, [&](QWidget* w) {
            enterSampleResult(w);
            const auto watching = watchViewer(viewer);
            QTest::mouseClick(child<QPushButton>(w, "cmdPrint"), Qt::LeftButton);
            closed = !w->isVisible();
        });
        QVERIFY(viewer.shown);
        QCOMPARE(viewer.caption, kViewerCaption);
        QCOMPARE(viewer.parameters, (QVariantList{"9001", settings().Company, settings().Address1,
                                                  "RESPIRATORY CARE SECTION", "Arterial Blood Gas Result"}));
        QVERIFY(closed);
        QCOMPARE(status(9001), QStringLiteral("W"));
        QCOMPARE(auditRows(c()), (QStringList{"Save Result for Patient: DELA CRUZ,JUAN ( 9001); ",
                                              "Save / Print Result for Patient: DELA CRUZ,JUAN ( 9001); "}));
        QVERIFY(m_fx->trail().contains(QStringLiteral("Click Save and Print; ")));
    }

    // Print Only prints a stored result and writes nothing. A request with no saved result is refused:
    // nothing is marked resulted (it stays on the work list), nothing is printed, and the window stays with
    // what was typed, so that Save/Print can save it and print it.
    void printOnly_data() {
        QTest::addColumn<bool>("stored");
        QTest::newRow("new result") << false;
        QTest::newRow("stored result") << true;
    }
    void printOnly() {
        QFETCH(bool, stored);
        if (stored) {
            addStoredResult(c(), 9001, sampleValues(), QStringLiteral("0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|"));
            c().execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'W' "
                                       "WHERE RequestNum = 9001"));
            c().execute(
                QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = '1' WHERE RequestNum = '9001'"));
        }
        ScriptedResponder r;
        Viewer viewer;
        bool closed = false;
        QString kept;
        withResultWindow("H1", "4001", 9001, stored, [&](QWidget* w) {
            // A stored result is printed as it is (an edit first asks: printOnlyAfterAnEdit).
            if (!stored)
                typeIn(w, "txtEntry_10", "7.5");
            const auto watching = watchViewer(viewer);
            QTest::mouseClick(child<QPushButton>(w, "cmdPrintOnly"), Qt::LeftButton);
            settle();
            closed = !w->isVisible();
            kept = text(w, "txtEntry_10");
            r.answer(forms::Answer::Yes);
        });
        QCOMPARE(viewer.shown, stored);
        QCOMPARE(closed, stored);
        if (stored) {
            QCOMPARE(viewer.caption, kViewerCaption);
            QVERIFY2(r.prompts().isEmpty(), qPrintable(r.texts().join(u'|')));
            QCOMPARE(auditRows(c()), QStringList{"Print Result for Patient: DELA CRUZ,JUAN ( 9001); "});
        } else {
            QCOMPARE(r.texts().value(0), kNoSavedResult);
            QCOMPARE(kept, QStringLiteral("7.5"));
            QVERIFY(auditRows(c()).isEmpty());
        }
        QCOMPARE(status(9001), stored ? QStringLiteral("W") : QStringLiteral("X"));
        QCOMPARE(nurseStatus(9001), stored ? QStringLiteral("1") : QStringLiteral("X"));
        QCOMPARE(headers(9001), stored ? 1 : 0);
        QCOMPARE(valueRows(9001), stored ? 1 : 0);
        QVERIFY(m_fx->trail().contains(QStringLiteral("Click Save and Print; ")));
    }

    // Print Only prints the result as it is saved and saves nothing: after an edit on the screen it first
    // asks whether to print the saved result without the edit. No goes back to the window with the edit
    // (nothing printed or written); Yes prints the saved result, the edit unsaved and the stored value as it
    // was.
    void printOnlyAfterAnEdit_data() {
        QTest::addColumn<bool>("printIt");
        QTest::newRow("back to the edit") << false;
        QTest::newRow("print the saved result") << true;
    }
    void printOnlyAfterAnEdit() {
        QFETCH(bool, printIt);
        addStoredResult(c(), 9001, sampleValues(), QStringLiteral("0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|"));
        c().execute(
            QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'W' WHERE RequestNum = 9001"));
        const QString storedValue = text11();
        ScriptedResponder r;
        r.answer(printIt ? forms::Answer::Yes : forms::Answer::No);
        Viewer viewer;
        bool stayed = false;
        QString kept;
        withResultWindow("H1", "4001", 9001, true, [&](QWidget* w) {
            child<QLineEdit>(w, "txtEntry_10")->clear();
            typeIn(w, "txtEntry_10", "7.55");
            const auto watching = watchViewer(viewer);
            QTest::mouseClick(child<QPushButton>(w, "cmdPrintOnly"), Qt::LeftButton);
            settle();
            stayed = w->isVisible();
            kept = text(w, "txtEntry_10");
            r.answer(forms::Answer::Yes); // the close question at the end of the test
        });
        QVERIFY(!r.prompts().isEmpty());
        QCOMPARE(r.prompts().first().text, kPrintWithoutEdits);
        QCOMPARE(r.prompts().first().buttons, forms::Buttons::YesNo);
        QCOMPARE(viewer.shown, printIt);
        QCOMPARE(stayed, !printIt);
        QCOMPARE(kept, QStringLiteral("7.55"));
        QCOMPARE(text11(), storedValue);
        QCOMPARE(auditRows(c()), printIt ? QStringList{"Print Result for Patient: DELA CRUZ,JUAN ( 9001); "}
                                         : QStringList{});
    }

    // The result date is kept as typed or refused before anything is written: a two-digit year that would
    // be read in another century than today's asks for the year in four digits, and a result dated before
    // its request is refused; the window stays with what was typed.
    void typedResultDate_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("stored");
        QTest::newRow("a two-digit year of another century")
            << "12/13/45 3:00 PM"
            << "The result date 12/13/45 3:00 PM has a two-digit year, which would be read as 1945. Please type "
               "the year in four digits."
            << "";
        QTest::newRow("a two-digit year of this century") << "03/16/26 10:30 AM"
                                                          << ""
                                                          << "2026-03-16 10:30:00";
        QTest::newRow("before the request")
            << "03/15/2026 9:00 AM"
            << "The result date 03/15/2026 9:00 AM is before the request's date, 03/16/2026 8:30:00 AM. Please "
               "type when the result was made."
            << "";
        QTest::newRow("at the request's time") << "03/16/2026 8:30 AM"
                                               << ""
                                               << "2026-03-16 08:30:00";
    }
    void typedResultDate() {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        ScriptedResponder r;
        bool stayed = false;
        QString kept;
        withResultWindow("H1", "4001", 9001, false, [&](QWidget* w) {
            enterSampleResult(w);
            auto* date = child<QLineEdit>(w, "txtResultDate");
            date->clear();
            typeIn(w, "txtResultDate", typed);
            QTest::mouseClick(child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
            stayed = w->isVisible();
            kept = date->text();
        });
        QStringList said = r.texts();
        said.removeAll(QStringLiteral("Are you sure you want to exit without saving?"));
        if (!refusal.isEmpty()) {
            QCOMPARE(said, QStringList{refusal});
            QVERIFY(stayed);
            QCOMPARE(kept, typed);
            QCOMPARE(headers(9001), 0);
            QCOMPARE(status(9001), QStringLiteral("X"));
            return;
        }
        QCOMPARE(said, QStringList{kSaved});
        QCOMPARE(c().call(QStringLiteral("CLINICAL_AREA..sp_pulmosearchresult"), {9001}).text(QStringLiteral("resultdate")),
                 stored);
    }

    // A doctor's or pulmonologist's name typed by hand, without the "..." button or Enter, is looked up when
    // the result is saved, as in the other result windows: one doctor answering to it is taken, and the
    // code saved (and printed) is that of the name shown, never an empty one nor the code of the name it was
    // typed over; a name the doctors' list does not know is refused with the box's words, nothing is saved
    // and the window keeps what was typed.
    void typedDoctorsLookedUp_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("doctor");
        QTest::addColumn<QString>("pulmonologist");
        const QString unknown = QStringLiteral("No doctor in the list answers to \"DR. NOBODY\"");
        QTest::newRow("new, pulmonologist typed") << false << "txtPulmonologist"
                                                  << "VILLANUEVA"
                                                  << ""
                                                  << "D1"
                                                  << "D2";
        QTest::newRow("stored, doctor typed over") << true << "txtDoctor"
                                                   << "VILLANUEVA"
                                                   << ""
                                                   << "D2"
                                                   << "D2";
        QTest::newRow("stored, pulmonologist typed over") << true << "txtPulmonologist"
                                                          << "SANTIAGO"
                                                          << ""
                                                          << "D1"
                                                          << "D1";
        QTest::newRow("stored, doctor cleared") << true << "txtDoctor"
                                                << ""
                                                << ""
                                                << ""
                                                << "D2";
        QTest::newRow("new, pulmonologist the list does not know") << false << "txtPulmonologist"
                                                                   << "DR. NOBODY" << unknown << "" << "";
        QTest::newRow("stored, doctor the list does not know") << true << "txtDoctor"
                                                               << "DR. NOBODY" << unknown << "D1"
                                                               << "D2";
    }
    void typedDoctorsLookedUp() {
        QFETCH(bool, stored);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, doctor);
        QFETCH(QString, pulmonologist);
        if (stored) {
            addStoredResult(c(), 9001, sampleValues(), QStringLiteral("0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|"));
            c().execute(
                QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'W' WHERE RequestNum = 9001"));
        }
        const QString storedValue = text11();
        ScriptedResponder r;
        bool stayed = false;
        QString kept;
        Viewer viewer;
        withResultWindow("H1", "4001", 9001, stored, [&](QWidget* w) {
            child<QLineEdit>(w, "txtEntry_10")->clear();
            typeIn(w, "txtEntry_10", "7.31");
            auto* edit = child<QLineEdit>(w, box);
            edit->setFocus();
            edit->selectAll();
            if (typed.isEmpty())
                QTest::keyClick(edit, Qt::Key_Delete);
            else
                QTest::keyClicks(edit, typed);
            const auto watching = watchViewer(viewer, true);
            QTest::mouseClick(child<QPushButton>(w, "cmdPrint"), Qt::LeftButton);
            stayed = w->isVisible();
            kept = text(w, "txtEntry_10");
            r.answer(forms::Answer::Yes); // the close question of a refused save
        });
        if (!refusal.isEmpty()) {
            QVERIFY2(r.texts().value(0).startsWith(refusal), qPrintable(r.texts().join(u'|')));
            QVERIFY(stayed);
            QCOMPARE(kept, QStringLiteral("7.31"));
            QCOMPARE(text11(), storedValue);
            QCOMPARE(headers(9001), stored ? 1 : 0);
            QVERIFY(auditRows(c()).isEmpty());
            return;
        }
        QCOMPARE(r.texts(), QStringList{kSaved});
        QCOMPARE(c().call(QStringLiteral("CLINICAL_AREA..sp_pulmosearchresult"), {9001}).text(QStringLiteral("DoctorID")),
                 doctor);
        QCOMPARE(c().call(QStringLiteral("CLINICAL_AREA..sp_PulmoRetrieveResults"), {9001})
                     .text(QStringLiteral("pulmonologist")),
                 pulmonologist);
        const QString name = pulmonologist == u"D2" ? QStringLiteral("VILLANUEVA") : QStringLiteral("SANTIAGO");
        QVERIFY2(viewer.text.contains(name), qPrintable(viewer.text));
    }

    // A request left marked resulted with no saved result (as Print Only once left a new one) opens from
    // the inquiry with its request's details: Print Only still refuses, and Save stores the result that
    // finishes it, header and values, the request staying resulted.
    void resultedRequestWithoutResultFinished() {
        c().execute(
            QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'W' WHERE RequestNum = 9001"));
        ScriptedResponder r;
        Viewer viewer;
        QString shownNumber;
        bool closed = false;
        withResultWindow("H1", "4001", 9001, true, [&](QWidget* w) {
            shownNumber = text(w, "txtRequestNum");
            enterSampleResult(w);
            {
                const auto watching = watchViewer(viewer);
                QTest::mouseClick(child<QPushButton>(w, "cmdPrintOnly"), Qt::LeftButton);
            }
            settle();
            QTest::mouseClick(child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
            closed = !w->isVisible();
            r.answer(forms::Answer::Yes);
        });
        QCOMPARE(shownNumber, QStringLiteral("9001"));
        QVERIFY(!viewer.shown);
        QCOMPARE(r.texts().mid(0, 2), (QStringList{kNoSavedResult, kSaved}));
        QVERIFY(closed);
        QCOMPARE(status(9001), QStringLiteral("W"));
        QCOMPARE(headers(9001), 1);
        QCOMPARE(valueRows(9001), 1);
        QCOMPARE(c().scalar(QStringLiteral("SELECT ItemID FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = 9001"))
                     .toString(),
                 QStringLiteral("PA001"));
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT Result4 FROM CLINICAL_AREA..tbPulmoResultEntry WHERE RequestNum = 9001"))
                .toString(),
            QStringLiteral("R'RADIAL"));
        QCOMPARE(auditRows(c()), QStringList{"Save Result for Patient: DELA CRUZ,JUAN ( 9001); "});
    }

    // A print that cannot be made (the report file is not in the Reports folder) says so and keeps the
    // window; the audit trail records what happened and no print: Print Only leaves no row and marks
    // nothing, Save/Print at most the save's (when the save stands without its print).
    void unmadePrintRecordsNoPrint_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("stored");
        QTest::newRow("Print Only, stored result") << "cmdPrintOnly" << true;
        QTest::newRow("Print Only, new result") << "cmdPrintOnly" << false;
        QTest::newRow("Save/Print, new result") << "cmdPrint" << false;
    }
    void unmadePrintRecordsNoPrint() {
        QFETCH(QString, button);
        QFETCH(bool, stored);
        if (stored) {
            addStoredResult(c(), 9001, sampleValues(), QStringLiteral("0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|"));
            c().execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'W' "
                                       "WHERE RequestNum = 9001"));
        }
        QTemporaryDir program;
        QVERIFY(program.isValid());
        QVERIFY(QDir(program.path()).mkdir(QStringLiteral("Reports")));
        qputenv("PULMO_REPORTS", QDir(program.path()).filePath(QStringLiteral("Reports")).toUtf8());
        ScriptedResponder r;
        Viewer viewer;
        bool stayed = false;
        withResultWindow("H1", "4001", 9001, stored, [&](QWidget* w) {
            if (!stored)
                enterSampleResult(w);
            const auto watching = watchViewer(viewer);
            QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton);
            settle();
            stayed = w->isVisible();
            r.answer(forms::Answer::Yes);
        });
        qputenv("PULMO_REPORTS", PULMO_SOURCE_REPORTS);
        QVERIFY(!viewer.shown);
        QVERIFY(stayed);
        // Print Only of a request with no saved result stops before the report: there is nothing to print.
        const QString said = stored || button == u"cmdPrint" ? QStringLiteral("ABGResult") : kNoSavedResult;
        QVERIFY2(r.texts().join(u'|').contains(said), qPrintable(r.texts().join(u'|')));
        // A new result whose save stood has its save's row; nothing else happened.
        QStringList audit;
        if (!stored && headers(9001) == 1)
            audit << QStringLiteral("Save Result for Patient: DELA CRUZ,JUAN ( 9001); ");
        const QStringList rows = auditRows(c());
        QVERIFY2(rows == audit, qPrintable(QStringLiteral("audit rows: [") + rows.join(QStringLiteral("] [")) +
                                           QStringLiteral("]; said: ") + r.texts().join(u'|')));
        if (button == u"cmdPrintOnly") {
            QCOMPARE(status(9001), stored ? QStringLiteral("W") : QStringLiteral("X"));
            QCOMPARE(headers(9001), stored ? 1 : 0);
        }
    }

    // A save that fails half-way rolls back what it wrote, says so once, writes no audit row and keeps
    // the window open with what was typed.
    void failingSaveKeepsTheWindow_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("Save") << "cmdSave";
        QTest::newRow("Save/Print") << "cmdPrint";
    }
    void failingSaveKeepsTheWindow() {
        QFETCH(QString, button);
        chargingtest::ProcedureOverride failing("Clinical_Area..sp_PulmoSaveEntry",
                                                [](db::Connection&, const QVariantList&) -> db::Recordset {
                                                    throw db::DbError(QStringLiteral("disk I/O error"));
                                                });
        ScriptedResponder r;
        Viewer viewer;
        bool stayed = false;
        QString kept;
        withResultWindow("H1", "4001", 9001, false, [&](QWidget* w) {
            typeIn(w, "txtEntry_10", "7.31");
            const auto watching = watchViewer(viewer);
            QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton);
            settle();
            stayed = w->isVisible();
            kept = text(w, "txtEntry_10");
            r.answer(forms::Answer::Yes);
        });
        QCOMPARE(r.prompts().size(), 2); // the failure, then the close question at the end
        QVERIFY(r.prompts().first().details.contains(QStringLiteral("disk I/O error")));
        QVERIFY(stayed);
        QCOMPARE(kept, QStringLiteral("7.31"));
        QVERIFY(!viewer.shown);
        QCOMPARE(headers(9001), 0);
        QCOMPARE(status(9001), QStringLiteral("X"));
        QVERIFY(auditRows(c()).isEmpty());
    }

    // Another workstation holds the database while the window is at work: on the embedded engine the whole
    // file (the save waits for it as long as a save waits, then says so), on the server the log-in table, as
    // its log-in opening a row does (the save itself is not held). The window is held no longer than the
    // save's own wait: the click trail's texts that cannot be written at once are kept and written, in
    // their order, once the database is free again.
    void heldDatabaseHoldsTheWindowOnlyForTheSave() {
        const bool server = testsupport::Fixture::onServer();
        ScriptedResponder r;
        auto other = m_fx->openAnother();
        std::optional<db::Transaction> hold;
        QString beforeHold;
        QElapsedTimer held;
        qint64 windowHeld = -1;
        withResultWindow("H1", "4001", 9001, false, [&](QWidget* w) {
            typeIn(w, "txtEntry_10", "7.31");
            beforeHold = m_fx->trail();
            hold.emplace(*other);
            if (server)
                other->lockTable(QStringLiteral("Clinical_Area..tbKLV_UserLogin"));
            else
                other->execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoCounter SET ChargeSlip = ChargeSlip"));
            held.start();
            QTest::mouseClick(child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
            if (w->isVisible()) {
                r.answer(forms::Answer::Yes); // the close question of a window that did not save
                QTest::mouseClick(child<QPushButton>(w, "cmdCancel"), Qt::LeftButton);
            }
            windowHeld = held.elapsed();
        });
        const QString whileHeld = m_fx->trail();
        hold.reset();
        QVERIFY2(windowHeld < (server ? 5000 : 18000), qPrintable(QString::number(windowHeld)));
        QVERIFY(beforeHold.endsWith(QStringLiteral("Open Result Entry Form; ")));
        QCOMPARE(whileHeld, beforeHold);
        // Saved on the server; on the embedded engine the save said why not, and the window was closed.
        const QString kept = server ? QStringLiteral("Click Save; ")
                                    : QStringLiteral("Click Cancel; Exit Result Entry Form; ");
        QCOMPARE(r.texts().value(0).startsWith(kSaved), server);
        QCOMPARE(headers(9001), server ? 1 : 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_fx->trail(), beforeHold + kept, forms::test::windowWaitMs());
    }

    // The database gone while the window is open: each main action says so once and the window stays.
    void closedConnection_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("Save") << "cmdSave";
        QTest::newRow("Save/Print") << "cmdPrint";
        QTest::newRow("Print Only") << "cmdPrintOnly";
        QTest::newRow("doctor look-up") << "cmdDoctor";
    }
    void closedConnection() {
        QFETCH(QString, button);
        ScriptedResponder r;
        bool stayed = false;
        int messages = -1;
        withResultWindow("H1", "4001", 9001, false, [&](QWidget* w) {
            typeIn(w, "txtEntry_10", "7.31");
            session().SharedConnection->close();
            r.clear();
            child<QAbstractButton>(w, button)->click();
            messages = int(r.prompts().size());
            stayed = w->isVisible();
            r.answer(forms::Answer::Yes);
        });
        QCOMPARE(messages, 1);
        QVERIFY2(r.prompts().first().text.contains(QStringLiteral("connection")), qPrintable(r.texts().join(u'|')));
        QVERIFY(stayed);
    }

    // A request revoked (or resulted) at another workstation while the window was open is not set back
    // to 'W': the save says so, writes nothing and keeps the window.
    void requestRevokedMeanwhile_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("Save, revoked") << "cmdSave"
                                       << "R";
        QTest::newRow("Save, resulted elsewhere") << "cmdSave"
                                                  << "W";
        QTest::newRow("Print Only, revoked") << "cmdPrintOnly"
                                             << "R";
    }
    void requestRevokedMeanwhile() {
        QFETCH(QString, button);
        QFETCH(QString, meanwhile);
        ScriptedResponder r;
        Viewer viewer;
        bool stayed = false;
        withResultWindow("H1", "4001", 9001, false, [&](QWidget* w) {
            typeIn(w, "txtEntry_10", "7.31");
            c().execute(
                QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = ? WHERE RequestNum = 9001"),
                {meanwhile});
            const auto watching = watchViewer(viewer);
            QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton);
            settle();
            stayed = w->isVisible();
            r.answer(forms::Answer::Yes);
        });
        QVERIFY(r.texts().value(0).startsWith(QStringLiteral("This request is no longer awaiting a result")));
        QCOMPARE(r.prompts().value(0).title, QStringLiteral("Message"));
        QVERIFY(stayed);
        QVERIFY(!viewer.shown);
        QCOMPARE(status(9001), meanwhile);
        QCOMPARE(headers(9001), 0);
        QCOMPARE(nurseStatus(9001), QStringLiteral("X"));
        QVERIFY(auditRows(c()).isEmpty());
    }

    // A stored result whose request was revoked, or whose result was cancelled, after the window opened
    // is not written again.
    void storedResultGoneMeanwhile_data() {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("revoked") << "R";
        QTest::newRow("result cancelled") << "X";
    }
    void storedResultGoneMeanwhile() {
        QFETCH(QString, meanwhile);
        addStoredResult(c(), 9001, sampleValues(), QString());
        c().execute(
            QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'W' WHERE RequestNum = 9001"));
        ScriptedResponder r;
        bool stayed = false;
        withResultWindow("H1", "4001", 9001, true, [&](QWidget* w) {
            typeIn(w, "txtEntry_10", "1");
            c().execute(
                QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = ? WHERE RequestNum = 9001"),
                {meanwhile});
            QTest::mouseClick(child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
            stayed = w->isVisible();
            r.answer(forms::Answer::Yes);
        });
        QVERIFY(r.texts().value(0).startsWith(QStringLiteral("This result can no longer be changed")));
        QVERIFY(stayed);
        QCOMPARE(status(9001), meanwhile);
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT Result11 FROM CLINICAL_AREA..tbPulmoResultEntry WHERE RequestNum = 9001"))
                .toString(),
            sampleValues().value(10));
        QVERIFY(auditRows(c()).isEmpty());
    }

    // A result cancelled after it was saved with other values (another layout's too): the next result
    // of the request stores its own values only.
    void cancelledResultLeavesNoValues() {
        saveSampleDetailValues();
        c().call(QStringLiteral("Clinical_Area..sp_pulmosaveresult"),
                 {"0", "H1", "4001", 9001, "PA001", "03/16/2026 08:30:00 AM", "03/16/2026 09:00:00 AM", "I", "1001",
                  "D1", ""});
        c().execute(
            QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'W' WHERE RequestNum = 9001"));
        ScriptedResponder r;
        whenModalShown([](QWidget* w) {
            testsupport::typeInto(w, "txtTransNum", "9001");
            QTest::keyClick(child<QLineEdit>(w, "txtTransNum"), Qt::Key_Return);
            testsupport::typeInto(w, "txtReason", "WRONG SAMPLE");
            QTest::mouseClick(child<QPushButton>(w, "btnSave"), Qt::LeftButton);
        });
        openers::resultCancellation().show();
        QCOMPARE(status(9001), QStringLiteral("X"));
        QCOMPARE(valueRows(9001), 0);

        withResultWindow("H1", "4001", 9001, false, [&](QWidget* w) {
            typeIn(w, "txtEntry_10", "7.40");
            QTest::mouseClick(child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
        });
        const db::Recordset values = c().call(QStringLiteral("CLINICAL_AREA..sp_PulmoRetrieveResults"), {9001});
        QCOMPARE(values.text(QStringLiteral("Result11")), QStringLiteral("7.40"));
        for (const char* field : {"Result1", "Result19", "SampleNum", "Interpretation", "Temperature"})
            QVERIFY2(values.text(QString::fromLatin1(field)).isEmpty(), field);
    }

    // The values procedure itself: a new result (mode '0') replaces whatever values the request had.
    void newValuesReplaceOldOnes() {
        saveSampleDetailValues();
        QVariantList fresh{QStringLiteral("0"), 9001, QString()};
        for (int i = 0; i < 18; ++i)
            fresh << (i == 10 ? QStringLiteral("7.40") : QString());
        fresh << "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|"
              << ""
              << ""
              << "1001";
        c().call(QStringLiteral("Clinical_Area..sp_PulmoSaveEntry"), fresh);
        const db::Recordset values = c().call(QStringLiteral("CLINICAL_AREA..sp_PulmoRetrieveResults"), {9001});
        QCOMPARE(values.recordCount(), 1);
        QCOMPARE(values.text(QStringLiteral("Result11")), QStringLiteral("7.40"));
        QVERIFY(values.text(QStringLiteral("Result19")).isEmpty());
        QVERIFY(values.text(QStringLiteral("SampleNum")).isEmpty());
        // Mode '1' rewrites the layout's own values and keeps the row.
        fresh[0] = QStringLiteral("1");
        fresh[13] = QStringLiteral("7.42");
        c().call(QStringLiteral("Clinical_Area..sp_PulmoSaveEntry"), fresh);
        QCOMPARE(
            c().call(QStringLiteral("CLINICAL_AREA..sp_PulmoRetrieveResults"), {9001}).text(QStringLiteral("Result11")),
            QStringLiteral("7.42"));
    }
};

QTEST_MAIN(TestResultSave)
#include "test_resultsave.moc"
