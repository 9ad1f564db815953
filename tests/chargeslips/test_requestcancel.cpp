// Request cancellation, driven through its widgets: the patient and line it loads; a revocation down each
// of its paths (an in-patient's own line, doctor's fee and supply, an out-patient's line, a visit numbered
// "T...", a line paid under a receipt), read back from every table it writes; a partial revocation; the
// quantity checks; the refusals; a closed account; a request changed at another workstation; a failure at
// each statement; a closed connection.

#include "chargeslips/frmcancel.h"
#include "results/windows.h"
#include "slipsfixture.h"
#include "support/statementfaults.h"

#include <QComboBox>

using forms::test::ScriptedResponder;
using namespace slipstest;

namespace {

const QString kRevoked = QStringLiteral("Data Successfully Revoked.");

// Every row of every table a revocation writes.
QStringList written(db::Connection& c) {
    QStringList out;
    const auto add = [&](const QString& table, const QString& sql) {
        for (const QString& r : rows(c, sql))
            out << table + u':' + r;
    };
    add("request", "SELECT RequestNum, RequestStatus, reasoncancellation, CancelledBy, CancelledDate FROM "
                   "CLINICAL_AREA..tbPulmoMaster ORDER BY RequestNum");
    add("communication", "SELECT RequestNum, RecordStatus FROM STATION..tbNurseCommunicationFile ORDER BY CommID");
    add("log book", "SELECT RequestNum, RecordStatus FROM STATION..tbNurseLogBook ORDER BY LogBookID");
    add("bill", "SELECT * FROM BILLING..tbBillTransaction ORDER BY BillID");
    add("stock card", "SELECT * FROM INVENTORY..tbStockCard ORDER BY StockCardID");
    add("stock", "SELECT ItemID, LocationID, OnHand FROM INVENTORY..tbinvent ORDER BY ItemID");
    add("cash", "SELECT * FROM BILLING..tbCashUpdate ORDER BY CashUpdateID");
    add("audit", "SELECT Remarks FROM CLINICAL_AREA..tbPulmoUserLogs ORDER BY LogID");
    add("user update", "SELECT UserID, DepartmentID, Action FROM BUILD_FILE..tbLogUserUpdate ORDER BY LogID");
    return out;
}

void typeReason(QWidget* w, const QString& reason) {
    testsupport::typeInto(w, "txtReason", reason);
}

// The quantity box with its text chosen whole, as a clerk replaces it.
void typeQuantity(QWidget* w, const QString& quantity) {
    auto* box = child<QLineEdit>(w, "txtQuantity");
    click(w, "cmdCM");
    box->selectAll();
    QTest::keyClicks(box, quantity);
}

void revoke(QWidget* w) {
    click(w, "cmdRevoke");
}

// The line's stand-in rows, numbered as the tests name them.
Line line(qint64 number) {
    switch (number) {
    case 9001: // an in-patient's exam
        return {.number = 9001, .hospNum = "H1", .idNum = "4001", .refNum = "C100PA"};
    case 9002: // an in-patient's doctor's fee
        return {.number = 9002, .hospNum = "H1", .idNum = "4001", .item = "D1", .revenue = "MD", .amount = 500,
                .refNum = "C100PA"};
    case 9003: // an in-patient's supply
        return {.number = 9003, .hospNum = "H1", .idNum = "4001", .item = "20005", .revenue = "CS", .amount = 240,
                .quantity = 2, .refNum = "C100PA"};
    case 9004: // an out-patient's exam
        return {.number = 9004, .hospNum = "H2", .idNum = "7001B", .item = "PA003", .amount = 2200,
                .refNum = "C101PA", .patientType = "O"};
    case 9005: // a visit numbered "T..."
        return {.number = 9005, .hospNum = "H2", .idNum = "T7002", .item = "PA003", .amount = 2200,
                .refNum = "C102PA", .patientType = "O"};
    case 9006: // a walk-in's exam paid at the cashier
        return {.number = 9006, .hospNum = "W1", .idNum = "CASH", .item = "PA003", .amount = 2200,
                .refNum = "OR-5551", .patientType = "O"};
    case 9007: // an in-patient's exam under cash basis
        return {.number = 9007, .hospNum = "H1", .idNum = "4001", .refNum = "OR-5552"};
    case 9008: // an exam of a closed account
        return {.number = 9008, .hospNum = "H3", .idNum = "4003", .refNum = "C103PA"};
    case 9009: // an in-patient's medicine, three charged
        return {.number = 9009, .hospNum = "H1", .idNum = "4001", .item = "10001", .revenue = "PH", .amount = 450,
                .quantity = 3, .refNum = "C104PA"};
    default: // an out-patient's oxygen, three charged
        return {.number = 9010, .hospNum = "H2", .idNum = "7001B", .item = "OX002", .revenue = "OX", .amount = 450,
                .quantity = 3, .refNum = "C105PA", .patientType = "O"};
    }
}

} // namespace

class TestRequestCancel : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Fixture> m_fx;
    db::Connection& c() { return m_fx->db(); }

    // Opens the cancellation of a line as the request-cancellation list does.
    void withCancel(qint64 number, const std::function<void(QWidget*)>& act) {
        const Line l = line(number);
        withWindow([&] { openers::requestCancel().open({l.hospNum, l.idNum, QString::number(number)}); }, act);
    }
    QString status(qint64 number) { return requestStatus(c(), number); }

private Q_SLOTS:
    void init() {
        m_fx = slipsSession();
        c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-03-15 18:00:00' "
                                   "WHERE IdNum = '4003'"));
        for (qint64 n = 9001; n <= 9010; ++n)
            addLine(c(), line(n));
        session().CancelMode = false;
    }
    void cleanup() { m_fx.reset(); }

    // The window shows the patient (from the master file, the visit or the walk-in register) and the line.
    void loadsPatientAndLine_data() {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("in-patient exam") << qint64(9001)
                                         << QStringList{"H1", "4001", "03/14/2026 9:00:00 AM", "301", "DELA CRUZ",
                                                        "JUAN", "SANTOS", "9001", "C100PA", "ARTERIAL BLOOD GAS (ABG)",
                                                        "1,450.00", "1"};
        QTest::newRow("doctor's fee") << qint64(9002)
                                      << QStringList{"H1", "4001", "03/14/2026 9:00:00 AM", "301", "DELA CRUZ", "JUAN",
                                                     "SANTOS", "9002", "C100PA", "SANTIAGO, RAMON", "500.00", "1"};
        QTest::newRow("supply") << qint64(9003)
                                << QStringList{"H1",        "4001",   "03/14/2026 9:00:00 AM",        "301",
                                               "DELA CRUZ", "JUAN",   "SANTOS",                       "9003",
                                               "C100PA",    "ABG SYRINGE, HEPARINIZED 3ML", "240.00", "2"};
        QTest::newRow("out-patient") << qint64(9004)
                                     << QStringList{"H2", "7001B", "03/16/2026 7:45:00 AM", "OPD", "DELA CRUZ", "MARIA",
                                                    "LUZ", "9004", "C101PA", "SPIROMETRY", "2,200.00", "1"};
        QTest::newRow("walk-in") << qint64(9006)
                                 << QStringList{"W1", "CASH", "03/16/2026", "OPD", "BUENAVENTURA", "SUSAN", "CRUZ",
                                                "9006", "OR-5551", "SPIROMETRY", "2,200.00", "1"};
    }
    void loadsPatientAndLine() {
        QFETCH(qint64, number);
        QFETCH(QStringList, shown);
        QStringList boxes;
        QPoint at(-1, -1);
        withCancel(number, [&](QWidget* w) {
            for (const char* box : {"txtHospNum", "txtIdNum", "txtAdmDate", "txtRoom", "txtLname", "txtFname",
                                    "txtMname", "txtRequestNum", "txtCslip", "txtDesc", "txtPrice", "txtQuantity"})
                boxes << text(w, box);
            at = w->pos();
            QCOMPARE(w->windowTitle(), QStringLiteral("Request Cancellation"));
        });
        QCOMPARE(boxes, shown);
        QCOMPARE(at, QPoint(0, 0));
        QVERIFY(m_fx->trail().startsWith(QStringLiteral("Open Request Cancellation Form; ")));
    }

    // Each path of a revocation, with what it leaves in every table: the request row revoked with its reason
    // and canceller; the nurse rows of an in-patient's own line; the reversing bill line, the stock-card
    // return or the cashier's cash update; the audit row and the user-update log row.
    void revokesDownEachPath_data() {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QStringList>("records");
        const QString when = QStringLiteral("2026-03-16 10:00:00");
        const QString audit = QStringLiteral("audit:Cancel Request : %1 - %2");
        const QString log = QStringLiteral("user update:1001|PA|CANCEL REQUEST %1");
        QTest::newRow("in-patient exam: bill line and nurse rows")
            << qint64(9001)
            << QStringList{"communication:9001|R", "log book:9001|R",
                           "bill:1|I|4001|" + when + "|C100PA|PA001|-1450|PA|1001|1||D|301|NULL|NULL|NULL|C|C|H1|" + when,
                           audit.arg("C100PA", "PA001"), log.arg("C100PA")};
        QTest::newRow("doctor's fee: a professional-fee bill line")
            << qint64(9002)
            << QStringList{"bill:1|I|4001|" + when + "|C100PA|D1|-500|MD|1001|1|PA|P|301|NULL|NULL|NULL|C|C|H1|" + when,
                           audit.arg("C100PA", "D1"), log.arg("C100PA")};
        QTest::newRow("supply: back to stock")
            << qint64(9003)
            << QStringList{"stock card:1|H1|4001|20005|" + when + "|C100PA|-2|0|-240|1001|PRN||21||301|0|CS|CS||NULL|"
                               "NULL|NULL|O|" + when,
                           "stock:20005|21|52", audit.arg("C100PA", "20005"), log.arg("C100PA")};
        QTest::newRow("out-patient exam: bill line and cash update")
            << qint64(9004)
            << QStringList{"bill:1|O|7001B|" + when + "|C101PA|PA003|-2200|PA|1001|-1||D|OPD|NULL|NULL|NULL|C|C|H2|" + when,
                           "cash:1|C101PA|PA|PA003||" + when, audit.arg("C101PA", "PA003"), log.arg("C101PA")};
        QTest::newRow("visit numbered T: cash update only")
            << qint64(9005)
            << QStringList{"cash:1|C102PA|PA|PA003||" + when,
                           audit.arg("C102PA", "PA003"), log.arg("C102PA")};
        QTest::newRow("walk-in under receipt: cash update only")
            << qint64(9006)
            << QStringList{"cash:1|OR-5551|PA|PA003||" + when,
                           audit.arg("OR-5551", "PA003"), log.arg("OR-5551")};
        QTest::newRow("in-patient under receipt: cash update only")
            << qint64(9007)
            << QStringList{"cash:1|OR-5552|PA|PA001||" + when,
                           audit.arg("OR-5552", "PA001"), log.arg("OR-5552")};
    }
    void revokesDownEachPath() {
        QFETCH(qint64, number);
        QFETCH(QStringList, records);
        const QStringList before = written(c());
        ScriptedResponder r;
        bool closed = false;
        withCancel(number, [&](QWidget* w) {
            typeReason(w, "DOUBLE ENTRY");
            revoke(w);
            closed = !w->isVisible();
        });
        QCOMPARE(r.texts(), QStringList{kRevoked});
        QCOMPARE(r.last().title, QStringLiteral("Message"));
        QVERIFY(closed);
        QVERIFY(session().CancelMode);
        QCOMPARE(rows(c(), "SELECT RequestStatus, reasoncancellation, CancelledBy, CancelledDate FROM "
                           "CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?",
                      {number}),
                 QStringList{"R|DOUBLE ENTRY|1001|2026-03-16 10:00:00"});
        // Every other row is as it was; the new and changed ones are the revocation's records.
        QStringList changed;
        for (const QString& row : written(c())) {
            if (!before.contains(row) && !row.startsWith(QStringLiteral("request:") + QString::number(number)))
                changed << row;
        }
        QCOMPARE(changed, records);
        QCOMPARE(m_fx->trail(), QStringLiteral("Open Request Cancellation Form; Click Cancel Request; "
                                               "Exit Request Cancellation Form; "));
    }

    // Credit Memo: a lower quantity goes to billing or the stock card at the line's unit price; the request
    // row is revoked as it stands.
    void partialRevocation_data() {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("record");
        QTest::newRow("in-patient medicine: one of three back to stock")
            << qint64(9009) << QStringLiteral("10001|-1|-150|20");
        QTest::newRow("out-patient oxygen: one of three back to stock")
            << qint64(9010) << QStringLiteral("OX002|-1|-150|");
    }
    void partialRevocation() {
        QFETCH(qint64, number);
        QFETCH(QString, record);
        ScriptedResponder r;
        QString price;
        QColor colour;
        withCancel(number, [&](QWidget* w) {
            QCOMPARE(text(w, "txtQuantity"), QStringLiteral("3"));
            QCOMPARE(text(w, "txtPrice"), QStringLiteral("450.00"));
            typeQuantity(w, "1");
            colour = child<QLineEdit>(w, "txtQuantity")->palette().color(QPalette::Base);
            QTest::keyClick(child<QLineEdit>(w, "txtQuantity"), Qt::Key_Tab);
            price = text(w, "txtPrice");
            typeReason(w, "ONE RETURNED");
            revoke(w);
        });
        QCOMPARE(r.texts(), QStringList{kRevoked});
        QCOMPARE(price, QStringLiteral("150"));
        QCOMPARE(colour, QColor(192, 192, 255));
        QCOMPARE(rows(c(), "SELECT ItemID, Quantity, Amount, LocationID FROM INVENTORY..tbStockCard"),
                 QStringList{record});
        QCOMPARE(rows(c(), "SELECT Quantity, Amount FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?", {number}),
                 QStringList{"3|450"});
        QCOMPARE(status(number), QStringLiteral("R"));
    }

    // The bill line of a partial revocation: the in-patient bill takes the quantity as it stands, the
    // out-patient bill a negative one; the amount is always negative.
    void partialBillLine_data() {
        QTest::addColumn<QString>("hospNum");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("patientType");
        QTest::addColumn<QString>("bill");
        QTest::newRow("in-patient") << "H1" << "4001" << "I" << QStringLiteral("-150|1");
        QTest::newRow("out-patient") << "H2" << "7001B" << "O" << QStringLiteral("-150|-1");
    }
    void partialBillLine() {
        QFETCH(QString, hospNum);
        QFETCH(QString, idNum);
        QFETCH(QString, patientType);
        QFETCH(QString, bill);
        addLine(c(), {.number = 9020, .hospNum = hospNum, .idNum = idNum, .amount = 450, .quantity = 3,
                      .refNum = "C110PA", .patientType = patientType});
        ScriptedResponder r;
        withWindow([&] { openers::requestCancel().open({hospNum, idNum, "9020"}); },
                   [&](QWidget* w) {
                       typeQuantity(w, "1");
                       typeReason(w, "ONE TOO MANY");
                       revoke(w);
                   });
        QCOMPARE(r.texts(), QStringList{kRevoked});
        QCOMPARE(rows(c(), "SELECT Amount, Quantity FROM BILLING..tbBillTransaction"), QStringList{bill});
    }

    // The quantity box: a number above the charged one is refused when the box is left; an emptied box is
    // refused at the next key, before the key lands; the price follows the text as it stood before each key.
    void quantityChecks() {
        ScriptedResponder r;
        QStringList after;
        withCancel(9009, [&](QWidget* w) {
            auto* box = child<QLineEdit>(w, "txtQuantity");
            typeQuantity(w, "5");
            after << text(w, "txtQuantity") + u' ' + text(w, "txtPrice");
            QTest::keyClick(box, Qt::Key_Tab);
            after << text(w, "txtQuantity") + u' ' + text(w, "txtPrice");
            box->setFocus();
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Backspace);
            after << text(w, "txtQuantity");
            QTest::keyClick(box, Qt::Key_2);
            after << text(w, "txtQuantity").left(1) + u' ' + text(w, "txtPrice");
            // No sign and no letter goes in: a count only.
            box->setText(QStringLiteral("1"));
            box->selectAll();
            QTest::keyClicks(box, "-x");
            after << text(w, "txtQuantity");
        });
        QCOMPARE(r.texts(), (QStringList{"You cannot post a quantity higher than what is originally charged.",
                                         "You cannot post a zero quantity."}));
        QCOMPARE(r.prompts().first().icon, forms::Icon::Information);
        QCOMPARE(after, (QStringList{"5 450", "3 450", "", "3 450", "1"}));
        QCOMPARE(status(9009), QStringLiteral("X"));
    }

    // What stops a revocation before anything is written: a patient the section cleared for discharge
    // (before the reason is looked at), an empty reason, a quantity of nothing.
    void refusals_data() {
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::newRow("cleared for discharge") << true << "" << ""
                                               << "Patient is already cleared in your department. \nPlease refer to "
                                                  "Billing department for further instructions"
                                               << int(forms::Icon::Exclamation);
        QTest::newRow("no reason") << false << "" << ""
                                   << "Please Enter Reason for Cancellation." << int(forms::Icon::Information);
        QTest::newRow("no quantity") << false << "WRONG PATIENT" << "0"
                                     << "You cannot post a zero quantity." << int(forms::Icon::Information);
    }
    void refusals() {
        QFETCH(bool, cleared);
        QFETCH(QString, reason);
        QFETCH(QString, quantity);
        QFETCH(QString, message);
        QFETCH(int, icon);
        if (cleared)
            addNotice(c(), "4001", "H1", "301", "1002");
        const QStringList before = written(c());
        ScriptedResponder r;
        bool stayed = false;
        withCancel(9001, [&](QWidget* w) {
            if (!reason.isEmpty())
                typeReason(w, reason);
            if (!quantity.isEmpty()) {
                auto* box = child<QLineEdit>(w, "txtQuantity");
                box->setText(quantity);
            }
            r.clear();
            revoke(w);
            stayed = w->isVisible();
        });
        QCOMPARE(r.texts(), QStringList{message});
        QCOMPARE(int(r.last().icon), icon);
        QCOMPARE(r.last().title, QStringLiteral("Message"));
        QVERIFY(stayed);
        QCOMPARE(written(c()), before);
        QVERIFY(!session().CancelMode);
    }

    // A reason of blanks passes and is stored as typed.
    void blankReason() {
        ScriptedResponder r;
        withCancel(9001, [&](QWidget* w) {
            typeReason(w, "   ");
            revoke(w);
        });
        QCOMPARE(r.texts(), QStringList{kRevoked});
        QCOMPARE(rows(c(), "SELECT reasoncancellation FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = 9001"),
                 QStringList{"   "});
    }

    // A closed in-patient account: nothing is revoked or reversed, yet the attempt is recorded in the audit
    // trail and the user-update log, and the window closes as after a revocation.
    void closedAccount() {
        ScriptedResponder r;
        bool closed = false;
        withCancel(9008, [&](QWidget* w) {
            typeReason(w, "LATE");
            revoke(w);
            closed = !w->isVisible();
        });
        QCOMPARE(r.texts(), QStringList{"Patient`s account has already been closed.\nIf you have charges to adjust, "
                                        "pls. notify the billing for further instructions."});
        QCOMPARE(r.last().icon, forms::Icon::None);
        QVERIFY(closed);
        QVERIFY(session().CancelMode);
        QCOMPARE(status(9008), QStringLiteral("X"));
        QCOMPARE(rows(c(), "SELECT COUNT(*) FROM BILLING..tbBillTransaction"), QStringList{"0"});
        QCOMPARE(auditRows(c()), QStringList{"Cancel Request : C103PA - PA001"});
        QCOMPARE(rows(c(), "SELECT Action FROM BUILD_FILE..tbLogUserUpdate"), QStringList{"CANCEL REQUEST C103PA"});
    }

    // A line resulted at another workstation after the window loaded it is not revoked: the window says so,
    // nothing is written, and it stays open.
    void requestChangedMeanwhile() {
        auto other = m_fx->openAnother();
        const QStringList before = written(c());
        ScriptedResponder r;
        bool stayed = false;
        QStringList afterOther;
        withCancel(9001, [&](QWidget* w) {
            typeReason(w, "DOUBLE ENTRY");
            other->execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'W' "
                                          "WHERE RequestNum = 9001"));
            afterOther = written(c());
            revoke(w);
            stayed = w->isVisible();
        });
        QCOMPARE(r.texts().size(), 1);
        QVERIFY(r.texts().first().startsWith(QStringLiteral("This request can no longer be revoked")));
        QVERIFY(stayed);
        QCOMPARE(written(c()), afterOther);
        QCOMPARE(status(9001), QStringLiteral("W"));
        QVERIFY(before != afterOther);
    }

    // A failure at any statement of a revocation leaves nothing of it: the window says so once and stays.
    void failureAtAnyStatementLeavesNothing_data() {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<int>("statements");
        QTest::newRow("in-patient exam") << qint64(9001) << 6;
        QTest::newRow("in-patient supply") << qint64(9003) << 5;
        QTest::newRow("out-patient exam") << qint64(9004) << 5;
    }
    void failureAtAnyStatementLeavesNothing() {
        QFETCH(qint64, number);
        QFETCH(int, statements);
        testsupport::installFaults(
            c(), {"CLINICAL_AREA..tbPulmoMaster", "STATION..tbNurseCommunicationFile", "STATION..tbNurseLogBook",
                  "BILLING..tbBillTransaction", "INVENTORY..tbStockCard", "INVENTORY..tbinvent",
                  "BILLING..tbCashUpdate", "CLINICAL_AREA..tbPulmoUserLogs", "BUILD_FILE..tbLogUserUpdate"});
        const QStringList before = written(c());
        int failAt = 1;
        for (;; ++failAt) {
            QVERIFY(failAt < 20);
            testsupport::failAt(c(), failAt);
            ScriptedResponder r;
            bool stayed = false;
            withCancel(number, [&](QWidget* w) {
                typeReason(w, "DOUBLE ENTRY");
                revoke(w);
                stayed = w->isVisible();
            });
            if (r.texts() == QStringList{kRevoked})
                break;
            QCOMPARE(r.texts(), QStringList{"Data Not Successfully Revoked!"});
            QCOMPARE(r.last().title, QStringLiteral("Warning"));
            QVERIFY2(r.last().details.contains(QStringLiteral("injected failure")), qPrintable(r.last().details));
            QVERIFY(stayed);
            QVERIFY2(written(c()) == before, qPrintable(QStringLiteral("failure at statement %1 left rows").arg(failAt)));
            QCOMPARE(c().transactionDepth(), 0);
            QVERIFY(!session().CancelMode);
        }
        // Every statement was reached before the revocation went through.
        QCOMPARE(failAt, statements + 1);
        QCOMPARE(status(number), QStringLiteral("R"));
    }

    // The database gone: the revocation says so once, and the window stays with what was typed.
    void closedConnection() {
        ScriptedResponder r;
        bool stayed = false;
        QString reason;
        withCancel(9001, [&](QWidget* w) {
            typeReason(w, "DOUBLE ENTRY");
            session().SharedConnection->close();
            revoke(w);
            stayed = w->isVisible();
            reason = text(w, "txtReason");
        });
        QCOMPARE(r.texts(), QStringList{"Data Not Successfully Revoked!"});
        QVERIFY(!r.last().details.isEmpty());
        QVERIFY(stayed);
        QCOMPARE(reason, QStringLiteral("DOUBLE ENTRY"));
    }

    // "C&lose" writes its closing to the click trail, and the window's unload writes it again.
    void closeWritesTheTrailTwice() {
        withCancel(9001, [&](QWidget* w) { click(w, "cmdCancel"); });
        QCOMPARE(m_fx->trail(), QStringLiteral("Open Request Cancellation Form; Exit Request Cancellation Form; "
                                               "Exit Request Cancellation Form; "));
        QCOMPARE(status(9001), QStringLiteral("X"));
    }

    // The road from the request-cancellation list: Process hands the chosen line over; once revoked, the
    // list refuses it.
    void fromTheCancellationList() {
        results::provideWindows();
        session().CancelMode = true;
        ScriptedResponder r;
        QString listed;
        QString handedOver;
        QStringList second;
        withWindow([] { openers::resultEntry().show(); },
                   [&](QWidget* list) {
                       child<QComboBox>(list, "cboSearchBy")->setCurrentText(QStringLiteral("Admission No."));
                       testsupport::typeInto(list, "txtTextSearch", "4001");
                       QTest::keyClick(child<QLineEdit>(list, "txtTextSearch"), Qt::Key_Return);
                       auto* grid = child<QAbstractItemView>(list, "mfgrdPatient");
                       grid->setCurrentIndex(grid->model()->index(0, 0));
                       listed = grid->model()->index(0, 5).data().toString();
                       forms::test::whenModalShown([&](QWidget* w) {
                           handedOver = text(w, "txtRequestNum");
                           typeReason(w, "DOUBLE ENTRY");
                           revoke(w);
                       });
                       QTest::mouseClick(child<QPushButton>(list, "cmdProcess"), Qt::LeftButton);
                       r.clear();
                       QTest::mouseClick(child<QPushButton>(list, "cmdProcess"), Qt::LeftButton);
                       second = r.texts();
                   });
        QVERIFY(!listed.isEmpty());
        QCOMPARE(handedOver, listed);
        QCOMPARE(status(listed.toLongLong()), QStringLiteral("R"));
        QCOMPARE(second, QStringList{"No data found."});
    }
};

QTEST_MAIN(TestRequestCancel)
#include "test_requestcancel.moc"
