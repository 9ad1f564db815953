// The request window's Save and Save and Print on the demo data with its real widgets: a saved request
// read back from every table it writes, the window kept open with its lines when nothing was saved (a
// refused validation, the database failing), the charge slip shown in the viewer, the receipt of a
// cash-basis request, and two charge-slip prints at the same moment.

#include "charging/chargeslipprint.h"
#include "charging/requestrules.h"
#include "charging/surcharges.h"
#include "common/modmain.h"
#include "common/sessionstate.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/compat/money.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"
#include "platform/reports/report.h"
#include "requestsupport.h"
#include "support/rights.h"
#include "support/waitclock.h"
#include "support/emptyreports.h"

using namespace chargingtest;
using namespace requesttest;
using charging::ChargeLine;

namespace {


// An exam, a reader's fee of 500.00 and two Ventolin nebules, typed with the keyboard.
void typeThreeLines(frmRequest& w) {
    Tessellon::ctlGrid* g = grid(&w);
    typeLine(g, QStringLiteral("PA"), QStringLiteral("PA001"));
    typeCell(g, QStringLiteral("MD"));
    typeCell(g, QStringLiteral("D102"));
    enterUntil(g, charging::Price);
    typeCell(g, QStringLiteral("500"));
    enterUntil(g, charging::Dept);
    typeLine(g, QStringLiteral("PH"), QStringLiteral("10001"), QStringLiteral("2"));
}

} // namespace

class TestRequestSave : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fixture;
    db::Connection& db() { return m_fixture->db(); }

private Q_SLOTS:
    void init() { m_fixture = requestSession(); }
    void cleanup() {
        reports::CurrentReport().reset();
        m_fixture.reset();
    }

    // Save writes every record of the three lines under the next charge slip, says so once, and closes.
    void savedRequestReadBack() {
        forms::test::ScriptedResponder answers;
        m_fixture->clearTrail();
        bool closed = false;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            typeThreeLines(w);
            answers.clear();
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
            closed = !w.isVisible();
        });
        QVERIFY(closed);
        QCOMPARE(answers.texts(), QStringList{kSaved + "C1257PA"});
        QCOMPARE(answers.last().title, QStringLiteral("Message"));
        const frmRequest& w = frmRequest::instance();
        QCOMPARE(w.ChargeSlipNumber(), QStringLiteral("C1257PA"));
        QVERIFY(w.IsSaved());
        QVERIFY(!w.HasUnsavedLines());

        QCOMPARE(rowsOf(db(),
                        "SELECT RevenueID, ItemID, Quantity, Amount, IDNum, HospNum, DoctorID, PatientType, "
                        "RequestStatus, UserID, Stat FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ? "
                        "ORDER BY RequestNum",
                        {"C1257PA"}),
                 (QList<QStringList>{{"PA", "PA001", "1", "1450", "250101", "100101", "D103", "I", "X", "1001", "N"},
                                     {"MD", "D102", "1", "500", "250101", "100101", "D103", "I", "X", "1001", "N"},
                                     {"PH", "10001", "2", "64", "250101", "100101", "D103", "I", "X", "1001", "N"}}));
        QCOMPARE(rowsOf(db(),
                        "SELECT ItemID, Quantity, Amount, RecordStatus FROM STATION..tbNurseLogBook "
                        "WHERE referencenum = ? ORDER BY LogBookID",
                        {"C1257PA"}),
                 (QList<QStringList>{{"PA001", "1", "1450", "X"}}));
        QCOMPARE(
            rowsOf(db(),
                   "SELECT ItemID, Amount, RevenueID, Quantity, BillKind, DoctorID FROM "
                   "BILLING..tbBillTransaction WHERE RefNum = ? ORDER BY BillID",
                   {"C1257PA"}),
            (QList<QStringList>{{"PA001", "1450", "PA", "1", "D", "D103"}, {"D102", "500", "MD", "1", "P", "NULL"}}));
        QCOMPARE(rowsOf(db(),
                        "SELECT ItemID, Quantity, Amount, LocationID, InventoryCode, IdNum FROM "
                        "INVENTORY..tbStockCard WHERE RefNum = ?",
                        {"C1257PA"}),
                 (QList<QStringList>{{"10001", "2", "64", "20", "PHARMA", "250101"}}));
        QCOMPARE(rowsOf(db(), "SELECT Remarks FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks LIKE ? ORDER BY LogID",
                        {"Save Charges%C1257PA%"}),
                 (QList<QStringList>{{"Save Charges for Patient: DELA CRUZ,JUAN ( C1257PA - PA001 ) "},
                                     {"Save Charges for Patient: DELA CRUZ,JUAN ( C1257PA - D102 ) "},
                                     {"Save Charges for Patient: DELA CRUZ,JUAN ( C1257PA - 10001 ) "}}));
        QCOMPARE(rowsOf(db(), "SELECT UserID, DepartmentID FROM BUILD_FILE..tbLogUserUpdate WHERE Action = ?",
                        {"IPD SAVE REQUEST 250101"}),
                 (QList<QStringList>{{"1001", "PA"}}));
        QCOMPARE(db().scalar("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoCounter").toInt(), 1258);
        QVERIFY(m_fixture->trail().contains(QStringLiteral("Click Save; ")));
    }

    // A nurse request's save marks the nurse's communication and log-book lines processed under the slip.
    void nurseRequestSaved() {
        forms::test::ScriptedResponder answers;
        withRequest(nurseRequest(QStringLiteral("250102"), QStringLiteral("NR-24017")),
                    [&](frmRequest& w) { QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton); });
        QCOMPARE(answers.texts(), QStringList{kSaved + "C1257PA"});
        QCOMPARE(rowsOf(db(), "SELECT RequestNum, RecordStatus, referencenum FROM STATION..tbNurseCommunicationFile "
                              "WHERE IdNum = '250102' ORDER BY RequestNum"),
                 (QList<QStringList>{{"88101", "X", "C1257PA"}, {"88102", "X", "C1257PA"}, {"88103", "X", "C1257PA"}}));
        QCOMPARE(rowsOf(db(), "SELECT RequestNum, RecordStatus FROM STATION..tbNurseLogBook WHERE IdNum = '250102' "
                              "AND RequestNum IN ('88101', '88102', '88103') ORDER BY RequestNum"),
                 (QList<QStringList>{{"88101", "X"}, {"88102", "X"}, {"88103", "X"}}));
        QCOMPARE(rowsOf(db(), "SELECT ItemID, Amount FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = 'C1257PA' "
                              "ORDER BY RequestNum"),
                 (QList<QStringList>{{"PA005", "924"}, {"10001", "96"}, {"20001", "95"}}));
    }

    // A nurse line of 100.00 for 3 is charged 100.00, raised as 100.00: a surcharge ticked and unticked
    // gives it back, a holiday or STAT raises the whole 100.00, and the request row and the bill line keep
    // what the grid showed.
    void nurseLineKeepsItsPricedAmount_data() {
        QTest::addColumn<bool>("holiday");
        QTest::addColumn<QStringList>("clicks"); // the boxes clicked, in order
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::newRow("as the nurse priced it") << false << QStringList{} << "100.00"
                                                << "100";
        QTest::newRow("STAT ticked and unticked") << false << QStringList{"chkStat", "chkStat"} << "100.00"
                                                  << "100";
        QTest::newRow("STAT") << false << QStringList{"chkStat"} << "130.00"
                              << "130";
        QTest::newRow("holiday (25 %)") << true << QStringList{} << "125.00"
                                        << "125";
        QTest::newRow("holiday and STAT") << true << QStringList{"chkStat"} << "162.50"
                                          << "162.5";
    }
    void nurseLineKeepsItsPricedAmount() {
        QFETCH(bool, holiday);
        QFETCH(QStringList, clicks);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        if (holiday) {
            m_fixture.reset();
            m_fixture = requestSession(QDateTime(QDate(2026, 12, 25), QTime(10, 0, 0)));
            modMain::CheckHolidayToday();
            QCOMPARE(settings().HolidayRate, 25.0);
        }
        db().execute("UPDATE STATION..tbNurseCommunicationFile SET Amount = 100 WHERE RequestNum = '88101'");
        forms::test::ScriptedResponder answers;
        QString amount;
        withRequest(nurseRequest(QStringLiteral("250102"), QStringLiteral("NR-24017")), [&](frmRequest& w) {
            QCOMPARE(grid(&w)->CellText(1, charging::Code), QStringLiteral("PA005"));
            QCOMPARE(grid(&w)->CellText(1, charging::Quantity), QStringLiteral("3"));
            for (const QString& box : clicks)
                child<QCheckBox>(&w, box.toLatin1().constData())->click();
            w.surcharges()->Timer1_Timer();
            amount = grid(&w)->CellText(1, charging::Amount);
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
        });
        QCOMPARE(answers.texts(), QStringList{kSaved + "C1257PA"});
        QCOMPARE(amount, shown);
        QCOMPARE(rowsOf(db(), "SELECT Quantity, Amount FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = 'C1257PA' "
                              "AND ItemID = 'PA005'"),
                 (QList<QStringList>{{"3", stored}}));
        QCOMPARE(rowsOf(db(), "SELECT Quantity, Amount FROM BILLING..tbBillTransaction WHERE RefNum = 'C1257PA' "
                              "AND ItemID = 'PA005'"),
                 (QList<QStringList>{{"3", stored}}));
    }

    // The doctor boxes typed over after a doctor was found: the found doctor is forgotten, so the request row
    // and the bill line never pair one doctor's code with another's name. A code typed over the admission's
    // doctor takes that doctor's name away (Enter on the code finds the new one's); a name typed over a
    // doctor found by code is a name typed by hand, code "0".
    void doctorBoxesTypedOver_data() {
        QTest::addColumn<bool>("nameTyped");
        QTest::addColumn<QString>("shownCode");
        QTest::addColumn<QString>("shownName");
        QTest::newRow("code typed over the admission's doctor") << false << "D101"
                                                                << "";
        QTest::newRow("name typed over a doctor found by code") << true << "0"
                                                                << "DR. JUAN DELA PAZ";
    }
    void doctorBoxesTypedOver() {
        QFETCH(bool, nameTyped);
        QFETCH(QString, shownCode);
        QFETCH(QString, shownName);
        forms::test::ScriptedResponder answers;
        QStringList shown;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            auto* code = child<QLineEdit>(&w, "txtDoctorID");
            auto* name = child<QLineEdit>(&w, "txtDoctor");
            QCOMPARE(code->text(), QStringLiteral("D103"));
            QCOMPARE(name->text(), QStringLiteral("DR. ERNESTO MENDOZA"));
            if (nameTyped) {
                // "0" opens the name box; then a doctor found by code.
                code->selectAll();
                QTest::keyClicks(code, QStringLiteral("0"));
                QTest::keyClick(code, Qt::Key_Return);
                QVERIFY(name->isEnabled());
                code->setFocus();
                code->selectAll();
                QTest::keyClicks(code, QStringLiteral("D101"));
                QTest::keyClick(code, Qt::Key_Return);
                QCOMPARE(code->text(), QStringLiteral("D101"));
                QCOMPARE(name->text(), QStringLiteral("DR. RAMON SANTIAGO"));
                name->setFocus();
                name->selectAll();
                QTest::keyClicks(name, QStringLiteral("dr. juan dela paz"));
            } else {
                code->setFocus();
                code->selectAll();
                QTest::keyClicks(code, QStringLiteral("D101"));
            }
            shown = QStringList{code->text(), name->text()};
            grid(&w)->setFocus();
            grid(&w)->setRow(1);
            grid(&w)->setCol(charging::Dept);
            typeLine(grid(&w), QStringLiteral("PA"), QStringLiteral("PA001"));
            answers.clear();
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
        });
        QCOMPARE(answers.texts(), QStringList{kSaved + "C1257PA"});
        QCOMPARE(rowsOf(db(), "SELECT ItemID, DoctorID, DoctorName FROM CLINICAL_AREA..tbPulmoMaster "
                              "WHERE RefNum = 'C1257PA'"),
                 (QList<QStringList>{{"PA001", shownCode, shownName}}));
        QCOMPARE(rowsOf(db(), "SELECT ItemID, DoctorID, DoctorName FROM BILLING..tbBillTransaction "
                              "WHERE RefNum = 'C1257PA'"),
                 (QList<QStringList>{{"PA001", shownCode, shownName}}));
        QCOMPARE(shown, (QStringList{shownCode, shownName}));
    }

    // A nurse request charged or revoked at another workstation while this window held it is not charged
    // again: the save is refused, nothing is written and no number is used, and the window keeps its lines.
    void nurseRequestNoLongerPending_data() { demoNurseRequestTaken_data(); }
    void nurseRequestNoLongerPending() {
        QFETCH(QString, status);
        QFETCH(QString, reference);
        const int requests = countOf(db(), "CLINICAL_AREA..tbPulmoMaster");
        const int bills = countOf(db(), "BILLING..tbBillTransaction");
        const int cards = countOf(db(), "INVENTORY..tbStockCard");
        const int audits = countOf(db(), "CLINICAL_AREA..tbPulmoUserLogs");
        const QVariant slips = db().scalar(QStringLiteral("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoCounter"));
        forms::test::ScriptedResponder answers;
        bool open = false;
        withRequest(nurseRequest(QStringLiteral("250102"), QStringLiteral("NR-24017")), [&](frmRequest& w) {
            QCOMPARE(lineAt(&w, 1).Code, QStringLiteral("PA005"));
            takeDemoNurseRequest(db(), status, reference);
            answers.clear();
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
            open = w.isVisible();
            QCOMPARE(lineAt(&w, 1).Code, QStringLiteral("PA005"));
            if (open)
                w.reject();
        });
        QCOMPARE(answers.texts(), QStringList{"Line 1: the nurse's request 88101 was charged or revoked after this "
                                              "window was opened. Nothing was saved."});
        QVERIFY(open);
        QVERIFY(!frmRequest::instance().IsSaved());
        QCOMPARE(countOf(db(), "CLINICAL_AREA..tbPulmoMaster"), requests);
        QCOMPARE(countOf(db(), "BILLING..tbBillTransaction"), bills);
        QCOMPARE(countOf(db(), "INVENTORY..tbStockCard"), cards);
        QCOMPARE(countOf(db(), "CLINICAL_AREA..tbPulmoUserLogs"), audits);
        QCOMPARE(db().scalar(QStringLiteral("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoCounter")), slips);
        QCOMPARE(rowsOf(db(), "SELECT RequestNum, RecordStatus, referencenum FROM STATION..tbNurseCommunicationFile "
                              "WHERE IdNum = '250102' ORDER BY RequestNum"),
                 (QList<QStringList>{
                     {"88101", status, reference}, {"88102", status, reference}, {"88103", status, reference}}));
    }

    // The admission as another workstation leaves it while the window is open: billing closes the bill,
    // the section clears the patient for discharge, or credit places the account under cash basis. Save
    // refuses what the in-patient list's Process would now refuse, in its words: nothing is written (no
    // request row, bill line, stock-card row, log-book, audit or user-update row), no number is drawn, the
    // stock stays, and the window keeps its lines.
    void admissionClosedWhileOpen_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("bill closed") << "UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-03-16 09:30:00' "
                                        "WHERE IdNum = '250101'"
                                     << "Patient`s account has already been closed.\r\nIf you have charges to "
                                        "make, pls. notify the billing for further instructions.";
        QTest::newRow("cleared for discharge")
            << "INSERT INTO STATION..tbNurseDischargeNotice (IdNum, HospNum, RoomID, NoticeDate, PAClearDate, "
               "PAClearedBy) VALUES ('250101', '100101', '201', '2026-03-16 08:00:00', '2026-03-16 09:30:00', '1001')"
            << "Patient is already cleared in your department. \r\nPlease refer to Billing department for further "
               "instructions";
        QTest::newRow("placed under cash basis")
            << "UPDATE PATIENT_DATA..tbPatient2 SET Askcashbasis = 1, okeyklv = 0 WHERE IdNum = '250101'"
            << "Patient`s account has been placed under cash basis.\r\nPls. refer to Credit and Collection Dept. "
               "for further instructions.";
        // The right that opened the window is asked again by the save itself.
        QTest::newRow("right 3 removed") << "UPDATE CLINICAL_AREA..tbPulmoUserRights SET EmployeeRights = '|1|2|4|5|6' "
                                            "WHERE EmployeeID = '1001'"
                                         << "Access denied\n\nRight 3 (In-Patient Request Entry) is needed to save "
                                            "the charges, and user 1001 does not hold it now. Nothing was done, and "
                                            "the window keeps what was typed.";
    }
    void admissionClosedWhileOpen() {
        QFETCH(QString, change);
        QFETCH(QString, message);
        const QList<QStringList> before = chargeSaveFootprint(db());
        forms::test::ScriptedResponder answers;
        bool open = false;
        QList<ChargeLine> typed;
        QList<ChargeLine> kept;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            typeThreeLines(w);
            typed = {lineAt(&w, 1), lineAt(&w, 2), lineAt(&w, 3)};
            m_fixture->openAnother()->execute(change);
            answers.clear();
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
            open = w.isVisible();
            kept = {lineAt(&w, 1), lineAt(&w, 2), lineAt(&w, 3)};
            if (open)
                w.reject();
        });
        QCOMPARE(answers.texts(), QStringList{message});
        QVERIFY(open);
        QCOMPARE(kept, typed);
        QCOMPARE(typed[0].Code, QStringLiteral("PA001"));
        QVERIFY(!frmRequest::instance().IsSaved());
        QCOMPARE(chargeSaveFootprint(db()), before);
    }

    // The doctor's code box refuses a paste past its twenty characters whole (nothing is cut), and Save
    // refuses a code the doctors' master does not know (the box holds twenty characters of one): nothing
    // is written and the window stays with its lines.
    void doctorCodeTooLongOrUnknown() {
        const QList<QStringList> before = chargeSaveFootprint(db());
        forms::test::ScriptedResponder answers;
        DoctorCodeTried t;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            typeThreeLines(w);
            t = tryDoctorCodes(w, answers, QString(20, u'9'));
        });
        QCOMPARE(t.keptAfterPaste, t.before);
        QCOMPARE(t.pasteSaid.size(), 1);
        QVERIFY2(t.pasteSaid.value(0).contains(QStringLiteral("up to 20 characters")),
                 qPrintable(t.pasteSaid.join(u'|')));
        QCOMPARE(t.saveSaid, QStringList{unknownDoctorText(QString(20, u'9'))});
        QVERIFY(t.stayed);
        QCOMPARE(chargeSaveFootprint(db()), before);
    }

    // The grid's Dept. cell takes a department's code (the masters' codes are up to twenty characters): a
    // paste that would pass it is refused whole as it comes, in words that say what was not taken and
    // what the cell still holds; the cell keeps what it held, and the line saved carries the department typed.
    void departmentCellRefusesPastItsLength_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("said");
        QTest::newRow("a paste of 10,000 characters")
            << "PA" << QString(10000, u'A')
            << "The box \"Dept.\" takes up to 20 characters, so the 10000 characters given were not taken: the box "
               "still holds \"PA\".";
        QTest::newRow("a paste one character past") << "PA" << QString(19, u'A')
                                                    << "The box \"Dept.\" takes up to 20 characters, so \"" +
                                                           QString(19, u'A') +
                                                           "\" was not taken: the box still holds \"PA\".";
    }
    void departmentCellRefusesPastItsLength() {
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, said);
        forms::test::ScriptedResponder answers;
        QString held;
        QStringList refusal;
        bool closed = false;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            Tessellon::ctlGrid* g = grid(&w);
            QTest::keyClicks(g, typed);
            auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(cell);
            answers.clear();
            QGuiApplication::clipboard()->setText(pasted);
            cell->paste();
            held = cell->text();
            refusal = answers.texts();
            QTest::keyClick(g, Qt::Key_Return);
            typeCell(g, QStringLiteral("PA001"));
            enterUntil(g, charging::Dept);
            child<QLineEdit>(&w, "txtDoctorID")->setText(QStringLiteral("D103"));
            child<QLineEdit>(&w, "txtDoctor")->setText(QStringLiteral("DR. X"));
            answers.clear();
            clickSave(w);
            closed = !w.isVisible();
        });
        QCOMPARE(held.size(), typed.size());
        QCOMPARE(held, typed);
        QCOMPARE(refusal, QStringList{said});
        QVERIFY2(closed, qPrintable(answers.texts().join(u'|')));
        QCOMPARE(rowsOf(db(), "SELECT RevenueID, ItemID FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ?",
                        {"C1257PA"}),
                 (QList<QStringList>{{"PA", "PA001"}}));
    }

    // A refused validation saves nothing: the window stays open with its lines, for Save and for Save and
    // Print alike.
    void refusedValidationKeepsTheLines_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("Save") << "cmdSave";
        QTest::newRow("Save and Print") << "cmdSavePrint";
    }
    void refusedValidationKeepsTheLines() {
        QFETCH(QString, button);
        settingsForWriting().IsAllowValidate = true;
        forms::test::ScriptedResponder answers;
        const int before = countOf(db(), "CLINICAL_AREA..tbPulmoMaster");
        bool prompted = false;
        bool open = false;
        QList<ChargeLine> lines;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            typeThreeLines(w);
            const QList<ChargeLine> typed{lineAt(&w, 1), lineAt(&w, 2), lineAt(&w, 3)};
            prompted = opensModal(
                [&] { QTest::mouseClick(child<QPushButton>(&w, button.toLatin1().constData()), Qt::LeftButton); },
                [](QWidget* prompt) { QTest::keyClick(prompt, Qt::Key_Escape); });
            open = w.isVisible();
            lines = {lineAt(&w, 1), lineAt(&w, 2), lineAt(&w, 3)};
            QCOMPARE(lines, typed);
        });
        QVERIFY(prompted);
        QVERIFY(open);
        QCOMPARE(lines[0].Code, QStringLiteral("PA001"));
        QCOMPARE(countOf(db(), "CLINICAL_AREA..tbPulmoMaster"), before);
        QVERIFY(!frmRequest::instance().IsSaved());
        QVERIFY(frmRequest::instance().HasUnsavedLines());
    }

    // With the validation on, the save is the approver's: its request rows name the approver. The prompt is
    // one door with the log-in: after a wrong log-in of the approver elsewhere, a wrong password at the
    // prompt waits a second and is kept, the right one waits two and is kept too; then the request is saved.
    void validatedSaveAfterAWrongPassword() {
        settingsForWriting().IsAllowValidate = true;
        forms::test::ScriptedResponder answers;
        testsupport::waitclock::DoorWalk walk(QStringLiteral("1002"));
        bool prompted = false;
        bool closed = false;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            typeThreeLines(w);
            answers.clear();
            prompted = opensModal([&] { QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton); },
                                  [&](QWidget* prompt) { walk.atPrompt(prompt, QStringLiteral("txtAccessCode")); });
            closed = !w.isVisible();
        });
        QVERIFY(prompted);
        const QString fault = walk.fault(db(), QStringLiteral("Access Code Entry"));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QVERIFY(closed);
        QCOMPARE(answers.texts(),
                 (QStringList{QStringLiteral("Unauthorized User for this department"), kSaved + "C1257PA"}));
        QCOMPARE(rowsOf(db(), "SELECT ItemID, UserID FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ? "
                              "ORDER BY RequestNum",
                        {"C1257PA"}),
                 (QList<QStringList>{{"PA001", "1002"}, {"D102", "1002"}, {"10001", "1002"}}));
    }

    // Right 3 taken away at another workstation while the validating user is asked: the save asks it again
    // inside its transaction, after the prompt, and refuses naming it; nothing is written (no request row,
    // bill line, stock-card row, number, audit or user-update row), nothing printed, and the window keeps
    // its lines.
    void rightTakenAwayWhileTheValidatingUserIsAsked_data() { refusedValidationKeepsTheLines_data(); }
    void rightTakenAwayWhileTheValidatingUserIsAsked() {
        QFETCH(QString, button);
        settingsForWriting().IsAllowValidate = true;
        const QList<QStringList> before = chargeSaveFootprint(db());
        forms::test::ScriptedResponder answers;
        bool prompted = false;
        bool open = false;
        int viewers = -1;
        QList<ChargeLine> typed, kept;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            typeThreeLines(w);
            typed = {lineAt(&w, 1), lineAt(&w, 2), lineAt(&w, 3)};
            answers.clear();
            // What the press shows after the validating user's prompt (a viewer) is counted.
            std::unique_ptr<forms::test::ModalSpy> spy;
            prompted = opensModal(
                [&] { QTest::mouseClick(child<QPushButton>(&w, button.toLatin1().constData()), Qt::LeftButton); },
                [&](QWidget* prompt) {
                    testsupport::setRightsElsewhere(*m_fixture, QStringLiteral("1001"), testsupport::everyRightBut(3));
                    spy = std::make_unique<forms::test::ModalSpy>();
                    testsupport::typeInto(prompt, "txtUserID", "1002");
                    testsupport::typeInto(prompt, "txtAccessCode", "pulmo");
                    QTest::keyClick(child<QLineEdit>(prompt, "txtAccessCode"), Qt::Key_Return);
                });
            viewers = spy ? spy->seen() : -1;
            open = w.isVisible();
            kept = {lineAt(&w, 1), lineAt(&w, 2), lineAt(&w, 3)};
            if (open)
                w.reject();
        });
        QVERIFY(prompted);
        QVERIFY(open);
        QCOMPARE(viewers, 0);
        QCOMPARE(kept, typed);
        QVERIFY2(testsupport::refusesNaming(answers.texts().value(0), 3), qPrintable(answers.texts().join(u'|')));
        QVERIFY(!frmRequest::instance().IsSaved());
        QCOMPARE(chargeSaveFootprint(db()), before);
    }

    // The database failing while a code is looked up or while the lines are saved: one message, and the
    // window stays with what was typed.
    void databaseFailing_data() {
        QTest::addColumn<bool>("duringSave");
        QTest::newRow("look-up") << false;
        QTest::newRow("save") << true;
    }
    void databaseFailing() {
        QFETCH(bool, duringSave);
        forms::test::ScriptedResponder answers;
        bool open = false;
        ChargeLine first;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            Tessellon::ctlGrid* g = grid(&w);
            if (duringSave)
                typeLine(g, QStringLiteral("PA"), QStringLiteral("PA001"));
            else
                typeCell(g, QStringLiteral("PA"));
            answers.clear();
            session().SharedConnection->close();
            if (duringSave) {
                QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
            } else {
                typeCell(g, QStringLiteral("PA001"));
                QVERIFY(g->isEditing()); // the code typed waits in its cell
                QTest::keyClick(g, Qt::Key_Escape);
            }
            open = w.isVisible();
            first = lineAt(&w, 1);
        });
        QVERIFY(open);
        QCOMPARE(answers.prompts().size(), 1);
        QCOMPARE(answers.last().icon, forms::Icon::Critical);
        QVERIFY(!answers.last().details.isEmpty());
        QCOMPARE(first.Dept, QStringLiteral("PA"));
        QCOMPARE(first.Code, duringSave ? QStringLiteral("PA001") : QString());
        QCOMPARE(first.Amount, duringSave ? QStringLiteral("1450.00") : QString());
    }

    // Save and Print: the slip of the request just saved in the viewer, its lines only as the save left
    // them, the audit row naming the slip's last line, the print's lines gone afterwards, and the window
    // closed.
    void saveAndPrintShowsTheSlip() {
        forms::test::ScriptedResponder answers;
        QString caption;
        QList<QStringList> slip;
        QVariantList values;
        bool closed = false;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            typeThreeLines(w);
            const bool shown = opensModal(
                [&] { QTest::mouseClick(child<QPushButton>(&w, "cmdSavePrint"), Qt::LeftButton); },
                [&](QWidget* viewer) {
                    caption = viewer->windowTitle();
                    const auto& report = reports::CurrentReport();
                    for (const QVariantList& r : report->rows().rows())
                        slip << QStringList{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString()};
                    for (int i = 0; i < report->parameterCount(); ++i)
                        values << report->parameterText(i);
                });
            QVERIFY(shown);
            closed = !w.isVisible();
        });
        QVERIFY(closed);
        QCOMPARE(caption, QStringLiteral("Charge Slip Printing"));
        // Each line prints its own description, not its department's name.
        QCOMPARE(slip, (QList<QStringList>{{"PA001", "ARTERIAL BLOOD GAS (ABG)", "1", "1450"},
                                           {"D102", "VILLANUEVA,CORAZON", "1", "500"},
                                           {"10001", "VENTOLIN NEBULES 2.5MG/2.5ML", "2", "64"}}));
        QCOMPARE(values.mid(2, 5),
                 (QVariantList{"DELA CRUZ, MARIA SANTOS", "C1257PA", "250101", "PA", "ORIGINAL COPY"}));
        QCOMPARE(answers.texts(), QStringList{kSaved + "C1257PA"});
        QCOMPARE(countOf(db(), "CLINICAL_AREA..tbPulmoChargeSlip"), 0);
        QCOMPARE(rowsOf(db(), "SELECT Remarks FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks LIKE 'Save / Print%'"),
                 (QList<QStringList>{{"Save / Print Charges for Patient: DELA CRUZ,JUAN ( C1257PA - 10001 ) "}}));
        QVERIFY(m_fixture->trail().contains(QStringLiteral("Click Save and Print; ")));
    }

    // Save and Print whose slip cannot be printed (the report file is missing): the charges stay saved
    // and it says so; the audit trail has no print of the slip and the print's lines are gone.
    void unprintedSlipRecordsNoPrint() {
        const testsupport::EmptyReportsFolder empty;
        QVERIFY(empty.isValid());
        forms::test::ScriptedResponder answers;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            typeThreeLines(w);
            answers.clear();
            QTest::mouseClick(child<QPushButton>(&w, "cmdSavePrint"), Qt::LeftButton);
        });
        QCOMPARE(answers.texts().value(0), kSaved + "C1257PA");
        QVERIFY2(
            answers.texts().value(1).startsWith(QStringLiteral("The charges were saved under charge slip C1257PA")),
            qPrintable(answers.texts().join(u'|')));
        QVERIFY(answers.last().details.contains(QStringLiteral("ChargeSlipNew.rpt")));
        QCOMPARE(countOf(db(), "CLINICAL_AREA..tbPulmoChargeSlip"), 0);
        QCOMPARE(rowsOf(db(), "SELECT Remarks FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks LIKE 'Save / Print%'"),
                 QList<QStringList>{});
    }

    // An admission that cannot be opened leaves the header empty and nothing of the patient before (its
    // room class, its attending doctor); a save without an opened admission is refused before anything is
    // drawn or written, and the window keeps its line.
    void saveWithoutAnAdmissionIsRefused() {
        forms::test::ScriptedResponder answers;
        withRequest(ordinary(QStringLiteral("250104")), [&](frmRequest& w) {
            QCOMPARE(w.RoomClassLetter(), QStringLiteral("D"));
            QCOMPARE(w.AttendingDoctorCode(), QStringLiteral("D102"));
        });
        const int requests = countOf(db(), "CLINICAL_AREA..tbPulmoMaster");
        const int bills = countOf(db(), "BILLING..tbBillTransaction");
        const QVariant slips = db().scalar(QStringLiteral("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoCounter"));
        QString letter = QStringLiteral("?");
        QString doctor = QStringLiteral("?");
        bool open = false;
        withRequest(ordinary(QStringLiteral("999999")), [&](frmRequest& w) {
            letter = w.RoomClassLetter();
            doctor = w.AttendingDoctorCode();
            QVERIFY(text(&w, "txtHospNum").isEmpty());
            child<QLineEdit>(&w, "txtDoctor")->setText(QStringLiteral("DR. RAMON SANTIAGO"));
            typeLine(grid(&w), QStringLiteral("PA"), QStringLiteral("PA001"));
            answers.clear();
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
            open = w.isVisible();
            QCOMPARE(lineAt(&w, 1).Code, QStringLiteral("PA001"));
        });
        QCOMPARE(letter, QString());
        QCOMPARE(doctor, QString());
        QVERIFY(open);
        QCOMPARE(answers.texts(),
                 QStringList{"No admission or visit is open in this window, so there is no patient to charge. Nothing "
                             "was saved: close the window and open the patient again."});
        QCOMPARE(countOf(db(), "CLINICAL_AREA..tbPulmoMaster"), requests);
        QCOMPARE(countOf(db(), "BILLING..tbBillTransaction"), bills);
        QCOMPARE(db().scalar(QStringLiteral("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoCounter")), slips);
    }

    // A paid receipt's lines keep their own departments: the exam goes to the result work list, the
    // medicine paid with it does not.
    void paidLinesKeepTheirDepartments() {
        db().execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, RevenueID, ItemID, "
                                    "Quantity, Amount, IdNum, HospNum, Ornumber, TransDate) VALUES ('PA3002', "
                                    "'VILLANUEVA, GLORIA SANTOS', 'PH', '10001', 2, 64, '250110', '100111', "
                                    "'OR-778830', '2026-03-16 08:00:00')"));
        forms::test::ScriptedResponder answers;
        QStringList departments;
        withRequest(cashBasis(QStringLiteral("250110"), QStringLiteral("OR-778830"), 1804), [&](frmRequest& w) {
            departments << lineAt(&w, 1).Dept << lineAt(&w, 2).Dept;
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
        });
        QCOMPARE(departments, (QStringList{"PA", "PH"}));
        QCOMPARE(rowsOf(db(),
                        "SELECT ItemID, RevenueID, RequestFlag FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ? "
                        "ORDER BY RequestNum",
                        {"OR-778830"}),
                 (QList<QStringList>{{"PA001", "PA", "0"}, {"10001", "PH", "1"}}));
        const db::Recordset list =
            db().call(QStringLiteral("Clinical_Area..sp_Pulmogetpatientbyidnum"), {QStringLiteral("250110")});
        QStringList listed;
        for (const QVariantList& r : list.rows()) {
            if (r.value(list.indexOf(QStringLiteral("Charge Slip"))).toString() == u"OR-778830")
                listed << r.value(list.indexOf(QStringLiteral("Examination"))).toString();
        }
        QCOMPARE(listed, QStringList{"ARTERIAL BLOOD GAS (ABG)"});
    }

    // A paid receipt is requested whole: a doctor's fee paid with the exam (the assessment stores a fee with
    // no quantity) becomes its request row under the receipt, one fee, with the amount paid, billed nowhere
    // (the cashier has the money). The receipt leaves the list of in-patients under cash basis, and the
    // commission report shows the fee once.
    void paidReceiptWithAFeeRequestedWhole() {
        db().execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, TransDate, RevenueID, "
                                    "ItemID, Quantity, Amount, IdNum, HospNum, DoctorID, Ornumber, ORDate) VALUES "
                                    "('PA3002', 'VILLANUEVA, GLORIA SANTOS', '2026-03-16 05:00:00', 'MD', 'D101', "
                                    "NULL, 300, '250110', '100111', 'D108', 'OR-778830', '2026-03-16 06:00:00')"));
        const int bills = countOf(db(), "BILLING..tbBillTransaction");
        const auto commission = [] { return reportRowsOf(QStringLiteral("CommissionReport.rpt"), QStringLiteral("D101")); };
        QCOMPARE(commission(), (QList<QStringList>{{"D101", "1", "1.00", "500.00"}}));
        forms::test::ScriptedResponder answers;
        QStringList shown;
        withRequest(cashBasis(QStringLiteral("250110"), QStringLiteral("OR-778830"), 2040), [&](frmRequest& w) {
            for (int row : {1, 2})
                shown << lineAt(&w, row).Dept + u'|' + lineAt(&w, row).Code + u'|' + lineAt(&w, row).Quantity + u'|' +
                             lineAt(&w, row).Amount;
            shown << text(&w, "txtGross");
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
        });
        QCOMPARE(shown.join(u';'), QStringLiteral("PA|PA001|1|1740;MD|D101|1|300;2,040.00"));
        QCOMPARE(answers.texts(), QStringList{kSaved + "OR-778830"});
        QCOMPARE(rowsOf(db(),
                        "SELECT RevenueID, ItemID, Quantity, Amount, PatientType, RequestStatus FROM "
                        "CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ? ORDER BY RequestNum",
                        {"OR-778830"}),
                 (QList<QStringList>{{"PA", "PA001", "1", "1740", "I", "X"}, {"MD", "D101", "1", "300", "I", "X"}}));
        QCOMPARE(countOf(db(), "BILLING..tbBillTransaction"), bills);
        QCOMPARE(countOf(db(), "INVENTORY..tbStockCard WHERE RefNum = 'OR-778830'"), 0);
        QCOMPARE(rowsOf(db(), "SELECT Remarks FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks LIKE ? ORDER BY LogID",
                        {"Save Charges%OR-778830%"}),
                 (QList<QStringList>{{"Save Charges for Patient: VILLANUEVA,GLORIA ( OR-778830 - PA001 ) "},
                                     {"Save Charges for Patient: VILLANUEVA,GLORIA ( OR-778830 - D101 ) "}}));
        QVERIFY(db().call(QStringLiteral("Clinical_Area..sp_pulmogetcashexam"), {QStringLiteral("OR-778830")}).eof());
        QList<QStringList> waiting;
        const db::Recordset list = db().call(QStringLiteral("Clinical_Area..sp_pulmoget_cashinpatient"));
        for (const QVariantList& r : list.rows())
            waiting << QStringList{r.value(0).toString()};
        QVERIFY(!waiting.contains(QStringList{"OR-778830"}));
        QCOMPARE(commission(), (QList<QStringList>{{"D101", "2", "2.00", "800.00"}})); // with the demo's fee of 500.00
    }

    // A cash-basis request carries what its receipt paid: the surcharge boxes and the markup raise no paid
    // line (the STAT box still marks the lines STAT) and a paid line's quantity takes no typing, so Save
    // requests the amounts paid. Read back from the request rows, with no bill line and no stock card.
    void paidAmountsStayUnderTheBoxes_data() {
        QTest::addColumn<QStringList>("raises");
        QTest::addColumn<QString>("stat");
        QTest::newRow("STAT") << QStringList{"chkStat"} << "Y";
        QTest::newRow("both boxes") << QStringList{"chkStat", "chkHoliday"} << "Y";
        QTest::newRow("holiday and markup") << QStringList{"chkHoliday", "markup"} << "N";
        QTest::newRow("STAT ticked and unticked") << QStringList{"chkStat", "chkStat"} << "N";
    }
    void paidAmountsStayUnderTheBoxes() {
        QFETCH(QStringList, raises);
        QFETCH(QString, stat);
        settingsForWriting().IsAllowMarkup = true;
        db().execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, RevenueID, ItemID, "
                                    "Quantity, Amount, IdNum, HospNum, Ornumber, TransDate) VALUES ('PA3002', "
                                    "'VILLANUEVA, GLORIA SANTOS', 'PH', '10001', 2, 64, '250110', '100111', "
                                    "'OR-778830', '2026-03-16 08:00:00')"));
        forms::test::ScriptedResponder answers;
        QStringList shown;
        withRequest(cashBasis(QStringLiteral("250110"), QStringLiteral("OR-778830"), 1804), [&](frmRequest& w) {
            raiseLines(w, raises);
            Tessellon::ctlGrid* g = grid(&w);
            g->setFocus();
            g->setRow(2);
            g->setCol(charging::Quantity);
            QTest::keyClick(g, Qt::Key_F2);
            QTest::keyClick(g, Qt::Key_A, Qt::ControlModifier);
            typeCell(g, QStringLiteral("1"));
            if (g->isEditing())
                QTest::keyClick(g, Qt::Key_Escape);
            for (int row : {1, 2})
                shown << lineAt(&w, row).Quantity + u'|' + QString::number(money::parse(lineAt(&w, row).Amount));
            shown << QString::number(money::parse(text(&w, "txtGross")));
            answers.clear();
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
        });
        QCOMPARE(shown, (QStringList{"1|1740", "2|64", "1804"}));
        QCOMPARE(answers.texts(), QStringList{kSaved + "OR-778830"});
        QCOMPARE(rowsOf(db(),
                        "SELECT ItemID, Quantity, Amount, Stat FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ? "
                        "ORDER BY RequestNum",
                        {"OR-778830"}),
                 (QList<QStringList>{{"PA001", "1", "1740", stat}, {"10001", "2", "64", stat}}));
        QCOMPARE(countOf(db(), "BILLING..tbBillTransaction WHERE RefNum = 'OR-778830'"), 0);
        QCOMPARE(countOf(db(), "INVENTORY..tbStockCard WHERE RefNum = 'OR-778830'"), 0);
    }

    // A paid receipt requested from the in-patient window names the doctor who requested it on the receipt
    // (whom the doctors' contribution report credits), not the admission's attending doctor; the doctor boxes
    // show it, and the request rows keep its code and name together.
    void paidReceiptNamesItsDoctor() {
        db().execute(QStringLiteral("UPDATE BILLING..tbCashAssessment SET DoctorID = 'D101', DoctorName = 'DR. RAMON "
                                    "SANTIAGO' WHERE Ornumber = 'OR-778830'"));
        forms::test::ScriptedResponder answers;
        QString doctor;
        withRequest(cashBasis(QStringLiteral("250110"), QStringLiteral("OR-778830"), 1740), [&](frmRequest& w) {
            doctor = text(&w, "txtDoctorID") + u'|' + text(&w, "txtDoctor");
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
        });
        QCOMPARE(doctor, QStringLiteral("D101|DR. RAMON SANTIAGO"));
        QCOMPARE(rowsOf(db(), "SELECT ItemID, DoctorID, DoctorName FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ?",
                        {"OR-778830"}),
                 (QList<QStringList>{{"PA001", "D101", "DR. RAMON SANTIAGO"}}));
    }

    // A receipt's line requested at another workstation, or revoked, while this window shows it waiting: Save
    // names the line and the receipt, writes nothing, uses no number, and the window stays open with its lines.
    void paidLineRequestedElsewhere_data() {
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<QString>("text");
        QTest::newRow("requested") << "INSERT INTO CLINICAL_AREA..tbPulmoMaster (RequestNum, HospNum, IDNum, ItemID, "
                                      "Amount, RefNum, PatientType, RevenueID, RequestStatus, AssessID) VALUES (9100, "
                                      "'100111', '250110', 'PA001', 1740, 'OR-778830', 'I', 'PA', 'X', (SELECT "
                                      "AssessID FROM BILLING..tbCashAssessment WHERE Ornumber = 'OR-778830'))"
                                   << "Line 1: the paid line PA001 of receipt OR-778830 was requested after this "
                                      "window was opened. Nothing was saved.";
        QTest::newRow("revoked") << "UPDATE BILLING..tbCashAssessment SET Status = 'R' WHERE Ornumber = 'OR-778830'"
                                 << "Line 1: the paid line PA001 of receipt OR-778830 was revoked after this window "
                                    "was opened. Nothing was saved.";
    }
    void paidLineRequestedElsewhere() {
        QFETCH(QString, elsewhere);
        QFETCH(QString, text);
        const int requested = countOf(db(), QStringLiteral("CLINICAL_AREA..tbPulmoMaster WHERE RefNum = 'OR-778830'"));
        const auto counts = [&] {
            QStringList out;
            for (const char* table : {"CLINICAL_AREA..tbPulmoMaster", "CLINICAL_AREA..tbPulmoLogBook",
                                      "STATION..tbNurseLogBook", "BILLING..tbBillTransaction", "INVENTORY..tbStockCard",
                                      "CLINICAL_AREA..tbPulmoUserLogs", "BUILD_FILE..tbLogUserUpdate"})
                out << QString::number(countOf(db(), QString::fromLatin1(table)));
            out << db().scalar(QStringLiteral("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoCounter")).toString()
                << db().scalar(QStringLiteral("SELECT RequestNum FROM CLINICAL_AREA..tbPulmoCounter")).toString();
            return out;
        };
        forms::test::ScriptedResponder answers;
        QStringList before;
        ChargeLine shown;
        ChargeLine kept;
        bool open = false;
        withRequest(cashBasis(QStringLiteral("250110"), QStringLiteral("OR-778830"), 1740), [&](frmRequest& w) {
            shown = lineAt(&w, 1);
            auto other = m_fixture->openAnother();
            other->execute(elsewhere);
            other->close();
            before = counts();
            answers.clear();
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
            open = w.isVisible();
            kept = lineAt(&w, 1);
        });
        QCOMPARE(shown.Code, QStringLiteral("PA001"));
        QVERIFY(open);
        QCOMPARE(kept, shown);
        QCOMPARE(answers.texts(), QStringList{text});
        QCOMPARE(answers.last().title, QStringLiteral("Message"));
        QCOMPARE(counts(), before);
        QCOMPARE(countOf(db(), QStringLiteral("CLINICAL_AREA..tbPulmoMaster WHERE RefNum = 'OR-778830'")),
                 requested + (elsewhere.startsWith(QStringLiteral("INSERT")) ? 1 : 0));
    }

    // A cash-basis request bills nothing: its receipt paid for its lines. A line the receipt did not pay
    // for, typed into the blank row, is refused by Save with the line named; nothing is written, no number
    // is used, and the window stays open with what was typed.
    void unpaidLineUnderAReceipt_data() {
        QTest::addColumn<QString>("dept"); // the line typed in the blank row
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("an exam the receipt does not hold")
            << "PA"
            << "PA002"
            << "Line 2: receipt OR-778830 did not pay for PA002 with quantity 1 and amount 2,145.00. A cash-basis "
               "request takes only the lines its receipt paid for. Nothing was saved.";
    }
    void unpaidLineUnderAReceipt() {
        QFETCH(QString, dept);
        QFETCH(QString, code);
        QFETCH(QString, text);
        const QStringList before = savedCounts(db());
        forms::test::ScriptedResponder answers;
        QList<ChargeLine> typed;
        QList<ChargeLine> kept;
        bool open = false;
        withRequest(cashBasis(QStringLiteral("250110"), QStringLiteral("OR-778830"), 1740), [&](frmRequest& w) {
            Tessellon::ctlGrid* g = grid(&w);
            QCOMPARE(lineAt(&w, 1).Code, QStringLiteral("PA001"));
            g->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(g, Qt::Key_Down);
            QCOMPARE(g->Row(), 2);
            typeLine(g, dept, code);
            for (int row = 1; row < g->Rows(); ++row)
                typed << lineAt(&w, row);
            answers.clear();
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
            open = w.isVisible();
            for (int row = 1; row < g->Rows(); ++row)
                kept << lineAt(&w, row);
        });
        QCOMPARE(answers.texts(), QStringList{text});
        QVERIFY(open);
        QCOMPARE(kept, typed);
        QCOMPARE(savedCounts(db()), before);
        QCOMPARE(countOf(db(), QStringLiteral("CLINICAL_AREA..tbPulmoMaster WHERE RefNum = 'OR-778830'")), 0);
    }

    // A cash-basis request after an ordinary one: its message and its slip carry its own receipt, never the
    // ordinary request's charge slip; no charge slip is drawn.
    void cashBasisShowsItsReceipt() {
        forms::test::ScriptedResponder answers;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            typeLine(grid(&w), QStringLiteral("PA"), QStringLiteral("PA001"));
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
        });
        QCOMPARE(frmRequest::instance().ChargeSlipNumber(), QStringLiteral("C1257PA"));
        answers.clear();
        QString printed;
        withRequest(cashBasis(QStringLiteral("250110"), QStringLiteral("OR-778830"), 1740), [&](frmRequest& w) {
            opensModal([&] { QTest::mouseClick(child<QPushButton>(&w, "cmdSavePrint"), Qt::LeftButton); },
                       [&](QWidget*) { printed = reports::CurrentReport()->parameterText(3); });
        });
        QCOMPARE(answers.texts(), QStringList{kSaved + "OR-778830"});
        QCOMPARE(printed, QStringLiteral("OR-778830"));
        QCOMPARE(frmRequest::instance().ChargeSlipNumber(), QStringLiteral("OR-778830"));
        QCOMPARE(rowsOf(db(), "SELECT ItemID, Amount FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = 'OR-778830'"),
                 (QList<QStringList>{{"PA001", "1740"}}));
        QCOMPARE(countOf(db(), "BILLING..tbBillTransaction WHERE RefNum = 'OR-778830'"), 0);
        QCOMPARE(db().scalar("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoCounter").toInt(), 1258);
    }

    // Two workstations print at the same moment: each slip shows its own lines, and each print removes only
    // its own. A print writes the lines the save posts: a line without a code is passed over.
    void twoPrintsAtOnce() {
        auto other = m_fixture->openAnother();
        const ChargeLine blank;
        ChargeLine exam;
        exam.Dept = QStringLiteral("PA");
        exam.Code = QStringLiteral("PA001");
        exam.Description = QStringLiteral("ARTERIAL BLOOD GAS (ABG)");
        exam.Quantity = QStringLiteral("1");
        exam.Amount = QStringLiteral("1450.00");
        ChargeLine medicine = exam;
        medicine.Code = QStringLiteral("10001");
        medicine.Quantity = QStringLiteral("3");
        medicine.Amount = QStringLiteral("1,250.50");

        charging::ChargeSlipJob mine(db());
        charging::ChargeSlipJob theirs(*other);
        QCOMPARE(mine.write({exam, blank, medicine}, QStringLiteral("1001")), (QList<int>{0, 2}));
        QCOMPARE(theirs.write({medicine}, QStringLiteral("1002")), (QList<int>{0}));
        QVERIFY(mine.key() != theirs.key());

        charging::ChargeSlip slip;
        slip.chargeSlipNumber = QStringLiteral("C1300PA");
        slip.idNum = QStringLiteral("250101");
        modMain::OpenReport(reports::reportPath("ChargeSlipNew.rpt"), "CLINICAL_AREA",
                            charging::chargeSlipReportValues(slip, mine.key()));
        QCOMPARE(rowsOf(db(),
                        "SELECT ItemID, Quantity, Amount FROM CLINICAL_AREA..tbPulmoChargeSlip WHERE PrintJob = ? "
                        "ORDER BY LineID",
                        {mine.key()}),
                 (QList<QStringList>{{"PA001", "1", "1450"}, {"10001", "3", "1250.5"}}));
        QCOMPARE(reports::CurrentReport()->rows().recordCount(), 2);
        mine.remove();
        QCOMPARE(countOf(db(), "CLINICAL_AREA..tbPulmoChargeSlip"), 1);
        modMain::OpenReport(reports::reportPath("ChargeSlipNew.rpt"), "CLINICAL_AREA",
                            charging::chargeSlipReportValues(slip, theirs.key()));
        QCOMPARE(reports::CurrentReport()->rows().recordCount(), 1);
        QCOMPARE(reports::CurrentReport()->rows().at(0, 0).toString(), QStringLiteral("10001"));
    }

    // A price or an amount typed with a fraction of a cent is either refused at entry, or charged and saved
    // as typed: never charged at a price or amount the user did not type.
    void moneyTypedPastTheCent_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::newRow("price") << int(charging::Price) << "400.125";
        QTest::newRow("price, a tenth of a cent") << int(charging::Price) << "400.004";
        QTest::newRow("amount") << int(charging::Amount) << "400.555";
    }
    void moneyTypedPastTheCent() {
        QFETCH(int, column);
        QFETCH(QString, typed);
        forms::test::ScriptedResponder answers;
        bool refused = false;
        ChargeLine typedLine;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            Tessellon::ctlGrid* g = grid(&w);
            typeLine(g, QStringLiteral("PA"), QStringLiteral("PA007"));
            g->setFocus();
            g->setRow(1);
            g->setCol(column);
            QTest::keyClick(g, Qt::Key_F2);
            QTest::keyClick(g, Qt::Key_A, Qt::ControlModifier);
            typeCell(g, typed);
            refused = g->isEditing();
            if (refused) {
                QTest::keyClick(g, Qt::Key_Escape);
                return;
            }
            typedLine = lineAt(&w, 1);
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
        });
        if (refused)
            return;
        QCOMPARE(typedLine[column], typed);
        QCOMPARE(rowsOf(db(), "SELECT Amount FROM BILLING..tbBillTransaction WHERE RefNum = 'C1257PA'"),
                 (QList<QStringList>{{typed}}));
    }

    // The STAT and holiday boxes raise every line, the doctor's fee as much as the section's exam and the
    // medicine; the markup list raises the section's exam alone, on top of the boxes. What the grid shows is
    // what the request rows and the bill lines keep (exam 1 x 1,450.00, fee 500.00, medicine 2 x 32.00).
    void raisesOfEveryLine_data() {
        QTest::addColumn<QStringList>("raises");
        QTest::addColumn<QStringList>("amounts"); // exam, fee, medicine
        QTest::newRow("STAT") << QStringList{"chkStat"} << QStringList{"1885", "650", "83.2"};
        QTest::newRow("holiday") << QStringList{"chkHoliday"} << QStringList{"1885", "650", "83.2"};
        QTest::newRow("both") << QStringList{"chkStat", "chkHoliday"} << QStringList{"2175", "750", "96"};
        QTest::newRow("markup") << QStringList{"markup"} << QStringList{"1595", "500", "64"};
        QTest::newRow("STAT and markup") << QStringList{"chkStat", "markup"} << QStringList{"2073.5", "650", "83.2"};
        QTest::newRow("markup and both") << QStringList{"markup", "chkStat", "chkHoliday"}
                                         << QStringList{"2392.5", "750", "96"};
    }
    void raisesOfEveryLine() {
        QFETCH(QStringList, raises);
        QFETCH(QStringList, amounts);
        settingsForWriting().IsAllowMarkup = true;
        forms::test::ScriptedResponder answers;
        QStringList shown;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            typeThreeLines(w);
            raiseLines(w, raises);
            for (int row = 1; row <= 3; ++row)
                shown << QString::number(money::parse(grid(&w)->CellText(row, charging::Amount)));
            answers.clear();
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
        });
        QCOMPARE(shown, amounts);
        QCOMPARE(rowsOf(db(), "SELECT Amount FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = 'C1257PA' "
                              "AND ItemID IN ('PA001', 'D102', '10001') ORDER BY RequestNum"),
                 (QList<QStringList>{{amounts[0]}, {amounts[1]}, {amounts[2]}}));
        QCOMPARE(rowsOf(db(), "SELECT ItemID, Amount FROM BILLING..tbBillTransaction WHERE RefNum = 'C1257PA' "
                              "ORDER BY BillID"),
                 (QList<QStringList>{{"PA001", amounts[0]}, {"D102", amounts[1]}}));
        QCOMPARE(rowsOf(db(), "SELECT ItemID, Quantity, Amount FROM INVENTORY..tbStockCard WHERE RefNum = 'C1257PA'"),
                 (QList<QStringList>{{"10001", "2", amounts[2]}}));
    }

    // A doctor's fee is read one way whatever the workstation's locale: a comma only groups the thousands.
    // A decimal comma, or commas that group nothing, are refused in the cell with the price's words and
    // nothing is charged; a grouped fee is charged at its value.
    void feeTypedWithCommas_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::newRow("decimal comma") << "1234,50" << "";
        QTest::newRow("commas between digits") << "1,2,3" << "";
        QTest::newRow("two digits after the comma") << "12,34" << "";
        QTest::newRow("grouped thousands") << "1,234.50" << "1234.5";
        QTest::newRow("plain") << "1234.50" << "1234.5";
    }
    void feeTypedWithCommas() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        forms::test::ScriptedResponder answers;
        bool editing = false;
        ChargeLine before, fee;
        QStringList messages;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            Tessellon::ctlGrid* g = grid(&w);
            typeCell(g, QStringLiteral("MD"));
            typeCell(g, QStringLiteral("D102"));
            enterUntil(g, charging::Price);
            before = lineAt(&w, 1);
            answers.clear();
            typeCell(g, typed);
            editing = g->isEditing();
            messages = answers.texts();
            if (editing)
                QTest::keyClick(g, Qt::Key_Escape);
            fee = lineAt(&w, 1);
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
        });
        const auto master = rowsOf(db(), "SELECT Amount FROM CLINICAL_AREA..tbPulmoMaster WHERE ItemID = 'D102' "
                                         "AND IDNum = '250101' AND RefNum = 'C1257PA'");
        const auto bill = rowsOf(db(), "SELECT Amount FROM BILLING..tbBillTransaction WHERE RefNum = 'C1257PA'");
        if (stored.isEmpty()) {
            QVERIFY(editing);
            QCOMPARE(messages, QStringList{*charging::priceProblem(QString())});
            QCOMPARE(fee.Price, before.Price);
            QCOMPARE(fee.Amount, before.Amount);
            QCOMPARE(money::parse(fee.Amount), 0.0);
            QVERIFY(master.isEmpty());
            QVERIFY(bill.isEmpty());
            QCOMPARE(db().scalar("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoCounter").toInt(), 1257);
            return;
        }
        QVERIFY(!editing);
        QCOMPARE(fee.Price, QStringLiteral("1234.50"));
        QCOMPARE(fee.Amount, QStringLiteral("1234.50"));
        QCOMPARE(master, (QList<QStringList>{{stored}}));
        QCOMPARE(bill, (QList<QStringList>{{stored}}));
    }

    // A medicine line whose department is then typed over with the section's: the line gives up the
    // medicine's code and price. It is either refused, or saved as the medicine it is: never billed as one
    // of the section's exams while the medicine leaves the stock without its stock card.
    void medicineRetypedAsSectionLine() {
        forms::test::ScriptedResponder answers;
        const QVariant onHand = db().scalar(
            QStringLiteral("SELECT OnHand FROM INVENTORY..tbinvent WHERE ItemID = '10001' AND LocationID = '20'"));
        QString dept;
        withRequest(ordinary(QStringLiteral("250101")), [&](frmRequest& w) {
            Tessellon::ctlGrid* g = grid(&w);
            typeLine(g, QStringLiteral("PH"), QStringLiteral("10001"));
            QCOMPARE(lineAt(&w, 1).Amount, QStringLiteral("32.00"));
            g->setRow(1);
            g->setCol(charging::Dept);
            typeCell(g, QStringLiteral("PA"));
            dept = lineAt(&w, 1).Dept;
            QCOMPARE(lineAt(&w, 1).Code, QString());
            QCOMPARE(lineAt(&w, 1).Price, QString());
            QCOMPARE(lineAt(&w, 1).Amount, QString());
            QCOMPARE(text(&w, "txtGross"), QStringLiteral("0.00"));
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
        });
        QCOMPARE(dept, QStringLiteral("PA"));
        const QList<QStringList> requests = rowsOf(
            db(), "SELECT RevenueID, Amount FROM CLINICAL_AREA..tbPulmoMaster WHERE ItemID = '10001' AND IDNum = "
                  "'250101' AND RefNum = 'C1257PA'");
        const QList<QStringList> bills =
            rowsOf(db(), "SELECT RevenueID, Amount FROM BILLING..tbBillTransaction WHERE RefNum = 'C1257PA'");
        const QList<QStringList> cards =
            rowsOf(db(), "SELECT ItemID, Quantity FROM INVENTORY..tbStockCard WHERE RefNum = 'C1257PA'");
        const QVariant onHandAfter = db().scalar(
            QStringLiteral("SELECT OnHand FROM INVENTORY..tbinvent WHERE ItemID = '10001' AND LocationID = '20'"));
        if (requests.isEmpty()) {
            // Refused: nothing of it was written.
            QVERIFY(bills.isEmpty());
            QVERIFY(cards.isEmpty());
            QCOMPARE(onHandAfter, onHand);
            return;
        }
        // Saved: as the medicine, with its stock card, and no bill line of the section's.
        QVERIFY2(bills.isEmpty(), qPrintable(QStringLiteral("request row %1, bill line %2, stock cards %3")
                                                 .arg(requests.first().join(u' '), bills.first().join(u' '))
                                                 .arg(cards.size())));
        QCOMPARE(cards, (QList<QStringList>{{"10001", "1"}}));
        QCOMPARE(onHandAfter.toDouble(), onHand.toDouble() - 1);
    }
};

QTEST_MAIN(TestRequestSave)
#include "test_requestsave.moc"
