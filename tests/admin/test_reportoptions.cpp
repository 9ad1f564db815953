// The transaction report's options and the audit-trail viewer, driven through their widgets: each button's
// answer in the five report values, the exam list and its code, Esc as a cancellation; the audit rows of a
// user between two dates, the sort by a heading, and the failures of both.

#include "admin/adminrules.h"
#include "adminfixture.h"
#include "platform/forms/datebox.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTreeWidget>

using forms::test::ScriptedResponder;
using namespace admintest;

namespace {

// Returns the five report values from the session in the order each expected list uses: start
// date, end date, patient group, exam code, per-exam flag.
QStringList answer() {
    const SessionState& s = session();
    return {s.ReportStartDate, s.ReportEndDate, s.ReportPatientGroup, s.ReportExamCode, s.ReportPerExam};
}

// Four exams carry RevenueID 'PA' and one 'HK'; only the four 'PA' ones are expected in the list.
// Their codes have two, three, five and seven characters, so each row of the buttons test reads
// back a code of a different length.
void addExams(db::Connection& c) {
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoKLVExam (KLVExamID, KlvExam, RevenueID) VALUES "
                             "('PA001', 'ARTERIAL BLOOD GAS', 'PA'), ('PA3', 'SPIROMETRY', 'PA'), "
                             "('P1', 'NEBULIZATION', 'PA'), ('PA00123', 'PEAK FLOW', 'PA'), "
                             "('HK001', '12-LEAD ECG', 'HK')"));
}

// Walks the top-level rows in display order, so after a heading click it returns the sorted order
// rather than the order of insertion.
QStringList listed(QTreeWidget* list, int column) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(column);
    return out;
}

} // namespace

// Each test function, and each data row of one, gets a fresh admin session with the exams added,
// because init and cleanup run around every one.
class TestReportOptions : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    db::Connection& c() { return m_fx->db(); }

private Q_SLOTS:
    // The exams are added after the session is made, so they land in that session's database.
    void init() {
        m_fx = adminSession();
        addExams(c());
    }
    void cleanup() { m_fx.reset(); }

    // Each button with the exam list as chosen: the five values it leaves.
    void buttons_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("perExam");
        QTest::addColumn<int>("exam"); // -1: the list's caption
        QTest::addColumn<QStringList>("expected");
        // The date both report dates show when nothing is changed; every expected list but the
        // exit row starts with it twice.
        const QString today = QStringLiteral("03/16/2026");
        // Nothing picked: the list's caption stands where a code would.
        QTest::newRow("cash patients, defaults")
            << 2 << false << -1 << QStringList{today, today, "2", "List of Exams/Procedure", "NO"};
        // Exam index 0 is P1 because the list is in code text order: P1, PA001, PA00123, PA3.
        QTest::newRow("in-patients, two-character code") << 0 << true << 0 << QStringList{today, today, "0", "P1", "OK"};
        QTest::newRow("out-patients, five-character code") << 1 << true << 1
                                                           << QStringList{today, today, "1", "PA001", "OK"};
        // PA00123 cut to five characters would be PA001, another exam.
        QTest::newRow("all patients, longer code whole")
            << 3 << true << 2 << QStringList{today, today, "3", "PA00123", "OK"};
        QTest::newRow("three-character code") << 3 << true << 3 << QStringList{today, today, "3", "PA3", "OK"};
        // Exit writes "CANCEL" in place of the start date and still records the list's current
        // code (index 1, PA001), although the exam frame is hidden and the flag is "NO".
        QTest::newRow("exit") << 4 << false << 1 << QStringList{"CANCEL", today, "4", "PA001", "NO"};
    }
    // The list's items are read before any choice, so they show what loading gives regardless of
    // the row's button.
    void buttons() {
        ScriptedResponder answers;
        QFETCH(int, button);
        QFETCH(bool, perExam);
        QFETCH(int, exam);
        QFETCH(QStringList, expected);
        QStringList items;
        bool closed = false;
        withWindow([] { openers::dailyReport().show(); }, [&](QWidget* w) {
            auto* list = child<QComboBox>(w, "cboProcedure");
            // The exam frame is hidden at opening and follows the per-exam box, as checked after
            // the optional tick.
            QVERIFY(!child<QWidget>(w, "fraProcedure")->isVisible());
            QCOMPARE(list->currentText(), QStringLiteral("List of Exams/Procedure"));
            for (int i = 0; i < list->count(); ++i)
                items << list->itemText(i);
            if (perExam)
                tick(child<QCheckBox>(w, "chkOption"));
            QCOMPARE(child<QWidget>(w, "fraProcedure")->isVisible(), perExam);
            if (exam >= 0)
                list->setCurrentIndex(exam);
            // Buttons are found by name, e.g. button 2 becomes "cmdOptions_2".
            click(w, QStringLiteral("cmdOptions_%1").arg(button));
            closed = !w->isVisible();
        });
        // Every button, exit included, closes the window.
        QVERIFY(closed);
        QCOMPARE(items, (QStringList{"P1  - NEBULIZATION", "PA001  - ARTERIAL BLOOD GAS", "PA00123  - PEAK FLOW",
                                     "PA3  - SPIROMETRY"}));
        QCOMPARE(answer(), expected);
    }

    // Ticking then clearing hides the list again and answers "NO" at once; Esc cancels and leaves the other
    // values as the previous answer left them.
    void escCancels() {
        // A previous answer is seeded so Esc can be seen leaving the end date, group and code as
        // they were; only the start date and the per-exam flag change.
        ScriptedResponder answers;
        SessionState& s = session();
        s.ReportStartDate = "3/1/2026";
        s.ReportEndDate = "3/2/2026";
        s.ReportPatientGroup = "1";
        s.ReportExamCode = "PA001";
        s.ReportPerExam = "OK";
        QString perExamAfterClear;
        bool hidden = false;
        withWindow([] { openers::dailyReport().show(); }, [&](QWidget* w) {
            auto* option = child<QCheckBox>(w, "chkOption");
            // Two ticks tick and then clear the box.
            tick(option);
            tick(option);
            // Read before Esc, so it shows "NO" is written when the box is cleared, not by the
            // cancellation.
            perExamAfterClear = session().ReportPerExam;
            hidden = !child<QWidget>(w, "fraProcedure")->isVisible();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        QVERIFY(hidden);
        QCOMPARE(perExamAfterClear, QStringLiteral("NO"));
        QCOMPARE(answer(), (QStringList{"CANCEL", "3/2/2026", "1", "PA001", "NO"}));
    }

    // The exam list cannot be read: said once; the options still answer.
    void closedConnectionAtLoad() {
        ScriptedResponder r;
        // Closed before the window opens, so the exam list's load is what fails.
        session().SharedConnection->close();
        int items = -1;
        withWindow([] { openers::dailyReport().show(); }, [&](QWidget* w) {
            items = child<QComboBox>(w, "cboProcedure")->count();
            click(w, "cmdOptions_3");
        });
        QCOMPARE(r.prompts().size(), 1);
        // The failed load leaves the list with no items at all, not even the caption.
        QCOMPARE(items, 0);
        // Button 3 still records patient group "3" with the list empty.
        QCOMPARE(answer().value(2), QStringLiteral("3"));
    }

    // The exam code of the list's text: the whole code before the list's separator, blanks trimmed; a
    // typed code as it stands.
    void examCode_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("code");
        QTest::newRow("five") << dailyreport::examItem("PA001", "ABG") << "PA001";
        QTest::newRow("four") << dailyreport::examItem("PA01", "ABG") << "PA01";
        QTest::newRow("two") << dailyreport::examItem("P1", "ABG") << "P1";
        QTest::newRow("seven") << dailyreport::examItem("PA00123", "ABG") << "PA00123";
        // The name itself holds the separator; the code ends at the first one, giving PA9.
        QTest::newRow("a name with the separator") << dailyreport::examItem("PA9", "ABG  - ROOM AIR") << "PA9";
        // Text without the separator is taken whole once its blanks are trimmed.
        QTest::newRow("typed") << " PA3 " << "PA3";
        QTest::newRow("typed, longer") << "PA00123" << "PA00123";
    }
    void examCode() {
        QFETCH(QString, item);
        QFETCH(QString, code);
        QCOMPARE(dailyreport::examCode(item), code);
    }

    // The audit rows of a user between two dates (both days whole), searched with the blanks around the
    // typed code removed; an empty user box lists every user's.
    void trailSearch_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("remarks");
        // Invalid dates leave the boxes at today, so this searches today's rows of every user at
        // once.
        QTest::newRow("today, at once") << "" << QDate() << QDate() << QStringList{"B today", "A today late"};
        QTest::newRow("a user with blanks") << " 1002 " << QDate(2026, 3, 10) << QDate(2026, 3, 16)
                                            << QStringList{"B earlier", "B today"};
        QTest::newRow("one past day") << "1002" << QDate(2026, 3, 10) << QDate(2026, 3, 10)
                                      << QStringList{"B earlier"};
        // A start after the end lists nothing.
        QTest::newRow("start after end") << "1002" << QDate(2026, 3, 16) << QDate(2026, 3, 10) << QStringList{};
    }
    void trailSearch() {
        QFETCH(QString, user);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, remarks);
        // Inserts one audit row; the department defaults to "PA". The "LB" row below is never
        // expected, so only "PA" rows are listed.
        const auto add = [this](const char* user, const char* when, const char* remark, const char* dept = "PA") {
            c().execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoUserLogs (DeptID, EmployeeID, Remarks, LogDate) "
                                       "VALUES (?, ?, ?, ?)"),
                        {dept, user, remark, when});
        };
        // At 23:59 on the 10th, this row is inside the one-day period of the 10th, which shows the
        // end day counts whole.
        add("1002", "2026-03-10 23:59:00", "B earlier");
        // The 9th falls before every searched period, so this row never shows.
        add("1002", "2026-03-09 08:00:00", "B too early");
        add("1002", "2026-03-16 08:00:00", "B today");
        add("1001", "2026-03-16 18:30:00", "A today late");
        add("1001", "2026-03-16 09:00:00", "A other department", "LB");
        QStringList shown;
        QStringList headings;
        QString firstDate;
        withWindow([] { openers::userLog().show(); }, [&](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("User Audit Trails"));
            // Only rows with valid dates set the boxes; the first row keeps the opening dates.
            if (from.isValid()) {
                child<forms::DateBox>(w, "dptStart")->setDate(from);
                child<forms::DateBox>(w, "dptEnd")->setDate(to);
            }
            typeIn(w, "txtUserID", user);
            click(w, "cmdPrint");
            auto* list = child<QTreeWidget>(w, "ListView1");
            shown = listed(list, 1);
            headings << list->headerItem()->text(0) << list->headerItem()->text(1);
            // Guarded because the start-after-end row lists nothing.
            firstDate = list->topLevelItemCount() ? list->topLevelItem(0)->text(0) : QString();
        });
        QCOMPARE(shown, remarks);
        QCOMPARE(headings, (QStringList{"Trans. Date #", "Remarks #"}));
        // Only rows whose first hit is the 23:59 row check the shown format: month/day/year with a
        // 12-hour time and seconds.
        if (!remarks.isEmpty() && remarks.first() == u"B earlier")
            QCOMPARE(firstDate, QStringLiteral("03/10/2026 11:59:00 PM"));
    }

    // A date typed that does not exist is refused by the search with words naming it, the box keeping it,
    // and nothing is listed; it is never searched as another date.
    void trailSearchRefusesADateThatDoesNotExist_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("February 30") << "dptStart" << "02302026"
                                     << "02/30/2026 is not a date. Please type the start date as mm/dd/yyyy.";
        QTest::newRow("month 13") << "dptEnd" << "13162026"
                                  << "13/16/2026 is not a date. Please type the end date as mm/dd/yyyy.";
    }
    void trailSearchRefusesADateThatDoesNotExist() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        c().execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoUserLogs (DeptID, EmployeeID, Remarks, LogDate) "
                                   "VALUES ('PA', '1001', 'A today', '2026-03-16 08:00:00')"));
        ScriptedResponder answers;
        QString shownText;
        int listed = -1;
        withWindow([] { openers::userLog().show(); }, [&](QWidget* w) {
            // Looked up as a plain widget by the row's box name; its text is read through the
            // "text" property.
            auto* edit = w->findChild<QWidget*>(box);
            edit->setFocus();
            // Home puts the cursor at the box's start so the eight digits replace the whole date.
            QTest::keyClick(edit, Qt::Key_Home);
            QTest::keyClicks(edit, typed);
            typeIn(w, "txtUserID", "1001");
            click(w, "cmdPrint");
            shownText = edit->property("text").toString();
            listed = child<QTreeWidget>(w, "ListView1")->topLevelItemCount();
        });
        QCOMPARE(answers.texts(), QStringList{message});
        // The box shows the digits with slashes: "02302026" gives "02" + "/" + "30" + "/" +
        // "2026".
        QCOMPARE(shownText, typed.left(2) + u'/' + typed.mid(2, 2) + u'/' + typed.mid(4));
        // The inserted row would match user 1001 today, so an empty list shows the search did not
        // run with some other date.
        QCOMPARE(listed, 0);
    }

    // A heading click flips the one order (the first click descending); a new search keeps it.
    void trailSort() {
        ScriptedResponder answers;
        // The three rows share one date, so the first listing keeps the insertion order b, a, c.
        for (const char* remark : {"b", "a", "c"})
            c().execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoUserLogs (DeptID, EmployeeID, Remarks, "
                                       "LogDate) VALUES ('PA', '1001', ?, '2026-03-16 08:00:00')"),
                        {remark});
        QList<QStringList> orders;
        withWindow([] { openers::userLog().show(); }, [&](QWidget* w) {
            click(w, "cmdPrint");
            auto* list = child<QTreeWidget>(w, "ListView1");
            auto* header = list->header();
            // A real click 5 pixels into the section, at half the header's height, so the window's
            // own heading handler runs.
            const auto clickHeading = [&](int section) {
                QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                                  QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
            };
            orders << listed(list, 1);
            // The first click on the remarks heading sorts descending: c, b, a.
            clickHeading(1);
            orders << listed(list, 1);
            // A second click flips to ascending: a, b, c.
            clickHeading(1);
            orders << listed(list, 1);
            // The date heading flips the shared order to descending; the remarks click then flips
            // it back to ascending, sorted by remarks.
            clickHeading(0);
            clickHeading(1);
            // The new row makes four, and the search that follows must still list them ascending
            // by remarks.
            c().execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoUserLogs (DeptID, EmployeeID, Remarks, "
                                       "LogDate) VALUES ('PA', '1001', 'd', '2026-03-16 09:00:00')"));
            click(w, "cmdPrint");
            orders << listed(list, 1);
        });
        QCOMPARE(orders, (QList<QStringList>{{"b", "a", "c"}, {"c", "b", "a"}, {"a", "b", "c"}, {"a", "b", "c", "d"}}));
    }

    void trailClosedConnection() {
        ScriptedResponder r;
        int rowsShown = -1;
        withWindow([] { openers::userLog().show(); }, [&](QWidget* w) {
            // Closed after opening, so only the search fails: one message and an empty list.
            session().SharedConnection->close();
            click(w, "cmdPrint");
            rowsShown = child<QTreeWidget>(w, "ListView1")->topLevelItemCount();
        });
        QCOMPARE(r.prompts().size(), 1);
        QCOMPARE(rowsShown, 0);
    }
};

QTEST_MAIN(TestReportOptions)
#include "test_reportoptions.moc"

