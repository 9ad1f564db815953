// The cash assessment window with its real widgets on the demo data: a walk-in's lines typed with the
// keyboard and saved (read back from every table the save writes), the refusals before anything is
// written, the print under a print job of its own, a closed connection during Save, the closing question,
// the type editor, the holiday rate, a repeated exam and the surcharge boxes.

#include "cashsupport.h"
#include "charging/requestrules.h"
#include "common/holidaytoday.h"
#include "common/sessionstate.h"
#include "platform/compat/money.h"
#include "platform/forms/clock.h"
#include "platform/forms/modaltest.h"
#include "platform/reports/modmain.h"
#include "support/rights.h"

#include <QApplication>
#include <QClipboard>
#include <QTableView>
#include <QTableWidget>

using namespace cashtest;
using namespace assessment;

namespace {

const QString kSaved = QStringLiteral("Data Successfully Saved!");

int savedLines(db::Connection& c) {
    return count(c, QStringLiteral("SELECT COUNT(*) FROM BILLING..tbCashAssessment"));
}

int counter(db::Connection& c) {
    return count(c, QStringLiteral("SELECT AssessmentNum FROM BILLING..tbAssessmentNum"));
}

// What the save stored of each line of the new assessment: item, quantity, amount and STAT flag.
QList<QStringList> storedLines(db::Connection& c) {
    return rowsOf(c, QStringLiteral("SELECT ItemID, Quantity, Amount, Stat FROM BILLING..tbCashAssessment "
                                    "WHERE refnum = 'PA3005' ORDER BY AssessID"));
}

// A line whose amount is typed: an open-amount exam (its quantity taken as proposed) or a doctor's fee.
void typeTypedLine(const QString& dept, const QString& code, const QString& amount) {
    typeEnter(dept);
    typeEnter(code);
    if (dept != u"MD") {
        enter(); // Type
        enter(); // Quantity, as proposed
    }
    typeEnter(amount);
}

} // namespace

class TestAssessmentWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;
    db::Connection& db() { return m_fixture->db(); }

private Q_SLOTS:
    void init() { m_fixture = chargingtest::demoSession(); }
    void cleanup() {
        reports::CurrentReport().reset();
        m_fixture.reset();
    }

    // A walk-in's four lines (two exams, a doctor's fee typed into its amount, a medicine) are saved under
    // the next assessment number with an audit row each and one user-update row, and the window closes.
    void walkInSavedReadBack() {
        forms::test::ScriptedResponder answers;
        bool closed = false;
        QString total;
        withAssessment([&](frmAssessment& w) {
            QVERIFY(!button(&w, "cmdSave")->isEnabled());
            walkInWithDoctor(w, QStringLiteral("corpuz"), QStringLiteral("D101"));
            QCOMPARE(box(&w, "txtHospNum")->text(), QStringLiteral("W1003"));
            QCOMPARE(box(&w, "txtIdNum")->text(), QStringLiteral("CASH"));
            QCOMPARE(box(&w, "txtDoctor")->text(), QStringLiteral("DR. RAMON SANTIAGO"));
            QVERIFY(button(&w, "cmdSave")->isEnabled());
            QCOMPARE(QApplication::focusWidget(), box(&w, "txtEntry"));
            typeLine(QStringLiteral("PA"), QStringLiteral("PA001"));
            typeLine(QStringLiteral("PA"), QStringLiteral("PA003"), QStringLiteral("2"));
            typeEnter(QStringLiteral("MD"));
            typeEnter(QStringLiteral("D102"));
            // A doctor's fee is typed into its amount.
            QCOMPARE(w.grid()->Col(), int(Amount));
            typeEnter(QStringLiteral("500"));
            typeLine(QStringLiteral("PH"), QStringLiteral("10001"));
            QCOMPARE(lineAt(w, 3)[Particular], QStringLiteral("(PF) DR. VILLANUEVA, CORAZON"));
            QCOMPARE(lineAt(w, 2)[Amount], QStringLiteral("4400.00"));
            total = box(&w, "txtGross")->text();
            answers.clear();
            QTest::mouseClick(button(&w, "cmdSave"), Qt::LeftButton);
            closed = !w.isVisible();
        });
        QVERIFY(closed);
        QCOMPARE(total, QStringLiteral("6,382.00"));
        QCOMPARE(answers.texts(), QStringList{kSaved});
        QCOMPARE(answers.last().title, QStringLiteral("Message"));
        QCOMPARE(rowsOf(db(),
                        "SELECT refnum, PatientName, RevenueID, ItemID, Quantity, Amount, UserID, IdNum, Stat, "
                        "DoctorID, HospNum, DoctorName, Ornumber FROM BILLING..tbCashAssessment WHERE refnum = ? "
                        "ORDER BY AssessID",
                        {"PA3005"}),
                 (QList<QStringList>{
                     {"PA3005", "CORPUZ, MARK ANTHONY DE GUZMAN", "PA", "PA001", "1", "1450", "1001", "CASH", "N",
                      "D101", "W1003", "DR. RAMON SANTIAGO", "NULL"},
                     {"PA3005", "CORPUZ, MARK ANTHONY DE GUZMAN", "PA", "PA003", "2", "4400", "1001", "CASH", "N",
                      "D101", "W1003", "DR. RAMON SANTIAGO", "NULL"},
                     {"PA3005", "CORPUZ, MARK ANTHONY DE GUZMAN", "MD", "D102", "NULL", "500", "1001", "CASH", "N",
                      "D101", "W1003", "DR. RAMON SANTIAGO", "NULL"},
                     {"PA3005", "CORPUZ, MARK ANTHONY DE GUZMAN", "PH", "10001", "1", "32", "1001", "CASH", "N",
                      "D101", "W1003", "DR. RAMON SANTIAGO", "NULL"}}));
        QCOMPARE(rowsOf(db(),
                        "SELECT DeptID, EmployeeID, Remarks FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks LIKE ? "
                        "ORDER BY LogID",
                        {"%PA3005%"}),
                 (QList<QStringList>{{"PA", "1001", "Save Assessment for Patient: CORPUZ( PA3005 - PA001 ) "},
                                     {"PA", "1001", "Save Assessment for Patient: CORPUZ( PA3005 - PA003 ) "},
                                     {"PA", "1001", "Save Assessment for Patient: CORPUZ( PA3005 - D102 ) "},
                                     {"PA", "1001", "Save Assessment for Patient: CORPUZ( PA3005 - 10001 ) "}}));
        QCOMPARE(rowsOf(db(), "SELECT UserID, DepartmentID FROM BUILD_FILE..tbLogUserUpdate WHERE Action = ?",
                        {"SAVE ASSESSMENT PA3005"}),
                 (QList<QStringList>{{"1001", "PA"}}));
        QCOMPARE(counter(db()), 3006);
        // An assessment is no charge: no request, bill line or stock-card entry.
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = 'PA3005'"), 0);
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM BILLING..tbBillTransaction WHERE RefNum = 'PA3005'"), 0);
    }

    // The checks before anything is written, in their order; each keeps the window open with its entry and
    // saves nothing.
    void refusalsSaveNothing_data() {
        QTest::addColumn<QString>("doctor");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("no requesting doctor") << "" << "PA" << "PA001" << ""
                                              << "Incomplete Data. Enter requesting doctor."
                                              << "Message";
        QTest::newRow("a department without a code") << "D101" << "PA" << "" << ""
                                                     << "Item Code is Missing. Please check your entry."
                                                     << "Pulmonary Section";
        QTest::newRow("a quantity of 0") << "D101" << "PA" << "PA001" << "0"
                                         << "Please enter the quantity for the exam ARTERIAL BLOOD GAS (ABG)."
                                         << "Assessment";
    }
    void refusalsSaveNothing() {
        QFETCH(QString, doctor);
        QFETCH(QString, dept);
        QFETCH(QString, code);
        QFETCH(QString, quantity);
        QFETCH(QString, text);
        QFETCH(QString, title);
        forms::setProgramTitle(QStringLiteral("Pulmonary Section"));
        forms::test::ScriptedResponder answers;
        const int before = savedLines(db());
        bool open = false;
        QString name;
        withAssessment([&](frmAssessment& w) {
            walkInWithDoctor(w, QStringLiteral("CORPUZ"), doctor);
            QLineEdit* entry = box(&w, "txtEntry");
            entry->setFocus();
            w.grid()->EnterCell();
            typeEnter(dept);
            if (!code.isEmpty()) {
                typeEnter(code);
                enter();
                typeEnter(quantity);
            }
            answers.clear();
            QTest::mouseClick(button(&w, "cmdSave"), Qt::LeftButton);
            open = w.isVisible();
            name = box(&w, "txtSname")->text();
            answers.answer(forms::Answer::Yes); // the closing question
        });
        QVERIFY(open);
        QCOMPARE(name, QStringLiteral("CORPUZ"));
        QCOMPARE(answers.prompts().value(0).text, text);
        QCOMPARE(answers.prompts().value(0).title, title);
        QCOMPARE(savedLines(db()), before);
        QCOMPARE(counter(db()), 3005);
    }

    // Right 1 taken away at another workstation while the window is open, or while the validating user's
    // prompt is open: Save and Print each refuse, naming the right, with nothing saved (no line, audit or
    // user-update row, no number drawn) and nothing printed; the window stays with what was typed.
    void rightTakenAwayWhileOpen_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("validating");
        QTest::newRow("Save") << "cmdSave" << false;
        QTest::newRow("Print") << "cmdPrint" << false;
        QTest::newRow("Save, while the validating user is asked") << "cmdSave" << true;
        QTest::newRow("Print, while the validating user is asked") << "cmdPrint" << true;
    }
    void rightTakenAwayWhileOpen() {
        QFETCH(QString, button);
        QFETCH(bool, validating);
        settingsForWriting().IsAllowValidate = validating;
        const auto takeAway = [this] {
            testsupport::setRightsElsewhere(*m_fixture, QStringLiteral("1001"), testsupport::everyRightBut(1));
        };
        const auto rows = [this](const char* table) {
            return count(db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table)));
        };
        const int before = savedLines(db());
        const int audits = rows("CLINICAL_AREA..tbPulmoUserLogs");
        const int updates = rows("BUILD_FILE..tbLogUserUpdate");
        forms::test::ScriptedResponder answers;
        bool open = false;
        int viewers = -1;
        QString kept;
        QStringList said;
        withAssessment([&](frmAssessment& w) {
            walkInWithDoctor(w, QStringLiteral("CORPUZ"), QStringLiteral("D101"));
            typeLine(QStringLiteral("PA"), QStringLiteral("PA001"));
            answers.clear();
            // What the press shows after the validating user's prompt (a viewer) is counted.
            std::unique_ptr<forms::test::ModalSpy> spy;
            if (validating) {
                forms::test::whenModalShown([&](QWidget* prompt) {
                    takeAway();
                    spy = std::make_unique<forms::test::ModalSpy>();
                    testsupport::typeInto(prompt, "txtUserID", "1002");
                    testsupport::typeInto(prompt, "txtAccessCode", "pulmo");
                    QTest::keyClick(child<QLineEdit>(prompt, "txtAccessCode"), Qt::Key_Return);
                });
            } else {
                takeAway();
                spy = std::make_unique<forms::test::ModalSpy>();
            }
            QTest::mouseClick(child<QPushButton>(&w, qPrintable(button)), Qt::LeftButton);
            viewers = spy ? spy->seen() : -1;
            open = w.isVisible();
            kept = lineAt(w, 1)[Code];
            said = answers.texts();
            answers.answer(forms::Answer::Yes); // the closing question
        });
        QVERIFY(open);
        QCOMPARE(kept, QStringLiteral("PA001"));
        QCOMPARE(viewers, 0);
        QCOMPARE(said.size(), 1);
        QVERIFY2(testsupport::refusesNaming(said.value(0), 1), qPrintable(said.value(0)));
        QCOMPARE(savedLines(db()), before);
        QCOMPARE(counter(db()), 3005);
        QCOMPARE(rows("CLINICAL_AREA..tbPulmoUserLogs"), audits);
        QCOMPARE(rows("BUILD_FILE..tbLogUserUpdate"), updates);
    }

    // With the validating user asked for, a refused (or cancelled) validation saves nothing and says
    // nothing: Save keeps the window; Print then closes it, asking first since the entry is still there.
    void refusedValidation_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("Save") << "cmdSave" << QStringList{};
        QTest::newRow("Print") << "cmdPrint" << QStringList{"Abandon current entry?"};
    }
    void refusedValidation() {
        QFETCH(QString, button);
        QFETCH(QStringList, messages);
        settingsForWriting().IsAllowValidate = true;
        forms::test::ScriptedResponder answers;
        bool prompted = false;
        bool open = false;
        withAssessment([&](frmAssessment& w) {
            walkInWithDoctor(w, QStringLiteral("CORPUZ"), QStringLiteral("D101"));
            typeLine(QStringLiteral("PA"), QStringLiteral("PA001"));
            answers.clear();
            // Print's question is answered No, so the window is still there to look at.
            if (!messages.isEmpty())
                answers.answer(forms::Answer::No);
            forms::test::whenModalShown([&](QWidget* prompt) {
                prompted = true;
                QTest::keyClick(prompt, Qt::Key_Escape);
            });
            QTest::mouseClick(child<QPushButton>(&w, qPrintable(button)), Qt::LeftButton);
            open = w.isVisible();
            answers.answer(forms::Answer::Yes);
        });
        QVERIFY(prompted);
        QVERIFY(open);
        QCOMPARE(answers.texts().mid(0, messages.size()), messages);
        QCOMPARE(savedLines(db()), 5);
        QCOMPARE(counter(db()), 3005);
    }

    // Print saves, then prints the slip under a print job of its own: another workstation's lines in the
    // print table stay, its own lines are gone once the report holds them, and the slip shows each line's
    // routine price under the assessment number.
    void printUsesItsOwnPrintJob() {
        db().execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoChargeSlip (ItemID, Description, Quantity, "
                                    "Amount, PrintJob) VALUES ('XX999', 'ANOTHER WORKSTATION', 1, 99, 'OTHER-JOB')"));
        forms::test::ScriptedResponder answers;
        QList<QVariantList> slipRows;
        QStringList parameters;
        QString caption;
        bool closed = false;
        withAssessment([&](frmAssessment& w) {
            walkInWithDoctor(w, QStringLiteral("CORPUZ"), QStringLiteral("D101"));
            typeLine(QStringLiteral("PA"), QStringLiteral("PA001"), QStringLiteral("2"));
            forms::test::whenModalShown([&](QWidget* viewer) {
                caption = viewer->windowTitle();
                slipRows = reports::CurrentReport()->rows().rows();
                for (int i = 0; i < 8; ++i)
                    parameters << reports::CurrentReport()->parameterText(i);
            });
            QTest::mouseClick(button(&w, "cmdPrint"), Qt::LeftButton);
            closed = !w.isVisible();
        });
        QVERIFY(closed);
        QCOMPARE(caption, QStringLiteral("Respiratory Therapy Assessment"));
        QCOMPARE(slipRows.size(), 1);
        QCOMPARE(slipRows[0].value(0).toString(), QStringLiteral("PAPA001"));
        QCOMPARE(slipRows[0].value(1).toString(), QStringLiteral("ARTERIAL BLOOD GAS (ABG)"));
        QCOMPARE(slipRows[0].value(2).toDouble(), 2.0);
        QCOMPARE(slipRows[0].value(3).toDouble(), 2900.0);
        QCOMPARE(slipRows[0].value(4).toDouble(), 1450.0);
        // A walk-in has no admission or visit: the slip names the patient the assessment was made for.
        QCOMPARE(slipRows[0].value(5).toString(),
                 db().scalar(QStringLiteral("SELECT PatientName FROM BILLING..tbCashAssessment WHERE refnum = 'PA3005'"))
                     .toString());
        QVERIFY(!slipRows[0].value(5).toString().isEmpty());
        QCOMPARE(slipRows[0].value(6).toString(), QStringLiteral("W1003"));
        QCOMPARE(parameters.mid(2, 5), (QStringList{"DELA CRUZ, MARIA SANTOS", "PA3005", "CASH", "PA", "ORIGINAL COPY"}));
        QCOMPARE(rowsOf(db(), "SELECT ItemID, PrintJob FROM CLINICAL_AREA..tbPulmoChargeSlip"),
                 (QList<QStringList>{{"XX999", "OTHER-JOB"}}));
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks = ?",
                       {"Save/Print Assessment for Patient: CORPUZ( PA3005 ) "}),
                 1);
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM BILLING..tbCashAssessment WHERE refnum = 'PA3005'"), 1);
    }

    // The database gone during Save: one message with the engine's words under it, nothing saved, the
    // window open with what was typed.
    void closedConnectionDuringSave() {
        auto other = m_fixture->openAnother();
        forms::test::ScriptedResponder answers;
        bool open = false;
        QString name;
        QList<AssessmentLine> lines;
        withAssessment([&](frmAssessment& w) {
            walkInWithDoctor(w, QStringLiteral("CORPUZ"), QStringLiteral("D101"));
            typeLine(QStringLiteral("PA"), QStringLiteral("PA001"));
            answers.clear();
            session().SharedConnection->close();
            QTest::mouseClick(button(&w, "cmdSave"), Qt::LeftButton);
            open = w.isVisible();
            name = box(&w, "txtSname")->text();
            lines = w.lines();
            answers.answer(forms::Answer::Yes);
        });
        QVERIFY(open);
        QCOMPARE(answers.prompts().size(), 2); // the failure, then the closing question
        QVERIFY(answers.prompts()[0].text.contains(QStringLiteral("closed")));
        QVERIFY(!answers.prompts()[0].details.isEmpty());
        QCOMPARE(name, QStringLiteral("CORPUZ"));
        QCOMPARE(lines.value(0)[Code], QStringLiteral("PA001"));
        QCOMPARE(savedLines(*other), 5);
        QCOMPARE(counter(*other), 3005);
    }

    // Closing with a last name asks first: No keeps the window and the entry, Yes closes it.
    void closingAsksWithALastName() {
        forms::test::ScriptedResponder answers;
        bool keptAfterNo = false;
        bool closedAfterYes = false;
        withAssessment([&](frmAssessment& w) {
            QTest::keyClicks(box(&w, "txtSname"), QStringLiteral("reyes"));
            QCOMPARE(box(&w, "txtSname")->text(), QStringLiteral("REYES"));
            QVERIFY(child<QWidget>(&w, "fraExams")->isEnabled());
            answers.answer(forms::Answer::No);
            QTest::mouseClick(button(&w, "cmdClose"), Qt::LeftButton);
            keptAfterNo = w.isVisible();
            answers.answer(forms::Answer::Yes);
            QTest::mouseClick(button(&w, "cmdClose"), Qt::LeftButton);
            closedAfterYes = !w.isVisible();
        });
        QVERIFY(keptAfterNo);
        QVERIFY(closedAfterYes);
        QCOMPARE(answers.texts(), (QStringList{"Abandon current entry?", "Abandon current entry?"}));
        QCOMPARE(answers.prompts()[0].icon, forms::Icon::Question);
    }

    // The requesting doctor: "..." picks from the doctors' list (last name, comma, first and middle name); a
    // code typed over it takes the found doctor's name away, and a code not on file finds no other; the code
    // 0 opens the name box for a doctor outside the list, and Enter there goes on to the grid.
    void requestingDoctor() {
        forms::test::ScriptedResponder answers;
        QString picked, pickedCode, afterUnknown, unknownCode, typed;
        bool nameClosedBefore = false, nameOpened = false, nameFocused = false, inGrid = false;
        withAssessment([&](frmAssessment& w) {
            walkInWithDoctor(w, QStringLiteral("CORPUZ"), QString());
            QLineEdit* name = box(&w, "txtDoctor");
            QLineEdit* code = box(&w, "txtDoctorID");
            nameClosedBefore = !name->isEnabled();
            forms::test::whenModalShown([](QWidget* list) {
                QLineEdit* search = child<QLineEdit>(list, "txtSearch");
                QTest::keyClicks(search, QStringLiteral("villanueva"));
                QTest::keyClick(search, Qt::Key_Return);
            });
            QTest::mouseClick(button(&w, "cmdDoctor"), Qt::LeftButton);
            picked = name->text();
            pickedCode = code->text();
            // The keyboard is back in the assessment once the list has closed.
            QVERIFY(QTest::qWaitForWindowActive(&w, forms::test::windowWaitMs()));

            code->setFocus();
            code->selectAll();
            QTest::keyClicks(code, QStringLiteral("ZZ9"));
            QTest::keyClick(code, Qt::Key_Return);
            afterUnknown = name->text();
            unknownCode = code->text();

            code->selectAll();
            QTest::keyClicks(code, QStringLiteral("0"));
            QTest::keyClick(code, Qt::Key_Return);
            nameOpened = name->isEnabled();
            nameFocused = QApplication::focusWidget() == name;
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("DR. OUTSIDE"));
            QTest::keyClick(name, Qt::Key_Return);
            typed = name->text();
            inGrid = QApplication::focusWidget() == box(&w, "txtEntry");
            answers.answer(forms::Answer::Yes); // the closing question
        });
        QVERIFY(nameClosedBefore);
        QCOMPARE(picked, QStringLiteral("DR. VILLANUEVA,CORAZON DIZON"));
        QCOMPARE(pickedCode, QStringLiteral("D102"));
        QCOMPARE(afterUnknown, QString());
        QCOMPARE(unknownCode, QStringLiteral("ZZ9"));
        QVERIFY(nameOpened);
        QVERIFY(nameFocused);
        QCOMPARE(typed, QStringLiteral("DR. OUTSIDE"));
        QVERIFY(inGrid);
    }

    // A department typed in part, or a medicine named rather than coded, is chosen from a list, and the
    // keyboard carries on in the grid with what follows.
    void pickedFromAList_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("department in part") << QStringList{} << "P" << QStringList{"PA001", "", ""}
                                            << QStringList{"PA", "PA001", "1"};
        QTest::newRow("medicine by name") << QStringList{"PH"} << "COMBIVENT" << QStringList{"", "2"}
                                          << QStringList{"PH", "10002", "2"};
    }
    void pickedFromAList() {
        QFETCH(QStringList, before);
        QFETCH(QString, named);
        QFETCH(QStringList, after);
        QFETCH(QStringList, expected);
        forms::test::ScriptedResponder answers;
        AssessmentLine line;
        bool active = false;
        withAssessment([&](frmAssessment& w) {
            walkInWithDoctor(w, QStringLiteral("CORPUZ"), QStringLiteral("D101"));
            for (const QString& text : before)
                typeEnter(text);
            // The revenue codes' list is answered with PA; the drug list takes its first match.
            forms::test::whenModalShown([](QWidget* list) {
                auto* codes = list->findChild<QTableWidget*>(QStringLiteral("grdDispWindow"));
                if (!codes) {
                    QTest::keyClick(child<QLineEdit>(list, "txtSearch"), Qt::Key_Return);
                    return;
                }
                for (int r = 0; r < codes->rowCount(); ++r) {
                    for (int c = 0; c < codes->columnCount(); ++c) {
                        if (codes->item(r, c) && codes->item(r, c)->text() == u"PA")
                            codes->setCurrentCell(r, c);
                    }
                }
                QTest::mouseClick(child<QPushButton>(list, "cmdSelect"), Qt::LeftButton);
            });
            typeEnter(named);
            active = QTest::qWaitForWindowActive(&w, forms::test::windowWaitMs());
            if (!active)
                return;
            for (const QString& text : after)
                typeEnter(text);
            line = lineAt(w, 1);
            answers.answer(forms::Answer::Yes); // the closing question
        });
        QVERIFY(active);
        QCOMPARE((QStringList{line[Department], line[Code], line[Quantity]}), expected);
        QCOMPARE(line[Amount], money::plain(line[Quantity].toDouble() * line[Price].toDouble()));
    }

    // Up and Down move the editor a row in its column, neither above the first line nor below the last
    // (Down there adds no row).
    void arrowKeys() {
        forms::test::ScriptedResponder answers;
        QList<QPair<int, int>> cells;
        int rows = -1, rowsAfter = -1;
        withAssessment([&](frmAssessment& w) {
            walkInWithDoctor(w, QStringLiteral("CORPUZ"), QStringLiteral("D101"));
            typeLine(QStringLiteral("PA"), QStringLiteral("PA001"));
            typeLine(QStringLiteral("PA"), QStringLiteral("PA003"));
            typeEnter(QStringLiteral("PA")); // the third line, on its code
            rows = w.grid()->Rows();
            const auto press = [&](Qt::Key key) {
                QTest::keyClick(QApplication::focusWidget(), key);
                cells << qMakePair(w.grid()->Row(), w.grid()->Col());
            };
            press(Qt::Key_Up);
            press(Qt::Key_Up);
            press(Qt::Key_Up);
            press(Qt::Key_Down);
            press(Qt::Key_Down);
            press(Qt::Key_Down);
            rowsAfter = w.grid()->Rows();
            answers.answer(forms::Answer::Yes); // the closing question
        });
        const QList<QPair<int, int>> expected{{2, Code}, {1, Code}, {1, Code}, {2, Code}, {3, Code}, {3, Code}};
        QCOMPARE(cells, expected);
        QCOMPARE(rowsAfter, rows);
    }

    // The mark-up box, offered only where mark-ups are allowed, opens the list of mark-ups; a click raises
    // the lines by its percent and closes the list; unticked, the exams go back to quantity x price.
    void markupList_data() {
        QTest::addColumn<bool>("allowed");
        QTest::newRow("allowed") << true;
        QTest::newRow("not allowed") << false;
    }
    void markupList() {
        QFETCH(bool, allowed);
        settingsForWriting().IsAllowMarkup = allowed;
        forms::test::ScriptedResponder answers;
        bool offered = false, listShown = false, listClosed = false;
        int marks = -1;
        QString raised, restored, total;
        withAssessment([&](frmAssessment& w) {
            walkInWithDoctor(w, QStringLiteral("CORPUZ"), QStringLiteral("D101"));
            typeLine(QStringLiteral("PA"), QStringLiteral("PA001"), QStringLiteral("2"));
            auto* fee = child<QCheckBox>(&w, "chkStatFee");
            offered = fee->isVisible();
            if (!offered)
                return;
            QTest::mouseClick(fee, Qt::LeftButton);
            listShown = child<QWidget>(&w, "pctMarkup")->isVisible();
            auto* list = child<QTableView>(&w, "grdMarkup");
            marks = list->model()->rowCount();
            for (int r = 0; r < marks; ++r) {
                if (list->model()->index(r, 1).data().toDouble() == 10.0) {
                    const QModelIndex cell = list->model()->index(r, 2);
                    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cell).center());
                }
            }
            raised = lineAt(w, 1)[Amount];
            total = box(&w, "txtGross")->text();
            listClosed = !child<QWidget>(&w, "pctMarkup")->isVisible();
            QTest::mouseClick(fee, Qt::LeftButton);
            restored = lineAt(w, 1)[Amount];
            answers.answer(forms::Answer::Yes); // the closing question
        });
        QCOMPARE(offered, allowed);
        if (!allowed)
            return;
        QVERIFY(listShown);
        QCOMPARE(marks, 3);
        QCOMPARE(raised, QStringLiteral("3190.00"));
        QCOMPARE(total, QStringLiteral("3,190.00"));
        QVERIFY(listClosed);
        QCOMPARE(restored, QStringLiteral("2900.00"));
    }

    // The type editor: S makes an exam STAT and R routine again, neither touching its price, where the
    // surcharge boxes are not in use. Where they are, the Stat box makes a line STAT (and raises it by its
    // surcharge): the editor takes the type the box gives and refuses the other in words. Entering an empty
    // quantity proposes 1; letters never reach the quantity.
    void typeEditorAndQuantity_data() {
        QTest::addColumn<bool>("boxes");        // the surcharge boxes in use (IsMarkup)
        QTest::addColumn<bool>("stat");         // Stat ticked before the line is typed
        QTest::addColumn<QStringList>("types"); // the line's type after S, then after R
        QTest::addColumn<QStringList>("said");
        QTest::newRow("without the boxes") << false << false << QStringList{"STAT", "ROUTINE"} << QStringList{};
        QTest::newRow("Stat unticked") << true << false << QStringList{"", "ROUTINE"}
                                       << QStringList{"A STAT line carries the Stat surcharge: tick Stat to make the "
                                                      "lines STAT."};
        QTest::newRow("Stat ticked") << true << true << QStringList{"STAT", "STAT"}
                                     << QStringList{"While Stat is ticked every line is STAT and carries its "
                                                    "surcharge: untick Stat to make the lines ROUTINE."};
    }
    void typeEditorAndQuantity() {
        QFETCH(bool, boxes);
        QFETCH(bool, stat);
        QFETCH(QStringList, types);
        QFETCH(QStringList, said);
        settingsForWriting().IsMarkup = boxes;
        forms::test::ScriptedResponder answers;
        AssessmentLine afterStat, afterRoutine;
        QString proposed, typedLetters;
        QStringList saidByTheEditor;
        withAssessment([&](frmAssessment& w) {
            walkInWithDoctor(w, QStringLiteral("CORPUZ"), QStringLiteral("D101"));
            if (stat) {
                QTest::mouseClick(child<QCheckBox>(&w, "chkStat"), Qt::LeftButton);
                clickCell(w, 1, Department);
            }
            typeEnter(QStringLiteral("PA"));
            typeEnter(QStringLiteral("PA001"));
            QComboBox* type = child<QComboBox>(&w, "cboEntry");
            QCOMPARE(QApplication::focusWidget(), type);
            answers.clear();
            QTest::keyClick(type, Qt::Key_S);
            afterStat = lineAt(w, 1);
            QTest::keyClick(type, Qt::Key_R);
            afterRoutine = lineAt(w, 1);
            saidByTheEditor = answers.texts();
            enter();
            proposed = box(&w, "txtEntry")->text();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x-"));
            typedLetters = lineAt(w, 1)[Quantity];
            answers.answer(forms::Answer::Yes);
        });
        QCOMPARE((QStringList{afterStat[Type], afterRoutine[Type]}), types);
        QCOMPARE(saidByTheEditor, said);
        QCOMPARE(afterStat[Price], QStringLiteral("1450.00"));
        QCOMPARE(afterRoutine[Price], QStringLiteral("1450.00"));
        QCOMPARE(afterRoutine[RoutinePrice], QStringLiteral("1450.00"));
        QCOMPARE(proposed, QStringLiteral("1"));
        QCOMPARE(typedLetters, QStringLiteral("-"));
    }

    // On a holiday an exam is raised by the holiday rate (25 percent in the demo) and the greeting shows; the
    // routine price stays the exam's.
    void holidayRate() {
        session().IsHolidayToday = true;
        // The day's holiday state, as the main window read it for today.
        modMain::HolidayStateDay() = Clock::today();
        session().HolidayGreeting = QStringLiteral("Merry Christmas!");
        forms::test::ScriptedResponder answers;
        AssessmentLine line;
        QString banner;
        withAssessment([&](frmAssessment& w) {
            walkInWithDoctor(w, QStringLiteral("CORPUZ"), QStringLiteral("D101"));
            typeEnter(QStringLiteral("PA"));
            typeEnter(QStringLiteral("PA001"));
            line = lineAt(w, 1);
            QLabel* greeting = child<QLabel>(&w, "lblHoliday");
            QTRY_VERIFY_WITH_TIMEOUT(!greeting->text().isEmpty(), forms::test::windowWaitMs());
            banner = greeting->text();
            answers.answer(forms::Answer::Yes);
        });
        QCOMPARE(line[Price], QStringLiteral("1812.50"));
        QCOMPARE(line[Amount], QStringLiteral("1812.50"));
        QCOMPARE(line[Type], QStringLiteral("ROUTINE"));
        QCOMPARE(line[RoutinePrice], QStringLiteral("1450.00"));
        QVERIFY(QStringLiteral("Merry Christmas!").startsWith(banner));
        QVERIFY(!banner.isEmpty());
    }

    // An exam already on another line is refused twice over and its code cell emptied.
    void examTwiceIsRefused() {
        forms::test::ScriptedResponder answers;
        AssessmentLine second;
        withAssessment([&](frmAssessment& w) {
            walkInWithDoctor(w, QStringLiteral("CORPUZ"), QStringLiteral("D101"));
            typeLine(QStringLiteral("PA"), QStringLiteral("PA001"));
            answers.clear();
            typeEnter(QStringLiteral("PA"));
            typeEnter(QStringLiteral("PA001"));
            second = lineAt(w, 2);
            answers.answer(forms::Answer::Yes);
            answers.answer(forms::Answer::Yes);
            answers.answer(forms::Answer::Yes);
        });
        QCOMPARE(answers.texts().mid(0, 2), (QStringList{"Exam already selected.", "Invalid Code."}));
        QCOMPARE(answers.prompts()[0].title, QStringLiteral("Assessment"));
        QCOMPARE(second[Code], QString());
        QCOMPARE(second[RoutinePrice], QStringLiteral("1450.00"));
    }

    // An amount typed by hand (an open-amount exam, a doctor's fee) is the line's own amount: a surcharge box
    // raises it by its percent, the mark-up an exam's by the percent picked and a doctor's fee by 30 percent;
    // unticking gives back exactly what was typed, and a click on a fee's Type changes nothing of it. Read
    // back from the saved lines.
    void adjustersOnTypedAmounts_data() {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("open amount, Stat") << "PA" << "PA007" << "1000" << QStringList{"stat"}
                                           << QStringList{"PA007", "1", "1300", "Y"};
        QTest::newRow("open amount, Stat unticked") << "PA" << "PA007" << "1000" << QStringList{"stat", "stat"}
                                                    << QStringList{"PA007", "1", "1000", "N"};
        QTest::newRow("open amount, Holiday") << "PA" << "PA007" << "1000" << QStringList{"holiday"}
                                              << QStringList{"PA007", "1", "1300", "N"};
        QTest::newRow("open amount, mark-up") << "PA" << "PA010" << "1000" << QStringList{"markup"}
                                              << QStringList{"PA010", "1", "1100", "N"};
        QTest::newRow("open amount, mark-up unticked") << "PA" << "PA010" << "1000" << QStringList{"markup", "fee box"}
                                                       << QStringList{"PA010", "1", "1000", "N"};
        QTest::newRow("fee, mark-up") << "MD" << "D102" << "500" << QStringList{"markup"}
                                      << QStringList{"D102", "NULL", "650", "N"};
        QTest::newRow("fee, Stat") << "MD" << "D102" << "500" << QStringList{"stat"}
                                   << QStringList{"D102", "NULL", "650", "Y"};
        QTest::newRow("fee, Holiday") << "MD" << "D102" << "500" << QStringList{"holiday"}
                                      << QStringList{"D102", "NULL", "650", "N"};
        QTest::newRow("fee, Stat and Holiday") << "MD" << "D102" << "500" << QStringList{"stat", "holiday"}
                                               << QStringList{"D102", "NULL", "750", "Y"};
        QTest::newRow("fee, Stat unticked") << "MD" << "D102" << "500" << QStringList{"stat", "stat"}
                                            << QStringList{"D102", "NULL", "500", "N"};
        QTest::newRow("fee, mark-up unticked") << "MD" << "D102" << "500" << QStringList{"markup", "fee box"}
                                               << QStringList{"D102", "NULL", "500", "N"};
        QTest::newRow("fee, its Type clicked, mark-up") << "MD" << "D102" << "500" << QStringList{"type", "markup"}
                                                        << QStringList{"D102", "NULL", "650", "N"};
        QTest::newRow("fee, its Type clicked, Stat") << "MD" << "D102" << "500" << QStringList{"type", "stat"}
                                                     << QStringList{"D102", "NULL", "650", "Y"};
    }
    void adjustersOnTypedAmounts() {
        QFETCH(QString, dept);
        QFETCH(QString, code);
        QFETCH(QString, typed);
        QFETCH(QStringList, actions);
        QFETCH(QStringList, stored);
        settingsForWriting().IsAllowMarkup = true;
        forms::test::ScriptedResponder answers;
        bool closed = false;
        withAssessment([&](frmAssessment& w) {
            walkInWithDoctor(w, QStringLiteral("CORPUZ"), QStringLiteral("D101"));
            typeTypedLine(dept, code, typed);
            for (const QString& action : actions) {
                if (action == u"stat")
                    QTest::mouseClick(child<QCheckBox>(&w, "chkStat"), Qt::LeftButton);
                else if (action == u"holiday")
                    QTest::mouseClick(child<QCheckBox>(&w, "chkHoliday"), Qt::LeftButton);
                else if (action == u"markup")
                    pickMarkup(w, 10);
                else if (action == u"fee box")
                    QTest::mouseClick(child<QCheckBox>(&w, "chkStatFee"), Qt::LeftButton);
                else if (action == u"type")
                    clickCell(w, 1, Type);
            }
            // The surcharge boxes' timer has had its say.
            QVERIFY(surchargeTimerTicked(w));
            answers.clear();
            QTest::mouseClick(button(&w, "cmdSave"), Qt::LeftButton);
            closed = !w.isVisible();
            answers.answer(forms::Answer::Yes); // the closing question, should the save be refused
        });
        QCOMPARE(answers.texts().value(0), kSaved);
        QVERIFY(closed);
        QCOMPARE(storedLines(db()), QList<QStringList>{stored});
    }

    // A doctor's fee typed with a decimal comma is refused in its cell with the amount's words, and nothing
    // is saved; a fee grouped by thousands is saved at its value. Read back on both engines.
    void feeTypedWithCommas_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::newRow("decimal comma") << "1000,75" << "";
        QTest::newRow("commas between digits") << "1,0,0" << "";
        QTest::newRow("grouped thousands") << "1,000.75" << "1000.75";
    }
    void feeTypedWithCommas() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        forms::test::ScriptedResponder answers;
        QStringList atEntry;
        withAssessment([&](frmAssessment& w) {
            walkInWithDoctor(w, QStringLiteral("CORPUZ"), QStringLiteral("D101"));
            answers.clear();
            typeTypedLine(QStringLiteral("MD"), QStringLiteral("D102"), typed);
            atEntry = answers.texts();
            QTest::mouseClick(button(&w, "cmdSave"), Qt::LeftButton);
            answers.answer(forms::Answer::Yes); // the closing question, should the save be refused
            if (w.isVisible())
                QTest::mouseClick(button(&w, "cmdClose"), Qt::LeftButton);
        });
        if (stored.isEmpty()) {
            QCOMPARE(atEntry, QStringList{*charging::amountProblem(typed)});
            QVERIFY(storedLines(db()).isEmpty());
            return;
        }
        QVERIFY(atEntry.isEmpty());
        QCOMPARE(storedLines(db()), (QList<QStringList>{{"D102", "NULL", stored, "N"}}));
    }

    // A line whose code (or department) changes is priced afresh: a new code's price times the line's
    // quantity; a code the look-up does not find leaves the line without a name, price or amount, and Save
    // refuses the line, naming its code, before anything is written.
    void recodedOrUnknown_data() {
        QTest::addColumn<bool>("holiday");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("retyped");
        QTest::addColumn<QStringList>("line"); // Code, Particular, Price, Amount after the change
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QList<QStringList>>("stored");
        QTest::newRow("re-coded") << false << "PA003" << "2" << int(Code) << "PA004"
                                  << QStringList{"PA004", "PEAK FLOW MEASUREMENT", "350.00", "700.00"}
                                  << QStringList{kSaved} << QList<QStringList>{{"PA004", "2", "700", "N"}};
        QTest::newRow("unknown code") << false << "PA001" << "1" << int(Code) << "ZZ999"
                                      << QStringList{"ZZ999", "", "", ""}
                                      << QStringList{"Invalid Code.",
                                                     "Item Code ZZ999 was not found. Please check your entry."}
                                      << QList<QStringList>{};
        QTest::newRow("unknown code on a holiday") << true << "PA001" << "1" << int(Code) << "ZZ999"
                                                   << QStringList{"ZZ999", "", "", ""}
                                                   << QStringList{"Invalid Code.", "Item Code ZZ999 was not found. "
                                                                                   "Please check your entry."}
                                                   << QList<QStringList>{};
        QTest::newRow("department changed") << false << "PA001" << "1" << int(Department) << "PH"
                                            << QStringList{"PA001", "PULMO MEDICINES", "", ""}
                                            << QStringList{"Item Code PA001 was not found. Please check your entry."}
                                            << QList<QStringList>{};
    }
    void recodedOrUnknown() {
        QFETCH(bool, holiday);
        QFETCH(QString, first);
        QFETCH(QString, quantity);
        QFETCH(int, col);
        QFETCH(QString, retyped);
        QFETCH(QStringList, line);
        QFETCH(QStringList, messages);
        QFETCH(QList<QStringList>, stored);
        session().IsHolidayToday = holiday;
        // The day's holiday state, as the main window read it for today.
        modMain::HolidayStateDay() = Clock::today();
        session().HolidayGreeting = QStringLiteral("Happy Holidays!");
        forms::test::ScriptedResponder answers;
        AssessmentLine changed;
        withAssessment([&](frmAssessment& w) {
            walkInWithDoctor(w, QStringLiteral("CORPUZ"), QStringLiteral("D101"));
            typeLine(QStringLiteral("PA"), first, quantity);
            answers.clear();
            clickCell(w, 1, col);
            typeEnter(retyped);
            changed = lineAt(w, 1);
            QTest::mouseClick(button(&w, "cmdSave"), Qt::LeftButton);
            answers.answer(forms::Answer::Yes); // the closing question after a refusal
        });
        QCOMPARE((QStringList{changed[Code], changed[Particular], changed[Price], changed[Amount]}), line);
        QCOMPARE(answers.texts().mid(0, messages.size()), messages);
        QCOMPARE(storedLines(db()), stored);
        if (stored.isEmpty())
            QCOMPARE(counter(db()), 3005);
    }

    // Entering a cell proposes, it does not change the line: a quantity of 3 stays 3, a STAT line stays STAT,
    // a doctor's fee keeps its fee, and the amount of a priced exam takes no typing (even after a fee line
    // opened the Amount column). What is saved agrees with itself.
    void enteringACellChangesNothing_data() {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<QStringList>>("stored");
        QTest::newRow("a quantity of 3") << QStringList{"PA001 3"} << 1 << int(Quantity) << ""
                                         << QList<QStringList>{{"PA001", "3", "4350", "N"}};
        QTest::newRow("the type of a STAT line") << QStringList{"PA001 2", "stat"} << 1 << int(Type) << ""
                                                 << QList<QStringList>{{"PA001", "2", "3770", "Y"}};
        QTest::newRow("the type of a fee") << QStringList{"MD D102 500"} << 1 << int(Type) << ""
                                           << QList<QStringList>{{"D102", "NULL", "500", "N"}};
        QTest::newRow("the amount of a priced exam, a fee below")
            << QStringList{"PA001 2", "MD D102 500"} << 1 << int(Amount) << "9"
            << QList<QStringList>{{"PA001", "2", "2900", "N"}, {"D102", "NULL", "500", "N"}};
    }
    void enteringACellChangesNothing() {
        QFETCH(QStringList, setup);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QList<QStringList>, stored);
        forms::test::ScriptedResponder answers;
        withAssessment([&](frmAssessment& w) {
            walkInWithDoctor(w, QStringLiteral("CORPUZ"), QStringLiteral("D101"));
            for (const QString& step : setup) {
                const QStringList parts = step.split(u' ');
                if (parts[0] == u"stat")
                    QTest::mouseClick(child<QCheckBox>(&w, "chkStat"), Qt::LeftButton);
                else if (parts[0] == u"MD")
                    typeTypedLine(parts[0], parts[1], parts[2]);
                else
                    typeLine(QStringLiteral("PA"), parts[0], parts[1]);
            }
            clickCell(w, row, col);
            if (!typed.isEmpty())
                QTest::keyClicks(QApplication::focusWidget(), typed);
            QVERIFY(surchargeTimerTicked(w));
            answers.clear();
            QTest::mouseClick(button(&w, "cmdSave"), Qt::LeftButton);
            answers.answer(forms::Answer::Yes);
        });
        QCOMPARE(answers.texts().value(0), kSaved);
        QCOMPARE(storedLines(db()), stored);
    }

    // The surcharge boxes: Stat raises every line that has an amount by 30 percent (and marks it STAT), a
    // doctor's fee typed into its amount too; with both boxes the lines are raised by 50.
    void surchargeBoxes() {
        forms::test::ScriptedResponder answers;
        AssessmentLine statExam, statFee, bothExam;
        withAssessment([&](frmAssessment& w) {
            walkInWithDoctor(w, QStringLiteral("CORPUZ"), QStringLiteral("D101"));
            typeLine(QStringLiteral("PA"), QStringLiteral("PA001"), QStringLiteral("2"));
            typeEnter(QStringLiteral("MD"));
            typeEnter(QStringLiteral("D102"));
            typeEnter(QStringLiteral("500"));
            QTest::mouseClick(child<QCheckBox>(&w, "chkStat"), Qt::LeftButton);
            statExam = lineAt(w, 1);
            statFee = lineAt(w, 2);
            QTest::mouseClick(child<QCheckBox>(&w, "chkHoliday"), Qt::LeftButton);
            QVERIFY(surchargeTimerTicked(w));
            bothExam = lineAt(w, 1);
            answers.answer(forms::Answer::Yes);
        });
        QCOMPARE(statExam[Amount], QStringLiteral("3770.00"));
        QCOMPARE(statExam[Type], QStringLiteral("STAT"));
        QCOMPARE(statFee[Amount], QStringLiteral("650.00"));
        QCOMPARE(statFee[Type], QStringLiteral("STAT"));
        QCOMPARE(bothExam[Amount], QStringLiteral("4350.00"));
    }

    // The boxes and the mark-up on an exam (1 x 1,450.00), a doctor's fee (500.00) and a medicine (2 x
    // 32.00): the boxes raise every line by 30 percent (50 with both), the mark-up every line by the percent
    // picked but the fee, which it raises by 30; both kinds of raise stand together, whatever the boxes' timer
    // does meanwhile. What the grid shows is what the assessment keeps.
    void raisesOfEveryLine_data() {
        QTest::addColumn<QStringList>("raises");
        QTest::addColumn<QStringList>("amounts"); // exam, fee, medicine
        QTest::addColumn<QString>("stat");
        QTest::newRow("Stat") << QStringList{"stat"} << QStringList{"1885", "650", "83.2"} << "Y";
        QTest::newRow("Holiday") << QStringList{"holiday"} << QStringList{"1885", "650", "83.2"} << "N";
        QTest::newRow("both") << QStringList{"stat", "holiday"} << QStringList{"2175", "750", "96"} << "Y";
        QTest::newRow("mark-up") << QStringList{"markup"} << QStringList{"1595", "650", "70.4"} << "N";
        QTest::newRow("Stat and mark-up") << QStringList{"stat", "markup"} << QStringList{"2073.5", "845", "91.52"}
                                          << "Y";
        QTest::newRow("mark-up and both") << QStringList{"markup", "stat", "holiday"}
                                          << QStringList{"2392.5", "975", "105.6"} << "Y";
    }
    void raisesOfEveryLine() {
        QFETCH(QStringList, raises);
        QFETCH(QStringList, amounts);
        QFETCH(QString, stat);
        settingsForWriting().IsAllowMarkup = true;
        forms::test::ScriptedResponder answers;
        QStringList shown;
        withAssessment([&](frmAssessment& w) {
            walkInWithDoctor(w, QStringLiteral("CORPUZ"), QStringLiteral("D101"));
            typeLine(QStringLiteral("PA"), QStringLiteral("PA001"), QStringLiteral("1"));
            typeTypedLine(QStringLiteral("MD"), QStringLiteral("D102"), QStringLiteral("500"));
            typeLine(QStringLiteral("PH"), QStringLiteral("10001"), QStringLiteral("2"));
            for (const QString& raise : raises) {
                if (raise == u"markup")
                    pickMarkup(w, 10);
                else
                    QTest::mouseClick(child<QCheckBox>(&w, raise == u"stat" ? "chkStat" : "chkHoliday"),
                                      Qt::LeftButton);
            }
            w.Timer3_Timer(); // a second on the window
            for (int row = 1; row <= 3; ++row)
                shown << QString::number(money::parse(lineAt(w, row)[Amount]));
            answers.clear();
            QTest::mouseClick(button(&w, "cmdSave"), Qt::LeftButton);
            answers.answer(forms::Answer::Yes); // the closing question, should the save be refused
        });
        QCOMPARE(answers.texts().value(0), kSaved);
        QCOMPARE(shown, amounts);
        QCOMPARE(storedLines(db()), (QList<QStringList>{{"PA001", "1", amounts[0], stat},
                                                        {"D102", "NULL", amounts[1], stat},
                                                        {"10001", "2", amounts[2], stat}}));
    }

    // A patient is found, a line entered, then another last name typed over the found one without a
    // search (no Enter): Save stores the lines under the found patient's numbers, so the name stored with
    // them must be that patient's, not the text typed afterwards.
    void lastNameTypedOverTheFoundPatient_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("hospNum");
        QTest::newRow("walk-in") << "optType_0" << "CORPUZ" << "W1003";
        QTest::newRow("out-patient") << "optType_1" << "MARQUEZ" << "100117";
    }
    void lastNameTypedOverTheFoundPatient() {
        QFETCH(QString, option);
        QFETCH(QString, found);
        QFETCH(QString, hospNum);
        forms::test::ScriptedResponder answers;
        QString foundHospNum;
        withAssessment([&](frmAssessment& w) {
            QVERIFY(QTest::qWaitForWindowActive(&w, forms::test::windowWaitMs()));
            child<QRadioButton>(&w, option.toLatin1().constData())->setChecked(true);
            QLineEdit* name = box(&w, "txtSname");
            name->setFocus();
            QTest::keyClicks(name, found);
            QTest::keyClick(name, Qt::Key_Return);
            foundHospNum = box(&w, "txtHospNum")->text();
            QLineEdit* code = box(&w, "txtDoctorID");
            code->setFocus();
            QTest::keyClicks(code, QStringLiteral("D101"));
            QTest::keyClick(code, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), box(&w, "txtEntry"));
            typeLine(QStringLiteral("PA"), QStringLiteral("PA001"));
            // Another name typed over the found one, no search made.
            name->setFocus();
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("reyes"));
            answers.clear();
            QTest::mouseClick(button(&w, "cmdSave"), Qt::LeftButton);
            answers.answer(forms::Answer::Yes);
        });
        QCOMPARE(foundHospNum, hospNum);
        const QList<QStringList> stored =
            rowsOf(db(), "SELECT HospNum, PatientName FROM BILLING..tbCashAssessment WHERE refnum = 'PA3005'");
        for (const QStringList& row : stored) {
            QCOMPARE(row.value(0), hospNum);
            QVERIFY2(row.value(1).startsWith(found + u','), qPrintable(row.value(1)));
        }
        const QList<QStringList> audited = rowsOf(
            db(), "SELECT Remarks FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks LIKE ?", {"%PA3005%"});
        for (const QStringList& row : audited)
            QVERIFY2(row.value(0).contains(QStringLiteral(": ") + found + u'('), qPrintable(row.value(0)));
    }

    // A last name typed over the found patient's is a patient not found yet: the found patient's names and
    // numbers go and Save and Print wait; a search that finds the patient again gives them back, and the
    // save stores that patient whole.
    void lastNameTypedOverThenSearchedAgain_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("hospNum");
        QTest::addColumn<QString>("idNum");
        QTest::newRow("walk-in") << "optType_0"
                                 << "CORPUZ"
                                 << "W1003"
                                 << "CASH";
        QTest::newRow("out-patient") << "optType_1"
                                     << "MARQUEZ"
                                     << "100117"
                                     << "310203B";
    }
    void lastNameTypedOverThenSearchedAgain() {
        QFETCH(QString, option);
        QFETCH(QString, found);
        QFETCH(QString, hospNum);
        QFETCH(QString, idNum);
        forms::test::ScriptedResponder answers;
        QStringList edited;
        bool saveWaits = false, printWaits = false, saveBack = false;
        withAssessment([&](frmAssessment& w) {
            QVERIFY(QTest::qWaitForWindowActive(&w, forms::test::windowWaitMs()));
            child<QRadioButton>(&w, option.toLatin1().constData())->setChecked(true);
            QLineEdit* name = box(&w, "txtSname");
            name->setFocus();
            QTest::keyClicks(name, found);
            QTest::keyClick(name, Qt::Key_Return);
            QLineEdit* code = box(&w, "txtDoctorID");
            code->setFocus();
            QTest::keyClicks(code, QStringLiteral("D101"));
            QTest::keyClick(code, Qt::Key_Return);
            typeLine(QStringLiteral("PA"), QStringLiteral("PA001"));
            name->setFocus();
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("reyes"));
            for (const char* other : {"txtFname", "txtMname", "txtHospNum", "txtIdNum", "txtRoomClassID"})
                edited << box(&w, other)->text();
            saveWaits = !button(&w, "cmdSave")->isEnabled();
            printWaits = !button(&w, "cmdPrint")->isEnabled();
            name->selectAll();
            QTest::keyClicks(name, found);
            QTest::keyClick(name, Qt::Key_Return);
            saveBack = button(&w, "cmdSave")->isEnabled();
            // The out-patient search empties the doctor boxes: the doctor is named again.
            code->setFocus();
            code->selectAll();
            QTest::keyClicks(code, QStringLiteral("D101"));
            QTest::keyClick(code, Qt::Key_Return);
            answers.clear();
            QTest::mouseClick(button(&w, "cmdSave"), Qt::LeftButton);
            answers.answer(forms::Answer::Yes);
        });
        QCOMPARE(edited, QStringList(5, QString()));
        QVERIFY(saveWaits);
        QVERIFY(printWaits);
        QVERIFY(saveBack);
        QCOMPARE(answers.texts().value(0), kSaved);
        const QList<QStringList> stored = rowsOf(
            db(), "SELECT HospNum, IdNum, PatientName, ItemID FROM BILLING..tbCashAssessment WHERE refnum = 'PA3005'");
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0].value(0), hospNum);
        QCOMPARE(stored[0].value(1), idNum);
        QVERIFY2(stored[0].value(2).startsWith(found + QStringLiteral(", ")), qPrintable(stored[0].value(2)));
        QCOMPARE(stored[0].value(3), QStringLiteral("PA001"));
    }

    // The requesting doctor found by code (D102, DR. VILLANUEVA), a line entered, then the code box typed
    // over: with another doctor's code and no Enter, or with a code not on file and Enter (which leaves both
    // boxes as they are). Save must not store one doctor's code with another doctor's name.
    void doctorCodeTypedOverTheFoundDoctor_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("withEnter");
        QTest::newRow("another doctor's code, no Enter") << "D101" << false;
        QTest::newRow("a code not on file, Enter") << "ZZ9" << true;
    }
    void doctorCodeTypedOverTheFoundDoctor() {
        QFETCH(QString, code);
        QFETCH(bool, withEnter);
        forms::test::ScriptedResponder answers;
        QString foundName;
        withAssessment([&](frmAssessment& w) {
            walkInWithDoctor(w, QStringLiteral("CORPUZ"), QStringLiteral("D102"));
            foundName = box(&w, "txtDoctor")->text();
            typeLine(QStringLiteral("PA"), QStringLiteral("PA001"));
            QLineEdit* doctorCode = box(&w, "txtDoctorID");
            doctorCode->setFocus();
            doctorCode->selectAll();
            QTest::keyClicks(doctorCode, code);
            if (withEnter)
                QTest::keyClick(doctorCode, Qt::Key_Return);
            answers.clear();
            QTest::mouseClick(button(&w, "cmdSave"), Qt::LeftButton);
            answers.answer(forms::Answer::Yes);
        });
        QVERIFY(foundName.contains(QStringLiteral("VILLANUEVA")));
        const QList<QStringList> stored =
            rowsOf(db(), "SELECT DoctorID, DoctorName FROM BILLING..tbCashAssessment WHERE refnum = 'PA3005'");
        for (const QStringList& row : stored) {
            if (row.value(1) == foundName)
                QCOMPARE(row.value(0), QStringLiteral("D102"));
        }
    }

    // The requesting doctor's code box refuses a paste past its twenty characters whole (nothing is cut), and
    // Save refuses a code the doctors' master does not know: the window says so, keeps what was typed (the
    // code and the line), puts the keyboard back in the code box and writes nothing, not even the number.
    void doctorCodeTooLongOrUnknown() {
        const auto footprint = [this] {
            QList<QStringList> out;
            for (const char* sql :
                 {"SELECT COUNT(*) FROM BILLING..tbCashAssessment", "SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs",
                  "SELECT COUNT(*) FROM BUILD_FILE..tbLogUserUpdate", "SELECT AssessmentNum FROM BILLING..tbAssessmentNum",
                  "SELECT IPDSlip, OPDSlip FROM CLINICAL_AREA..tbChargeSlipSetUp ORDER BY DepartmentCode"})
                out << rowsOf(db(), QString::fromLatin1(sql));
            return out;
        };
        const QList<QStringList> before = footprint();
        forms::test::ScriptedResponder answers;
        chargingtest::DoctorCodeTried t;
        QString lineCode;
        withAssessment([&](frmAssessment& w) {
            walkInWithDoctor(w, QStringLiteral("CORPUZ"), QStringLiteral("D101"));
            typeLine(QStringLiteral("PA"), QStringLiteral("PA001"));
            t = chargingtest::tryDoctorCodes(w, answers, QStringLiteral("DR-NOT-LISTED"),
                                             [&] { lineCode = lineAt(w, 1)[Code]; });
        });
        QCOMPARE(t.before, QStringLiteral("D101"));
        QCOMPARE(t.keptAfterPaste, t.before);
        QCOMPARE(t.pasteSaid.size(), 1);
        QVERIFY2(t.pasteSaid.value(0).contains(QStringLiteral("up to 20 characters")), qPrintable(t.pasteSaid.join(u'|')));
        QCOMPARE(t.saveSaid, QStringList{chargingtest::unknownDoctorText(QStringLiteral("DR-NOT-LISTED"))});
        QVERIFY(t.stayed);
        QCOMPARE(t.codeAfterSave, QStringLiteral("DR-NOT-LISTED"));
        QVERIFY(t.focusOnCode);
        QCOMPARE(lineCode, QStringLiteral("PA001"));
        QCOMPARE(footprint(), before);
    }

    // An amount typed by hand with a thousands separator ("1,500"): the line is saved at the amount typed,
    // or the amount is refused; it is never cut to the digits before the comma.
    void typedAmountWithAThousandsSeparator_data() {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("meant");
        QTest::newRow("doctor's fee") << "MD" << "D102" << "1,500" << "1500";
        QTest::newRow("open-amount exam") << "PA" << "PA007" << "2,000.50" << "2000.5";
    }
    void typedAmountWithAThousandsSeparator() {
        QFETCH(QString, dept);
        QFETCH(QString, code);
        QFETCH(QString, typed);
        QFETCH(QString, meant);
        forms::test::ScriptedResponder answers;
        QString shown;
        withAssessment([&](frmAssessment& w) {
            walkInWithDoctor(w, QStringLiteral("CORPUZ"), QStringLiteral("D101"));
            typeTypedLine(dept, code, typed);
            shown = lineAt(w, 1)[Amount];
            answers.clear();
            QTest::mouseClick(button(&w, "cmdSave"), Qt::LeftButton);
            answers.answer(forms::Answer::Yes);
        });
        const QList<QStringList> stored =
            rowsOf(db(), "SELECT ItemID, Amount FROM BILLING..tbCashAssessment WHERE refnum = 'PA3005'");
        for (const QStringList& row : stored) {
            if (row.value(0) == code)
                QVERIFY2(row.value(1) == meant,
                         qPrintable(QStringLiteral("typed %1, shown %2, stored %3").arg(typed, shown, row.value(1))));
        }
    }

    // A letter typed into a quantity is refused as it is typed, in the quantity's words, never dropped
    // without a word: "1e3" is not taken for 13 behind the user's back.
    void letterTypedIntoAQuantity() {
        forms::test::ScriptedResponder answers;
        QStringList atKeys;
        QString kept;
        withAssessment([&](frmAssessment& w) {
            walkInWithDoctor(w, QStringLiteral("CORPUZ"), QStringLiteral("D101"));
            typeEnter(QStringLiteral("PH"));
            typeEnter(QStringLiteral("10001"));
            enter(); // Type
            QCOMPARE(w.grid()->Col(), int(Quantity));
            QLineEdit* editor = box(&w, "txtEntry");
            editor->selectAll();
            answers.clear();
            QTest::keyClicks(editor, QStringLiteral("1e"));
            atKeys = answers.texts();
            kept = editor->text();
            answers.answer(forms::Answer::Yes); // the closing question
        });
        QCOMPARE(atKeys, QStringList{*charging::quantityProblem(QStringLiteral("1e"))});
        QCOMPARE(kept, QStringLiteral("1"));
    }

    // A quantity pasted with a thousands separator ("1,000" of a medicine): the line's amount, the quantity
    // saved with it and the amount saved agree (or the quantity is refused).
    void pastedQuantityWithAThousandsSeparator() {
        forms::test::ScriptedResponder answers;
        QString shownAmount;
        withAssessment([&](frmAssessment& w) {
            walkInWithDoctor(w, QStringLiteral("CORPUZ"), QStringLiteral("D101"));
            typeEnter(QStringLiteral("PH"));
            typeEnter(QStringLiteral("10001"));
            enter(); // Type
            QCOMPARE(w.grid()->Col(), int(Quantity));
            QApplication::clipboard()->setText(QStringLiteral("1,000"));
            QLineEdit* editor = box(&w, "txtEntry");
            editor->selectAll();
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(editor, Qt::Key_Return);
            shownAmount = lineAt(w, 1)[Amount];
            answers.clear();
            QTest::mouseClick(button(&w, "cmdSave"), Qt::LeftButton);
            answers.answer(forms::Answer::Yes);
        });
        const QList<QStringList> stored =
            rowsOf(db(), "SELECT Quantity, Amount, Price FROM BILLING..tbCashAssessment WHERE refnum = 'PA3005'");
        for (const QStringList& row : stored) {
            const double quantity = row.value(0).toDouble();
            const double amount = row.value(1).toDouble();
            const double price = row.value(2).toDouble();
            QVERIFY2(qFuzzyCompare(quantity * price, amount),
                     qPrintable(QStringLiteral("shown %1; stored quantity %2, price %3, amount %4")
                                    .arg(shownAmount, row.value(0), row.value(2), row.value(1))));
        }
    }

    // A quantity that is not a whole number from 1 (what a receipt's request takes), or an amount that is not
    // a number (or past the largest a line takes), is refused at Enter with the request windows' words, the
    // editor staying on the cell with the text; left there, Save refuses it too and stores nothing.
    void typedNumberThatIsNotOne_data() {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString quantity = QStringLiteral("Please enter the quantity as a whole number from 1 to 32767.");
        const QString amount = QStringLiteral("Please enter the amount as a number from 0 to 9,999,999.99.");
        QTest::newRow("medicine's quantity, pasted") << "PH"
                                                     << "10001" << int(Quantity) << "12abc" << quantity;
        QTest::newRow("exam's quantity, pasted") << "PA"
                                                 << "PA001" << int(Quantity) << "1 000" << quantity;
        QTest::newRow("medicine's quantity, a half") << "PH"
                                                     << "10001" << int(Quantity) << "2.5" << quantity;
        QTest::newRow("exam's quantity, a half") << "PA"
                                                 << "PA005" << int(Quantity) << "1.5" << quantity;
        QTest::newRow("exam's quantity, below one") << "PA"
                                                    << "PA005" << int(Quantity) << "0.5" << quantity;
        QTest::newRow("exam's quantity, negative") << "PA"
                                                   << "PA005" << int(Quantity) << "-2" << quantity;
        QTest::newRow("doctor's fee, decimal comma") << "MD"
                                                     << "D102" << int(Amount) << "1.500,00" << amount;
        QTest::newRow("open-amount exam, too large") << "PA"
                                                     << "PA007" << int(Amount) << "12,000,000" << amount;
    }
    void typedNumberThatIsNotOne() {
        QFETCH(QString, dept);
        QFETCH(QString, code);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        forms::test::ScriptedResponder answers;
        QStringList atEnter, atSave;
        int col = 0;
        QString kept;
        bool editing = false, open = false;
        withAssessment([&](frmAssessment& w) {
            walkInWithDoctor(w, QStringLiteral("CORPUZ"), QStringLiteral("D101"));
            typeEnter(dept);
            typeEnter(code);
            if (dept != u"MD")
                enter(); // Type
            if (column == Amount && dept != u"MD")
                enter(); // Quantity, as proposed
            QCOMPARE(w.grid()->Col(), column);
            QLineEdit* editor = box(&w, "txtEntry");
            editor->selectAll();
            if (column == Quantity) {
                // Pasting gets past the quantity's key filter.
                QApplication::clipboard()->setText(typed);
                QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
            } else {
                QTest::keyClicks(editor, typed);
            }
            answers.clear();
            QTest::keyClick(editor, Qt::Key_Return);
            atEnter = answers.texts();
            col = w.grid()->Col();
            kept = editor->text();
            editing = editor->isVisible() && QApplication::focusWidget() == editor;
            answers.clear();
            QTest::mouseClick(button(&w, "cmdSave"), Qt::LeftButton);
            atSave = answers.texts();
            open = w.isVisible();
            answers.answer(forms::Answer::Yes); // the closing question
        });
        QCOMPARE(atEnter, QStringList{message});
        QCOMPARE(col, column);
        QCOMPARE(kept, typed);
        QVERIFY(editing);
        QCOMPARE(atSave, QStringList{message});
        QVERIFY(open);
        QCOMPARE(rowsOf(db(), "SELECT ItemID FROM BILLING..tbCashAssessment WHERE refnum = 'PA3005'").size(), 0);
    }
};

QTEST_MAIN(TestAssessmentWindow)
#include "test_assessmentwindow.moc"
