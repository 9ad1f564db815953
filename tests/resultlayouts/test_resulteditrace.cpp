// One stored result, and one nebulization entry, edited at two workstations at the same moment: this
// workstation's window saves its edit while another workstation, which read the same result (entry), saves
// its own, set going at each statement of this save, and this save pressed at each statement of the other's
// begun first. Exactly one of them is saved and the other is told that another workstation changed it; the
// tables hold the one saved, never a mixture and never the second written over the first.

#include "common/actionrights.h"
#include "platform/db/connection.h"
#include "resultlayouts/nebulizationsave.h"
#include "resultlayouts/windows.h"
#include "results/frmresultver3queries.h"
#include "results/resultsave.h"
#include "results/windows.h"
#include "resultsfixture.h"
#include "support/editrace.h"

#include <QPushButton>
#include <QTableWidget>

using forms::test::ScriptedResponder;
using forms::test::whenModalShown;
using namespace resultstest;

namespace {

using ResultOpener = openers::Window<openers::ResultWindowMembers>;

const QString kSaved = QStringLiteral("Data Successfully Saved!");
const QString kEntrySaved = QStringLiteral("New Record was Saved.");
constexpr qint64 kRequest = 9001;

// Who saved: this workstation's window, the other workstation, or (a failure) both or neither.
enum class Winner { Ours, Theirs };

// What the other workstation does: the result's edit through the result save, with the result as it read it
// before this window saved: its header's text and its first value changed, by its user 1002.
results::SaveOutcome theirResultEdit(db::Connection& c, const results::StoredResult& read) {
    results::ResultSave save{QString::number(kRequest), resultver3::queries::StoredValues, true, false, read};
    const rights::Gate gate(rights::Action::ResultEdit, QStringLiteral("1002"));
    return results::saveResult(gate, c, save, [](const rights::Passage& passage, bool update) {
        db::Connection& on = passage.connection();
        on.call(resultver3::queries::SaveHeader,
                {update ? "1" : "0", "H1", "4001", kRequest, "PA001", "03/16/2026 08:30:00 AM",
                 "03/16/2026 09:15:00 AM", "I", "1002", "D1", "THEIRS"});
        QVariantList values{update ? "1" : "0", kRequest, "THEIRS"};
        for (int i = 1; i <= 18; ++i)
            values << QStringLiteral("T%1").arg(i);
        values << "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|"
               << "ABG-T"
               << "D2"
               << "1002";
        on.call(resultver3::queries::SaveValues, values);
        return true;
    });
}

// The sheet's entry 1 of admission 4001 as a sheet shows it and as its panel holds it.
nebulization::EntryAsRead entryRead(db::Connection& c) {
    const db::Recordset row = c.open(
        QStringLiteral("Select * from Clinical_Area..tbPulmoNebulization Where IdNum = '4001' and Counter = 1"));
    nebulization::EntryAsRead read;
    read.row = nebulization::rowTexts(row.rows().value(0));
    nebulization::Entry& e = read.shown;
    e.idNum = QStringLiteral("4001");
    e.orderDate = nebulization::orderDateOf(nebulization::shownOrderDate(row.text(1)));
    e.dateGiven = nebulization::dateGivenOf(nebulization::shownDateGiven(row.text(3)));
    e.timeGiven = nebulization::timeGivenOf(row.text(4));
    e.medicine = row.text(5);
    e.remarks = row.text(6);
    e.user = QStringLiteral("1002");
    e.counter = 1;
    return read;
}

} // namespace

class TestResultEditRace : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    db::Connection& c() { return m_fx->db(); }

    void storedResult(const QString& site) {
        m_fx.reset();
        m_fx = sectionSession(site);
        addRequest(c(), {.number = kRequest, .hospNum = "H1", .idNum = "4001", .status = "W"});
        addStoredResult(c(), kRequest, sampleValues(), QStringLiteral("0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|"),
                        QStringLiteral("STORED"));
        results::provideWindows();
        resultlayouts::provideWindows();
    }
    void sheetWithAnEntry() {
        m_fx.reset();
        m_fx = sectionSession();
        c().call(QStringLiteral("Clinical_Area..spPulmo_GetNebulization"),
                 {"4001", "03/16/2026 10:00:00 AM", "03/16/2026", "08:15:00 AM", "VENTOLIN", "1002", 1, ""});
        resultlayouts::provideWindows();
    }

    // Every row the saves write.
    QStringList resultTables() {
        QStringList out;
        for (const char* sql : {"SELECT * FROM CLINICAL_AREA..tbPulmoResult", "SELECT * FROM CLINICAL_AREA..tbPulmoResultEntry",
                                "SELECT RequestNum, RequestStatus FROM CLINICAL_AREA..tbPulmoMaster",
                                "SELECT DeptID, EmployeeID, Remarks FROM CLINICAL_AREA..tbPulmoUserLogs ORDER BY LogID"})
            out << rows(c(), QString::fromLatin1(sql)).join(u'/');
        return out;
    }
    QStringList sheetTables() {
        return {rows(c(), QStringLiteral("SELECT * FROM CLINICAL_AREA..tbPulmoNebulization")).join(u'/'),
                rows(c(), QStringLiteral("SELECT * FROM CLINICAL_AREA..tbPulmoTherapist")).join(u'/')};
    }

    // Opens the stored result, types an edit of the first value and presses Save, `meanwhile` just before
    // Save; what the window said.
    QStringList ourResultEdit(ResultOpener& opener, const std::function<void()>& meanwhile) {
        ScriptedResponder r;
        whenModalShown([&](QWidget* w) {
            auto* first = child<QLineEdit>(w, "txtEntry_0");
            first->setFocus();
            QTest::keyClick(first, Qt::Key_End);
            QTest::keyClicks(first, "X");
            meanwhile();
            QTest::mouseClick(child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
            r.answer(forms::Answer::Yes); // the close question of a window that did not save
        });
        opener.open({QStringLiteral("H1"), QStringLiteral("4001"), QString::number(kRequest), true});
        QStringList said = r.texts();
        said.removeAll(QStringLiteral("Are you sure you want to exit without saving?"));
        return said;
    }

    // Opens the sheet of admission 4001, opens entry 1, changes its medicine and presses Save, `meanwhile`
    // just before Save; what the sheet said.
    QStringList ourEntryEdit(const std::function<void()>& meanwhile) {
        ScriptedResponder r;
        whenModalShown([&](QWidget* w) {
            auto* admission = child<QLineEdit>(w, "txtRequestEntry");
            admission->setFocus();
            QTest::keyClicks(admission, "4001");
            QTest::keyClick(admission, Qt::Key_Return);
            child<QTableWidget>(w, "grdNeb")->setCurrentCell(0, 2);
            QTest::mouseClick(child<QPushButton>(w, "cmdEdit"), Qt::LeftButton);
            auto* medicine = child<QLineEdit>(w, "txtMedicine");
            medicine->setFocus();
            medicine->selectAll();
            QTest::keyClicks(medicine, "MINE");
            meanwhile();
            QTest::mouseClick(child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
        });
        openers::nebulization().show();
        return r.texts();
    }

private Q_SLOTS:
    void cleanup() { m_fx.reset(); }

    void resultEditedAtTwoWorkstations_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<ResultOpener*>("opener");
        QTest::addColumn<bool>("oursFirst");
        QTest::newRow("the reference window, the other set going at its statements")
            << "DEMO" << &openers::resultVer3() << true;
        QTest::newRow("the reference window pressed at the other's statements")
            << "DEMO" << &openers::resultVer3() << false;
        QTest::newRow("site ZOB's window, the other set going at its statements")
            << "ZOB" << &openers::resultVer1() << true;
        QTest::newRow("site ZOB's window pressed at the other's statements") << "ZOB" << &openers::resultVer1() << false;
    }
    void resultEditedAtTwoWorkstations() {
        QFETCH(QString, site);
        QFETCH(ResultOpener*, opener);
        QFETCH(bool, oursFirst);
        testsupport::EditRace r = testsupport::raceOn(m_fx, [&] { storedResult(site); });
        r.tables = [this] { return resultTables(); };
        r.theirs = [this] {
            const results::StoredResult read =
                results::readStoredResult(c(), QString::number(kRequest), resultver3::queries::StoredValues);
            return [read](db::Connection& o) { return theirResultEdit(o, read) == results::SaveOutcome::Saved; };
        };
        r.ours = [&](const std::function<void()>& meanwhile) { return ourResultEdit(*opener, meanwhile); };
        r.saved = QStringList{kSaved};
        r.refused = QStringList{results::resultChangedElsewhereText()};
        testsupport::playEditRace(r, oursFirst);
    }

    void entryEditedAtTwoWorkstations_data() {
        QTest::addColumn<bool>("oursFirst");
        QTest::newRow("the other set going at the sheet's statements") << true;
        QTest::newRow("the sheet pressed at the other's statements") << false;
    }
    void entryEditedAtTwoWorkstations() {
        QFETCH(bool, oursFirst);
        testsupport::EditRace r = testsupport::raceOn(m_fx, [this] { sheetWithAnEntry(); });
        r.tables = [this] { return sheetTables(); };
        r.theirs = [this] {
            const nebulization::EntryAsRead read = entryRead(c());
            return [read](db::Connection& o) {
                nebulization::Entry theirs = read.shown;
                theirs.remarks = QStringLiteral("THEIR REMARK");
                try {
                    nebulization::saveEntry(o, theirs, {}, {}, &read);
                } catch (const nebulization::ChangedElsewhere&) {
                    return false;
                }
                return true;
            };
        };
        r.ours = [this](const std::function<void()>& meanwhile) { return ourEntryEdit(meanwhile); };
        r.saved = QStringList{kEntrySaved};
        r.refused = QStringList{nebulization::entryChangedElsewhereText()};
        testsupport::playEditRace(r, oursFirst);
    }
};

QTEST_MAIN(TestResultEditRace)
#include "test_resulteditrace.moc"
