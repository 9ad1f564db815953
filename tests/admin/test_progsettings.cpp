// The rights catalogue, driven through its widgets: an item added (mode "A", the next code) or changed
// (mode "B", the clicked row's code), an Edit without a row adding, a second save after Add changing the
// item just added, a status other than "A" unticking Active, the search, the click trail, a change of a
// code the catalogue does not hold refused, a closed connection.

#include "adminfixture.h"
#include "admin/adminrules.h"
#include "admin/frmprogsettings.h"
#include "support/editrace.h"

#include <QListWidget>

using forms::test::ScriptedResponder;
using namespace admintest;

namespace {

int rowOfCode(QWidget* w, const QString& code) {
    for (int row = 0; row < gridRows(w, "grdAccess"); ++row) {
        if (cell(w, "grdAccess", row, 0) == code)
            return row;
    }
    return -1;
}

void typeDescription(QWidget* w, const QString& description) {
    auto* box = child<QLineEdit>(w, "txtDescription");
    box->selectAll();
    QTest::keyClicks(box, description);
}

} // namespace

class TestProgSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    db::Connection& c() { return m_fx->db(); }
    QStringList catalogue(const QString& where) {
        return rows(c(), "SELECT ItemID, Description, Status FROM CLINICAL_AREA..tbPulmoUserSettings WHERE " + where +
                             " ORDER BY LENGTH(ItemID), ItemID");
    }
    void withSettings(const std::function<void(QWidget*)>& act) {
        withWindow([] { openers::programSettings().show(); }, act);
    }

private Q_SLOTS:
    void init() { m_fx = adminSession(); }
    void cleanup() { m_fx.reset(); }

    // The ways to a save and what each stores.
    void saves_data() {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QStringList>("changed");
        QTest::newRow("Add") << "add" << QStringList{"21|Export Reports|A"};
        QTest::newRow("a row edited") << "edit 7" << QStringList{"7|Export Reports|I"};
        // The box is empty and Active clear at opening.
        QTest::newRow("Edit without a row adds") << "edit" << QStringList{"21|Export Reports|I"};
        // The item just added is the one the box then names: Edit and Save change it, they add no other.
        QTest::newRow("Add, then Edit and Save again") << "add twice" << QStringList{"21|Export Reports|A"};
    }
    void saves() {
        QFETCH(QString, road);
        QFETCH(QStringList, changed);
        ScriptedResponder r;
        bool browsingAfter = false;
        bool listed = false;
        withSettings([&](QWidget* w) {
            QCOMPARE(gridRows(w, "grdAccess"), 20);
            QVERIFY(!child<QPushButton>(w, "cmdSave")->isEnabled());
            QVERIFY(!child<QWidget>(w, "fmeProperties")->isEnabled());
            if (road.startsWith(u"add")) {
                click(w, "cmdAdd");
                QCOMPARE(text(w, "txtCode"), QStringLiteral("(NEW)"));
                QVERIFY(child<QCheckBox>(w, "chkStatus")->isChecked());
            } else if (road == u"edit 7") {
                clickRow(w, "grdAccess", rowOfCode(w, "7"));
                QCOMPARE(text(w, "txtCode"), QStringLiteral("7"));
                click(w, "cmdEdit");
                tick(child<QCheckBox>(w, "chkStatus"));
            } else {
                click(w, "cmdEdit");
            }
            QVERIFY(!child<QPushButton>(w, "cmdAdd")->isEnabled());
            typeDescription(w, "Export Reports");
            click(w, "cmdSave");
            if (road == u"add twice") {
                QCOMPARE(text(w, "txtCode"), QStringLiteral("21"));
                click(w, "cmdEdit");
                click(w, "cmdSave");
                QCOMPARE(text(w, "txtCode"), QStringLiteral("21"));
            }
            browsingAfter = child<QPushButton>(w, "cmdAdd")->isEnabled() && !child<QPushButton>(w, "cmdSave")->isEnabled();
            listed = rowOfCode(w, changed.last().section(u'|', 0, 0)) >= 0;
        });
        QVERIFY(browsingAfter);
        QVERIFY(listed);
        QCOMPARE(r.texts().first(), QStringLiteral("Record Successfully Added"));
        QCOMPARE(r.last().icon, forms::Icon::Information);
        QCOMPARE(r.last().title, forms::programTitle());
        QCOMPARE(catalogue("Description = 'Export Reports'"), changed);
    }

    // A catalogue item changed at another workstation after this window read it: this window's change of
    // it is refused with the words that another workstation changed it; the other's change stays and the
    // window keeps what was typed.
    void itemChangedAtAnotherWorkstation() {
        ScriptedResponder r;
        QString kept;
        bool editing = false;
        withSettings([&](QWidget* w) {
            clickRow(w, "grdAccess", rowOfCode(w, "7"));
            click(w, "cmdEdit");
            typeDescription(w, "MINE");
            m_fx->openAnother()->call(QStringLiteral("CLINICAL_AREA..spPulmo_SaveProgramSettings"),
                                      {"B", "7", "THEIRS", "A"});
            click(w, "cmdSave");
            kept = text(w, "txtDescription");
            editing = child<QPushButton>(w, "cmdSave")->isEnabled();
        });
        QCOMPARE(r.texts(), QStringList{"Another workstation changed this item after this window read it. Nothing "
                                        "was saved, and what you typed is still on the screen: search again to see "
                                        "the item as it is stored now."});
        QCOMPARE(kept, QStringLiteral("MINE"));
        QVERIFY(editing);
        QCOMPARE(catalogue("ItemID = '7'"), QStringList{"7|THEIRS|A"});
    }

    // One catalogue item changed at two workstations at the same moment, each having read it: this window's
    // save with the other's set going at each of its statements, and pressed at each statement of the
    // other's begun first. Exactly one is saved, the other told; the catalogue holds that one's change alone.
    void itemChangedAtTwoWorkstations_data() {
        QTest::addColumn<bool>("oursFirst");
        QTest::newRow("the other set going at the window's statements") << true;
        QTest::newRow("the window pressed at the other's statements") << false;
    }
    void itemChangedAtTwoWorkstations() {
        QFETCH(bool, oursFirst);
        testsupport::EditRace race = testsupport::raceOn(m_fx, [this] { init(); });
        race.tables = [this] { return catalogue("1 = 1"); };
        race.theirs = [this] {
            const QStringList read = rows(c(), "SELECT Description, Status FROM CLINICAL_AREA..tbPulmoUserSettings "
                                               "WHERE ItemID = '7'")
                                         .value(0)
                                         .split(u'|');
            return [read](db::Connection& o) {
                return progsettings::save(o, progsettings::saveKey(QStringLiteral("7")), QStringLiteral("THEIRS"),
                                          QStringLiteral("A"),
                                          progsettings::ItemRead{QStringLiteral("7"), read.value(0), read.value(1)})
                    .has_value();
            };
        };
        race.ours = [this](const std::function<void()>& meanwhile) {
            ScriptedResponder r;
            withSettings([&](QWidget* w) {
                clickRow(w, "grdAccess", rowOfCode(w, "7"));
                click(w, "cmdEdit");
                typeDescription(w, "MINE");
                meanwhile();
                click(w, "cmdSave");
            });
            return r.texts();
        };
        race.saved = QStringList{QStringLiteral("Record Successfully Added")};
        race.refused = QStringList{progsettings::itemChangedElsewhereText()};
        testsupport::playEditRace(race, oursFirst);
    }

    // A status other than "A" (a lower-case a too) unticks Active, and the save stores "I".
    void statusOtherThanActive() {
        ScriptedResponder answers;
        c().execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoUserSettings SET Status = 'a' WHERE ItemID = '4'"));
        bool active = true;
        withSettings([&](QWidget* w) {
            clickRow(w, "grdAccess", rowOfCode(w, "4"));
            active = child<QCheckBox>(w, "chkStatus")->isChecked();
            click(w, "cmdEdit");
            click(w, "cmdSave");
        });
        QVERIFY(!active);
        QCOMPARE(catalogue("ItemID = '4'"), QStringList{"4|Right 4|I"});
    }

    // The search by text; blanks only search with the empty text; no hit keeps the list.
    void search() {
        ScriptedResponder answers;
        QList<int> counts;
        withSettings([&](QWidget* w) {
            auto* box = child<QLineEdit>(w, "txtSearchText");
            for (const char* t : {"Right 1", "   ", "nothing like it"}) {
                box->setText(QString::fromLatin1(t));
                click(w, "cmdSearch");
                counts << gridRows(w, "grdAccess");
            }
        });
        QCOMPARE(counts, (QList<int>{11, 20, 20}));
    }

    // The click trail of an opening with Add, Save and Close.
    void trail() {
        ScriptedResponder answers;
        withSettings([&](QWidget* w) {
            click(w, "cmdAdd");
            typeDescription(w, "Export Reports");
            click(w, "cmdSave");
            click(w, "cmdClose");
        });
        QCOMPARE(m_fx->trail(), QStringLiteral("Open Program Access Settings Form; Click Add; Click Save; "
                                               "Click Close; Exit Program Access Settings Form; "));
    }

    // A code typed for a change that the catalogue does not hold: refused, nothing said as done.
    void changeOfAnUnknownCode() {
        ScriptedResponder r;
        withSettings([&](QWidget* w) {
            click(w, "cmdEdit");
            child<QLineEdit>(w, "txtCode")->setText(QStringLiteral("55"));
            typeDescription(w, "Export Reports");
            click(w, "cmdSave");
        });
        QCOMPARE(r.prompts().size(), 1);
        QVERIFY(r.last().text != u"Record Successfully Added");
        QCOMPARE(catalogue("Description = 'Export Reports'"), QStringList{});
    }

    // The item added is offered by the user-rights window.
    void addedItemIsOffered() {
        ScriptedResponder answers;
        withSettings([&](QWidget* w) {
            click(w, "cmdAdd");
            typeDescription(w, "Export Reports");
            click(w, "cmdSave");
        });
        QStringList offered;
        withWindow([] { openers::userRights().show(); }, [&](QWidget* w) {
            auto* list = child<QListWidget>(w, "lstRights");
            offered << list->item(list->count() - 1)->text();
        });
        QCOMPARE(offered, QStringList{"Export Reports"});
    }

    void closedConnection() {
        ScriptedResponder r;
        bool stayed = false;
        withSettings([&](QWidget* w) {
            click(w, "cmdAdd");
            typeDescription(w, "Export Reports");
            session().SharedConnection->close();
            click(w, "cmdSave");
            stayed = w->isVisible() && text(w, "txtDescription") == u"Export Reports";
        });
        QCOMPARE(r.prompts().size(), 1);
        QVERIFY(r.last().text.contains(QStringLiteral("connection")));
        QVERIFY(stayed);
    }
};

QTEST_MAIN(TestProgSettings)
#include "test_progsettings.moc"
