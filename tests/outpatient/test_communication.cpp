// The nurse communications list on the demo's pending requests, with its real widgets: the fourteen
// columns it reads by position and its two colouring passes, Choose for an in-patient and an out-patient
// request (and the refusal of another doctor's order at PXN), Print and Recognize with their forms, Revoke,
// an empty list, and a failure in the middle of a print or a revocation, which keeps nothing of it.

#include "charging/frmrequest.h"
#include "common/sessionstate.h"
#include "outpatientsupport.h"
#include "platform/db/dberror.h"
#include "platform/forms/clock.h"
#include "platform/reports/context.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "suite/recordsetmodel.h"
#include "support/expectedtext.h"
#include "support/rights.h"

#include <QHeaderView>
#include <QTableView>

using namespace chargingtest;
using namespace outpatienttest;

namespace {

// The demo's pending requests in the list's order (oldest first).
enum DemoRow { Reyes = 0, Marquez = 1, Dizon = 2, Ramos = 3 };

// Every helper and test reaches the same singleton window, so its state carries from one test to
// the next unless cleanup hides it and the next test opens it again.
frmCommunication& list() {
    return frmCommunication::instance();
}

// Selects column 0 of the given row in the grid, and the buttons act on that selection. The row
// numbers are DemoRow values, which only hold while the list shows the demo's four pending
// requests in their usual order.
void choose(int row) {
    list().mfgrdPatient()->setCurrentIndex(list().model()->index(row, 0));
}

// Finds the button by its object name, so each name passed here must match the widget's object
// name in the list window.
QPushButton* button(const char* name) {
    return child<QPushButton>(&list(), name);
}

// Sends a real left mouse click, so the button's handler runs as it would for a user, including
// the prompts that the ScriptedResponder catches.
void click(const char* name) {
    QTest::mouseClick(button(name), Qt::LeftButton);
}

// Pending communication rows of a patient, by status.
QList<QStringList> nurseRows(db::Connection& c, const QString& idNum) {
    // Returns [RequestNum, status, printed mark] for each line, with NULL shown as an empty
    // string. A pending, unprinted line therefore compares as {"88101", "", ""}, and ordering by
    // RequestNum keeps comparisons against fixed lists stable.
    return rowsOf(c,
                  "SELECT RequestNum, COALESCE(RecordStatus, ''), COALESCE(Printed, '') FROM "
                  "STATION..tbNurseCommunicationFile WHERE IdNum = ? ORDER BY RequestNum",
                  {idNum});
}

} // namespace

// Qt Test runs init before each test function (once per data row) and cleanup after it, so each
// case starts from a fresh fixture and the demo data as seeded.
class TestCommunication : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;
    // Only valid between init and cleanup, because m_fixture is empty outside them.
    db::Connection& db() { return m_fixture->db(); }
    // Who revoked a patient's revoked communication rows.
    QList<QStringList> revisers(const QString& idNum) {
        // Gives one row per revoked line of the patient. The revoke tests expect "1001" in each,
        // which is the user code the fixture signs in with.
        return rowsOf(db(),
                      "SELECT COALESCE(RevokedBy, '') FROM STATION..tbNurseCommunicationFile WHERE IdNum = ? AND "
                      "RecordStatus = 'R' ORDER BY RequestNum",
                      {idNum});
    }

private Q_SLOTS:
    // Builds a new out-patient session, clears frmRequest's members left by an earlier case, and
    // sets the company name and address. printAndRecognize later reads these back as report
    // parameters 1 and 2.
    void init() {
        m_fixture = outPatientSession();
        frmRequest::instance().resetMembers();
        charging::provideWindows();
        settingsForWriting().Company = QStringLiteral("DEMO GENERAL HOSPITAL");
        settingsForWriting().Address1 = QStringLiteral("100 Main Road, Demo City");
    }
    // Rejects whichever of the three dialogs is still showing, so the next case opens them from a
    // hidden state. Then it drops the current report, and releases the fixture last.
    void cleanup() {
        for (QWidget* w : std::initializer_list<QWidget*>{&list(), &frmOutRequest::instance(), &frmRequest::instance()})
            if (w->isVisible())
                static_cast<QDialog*>(w)->reject();
        reports::CurrentReport().reset();
        m_fixture.reset();
    }

    // The list shows the procedure's columns in its order; the window reads fourteen of them by position.
    // A printed request shows in the legend's colour, a highlighted one green with red bold text even when
    // it was printed; markers count with blanks around them.
    void columnsAndColours() {
        // Reyes's and Dizon's lines get a plain 'P'. Dizon keeps its highlight colours despite the
        // mark, which is the "even when it was printed" case.
        db().execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET Printed = 'P' WHERE IdNum IN "
                                    "('250102', '250113')"));
        // Marquez's mark is written with blanks around it, and the pink check on Marquez below
        // proves the blanks are ignored. Ramos stays unprinted.
        db().execute(
            QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET Printed = ' P ' WHERE IdNum = '310203B'"));
        // Cleared before opening so that the trail at the end holds only the opening entry.
        m_fixture->clearTrail();
        list().open();
        QVERIFY(list().isVisible());
        QVERIFY(!list().isModal());
        suite::RecordsetModel* m = list().model();
        QCOMPARE(m->rowCount(), 4);
        QStringList reyes;
        // Reads the first fourteen columns of Reyes's row, the ones the window reads by position.
        for (int c = 0; c < 14; ++c)
            reyes << m->text(Reyes, c);
        QCOMPARE(reyes.mid(0, 2), (QStringList{"250102", "REYES, MARIA LOURDES GARCIA"}));
        // Columns 6 to 13 of Reyes's row: remarks, nurse, patient type "I", the reference three
        // times (columns 9 to 11), the printed mark "P" in column 12, and an empty column 13.
        QCOMPARE(reyes.mid(6), (QStringList{"NEBULIZE Q6H WITH VENTOLIN", "N. SALVADOR, RN", "I", "NR-24017",
                                            "NR-24017", "NR-24017", "P", ""}));
        // Ramos differs from Reyes here: column 9 holds "00" while column 11 still carries the
        // reference, so this row tells those two columns apart.
        QCOMPARE(m->text(Ramos, 9), QStringLiteral("00"));
        QCOMPARE(m->text(Ramos, 11), QStringLiteral("NR-24020"));
        // Column 8 is the patient type; Marquez is the out-patient, and the Choose and Revoke
        // tests rely on that.
        QCOMPARE(m->text(Marquez, 8), QStringLiteral("O"));

        // Pink marks a printed request. Both Reyes ('P') and Marquez (' P ') get it, with no
        // foreground colour or bold set.
        const QColor pink(255, 192, 255);
        QCOMPARE(m->rowBackground(Reyes), pink);
        QVERIFY(!m->rowForeground(Reyes).isValid());
        QVERIFY(!m->rowBold(Reyes));
        QCOMPARE(m->rowBackground(Marquez), pink);
        // The highlighted Dizon row wins over its printed mark: green background, red bold text.
        QCOMPARE(m->rowBackground(Dizon), QColor(192, 255, 192));
        QCOMPARE(m->rowForeground(Dizon), QColor(255, 0, 0));
        QVERIFY(m->rowBold(Dizon));
        // Ramos has no printed mark, so no background colour is set, which reads as an invalid
        // QColor.
        QVERIFY(!m->rowBackground(Ramos).isValid());

        QTableView* grid = list().mfgrdPatient();
        // Column 2 and columns 8 to 12 (type, references and printed mark) are read by position
        // but kept hidden; the rest stay visible.
        for (int c : {2, 8, 9, 10, 11, 12})
            QVERIFY2(grid->isColumnHidden(c), qPrintable(QString::number(c)));
        for (int c : {0, 1, 3, 4, 5, 6, 7, 13})
            QVERIFY2(!grid->isColumnHidden(c), qPrintable(QString::number(c)));
        // The fixture's site is not PXN here, so Recognize stays hidden.
        QVERIFY(!button("cmdRecognize")->isVisible());
        QCOMPARE(list().windowTitle(), QStringLiteral("Communication File"));
        // Only the opening is logged, because the trail was cleared just before open().
        QCOMPARE(m_fixture->trail(), QStringLiteral("Open Communication File Form; "));
    }

    // Choose hands the request to the window of its patient type, shown modeless, and the list goes.
    void chooseHandsOver_data() {
        // An empty window means Choose must refuse. reference is what the opened window must
        // receive as RefNurseReq.
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("reference");
        QTest::newRow("in-patient") << "DEMO" << int(Reyes) << "frmRequest"
                                    << "NR-24017";
        QTest::newRow("out-patient") << "DEMO" << int(Marquez) << "frmOutRequest"
                                     << "NR-24019";
        QTest::newRow("another doctor's order away from PXN") << "DEMO" << int(Ramos) << "frmRequest"
                                                              << "NR-24020";
        // At PXN, Ramos's row (another doctor's order) is refused instead of opened.
        QTest::newRow("another doctor's order at PXN") << "PXN" << int(Ramos) << ""
                                                       << "";
        // At PXN an ordinary in-patient row still opens, with Reyes's reference NR-24017.
        QTest::newRow("in-patient at PXN: the printed reference") << "PXN" << int(Reyes) << "frmRequest"
                                                                  << "NR-24017";
    }
    void chooseHandsOver() {
        QFETCH(QString, site);
        QFETCH(int, row);
        QFETCH(QString, window);
        QFETCH(QString, reference);
        // Set before open() so the list and Choose see the site under test.
        settingsForWriting().ClientName = site;
        // Seeded so the check at the end can prove that Choose leaves an earlier CashOrNum
        // untouched.
        openers::outRequest().members().CashOrNum = QStringLiteral("OR-EARLIER");
        // Records message boxes and answers them instead of blocking, for as long as it lives in
        // this scope.
        forms::test::ScriptedResponder answers;
        list().open();
        choose(row);
        // Cleared after the row is chosen, so the trail holds only what Choose itself logged.
        m_fixture->clearTrail();
        click("cmdChoose");
        // Refusal branch: the only data row with an empty window is Ramos at PXN.
        if (window.isEmpty()) {
            QCOMPARE(answers.texts(),
                     QStringList{"ATTENTION: OTHER DOCTOR'S REQUEST/ORDER. Please Use Recognize Button."});
            QCOMPARE(answers.last().icon, forms::Icon::Exclamation);
            QVERIFY(list().isVisible());
            // The refusal logs nothing, not even the click. The gates in
            // chooseRunsTheGatesOfTheOtherRoads do log "Click Choose; ".
            QCOMPARE(m_fixture->trail(), QString());
            return;
        }
        QVERIFY(!list().isVisible());
        if (window == u"frmOutRequest") {
            frmOutRequest& w = frmOutRequest::instance();
            QVERIFY(w.isVisible());
            QVERIFY(!w.isModal());
            QCOMPARE(text(&w, "txtIdNum"), QStringLiteral("310203B"));
            // Row 1 is where this file's loops start reading items; PA003 is the exam of Marquez's
            // request.
            QCOMPARE(grid(&w)->CellText(1, charging::Code), QStringLiteral("PA003"));
            const openers::OutRequestMembers& m = openers::outRequest().members();
            QVERIFY(m.NurseCommnunication);
            QVERIFY(!m.CashBasis);
            QCOMPARE(m.RequestingNurse, QStringLiteral("OPD NURSE R. TAN"));
            QCOMPARE(m.NursingRemarks, QStringLiteral("PRE-EMPLOYMENT PFT"));
            QCOMPARE(m.RefNurseReq, reference);
            QCOMPARE(m.CashOrNum, QStringLiteral("OR-EARLIER"));
            // The out-patient window's opening is logged before the list's exit, and the click is
            // logged last.
            QCOMPARE(m_fixture->trail(), QStringLiteral("Open Out-Patient Request Entry Form; Exit Communication "
                                                        "File Form; Click Choose; "));
        } else {
            frmRequest& w = frmRequest::instance();
            QVERIFY(w.isVisible());
            QVERIFY(!w.isModal());
            const openers::RequestMembers& m = openers::request().members();
            // Only Reyes and Ramos reach this branch, so any row that is not Reyes is Ramos, whose
            // patient is 250109. Both are in-patients.
            QCOMPARE(m.PatIdNum, row == Reyes ? QStringLiteral("250102") : QStringLiteral("250109"));
            QCOMPARE(m.PatientType, QStringLiteral("I"));
            QVERIFY(m.NurseCommnunication);
            QVERIFY(!m.CashBasis);
            QCOMPARE(m.RefNurseReq, reference);
        }
    }

    // Choose is a road to the request windows like the in-patient list's Process and the main window's
    // Charge Entry, and their gates hold on it with their words: a closed bill, a patient placed under cash
    // basis and a patient the section cleared for discharge open nothing, and nothing is charged.
    void chooseRunsTheGatesOfTheOtherRoads_data() {
        // SQL run before the list opens, putting the patient in the state the gate checks.
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::newRow("in-patient, bill closed")
            << "UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-03-16 09:00:00' WHERE IdNum = '250102'"
            << int(Reyes)
            << "Patient`s account has already been closed.\r\nIf you have charges to make, pls. notify the billing "
               "for further instructions."
            << "Message";
        QTest::newRow("in-patient under cash basis")
            << "UPDATE PATIENT_DATA..tbPatient2 SET Askcashbasis = 1, okeyklv = 0 WHERE IdNum = '250102'" << int(Reyes)
            << "Patient`s account has been placed under cash basis.\r\nPls. refer to Credit and Collection Dept. "
               "for further instructions."
            << "Message";
        QTest::newRow("in-patient cleared for discharge")
            << "INSERT INTO STATION..tbNurseDischargeNotice (IdNum, PAClearDate) VALUES ('250102', "
               "'2026-03-16 08:00:00')"
            << int(Reyes)
            << "Patient is already cleared in your department. \r\nPlease refer to Billing department for further "
               "instructions"
            << "Message";
        // A discharge date makes the gate answer as though no patient were found.
        QTest::newRow("in-patient discharged")
            << "UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-03-16 09:00:00' WHERE IdNum = '250102'" << int(Reyes)
            << "No Existing Patient Found."
            << "Message";
        // The out-patient gate uses its own wording and the title "Closed Bill" instead of
        // "Message".
        QTest::newRow("out-patient, bill closed on today's visit")
            << "UPDATE PATIENT_DATA..tbOutPatient SET BillingDate = '2026-03-16 09:00:00' WHERE IdNum = '310203B'"
            << int(Marquez)
            << "Cannot post charges because the patient's account has already been closed. \r\nPlease contact "
               "BILLING DEPARTMENT for further instructions."
            << "Closed Bill";
    }
    void chooseRunsTheGatesOfTheOtherRoads() {
        QFETCH(QString, setUp);
        QFETCH(int, row);
        QFETCH(QString, message);
        QFETCH(QString, title);
        // Applied before open() so the list's rows and the gate both see the changed patient.
        db().execute(setUp);
        forms::test::ScriptedResponder answers;
        list().open();
        choose(row);
        m_fixture->clearTrail();
        click("cmdChoose");
        QCOMPARE(answers.texts(), QStringList{message});
        QCOMPARE(answers.last().title, title);
        QVERIFY(list().isVisible());
        QVERIFY(!frmRequest::instance().isVisible());
        QVERIFY(!frmOutRequest::instance().isVisible());
        // A gate stops Choose after the click is logged, so the trail holds exactly that entry.
        QCOMPARE(m_fixture->trail(), QStringLiteral("Click Choose; "));
        // Nothing was charged to the patient.
        const QString patient = row == Reyes ? QStringLiteral("250102") : QStringLiteral("310203B");
        QCOMPARE(
            db().scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillTransaction WHERE IdNum = ?"), {patient})
                .toInt(),
            0);
        const QList<QStringList> requests = nurseRows(db(), patient);
        // Checked so that the loop below cannot pass vacuously on an empty result.
        QVERIFY(!requests.isEmpty());
        for (const QStringList& request : requests)
            QCOMPARE(request.value(1), QString()); // still pending
    }

    // A patient whose admission or visit cannot be opened: nothing opens, nothing is said, the list stays.
    void chooseWithoutAnOpenVisit() {
        // Removing the visit row leaves Marquez on the list while its visit can no longer be
        // opened.
        db().execute(QStringLiteral("DELETE FROM PATIENT_DATA..tbOutPatient WHERE IdNum = '310203B'"));
        forms::test::ScriptedResponder answers;
        list().open();
        choose(Marquez);
        m_fixture->clearTrail();
        click("cmdChoose");
        QVERIFY(list().isVisible());
        QVERIFY(!frmOutRequest::instance().isVisible());
        // Not even an error is shown; the click is the only trace.
        QVERIFY(answers.prompts().isEmpty());
        QCOMPARE(m_fixture->trail(), QStringLiteral("Click Choose; "));
    }

    // Print marks the patient's pending requests printed, writes its audit and user-update rows, and shows
    // the request form; the list reads its rows again when it is active again. Recognize (site PXN, another
    // doctor's order only) prints its own form and writes no audit row.
    void printAndRecognize_data() {
        QTest::addColumn<bool>("recognize");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Print") << false << int(Reyes) << "250102"
                               << "nurserequestform.txt";
        QTest::newRow("Recognize") << true << int(Ramos) << "250109"
                                   << "nurserequestform_recognize.txt";
    }
    void printAndRecognize() {
        QFETCH(bool, recognize);
        QFETCH(int, row);
        QFETCH(QString, patient);
        QFETCH(QString, expected);
        // Recognize needs site PXN to be visible, which the next check confirms; Print runs at the
        // demo site.
        settingsForWriting().ClientName = recognize ? QStringLiteral("PXN") : QStringLiteral("DEMO");
        forms::test::ScriptedResponder answers;
        list().open();
        QCOMPARE(button("cmdRecognize")->isVisible(), recognize);
        choose(row);
        m_fixture->clearTrail();
        QString caption;
        QString rendered;
        QString file;
        QStringList values;
        // The first callback presses the button. The second one runs while the modal viewer is up,
        // reads the current report, and closes the viewer so the click can return. opensModal
        // reports whether a viewer appeared at all.
        const bool shown = opensModal([&] { click(recognize ? "cmdRecognize" : "cmdPrint"); },
                                      [&](QWidget* viewer) {
                                          // Pins the clock while the report renders, so the
                                          // rendered text can match the stored expected file.
                                          ClockPin pin(QDateTime(QDate(2026, 3, 16), QTime(10, 5, 0)));
                                          caption = viewer->windowTitle();
                                          const auto& report = reports::CurrentReport();
                                          file = QFileInfo(report->definition().fileName).fileName();
                                          // Parameters 0 to 8 are collected; the checks below
                                          // cover 0, 1, 2 and 8.
                                          for (int i = 0; i < 9; ++i)
                                              values << report->parameterText(i);
                                          rendered = reports::renderText(*report);
                                          viewer->close();
                                      });
        QVERIFY(shown);
        QVERIFY(answers.prompts().isEmpty());
        QCOMPARE(caption, QStringLiteral("Nurse Request Form"));
        QCOMPARE(file, recognize ? QStringLiteral("PulmoNurseRequestForm_Recognize.rpt")
                                 : QStringLiteral("PulmoNurseRequestForm.rpt"));
        QCOMPARE(values.at(0), patient);
        QCOMPARE(values.mid(1, 2), (QStringList{"DEMO GENERAL HOSPITAL", "100 Main Road, Demo City"}));
        QCOMPARE(values.at(8), QStringLiteral("DELA CRUZ, MARIA SANTOS"));
        // Returns an empty string on a match; otherwise it returns the difference, which is
        // printed as the failure message.
        const QString difference =
            testsupport::differenceFromExpected(rendered, QStringLiteral(OUTPATIENT_TEST_DIR "/expected/") + expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // Every line of the patient is marked printed, after Print and after Recognize alike.
        for (const QStringList& r : nurseRows(db(), patient))
            QCOMPARE(r.at(2), QStringLiteral("P"));
        // Print writes one audit row and Recognize writes none, while both write one user-update
        // row under user 1001.
        QCOMPARE(db().scalar("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks LIKE "
                             "'Print Communication Request%'")
                     .toInt(),
                 recognize ? 0 : 1);
        QCOMPARE(rowsOf(db(), "SELECT UserID FROM BUILD_FILE..tbLogUserUpdate WHERE Action = ?",
                        {QStringLiteral("PRINT COMM.REQUEST FORM ") + patient}),
                 (QList<QStringList>{{"1001"}}));
        // Both buttons log the same trail text, "Click Print Request; ".
        QCOMPARE(m_fixture->trail(), QStringLiteral("Click Print Request; "));
        // Once the viewer has closed, the list has read its rows again.
        QVERIFY(list().isVisible());
        // Ramos had no colour when the list opened, so pink here for either row shows that the
        // list read its rows again after the viewer closed.
        QCOMPARE(list().model()->rowBackground(row), QColor(255, 192, 255));
    }

    // Recognize refuses a request that is not another doctor's order.
    void recognizeRefusesAnOrdinaryRequest() {
        // At PXN Recognize is visible, but Reyes's row is an ordinary request, not another
        // doctor's order.
        settingsForWriting().ClientName = QStringLiteral("PXN");
        forms::test::ScriptedResponder answers;
        list().open();
        choose(Reyes);
        const bool shown = opensModal([] { click("cmdRecognize"); });
        QVERIFY(!shown);
        QCOMPARE(answers.texts(), QStringList{"You Are Not Allowed To Use This Option"});
        // The refusal leaves the printed mark of Reyes's first line empty.
        QCOMPARE(nurseRows(db(), QStringLiteral("250102")).first().at(2), QString());
    }

    // Revoke asks first; Yes revokes the request's communication and log-book rows, writes its audit and
    // user-update rows, says so and reads the list again. No writes nothing.
    void revoke_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }
    void revoke() {
        QFETCH(bool, yes);
        forms::test::ScriptedResponder answers;
        // The scripted answer decides the "Are you sure to revoke?" question.
        answers.answer(yes ? forms::Answer::Yes : forms::Answer::No);
        list().open();
        choose(Reyes);
        m_fixture->clearTrail();
        click("cmdRevoke");
        QCOMPARE(answers.prompts().first().text, QStringLiteral("Are you sure to revoke?"));
        QCOMPARE(answers.prompts().first().title, QStringLiteral("Message"));
        const QString status = yes ? QStringLiteral("R") : QString();
        // Reyes's request has three lines, 88101 to 88103, which all get 'R' on Yes and stay empty
        // on No. Revoking leaves the printed mark alone.
        QCOMPARE(nurseRows(db(), QStringLiteral("250102")),
                 (QList<QStringList>{{"88101", status, ""}, {"88102", status, ""}, {"88103", status, ""}}));
        // The matching log-book rows follow the communication rows.
        QCOMPARE(rowsOf(db(), "SELECT COALESCE(RecordStatus, '') FROM STATION..tbNurseLogBook WHERE IdNum = "
                              "'250102' AND RequestNum IN ('88101', '88102', '88103')"),
                 (QList<QStringList>{{status}, {status}, {status}}));
        if (!yes) {
            QCOMPARE(answers.prompts().size(), 1);
            QCOMPARE(m_fixture->trail(), QString());
            // No asks once and writes nothing, and the list keeps all four rows.
            QCOMPARE(list().model()->rowCount(), 4);
            return;
        }
        QCOMPARE(answers.texts().last(), QStringLiteral("Nurse Request Successfully Revoked"));
        QCOMPARE(revisers(QStringLiteral("250102")), (QList<QStringList>{{"1001"}, {"1001"}, {"1001"}}));
        QCOMPARE(rowsOf(db(), "SELECT Remarks FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks LIKE 'Revoke%'"),
                 (QList<QStringList>{{"Revoke Communication Request : 250102( NR-24017 ) "}}));
        QCOMPARE(rowsOf(db(), "SELECT UserID FROM BUILD_FILE..tbLogUserUpdate WHERE Action = ?",
                        {"REVOKE COMM.REQUEST FORM 250102"}),
                 (QList<QStringList>{{"1001"}}));
        QCOMPARE(m_fixture->trail(), QStringLiteral("Click Revoke; "));
        // Reyes's three lines made one row of the list; with them revoked, Marquez (310203B), next
        // in the list's order, moves to row 0.
        QCOMPARE(list().model()->rowCount(), 3);
        QCOMPARE(list().model()->text(0, 0), QStringLiteral("310203B"));
    }

    // Revoke asks the right that Choose asks for the same row (In-Patient Request Entry for an in-patient,
    // Charge Entry for an out-patient), at every press: refused, it asks nothing more and writes nothing;
    // with that right alone the request is revoked under the user's code.
    void revokeAsksTheRightOfTheRow_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("patientType");
        QTest::addColumn<QString>("right");
        QTest::newRow("in-patient") << int(Reyes) << "I"
                                    << "3";
        QTest::newRow("out-patient") << int(Marquez) << "O"
                                     << "2";
    }
    void revokeAsksTheRightOfTheRow() {
        QFETCH(int, row);
        QFETCH(QString, patientType);
        QFETCH(QString, right);
        // Writes the rights through a second connection from openAnother, as another workstation
        // would, so the window must read them afresh at the press.
        const auto setRights = [this](const QString& rights) {
            m_fixture->openAnother()->execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoUserRights SET "
                                                             "EmployeeRights = ? WHERE EmployeeID = '1001'"),
                                              {rights});
        };
        // Builds a pipe-separated list of every right from 1 to 20 except the one under test; for
        // right "3" it gives "|1|2|4|5|…|20".
        QString allBut;
        for (int r = 1; r <= 20; ++r)
            if (QString::number(r) != right)
                allBut += u'|' + QString::number(r);
        forms::test::ScriptedResponder answers;
        list().open();
        // The id and type are read from the list itself, and the type check guards that the data
        // row points at the intended patient type.
        const QString listedId = list().model()->text(row, 0);
        QCOMPARE(list().model()->text(row, 8), patientType);
        const QList<QStringList> pending = nurseRows(db(), listedId);
        // Counts taken before the refused press, so equality afterwards shows the refusal wrote
        // nothing.
        const int userLogs = countOf(db(), "CLINICAL_AREA..tbPulmoUserLogs");
        const int userUpdates = countOf(db(), "BUILD_FILE..tbLogUserUpdate");
        setRights(allBut);
        choose(row);
        // Cleared so the single prompt counted below is the refusal; a size of 1 means the revoke
        // question was never asked.
        answers.clear();
        click("cmdRevoke");
        QCOMPARE(answers.prompts().size(), 1);
        // Checks that the refusal names the missing right by its number.
        QVERIFY2(testsupport::refusesNaming(answers.last().text, right.toInt()), qPrintable(answers.last().text));
        QCOMPARE(answers.last().icon, forms::Icon::Critical);
        QCOMPARE(nurseRows(db(), listedId), pending);
        QCOMPARE(countOf(db(), "CLINICAL_AREA..tbPulmoUserLogs"), userLogs);
        QCOMPARE(countOf(db(), "BUILD_FILE..tbLogUserUpdate"), userUpdates);

        // Now the user holds only the right under test.
        setRights(u'|' + right);
        answers.clear();
        answers.answer(forms::Answer::Yes);
        choose(row);
        click("cmdRevoke");
        // Prompt 0 is the question and prompt 1 the success message, so the right alone is enough.
        QCOMPARE(answers.texts().value(0), QStringLiteral("Are you sure to revoke?"));
        QCOMPARE(answers.texts().value(1), QStringLiteral("Nurse Request Successfully Revoked"));
        const QList<QStringList> revoked = revisers(listedId);
        QVERIFY(!revoked.isEmpty());
        for (const QStringList& by : revoked)
            QCOMPARE(by, QStringList{"1001"});
    }

    // The right taken away at another workstation while "Are you sure to revoke?" is open: the revocation
    // asks it again after the question, refuses naming it, and writes nothing.
    void rightTakenAwayWhileAskingToRevoke_data() { revokeAsksTheRightOfTheRow_data(); }
    void rightTakenAwayWhileAskingToRevoke() {
        QFETCH(int, row);
        QFETCH(QString, patientType);
        QFETCH(QString, right);
        forms::test::ScriptedResponder answers;
        list().open();
        const QString listedId = list().model()->text(row, 0);
        QCOMPARE(list().model()->text(row, 8), patientType);
        const QList<QStringList> pending = nurseRows(db(), listedId);
        const int userLogs = countOf(db(), "CLINICAL_AREA..tbPulmoUserLogs");
        const int userUpdates = countOf(db(), "BUILD_FILE..tbLogUserUpdate");
        // While the question is shown, the hook removes the right from user 1001 at another
        // workstation, before Yes is returned.
        answers.whileAsked(QStringLiteral("Are you sure to revoke?"), [&] {
            testsupport::setRightsElsewhere(*m_fixture, QStringLiteral("1001"), testsupport::everyRightBut(right.toInt()));
        });
        answers.answer(forms::Answer::Yes);
        choose(row);
        click("cmdRevoke");
        QCOMPARE(answers.texts().value(0), QStringLiteral("Are you sure to revoke?"));
        // Exactly the question and the refusal: no success message follows.
        QCOMPARE(answers.prompts().size(), 2);
        QVERIFY2(testsupport::refusesNaming(answers.last().text, right.toInt()), qPrintable(answers.last().text));
        QCOMPARE(nurseRows(db(), listedId), pending);
        QCOMPARE(countOf(db(), "CLINICAL_AREA..tbPulmoUserLogs"), userLogs);
        QCOMPARE(countOf(db(), "BUILD_FILE..tbLogUserUpdate"), userUpdates);
    }

    // A request that another workstation charged or revoked after the list was read is not revoked again:
    // its rows keep what that workstation wrote, no audit or user-update row says it was revoked, the user
    // is told, and the list is read again without it.
    void revokeOfARequestNoLongerPending_data() { requesttest::demoNurseRequestTaken_data(); }
    void revokeOfARequestNoLongerPending() {
        QFETCH(QString, status);
        QFETCH(QString, reference);
        forms::test::ScriptedResponder answers;
        answers.answer(forms::Answer::Yes);
        list().open();
        QCOMPARE(list().model()->rowCount(), 4);
        choose(Reyes);
        // The other workstation takes Reyes's request after the list was read and the row chosen,
        // so the list still offers it as pending.
        requesttest::takeDemoNurseRequest(*m_fixture->openAnother(), status, reference);
        // Counted after the other workstation's writes, so unchanged counts prove that Revoke
        // itself added nothing.
        const int userLogs = countOf(db(), "CLINICAL_AREA..tbPulmoUserLogs");
        const int userUpdates = countOf(db(), "BUILD_FILE..tbLogUserUpdate");
        click("cmdRevoke");
        QCOMPARE(answers.prompts().first().text, QStringLiteral("Are you sure to revoke?"));
        QCOMPARE(answers.texts().last(), QStringLiteral("This nurse request was charged or revoked at another "
                                                        "workstation after the list was read. Nothing was revoked."));
        QCOMPARE(answers.prompts().last().icon, forms::Icon::Exclamation);
        // Every line keeps the status and reference that the other workstation wrote.
        QCOMPARE(rowsOf(db(), "SELECT RequestNum, RecordStatus, referencenum FROM STATION..tbNurseCommunicationFile "
                              "WHERE IdNum = '250102' ORDER BY RequestNum"),
                 (QList<QStringList>{
                     {"88101", status, reference}, {"88102", status, reference}, {"88103", status, reference}}));
        QCOMPARE(rowsOf(db(), "SELECT RecordStatus FROM STATION..tbNurseLogBook WHERE IdNum = '250102' AND "
                              "RequestNum IN ('88101', '88102', '88103')"),
                 (QList<QStringList>{{status}, {status}, {status}}));
        QCOMPARE(countOf(db(), "CLINICAL_AREA..tbPulmoUserLogs"), userLogs);
        QCOMPARE(countOf(db(), "BUILD_FILE..tbLogUserUpdate"), userUpdates);
        // A broader check: no user-update row with a REVOKE action exists at all.
        QCOMPARE(db().scalar("SELECT COUNT(*) FROM BUILD_FILE..tbLogUserUpdate WHERE Action LIKE 'REVOKE%'").toInt(),
                 0);
        QVERIFY(list().isVisible());
        // The list was read again, dropping Reyes, so Marquez is now first.
        QCOMPARE(list().model()->rowCount(), 3);
        QCOMPARE(list().model()->text(0, 0), QStringLiteral("310203B"));
    }

    // Every line of a nurse's request is charged once: a doctor's fee and oxygen the nurse asked for leave
    // the communications with the exam, in-patient's and out-patient's, so the request cannot be chosen and
    // billed a second time.
    void everyChargedLineLeavesTheList_data() {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("hospNum");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("reference");
        QTest::newRow("in-patient") << "250102"
                                    << "100102"
                                    << "I"
                                    << "NR-24017";
        QTest::newRow("out-patient") << "310203B"
                                     << "100117"
                                     << "O"
                                     << "NR-24019";
    }
    void everyChargedLineLeavesTheList() {
        QFETCH(QString, idNum);
        QFETCH(QString, hospNum);
        QFETCH(QString, type);
        QFETCH(QString, reference);
        // The nurse asked for a reader's fee and two hours of oxygen besides the exam, for the same doctor.
        const QStringList doctor = rowsOf(db(),
                                          "SELECT DoctorID, DoctorName FROM STATION..tbNurseCommunicationFile WHERE "
                                          "referencenum = ?",
                                          {reference})
                                       .first();
        // Adds two pending lines to the same reference: 88131 (D102, quantity 1, 500) and 88132
        // (OX001, quantity 2, 170). With no RecordStatus given, they count as pending alongside
        // the exam.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (IdNum, HospNum, PatientType, "
                                    "DepartmentID, RevenueID, ItemID, Quantity, Amount, DoctorID, DoctorName, "
                                    "RequestNum, referencenum, RequestDate) VALUES "
                                    "(?, ?, ?, 'PA', 'MD', 'D102', 1, 500, ?, ?, '88131', ?, ?), "
                                    "(?, ?, ?, 'PA', 'OX', 'OX001', 2, 170, ?, ?, '88132', ?, ?)"),
                     {idNum, hospNum, type, doctor[0], doctor[1], reference, QStringLiteral("2026-03-16 08:00:00"),
                      idNum, hospNum, type, doctor[0], doctor[1], reference, QStringLiteral("2026-03-16 08:00:00")});
        // Matching log-book rows for the two added lines.
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IdNum, HospNum, PatientType, DepartmentID, "
                                    "RevenueID, ItemID, Quantity, Amount, DoctorID, RequestNum, RequestDate) VALUES "
                                    "(?, ?, ?, 'PA', 'MD', 'D102', 1, 500, ?, '88131', ?), "
                                    "(?, ?, ?, 'PA', 'OX', 'OX001', 2, 170, ?, '88132', ?)"),
                     {idNum, hospNum, type, doctor[0], QStringLiteral("2026-03-16 08:00:00"), idNum, hospNum, type,
                      doctor[0], QStringLiteral("2026-03-16 08:00:00")});
        // Finds the first list row whose column 10, trimmed, equals the reference, or returns -1
        // when no row carries it.
        const auto referenceRow = [](const QString& ref) {
            for (int r = 0; r < list().model()->rowCount(); ++r)
                if (list().model()->text(r, 10).trimmed() == ref)
                    return r;
            return -1;
        };
        forms::test::ScriptedResponder answers;
        // Chooses the row, checks that the opened window holds both added codes, and saves the
        // charge.
        const auto charge = [&](int at) {
            choose(at);
            click("cmdChoose");
            // The patient type decides which request window Choose opened.
            QDialog& w = type == u"I" ? static_cast<QDialog&>(frmRequest::instance())
                                      : static_cast<QDialog&>(frmOutRequest::instance());
            QVERIFY(w.isVisible());
            QStringList codes;
            for (int r = 1; r < grid(&w)->Rows(); ++r)
                codes << grid(&w)->CellText(r, charging::Code);
            QVERIFY(codes.contains(QStringLiteral("D102")) && codes.contains(QStringLiteral("OX001")));
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
        };
        list().open();
        charge(referenceRow(reference));
        const QString slip =
            db().scalar(QStringLiteral("SELECT RefNum FROM CLINICAL_AREA..tbPulmoMaster WHERE NurseRequestNum = "
                                       "'88131'"))
                .toString();
        QVERIFY(!slip.isEmpty());
        // The list no longer offers the request; were it still there, choosing it again would bill it twice.
        list().open();
        const int again = referenceRow(reference);
        // If the request were still listed it is charged again, so the counts below fail on a
        // double bill and not only on the index.
        if (again >= 0)
            charge(again);
        // D102 is billed exactly once, and the two added items have one master row each.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillTransaction WHERE IdNum = ? AND "
                                            "ItemID = 'D102'"),
                             {idNum})
                     .toInt(),
                 1);
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE IDNum = ? AND "
                                            "ItemID IN ('D102', 'OX001')"),
                             {idNum})
                     .toInt(),
                 2);
        QCOMPARE(again, -1);
        // Both added lines, in both tables, end with status 'X' and the slip's number as their
        // reference.
        for (const char* table : {"STATION..tbNurseCommunicationFile", "STATION..tbNurseLogBook"})
            QCOMPARE(rowsOf(db(),
                            QStringLiteral("SELECT RequestNum, RecordStatus, referencenum FROM %1 WHERE IdNum = ? "
                                           "AND RequestNum IN ('88131', '88132') ORDER BY RequestNum")
                                .arg(QLatin1String(table)),
                            {idNum}),
                     (QList<QStringList>{{"88131", "X", slip}, {"88132", "X", slip}}));
    }

    // Revoking the last pending request closes the list; opening it with nothing pending shows nothing
    // and says nothing, and the trail records the opening and the closing.
    void nothingPending() {
        // Leaves only Reyes pending, whose three lines show as a single list row.
        db().execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RecordStatus = 'X' WHERE IdNum <> "
                                    "'250102'"));
        forms::test::ScriptedResponder answers;
        answers.answer(forms::Answer::Yes);
        list().open();
        QCOMPARE(list().model()->rowCount(), 1);
        // Revoke is pressed without calling choose; Yes is scripted, and with the last request
        // revoked the list closes.
        click("cmdRevoke");
        QVERIFY(!list().isVisible());
        m_fixture->clearTrail();
        answers.clear();
        // Opens through the opener's modeless path; with nothing pending, the list logs its
        // opening and exit and never shows.
        openers::communications().show(openers::Showing::Modeless);
        QVERIFY(!list().isVisible());
        QVERIFY(answers.prompts().isEmpty());
        QCOMPARE(m_fixture->trail(), QStringLiteral("Open Communication File Form; Exit Communication File Form; "));
    }

    // A failure in the middle of a print or a revocation keeps nothing of it: one message, and the list
    // stays with its rows. So does a connection lost before the action.
    void failureKeepsNothing_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("closedConnection");
        QTest::newRow("Print, the user-update log failing") << "cmdPrint" << false;
        QTest::newRow("Revoke, the user-update log failing") << "cmdRevoke" << false;
        QTest::newRow("Print, connection closed") << "cmdPrint" << true;
        QTest::newRow("Revoke, connection closed") << "cmdRevoke" << true;
    }
    void failureKeepsNothing() {
        QFETCH(QString, button);
        QFETCH(bool, closedConnection);
        forms::test::ScriptedResponder answers;
        answers.answer(forms::Answer::Yes);
        list().open();
        // The list reads its rows when it becomes active, so the test waits for that before
        // choosing a row.
        QVERIFY(QTest::qWaitForWindowActive(&list()));
        choose(Reyes);
        // Stands in for the user-update procedure and throws a DbError, whose text must reach the
        // failure prompt's details.
        const auto failing = [](db::Connection&, const QVariantList&) -> db::Recordset {
            throw db::DbError(QStringLiteral("the user-update log is full"));
        };
        // The override is set up only for the log-failing rows; the closed-connection rows close
        // the shared connection instead.
        std::optional<ProcedureOverride> fault;
        if (closedConnection)
            session().SharedConnection->close();
        else
            fault.emplace("BUILD_FILE..spBuild_LogUserUpdate", failing);
        // Neither button may open a viewer when the action fails.
        const bool viewer = opensModal([&] { click(button.toLatin1().constData()); });
        QVERIFY(!viewer);
        QVERIFY(list().isVisible());
        QCOMPARE(list().model()->rowCount(), 4);
        // The revoke question does not carry the Critical icon, so only failure messages are
        // counted here.
        const QList<forms::Prompt> failures = [&] {
            QList<forms::Prompt> out;
            for (const auto& p : answers.prompts())
                if (p.icon == forms::Icon::Critical)
                    out << p;
            return out;
        }();
        QCOMPARE(failures.size(), 1);
        // With the connection closed, the rows cannot be read back through the same path, so only
        // the single failure is checked.
        if (closedConnection)
            return;
        QVERIFY(failures.first().details.contains(QStringLiteral("the user-update log is full")));
        // The status and printed mark written before the log failed are not kept: every line is
        // still pending and unprinted.
        QCOMPARE(nurseRows(db(), QStringLiteral("250102")),
                 (QList<QStringList>{{"88101", "", ""}, {"88102", "", ""}, {"88103", "", ""}}));
        QCOMPARE(db().scalar("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks LIKE "
                             "'%Communication Request%'")
                     .toInt(),
                 0);
    }
};

// Creates the application and runs each private slot as a test; the moc include is needed because
// Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestCommunication)
#include "test_communication.moc"
