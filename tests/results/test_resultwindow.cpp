// The reference result window's load, keys, look-ups and close question, driven through its widgets: a
// new result from the request row, a stored result from its header and values, the patient header's
// fall-backs, the apostrophe and Enter keys, the doctor look-ups, and a question only after a change.

#include "results/windows.h"
#include "resultsfixture.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using forms::test::ScriptedResponder;
using namespace resultstest;

namespace {
const QString kQuestion = QStringLiteral("Are you sure you want to exit without saving?");

QList<int> tickedBoxes(QWidget* w) {
    QList<int> out;
    for (int i = 0; i < 18; ++i) {
        if (child<QCheckBox>(w, QStringLiteral("chkABG_%1").arg(i))->isChecked())
            out << i;
    }
    return out;
}

QStringList valueBoxes(QWidget* w) {
    QStringList out;
    for (int i = 0; i < 18; ++i)
        out << text(w, QStringLiteral("txtEntry_%1").arg(i));
    return out;
}

} // namespace

class TestResultWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;

private Q_SLOTS:
    void init() {
        m_fx = sectionSession();
        addRequest(m_fx->db(), {.number = 9001, .hospNum = "H1", .idNum = "4001"});
        results::provideWindows();
    }
    void cleanup() { m_fx.reset(); }

    // A new result starts from the request: the patient and admission, the exam, the requesting doctor,
    // the server's clock as result date, the logged-in user as technician, and empty values.
    void newResultLoads() {
        ScriptedResponder r;
        QMap<QString, QString> shown;
        QStringList values;
        QList<int> ticked;
        withResultWindow("H1", "4001", 9001, false, [&](QWidget* w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Pulmonary Result"));
            for (const char* box :
                 {"txtLname", "txtFname", "txtMname", "txtBdate", "txtAge", "txtSex", "txtHospNum", "txtIdNum",
                  "txtAdmDate", "txtRoom", "txtRequestNum", "txtTransDate", "txtResultDate", "txtExamName", "txtDoctor",
                  "txtPulmonologist", "txtCaseNum", "txtUserName"})
                shown.insert(QString::fromLatin1(box), text(w, QString::fromLatin1(box)));
            values = valueBoxes(w);
            ticked = tickedBoxes(w);
        });
        const QMap<QString, QString> expected{{"txtLname", "DELA CRUZ"},
                                              {"txtFname", "JUAN"},
                                              {"txtMname", "SANTOS"},
                                              {"txtBdate", "03/14/1958"},
                                              {"txtAge", "68"},
                                              {"txtSex", "M"},
                                              {"txtHospNum", "H1"},
                                              {"txtIdNum", "4001"},
                                              {"txtAdmDate", "03/14/2026 9:00:00 AM"},
                                              {"txtRoom", "301"},
                                              {"txtRequestNum", "9001"},
                                              {"txtTransDate", "03/16/2026 8:30:00 AM"},
                                              {"txtResultDate", "03/16/2026 10:00:00 AM"},
                                              {"txtExamName", "ARTERIAL BLOOD GAS (ABG)"},
                                              {"txtDoctor", "SANTIAGO, RAMON LEGASPI"},
                                              {"txtPulmonologist", ""},
                                              {"txtCaseNum", ""},
                                              {"txtUserName", "DELA CRUZ, MARIA SANTOS"}};
        QCOMPARE(shown, expected);
        QCOMPARE(values, QStringList(18, QString()));
        QVERIFY(ticked.isEmpty());
        QVERIFY2(r.prompts().isEmpty(), qPrintable(r.texts().join(u'|')));
        QVERIFY(m_fx->trail().contains(QStringLiteral("Open Result Entry Form; ")));
    }

    // The patient header falls back from the master file to the out-patient visit (no admission) and to
    // the walk-in register (no master record); a patient found nowhere leaves it empty.
    void headerFallBacks_data() {
        QTest::addColumn<QString>("hospNum");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QStringList>("header"); // last name, age, id, room, admission date
        QTest::newRow("admission") << "H1"
                                   << "4001" << QStringList{"DELA CRUZ", "68", "4001", "301", "03/14/2026 9:00:00 AM"};
        QTest::newRow("out-patient visit")
            << "H2"
            << "7001B" << QStringList{"DELA CRUZ", "35", "7001B", "OPD", "03/16/2026 7:45:00 AM"};
        QTest::newRow("walk-in") << "W1"
                                 << "CASH" << QStringList{"BUENAVENTURA", "40", "CASH", "OPD", "03/16/2026"};
        QTest::newRow("master patient, no admission or visit") << "H3"
                                                               << "9999" << QStringList{"SANTOS", "55", "", "", ""};
        QTest::newRow("nowhere") << "H9"
                                 << "9999" << QStringList{"", "", "", "", ""};
    }
    void headerFallBacks() {
        QFETCH(QString, hospNum);
        QFETCH(QString, idNum);
        QFETCH(QStringList, header);
        ScriptedResponder r;
        QStringList shown;
        withResultWindow(hospNum, idNum, 9001, false, [&](QWidget* w) {
            for (const char* box : {"txtLname", "txtAge", "txtIdNum", "txtRoom", "txtAdmDate"})
                shown << text(w, QString::fromLatin1(box));
        });
        QCOMPARE(shown, header);
    }

    // A stored result shows its header, its values by position, its check boxes, the pulmonologist and
    // the technician who saved it.
    void storedResultLoads() {
        addStoredResult(m_fx->db(), 9001, sampleValues(), QStringLiteral("1|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|1|"));
        ScriptedResponder r;
        QStringList values;
        QList<int> ticked;
        QStringList shown;
        withResultWindow("H1", "4001", 9001, true, [&](QWidget* w) {
            values = valueBoxes(w);
            ticked = tickedBoxes(w);
            for (const char* box : {"txtResultDate", "txtDoctor", "txtPulmonologist", "txtCaseNum", "txtUserName"})
                shown << text(w, QString::fromLatin1(box));
        });
        QCOMPARE(values, sampleValues());
        QCOMPARE(ticked, (QList<int>{0, 17}));
        QCOMPARE(shown, (QStringList{"03/16/2026 9:15:00 AM", "SANTIAGO, RAMON LEGASPI", "VILLANUEVA, CORAZON DIZON",
                                     "ABG-9001", "REYES, JOSE BAUTISTA"}));
        QVERIFY2(r.prompts().isEmpty(), qPrintable(r.texts().join(u'|')));
    }

    // A stored result without a requesting doctor or pulmonologist leaves both boxes empty, and no
    // doctors' list opens while the window loads.
    void storedResultWithoutDoctors() {
        m_fx->db().execute(
            QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET DoctorID = '' WHERE RequestNum = 9001"));
        addStoredResult(m_fx->db(), 9001, sampleValues(), QString(), QString(), QString());
        ScriptedResponder r;
        QStringList shown;
        int listsOpened = 0;
        withResultWindow("H1", "4001", 9001, true, [&](QWidget* w) {
            const forms::test::ModalSpy spy;
            QTest::qWait(20);
            listsOpened = spy.seen();
            shown << text(w, "txtDoctor") << text(w, "txtPulmonologist");
        });
        QCOMPARE(shown, (QStringList{"", ""}));
        QCOMPARE(listsOpened, 0);
    }

    // The keys: an apostrophe typed anywhere arrives as typed; Enter in a value box moves to the
    // next; letters in the doctor box come out in capitals, and Enter there looks the doctor up.
    void keys() {
        ScriptedResponder r;
        QString site, caseNum, doctor, focused;
        withResultWindow("H1", "4001", 9001, false, [&](QWidget* w) {
            typeIn(w, "txtEntry_3", "R'RADIAL");
            site = text(w, "txtEntry_3");
            typeIn(w, "txtCaseNum", "C'1");
            caseNum = text(w, "txtCaseNum");
            typeIn(w, "txtEntry_8", "12");
            QTest::keyClick(child<QLineEdit>(w, "txtEntry_8"), Qt::Key_Return);
            // The window's own focus child: the application's focus needs an active window, which a loaded
            // machine may not have made yet.
            focused = w->focusWidget() ? w->focusWidget()->objectName() : QString();
            auto* box = child<QLineEdit>(w, "txtDoctor");
            box->clear();
            typeIn(w, "txtDoctor", "villa");
            QCOMPARE(box->text(), QStringLiteral("VILLA"));
            QTest::keyClick(box, Qt::Key_Return);
            doctor = box->text();
        });
        QCOMPARE(site, QStringLiteral("R'RADIAL"));
        QCOMPARE(caseNum, QStringLiteral("C'1"));
        QCOMPARE(focused, QStringLiteral("txtEntry_9"));
        QCOMPARE(doctor, QStringLiteral("VILLANUEVA, CORAZON DIZON"));
    }

    // The pulmonologist's "..." button looks up what the box holds; a text that finds nobody changes
    // nothing.
    void pulmonologistLookUp() {
        ScriptedResponder r;
        QStringList shown;
        withResultWindow("H1", "4001", 9001, false, [&](QWidget* w) {
            typeIn(w, "txtPulmonologist", "NOBODY");
            QTest::mouseClick(child<QToolButton>(w, "cmdPulmonologist"), Qt::LeftButton);
            shown << text(w, "txtPulmonologist");
            child<QLineEdit>(w, "txtPulmonologist")->setText(QStringLiteral("D2"));
            QTest::mouseClick(child<QToolButton>(w, "cmdPulmonologist"), Qt::LeftButton);
            shown << text(w, "txtPulmonologist");
        });
        QCOMPARE(shown, (QStringList{"NOBODY", "VILLANUEVA, CORAZON DIZON"}));
    }

    // The close question follows every editable control and asks only after a change; No keeps the
    // window, Yes closes it.
    void closeQuestion_data() {
        QTest::addColumn<QString>("change"); // the control changed, "" for none
        QTest::addColumn<bool>("stored");
        QTest::newRow("new result, nothing changed") << "" << false;
        QTest::newRow("stored result with an interpretation, nothing changed") << "" << true;
        QTest::newRow("a value typed") << "txtEntry_12" << false;
        QTest::newRow("a box ticked") << "chkABG_13" << false;
        QTest::newRow("the case number") << "txtCaseNum" << true;
        QTest::newRow("the result date") << "txtResultDate" << false;
    }
    void closeQuestion() {
        QFETCH(QString, change);
        QFETCH(bool, stored);
        if (stored)
            addStoredResult(m_fx->db(), 9001, sampleValues(), QString(), QStringLiteral("ADEQUATE OXYGENATION."));
        ScriptedResponder r;
        bool stayedAfterNo = false;
        bool closedAfterYes = false;
        m_fx->clearTrail();
        withResultWindow("H1", "4001", 9001, stored, [&](QWidget* w) {
            if (change.startsWith(u"chk")) {
                child<QTabWidget>(w, "sstbResultEntry")->setCurrentIndex(1);
                QTest::mouseClick(child<QCheckBox>(w, change), Qt::LeftButton, {}, QPoint(4, 4));
            } else if (!change.isEmpty())
                typeIn(w, change, QStringLiteral("7"));
            r.answer(forms::Answer::No);
            QTest::mouseClick(child<QPushButton>(w, "cmdCancel"), Qt::LeftButton);
            stayedAfterNo = w->isVisible();
            r.answer(forms::Answer::Yes);
            QTest::mouseClick(child<QPushButton>(w, "cmdCancel"), Qt::LeftButton);
            closedAfterYes = !w->isVisible();
        });
        const bool asks = !change.isEmpty();
        const QStringList asked = asks ? QStringList{kQuestion, kQuestion} : QStringList{};
        QCOMPARE(r.texts(), asked);
        if (asks) {
            QCOMPARE(r.last().title, QStringLiteral("Warning"));
            QCOMPARE(r.last().buttons, forms::Buttons::YesNo);
        }
        QCOMPARE(stayedAfterNo, asks);
        QVERIFY(closedAfterYes);
        QVERIFY(m_fx->trail().contains(QStringLiteral("Click Cancel; ")));
        QCOMPARE(m_fx->trail().contains(QStringLiteral("Exit Result Entry Form; ")), asks);
    }

    // The interpretation picker fills the window's interpretation box; the box then counts as changed.
    void interpretationFromThePicker() {
        ScriptedResponder r;
        QString chosen;
        withResultWindow("H1", "4001", 9001, false, [&](QWidget* w) {
            forms::test::whenModalShown([](QWidget* picker) {
                auto* grid = child<QAbstractItemView>(picker, "mshflxgrdInterpretation");
                grid->setCurrentIndex(grid->model()->index(1, 0));
                QTest::mouseClick(child<QPushButton>(picker, "cmdOK"), Qt::LeftButton);
            });
            // The button is hidden in this layout; its click still runs the handler.
            child<QPushButton>(w, "cmdListInterpretations")->click();
            chosen = child<QPlainTextEdit>(w, "txtResult")->toPlainText();
            r.answer(forms::Answer::Yes);
        });
        QCOMPARE(chosen, QStringLiteral("UNCOMPENSATED RESPIRATORY ACIDOSIS WITH MILD HYPOXEMIA."));
        QCOMPARE(r.texts(), QStringList{kQuestion});
        QVERIFY(m_fx->trail().contains(QStringLiteral("Click Interpretation; ")));
    }

    // The layout hides the interpretation box and its button; the tab pages and the buttons keep their
    // captions.
    void layout() {
        ScriptedResponder r;
        withResultWindow("H1", "4001", 9001, false, [&](QWidget* w) {
            QVERIFY(!child<QPlainTextEdit>(w, "txtResult")->isVisible());
            QVERIFY(!child<QPushButton>(w, "cmdListInterpretations")->isVisible());
            auto* tabs = child<QTabWidget>(w, "sstbResultEntry");
            QCOMPARE(tabs->tabText(0), QStringLiteral("Screen 1"));
            QCOMPARE(tabs->tabText(1), QStringLiteral("Screen 2"));
            QCOMPARE(child<QPushButton>(w, "cmdPrintOnly")->text(), QStringLiteral("  Print Only"));
            QCOMPARE(child<QPushButton>(w, "cmdPrint")->text(), QStringLiteral("Save/P&rint"));
            QCOMPARE(child<QCheckBox>(w, "chkABG_0")->text(), QStringLiteral("Allen's Test"));
            QCOMPARE(child<QCheckBox>(w, "chkABG_17")->text(), QStringLiteral("Combined"));
            QCOMPARE(text(w, "txtNormal_0"), QStringLiteral("7.35-7.45"));
            QVERIFY(child<QLineEdit>(w, "txtLname")->isReadOnly());
            QVERIFY(!child<QLineEdit>(w, "txtResultDate")->isReadOnly());
        });
    }
};

QTEST_MAIN(TestResultWindow)
#include "test_resultwindow.moc"
