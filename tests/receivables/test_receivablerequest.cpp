// The receivable request window on the demo data with its real widgets: the header of a billed admission
// and of a billed visit, Save and Print posting late charges of the patient's kind, the window kept open
// with its lines when nothing was saved (a refused validation, a closed connection), and the road from the
// billed-patient search through the late-charge gate.

#include "../charging/requestsupport.h"
#include "common/holidaytoday.h"
#include "common/sessionstate.h"
#include "platform/forms/clock.h"
#include "receivables/frmreceivablerequest.h"
#include "receivables/frmreceivablesearchrules.h"
#include "receivables/windows.h"

#include <QTableView>

using namespace chargingtest;
using chargingtest::opensModal;
using requesttest::child;
using requesttest::grid;
using requesttest::lineAt;
using requesttest::text;
using requesttest::enterUntil;
using requesttest::typeCell;
using requesttest::typeLine;
using requesttest::kSaved;

namespace {


openers::ReceivableRequestMembers lateCharges(const QString& idNumber, const QString& type) {
    return {idNumber, type};
}

// Opens the window as the billed-patient search does and acts on it while it is shown; the window is
// closed afterwards when `act` left it open.
void withReceivable(const openers::ReceivableRequestMembers& members,
                    const std::function<void(frmReceivableRequest&)>& act) {
    forms::test::whenModalShown([&](QWidget*) { act(frmReceivableRequest::instance()); });
    openers::receivableRequest().open(members);
}

} // namespace

class TestReceivableRequest : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_f;
    db::Connection& db() { return m_f->db(); }

    // A visit's late charges are priced only under an HMO setting (the demo site has none): HMO socialized
    // pricing gives a visit that is not an HMO's the plain rate. The setting is read again at each look-up.
    void priceVisits() {
        db().execute(QStringLiteral("UPDATE Clinical_area..tbHospitalInfo SET AllowHMOSocializedPricing = 1"));
        settingsForWriting().AllowHMOSocializedPricing = true;
    }

private Q_SLOTS:
    void init() {
        m_f = requesttest::requestSession();
        receivables::provideWindows();
    }
    void cleanup() {
        reports::CurrentReport().reset();
        m_f.reset();
    }

    // The header of a billed admission and of a billed visit; the receipt boxes hidden; the window's
    // caption; the opening in the click trail.
    void header_data() {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("boxes"); // hospital no., room, doctor code, blood type, weight
        QTest::addColumn<QString>("doctor");    // the requesting doctor kept for the save
        QTest::newRow("admission") << "250101"
                                   << "I" << QStringList{"100101", "201", "D103", "", "58 KG"} << "D103";
        QTest::newRow("visit") << "310201B"
                               << "O" << QStringList{"100115", "OPD", "D108", "B+", ""} << "D108";
    }
    void header() {
        QFETCH(QString, idNum);
        QFETCH(QString, type);
        QFETCH(QStringList, boxes);
        QFETCH(QString, doctor);
        m_f->clearTrail();
        QString caption;
        QStringList shown;
        bool receiptShown = true;
        withReceivable(lateCharges(idNum, type), [&](frmReceivableRequest& w) {
            caption = w.windowTitle();
            shown << text(&w, "txtHospNum") << text(&w, "txtRoom") << text(&w, "txtDoctorID")
                  << text(&w, "txtBloodType") << text(&w, "txtWeight");
            receiptShown =
                child<QLineEdit>(&w, "txtOrNo")->isVisible() || child<QLineEdit>(&w, "txtAmount")->isVisible();
            // A late charge's bill line has no place for a markup percent: no markup list is offered.
            QVERIFY(settings().IsAllowMarkup);
            QVERIFY(!child<QCheckBox>(&w, "chkStatFee")->isVisible());
            QCOMPARE(text(&w, "txtIdNum"), idNum);
            QVERIFY(!text(&w, "txtLname").isEmpty());
        });
        QCOMPARE(caption, QStringLiteral("Receivable Entry"));
        QCOMPARE(shown, boxes);
        QVERIFY(!receiptShown);
        QCOMPARE(frmReceivableRequest::instance().RequestingDoctorID(), doctor);
        QVERIFY(m_f->trail().startsWith(QStringLiteral("Open Request Entry Form; ")));
    }

    // Save posts the line as a late charge of the patient's kind under the next charge slip, logs the user
    // update by the patient's number and closes the window.
    void save_data() {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("type");
        QTest::newRow("admission") << "250101"
                                   << "I";
        QTest::newRow("visit") << "310201B"
                               << "O";
    }
    void save() {
        QFETCH(QString, idNum);
        QFETCH(QString, type);
        if (type == u"O")
            priceVisits();
        forms::test::ScriptedResponder answers;
        bool closed = false;
        withReceivable(lateCharges(idNum, type), [&](frmReceivableRequest& w) {
            typeLine(grid(&w), QStringLiteral("PA"), QStringLiteral("PA001"));
            answers.clear();
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
            closed = !w.isVisible();
        });
        QVERIFY(closed);
        QCOMPARE(answers.texts(), QStringList{kSaved + "C1257PA"});
        QCOMPARE(rowsOf(db(), "SELECT ItemID, PatientType, IDNum FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ?",
                        {"C1257PA"}),
                 (QList<QStringList>{{"PA001", type, idNum}}));
        QCOMPARE(
            rowsOf(db(), "SELECT PatientType, BillKind FROM BILLING..tbBillTransaction WHERE RefNum = ?", {"C1257PA"}),
            (QList<QStringList>{{type, "D"}}));
        QCOMPARE(rowsOf(db(), "SELECT Action FROM BUILD_FILE..tbLogUserUpdate WHERE Action LIKE ?", {"IPD SAVE%"}),
                 (QList<QStringList>{{"IPD SAVE REQUEST " + idNum}}));
    }

    // A reader's fee is charged as typed: a fee with a part of a centavo is refused, never rounded to
    // another fee, and what Save posts to the bill is the fee the user typed.
    void feeIsChargedAsTyped() {
        forms::test::ScriptedResponder answers;
        QString price;
        QString amount;
        bool refused = false;
        bool closed = false;
        withReceivable(lateCharges(QStringLiteral("250101"), QStringLiteral("I")), [&](frmReceivableRequest& w) {
            Tessellon::ctlGrid* g = grid(&w);
            typeCell(g, QStringLiteral("MD"));
            typeCell(g, QStringLiteral("D102"));
            enterUntil(g, charging::Price);
            answers.clear();
            typeCell(g, QStringLiteral("500.555"));
            refused = !answers.texts().isEmpty();
            price = lineAt(&w, 1).Price;
            amount = lineAt(&w, 1).Amount;
            if (!refused) {
                enterUntil(g, charging::Dept);
                QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
            }
            closed = !w.isVisible();
        });
        const QList<QStringList> billed = rowsOf(db(), "SELECT Amount FROM BILLING..tbBillTransaction WHERE "
                                                       "RevenueID = 'MD' AND RefNum = ?",
                                                 {"C1257PA"});
        if (refused) {
            QVERIFY(billed.isEmpty());
            return;
        }
        // Taken: the line and the bill hold the fee typed.
        QVERIFY(closed);
        QCOMPARE(QStringList({price, amount, billed.value(0).value(0)}).join(u'|'),
                 QStringLiteral("500.555|500.555|500.555"));
    }

    // On a holiday the section's lines are raised by the holiday rate; a visit's bill line carries its own
    // raised price as its thirteenth value (never another line's), an admission's none.
    void holidayPrice_data() {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QList<QStringList>>("bills"); // item, amount, thirteenth value
        QTest::newRow("admission, class A")
            << "250101"
            << "I" << QList<QStringList>{{"PA001", "1740", "0"}, {"PA002", "2340", "0"}};
        QTest::newRow("visit") << "310201B"
                               << "O" << QList<QStringList>{{"PA001", "1740", "1740"}, {"PA002", "2340", "2340"}};
    }
    void holidayPrice() {
        QFETCH(QString, idNum);
        QFETCH(QString, type);
        QFETCH(QList<QStringList>, bills);
        if (type == u"O")
            priceVisits();
        session().IsHolidayToday = true;
        // The day's holiday state, as the main window read it for today.
        modMain::HolidayStateDay() = Clock::today();
        session().HolidayGreeting = QStringLiteral("Merry Christmas!");
        settingsForWriting().HolidayRate = 20;
        forms::test::ScriptedResponder answers;
        QStringList prices;
        withReceivable(lateCharges(idNum, type), [&](frmReceivableRequest& w) {
            typeLine(grid(&w), QStringLiteral("PA"), QStringLiteral("PA001"));
            typeLine(grid(&w), QStringLiteral("PA"), QStringLiteral("PA002"));
            prices << lineAt(&w, 1).Price << lineAt(&w, 2).Price;
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
        });
        QCOMPARE(prices, (QStringList{"1740.00", "2340.00"}));
        QCOMPARE(rowsOf(db(),
                        "SELECT ItemID, Amount, Markup FROM BILLING..tbBillTransaction WHERE RefNum = ? "
                        "ORDER BY ItemID",
                        {"C1257PA"}),
                 bills);
    }

    // Late charges keep each line's own description: the slip prints, and the nurse log book records, the
    // exam typed, not its department's name.
    void linesKeepTheirDescription() {
        forms::test::ScriptedResponder answers;
        QList<QStringList> printed;
        withReceivable(lateCharges(QStringLiteral("250101"), QStringLiteral("I")), [&](frmReceivableRequest& w) {
            typeLine(grid(&w), QStringLiteral("PA"), QStringLiteral("PA001"));
            opensModal([&] { QTest::mouseClick(child<QPushButton>(&w, "cmdSavePrint"), Qt::LeftButton); },
                       [&](QWidget*) {
                           for (const QVariantList& r : reports::CurrentReport()->rows().rows())
                               printed << QStringList{r[0].toString(), r[1].toString()};
                       });
        });
        QCOMPARE(printed, (QList<QStringList>{{"PA001", "ARTERIAL BLOOD GAS (ABG)"}}));
        QCOMPARE(
            rowsOf(db(), "SELECT ItemID, Description FROM STATION..tbNurseLogBook WHERE referencenum = ?", {"C1257PA"}),
            (QList<QStringList>{{"PA001", "ARTERIAL BLOOD GAS (ABG)"}}));
    }

    // A doctor picked with "..." is saved whole: the request row and the bill line carry the code and the
    // name of the doctor picked, the name written as the doctor's other records write it.
    void pickedDoctorIsSavedWhole() {
        forms::test::ScriptedResponder answers;
        QString shown;
        withReceivable(lateCharges(QStringLiteral("250101"), QStringLiteral("I")), [&](frmReceivableRequest& w) {
            QCOMPARE(text(&w, "txtDoctorID"), QStringLiteral("D103"));
            opensModal([&] { QTest::mouseClick(child<QPushButton>(&w, "cmdDoctor"), Qt::LeftButton); },
                       [](QWidget* list) {
                           auto* search = list->findChild<QLineEdit*>();
                           search->clear();
                           QTest::keyClicks(search, QStringLiteral("SANTIAGO"));
                           QTest::keyClick(search, Qt::Key_Return);
                       });
            shown = text(&w, "txtDoctor");
            grid(&w)->setFocus();
            typeLine(grid(&w), QStringLiteral("PA"), QStringLiteral("PA001"));
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
        });
        QCOMPARE(shown, QStringLiteral("DR. RAMON SANTIAGO"));
        QCOMPARE(
            rowsOf(db(), "SELECT DoctorID, DoctorName FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ?", {"C1257PA"}),
            (QList<QStringList>{{"D101", "DR. RAMON SANTIAGO"}}));
        QCOMPARE(
            rowsOf(db(), "SELECT DoctorID, DoctorName FROM BILLING..tbBillTransaction WHERE RefNum = ?", {"C1257PA"}),
            (QList<QStringList>{{"D101", "DR. RAMON SANTIAGO"}}));
    }

    // Each line carries its own form type: the exam its own, a medicine saved after it none.
    void formTypeIsTheLinesOwn() {
        forms::test::ScriptedResponder answers;
        withReceivable(lateCharges(QStringLiteral("250101"), QStringLiteral("I")), [&](frmReceivableRequest& w) {
            typeLine(grid(&w), QStringLiteral("PA"), QStringLiteral("PA001"));
            typeLine(grid(&w), QStringLiteral("PH"), QStringLiteral("10001"));
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
        });
        QCOMPARE(rowsOf(db(),
                        "SELECT ItemID, RevenueID, COALESCE(Formtype, '') FROM CLINICAL_AREA..tbPulmoMaster "
                        "WHERE RefNum = ? ORDER BY RequestNum",
                        {"C1257PA"}),
                 (QList<QStringList>{{"PA001", "PA", "A"}, {"10001", "PH", ""}}));
    }

    // Under neither HMO setting a visit's exam has no late-charge price, and the zero amount is refused.
    void visitWithoutPrice() {
        forms::test::ScriptedResponder answers;
        QString amount;
        bool open = false;
        withReceivable(lateCharges(QStringLiteral("310201B"), QStringLiteral("O")), [&](frmReceivableRequest& w) {
            typeLine(grid(&w), QStringLiteral("PA"), QStringLiteral("PA001"));
            amount = lineAt(&w, 1).Amount;
            answers.clear();
            QTest::mouseClick(child<QPushButton>(&w, "cmdSave"), Qt::LeftButton);
            open = w.isVisible();
        });
        QCOMPARE(amount, QStringLiteral("0.00"));
        QVERIFY(open);
        QCOMPARE(answers.texts(), QStringList{"You cannot post zero amount. Please check your entry."});
        QVERIFY(rowsOf(db(), "SELECT ItemID FROM BILLING..tbBillTransaction WHERE RefNum = ?", {"C1257PA"}).isEmpty());
    }

    // Print saves, shows the slip of the saved lines under its number in the viewer, and closes the window.
    void savePrint() {
        priceVisits();
        forms::test::ScriptedResponder answers;
        requesttest::ShownSlip slip;
        bool closed = false;
        withReceivable(lateCharges(QStringLiteral("310201B"), QStringLiteral("O")), [&](frmReceivableRequest& w) {
            typeLine(grid(&w), QStringLiteral("PA"), QStringLiteral("PA001"));
            requesttest::watchChargeSlip(slip);
            QTest::mouseClick(child<QPushButton>(&w, "cmdSavePrint"), Qt::LeftButton);
            closed = !w.isVisible();
        });
        QVERIFY(closed);
        QVERIFY(slip.shown);
        QCOMPARE(slip.number, QStringLiteral("C1257PA"));
        QCOMPARE(slip.codes, QStringList{"PA001"});
        // One audit row of the print, naming the patient, the slip and its last line; the print's lines are
        // gone from the work table once the viewer closed.
        QCOMPARE(rowsOf(db(), "SELECT Remarks FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks LIKE ?",
                        {"Save / Print Charges%"}),
                 (QList<QStringList>{{"Save / Print Charges for Patient: PASCUAL,TERESA ( C1257PA - PA001 ) "}}));
        QCOMPARE(countOf(db(), "CLINICAL_AREA..tbPulmoChargeSlip"), 0);
    }

    // Nothing saved, the window open with its line: the validating user refused, or the connection lost
    // (one message with the engine's words).
    void nothingSaved_data() {
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QString>("button");
        QTest::newRow("refused, Save") << true << "cmdSave";
        QTest::newRow("refused, Print") << true << "cmdSavePrint";
        QTest::newRow("closed connection") << false << "cmdSave";
    }
    void nothingSaved() {
        QFETCH(bool, refuse);
        QFETCH(QString, button);
        const int before = countOf(db(), "CLINICAL_AREA..tbPulmoMaster");
        if (refuse)
            settingsForWriting().IsAllowValidate = true;
        forms::test::ScriptedResponder answers;
        bool open = false;
        QString code;
        withReceivable(lateCharges(QStringLiteral("250101"), QStringLiteral("I")), [&](frmReceivableRequest& w) {
            typeLine(grid(&w), QStringLiteral("PA"), QStringLiteral("PA001"));
            answers.clear();
            if (refuse) {
                forms::test::whenModalShown([](QWidget* prompt) { QTest::keyClick(prompt, Qt::Key_Escape); });
            } else {
                session().SharedConnection->close();
            }
            QTest::mouseClick(child<QPushButton>(&w, button.toLatin1().constData()), Qt::LeftButton);
            open = w.isVisible();
            code = lineAt(&w, 1).Code;
        });
        QVERIFY(open);
        QCOMPARE(code, QStringLiteral("PA001"));
        if (refuse) {
            QVERIFY(answers.prompts().isEmpty());
            QCOMPARE(countOf(db(), "CLINICAL_AREA..tbPulmoMaster"), before);
        } else {
            QCOMPARE(answers.prompts().size(), 1);
            QVERIFY(!answers.last().details.isEmpty());
        }
    }

    // The account is closed to late charges at another workstation while the window is open: Save (and
    // Print) is refused in the gate's own words, nothing is written or drawn, and the window stays open
    // with the line as typed.
    void closedWhileOpen_data() {
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("master");
        QTest::addColumn<QString>("button");
        QTest::newRow("admission, Save") << "250101"
                                         << "I"
                                         << "PATIENT_DATA..tbPatient"
                                         << "cmdSave";
        QTest::newRow("visit, Print") << "310201B"
                                      << "O"
                                      << "PATIENT_DATA..tbOutPatient"
                                      << "cmdSavePrint";
    }
    void closedWhileOpen() {
        QFETCH(QString, idNum);
        QFETCH(QString, type);
        QFETCH(QString, master);
        QFETCH(QString, button);
        if (type == u"O")
            priceVisits();
        const QList<QStringList> before = chargeSaveFootprint(db());
        const QStringList countsBefore = savedCounts(db());
        forms::test::ScriptedResponder answers;
        requesttest::ShownSlip slip;
        bool open = false;
        QString code;
        withReceivable(lateCharges(idNum, type), [&](frmReceivableRequest& w) {
            typeLine(grid(&w), QStringLiteral("PA"), QStringLiteral("PA001"));
            requesttest::watchChargeSlip(slip);
            answers.clear();
            const auto credit = m_f->openAnother();
            credit->execute(QStringLiteral("UPDATE %1 SET LateCharges = 0 WHERE IdNum = ?").arg(master), {idNum});
            QTest::mouseClick(child<QPushButton>(&w, button.toLatin1().constData()), Qt::LeftButton);
            open = w.isVisible();
            code = lineAt(&w, 1).Code;
        });
        QCOMPARE(answers.texts(), QStringList{receivablesearch::closedAccountMessage()});
        QVERIFY(open);
        QVERIFY(!slip.shown);
        QCOMPARE(code, QStringLiteral("PA001"));
        QCOMPARE(chargeSaveFootprint(db()), before);
        QCOMPARE(savedCounts(db()), countsBefore);
    }

    // The road on the demo data: the billed admission of August 2024 found by name, let through by the gate,
    // opens this window for the admission; closing it leaves the search with its list. A closed account opens
    // nothing.
    void fromTheSearch_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<int>("rows");
        QTest::newRow("open to late charges") << "DELA CRUZ"
                                              << "240877" << 2;
        QTest::newRow("closed") << "CASTRO"
                                << "" << 1;
    }
    void fromTheSearch() {
        QFETCH(QString, search);
        QFETCH(QString, opened);
        QFETCH(int, rows);
        forms::test::ScriptedResponder answers;
        QString shown;
        QString room;
        int listed = 0;
        forms::test::whenModalShown([&](QWidget* list) {
            auto* box = child<QLineEdit>(list, "txtSearch");
            QTest::keyClicks(box, search);
            QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClick(box, Qt::Key_Down);
            if (!opened.isEmpty())
                forms::test::whenModalShown([&](QWidget* request) {
                    shown = text(request, "txtIdNum");
                    room = text(request, "txtRoom");
                    QTest::mouseClick(child<QPushButton>(request, "cmdClose"), Qt::LeftButton);
                });
            QTest::keyClick(child<QTableView>(list, "grdTable"), Qt::Key_Return);
            listed = child<QTableView>(list, "grdTable")->model()->rowCount();
        });
        openers::receivableSearch().show();
        QCOMPARE(shown, opened);
        QCOMPARE(listed, rows);
        if (opened.isEmpty()) {
            QCOMPARE(answers.prompts().size(), 1);
        } else {
            QCOMPARE(room, QStringLiteral("202"));
            QVERIFY(answers.prompts().isEmpty());
        }
    }
};

QTEST_MAIN(TestReceivableRequest)
#include "test_receivablerequest.moc"
