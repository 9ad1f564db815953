// The result inquiry, driven through its widgets: regular and "C&ash Patients" searches (the comma rule,
// nothing found), the patient's list of saved results, "Select Exam" and a double-click viewing a result,
// "View Exams" after "Next Patient", and a closed connection.

#include "results/frmresultinquiry.h"
#include "results/windows.h"
#include "resultsfixture.h"
#include "support/rights.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

using forms::test::ScriptedResponder;
using forms::test::whenModalShown;
using namespace resultstest;

namespace {

// Reads column 0 of every row of the patient grid's model; the tests compare these values with
// hospital numbers such as "H1".
QStringList listedPatients(QWidget* w) {
    auto* grid = child<QTableView>(w, "mfgrdPatient");
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->index(r, 0).data().toString();
    return out;
}

// Drives one search the way a user does: choose the field in "Search By", empty the box, type,
// then either press the cash-patient button or Return. Emptying the box first keeps text from an
// earlier search from joining the new one.
void search(QWidget* w, const QString& by, const QString& typed, bool cash = false) {
    child<QComboBox>(w, "cboSearchBy")->setCurrentText(by);
    auto* box = child<QLineEdit>(w, "txtTextSearch");
    box->clear();
    box->setFocus();
    QTest::keyClicks(box, typed);
    if (cash)
        QTest::mouseClick(child<QPushButton>(w, "cmdCashPatient"), Qt::LeftButton);
    else
        QTest::keyClick(box, Qt::Key_Return);
}

// Builds one string per row of the saved-results grid from columns 1 to 4 only, joined by '|'.
// Column 0 is skipped. A missing cell gives an empty field, so each row still has four fields, for
// example "9006|03/15/2026 11:30:00 AM|SPIROMETRY|1002".
QStringList examRows(QWidget* list) {
    auto* grid = child<QTableWidget>(list, "ssdbgrdExams");
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c < 5; ++c)
            cells << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        out << cells.join(u'|');
    }
    return out;
}

// Finds a patient by hospital number and acts on the patient's list of saved results, opened by Process.
void withSavedResults(QWidget* w, const QString& hospNum, const std::function<void(QWidget*)>& act) {
    search(w, "Hosp. No.", hospNum);
    // The callback is registered before the Process click below, so it is already in place when
    // the list of results appears.
    whenModalShown(act);
    QTest::mouseClick(child<QPushButton>(w, "cmdProcess"), Qt::LeftButton);
}

// Registers `act` before showing the inquiry, so the checks run while the window is up. Values the
// callback stores can be read once this returns.
void withInquiry(const std::function<void(QWidget*)>& act) {
    whenModalShown(act);
    openers::resultInquiry().show();
}

} // namespace

// Each test seeds its own requests in init and drives the inquiry from inside modal callbacks.
// What a callback records is compared only after the window has closed.
class TestResultInquiry : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;

private Q_SLOTS:
    // A fresh session is built for each test. The requests are: H1 with three (9001, 9005, 9006),
    // H3 with one (9004), and the cash outpatient W1 with one (9007). Only 9004 to 9007 get stored
    // results below.
    void init() {
        m_fx = sectionSession();
        db::Connection& c = m_fx->db();
        addRequest(c, {.number = 9001, .hospNum = "H1", .idNum = "4001"});
        addRequest(
            c, {.number = 9004, .hospNum = "H3", .idNum = "4003", .status = "W", .transdate = "2026-03-15 07:00:00"});
        addRequest(
            c, {.number = 9005, .hospNum = "H1", .idNum = "4001", .status = "W", .transdate = "2026-03-14 10:00:00"});
        addRequest(c, {.number = 9006,
                       .hospNum = "H1",
                       .idNum = "4001",
                       .item = "PA003",
                       .formtype = "S",
                       .status = "W",
                       .transdate = "2026-03-15 11:30:00"});
        addRequest(c, {.number = 9007, .hospNum = "W1", .idNum = "CASH", .status = "W", .patientType = "O"});
        // Request 9001 is left without a stored result. This is why H1's list shows only 9006 and
        // 9005.
        for (qint64 n : {9004, 9005, 9006, 9007})
            addStoredResult(c, n, sampleValues(), QString());
        // Clears the form's shared members, such as the cash flag, so that one test's search does
        // not carry into the next.
        frmResultInquiry::resetMembers();
        results::provideWindows();
    }
    void cleanup() { m_fx.reset(); }

    // Lowercase input still finds the patient. "dela cruz, ju" uses the comma rule: the family
    // name before the comma and the start of the given name after it. The last row searches as
    // cash for a name that exists only as a master patient, so nothing is listed.
    void searches_data() {
        QTest::addColumn<QString>("searchBy");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("cash");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("family name") << "Last Name"
                                     << "santos" << false << QStringList{"H3"};
        QTest::newRow("family and given name") << "Last Name"
                                               << "dela cruz, ju" << false << QStringList{"H1"};
        QTest::newRow("hospital number") << "Hosp. No."
                                         << "H1" << false << QStringList{"H1"};
        QTest::newRow("cash patients by name") << "Last Name"
                                               << "BUENA" << true << QStringList{"W1"};
        QTest::newRow("cash patients by hospital number") << "Hosp. No."
                                                          << "W1" << true << QStringList{"W1"};
        QTest::newRow("a master patient is no cash patient") << "Last Name"
                                                             << "SANTOS" << true << QStringList{};
    }
    void searches() {
        QFETCH(QString, searchBy);
        QFETCH(QString, typed);
        QFETCH(bool, cash);
        QFETCH(QStringList, listed);
        ScriptedResponder r;
        QStringList got;
        withInquiry([&](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("List of Patients"));
            search(w, searchBy, typed, cash);
            got = listedPatients(w);
        });
        QCOMPARE(got, listed);
        // The "No patient data." notice is expected exactly when the row lists nobody.
        QCOMPARE(r.texts(), listed.isEmpty() ? QStringList{"No patient data."} : QStringList{});
        // The cash flag is checked only when a search found someone, because a search that finds
        // nothing leaves the flag as it was.
        if (!listed.isEmpty())
            QCOMPARE(frmResultInquiry::CashFlag(), cash);
    }

    // A search that finds nothing empties the search box (which disables Process) and leaves the list and
    // the kind of patient it lists as they were.
    void nothingFoundKeepsTheList() {
        ScriptedResponder r;
        QStringList got;
        // Starts as true so that the final check proves the button was actually read as disabled.
        bool processEnabled = true;
        withInquiry([&](QWidget* w) {
            // The first search lists H3 as a regular patient. The second, run as a cash search,
            // finds no one, and that is the one the checks look at.
            search(w, "Last Name", "SANTOS");
            search(w, "Last Name", "SANTOS", true);
            got = listedPatients(w);
            processEnabled = child<QPushButton>(w, "cmdProcess")->isEnabled();
            QVERIFY(child<QLineEdit>(w, "txtTextSearch")->text().isEmpty());
        });
        QCOMPARE(r.texts(), QStringList{"No patient data."});
        QCOMPARE(got, QStringList{"H3"});
        QVERIFY(!processEnabled);
        QVERIFY(!frmResultInquiry::CashFlag());
    }

    // Process opens the patient's saved results: the patient's header (age and sex of a regular patient
    // only) and one row per saved result, newest first.
    void patientsSavedResults_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("cash");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QStringList>("rows");
        // Rows come newest first: 9006 (03/15) before 9005 (03/14). The cash patient's age and sex
        // boxes are expected to be empty.
        QTest::newRow("regular patient") << "DELA CRUZ" << false
                                         << QStringList{"H1", "DELA CRUZ", "JUAN", "SANTOS", "68", "M"}
                                         << QStringList{"9006|03/15/2026 11:30:00 AM|SPIROMETRY|1002",
                                                        "9005|03/14/2026 10:00:00 AM|ARTERIAL BLOOD GAS (ABG)|1002"};
        QTest::newRow("cash patient") << "BUENAVENTURA" << true
                                      << QStringList{"W1", "BUENAVENTURA", "SUSAN", "CRUZ", "", ""}
                                      << QStringList{"9007|03/16/2026 8:30:00 AM|ARTERIAL BLOOD GAS (ABG)|1002"};
    }
    void patientsSavedResults() {
        QFETCH(QString, typed);
        QFETCH(bool, cash);
        QFETCH(QStringList, header);
        QFETCH(QStringList, rows);
        ScriptedResponder r;
        QStringList shownHeader, shownRows;
        QString title;
        withInquiry([&](QWidget* w) {
            search(w, "Last Name", typed, cash);
            // Registered inside the inquiry's callback, before the double-click that opens the
            // list of results.
            whenModalShown([&](QWidget* list) {
                title = list->windowTitle();
                for (const char* box : {"txtHospNum", "txtLname", "txtFname", "txtMname", "txtAge", "txtSex"})
                    shownHeader << text(list, QString::fromLatin1(box));
                shownRows = examRows(list);
            });
            doubleClickCurrentRow(child<QTableView>(w, "mfgrdPatient"));
        });
        QCOMPARE(title, QStringLiteral("List of Results"));
        QCOMPARE(shownHeader, header);
        QCOMPARE(shownRows, rows);
        QVERIFY(r.prompts().isEmpty());
    }

    // "Select Exam" and a double-click both view the highlighted result through the switch, as a stored
    // result.
    void selectExamViewsIt() {
        ScriptedResponder r;
        QList<Opening> opened;
        // Every result window the switch opens is appended to `opened` with the members it was
        // given.
        recordResultWindows(opened);
        withInquiry([&](QWidget* w) {
            withSavedResults(w, "H1", [&](QWidget* list) {
                auto* grid = child<QTableWidget>(list, "ssdbgrdExams");
                // Given newest-first order, row 1 is request 9005 and row 0 is the spirometry
                // request 9006 of form type "S". The column chosen does not change which result
                // opens.
                grid->setCurrentCell(1, 2);
                QTest::mouseClick(child<QPushButton>(list, "cmdProcess"), Qt::LeftButton);
                grid->setCurrentCell(0, 3);
                doubleClickCurrentRow(grid);
            });
        });
        // The spirometry of row 0 has no result window: the user is told so.
        QCOMPARE(opened.size(), 1);
        // Only the ABG row opened a window. The double-click on row 0 produced the notice checked
        // below.
        QCOMPARE(opened[0].window, QStringLiteral("frmResultVer3"));
        QCOMPARE(opened[0].members.PatRequestNum, QStringLiteral("9005"));
        QVERIFY(opened[0].members.ShowRecord);
        QCOMPARE(r.texts(), QStringList{"This saved result cannot be opened here: there is no result window for "
                                        "exams of form type \"S\"."});
    }

    // Right 7 taken away at another workstation while the inquiry is open: Process, "Select Exam" and a
    // double-click on an exam each ask it at the press and refuse, naming it; no list or result opens.
    void rightTakenAwayWhileOpen_data() {
        QTest::addColumn<QString>("press");
        QTest::newRow("Process") << "Process";
        QTest::newRow("Select Exam") << "Select Exam";
        QTest::newRow("double-click on an exam") << "double-click";
    }
    void rightTakenAwayWhileOpen() {
        QFETCH(QString, press);
        ScriptedResponder r;
        QList<Opening> opened;
        recordResultWindows(opened);
        // Starts at -1 so that a spy count that was never taken cannot pass as 0.
        int listsOpened = -1;
        // Takes away right 7 for user 1001 through another session. It is called only after the
        // search or the list is already open, so the refusal has to come from the check made at
        // the press itself.
        const auto takeAway = [this] {
            testsupport::setRightsElsewhere(*m_fx, QStringLiteral("1001"), testsupport::everyRightBut(7));
        };
        withInquiry([&](QWidget* w) {
            if (press == u"Process") {
                search(w, "Hosp. No.", "H1");
                takeAway();
                // Counts the modal windows shown while the spy exists, here only the Process
                // press.
                const forms::test::ModalSpy spy;
                QTest::mouseClick(child<QPushButton>(w, "cmdProcess"), Qt::LeftButton);
                listsOpened = spy.seen();
                // The Process case ends here. The list-of-results path below is for the other two
                // presses.
                return;
            }
            withSavedResults(w, "H1", [&](QWidget* list) {
                auto* grid = child<QTableWidget>(list, "ssdbgrdExams");
                grid->setCurrentCell(1, 2);
                takeAway();
                if (press == u"Select Exam")
                    QTest::mouseClick(child<QPushButton>(list, "cmdProcess"), Qt::LeftButton);
                else
                    doubleClickCurrentRow(grid);
            });
        });
        if (press == u"Process")
            QCOMPARE(listsOpened, 0);
        QVERIFY(opened.isEmpty());
        // Exactly one prompt is expected, and it must name right 7.
        QCOMPARE(r.prompts().size(), 1);
        QVERIFY2(testsupport::refusesNaming(r.last().text, 7), qPrintable(r.last().text));
    }

    // "View Exams" for the next patient before any choice opens nothing of the earlier patient's.
    void viewExamsAfterNextPatient() {
        ScriptedResponder r;
        QList<Opening> opened;
        recordResultWindows(opened);
        withInquiry([&](QWidget* w) {
            withSavedResults(w, "H1", [&](QWidget* list) {
                // Row 1 (9005) is chosen and opened, and then Next Patient is pressed. H3 is then
                // listed without any row chosen.
                child<QTableWidget>(list, "ssdbgrdExams")->setCurrentCell(1, 1);
                QTest::mouseClick(child<QPushButton>(list, "cmdProcess"), Qt::LeftButton);
                QTest::mouseClick(child<QToolButton>(list, "tlbNextPatient"), Qt::LeftButton);
            });
            withSavedResults(w, "H3", [&](QWidget* list) {
                // View with nothing chosen must not reopen H1's 9005. The one recorded opening is
                // the earlier Select Exam.
                QTest::mouseClick(child<QToolButton>(list, "tlbView"), Qt::LeftButton);
            });
        });
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].members.PatRequestNum, QStringLiteral("9005"));
        QCOMPARE(r.texts(), QStringList{"No data found."});
    }

    // A patient without saved results gets no list.
    void noSavedResults() {
        // Setting status 'R' on H3's request makes the H3 search list nobody, giving the first
        // notice checked below.
        m_fx->db().execute(
            QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'R' WHERE HospNum = 'H3'"));
        ScriptedResponder r;
        int listsOpened = 0;
        withInquiry([&](QWidget* w) {
            search(w, "Hosp. No.", "H3");
            QCOMPARE(listedPatients(w), QStringList{});
            child<QComboBox>(w, "cboSearchBy")->setCurrentText("Hosp. No.");
            // With nothing listed, Process sends an empty hospital number.
            child<QLineEdit>(w, "txtTextSearch")->setText(QStringLiteral("H3"));
            const forms::test::ModalSpy spy;
            QTest::mouseClick(child<QPushButton>(w, "cmdProcess"), Qt::LeftButton);
            // Gives a list that would open late a moment to appear before the spy's count is read.
            QTest::qWait(40);
            listsOpened = spy.seen();
        });
        QCOMPARE(r.texts(), (QStringList{"No patient data.", "No results found."}));
        QCOMPARE(listsOpened, 0);
    }

    // The database gone: the search, Process and "Select Exam" each say so once; the windows stay.
    void closedConnection() {
        ScriptedResponder r;
        QList<int> counts;
        bool stayed = false;
        withInquiry([&](QWidget* w) {
            search(w, "Hosp. No.", "H1");
            whenModalShown([&](QWidget* list) {
                // The connection is closed only once the list is open. Prompts from earlier steps
                // are cleared so that counting starts at this point.
                session().SharedConnection->close();
                r.clear();
                QTest::mouseClick(child<QPushButton>(list, "cmdProcess"), Qt::LeftButton);
                counts << int(r.prompts().size());
                stayed = list->isVisible();
            });
            // This Process opens the list above while the connection still works. The calls after
            // it run on the closed connection.
            QTest::mouseClick(child<QPushButton>(w, "cmdProcess"), Qt::LeftButton);
            search(w, "Hosp. No.", "H3");
            counts << int(r.prompts().size());
            QTest::mouseClick(child<QPushButton>(w, "cmdProcess"), Qt::LeftButton);
            counts << int(r.prompts().size());
            stayed = stayed && w->isVisible();
        });
        // The count goes up by one after each step: Select Exam gives 1, the search gives 2, and
        // Process gives 3, so each failure is reported once.
        QCOMPARE(counts, (QList<int>{1, 2, 3}));
        QVERIFY(r.prompts().first().text.contains(QStringLiteral("connection")));
        QVERIFY(stayed);
    }
};

// Generates main() for the test class. The moc include that follows provides the Q_OBJECT code for
// this file.
QTEST_MAIN(TestResultInquiry)
#include "test_resultinquiry.moc"
