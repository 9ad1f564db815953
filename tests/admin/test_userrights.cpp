// The user rights, driven through their widgets: a user found and chosen, rights ticked and unticked and
// saved as the rights string the access check reads, the audit and user-update rows of a save, the
// catalogue's inactive rights dropped, "Select All", F12 to the catalogue, a save that fails as a whole,
// a closed connection.

#include "adminfixture.h"
#include "admin/adminrules.h"
#include "admin/frmuserrights.h"
#include "common/actionrights.h"
#include "common/sessiontrail.h"
#include "support/editrace.h"
#include "support/statementfaults.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>

using forms::test::ScriptedResponder;
using namespace admintest;

namespace {

// Finds and chooses a user through the search box and the grid.
void chooseUser(QWidget* w, const QString& code) {
    auto* box = child<QLineEdit>(w, "txtEmployeeID");
    box->clear();
    typeIn(w, "txtEmployeeID", code);
    QTest::keyClick(box, Qt::Key_Return);
    auto* grid = child<QTableView>(w, "grdUsers");
    QVERIFY(grid->isVisible());
    QCOMPARE(cell(w, "grdUsers", 0, 0), code);
    grid->setCurrentIndex(grid->model()->index(0, 1));
    doubleClickCurrentRow(grid);
}

QStringList ticked(QWidget* w) {
    QStringList out;
    auto* list = child<QListWidget>(w, "lstRights");
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            out << list->item(i)->text();
    }
    return out;
}

void toggle(QWidget* w, const QString& description) {
    auto* list = child<QListWidget>(w, "lstRights");
    const auto found = list->findItems(description, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    QListWidgetItem* item = found.first();
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

} // namespace

class TestUserRights : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    db::Connection& c() { return m_fx->db(); }
    QString storedRights(const QString& user) {
        return c().scalar(QStringLiteral("SELECT EmployeeRights FROM CLINICAL_AREA..tbPulmoUserRights "
                                         "WHERE EmployeeID = ?"),
                          {user})
            .toString();
    }
    void withRights(const std::function<void(QWidget*)>& act) {
        withWindow([] { openers::userRights().show(); }, act);
    }

private Q_SLOTS:
    void init() { m_fx = adminSession(); }
    void cleanup() { m_fx.reset(); }

    // A stored string, the rights toggled, what is stored, and the rights the access check then grants.
    void saveIsHonouredByTheAccessCheck_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("shownTicked");
        QTest::addColumn<QStringList>("toggled");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QStringList>("granted");
        QTest::newRow("granted to a user without any") << "" << QStringList{} << QStringList{"Right 5", "Right 16"}
                                                       << "|5|16" << QStringList{"5", "16"};
        QTest::newRow("one removed") << "|1|3|6" << QStringList{"Right 1", "Right 3", "Right 6"}
                                     << QStringList{"Right 3"} << "|1|6" << QStringList{"1", "6"};
        QTest::newRow("an inactive right dropped") << "|3|13" << QStringList{"Right 3"} << QStringList{} << "|3"
                                                   << QStringList{"3"};
        QTest::newRow("no leading bar loses the first") << "3|5" << QStringList{"Right 5"} << QStringList{} << "|5"
                                                        << QStringList{"5"};
        QTest::newRow("a one-character string") << "|" << QStringList{} << QStringList{"Right 20"} << "|20"
                                                << QStringList{"20"};
        QTest::newRow("everything removed") << "|1|2" << QStringList{"Right 1", "Right 2"}
                                            << QStringList{"Right 1", "Right 2"} << "" << QStringList{};
    }
    void saveIsHonouredByTheAccessCheck() {
        QFETCH(QString, stored);
        QFETCH(QStringList, shownTicked);
        QFETCH(QStringList, toggled);
        QFETCH(QString, saved);
        QFETCH(QStringList, granted);
        c().execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoUserRights SET EmployeeRights = ? WHERE EmployeeID = '1003'"),
                    {stored});
        ScriptedResponder r;
        QStringList shown;
        bool lockedAfter = false;
        QString boxAfter = QStringLiteral("x");
        withRights([&](QWidget* w) {
            QVERIFY(!child<QWidget>(w, "fraRights")->isEnabled());
            QVERIFY(!child<QPushButton>(w, "cmdSave")->isEnabled());
            chooseUser(w, "1003");
            QCOMPARE(text(w, "txtEmployee"), QStringLiteral("LIM, ANA GO"));
            QVERIFY(child<QWidget>(w, "fraRights")->isEnabled());
            shown = ticked(w);
            for (const QString& t : toggled)
                toggle(w, t);
            click(w, "cmdSave");
            lockedAfter = !child<QWidget>(w, "fraRights")->isEnabled() && !child<QPushButton>(w, "cmdSave")->isEnabled();
            boxAfter = text(w, "txtEmployeeID") + text(w, "txtEmployee") + ticked(w).join(u',');
        });
        QCOMPARE(shown, shownTicked);
        QCOMPARE(r.texts(), QStringList{"User Rights Updated"});
        QCOMPARE(r.last().title, QStringLiteral("Message"));
        QCOMPARE(r.last().icon, forms::Icon::Information);
        QVERIFY(lockedAfter);
        QVERIFY(boxAfter.isEmpty());
        QCOMPARE(storedRights("1003"), saved);
        clsCheckAccess check;
        QStringList grants;
        for (int right = 1; right <= 20; ++right) {
            if (check.WithRights(QStringLiteral("1003"), QString::number(right)))
                grants << QString::number(right);
        }
        QCOMPARE(grants, granted);
        QCOMPARE(auditRows(c()), QStringList{QStringLiteral("User Rights Updated : 1003 ( %1 ); ").arg(saved)});
        QCOMPARE(rows(c(), "SELECT UserID, DepartmentID, Action FROM BUILD_FILE..tbLogUserUpdate"),
                 QStringList{"1001|User Rights|SAVE/EDIT USER RIGHTS; EmployeeCode:1003"});
        QCOMPARE(m_fx->trail(), QStringLiteral("Open User Rights Form; Click Save; "));
    }

    // A user's rights changed at another workstation after this window read them: this window's save is
    // refused with the words that another workstation changed them; the other's rights stay, nothing of
    // this one is written (no log or audit row), and the window keeps its ticks.
    void changedAtAnotherWorkstation() {
        c().execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoUserRights SET EmployeeRights = '|1|3' "
                                   "WHERE EmployeeID = '1003'"));
        ScriptedResponder r;
        QStringList kept;
        withRights([&](QWidget* w) {
            chooseUser(w, "1003");
            toggle(w, "Right 5");
            m_fx->openAnother()->call(QStringLiteral("CLINICAL_AREA..spPulmo_SaveUserRights"),
                                      {"1003", "|1|3|7", "1002"});
            click(w, "cmdSave");
            kept = ticked(w);
        });
        QCOMPARE(r.texts(), QStringList{"Another workstation changed this user's rights after this window read them. "
                                        "Nothing was saved, and your ticks are still on the screen: choose the user "
                                        "again to see the rights as they are stored now."});
        QCOMPARE(kept, (QStringList{"Right 1", "Right 3", "Right 5"}));
        QCOMPARE(storedRights("1003"), QStringLiteral("|1|3|7"));
        QVERIFY(auditRows(c()).isEmpty());
        QVERIFY(rows(c(), "SELECT UserID FROM BUILD_FILE..tbLogUserUpdate").isEmpty());
    }

    // One user's rights saved at two workstations at the same moment, each having read them: this window's
    // save with the other's set going at each of its statements, and pressed at each statement of the
    // other's begun first. Exactly one is saved, the other told; the rights, the log and the audit rows hold
    // that one's save alone.
    void savedAtTwoWorkstations_data() {
        QTest::addColumn<bool>("oursFirst");
        QTest::newRow("the other set going at the window's statements") << true;
        QTest::newRow("the window pressed at the other's statements") << false;
    }
    void savedAtTwoWorkstations() {
        QFETCH(bool, oursFirst);
        testsupport::EditRace race = testsupport::raceOn(m_fx, [this] {
            init();
            c().execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoUserRights SET EmployeeRights = '|1|3' "
                                       "WHERE EmployeeID = '1003'"));
        });
        race.tables = [this] {
            return QStringList{
                rows(c(), "SELECT EmployeeID, EmployeeRights, UpdatedBy FROM CLINICAL_AREA..tbPulmoUserRights "
                          "ORDER BY EmployeeID")
                    .join(u'/'),
                rows(c(), "SELECT UserID, DepartmentID, Action FROM BUILD_FILE..tbLogUserUpdate ORDER BY LogID")
                    .join(u'/'),
                auditRows(c()).join(u'/')};
        };
        race.theirs = [this] {
            const std::optional<QString> read = storedRights("1003");
            return [read](db::Connection& o) {
                rights::Passage tx = rights::Gate(rights::Action::UserRightsSave, QStringLiteral("1002")).enter(o);
                if (!userrights::write(tx, QStringLiteral("1003"), QStringLiteral("|1|3|7"), QStringLiteral("1002"),
                                       read))
                    return false;
                tx.commit();
                return true;
            };
        };
        race.ours = [this](const std::function<void()>& meanwhile) {
            ScriptedResponder r;
            withRights([&](QWidget* w) {
                chooseUser(w, "1003");
                toggle(w, "Right 5");
                meanwhile();
                click(w, "cmdSave");
            });
            return r.texts();
        };
        race.saved = QStringList{QStringLiteral("User Rights Updated")};
        race.refused = QStringList{userrights::rightsChangedElsewhereText()};
        testsupport::playEditRace(race, oursFirst);
    }

    // "Select All" ticks every active right, saved in list order; clearing it unticks them all.
    void selectAll() {
        ScriptedResponder answers;
        QStringList afterClear;
        withRights([&](QWidget* w) {
            chooseUser(w, "1003");
            auto* all = child<QCheckBox>(w, "chkSelectAll");
            // Space, as a mouse's quick second click would count as a double click.
            all->setFocus();
            QTest::keyClick(all, Qt::Key_Space);
            QTest::keyClick(all, Qt::Key_Space);
            afterClear = ticked(w);
            QTest::keyClick(all, Qt::Key_Space);
            click(w, "cmdSave");
        });
        QVERIFY(afterClear.isEmpty());
        QCOMPARE(storedRights("1003"), QStringLiteral("|1|2|3|4|5|6|7|8|9|10|11|12|14|15|16|17|18|19|20"));
    }

    // Each choice shows exactly the chosen user's rights: the ticks of a user chosen before are cleared, so
    // a save stores nobody's rights under another user.
    void eachChoiceLoadsOnlyThatUser() {
        ScriptedResponder answers;
        QStringList first;
        QStringList second;
        withRights([&](QWidget* w) {
            chooseUser(w, "1002");
            first = ticked(w);
            chooseUser(w, "1003");
            second = ticked(w);
            toggle(w, "Right 20");
            click(w, "cmdSave");
        });
        QCOMPARE(first, (QStringList{"Right 1", "Right 3", "Right 6"}));
        QCOMPARE(second, QStringList{});
        QCOMPARE(storedRights("1003"), QStringLiteral("|20"));
        QCOMPARE(storedRights("1002"), QStringLiteral("|1|3|6"));
        QCOMPARE(auditRows(c()), QStringList{QStringLiteral("User Rights Updated : 1003 ( |20 ); ")});
    }

    // The code box cannot carry the rights shown to another user: typing in it after a choice drops the
    // choice (no ticks, no name, nothing to save) until a user is chosen again.
    void editingTheCodeDropsTheChoice() {
        ScriptedResponder answers;
        bool saveOpen = true;
        bool rightsOpen = true;
        QStringList left;
        QString name = QStringLiteral("x");
        withRights([&](QWidget* w) {
            chooseUser(w, "1002");
            toggle(w, "Right 9");
            auto* box = child<QLineEdit>(w, "txtEmployeeID");
            box->setFocus();
            box->end(false);
            QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClicks(box, "3");
            saveOpen = child<QPushButton>(w, "cmdSave")->isEnabled();
            rightsOpen = child<QWidget>(w, "fraRights")->isEnabled();
            left = ticked(w);
            name = text(w, "txtEmployee");
            click(w, "cmdSave");
        });
        QVERIFY(!saveOpen);
        QVERIFY(!rightsOpen);
        QVERIFY(left.isEmpty());
        QVERIFY(name.isEmpty());
        QVERIFY(answers.prompts().isEmpty());
        QCOMPARE(storedRights("1003"), QString());
        QCOMPARE(storedRights("1002"), QStringLiteral("|1|3|6"));
        QCOMPARE(auditRows(c()), QStringList{});
    }

    // A quote in the code box is a value like any other: the search finds nobody and changes nothing.
    void quoteInTheSearch() {
        ScriptedResponder answers;
        bool gridShown = true;
        withRights([&](QWidget* w) {
            typeIn(w, "txtEmployeeID", "1' OR '1'='1");
            click(w, "cmdSearch");
            gridShown = gridRows(w, "grdUsers") > 0;
        });
        QVERIFY(!gridShown);
    }

    // The user search shows at most 1000 users of the section and says so when more match; a search with
    // exactly 1000 says nothing.
    void userSearchSaysMoreMatched_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("notice");
        QTest::newRow("more than shown") << 1003 << QStringLiteral("First 1,000 users; more match: narrow the search");
        QTest::newRow("all shown") << 1000 << QString();
    }
    void userSearchSaysMoreMatched() {
        QFETCH(int, stored);
        QFETCH(QString, notice);
        {
            db::Transaction tx(c());
            for (int i = 0; i < stored; ++i) {
                const QString code = QStringLiteral("Z%1").arg(i, 4, 10, QLatin1Char('0'));
                c().execute(QStringLiteral("INSERT INTO PASSWORD..tbPasswordMaster (EmployeeID, LastName, FirstName, "
                                           "Position) VALUES (?, 'ZUBIRI', ?, 'THERAPIST')"),
                            {code, QStringLiteral("ANA %1").arg(i)});
                c().execute(QStringLiteral("INSERT INTO PASSWORD..tbPasswordDepartment (EmployeeID, DepartmentID) "
                                           "VALUES (?, 'PA')"),
                            {code});
            }
            tx.commit();
        }
        ScriptedResponder answers;
        int rows = 0;
        QString shown;
        withRights([&](QWidget* w) {
            typeIn(w, "txtEmployeeID", "ZUBIRI");
            click(w, "cmdSearch");
            rows = gridRows(w, "grdUsers");
            auto* label = w->findChild<QLabel*>(QStringLiteral("lblNotice"));
            if (label && !label->isHidden())
                shown = label->text();
        });
        QCOMPARE(rows, std::min(stored, 1000));
        QCOMPARE(shown, notice);
    }

    // F12 gives way to the catalogue; when it closes, the rights window closes too, unsaved.
    void f12OpensTheCatalogue() {
        ScriptedResponder answers;
        bool settingsShown = false;
        bool rightsHidden = false;
        bool rightsClosed = false;
        QPointer<QWidget> rights;
        withRights([&](QWidget* w) {
            rights = w;
            chooseUser(w, "1003");
            toggle(w, "Right 7");
            forms::test::whenModalShown([&](QWidget* s) {
                settingsShown = s->windowTitle() == u"RADIOLOGY: Access Settings";
                rightsHidden = !w->isVisible();
            });
            QTest::keyClick(child<QLineEdit>(w, "txtEmployeeID"), Qt::Key_F12);
            rightsClosed = !w->isVisible();
        });
        QVERIFY(settingsShown);
        QVERIFY(rightsHidden);
        QVERIFY(rightsClosed);
        QCOMPARE(storedRights("1003"), QString());
    }

    // A failure after the rights were written (here the audit row) leaves the stored rights as they were,
    // says so once and keeps the ticks for another try.
    void aFailedSaveStoresNothing() {
        testsupport::installFaults(c(), {QStringLiteral("CLINICAL_AREA..tbPulmoUserLogs")});
        testsupport::failAt(c(), 1);
        ScriptedResponder r;
        QStringList kept;
        withRights([&](QWidget* w) {
            chooseUser(w, "1002");
            toggle(w, "Right 9");
            click(w, "cmdSave");
            kept = ticked(w);
        });
        QCOMPARE(r.prompts().size(), 1);
        QVERIFY(!r.texts().contains(QStringLiteral("User Rights Updated")));
        QCOMPARE(kept, (QStringList{"Right 1", "Right 3", "Right 6", "Right 9"}));
        QCOMPARE(storedRights("1002"), QStringLiteral("|1|3|6"));
        QCOMPARE(rows(c(), "SELECT UserID FROM BUILD_FILE..tbLogUserUpdate"), QStringList{});
    }

    // The database gone: the save says so once, the window stays.
    void closedConnection() {
        ScriptedResponder r;
        bool stayed = false;
        withRights([&](QWidget* w) {
            chooseUser(w, "1003");
            toggle(w, "Right 2");
            session().SharedConnection->close();
            click(w, "cmdSave");
            stayed = w->isVisible();
        });
        QCOMPARE(r.prompts().size(), 1);
        QVERIFY(r.last().text.contains(QStringLiteral("connection")));
        QVERIFY(stayed);
    }
};

QTEST_MAIN(TestUserRights)
#include "test_userrights.moc"
