// Every action of the rights table (common/actionrights.h), walked as its user walks it on the demo data:
// its window opened as its opener opens it, readied for the press (a patient found, a row chosen, a line
// typed), the action's right taken away at another workstation, then the press. Each is refused, naming the
// right, with nothing written to any table of the hospital (only the rights check's own work table and the
// click trail move) and no window or viewer shown. An action added to the table without a walk here fails;
// an action that asks no numbered right must be one of those the table names so. And every road that saves,
// then prints under the same right, with the right taken away between the save and the print: the save
// stands, the print is refused, and the window says both.

#include "mainwindowrun.h"
#include "support/fixture.h"
#include "support/rights.h"

#include "app/allwindows.h"
#include "cashpatients/frmlistcashcomm.h"
#include "common/actionrights.h"
#include "common/openers.h"
#include "common/sessionstate.h"
#include "hospitaldb/hospitaldb.h"
#include "outpatient/frmcommunication.h"
#include "platform/forms/modaltest.h"
#include "platform/grid/ctlgrid.h"
#include "suite/components.h"
#include "suite/druglist.h"
#include "suite/recordsetmodel.h"
#include "supplies/frmphentry.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using forms::test::ScriptedResponder;
using forms::test::whenModalShown;
using rights::Action;

namespace {

template <typename T> T* child(QWidget* w, const char* name) {
    T* found = w->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

void click(QWidget* w, const char* name) {
    QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton);
}

// Types into a box, then Enter.
void typeEnter(QWidget* w, const char* box, const QString& text) {
    QLineEdit* edit = child<QLineEdit>(w, box);
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Opens a modal window with `open` and runs `act` on it while it is shown.
void withModal(const std::function<void()>& open, const std::function<void(QWidget*)>& act) {
    whenModalShown(act);
    open();
}

// Every table of the hospital's schema, in hospital names.
QStringList schemaTables() {
    QStringList tables;
    static const QRegularExpression create(QStringLiteral("CREATE TABLE IF NOT EXISTS ([A-Za-z_]+\\.\\.[A-Za-z0-9_]+)"));
    auto it = create.globalMatch(hospitaldb::schemaScript());
    while (it.hasNext())
        tables << it.next().captured(1);
    return tables;
}

// What a press may write while refused: the rights check refreshes its work table, and the click trail its
// log-in row.
const QStringList kMoving{QStringLiteral("CLINICAL_AREA..tbPulmoDumpUserRights"),
                          QStringLiteral("Clinical_Area..tbKLV_UserLogin")};

// Every row of every table (but the two above), as sorted texts by table.
QMap<QString, QStringList> snapshot(db::Connection& c) {
    QMap<QString, QStringList> out;
    for (const QString& table : schemaTables()) {
        if (kMoving.contains(table, Qt::CaseInsensitive))
            continue;
        QStringList rows;
        const db::Recordset all = c.open(QStringLiteral("SELECT * FROM ") + table);
        for (const QVariantList& row : all.rows()) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            rows << cells.join(u'|');
        }
        rows.sort();
        out.insert(table, rows);
    }
    return out;
}

QStringList changedTables(const QMap<QString, QStringList>& before, const QMap<QString, QStringList>& after) {
    QStringList changed;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (after.value(it.key()) != it.value())
            changed << it.key();
    }
    return changed;
}

// One walk: the fixture, the answers, the right the action needs, and what its press did.
struct Walk {
    testsupport::Fixture& fixture;
    ScriptedResponder& answers;
    int right;
    QString whileSaying{};
    bool pressed = false;
    // No window of the walk is open after the press.
    bool closed = false;
    QList<forms::Prompt> said{};
    int shown = -1;
    QMap<QString, QStringList> before{}, after{};

    db::Connection& db() { return fixture.db(); }
    QString scalar(const QString& sql) { return db().scalar(sql).toString(); }

    // The right taken away at another workstation, the tables read, the press, the tables read again. With
    // `whileSaying`, the right is taken away only while the message that begins so is on the screen (the
    // save's "Data Successfully Saved!", between the save and its print).
    void press(const std::function<void()>& act) {
        const auto takeAway = [this] {
            testsupport::setRightsElsewhere(fixture, QStringLiteral("1001"), testsupport::everyRightBut(right));
        };
        if (whileSaying.isEmpty())
            takeAway();
        else
            answers.whileAsked(whileSaying, takeAway);
        before = snapshot(db());
        answers.clear();
        {
            const forms::test::ModalSpy spy;
            act();
            shown = spy.seen();
        }
        closed = QApplication::activeModalWidget() == nullptr;
        said = answers.prompts();
        after = snapshot(db());
        pressed = true;
    }
};

using WalkTo = std::function<void(Walk&)>;

// The request of the demo admission 250101 that awaits its result (the arterial blood gas).
openers::ResultWindowMembers awaitingResult(Walk& w) {
    const db::Recordset rs = w.db().open(
        QStringLiteral("SELECT HospNum, IDNum, RequestNum FROM CLINICAL_AREA..tbPulmoMaster WHERE IDNum = '250101' "
                       "AND ItemID = 'PA001' AND RequestStatus = 'X'"));
    return {rs.text(0), rs.text(1), rs.text(2), false};
}

// The request of the demo admission 250103 whose result is saved.
openers::ResultWindowMembers storedResult(Walk& w) {
    const db::Recordset rs = w.db().open(
        QStringLiteral("SELECT HospNum, IDNum, RequestNum FROM CLINICAL_AREA..tbPulmoMaster WHERE IDNum = '250103' "
                       "AND RequestStatus = 'W'"));
    return {rs.text(0), rs.text(1), rs.text(2), true};
}

// The first row of a pick list that a key brings up.
void pickFirst() {
    whenModalShown([](QWidget* list) { QTest::keyClick(child<QLineEdit>(list, "txtSearch"), Qt::Key_Return); });
}

WalkTo assessment(const char* button) {
    return [button](Walk& w) {
        withModal([] { openers::assessment().show(); },
                  [&](QWidget* window) {
                      QVERIFY(QTest::qWaitForWindowActive(window));
                      child<QRadioButton>(window, "optType_0")->setChecked(true);
                      typeEnter(window, "txtSname", QStringLiteral("CORPUZ"));
                      w.press([&] { click(window, button); });
                  });
    };
}

WalkTo assessmentList(const char* button) {
    return [button](Walk& w) {
        withModal([] { openers::assessmentList().show(); },
                  [&](QWidget* list) {
                      typeEnter(list, "txtAssesNo", QStringLiteral("DELA CRUZ"));
                      w.press([&] { click(list, button); });
                  });
    };
}

// The older cash road: the walk-in's paid receipt chosen in the cash link list, the payer displayed, Save
// in the request window that shows the paid lines.
void cashReceiptRequest(Walk& w) {
    withModal([] { openers::cashLinkList().show(); },
              [&](QWidget*) {
                  frmListCashComm& links = frmListCashComm::instance();
                  int row = -1;
                  for (int r = links.model()->rowCount() - 1; r >= 0; --r) {
                      if (links.model()->text(r, 0) == u"OR-778845")
                          row = r;
                  }
                  QVERIFY(row >= 0);
                  child<QTableView>(&links, "grdPatient")->setCurrentIndex(links.model()->index(row, 0));
                  whenModalShown([&](QWidget* listing) {
                      whenModalShown([&](QWidget* request) { w.press([&] { click(request, "cmdSave"); }); });
                      click(listing, "cmdDisplay");
                  });
                  click(&links, "cmdChoose");
              });
}

WalkTo inPatientRequest(const char* button) {
    return [button](Walk& w) {
        withModal([] { openers::request().open({QStringLiteral("250101"), false, {}, 0.0, QStringLiteral("I"), false,
                                                {}, {}, {}}); },
                  [&](QWidget* window) { w.press([&] { click(window, button); }); });
    };
}

WalkTo outPatientRequest(const char* button) {
    return [button](Walk& w) {
        withModal([] { openers::outRequest().open({QStringLiteral("310201B"), false, {}, 0.0, false, true, {}, {}, {}}); },
                  [&](QWidget* window) { w.press([&] { click(window, button); }); });
    };
}

WalkTo lateCharges(const char* button) {
    return [button](Walk& w) {
        withModal([] { openers::receivableRequest().open({QStringLiteral("250101"), QStringLiteral("I")}); },
                  [&](QWidget* window) { w.press([&] { click(window, button); }); });
    };
}

// The older late-charge window: a doctor outside the list and one exam typed, which opens its buttons.
WalkTo olderLateCharges(const char* button) {
    return [button](Walk& w) {
        withModal([] { openers::receivableEntry().open({QStringLiteral("240877"), false, false, {}}); },
                  [&](QWidget* window) {
                      QLineEdit* id = child<QLineEdit>(window, "txtDoctorID");
                      QTest::keyClicks(id, QStringLiteral("0"));
                      QTest::keyClick(id, Qt::Key_Return);
                      QTest::keyClicks(child<QLineEdit>(window, "txtDoctor"), QStringLiteral("DR. OUTSIDE"));
                      auto* grid = child<Tessellon::ctlGrid>(window, "grdInput");
                      grid->setRow(1);
                      grid->setCol(1);
                      for (const char* cell : {"PA", "PA001"}) {
                          QTest::keyClicks(grid, QString::fromLatin1(cell));
                          QTest::keyClick(grid, Qt::Key_Return);
                      }
                      QVERIFY(child<QPushButton>(window, button)->isEnabled());
                      w.press([&] { click(window, button); });
                  });
    };
}

void chargeSlipReprint(Walk& w) {
    withModal([] { openers::rePrinting().show(); },
              [&](QWidget* list) {
                  typeEnter(list, "txtRequestEntry_0", QStringLiteral("250101"));
                  w.press([&] { click(list, "cmdRePrint"); });
              });
}

// The pending nurse-request list, modeless: the row of the demo's in-patient (0) or out-patient (1).
WalkTo nurseRequestRevoke(int row) {
    return [row](Walk& w) {
        frmCommunication& list = frmCommunication::instance();
        list.open();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.mfgrdPatient()->setCurrentIndex(list.model()->index(row, 0));
        w.press([&] { click(&list, "cmdRevoke"); });
        list.reject();
    };
}

void requestCancellation(Walk& w) {
    const openers::ResultWindowMembers r = awaitingResult(w);
    withModal([&] { openers::requestCancel().open({r.PatHospNum, r.PatIdNum, r.PatRequestNum}); },
              [&](QWidget* window) {
                  QTest::keyClicks(child<QLineEdit>(window, "txtReason"), QStringLiteral("WRONG PATIENT"));
                  w.press([&] { click(window, "cmdRevoke"); });
              });
}

void clearForDischarge(Walk& w) {
    withModal([] { openers::clearPatient().open({QStringLiteral("250113"), QStringLiteral("1001")}); },
              [&](QWidget* window) {
                  QVERIFY(child<QPushButton>(window, "cmdSave")->isEnabled());
                  w.press([&] { click(window, "cmdSave"); });
              });
}

WalkTo resultWindow(openers::Window<openers::ResultWindowMembers>& (*window)(), bool stored, const char* button) {
    return [window, stored, button](Walk& w) {
        const openers::ResultWindowMembers members = stored ? storedResult(w) : awaitingResult(w);
        withModal([&] { window().open(members); }, [&](QWidget* shown) { w.press([&] { click(shown, button); }); });
    };
}

void resultCancellation(Walk& w) {
    const QString requestNum = storedResult(w).PatRequestNum;
    withModal([] { openers::resultCancellation().show(); },
              [&](QWidget* window) {
                  typeEnter(window, "txtTransNum", requestNum);
                  QTest::keyClicks(child<QLineEdit>(window, "txtReason"), QStringLiteral("WRONG SAMPLE"));
                  w.press([&] { click(window, "btnSave"); });
              });
}

// The supply request windows: a visit found by its number, then Save.
WalkTo supplyRequest(bool pharmacy) {
    return [pharmacy](Walk& w) {
        SessionState& s = session();
        s.DrugObj->InitConnect(s.SharedConnection);
        withModal([pharmacy] { (pharmacy ? openers::pharmacyRequest() : openers::supplyRequest()).show(); },
                  [&](QWidget* window) {
                      child<QRadioButton>(window, "optType_1")->setChecked(true);
                      typeEnter(window, "txtPname", QStringLiteral("310201B"));
                      w.press([&] { click(window, "cmdMedOption_0"); });
                  });
    };
}

// The older send window: one medicine picked from the list, which opens its Save.
void olderPharmacySend(Walk& w) {
    SessionState& s = session();
    s.DrugObj->InitConnect(s.SharedConnection);
    s.DrugList = std::make_shared<Brevanok::clsListdrugs>();
    s.DrugList->InitConnection(s.SharedConnection);
    withModal([] { openers::sendPharmacy().open({QStringLiteral("250101"), QStringLiteral("I")}); },
              [&](QWidget* window) {
                  auto* grid = child<Tessellon::ctlGrid>(window, "grdInput");
                  grid->setRow(1);
                  grid->setCol(1);
                  pickFirst();
                  QTest::keyClicks(grid, QStringLiteral("10001"));
                  QTest::keyClick(grid, Qt::Key_Return);
                  QVERIFY(child<QPushButton>(window, "cmdSave")->isEnabled());
                  w.press([&] { click(window, "cmdSave"); });
              });
}

// The status lists: a line the request window sent today, chosen in the list.
WalkTo supplyStatus(bool pharmacy, const char* button) {
    return [pharmacy, button](Walk& w) {
        const QString type = pharmacy ? QStringLiteral("PH") : QStringLiteral("CS");
        w.db().call(QStringLiteral("STATION..Nurse_AppendNurseLogBook"),
                    {QStringLiteral("100101"), QStringLiteral("250101"), QStringLiteral("I"), QStringLiteral("10001"),
                     QStringLiteral("32"), QStringLiteral("1"), QStringLiteral("BID"), QStringLiteral(" "),
                     QStringLiteral("03/16/2026 09:00:00 AM"), type, QStringLiteral("D103"), QStringLiteral(" "),
                     QStringLiteral("1001"), QStringLiteral("AFTER MEALS"), QStringLiteral("WALKED LINE"),
                     QStringLiteral("PA"), QStringLiteral("Y"), QStringLiteral("0"), QStringLiteral("0"),
                     QStringLiteral("0"), QStringLiteral("0"), 0, QString(), QString(), QString()});
        const QString requestNum = w.scalar(QStringLiteral("SELECT MAX(RequestNum) FROM STATION..tbNurseLogBook WHERE "
                                                           "Description = 'WALKED LINE'"));
        withModal([pharmacy] { (pharmacy ? openers::pharmacyStatus() : openers::supplyStatus()).show(); },
                  [&](QWidget* window) {
                      auto* lines = child<QTreeWidget>(window, "lvwListAssessment");
                      for (int r = 0; r < lines->topLevelItemCount(); ++r) {
                          if (lines->topLevelItem(r)->text(8) == requestNum)
                              lines->setCurrentItem(lines->topLevelItem(r));
                      }
                      QVERIFY(lines->currentItem());
                      w.press([&] { click(window, button); });
                  });
    };
}

// The walk of each action with a numbered right.
QMap<Action, WalkTo> walks() {
    return {
        {Action::AssessmentSave, assessment("cmdSave")},
        {Action::AssessmentSavePrint, assessment("cmdPrint")},
        {Action::AssessmentRevoke, assessmentList("cmdRevoke")},
        {Action::AssessmentReprint, assessmentList("cmdPrint")},
        {Action::CashReceiptRequestSave, cashReceiptRequest},
        {Action::InPatientRequestSave, inPatientRequest("cmdSave")},
        {Action::InPatientRequestSavePrint, inPatientRequest("cmdSavePrint")},
        {Action::OutPatientRequestSave, outPatientRequest("cmdSave")},
        {Action::OutPatientRequestSavePrint, outPatientRequest("cmdSavePrint")},
        {Action::LateChargeSave, lateCharges("cmdSave")},
        {Action::LateChargeSavePrint, lateCharges("cmdSavePrint")},
        {Action::OlderLateChargeSave, olderLateCharges("cmdSave")},
        {Action::OlderLateChargeSavePrint, olderLateCharges("cmdSavePrint")},
        {Action::ChargeSlipReprint, chargeSlipReprint},
        {Action::NurseRequestRevokeInPatient, nurseRequestRevoke(0)},
        {Action::NurseRequestRevokeOutPatient, nurseRequestRevoke(1)},
        {Action::RequestCancellation, requestCancellation},
        {Action::ClearForDischarge, clearForDischarge},
        {Action::ResultSave, resultWindow(openers::resultVer3, false, "cmdSave")},
        {Action::ResultSavePrint, resultWindow(openers::resultVer3, false, "cmdPrint")},
        {Action::ResultPrintOnlyNew, resultWindow(openers::resultVer3, false, "cmdPrintOnly")},
        {Action::ResultPrintOnlyStored, resultWindow(openers::resultVer3, true, "cmdPrintOnly")},
        {Action::SiteResultSave, resultWindow(openers::abgResult, false, "cmdSave")},
        {Action::SiteResultSavePrint, resultWindow(openers::abgResult, false, "cmdPrint")},
        {Action::ResultEdit, resultWindow(openers::resultVer3, true, "cmdSave")},
        {Action::ResultEditPrint, resultWindow(openers::resultVer3, true, "cmdPrint")},
        {Action::SiteResultEdit, resultWindow(openers::abgResult, true, "cmdSave")},
        {Action::SiteResultEditPrint, resultWindow(openers::abgResult, true, "cmdPrint")},
        {Action::ResultCancellation, resultCancellation},
        {Action::PharmacyRequestSave, supplyRequest(true)},
        {Action::SupplyRequestSave, supplyRequest(false)},
        {Action::OlderPharmacySend, olderPharmacySend},
        {Action::PharmacyRevoke, supplyStatus(true, "btnCancel")},
        {Action::SupplyRevoke, supplyStatus(false, "btnCancel")},
        {Action::PharmacyPrintByPatient, supplyStatus(true, "btnPrint")},
        {Action::SupplyPrintByPatient, supplyStatus(false, "btnPrint")},
    };
}

// ---- Saved, then its print refused ----

// Keys into whatever has the keyboard, then Enter.
void keysThenEnter(const QString& keys) {
    QTest::keyClicks(QApplication::focusWidget(), keys);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// A request window opened by `open`, one exam of the section typed into its grid, then Save and Print.
WalkTo printedRequest(const std::function<void()>& open) {
    return [open](Walk& w) {
        withModal(open, [&](QWidget* window) {
            auto* grid = child<Tessellon::ctlGrid>(window, "grdInput");
            grid->setFocus();
            grid->setRow(1);
            grid->setCol(1);
            for (const char* cell : {"PA", "PA001"}) {
                QTest::keyClicks(grid, QString::fromLatin1(cell));
                QTest::keyClick(grid, Qt::Key_Return);
            }
            w.press([&] { click(window, "cmdSavePrint"); });
        });
    };
}

// The assessment of the walk-in CORPUZ: its doctor and one exam typed, then Print (which saves first).
void printedAssessment(Walk& w) {
    withModal([] { openers::assessment().show(); },
              [&](QWidget* window) {
                  QVERIFY(QTest::qWaitForWindowActive(window));
                  child<QRadioButton>(window, "optType_0")->setChecked(true);
                  typeEnter(window, "txtSname", QStringLiteral("CORPUZ"));
                  typeEnter(window, "txtDoctorID", QStringLiteral("D101"));
                  for (const QString& keys : {QStringLiteral("PA"), QStringLiteral("PA001"), QString(), QString()})
                      keysThenEnter(keys);
                  w.press([&] { click(window, "cmdPrint"); });
              });
}

// Site PNLVZ's result window as the work list opens it: for the awaiting request, as a stored result.
void workListPNLVZ(Walk& w) {
    openers::ResultWindowMembers members = awaitingResult(w);
    members.ShowRecord = true;
    withModal([&] { openers::resultPNLVZ().open(members); },
              [&](QWidget* shown) { w.press([&] { click(shown, "cmdPrint"); }); });
}

// A road that saves, then prints under the same right: its action and walk, what it says once its print is
// refused, the tables its save writes, and the beginning of the audit rows of its save and of its print.
struct PrintRoad {
    QString name;
    Action action;
    WalkTo walk;
    QString said;
    QStringList saved;
    QString saveAudit, printAudit;
};

QList<PrintRoad> printRoads() {
    const QStringList charges{
        QStringLiteral("BILLING..tbBillTransaction"),    QStringLiteral("BUILD_FILE..tbLogUserUpdate"),
        QStringLiteral("CLINICAL_AREA..tbPulmoCounter"), QStringLiteral("CLINICAL_AREA..tbPulmoLogBook"),
        QStringLiteral("CLINICAL_AREA..tbPulmoMaster"),  QStringLiteral("CLINICAL_AREA..tbPulmoSaveMark"),
        QStringLiteral("CLINICAL_AREA..tbPulmoUserLogs"), QStringLiteral("STATION..tbNurseLogBook")};
    const QString chargesSaved = QStringLiteral("Save Charges for Patient: ");
    const QString chargesPrinted = QStringLiteral("Save / Print Charges for Patient: ");
    // A new result marks its request and the nurse's log-book line resulted; a stored one is written again.
    const QStringList newResult{
        QStringLiteral("CLINICAL_AREA..tbPulmoMaster"), QStringLiteral("CLINICAL_AREA..tbPulmoResult"),
        QStringLiteral("CLINICAL_AREA..tbPulmoResultEntry"), QStringLiteral("CLINICAL_AREA..tbPulmoUserLogs"),
        QStringLiteral("STATION..tbNurseLogBook")};
    const QStringList storedResult{QStringLiteral("CLINICAL_AREA..tbPulmoResultEntry"),
                                   QStringLiteral("CLINICAL_AREA..tbPulmoUserLogs")};
    const QString resultSaved = QStringLiteral("Save Result for Patient: ");
    const QString resultPrinted = QStringLiteral("Save / Print Result for Patient: ");
    // The reference window and site PNLVZ's say the same of a result of the demo's requests.
    const QString resultSaidNew =
        QStringLiteral("The result of request 5001 was saved, but the official result was not printed: right 6 (Result "
                       "Entry) is needed to print it, and user 1001 does not hold it now. Print it again from Result "
                       "Inquiry.");
    const QString resultSaidStored =
        QStringLiteral("The result of request 5010 was saved, but the official result was not printed: right 6 (Result "
                       "Entry) is needed to print it, and user 1001 does not hold it now. Print it again from Result "
                       "Inquiry.");
    return {
        {QStringLiteral("in-patient request"), Action::InPatientRequestSavePrint, printedRequest([] {
             openers::request().open(
                 {QStringLiteral("250101"), false, {}, 0.0, QStringLiteral("I"), false, {}, {}, {}});
         }),
         QStringLiteral(
             "The charges were saved under charge slip C1257PA, but the slip was not printed: right 3 "
             "(In-Patient Request Entry) is needed to print it, and user 1001 does not hold it now. Print it "
             "again from Re-Print Chargeslip."),
         charges, chargesSaved, chargesPrinted},
        {QStringLiteral("out-patient request"), Action::OutPatientRequestSavePrint, printedRequest([] {
             openers::outRequest().open({QStringLiteral("310201B"), false, {}, 0.0, false, true, {}, {}, {}});
         }),
         QStringLiteral("The charges were saved under charge slip C1257PA, but the slip was not printed: right 2 "
                        "(Charge Entry) is needed to print it, and user 1001 does not hold it now. Print it again from "
                        "Re-Print Chargeslip."),
         charges, chargesSaved, chargesPrinted},
        {QStringLiteral("late charges"), Action::LateChargeSavePrint, printedRequest([] {
             openers::receivableRequest().open({QStringLiteral("250101"), QStringLiteral("I")});
         }),
         QStringLiteral("The charges were saved under charge slip C1257PA, but the slip was not printed: right 20 "
                        "(Receivable Entry) is needed to print it, and user 1001 does not hold it now. Print it again "
                        "from Re-Print Chargeslip."),
         charges, chargesSaved, chargesPrinted},
        {QStringLiteral("a new result"), Action::ResultSavePrint, resultWindow(openers::resultVer3, false, "cmdPrint"),
         resultSaidNew, newResult, resultSaved, resultPrinted},
        {QStringLiteral("a stored result"), Action::ResultEditPrint,
         resultWindow(openers::resultVer3, true, "cmdPrint"), resultSaidStored, storedResult, resultSaved,
         resultPrinted},
        {QStringLiteral("site PNLVZ, from the work list"), Action::SiteResultEditPrint, workListPNLVZ, resultSaidNew,
         newResult, resultSaved, resultPrinted},
        {QStringLiteral("site PNLVZ, a stored result"), Action::SiteResultEditPrint,
         resultWindow(openers::resultPNLVZ, true, "cmdPrint"), resultSaidStored, storedResult, resultSaved,
         resultPrinted},
        {QStringLiteral("assessment"),
         Action::AssessmentSavePrint,
         printedAssessment,
         QStringLiteral("The assessment was saved under number PA3005, but its slip was not printed: right 1 "
                        "(Assessment) is needed to print it, and user 1001 does not hold it now. Print it again from "
                        "Assessment Status."),
         {QStringLiteral("BILLING..tbAssessmentNum"), QStringLiteral("BILLING..tbCashAssessment"),
          QStringLiteral("BUILD_FILE..tbLogUserUpdate"), QStringLiteral("CLINICAL_AREA..tbPulmoUserLogs")},
         QStringLiteral("Save Assessment for Patient: "),
         QStringLiteral("Save/Print Assessment for Patient: ")},
    };
}

// The rows a table holds after that it did not hold before.
QStringList addedRows(const Walk& w, const QString& table) {
    QStringList added = w.after.value(table);
    for (const QString& row : w.before.value(table))
        added.removeOne(row);
    return added;
}

// The actions that ask no numbered right, and why the table says so.
const QList<Action> kUnnumbered{Action::PackagePrint,          Action::PrepaidFormPrint,   Action::OlderLedgerView,
                                Action::ChargeSlipSetting,     Action::NurseRequestPrint,  Action::NurseRequestRecognize,
                                Action::NebulizationSave,      Action::RightsGateTry,      Action::UserRightsSave,
                                Action::ProgramAccessSave,     Action::WalkInUpdate,       Action::WalkInRegistration,
                                Action::PrecautionsSave,       Action::PrecautionsStationLog};

} // namespace

Q_DECLARE_METATYPE(rights::Action)

class TestActionRights : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;

private Q_SLOTS:
    void initTestCase() { mainwindowrun::quicken(); }
    void init() {
        m_fx = std::make_unique<testsupport::Fixture>(testsupport::Fixture::Data::Demo);
        m_fx->logIn();
        app::provideAllWindows();
    }
    void cleanup() {
        openers::resetAll();
        m_fx.reset();
    }

    // The press of every action with a numbered right, the right taken away while its window was open.
    void refusedWithNothingWritten_data() {
        QTest::addColumn<Action>("action");
        for (const rights::ActionRight& entry : rights::table()) {
            if (entry.command)
                QTest::newRow(qPrintable(entry.name)) << entry.action;
        }
    }
    void refusedWithNothingWritten() {
        QFETCH(Action, action);
        const QMap<Action, WalkTo> all = walks();
        QVERIFY2(all.contains(action), "no walk for this action: add one to walks()");
        const int right = commands::rightOf(*rights::entryOf(action).command).right.toInt();
        ScriptedResponder answers;
        Walk walk{*m_fx, answers, right};
        all.value(action)(walk);
        QVERIFY2(walk.pressed, "the walk did not reach the press");
        QCOMPARE(walk.said.size(), 1);
        QVERIFY2(testsupport::refusesNaming(walk.said.first().text, right), qPrintable(walk.said.first().text));
        QCOMPARE(walk.shown, 0);
        const QStringList changed = changedTables(walk.before, walk.after);
        QVERIFY2(changed.isEmpty(), qPrintable(QStringLiteral("written: ") + changed.join(QStringLiteral(", "))));
    }

    // Every road that saves and then prints under its own right, the right taken away at another workstation
    // while the save's "Data Successfully Saved!" is on the screen: the save stands (every table it writes
    // holds its rows), the print is refused (no print audit row, no viewer), the window closes, and one
    // message says both, with the number saved and the right the user lacks, never that nothing was done.
    void savedThenPrintRefused_data() {
        QTest::addColumn<int>("road");
        const QList<PrintRoad> roads = printRoads();
        for (int i = 0; i < roads.size(); ++i)
            QTest::newRow(qPrintable(roads[i].name)) << i;
    }
    void savedThenPrintRefused() {
        QFETCH(int, road);
        const PrintRoad r = printRoads().at(road);
        const int right = commands::rightOf(*rights::entryOf(r.action).command).right.toInt();
        ScriptedResponder answers;
        Walk walk{*m_fx, answers, right, QStringLiteral("Data Successfully Saved!")};
        r.walk(walk);
        QVERIFY2(walk.pressed, "the walk did not reach the press");
        QStringList said;
        for (const forms::Prompt& p : walk.said)
            said << p.text;
        QCOMPARE(said.size(), 2);
        QVERIFY2(said[0].startsWith(QStringLiteral("Data Successfully Saved!")), qPrintable(said[0]));
        QCOMPARE(said[1], r.said);
        QCOMPARE(walk.shown, 0);
        QVERIFY(walk.closed);
        // Every table the save writes holds its rows (the rights are the other workstation's own write).
        QStringList written = changedTables(walk.before, walk.after);
        written.removeOne(QStringLiteral("CLINICAL_AREA..tbPulmoUserRights"));
        QCOMPARE(written, r.saved);
        // The save's one audit row, and none of the print.
        const QStringList audits = addedRows(walk, QStringLiteral("CLINICAL_AREA..tbPulmoUserLogs"));
        QCOMPARE(audits.filter(r.saveAudit).size(), 1);
        QCOMPARE(audits.filter(r.printAudit).size(), 0);
    }

    // An action without a numbered right is one the table names so, and says why; no walk is missing for
    // one with a right.
    void everyActionIsWalkedOrNamedUnnumbered() {
        const QMap<Action, WalkTo> all = walks();
        for (const rights::ActionRight& entry : rights::table()) {
            if (entry.command) {
                QVERIFY2(all.contains(entry.action), qPrintable(entry.name));
                QVERIFY2(!kUnnumbered.contains(entry.action), qPrintable(entry.name));
            } else {
                QVERIFY2(kUnnumbered.contains(entry.action), qPrintable(entry.name));
                QVERIFY2(entry.where.startsWith(QStringLiteral("no numbered right")), qPrintable(entry.where));
            }
        }
    }
};

QTEST_MAIN(TestActionRights)
#include "test_actionrights.moc"
