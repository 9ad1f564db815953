// The two log-in log viewers, driven through their widgets: every log-in, the user-ID search, the
// incremental search as a user ID is typed, a log-in's details, the three prints (the report rendered and
// compared) and their refusals; the log-ins of a period; and the failures.

#include "admin/adminrules.h"
#include "adminfixture.h"
#include "common/connections.h"
#include "common/sessionstate.h"
#include "hospitaldb/sqltext.h"
#include "platform/compat/vbdates.h"
#include "platform/reports/render.h"
#include "startup/modmain.h"
#include "startup/modmainqueries.h"
#include "suite/currentuser.h"
#include "support/expectedtext.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSysInfo>

using forms::test::ScriptedResponder;
using namespace admintest;

namespace {

const QString kExpected = QStringLiteral(ADMIN_TEST_DIR "/expected/");

// Log-in rows: sequence, user, log-in, log-out, remarks.
void addLogin(db::Connection& c, int sequence, const QString& user, const QString& in, const QString& out,
              const QString& remarks) {
    c.execute(QStringLiteral("INSERT INTO Clinical_Area..tbKLV_UserLogin (logsequence, EmployeeID, Activity, "
                             "LogInDate, LogOutDate, Remarks) VALUES (?, ?, 'LogIn:', ?, ?, ?)"),
              {sequence, user, in, out.isEmpty() ? QVariant() : QVariant(out), remarks});
}

void addLogins(db::Connection& c) {
    addLogin(c, 11, "ABAD1", "2026-03-16 07:00:00", "2026-03-16 15:00:00", "Open User Rights Form; Click Save; ");
    addLogin(c, 12, "ABC", "2026-03-15 07:00:00", "2026-03-15 15:00:00", "Open Request Entry Form; ");
    addLogin(c, 13, "1002", "2026-03-14 07:00:00", "2026-03-14 15:00:00", "Click Print; ");
    addLogin(c, 14, "1002", "2026-01-02 07:00:00", "2026-01-02 15:00:00", "Long ago; ");
}

// Log-ins of long ago written as start-up writes them: the log-in row opened for the user at each moment,
// and closed eight hours later as closing the main window closes it. The session and the clock are put
// back after.
void loginsAt(const QString& user, const QList<QDateTime>& moments) {
    SessionState& s = session();
    const QString employee = s.EmployeeCode;
    const QString time = s.LoginTime;
    db::Connection& c = common::loginConnection();
    db::Transaction tx(c);
    for (const QDateTime& at : moments) {
        Clock::pin(at);
        s.EmployeeCode = user;
        s.LoginTime = compat::generalDate(at);
        modMain::OpenLoginRow();
        Clock::pin(at.addSecs(8 * 3600));
        c.call(modMain::queries::UserLoginUpdate, {user});
    }
    tx.commit();
    s.EmployeeCode = employee;
    s.LoginTime = time;
    Clock::pin(testsupport::Fixture::demoMoment());
}

QStringList userColumn(QWidget* w) {
    QStringList out;
    for (int row = 0; row < gridRows(w, "gridLog"); ++row)
        out << cell(w, "gridLog", row, 1);
    return out;
}

// The first column of every row of the window's grid, once the grid is scrolled to its end until its list
// reads no more (or twenty times).
QStringList scrolledKeys(QWidget* w) {
    auto* grid = child<QTableView>(w, "gridLog");
    for (int tries = 0; tries < 20 && grid->model()->canFetchMore({}); ++tries) {
        grid->scrollToBottom();
        QApplication::processEvents();
    }
    QStringList out;
    for (int row = 0; row < gridRows(w, "gridLog"); ++row)
        out << cell(w, "gridLog", row, 0);
    return out;
}

int currentRow(QWidget* w) {
    return child<QTableView>(w, "gridLog")->currentIndex().row();
}

} // namespace

class TestUserLogs : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    db::Connection& c() { return m_fx->db(); }
    void withViewer(const std::function<void(QWidget*)>& act) {
        withWindow([] { openers::userLogsViewer().show(); }, act);
    }

private Q_SLOTS:
    void init() {
        m_fx = adminSession();
        addLogins(c());
    }
    void cleanup() { m_fx.reset(); }

    // Opening: every log-in, newest first (the session's own first), the key and the last
    // two columns hidden, today in both date boxes, and the trail.
    void opening() {
        ScriptedResponder answers;
        QStringList users;
        QList<bool> hidden;
        QString from;
        withViewer([&](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("User Logs Viewer"));
            users = userColumn(w);
            auto* grid = child<QTableView>(w, "gridLog");
            for (int column = 0; column < 6; ++column)
                hidden << grid->isColumnHidden(column);
            from = text(w, "txtStartDate") + u' ' + text(w, "txtEndDate");
            QVERIFY(!child<QWidget>(w, "frPrint")->isVisible());
        });
        QCOMPARE(users, (QStringList{"1001", "ABAD1", "ABC", "1002", "1002"}));
        QCOMPARE(hidden, (QList<bool>{true, false, false, false, true, true}));
        QCOMPARE(from, QStringLiteral("03/16/2026 03/16/2026"));
        QVERIFY(m_fx->trail().startsWith(QStringLiteral("Open User Logs;")));
    }

    // Typing a user ID: the box takes capitals, refuses what the filter refuses, and the current row follows.
    void incrementalSearch_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("currentUser");
        QTest::newRow("a and b") << "ab" << "AB" << "ABAD1";
        QTest::newRow("abc") << "abc" << "ABC" << "ABC";
        QTest::newRow("refused characters") << " ,'*a" << "A" << "ABAD1";
        QTest::newRow("second comma") << "a,,b" << "A,B" << "";
    }
    void incrementalSearch() {
        ScriptedResponder answers;
        QFETCH(QString, typed);
        QFETCH(QString, box);
        QFETCH(QString, currentUser);
        QString shown;
        QString current;
        withViewer([&](QWidget* w) {
            typeIn(w, "txtSearch", typed);
            shown = text(w, "txtSearch");
            const int row = currentRow(w);
            current = row >= 0 && row < gridRows(w, "gridLog") ? cell(w, "gridLog", row, 1) : QString();
        });
        QCOMPARE(shown, box);
        if (!currentUser.isEmpty())
            QCOMPARE(current, currentUser);
    }

    // Before each key the user-ID search runs with the text so far, so after "ABC" the grid lists ABC's
    // log-ins; Backspace then moves to the first row beginning with "ABC" and the box holds "AB".
    void searchBeforeEachKey() {
        ScriptedResponder answers;
        QStringList afterTyping;
        QString afterBack;
        QStringList afterCancel;
        withViewer([&](QWidget* w) {
            typeIn(w, "txtSearch", "abc");
            QTest::keyClick(child<QLineEdit>(w, "txtSearch"), Qt::Key_Return);
            afterTyping = userColumn(w);
            QTest::keyClick(child<QLineEdit>(w, "txtSearch"), Qt::Key_Backspace);
            afterBack = text(w, "txtSearch") + u' ' + cell(w, "gridLog", currentRow(w), 1);
            click(w, "cmdNo");
            afterCancel << text(w, "txtSearch") << userColumn(w);
        });
        QCOMPARE(afterTyping, QStringList{"ABC"});
        QCOMPARE(afterBack, QStringLiteral("AB ABC"));
        QCOMPARE(afterCancel, (QStringList{"", "ABC"}));
    }

    // Every log-in is listed, however old, and "Print All User Logs" prints every one: more log-ins of long
    // ago than one reading of the list brings, written by the log-in itself, come into the grid as it is
    // scrolled to its end, newest first as stored, and all of them are on the report. A user's list with
    // more log-ins than one reading brings comes whole the same way.
    void everyLoginListedAndPrinted() {
        QList<QDateTime> moments;
        for (int i = 0; i < hospitaldb::detail::kMaxSearchRows + 5; ++i)
            moments << QDateTime(QDate(2026, 1, 31), QTime(7, 0)).addSecs(-6 * 3600 * qint64(i));
        loginsAt(QStringLiteral("1002"), moments);
        loginsAt(QStringLiteral("1003"), {QDateTime(QDate(2024, 5, 2), QTime(9, 30))});
        const auto storedKeys = [this](const QString& where) {
            QStringList out;
            const db::Recordset stored = c().open(QStringLiteral("SELECT logsequence FROM Clinical_Area..tbKLV_UserLogin ") +
                                                  where + QStringLiteral(" ORDER BY LogInDate DESC, logsequence DESC"));
            for (const QVariantList& row : stored.rows())
                out << row.value(0).toString();
            return out;
        };
        const QStringList expectedKeys = storedKeys(QString());
        const QStringList expectedOfUser = storedKeys(QStringLiteral("WHERE EmployeeID = '1002'"));
        QCOMPARE(expectedKeys.size(), hospitaldb::detail::kMaxSearchRows + 11);
        QCOMPARE(expectedOfUser.size(), hospitaldb::detail::kMaxSearchRows + 7);

        ScriptedResponder r;
        QStringList keys;
        QStringList keysOfUser;
        QString last;
        QString rendered;
        withViewer([&](QWidget* w) {
            keys = scrolledKeys(w);
            last = cell(w, "gridLog", gridRows(w, "gridLog") - 1, 1) + u' ' +
                   cell(w, "gridLog", gridRows(w, "gridLog") - 1, 3);
            click(w, "cmdPrint");
            tick(child<QRadioButton>(w, "optAll"));
            forms::test::whenModalShown([&](QWidget*) { rendered = reports::renderText(*reports::CurrentReport()); });
            click(w, "cmdPrint1");
            child<QLineEdit>(w, "txtSearch")->setText(QStringLiteral("1002"));
            click(w, "cmdSearch");
            keysOfUser = scrolledKeys(w);
        });
        QVERIFY2(r.prompts().isEmpty(), qPrintable(r.texts().join(u'\n')));
        QCOMPARE(keys.size(), expectedKeys.size());
        QCOMPARE(keys, expectedKeys);
        QCOMPARE(last, QStringLiteral("1003 05/02/2024 9:30:00 AM"));
        static const QRegularExpression listed(QStringLiteral("Log-ins listed: +(\\d+)"));
        QCOMPARE(listed.match(rendered).captured(1), QString::number(expectedKeys.size()));
        QVERIFY(rendered.contains(QRegularExpression(QStringLiteral("LIM, ANA GO +05/02/2024 9:30:00 AM"))));
        QVERIFY(rendered.contains(QRegularExpression(QStringLiteral("REYES, JOSE BAUTISTA +") +
                                                     QRegularExpression::escape(compat::generalDate(moments.last())))));
        QCOMPARE(keysOfUser.size(), expectedOfUser.size());
        QCOMPARE(keysOfUser, expectedOfUser);
    }

    // A click shows the log-in's details; CLEAR empties them.
    void details() {
        ScriptedResponder answers;
        QStringList shown;
        QString cleared;
        withViewer([&](QWidget* w) {
            clickRow(w, "gridLog", 1);
            shown << text(w, "txtUserID") << text(w, "txtName") << text(w, "txtLogin") << text(w, "txtLogout")
                  << child<QPlainTextEdit>(w, "txtActivities")->toPlainText();
            click(w, "cmdClear");
            cleared = text(w, "txtUserID") + text(w, "txtName") + child<QPlainTextEdit>(w, "txtActivities")->toPlainText();
        });
        QCOMPARE(shown, (QStringList{"ABAD1", "", "03/16/2026 7:00:00 AM", "03/16/2026 3:00:00 PM",
                                     "Open User Rights Form; Click Save; "}));
        QVERIFY(cleared.isEmpty());
    }

    // The three prints: the report's parameters, its text, and the list read again after the viewer.
    void prints_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all") << "optAll" << "3" << "" << "listuserlogs_all.txt";
        QTest::newRow("a user") << "optUser" << "1" << "1002" << "listuserlogs_user.txt";
        QTest::newRow("the chosen row") << "optSelect" << "2" << "13" << "listuserlogs_one.txt";
    }
    void prints() {
        QFETCH(QString, option);
        QFETCH(QString, mode);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        ScriptedResponder r;
        QString caption;
        QStringList parameters;
        QString rendered;
        QStringList listAfter;
        withViewer([&](QWidget* w) {
            if (option == u"optUser")
                typeIn(w, "txtSearch", "1002 ");
            if (option == u"optSelect") {
                typeIn(w, "txtSearch", "1002");
                click(w, "cmdSearch");
                clickRow(w, "gridLog", 0);
            }
            click(w, "cmdPrint");
            tick(child<QRadioButton>(w, option));
            forms::test::whenModalShown([&](QWidget* viewer) {
                caption = viewer->windowTitle();
                const auto& report = reports::CurrentReport();
                for (int i = 0; i < 5; ++i)
                    parameters << report->parameterText(i);
                rendered = reports::renderText(*report);
            });
            click(w, "cmdPrint1");
            listAfter = userColumn(w);
            QVERIFY(!child<QWidget>(w, "frPrint")->isVisible());
        });
        QVERIFY2(r.prompts().isEmpty(), qPrintable(r.texts().join(u'\n')));
        QCOMPARE(caption, QStringLiteral("User Logs"));
        QCOMPARE(parameters, (QStringList{mode, key, "", settings().Company, settings().Address1}));
        const QString difference = testsupport::differenceFromExpected(rendered, kExpected + expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QCOMPARE(listAfter, (QStringList{"1001", "ABAD1", "ABC", "1002", "1002"}));
        QVERIFY(m_fx->trail().contains(QStringLiteral(" Print User Logs;Click print User Logs;")));
    }

    // The prints refused, with their messages; no option chosen does nothing but the trail.
    void printRefusals_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("optionsStay");
        QTest::newRow("no user ID") << "optUser"
                                    << QStringList{"Cannot Print Your Request because the User ID is blank."} << false;
        QTest::newRow("no row chosen") << "optSelect"
                                       << QStringList{"Cannot Print Your Request because you did not choose any user."}
                                       << false;
        QTest::newRow("no option") << "" << QStringList{} << true;
    }
    void printRefusals() {
        QFETCH(QString, option);
        QFETCH(QStringList, messages);
        QFETCH(bool, optionsStay);
        ScriptedResponder r;
        int viewers = -1;
        bool stayed = false;
        bool searchFocused = false;
        withViewer([&](QWidget* w) {
            forms::test::ModalSpy spy;
            click(w, "cmdPrint");
            if (!option.isEmpty())
                tick(child<QRadioButton>(w, option));
            click(w, "cmdPrint1");
            stayed = child<QWidget>(w, "frPrint")->isVisible();
            searchFocused = child<QLineEdit>(w, "txtSearch")->hasFocus();
            viewers = spy.seen();
        });
        QCOMPARE(viewers, 0);
        QCOMPARE(r.texts(), messages);
        if (!messages.isEmpty()) {
            QCOMPARE(r.last().title, QStringLiteral("Message"));
            QCOMPARE(r.last().icon, forms::Icon::None);
        }
        QCOMPARE(stayed, optionsStay);
        if (option == u"optUser")
            QVERIFY(searchFocused);
    }

    // The period viewer: today's log-ins of every user at opening; a period and a user; a search without
    // rows empties and disables the grid, the next with rows enables it; a date box left incomplete is said.
    void periodViewer() {
        ScriptedResponder r;
        QStringList atOpening;
        QStringList ofUser;
        bool disabledAfterNone = false;
        bool enabledAgain = false;
        int columns = 0;
        withWindow([] { openers::pulmoUserLogs().show(); }, [&](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("User Logs"));
            atOpening = userColumn(w);
            columns = child<QTableView>(w, "gridLog")->model()->columnCount();
            auto* start = child<QLineEdit>(w, "txtStartDate");
            start->setText(QStringLiteral("01/01/2026"));
            typeIn(w, "txtSearch", "1002");
            QTest::keyClick(child<QLineEdit>(w, "txtSearch"), Qt::Key_Return);
            ofUser = userColumn(w);
            child<QLineEdit>(w, "txtSearch")->setText(QStringLiteral("NOBODY"));
            click(w, "cmdDate");
            disabledAfterNone = !child<QTableView>(w, "gridLog")->isEnabled() && gridRows(w, "gridLog") == 0;
            click(w, "cmdNo");
            click(w, "cmdDate");
            enabledAgain = child<QTableView>(w, "gridLog")->isEnabled() && gridRows(w, "gridLog") == 5;
            start->setText(QStringLiteral("13/45/2026"));
            click(w, "cmdDate");
        });
        QCOMPARE(atOpening, (QStringList{"1001", "ABAD1"}));
        QVERIFY(columns >= 12);
        QCOMPARE(ofUser, (QStringList{"1002", "1002"}));
        QVERIFY(disabledAfterNone);
        QVERIFY(enabledAgain);
        QCOMPARE(r.prompts().size(), 1);
        QVERIFY(m_fx->trail().startsWith(QStringLiteral("Open User Logs;")));
    }

    // Wrong passwords at the log-in stand in both viewers among the log-ins, as kept: in "User Logs" the
    // day's rows of the user with their activity and workstation, newest first; in the viewer the user's
    // rows, whose details say what happened.
    void failedLogInsListed() {
        {
            Tavrin_User::clsCurrentUser other;
            other.setPasswordDeptcode(QStringLiteral("PA"));
            QVERIFY(!other.login(QStringLiteral("1002"), QStringLiteral("guess")));
            QVERIFY(!other.login(QStringLiteral("1002"), QStringLiteral("guess")));
            QVERIFY(other.login(QStringLiteral("1002"), QStringLiteral("pulmo")));
        }
        // The tries are stamped by the database's clock, which no test pins.
        const QString day = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
        const QString host = QSysInfo::machineHostName();
        ScriptedResponder r;
        QStringList period;
        withWindow([] { openers::pulmoUserLogs().show(); }, [&](QWidget* w) {
            child<QLineEdit>(w, "txtStartDate")->setText(day);
            child<QLineEdit>(w, "txtEndDate")->setText(day);
            typeIn(w, "txtSearch", "1002");
            QTest::keyClick(child<QLineEdit>(w, "txtSearch"), Qt::Key_Return);
            for (int row = 0; row < gridRows(w, "gridLog"); ++row)
                period << cell(w, "gridLog", row, 1) + u'|' + cell(w, "gridLog", row, 7) + u'|' +
                              cell(w, "gridLog", row, 8);
        });
        QCOMPARE(period, (QStringList{"1002|Right Password:|" + host, "1002|Wrong Password:|" + host,
                                      "1002|Wrong Password:|" + host}));
        QStringList shown;
        withViewer([&](QWidget* w) {
            typeIn(w, "txtSearch", "1002");
            QTest::keyClick(child<QLineEdit>(w, "txtSearch"), Qt::Key_Return);
            for (const int row : {0, 1}) {
                clickRow(w, "gridLog", row);
                shown << text(w, "txtUserID") + u'|' + child<QPlainTextEdit>(w, "txtActivities")->toPlainText() +
                             u'|' + (text(w, "txtLogin") == text(w, "txtLogout") ? "closed" : "open");
            }
        });
        QCOMPARE(shown, (QStringList{"1002|Right password after 2 wrong; |closed", "1002|Wrong password; |closed"}));
    }

    // The log-ins of a period come whole, in either viewer, of one user or of every user: more log-ins of a
    // month than one reading brings, written by the log-in itself, come into the grid as it is scrolled to
    // its end, newest first as stored; those before and after the period stay out.
    void periodListedWhole_data() {
        QTest::addColumn<bool>("period");
        QTest::addColumn<QString>("user");
        QTest::newRow("period viewer, a user") << true << QStringLiteral("1002");
        QTest::newRow("period viewer, every user") << true << QString();
        QTest::newRow("viewer's date search, a user") << false << QStringLiteral("1002");
    }
    void periodListedWhole() {
        QFETCH(bool, period);
        QFETCH(QString, user);
        QList<QDateTime> moments;
        for (int i = 0; i < hospitaldb::detail::kMaxSearchRows + 5; ++i)
            moments << QDateTime(QDate(2026, 1, 31), QTime(7, 0)).addSecs(-1800 * qint64(i));
        moments << QDateTime(QDate(2026, 2, 1), QTime(0, 0)) << QDateTime(QDate(2025, 12, 31), QTime(23, 59));
        loginsAt(QStringLiteral("1002"), moments);
        loginsAt(QStringLiteral("1003"), {QDateTime(QDate(2026, 1, 20), QTime(9, 30))});
        QString where = QStringLiteral("WHERE LogInDate >= ? AND LogInDate < ?");
        QVariantList values{QStringLiteral("2026-01-01"), QStringLiteral("2026-02-01")};
        if (!user.isEmpty()) {
            where += QStringLiteral(" AND EmployeeID = ?");
            values << user;
        }
        QStringList expected;
        const db::Recordset stored = c().open(QStringLiteral("SELECT logsequence FROM Clinical_Area..tbKLV_UserLogin ") +
                                                  where + QStringLiteral(" ORDER BY LogInDate DESC, logsequence DESC"),
                                              values);
        for (const QVariantList& row : stored.rows())
            expected << row.value(0).toString();
        QCOMPARE(expected.size(), hospitaldb::detail::kMaxSearchRows + (user.isEmpty() ? 7 : 6));

        ScriptedResponder r;
        QStringList keys;
        withWindow([period] { (period ? openers::pulmoUserLogs() : openers::userLogsViewer()).show(); },
                   [&](QWidget* w) {
                       child<QLineEdit>(w, "txtStartDate")->setText(QStringLiteral("01/01/2026"));
                       child<QLineEdit>(w, "txtEndDate")->setText(QStringLiteral("01/31/2026"));
                       child<QLineEdit>(w, "txtSearch")->setText(user);
                       child<QWidget>(w, "cmdDate")->setEnabled(true);
                       click(w, "cmdDate");
                       keys = scrolledKeys(w);
                   });
        QVERIFY2(r.prompts().isEmpty(), qPrintable(r.texts().join(u'\n')));
        QCOMPARE(keys.size(), expected.size());
        QCOMPARE(keys, expected);
    }

    // The database gone: each viewer opens, says so once, and stays.
    void closedConnection_data() {
        QTest::addColumn<bool>("period");
        QTest::newRow("viewer") << false;
        QTest::newRow("period viewer") << true;
    }
    void closedConnection() {
        QFETCH(bool, period);
        ScriptedResponder r;
        session().SharedConnection->close();
        bool shown = false;
        withWindow([period] { (period ? openers::pulmoUserLogs() : openers::userLogsViewer()).show(); },
                   [&](QWidget* w) { shown = w->isVisible() && gridRows(w, "gridLog") == 0; });
        QVERIFY(shown);
        QCOMPARE(r.prompts().size(), 1);
    }

    // The search box's filters and the incremental search's row, without the window.
    void searchRules_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("filtered");
        QTest::addColumn<int>("row");
        const QStringList ids{"ABAD1", " abc ", "1002"};
        QTest::newRow("lower case") << "" << int('a') << int('A') << 0;
        QTest::newRow("prefix of a trimmed, capitalised ID") << "AB" << int('c') << int('C') << 1;
        QTest::newRow("no match") << "X" << int('Y') << int('Y') << -1;
        QTest::newRow("blank first") << "" << int(' ') << 0 << -1;
        QTest::newRow("quote") << "A" << int('\'') << 0 << -1;
        QTest::newRow("back space, one character") << "1" << 8 << 8 << 0;
        QTest::newRow("back space, more") << "100" << 8 << 8 << 2;
        QTest::newRow("slash") << "ABC" << int('/') << int('/') << 1;
    }
    void searchRules() {
        QFETCH(QString, box);
        QFETCH(int, key);
        QFETCH(int, filtered);
        QFETCH(int, row);
        const int f = userlogs::filteredKey(box, key);
        QCOMPARE(f, filtered);
        if (f != 0)
            QCOMPARE(userlogs::incrementalRow({"ABAD1", " abc ", "1002"}, box, f), row);
    }
};

QTEST_MAIN(TestUserLogs)
#include "test_userlogs.moc"
