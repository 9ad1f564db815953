// One stored result edited at two workstations, in every result window: each workstation opens the result,
// the other saves its edit first, and this one's save is then refused with the words that another
// workstation changed it: nothing of it is written and what was typed stays on the screen. A save that
// meets no other edit rewrites only what was changed.

#include "common/sessionstate.h"
#include "platform/forms/clock.h"
#include "resultlayouts/windows.h"
#include "results/windows.h"
#include "siteresults/windows.h"
#include "siteresultsfixture.h"
#include "support/workstation.h"

#include <QPushButton>

using forms::test::ScriptedResponder;
using forms::test::whenModalShown;
using namespace siteresultstest;

namespace {

const QString kSaved = QStringLiteral("Data Successfully Saved!");
const QString kChanged =
    QStringLiteral("Another workstation changed this result after this window read it. Nothing was saved, and what "
                   "you typed is still on the screen: close the window and open the result again to see it as it "
                   "is stored now.");
const QString kQuestion = QStringLiteral("Are you sure you want to exit without saving?");
constexpr qint64 kRequest = 9001;

using ResultOpener = openers::Window<openers::ResultWindowMembers>;

void openStored(ResultOpener& opener, const std::function<void(QWidget*)>& act) {
    whenModalShown(act);
    opener.open({QStringLiteral("H1"), QStringLiteral("4001"), QString::number(kRequest), true});
}

void typeAtEnd(QWidget* w, const QString& box, const QString& typed) {
    auto* edit = child<QLineEdit>(w, box);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, typed);
}

void clickSave(QWidget* w) {
    QTest::mouseClick(child<QPushButton>(w, "cmdSave"), Qt::LeftButton);
}

} // namespace

class TestResultEdits : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    db::Connection& c() { return m_fx->db(); }

    // Request 9001 resulted at the site: its header and values as the reference window stores them, and the
    // peak-flow window's readings beside them.
    void storedResult(const QString& site) {
        m_fx.reset();
        m_fx = sectionSession(site);
        addRequest(c(), {.number = kRequest, .hospNum = "H1", .idNum = "4001", .status = "W"});
        addStoredResult(c(), kRequest, sampleValues(), QStringLiteral("0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|"),
                        QStringLiteral("STORED"));
        c().call(QStringLiteral("Clinical_area..sp_PulmoSaveResultPeak"),
                 {"0", kRequest, "03/16/2026 09:15:00 AM", "300", "310", "320", "D2", "1002", "170"});
        results::provideWindows();
        resultlayouts::provideWindows();
        siteresults::provideWindows();
    }

    // Every row a result's save writes.
    QStringList stored() {
        QStringList out;
        for (const char* sql : {"SELECT RequestNum, RequestStatus FROM CLINICAL_AREA..tbPulmoMaster",
                                "SELECT * FROM CLINICAL_AREA..tbPulmoResult", "SELECT * FROM CLINICAL_AREA..tbPulmoResultEntry",
                                "SELECT * FROM CLINICAL_AREA..tbPulmoPeakResult",
                                "SELECT DeptID, EmployeeID, Remarks FROM CLINICAL_AREA..tbPulmoUserLogs ORDER BY LogID",
                                "SELECT RequestNum, RecordStatus, resultdate, resultby FROM STATION..tbNurseLogBook"})
            out << rows(c(), QString::fromLatin1(sql)).join(u'/');
        return out;
    }

    // The columns of a stored row, by name.
    QMap<QString, QString> columns(const QString& sql) {
        QMap<QString, QString> out;
        const db::Recordset rs = c().open(sql, {kRequest});
        for (int i = 0; i < rs.fieldCount(); ++i)
            out.insert(rs.fieldName(i).toLower(), rs.value(i).isNull() ? QStringLiteral("NULL") : rs.text(i));
        return out;
    }
    // The names of the columns whose values differ.
    static QStringList changed(const QMap<QString, QString>& before, const QMap<QString, QString>& after) {
        QStringList out;
        for (auto it = after.cbegin(); it != after.cend(); ++it)
            if (before.value(it.key()) != it.value())
                out << it.key();
        return out;
    }

    static void windows() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<ResultOpener*>("opener");
        QTest::addColumn<QString>("box");
        QTest::newRow("the reference window") << "DEMO" << &openers::resultVer3() << "txtEntry_0";
        QTest::newRow("site ZOB") << "ZOB" << &openers::resultVer1() << "txtEntry_0";
        QTest::newRow("site NOREB") << "NOREB" << &openers::resultVer2() << "txtEntry_0";
        QTest::newRow("site QVLB") << "QVLB" << &openers::resultQVLB() << "txtEntry_0";
        QTest::newRow("site ZAQ") << "ZAQ" << &openers::resultZAQ() << "txtEntry_0";
        QTest::newRow("site PXN") << "PXN" << &openers::resultPXN() << "txtEntry_0";
        QTest::newRow("site GLIBOX") << "GLIBOX" << &openers::abgResult() << "txtSample";
        QTest::newRow("site PNLVZ") << "PNLVZ" << &openers::resultPNLVZ() << "txtResult_0";
        QTest::newRow("the peak flow") << "DEMO" << &openers::resultPeak() << "txtHeight";
    }

private Q_SLOTS:
    void cleanup() { m_fx.reset(); }

    // This workstation opens the stored result and types an edit; another workstation, its window opened
    // after this one's, saves its own edit of the same box; this one's Save is then refused: the other's
    // edit stays, nothing of this one is written (no audit row either), and the window stays open with
    // what was typed.
    void otherEditSavedFirst_data() { windows(); }
    void otherEditSavedFirst() {
        QFETCH(QString, site);
        QFETCH(ResultOpener*, opener);
        QFETCH(QString, box);
        storedResult(site);
        ScriptedResponder r;
        QStringList afterTheirs, saidToThem, saidToUs;
        QString theirs, ours, kept;
        bool stayed = false;
        openStored(*opener, [&](QWidget* w) {
            theirs = text(w, box) + QStringLiteral("B");
            ours = text(w, box) + QStringLiteral("A");
            typeAtEnd(w, box, QStringLiteral("A"));
            {
                testsupport::WindowsAtAnotherWorkstation there(m_fx->openAnother());
                openStored(*opener, [&](QWidget* b) {
                    typeAtEnd(b, box, QStringLiteral("B"));
                    clickSave(b);
                });
            }
            saidToThem = r.texts();
            r.clear();
            afterTheirs = stored();
            clickSave(w);
            saidToUs = r.texts();
            stayed = w->isVisible();
            kept = text(w, box);
            r.answer(forms::Answer::Yes);
        });
        saidToUs.removeAll(kQuestion);
        QCOMPARE(saidToThem, QStringList{kSaved});
        QCOMPARE(saidToUs, QStringList{kChanged});
        QVERIFY(stayed);
        QCOMPARE(kept, ours);
        QCOMPARE(stored(), afterTheirs);
        QVERIFY2(stored().join(u'/').contains(theirs), qPrintable(theirs));
    }

    // A window that stays open after its save (site GLIBOX) and saves again after another workstation's
    // edit: the second save is refused, the other's edit stays.
    void otherEditBetweenTwoSaves() {
        storedResult(QStringLiteral("GLIBOX"));
        ScriptedResponder r;
        QStringList afterTheirs, said;
        openStored(openers::abgResult(), [&](QWidget* w) {
            typeAtEnd(w, "txtSample", QStringLiteral("A"));
            clickSave(w);
            {
                testsupport::WindowsAtAnotherWorkstation there(m_fx->openAnother());
                openStored(openers::abgResult(), [&](QWidget* b) {
                    typeAtEnd(b, "txtAccession", QStringLiteral("B"));
                    clickSave(b);
                });
            }
            afterTheirs = stored();
            typeAtEnd(w, "txtSample", QStringLiteral("C"));
            r.clear();
            clickSave(w);
            said = r.texts();
        });
        said.removeAll(kQuestion);
        QCOMPARE(said, QStringList{kChanged});
        QCOMPARE(stored(), afterTheirs);
        QCOMPARE(entry(c(), kRequest, QStringLiteral("SampleNum")), QStringLiteral("A"));
        QCOMPARE(entry(c(), kRequest, QStringLiteral("AccessionNum")), QStringLiteral("B"));
    }

    // A save that meets no other edit rewrites what was changed and the save's own marks (who saved, when),
    // and no other column of the header or the values.
    void onlyTheEditRewritten_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<ResultOpener*>("opener");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("the reference window") << "DEMO" << &openers::resultVer3() << "txtEntry_0"
                                              << QStringList{"userid"} << QStringList{"entrydate", "result1", "rt"};
        QTest::newRow("site ZOB") << "ZOB" << &openers::resultVer1() << "txtEntry_0" << QStringList{"userid"}
                                  << QStringList{"entrydate", "result1", "rt"};
    }
    void onlyTheEditRewritten() {
        QFETCH(QString, site);
        QFETCH(ResultOpener*, opener);
        QFETCH(QString, box);
        QFETCH(QStringList, header);
        QFETCH(QStringList, values);
        storedResult(site);
        const QString headerSql = QStringLiteral("SELECT * FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = ?");
        const QString valuesSql = QStringLiteral("SELECT * FROM CLINICAL_AREA..tbPulmoResultEntry WHERE RequestNum = ?");
        const auto headerBefore = columns(headerSql);
        const auto valuesBefore = columns(valuesSql);
        ScriptedResponder r;
        Clock::pin(QDateTime(QDate(2026, 3, 16), QTime(11, 0)));
        openStored(*opener, [&](QWidget* w) {
            typeAtEnd(w, box, QStringLiteral("A"));
            clickSave(w);
        });
        QCOMPARE(r.texts(), QStringList{kSaved});
        QCOMPARE(changed(headerBefore, columns(headerSql)), header);
        QCOMPARE(changed(valuesBefore, columns(valuesSql)), values);
    }
};

QTEST_MAIN(TestResultEdits)
#include "test_resultedits.moc"
