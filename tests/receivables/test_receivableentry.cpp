// The older receivable entry window on the demo data with its real widgets, opened through its opener: the
// billed admission's header, lines typed and priced in its grid, the requesting doctor, Save and Save and
// Print (rows, counters, charge slip), the refusal without a doctor, a failed save and a closed connection
// that leave the window open with its lines, the closing question, and the two pre-loaded roads (exams
// paid under a receipt, cardiology exams communicated by the nursing station).

#include "../charging/requestsupport.h"
#include "common/sessionstate.h"
#include "platform/db/dberror.h"
#include "platform/forms/modaltest.h"
#include "receivables/frmreceivableentry.h"
#include "receivables/windows.h"
#include "support/rights.h"
#include "support/statementfaults.h"
#include "suite/codesearch.h"

#include <QGroupBox>

using namespace chargingtest;
using requesttest::child;
using requesttest::grid;
using requesttest::text;
using requesttest::typeCell;

namespace {

openers::ReceivableEntryMembers billed(const QString& idNumber) {
    openers::ReceivableEntryMembers m;
    m.IdNumber = idNumber;
    return m;
}

// Opens the window through its opener and acts on it while it is shown; the window is closed afterwards
// when `act` left it open (a question then is answered No).
void withEntry(const openers::ReceivableEntryMembers& members, const std::function<void(frmReceivableEntry&)>& act) {
    forms::test::whenModalShown([&](QWidget*) { act(frmReceivableEntry::instance()); });
    openers::receivableEntry().open(members);
}

// Types a department and a code on the grid's first line; the cursor is left where the look-up put it.
void typeCode(Tessellon::ctlGrid* g, const QString& dept, const QString& code) {
    g->setRow(1);
    g->setCol(1);
    typeCell(g, dept);
    typeCell(g, code);
}

// A doctor outside the list: "0", Enter, then the name typed (in lower case; the box takes capitals).
void outsideDoctor(QWidget* w, const QString& name) {
    auto* id = child<QLineEdit>(w, "txtDoctorID");
    QTest::keyClicks(id, QStringLiteral("0"));
    QTest::keyClick(id, Qt::Key_Return);
    QTest::keyClicks(child<QLineEdit>(w, "txtDoctor"), name);
}

qint64 counter(db::Connection& c, const char* column) {
    return c.scalar(QStringLiteral("SELECT %1 FROM CLINICAL_AREA..tbPulmoCounter").arg(QLatin1String(column))).toLongLong();
}

} // namespace

class TestReceivableEntry : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_f;
    db::Connection& db() { return m_f->db(); }

private Q_SLOTS:
    void init() {
        m_f = requesttest::requestSession();
        receivables::provideWindows();
    }
    void cleanup() {
        reports::CurrentReport().reset();
        m_f.reset();
    }

    // The header of the billed admission, the grid's captions, the closed receipt boxes and save buttons,
    // the senior citizen's mark, and the opening in the click trail.
    void header() {
        m_f->clearTrail();
        QStringList shown;
        QStringList captions;
        bool senior = false;
        bool saveOn = true;
        bool receiptOn = true;
        QString gross;
        withEntry(billed(QStringLiteral("240877")), [&](frmReceivableEntry& w) {
            shown << w.windowTitle() << text(&w, "txtIdNum") << text(&w, "txtHospNum") << text(&w, "txtRoom")
                  << text(&w, "txtLname") << text(&w, "txtFname") << text(&w, "txtAdmDate");
            for (int c = 1; c <= 7; ++c)
                captions << grid(&w)->CellText(0, c);
            senior = child<QGroupBox>(&w, "fmSenior")->isVisible();
            saveOn = child<QPushButton>(&w, "cmdSave")->isEnabled() || child<QPushButton>(&w, "cmdSavePrint")->isEnabled();
            receiptOn = child<QLineEdit>(&w, "txtOrNo")->isEnabled();
            gross = text(&w, "txtGross");
        });
        QCOMPARE(shown, (QStringList{"Receivable Entry", "240877", "100101", "202", "DELA CRUZ", "JUAN", "08/02/2024"}));
        QCOMPARE(captions, (QStringList{"Dept.ID", "Code", "Description", "Type", "Quantity", "Amt/Item", "Amount"}));
        QVERIFY(senior);
        QVERIFY(!saveOn);
        QVERIFY(!receiptOn);
        QCOMPARE(gross, QStringLiteral("0.00"));
        QVERIFY(m_f->trail().startsWith(QStringLiteral("Open Recievable Entry Form; ")));
    }

    // A code typed on a line: described and priced from the class-A rate (500 more when portable), or
    // refused; the save buttons open either way. A quantity then works the amount and the gross out.
    void linePriced_data() {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("portable");
        QTest::addColumn<QStringList>("line"); // description, type, quantity, price, amount after quantity 2
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("priceOpen"); // the price takes typing when the cursor reaches it
        QTest::newRow("exam") << "PA"
                              << "PA001" << false
                              << QStringList{"ARTERIAL BLOOD GAS (ABG)", "STATION", "1", "1450.00", "2900.00"}
                              << QStringList{} << true;
        QTest::newRow("exam, portable") << "PA"
                                        << "PA001" << true
                                        << QStringList{"ARTERIAL BLOOD GAS (ABG)", "STATION", "1", "1950.00", "3900.00"}
                                        << QStringList{} << true;
        QTest::newRow("oxygen at a fixed rate") << "OX"
                                                << "OX001" << false
                                                << QStringList{"OXYGEN PER HOUR (NASAL CANNULA)", "STATION", "1",
                                                               "85.00", "170.00"}
                                                << QStringList{} << false;
        QTest::newRow("oxygen tank, price typed") << "OX"
                                                  << "OX003" << false
                                                  << QStringList{"OXYGEN TANK (PER DAY, HOME USE)", "STATION", "1",
                                                                 "950.00", "1900.00"}
                                                  << QStringList{} << true;
        QTest::newRow("unknown exam") << "PA"
                                      << "ZZ999" << false << QStringList{"", "", "", "", ""}
                                      << QStringList{"Item Code does not exist."} << true;
        QTest::newRow("Md searched as an exam") << "PA"
                                                << "Md" << false << QStringList{"", "", "", "", ""}
                                                << QStringList{"Item Code does not exist."} << true;
    }
    void linePriced() {
        QFETCH(QString, dept);
        QFETCH(QString, code);
        QFETCH(bool, portable);
        QFETCH(QStringList, line);
        QFETCH(QStringList, messages);
        QFETCH(bool, priceOpen);
        forms::test::ScriptedResponder answers;
        QStringList seen;
        QString gross;
        bool saveOn = false;
        bool priceLocked = !priceOpen;
        int column = -1;
        withEntry(billed(QStringLiteral("240877")), [&](frmReceivableEntry& w) {
            child<QCheckBox>(&w, "chkPortable")->setChecked(portable);
            Tessellon::ctlGrid* g = grid(&w);
            typeCode(g, dept, code);
            column = g->Col();
            seen << g->CellText(1, 3) << g->CellText(1, 4) << g->CellText(1, 5) << g->CellText(1, 6);
            saveOn = child<QPushButton>(&w, "cmdSave")->isEnabled() && child<QPushButton>(&w, "cmdSavePrint")->isEnabled();
            if (!line[0].isEmpty()) {
                // The cursor walks to the price: its lock is decided there.
                QTest::keyClick(g, Qt::Key_Right);
                QTest::keyClick(g, Qt::Key_Right);
                priceLocked = g->Col() == 6 && g->IsColumnLocked(6);
                g->setRow(1);
                g->setCol(5);
                typeCell(g, QStringLiteral("2"));
            }
            seen << g->CellText(1, 7);
            gross = text(&w, "txtGross");
        });
        QCOMPARE(seen, line);
        QCOMPARE(answers.texts(), messages);
        QCOMPARE(column, line[0].isEmpty() ? 1 : 4);
        QCOMPARE(priceLocked, !priceOpen);
        QVERIFY(saveOn);
        QCOMPARE(gross, line[4].isEmpty() ? QStringLiteral("0.00") : line[4]);
    }

    // A doctor picked for a fee line (an "MD" line, or "MD"/"md" on a section's line): the line becomes the
    // doctor's and, for a fee line, the fee is typed in an Amount column now open on every line. Closing the
    // doctors' list says the doctor does not exist.
    void doctorLine_data() {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("pick");
        QTest::addColumn<QStringList>("line"); // columns 1 to 5
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("amountOpen");
        QTest::newRow("fee line") << "MD"
                                  << "X" << true
                                  << QStringList{"MD", "D101", "SANTIAGO,RAMON LEGASPI", "STATION", "1"}
                                  << QStringList{} << true;
        QTest::newRow("fee line, list closed") << "MD"
                                               << "X" << false << QStringList{"MD", "X", "", "", ""}
                                               << QStringList{"Doctor code not exist!"} << false;
        QTest::newRow("md on a section's line") << "PA"
                                                << "md" << true
                                                << QStringList{"MD", "D101", "SANTIAGO,RAMON LEGASPI", "STATION", "1"}
                                                << QStringList{} << false;
    }
    void doctorLine() {
        QFETCH(QString, dept);
        QFETCH(QString, code);
        QFETCH(bool, pick);
        QFETCH(QStringList, line);
        QFETCH(QStringList, messages);
        QFETCH(bool, amountOpen);
        forms::test::ScriptedResponder answers;
        QStringList seen;
        bool listShown = false;
        bool open = false;
        withEntry(billed(QStringLiteral("240877")), [&](frmReceivableEntry& w) {
            Tessellon::ctlGrid* g = grid(&w);
            forms::test::whenModalShown([&](QWidget* list) {
                listShown = true;
                auto* search = child<QLineEdit>(list, "txtSearch");
                if (!pick) {
                    QTest::keyClick(search, Qt::Key_Escape);
                    return;
                }
                QTest::keyClicks(search, QStringLiteral("SANTIAGO"));
                QTest::keyClick(search, Qt::Key_Down);
                QTest::keyClick(search, Qt::Key_Return);
            });
            typeCode(g, dept, code);
            for (int c = 1; c <= 5; ++c)
                seen << g->CellText(1, c);
            open = !g->IsColumnLocked(7);
        });
        QVERIFY(listShown);
        QCOMPARE(seen, line);
        QCOMPARE(answers.texts(), messages);
        QCOMPARE(open, amountOpen);
    }

    // The requesting doctor: a code from the list fills the name as LAST,FIRST MIDDLE; "0" opens the name box.
    void requestingDoctor() {
        session().CodeSearch->SearchMode = true;
        QStringList byCode;
        bool pickerOn = true;
        bool nameOpen = false;
        withEntry(billed(QStringLiteral("240877")), [&](frmReceivableEntry& w) {
            auto* id = child<QLineEdit>(&w, "txtDoctorID");
            QTest::keyClicks(id, QStringLiteral("D101"));
            QTest::keyClick(id, Qt::Key_Return);
            byCode << text(&w, "txtDoctorID") << text(&w, "txtDoctor");
            id->clear();
            QTest::keyClicks(id, QStringLiteral("0"));
            QTest::keyClick(id, Qt::Key_Return);
            pickerOn = child<QPushButton>(&w, "cmdDoctor")->isEnabled();
            nameOpen = !child<QLineEdit>(&w, "txtDoctor")->isReadOnly() && text(&w, "txtDoctor").isEmpty();
        });
        QCOMPARE(byCode, (QStringList{"D101", "SANTIAGO,RAMON LEGASPI"}));
        QVERIFY(!pickerOn);
        QVERIFY(nameOpen);
    }

    // The doctor's code box refuses a paste past its twenty characters whole (nothing is cut), and Save
    // refuses a code the doctors' master does not know, typed over the doctor found: the window says so,
    // keeps the code and the line, puts the keyboard back in the code box, and nothing is written or drawn.
    void doctorCodeTooLongOrUnknown() {
        session().CodeSearch->SearchMode = true;
        const QList<QStringList> before = chargeSaveFootprint(db());
        const int other = countOf(db(), "BILLING..tbReceivableOtherInfo");
        forms::test::ScriptedResponder answers;
        DoctorCodeTried t;
        QString lineCode;
        withEntry(billed(QStringLiteral("240877")), [&](frmReceivableEntry& w) {
            auto* id = child<QLineEdit>(&w, "txtDoctorID");
            QTest::keyClicks(id, QStringLiteral("D101"));
            QTest::keyClick(id, Qt::Key_Return);
            typeCode(grid(&w), QStringLiteral("PA"), QStringLiteral("PA001"));
            t = tryDoctorCodes(w, answers, QStringLiteral("DR-NOT-LISTED"), [&] { lineCode = grid(&w)->CellText(1, 2); });
        });
        QCOMPARE(t.before, QStringLiteral("D101"));
        QCOMPARE(t.keptAfterPaste, t.before);
        QCOMPARE(t.pasteSaid.size(), 1);
        QVERIFY2(t.pasteSaid.value(0).contains(QStringLiteral("up to 20 characters")), qPrintable(t.pasteSaid.join(u'|')));
        QCOMPARE(t.saveSaid, QStringList{unknownDoctorText(QStringLiteral("DR-NOT-LISTED"))});
        QVERIFY(t.stayed);
        QCOMPARE(t.codeAfterSave, QStringLiteral("DR-NOT-LISTED"));
        QVERIFY(t.focusOnCode);
        QCOMPARE(lineCode, QStringLiteral("PA001"));
        QCOMPARE(chargeSaveFootprint(db()), before);
        QCOMPARE(countOf(db(), "BILLING..tbReceivableOtherInfo"), other);
    }

    // Save posts the line under the next charge slip as an out-patient's late charge, tells the billing
    // office, says so and closes the window without asking.
    void save() {
        m_f->clearTrail();
        const qint64 slip = counter(db(), "ChargeSlip");
        const QString number = QStringLiteral("C%1PA").arg(slip);
        forms::test::ScriptedResponder answers;
        bool closed = false;
        withEntry(billed(QStringLiteral("240877")), [&](frmReceivableEntry& w) {
            outsideDoctor(&w, QStringLiteral("dr. outside"));
            typeCode(grid(&w), QStringLiteral("PA"), QStringLiteral("PA001"));
            answers.clear();
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
            closed = !w.isVisible();
        });
        QVERIFY(closed);
        QCOMPARE(answers.texts(), QStringList{"Data Successfully Saved!"});
        QCOMPARE(counter(db(), "ChargeSlip"), slip + 1);
        QCOMPARE(rowsOf(db(), "SELECT ItemID, PatientType, DoctorID, DoctorName, Amount FROM CLINICAL_AREA..tbPulmoMaster "
                              "WHERE RefNum = ?",
                        {number}),
                 (QList<QStringList>{{"PA001", "O", "0", "DR. OUTSIDE", "1450"}}));
        QCOMPARE(rowsOf(db(), "SELECT ItemID, BillKind, DoctorName FROM BILLING..tbBillTransaction WHERE RefNum = ?",
                        {number}),
                 (QList<QStringList>{{"PA001", "D", "DR. OUTSIDE"}}));
        QCOMPARE(rowsOf(db(), "SELECT IdNum FROM BILLING..tbReceivableOtherInfo"), (QList<QStringList>{{"240877"}}));
        const QString trail = m_f->trail();
        QVERIFY2(trail.contains(QStringLiteral("Click Save; ")), qPrintable(trail));
        QVERIFY2(!trail.contains(QStringLiteral("Exit Recievable Entry Form; ")), qPrintable(trail));
    }

    // Alt+S saves with the keyboard still in the grid, as the button does: on a cell, and with a cell being
    // typed, whose text is taken first.
    void altSFromTheGrid_data() {
        QTest::addColumn<bool>("typing");
        QTest::addColumn<QString>("amount");
        QTest::addRow("on a cell") << false << "1450";
        QTest::addRow("a quantity being typed") << true << "2900";
    }
    void altSFromTheGrid() {
        QFETCH(bool, typing);
        QFETCH(QString, amount);
        const QString number = QStringLiteral("C%1PA").arg(counter(db(), "ChargeSlip"));
        forms::test::ScriptedResponder answers;
        bool closed = false;
        withEntry(billed(QStringLiteral("240877")), [&](frmReceivableEntry& w) {
            QVERIFY(QTest::qWaitForWindowActive(&w, forms::test::windowWaitMs()));
            outsideDoctor(&w, QStringLiteral("dr. outside"));
            Tessellon::ctlGrid* g = grid(&w);
            typeCode(g, QStringLiteral("PA"), QStringLiteral("PA001"));
            g->setFocus();
            if (typing) {
                g->setCol(5); // Quantity
                QTest::keyClicks(g, QStringLiteral("2"));
                QVERIFY(g->isEditing());
            }
            answers.clear();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
            QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), forms::test::windowWaitMs());
            closed = true;
        });
        QVERIFY(closed);
        QCOMPARE(answers.texts(), QStringList{"Data Successfully Saved!"});
        QCOMPARE(rowsOf(db(), "SELECT ItemID, Amount FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ?", {number}),
                 (QList<QStringList>{{"PA001", amount}}));
        QCOMPARE(rowsOf(db(), "SELECT ItemID, Amount FROM BILLING..tbBillTransaction WHERE RefNum = ?", {number}),
                 (QList<QStringList>{{"PA001", amount}}));
    }

    // Save and Print shows the slip of the saved lines under the slip's number and the admission, then
    // closes; the slip's lines are gone from the print work table, and another print's lines stay.
    void savePrint() {
        db().execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoChargeSlip (ItemID, Description, Quantity, "
                                    "Amount, PrintJob) VALUES ('X1', 'ANOTHER WORKSTATION', 1, 10, 'other-job')"));
        const QString number = QStringLiteral("C%1PA").arg(counter(db(), "ChargeSlip"));
        forms::test::ScriptedResponder answers;
        requesttest::ShownSlip slip;
        QVariantList values;
        bool closed = false;
        withEntry(billed(QStringLiteral("240877")), [&](frmReceivableEntry& w) {
            outsideDoctor(&w, QStringLiteral("dr. outside"));
            typeCode(grid(&w), QStringLiteral("PA"), QStringLiteral("PA001"));
            forms::test::whenModalShown(
                [&](QWidget* viewer) {
                    slip.shown = true;
                    slip.caption = viewer->windowTitle();
                    for (const QVariantList& r : reports::CurrentReport()->rows().rows())
                        slip.codes << r[0].toString();
                    for (int i = 0; i < 6; ++i)
                        values << reports::CurrentReport()->parameterText(i);
                });
            QTest::mouseClick(child<QPushButton>(&w, "cmdSavePrint"), Qt::LeftButton);
            closed = !w.isVisible();
        });
        QVERIFY(closed);
        QVERIFY(slip.shown);
        QCOMPARE(slip.caption, QStringLiteral("Charge Slip Printing"));
        QCOMPARE(slip.codes, QStringList{"PA001"});
        QCOMPARE(values.mid(0, 4), (QVariantList{number, "240877", "PA", "1001"}));
        QCOMPARE(rowsOf(db(), "SELECT ItemID FROM CLINICAL_AREA..tbPulmoChargeSlip"), (QList<QStringList>{{"X1"}}));
    }

    // A slip that cannot be printed after the save was committed: the failure is said, and the window still
    // closes as saved, so the saved lines cannot be posted a second time.
    void printFailsAfterSave() {
        chargingtest::ProcedureOverride broken("CLINICAL_AREA..sp_PulmoSaveChargeSlip2",
                                               [](db::Connection&, const QVariantList&) -> db::Recordset {
                                                   throw db::DbError(QStringLiteral("the print table is full"));
                                               });
        const QString number = QStringLiteral("C%1PA").arg(counter(db(), "ChargeSlip"));
        forms::test::ScriptedResponder answers;
        bool closed = false;
        bool saved = false;
        withEntry(billed(QStringLiteral("240877")), [&](frmReceivableEntry& w) {
            outsideDoctor(&w, QStringLiteral("dr. outside"));
            typeCode(grid(&w), QStringLiteral("PA"), QStringLiteral("PA001"));
            answers.clear();
            QTest::mouseClick(child<QPushButton>(&w, "cmdSavePrint"), Qt::LeftButton);
            closed = !w.isVisible();
            saved = w.IsSaved();
        });
        QVERIFY(closed);
        QVERIFY(saved);
        QCOMPARE(answers.prompts().size(), 2);
        QCOMPARE(answers.texts().first(), QStringLiteral("Data Successfully Saved!"));
        QVERIFY2(answers.last().details.contains(QStringLiteral("the print table is full")),
                 qPrintable(answers.last().details));
        QCOMPARE(rowsOf(db(), "SELECT ItemID FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ?", {number}),
                 (QList<QStringList>{{"PA001"}}));
    }

    // Nothing saved and the window open with its line: no requesting doctor (its message), a statement
    // failing inside the save (rolled back, counters included), or the connection lost.
    void nothingSaved_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");
        QTest::newRow("no doctor") << "no doctor"
                                   << "Pls. supply requesting doctor.";
        QTest::newRow("failing statement") << "fault"
                                           << "";
        QTest::newRow("closed connection") << "closed"
                                           << "";
    }
    void nothingSaved() {
        QFETCH(QString, how);
        QFETCH(QString, message);
        if (how == u"fault") {
            testsupport::installFaults(db(), {QStringLiteral("BILLING..tbReceivableOtherInfo")});
            testsupport::failAt(db(), 1);
        }
        const qint64 slip = counter(db(), "ChargeSlip");
        const qint64 request = counter(db(), "RequestNum");
        const int requests = countOf(db(), "CLINICAL_AREA..tbPulmoMaster");
        const int bills = countOf(db(), "BILLING..tbBillTransaction");
        forms::test::ScriptedResponder answers;
        bool open = false;
        bool saving = true;
        QStringList line;
        withEntry(billed(QStringLiteral("240877")), [&](frmReceivableEntry& w) {
            if (how != u"no doctor")
                outsideDoctor(&w, QStringLiteral("dr. outside"));
            typeCode(grid(&w), QStringLiteral("PA"), QStringLiteral("PA001"));
            answers.clear();
            if (how == u"closed")
                session().SharedConnection->close();
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
            open = w.isVisible();
            saving = w.IsSaving();
            line << grid(&w)->CellText(1, 2) << grid(&w)->CellText(1, 7);
            answers.answer(forms::Answer::No);
        });
        QVERIFY(open);
        QVERIFY(!saving);
        QCOMPARE(line, (QStringList{"PA001", "1450.00"}));
        QCOMPARE(answers.prompts().size(), 1);
        if (!message.isEmpty()) {
            QCOMPARE(answers.texts(), QStringList{message});
        } else {
            QVERIFY(!answers.last().details.isEmpty());
        }
        if (how == u"closed")
            return;
        QCOMPARE(counter(db(), "ChargeSlip"), slip);
        QCOMPARE(counter(db(), "RequestNum"), request);
        QCOMPARE(countOf(db(), "CLINICAL_AREA..tbPulmoMaster"), requests);
        QCOMPARE(countOf(db(), "BILLING..tbBillTransaction"), bills);
    }

    // Right 20 taken away at another workstation while the window is open: Save and Save and Print refuse,
    // naming it, with nothing written and no number drawn; the window stays with its line.
    void rightTakenAwayWhileOpen_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("Save") << "cmdSave";
        QTest::newRow("Save and Print") << "cmdSavePrint";
    }
    void rightTakenAwayWhileOpen() {
        QFETCH(QString, button);
        const qint64 slip = counter(db(), "ChargeSlip");
        const qint64 request = counter(db(), "RequestNum");
        const int requests = countOf(db(), "CLINICAL_AREA..tbPulmoMaster");
        const int bills = countOf(db(), "BILLING..tbBillTransaction");
        const int others = countOf(db(), "BILLING..tbReceivableOtherInfo");
        forms::test::ScriptedResponder answers;
        bool open = false;
        int viewers = -1;
        QStringList line;
        QStringList said;
        withEntry(billed(QStringLiteral("240877")), [&](frmReceivableEntry& w) {
            outsideDoctor(&w, QStringLiteral("dr. outside"));
            typeCode(grid(&w), QStringLiteral("PA"), QStringLiteral("PA001"));
            answers.clear();
            testsupport::setRightsElsewhere(*m_f, QStringLiteral("1001"), testsupport::everyRightBut(20));
            const forms::test::ModalSpy spy;
            QTest::mouseClick(child<QPushButton>(&w, qPrintable(button)), Qt::LeftButton);
            viewers = spy.seen();
            open = w.isVisible();
            line << grid(&w)->CellText(1, 2) << grid(&w)->CellText(1, 7);
            said = answers.texts();
            answers.answer(forms::Answer::No);
        });
        QVERIFY(open);
        QCOMPARE(viewers, 0);
        QCOMPARE(line, (QStringList{"PA001", "1450.00"}));
        QCOMPARE(said.size(), 1);
        QVERIFY2(testsupport::refusesNaming(said.value(0), 20), qPrintable(said.value(0)));
        QCOMPARE(counter(db(), "ChargeSlip"), slip);
        QCOMPARE(counter(db(), "RequestNum"), request);
        QCOMPARE(countOf(db(), "CLINICAL_AREA..tbPulmoMaster"), requests);
        QCOMPARE(countOf(db(), "BILLING..tbBillTransaction"), bills);
        QCOMPARE(countOf(db(), "BILLING..tbReceivableOtherInfo"), others);
    }

    // A line this window does not post (equipment) keeps the whole grid unsaved: the window names the line
    // and stays open with it; no number is drawn and nothing is written.
    void unpostedLineIsRefused() {
        const qint64 slip = counter(db(), "ChargeSlip");
        const int requests = countOf(db(), "CLINICAL_AREA..tbPulmoMaster");
        const int other = countOf(db(), "BILLING..tbReceivableOtherInfo");
        forms::test::ScriptedResponder answers;
        bool open = false;
        QString code;
        withEntry(billed(QStringLiteral("240877")), [&](frmReceivableEntry& w) {
            outsideDoctor(&w, QStringLiteral("dr. outside"));
            typeCode(grid(&w), QStringLiteral("EQ"), QStringLiteral("EQ001"));
            answers.clear();
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
            open = w.isVisible();
            code = grid(&w)->CellText(1, 2);
        });
        QVERIFY(open);
        QCOMPARE(code, QStringLiteral("EQ001"));
        QCOMPARE(answers.texts(), QStringList{"Line 1: charges of department \"EQ\" cannot be posted from this window. "
                                              "Change the line's department or remove the line, then save."});
        QCOMPARE(answers.last().icon, forms::Icon::Information);
        QCOMPARE(counter(db(), "ChargeSlip"), slip);
        QCOMPARE(countOf(db(), "CLINICAL_AREA..tbPulmoMaster"), requests);
        QCOMPARE(countOf(db(), "BILLING..tbReceivableOtherInfo"), other);
    }

    // Exit asks "Save changes?" even with nothing typed: Yes keeps the window open, No closes it; both
    // write the leaving. Esc (the close box) after typing a line asks nothing.
    void closing_data() {
        QTest::addColumn<bool>("exitButton");
        QTest::addColumn<bool>("typeLine");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<bool>("stays");
        QTest::addColumn<bool>("leavingWritten");
        QTest::newRow("Exit, Yes") << true << false << "Yes" << QStringList{"Save changes?"} << true << true;
        QTest::newRow("Exit, No") << true << false << "No" << QStringList{"Save changes?"} << false << true;
        QTest::newRow("close box with a line") << false << true << "" << QStringList{} << false << false;
    }
    void closing() {
        QFETCH(bool, exitButton);
        QFETCH(bool, typeLine);
        QFETCH(QString, answer);
        QFETCH(QStringList, questions);
        QFETCH(bool, stays);
        QFETCH(bool, leavingWritten);
        m_f->clearTrail();
        forms::test::ScriptedResponder answers;
        bool open = false;
        QString title;
        withEntry(billed(QStringLiteral("240877")), [&](frmReceivableEntry& w) {
            if (typeLine)
                typeCode(grid(&w), QStringLiteral("PA"), QStringLiteral("PA001"));
            answers.clear();
            if (!answer.isEmpty())
                answers.answer(answer == u"Yes" ? forms::Answer::Yes : forms::Answer::No);
            if (exitButton)
                QTest::mouseClick(child<QPushButton>(&w, "cmdClose"), Qt::LeftButton);
            else
                w.reject();
            open = w.isVisible();
            title = answers.last().title;
            if (open) {
                answers.answer(forms::Answer::No);
                w.reject();
            }
        });
        QCOMPARE(answers.texts().mid(0, questions.size()), questions);
        if (!questions.isEmpty())
            QCOMPARE(title, QStringLiteral("Message"));
        QCOMPARE(open, stays);
        QCOMPARE(m_f->trail().contains(QStringLiteral("Exit Recievable Entry Form; ")), leavingWritten);
    }

    // Another patient's receipt of the number (the in-patient VILLANUEVA's OR-778830) is not read into this
    // billed patient's late charges: no paid line is shown.
    void anotherPatientsReceiptNotRead() {
        openers::ReceivableEntryMembers m = billed(QStringLiteral("240877"));
        m.CashBasis = true;
        m.CashOrNum = QStringLiteral("OR-778830");
        forms::test::ScriptedResponder answers;
        QString code = QStringLiteral("?");
        withEntry(m, [&](frmReceivableEntry& w) {
            code = grid(&w)->CellText(1, 2);
            w.reject();
        });
        QCOMPARE(code, QString());
    }

    // The exams paid under a receipt: read-only lines, the total in the gross and amount boxes, both save
    // buttons open; the save posts the request under the receipt and bills nothing of the section's.
    void paidUnderReceipt() {
        openers::ReceivableEntryMembers m = billed(QStringLiteral("240877"));
        m.CashBasis = true;
        m.CashOrNum = QStringLiteral("OR-778830");
        // The receipt is the billed patient's (another patient's receipt of the number is not read).
        db().execute(QStringLiteral("UPDATE BILLING..tbCashAssessment SET HospNum = '100101', IdNum = '240877' WHERE "
                                    "Ornumber = 'OR-778830'"));
        const qint64 slip = counter(db(), "ChargeSlip");
        const int bills = countOf(db(), "BILLING..tbBillTransaction");
        forms::test::ScriptedResponder answers;
        QStringList shown;
        bool locked = false;
        bool saveOn = false;
        withEntry(m, [&](frmReceivableEntry& w) {
            Tessellon::ctlGrid* g = grid(&w);
            for (int c = 1; c <= 7; ++c)
                shown << g->CellText(1, c);
            shown << text(&w, "txtOrNo") << text(&w, "txtGross") << text(&w, "txtAmount");
            locked = g->IsCellLocked(1, 1) && g->IsCellLocked(1, 5) && g->IsCellLocked(1, 6);
            saveOn = child<QPushButton>(&w, "cmdSave")->isEnabled() && child<QPushButton>(&w, "cmdSavePrint")->isEnabled();
            outsideDoctor(&w, QStringLiteral("dr. outside"));
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
        });
        QCOMPARE(shown, (QStringList{"PA", "PA001", "ARTERIAL BLOOD GAS (ABG)", "STATION", "1", "", "1740",
                                     "OR-778830", "1,740.00", "1,740.00"}));
        QVERIFY(locked);
        QVERIFY(saveOn);
        QCOMPARE(answers.texts(), QStringList{"Data Successfully Saved!"});
        QCOMPARE(counter(db(), "ChargeSlip"), slip);
        QCOMPARE(rowsOf(db(), "SELECT ItemID, IDNum FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = 'OR-778830'"),
                 (QList<QStringList>{{"PA001", "240877"}}));
        QCOMPARE(countOf(db(), "BILLING..tbBillTransaction"), bills);
    }

    // The cardiology exams the nursing station communicated come in as lines with their nurse request
    // numbers, the window counts as changed, and a receipt without exams leaves ".00".
    void communicatedExams() {
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (IdNum, HospNum, PatientType, "
                                    "DepartmentID, RevenueID, ItemID, ItemDesc, Quantity, Amount, RequestNum) "
                                    "VALUES ('240877', '100101', 'I', 'HS', 'HK', 'HK001', 'ECG', 1, 450, 'NR-9')"));
        openers::ReceivableEntryMembers m = billed(QStringLiteral("240877"));
        m.NurseCommnunication = true;
        // The loaded window counts as changed: leaving it asks, and the test answers No.
        forms::test::ScriptedResponder answers;
        answers.answer(forms::Answer::No);
        QStringList shown;
        QStringList numbers;
        bool dirty = false;
        bool saveOn = false;
        withEntry(m, [&](frmReceivableEntry& w) {
            for (int c = 1; c <= 7; ++c)
                shown << grid(&w)->CellText(1, c);
            shown << text(&w, "txtGross");
            numbers = w.CommRequestNumbers();
            dirty = w.IsDirty();
            saveOn = child<QPushButton>(&w, "cmdSave")->isEnabled();
        });
        QCOMPARE(shown, (QStringList{"HS", "HK001", "12-LEAD ECG", "STATION", "1", "450", "450", "450.00"}));
        QCOMPARE(numbers, (QStringList{"", "NR-9"}));
        QVERIFY(dirty);
        QVERIFY(saveOn);

        m = billed(QStringLiteral("240877"));
        m.CashBasis = true;
        m.CashOrNum = QStringLiteral("OR-NONE");
        QString gross;
        withEntry(m, [&](frmReceivableEntry& w) {
            gross = text(&w, "txtGross") + u'|' + text(&w, "txtAmount");
            saveOn = child<QPushButton>(&w, "cmdSavePrint")->isEnabled();
        });
        QCOMPARE(gross, QStringLiteral(".00|.00"));
        QVERIFY(saveOn);
    }
};

QTEST_MAIN(TestReceivableEntry)
#include "test_receivableentry.moc"
