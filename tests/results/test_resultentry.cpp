// The result work list and the request-cancellation list, driven through their widgets: the four search
// kinds in both modes, the comma rule, a search that finds nothing, Process in both modes (with the
// approval at site YOP) and a closed connection.

#include "results/frmresultentry.h"
#include "results/windows.h"
#include "resultsfixture.h"
#include "support/rights.h"
#include "support/waitclock.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <optional>

using forms::test::ScriptedResponder;
using forms::test::whenModalShown;
using namespace resultstest;

namespace {

// Requests of the small section: two lines of DELA CRUZ, JUAN's admission (the section's blood gas and a
// syringe of the supply room), MARIA's blood gas of her visit, and SANTOS's resulted one.
void addRequests(db::Connection& c) {
    addRequest(c, {.number = 9001, .hospNum = "H1", .idNum = "4001", .refNum = "C101PA"});
    addRequest(
        c, {.number = 9002, .hospNum = "H1", .idNum = "4001", .item = "20005", .refNum = "C101PA", .revenue = "CS"});
    addRequest(c, {.number = 9003, .hospNum = "H2", .idNum = "7001B", .patientType = "O", .refNum = "C102PA"});
    addRequest(c, {.number = 9004, .hospNum = "H3", .idNum = "4003", .status = "W", .refNum = "C103PA"});
}

QStringList listedRequests(QWidget* w) {
    auto* grid = child<QTableView>(w, "mfgrdPatient");
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->index(r, 5).data().toString();
    return out;
}

void search(QWidget* w, const QString& by, const QString& typed) {
    child<QComboBox>(w, "cboSearchBy")->setCurrentText(by);
    auto* box = child<QLineEdit>(w, "txtTextSearch");
    box->clear();
    box->setFocus();
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Return);
}

void chooseRequest(QWidget* w, const QString& number) {
    auto* grid = child<QTableView>(w, "mfgrdPatient");
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        if (grid->model()->index(r, 5).data().toString() == number) {
            grid->setCurrentIndex(grid->model()->index(r, 0));
            return;
        }
    }
    qFatal("request %s not listed", qPrintable(number));
}

// Opens the work list in a mode and acts on it; the list closes when `act` is done.
void withWorkList(bool cancelMode, const std::function<void(QWidget*)>& act) {
    session().CancelMode = cancelMode;
    whenModalShown(act);
    openers::resultEntry().show();
}

} // namespace

class TestResultEntry : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;

private Q_SLOTS:
    void init() {
        m_fx = sectionSession();
        addRequests(m_fx->db());
        results::provideWindows();
    }
    void cleanup() { m_fx.reset(); }

    void searchKinds_data() {
        QTest::addColumn<bool>("cancelMode");
        QTest::addColumn<QString>("searchBy");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("entry, last name in small letters") << false << "Last Name"
                                                           << "dela cruz" << QStringList{"9001", "9003"};
        QTest::newRow("entry, family name, comma, given name") << false << "Last Name"
                                                               << "dela cruz, ma" << QStringList{"9003"};
        QTest::newRow("entry, admission") << false << "Admission No."
                                          << "4001" << QStringList{"9001"};
        QTest::newRow("entry, hospital number") << false << "Hospital No."
                                                << "h2" << QStringList{"9003"};
        QTest::newRow("cancel, last name: every charged line") << true << "Last Name"
                                                               << "DELA CRUZ" << QStringList{"9001", "9002", "9003"};
        QTest::newRow("cancel, family and given name") << true << "Last Name"
                                                       << "DELA CRUZ, JUAN" << QStringList{"9001", "9002"};
        QTest::newRow("cancel, charge slip") << true << "Charge Slip"
                                             << "C102PA" << QStringList{"9003"};
        QTest::newRow("cancel, admission") << true << "Admission No."
                                           << "4001" << QStringList{"9001", "9002"};
        QTest::newRow("cancel, hospital number") << true << "Hospital No."
                                                 << "H3" << QStringList{};
    }
    void searchKinds() {
        QFETCH(bool, cancelMode);
        QFETCH(QString, searchBy);
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        ScriptedResponder r;
        QStringList got;
        QString shownText;
        QString startsIn;
        withWorkList(cancelMode, [&](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("List of Patients "));
            // The keyboard starts in the search text: a name can be typed at once.
            startsIn = w->focusWidget() ? w->focusWidget()->objectName() : QString();
            search(w, searchBy, typed);
            got = listedRequests(w);
            shownText = child<QLineEdit>(w, "txtTextSearch")->text();
        });
        QCOMPARE(startsIn, QStringLiteral("txtTextSearch"));
        QCOMPARE(got, listed);
        if (listed.isEmpty()) {
            QCOMPARE(r.texts(), QStringList{"No Patient Found."});
            QCOMPARE(r.last().title, QStringLiteral("Message"));
        } else {
            QVERIFY2(r.prompts().isEmpty(), qPrintable(r.texts().join(u'|')));
            // What was typed stands in capitals.
            QCOMPARE(shownText, typed.toUpper());
        }
        QVERIFY(m_fx->trail().contains(QStringLiteral("Open Process Entry (List of Patient) Form; ")));
        QVERIFY(m_fx->trail().endsWith(QStringLiteral("Exit Process Entry (List of Patient) Form; ")));
    }

    // Result entry has no list by charge slip: it says so and the list stays usable.
    void chargeSlipInResultEntry() {
        ScriptedResponder r;
        QStringList got;
        withWorkList(false, [&](QWidget* w) {
            search(w, "Charge Slip", "C101PA");
            search(w, "Last Name", "DELA CRUZ");
            got = listedRequests(w);
        });
        QCOMPARE(r.prompts().size(), 1);
        QVERIFY(r.texts().first().contains(QStringLiteral("charge slip")));
        QCOMPARE(got, (QStringList{"9001", "9003"}));
    }

    // A search that finds nothing empties the search box and leaves the earlier rows, on which Process
    // still acts.
    void nothingFoundKeepsTheList() {
        ScriptedResponder r;
        QList<Opening> opened;
        recordResultWindows(opened);
        QStringList got;
        QString typed = QStringLiteral("x");
        withWorkList(false, [&](QWidget* w) {
            search(w, "Last Name", "DELA CRUZ");
            chooseRequest(w, "9003");
            search(w, "Last Name", "NOBODY");
            got = listedRequests(w);
            typed = child<QLineEdit>(w, "txtTextSearch")->text();
            QTest::mouseClick(child<QPushButton>(w, "cmdProcess"), Qt::LeftButton);
        });
        QCOMPARE(r.texts(), QStringList{"No Patient Found."});
        QCOMPARE(got, (QStringList{"9001", "9003"}));
        QVERIFY(typed.isEmpty());
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].members.PatRequestNum, QStringLiteral("9003"));
    }

    // Result entry: Process re-reads the request and hands the switch its row: the reference window
    // opens for a new result with the request's numbers.
    void processOpensTheResultWindow() {
        ScriptedResponder r;
        QList<Opening> opened;
        recordResultWindows(opened);
        withWorkList(false, [&](QWidget* w) {
            search(w, "Hospital No.", "H2");
            QTest::keyClick(child<QTableView>(w, "mfgrdPatient"), Qt::Key_Return);
        });
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].window, QStringLiteral("frmResultVer3"));
        QCOMPARE(opened[0].members.PatHospNum, QStringLiteral("H2"));
        QCOMPARE(opened[0].members.PatIdNum, QStringLiteral("7001B"));
        QCOMPARE(opened[0].members.PatRequestNum, QStringLiteral("9003"));
        QVERIFY(!opened[0].members.ShowRecord);
        QVERIFY(m_fx->trail().contains(QStringLiteral("Click Process; ")));
    }

    // A request resulted at another workstation after the list was read is not processed again.
    void processOfARequestResultedMeanwhile_data() {
        QTest::addColumn<bool>("cancelMode");
        QTest::newRow("result entry") << false;
        QTest::newRow("cancellation") << true;
    }
    void processOfARequestResultedMeanwhile() {
        QFETCH(bool, cancelMode);
        ScriptedResponder r;
        QList<Opening> opened;
        recordResultWindows(opened);
        bool cancelOpened = false;
        QStringList listedAfter;
        openers::requestCancel().provide([&](openers::Showing) { cancelOpened = true; });
        withWorkList(cancelMode, [&](QWidget* w) {
            search(w, "Admission No.", "4001");
            chooseRequest(w, "9001");
            m_fx->db().execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'W' "
                                              "WHERE RequestNum = 9001"));
            QTest::mouseClick(child<QPushButton>(w, "cmdProcess"), Qt::LeftButton);
            listedAfter = listedRequests(w);
        });
        QCOMPARE(r.texts(), QStringList{"No data found."});
        QVERIFY(opened.isEmpty());
        QVERIFY(!cancelOpened);
        // The list reads again, so the request the message was about is gone from it.
        QVERIFY2(!listedAfter.contains(QStringLiteral("9001")), qPrintable(listedAfter.join(u' ')));
    }

    // A result saved from the list takes its request off the list: the list reads again once the result
    // window has closed, with the same search.
    void savedResultLeavesTheList() {
        ScriptedResponder r;
        QStringList before;
        QStringList after;
        withWorkList(false, [&](QWidget* w) {
            search(w, "Admission No.", "4001");
            before = listedRequests(w);
            chooseRequest(w, "9001");
            whenModalShown([](QWidget* result) {
                enterSampleResult(result);
                QTest::mouseClick(child<QPushButton>(result, "cmdSave"), Qt::LeftButton);
            });
            QTest::mouseClick(child<QPushButton>(w, "cmdProcess"), Qt::LeftButton);
            after = listedRequests(w);
        });
        QCOMPARE(r.texts(), QStringList{"Data Successfully Saved!"});
        QCOMPARE(requestStatus(m_fx->db(), 9001), QStringLiteral("W"));
        QVERIFY2(before.contains(QStringLiteral("9001")), qPrintable(before.join(u' ')));
        QVERIFY2(!after.contains(QStringLiteral("9001")), qPrintable(after.join(u' ')));
    }

    // The work list stays open while one request after another is processed, so Process asks its mode's
    // right (6 to enter results, 8 to cancel requests) at every press: a right removed by another
    // workstation between two presses refuses the second with the button bar's words and opens nothing.
    void processAsksTheRightAtEveryPress_data() {
        QTest::addColumn<bool>("cancelMode");
        QTest::addColumn<QString>("right");
        QTest::newRow("result entry") << false << "|6";
        QTest::newRow("cancellation") << true << "|8";
    }
    void processAsksTheRightAtEveryPress() {
        QFETCH(bool, cancelMode);
        QFETCH(QString, right);
        m_fx = std::make_unique<testsupport::Fixture>();
        m_fx->logIn(QStringLiteral("1003"));
        addSection(m_fx->db());
        addRequests(m_fx->db());
        results::provideWindows();
        const auto setRights = [this](const QString& rights) {
            m_fx->openAnother()->execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoUserRights SET EmployeeRights "
                                                        "= ? WHERE EmployeeID = '1003'"),
                                         {rights});
        };
        ScriptedResponder r;
        QList<Opening> opened;
        recordResultWindows(opened);
        int cancelOpened = 0;
        openers::requestCancel().provide([&](openers::Showing) { ++cancelOpened; });
        QList<int> openedAfter;
        QList<QStringList> said;
        withWorkList(cancelMode, [&](QWidget* w) {
            search(w, "Admission No.", "4001");
            // The right held, none, the other mode's right alone, the right again.
            const QString otherMode = cancelMode ? QStringLiteral("|6") : QStringLiteral("|8");
            for (const QString& rights : {right, QString(), otherMode, right}) {
                setRights(rights);
                r.clear();
                chooseRequest(w, "9001");
                QTest::mouseClick(child<QPushButton>(w, "cmdProcess"), Qt::LeftButton);
                openedAfter << int(opened.size()) + cancelOpened;
                said << r.texts();
            }
        });
        openers::requestCancel().provide(nullptr);
        QCOMPARE(openedAfter, (QList<int>{1, 1, 1, 2}));
        // Refused, the press names the right it lacks.
        QCOMPARE(said.value(0), QStringList{});
        for (int i : {1, 2}) {
            QCOMPARE(said.value(i).size(), 1);
            QVERIFY2(testsupport::refusesNaming(said.value(i).value(0), right.mid(1).toInt()),
                     qPrintable(said.value(i).value(0)));
        }
        QCOMPARE(said.value(3), QStringList{});
    }

    // Cancellation: Process hands the request-cancellation window the listed request's numbers.
    void processHandsTheRequestToCancellation() {
        ScriptedResponder r;
        openers::RequestCancelMembers handed;
        int shown = 0;
        openers::requestCancel().provide([&](openers::Showing showing) {
            QCOMPARE(showing, openers::Showing::Modal);
            handed = openers::requestCancel().members();
            ++shown;
        });
        withWorkList(true, [&](QWidget* w) {
            search(w, "Last Name", "DELA CRUZ");
            chooseRequest(w, "9002");
            doubleClickCurrentRow(child<QTableView>(w, "mfgrdPatient"));
        });
        QCOMPARE(shown, 1);
        QCOMPARE(handed.PatHospNum, QStringLiteral("H1"));
        QCOMPARE(handed.PatIdNum, QStringLiteral("4001"));
        QCOMPARE(handed.PatRequestNum, QStringLiteral("9002"));
        QVERIFY(!m_fx->trail().contains(QStringLiteral("Click Process; ")));
    }

    // Until its window arrives, the request-cancellation window says so.
    void cancellationWindowNotYetThere() {
        ScriptedResponder r;
        withWorkList(true, [&](QWidget* w) {
            search(w, "Admission No.", "4001");
            QTest::mouseClick(child<QPushButton>(w, "cmdProcess"), Qt::LeftButton);
        });
        QCOMPARE(r.texts(), QStringList{"Request Cancellation is not available yet."});
    }

    // Before any search there is no request to process: nothing happens.
    void processBeforeASearch() {
        ScriptedResponder r;
        QList<Opening> opened;
        recordResultWindows(opened);
        withWorkList(false,
                     [&](QWidget* w) { QTest::mouseClick(child<QPushButton>(w, "cmdProcess"), Qt::LeftButton); });
        QVERIFY(r.prompts().isEmpty());
        QVERIFY(opened.isEmpty());
    }

    // At site YOP Process asks for an approver first, in both modes; a refusal ends it silently. The
    // prompt is one door with the log-in: after a wrong log-in of the approver elsewhere, a wrong password
    // there waits a second and is kept ("Password not valid!"), the right one waits two and is kept too.
    void approvalAtYop_data() {
        QTest::addColumn<bool>("approved");
        QTest::newRow("approved after a wrong password") << true;
        QTest::newRow("closed without approval") << false;
    }
    void approvalAtYop() {
        QFETCH(bool, approved);
        settingsForWriting().ClientName = QStringLiteral("YOP");
        ScriptedResponder r;
        QList<Opening> opened;
        recordResultWindows(opened);
        bool asked = false;
        std::optional<testsupport::waitclock::DoorWalk> walk;
        if (approved)
            walk.emplace(QStringLiteral("1001"));
        withWorkList(false, [&](QWidget* w) {
            search(w, "Admission No.", "4001");
            whenModalShown([&](QWidget* prompt) {
                asked = true;
                if (walk)
                    walk->atPrompt(prompt, QStringLiteral("txtPassword"));
            });
            QTest::mouseClick(child<QPushButton>(w, "cmdProcess"), Qt::LeftButton);
        });
        QVERIFY(asked);
        QCOMPARE(int(opened.size()), approved ? 1 : 0);
        QCOMPARE(r.texts(), approved ? QStringList{QStringLiteral("Password not valid!")} : QStringList());
        if (walk) {
            const QString fault = walk->fault(m_fx->db(), QStringLiteral("Password Verification"));
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }

    // The database gone while the list is open: the search and Process each say so once, and the list
    // stays with what it showed.
    void closedConnection() {
        ScriptedResponder r;
        QList<Opening> opened;
        recordResultWindows(opened);
        int afterSearch = -1;
        int afterProcess = -1;
        bool stayed = false;
        QStringList listed;
        withWorkList(false, [&](QWidget* w) {
            search(w, "Last Name", "DELA CRUZ");
            session().SharedConnection->close();
            r.clear();
            search(w, "Hospital No.", "H2");
            afterSearch = int(r.prompts().size());
            QTest::mouseClick(child<QPushButton>(w, "cmdProcess"), Qt::LeftButton);
            afterProcess = int(r.prompts().size());
            stayed = w->isVisible();
            listed = listedRequests(w);
        });
        QCOMPARE(afterSearch, 1);
        QCOMPARE(afterProcess, 2);
        QVERIFY(r.prompts().first().text.contains(QStringLiteral("connection")));
        QVERIFY(stayed);
        QCOMPARE(listed, (QStringList{"9001", "9003"}));
        QVERIFY(opened.isEmpty());
    }
};

QTEST_MAIN(TestResultEntry)
#include "test_resultentry.moc"
