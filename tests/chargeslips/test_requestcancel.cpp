// Request cancellation, driven through its widgets: the patient and line it loads; a revocation down each
// of its paths (an in-patient's own line, doctor's fee and supply, an out-patient's line, a visit numbered
// "T...", a line paid under a receipt), read back from every table it writes; a partial revocation; the
// quantity checks; the refusals; a closed account; a request changed at another workstation; a failure at
// each statement; a closed connection. A partial revocation (credit memo) is read back against billing, the
// stock card and the section's income and statistics reports.

#include "support/lengthrows.h"
#include "../charging/chargefixture.h"
#include "cashpatients/cashrequestsave.h"
#include "chargeslips/frmcancel.h"
#include "chargeslips/frmcancelrules.h"
#include "chargeslips/requestrevocation.h"
#include "chargeslips/slipparts.h"
#include "charging/chargesave.h"
#include "hospitaldb/hospitaldb.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"
#include "results/windows.h"
#include "slipsfixture.h"
#include "support/interleaving.h"
#include "support/statementfaults.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>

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
    add("request", "SELECT RequestNum, RequestStatus, Quantity, Amount, reasoncancellation, CancelledBy, CancelledDate "
                   "FROM CLINICAL_AREA..tbPulmoMaster ORDER BY RequestNum");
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

// The request rows of a line's slip and item: the line and any part of it revoked by a credit memo.
QStringList requestRows(db::Connection& c, const QString& refNum, const QString& item) {
    return rows(c,
                "SELECT RequestNum, HospNum, IDNum, PatientType, RevenueID, transdate, RequestStatus, Quantity, Amount, "
                "reasoncancellation, CancelledBy FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = ? AND ItemID = ? "
                "ORDER BY RequestNum",
                {refNum, item});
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
    case 9005: // a visit whose charge posted nothing (paid at the cashier under another reference)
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

// What the charge of a line posted, as the charge saves write it: a bill line for the section's own items
// and the doctors' fees, an issue from the stock card for every other item. A revocation takes back only
// what was posted.
void postCharge(db::Connection& c, const Line& l) {
    if (l.revenue == u"PA" || l.revenue == u"MD") {
        c.execute(
            QStringLiteral("INSERT INTO BILLING..tbBillTransaction (PatientType, IdNum, TransDate, RefNum, ItemID, "
                           "Amount, RevenueID, UserID, Quantity, BillKind, HospNum, PostDate) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, '1001', ?, ?, ?, ?)"),
            {l.patientType, l.idNum, l.transdate, l.refNum, l.item, l.amount, l.revenue, l.quantity,
             l.revenue == u"MD" ? QStringLiteral("P") : QStringLiteral("D"), l.hospNum, l.transdate});
        return;
    }
    c.execute(QStringLiteral("INSERT INTO INVENTORY..tbStockCard (HospNum, IdNum, ItemID, TransDate, RefNum, Quantity, "
                             "Amount, UserID, RevenueID, PostDate) VALUES (?, ?, ?, ?, ?, ?, ?, '1001', ?, ?)"),
              {l.hospNum, l.idNum, l.item, l.transdate, l.refNum, l.quantity, l.amount, l.revenue, l.transdate});
}

// A line of a request window's grid at a fixed price: an exam, or a supply of the supply room's stock.
charging::ChargeLine gridLine(const QString& dept, const QString& item, const QString& quantity,
                              const QString& amount) {
    charging::ChargeLine l = chargetest::line(dept, item, quantity, amount);
    if (dept == u"CS") {
        l.LocationID = QStringLiteral("21");
        l.InventoryCode = QStringLiteral("CSR");
    }
    return l;
}

// The lines whose charge posted to the bill or the stock card: not the lines paid at the cashier (under a
// receipt, or under another reference, as 9005's).
bool posted(qint64 number) {
    return number != 9005 && number != 9006 && number != 9007;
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
    void initTestCase() { qputenv("PULMO_REPORTS", PULMO_SOURCE_REPORTS); }
    void init() {
        m_fx = slipsSession();
        c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-03-15 18:00:00' "
                                   "WHERE IdNum = '4003'"));
        for (qint64 n = 9001; n <= 9010; ++n) {
            addLine(c(), line(n));
            if (posted(n))
                postCharge(c(), line(n));
        }
        // The next request number the section gives (a part revoked by a credit memo takes one).
        c().execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoCounter (CounterID, ChargeSlip, RequestNum, "
                                   "PHChargeSlip) VALUES (1, 1300, 9101, 500)"));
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
    // and canceller; the nurse rows of the section's own line; the reversing bill line, the stock-card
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
                           "bill:5|I|4001|" + when + "|C100PA|PA001|-1450|PA|1001|1||D|301|NULL|NULL|NULL|C|C|H1|" +
                               when,
                           audit.arg("C100PA", "PA001"), log.arg("C100PA")};
        QTest::newRow("doctor's fee: a professional-fee bill line")
            << qint64(9002)
            << QStringList{"bill:5|I|4001|" + when + "|C100PA|D1|-500|MD|1001|1|PA|P|301|NULL|NULL|NULL|C|C|H1|" + when,
                           audit.arg("C100PA", "D1"), log.arg("C100PA")};
        QTest::newRow("supply: back to stock")
            << qint64(9003)
            << QStringList{"stock card:4|H1|4001|20005|" + when +
                               "|C100PA|-2|0|-240|1001|PRN||21||301|0|CS|CS||NULL|"
                               "NULL|NULL|O|" +
                               when,
                           "stock:20005|21|52", audit.arg("C100PA", "20005"), log.arg("C100PA")};
        QTest::newRow("out-patient exam: nurse rows, bill line and cash update")
            << qint64(9004)
            << QStringList{"communication:9004|R",
                           "log book:9004|R",
                           "bill:5|O|7001B|" + when + "|C101PA|PA003|-2200|PA|1001|-1||D|OPD|NULL|NULL|NULL|C|C|H2|" +
                               when,
                           "cash:1|C101PA|PA|PA003||" + when,
                           audit.arg("C101PA", "PA003"),
                           log.arg("C101PA")};
        QTest::newRow("visit whose charge posted nothing: nurse rows and cash update")
            << qint64(9005)
            << QStringList{"communication:9005|R", "log book:9005|R", "cash:1|C102PA|PA|PA003||" + when,
                           audit.arg("C102PA", "PA003"), log.arg("C102PA")};
        QTest::newRow("walk-in under receipt: nurse rows and cash update")
            << qint64(9006)
            << QStringList{"communication:9006|R", "log book:9006|R", "cash:1|OR-5551|PA|PA003||" + when,
                           audit.arg("OR-5551", "PA003"), log.arg("OR-5551")};
        QTest::newRow("in-patient under receipt: nurse rows and cash update")
            << qint64(9007)
            << QStringList{"communication:9007|R", "log book:9007|R", "cash:1|OR-5552|PA|PA001||" + when,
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

    // Credit Memo: a lower quantity goes to billing or the stock card at the line's unit price. The request
    // keeps the units still charged (awaiting their result under its number) and the units returned become a
    // revoked request row of their own, so that the request records agree with the stock card; the rest is
    // revoked later as a whole line.
    void partialRevocation_data() {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("refNum");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("returns");
        QTest::addColumn<QString>("patient");
        QTest::newRow("in-patient medicine: one of three back to stock, then the other two")
            << qint64(9009) << "C104PA" << "10001" << QStringList{"10001|-1|-150|20", "10001|-2|-300|20"}
            << "H1|4001|I|PH";
        QTest::newRow("out-patient oxygen: one of three back to stock, then the other two")
            << qint64(9010) << "C105PA" << "OX002" << QStringList{"OX002|-1|-150|", "OX002|-2|-300|"}
            << "H2|7001B|O|OX";
    }
    void partialRevocation() {
        QFETCH(qint64, number);
        QFETCH(QString, refNum);
        QFETCH(QString, item);
        QFETCH(QStringList, returns);
        QFETCH(QString, patient);
        const QString charged = QStringLiteral("|2026-03-16 08:30:00|");
        const QString line = QString::number(number) + u'|' + patient + charged;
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
        const QString stock = QStringLiteral("SELECT ItemID, Quantity, Amount, LocationID FROM INVENTORY..tbStockCard "
                                             "WHERE Quantity < 0 ORDER BY StockCardID");
        QCOMPARE(rows(c(), stock), returns.mid(0, 1));
        QCOMPARE(requestRows(c(), refNum, item),
                 (QStringList{line + "X|2|300|NULL|NULL", "9101|" + patient + charged + "R|1|150|ONE RETURNED|1001"}));

        // The two units still charged: the window offers them, and they go as a whole line.
        r.clear();
        QString loaded;
        withCancel(number, [&](QWidget* w) {
            loaded = text(w, "txtQuantity") + u' ' + text(w, "txtPrice");
            typeReason(w, "REST RETURNED");
            revoke(w);
        });
        QCOMPARE(r.texts(), QStringList{kRevoked});
        QCOMPARE(loaded, QStringLiteral("2 300.00"));
        QCOMPARE(rows(c(), stock), returns);
        QCOMPARE(requestRows(c(), refNum, item),
                 (QStringList{line + "R|2|300|REST RETURNED|1001",
                              "9101|" + patient + charged + "R|1|150|ONE RETURNED|1001"}));
    }

    // A line whose amount another system stored below the centavo (100.005 for three) is given back whole
    // over its returns: a credit memo of one, another of one, then the rest revoked. Each credit memo
    // returns its part to the centavo, the last return what is left, and together they return what was
    // charged, not a half-centavo more: on the bill or the stock card, and on the request rows, where the
    // revoked parts and the line add up to the charge.
    void creditMemosGiveBackWhatWasCharged_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<QString>("returned");
        QTest::newRow("in-patient exam, back through the bill")
            << "PA001" << "PA"
            << "SELECT Amount FROM BILLING..tbBillTransaction WHERE RefNum = 'C120PA' AND Amount < 0 ORDER BY BillID";
        QTest::newRow("in-patient medicine, back to the stock card")
            << "10001" << "PH"
            << "SELECT Amount FROM INVENTORY..tbStockCard WHERE RefNum = 'C120PA' AND Amount < 0 ORDER BY StockCardID";
    }
    void creditMemosGiveBackWhatWasCharged() {
        QFETCH(QString, item);
        QFETCH(QString, revenue);
        QFETCH(QString, returned);
        const Line charged{.number = 9030, .hospNum = "H1", .idNum = "4001", .item = item, .revenue = revenue,
                           .amount = 100.005, .quantity = 3, .refNum = "C120PA"};
        addLine(c(), charged);
        postCharge(c(), charged);
        ScriptedResponder r;
        for (const char* typed : {"1", "1", ""}) {
            withWindow([&] { openers::requestCancel().open({"H1", "4001", "9030"}); },
                       [&](QWidget* w) {
                           if (*typed)
                               typeQuantity(w, QString::fromLatin1(typed));
                           typeReason(w, "RETURNED");
                           revoke(w);
                       });
        }
        QCOMPARE(r.texts(), (QStringList{kRevoked, kRevoked, kRevoked}));
        // The two parts to the centavo, the rest what they left of the charge.
        QCOMPARE(rows(c(), returned), (QStringList{"-33.34", "-33.33", "-33.335"}));
        QCOMPARE(c().scalar(QStringLiteral("SELECT SUM(Amount) FROM (%1) r").arg(returned)).toDouble(), -100.005);
        QCOMPARE(rows(c(),
                      "SELECT RequestNum, RequestStatus, Quantity, Amount FROM CLINICAL_AREA..tbPulmoMaster "
                      "WHERE RefNum = 'C120PA' ORDER BY RequestNum"),
                 (QStringList{"9030|R|1|33.335", "9101|R|1|33.34", "9102|R|1|33.33"}));
        QCOMPARE(c().scalar(QStringLiteral("SELECT SUM(Amount) FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = "
                                           "'C120PA'"))
                     .toDouble(),
                 100.005);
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
        const Line charged{.number = 9020,
                           .hospNum = hospNum,
                           .idNum = idNum,
                           .amount = 450,
                           .quantity = 3,
                           .refNum = "C110PA",
                           .patientType = patientType};
        addLine(c(), charged);
        postCharge(c(), charged);
        const QString nurse = QStringLiteral("SELECT RecordStatus FROM STATION..tbNurseCommunicationFile "
                                             "WHERE RequestNum = '9020' UNION ALL SELECT RecordStatus FROM "
                                             "STATION..tbNurseLogBook WHERE RequestNum = '9020'");
        ScriptedResponder r;
        withWindow([&] { openers::requestCancel().open({hospNum, idNum, "9020"}); },
                   [&](QWidget* w) {
                       typeQuantity(w, "1");
                       typeReason(w, "ONE TOO MANY");
                       revoke(w);
                   });
        QCOMPARE(r.texts(), QStringList{kRevoked});
        QCOMPARE(rows(c(), "SELECT Amount, Quantity FROM BILLING..tbBillTransaction WHERE Amount < 0"),
                 QStringList{bill});
        // The nurse's request stands while two of it are still charged.
        QCOMPARE(rows(c(), nurse), (QStringList{"X", "X"}));
        QCOMPARE(status(9020), QStringLiteral("X"));
    }

    // What a credit memo leaves must agree everywhere: the section's income and statistics reports, which
    // read the request rows, give the same amount as billing (or the stock card) after a part of a line was
    // returned and again after the rest was.
    void creditMemoReportsAgreeWithBilling_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<bool>("medicine");
        const QString day = QStringLiteral("03/16/2026");
        const QString company = QStringLiteral("ST. LUKE'S");
        const QString address = QStringLiteral("QUEZON CITY");
        QTest::newRow("income, detailed") << "IncomeReport_Detailed.RPT"
                                          << QStringList{day, day, "PA", company, address} << false;
        QTest::newRow("income") << "ReportIncome.rpt" << QStringList{day, day, "PA", address, company} << false;
        QTest::newRow("income, summary") << "IncomeReport_Summary.RPT"
                                         << QStringList{day, day, "PA", company, address} << false;
        QTest::newRow("income, in-patients") << "IncomeReport_Newer.rpt"
                                             << QStringList{day, day, "PA", company, address} << false;
        QTest::newRow("daily income") << "PulmoDailyIncomeReport.RPT" << QStringList{"C", day, day, "1001"} << false;
        QTest::newRow("statistics by department") << "ReportStatistical.rpt"
                                                  << QStringList{day, day, "PA", address, company} << false;
        QTest::newRow("statistics") << "StatisticalReport.rpt" << QStringList{day, day, company, address, "1001"}
                                    << false;
        QTest::newRow("statistics of medicines and supplies")
            << "StatisticalReportMedsSupplies.rpt" << QStringList{day, day, company, address, "1001"} << true;
    }
    void creditMemoReportsAgreeWithBilling() {
        QFETCH(QString, file);
        QFETCH(QStringList, values);
        QFETCH(bool, medicine);
        // The charge itself: an in-patient's exam on the bill, or a medicine out of stock, three for 450.00.
        const qint64 number = medicine ? 9009 : 9020;
        const QString refNum = medicine ? QStringLiteral("C104PA") : QStringLiteral("C110PA");
        // (The medicine's issue is among every test's charged lines.)
        if (!medicine) {
            addLine(c(), {.number = 9020, .hospNum = "H1", .idNum = "4001", .amount = 450, .quantity = 3,
                          .refNum = "C110PA"});
            c().execute(QStringLiteral("INSERT INTO BILLING..tbBillTransaction (PatientType, IdNum, TransDate, RefNum, "
                                       "ItemID, Amount, RevenueID, UserID, Quantity, BillKind, HospNum, PostDate) "
                                       "VALUES ('I', '4001', '2026-03-16 08:30:00', 'C110PA', 'PA001', 450, 'PA', "
                                       "'1001', 3, 'D', 'H1', '2026-03-16 08:30:00')"));
        }
        // Every other line of the day is left out of both sides.
        c().execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'R' WHERE RequestNum <> ?"),
                    {number});
        const QString ledger = medicine ? QStringLiteral("SELECT SUM(Amount) FROM INVENTORY..tbStockCard WHERE RefNum = ?")
                                        : QStringLiteral("SELECT SUM(Amount) FROM BILLING..tbBillTransaction WHERE RefNum = ?");
        const auto billed = [&] { return c().scalar(ledger, {refNum}).toDouble(); };
        const auto reported = [&] {
            modMain::OpenReport(reports::reportPath(file), QStringLiteral("CLINICAL_AREA"),
                                QVariantList(values.begin(), values.end()));
            const db::Recordset& data = reports::CurrentReport()->data();
            double sum = 0;
            for (const QVariantList& row : data.rows())
                sum += row.value(data.columns().indexOf(QStringLiteral("Amount"))).toDouble();
            reports::CurrentReport().reset();
            return sum;
        };
        QCOMPARE(reported(), 450.0);
        QCOMPARE(billed(), 450.0);
        ScriptedResponder r;
        for (const char* typed : {"1", ""}) {
            withWindow([&] { openers::requestCancel().open({"H1", "4001", QString::number(number)}); },
                       [&](QWidget* w) {
                           if (*typed)
                               typeQuantity(w, QString::fromLatin1(typed));
                           typeReason(w, "RETURNED");
                           revoke(w);
                       });
            const double left = *typed ? 300.0 : 0.0;
            QCOMPARE(billed(), left);
            QCOMPARE(reported(), left);
        }
        QCOMPARE(r.texts(), (QStringList{kRevoked, kRevoked}));
    }

    // A path that gives back no quantity (a line paid under a receipt, a line whose charge posted nothing)
    // cannot take a part of a line: the part is refused with a message and nothing is written; the whole line
    // still goes.
    void partOfALineWithoutQuantity_data() {
        QTest::addColumn<QString>("hospNum");
        QTest::addColumn<QString>("idNum");
        QTest::addColumn<QString>("refNum");
        QTest::newRow("paid under a receipt") << "W1" << "CASH" << "OR-5560";
        QTest::newRow("nothing posted for the line") << "H2"
                                                     << "T7002"
                                                     << "C120PA";
    }
    void partOfALineWithoutQuantity() {
        QFETCH(QString, hospNum);
        QFETCH(QString, idNum);
        QFETCH(QString, refNum);
        addLine(c(), {.number = 9030, .hospNum = hospNum, .idNum = idNum, .item = "PA003", .amount = 6600,
                      .quantity = 3, .refNum = refNum, .patientType = "O"});
        const QStringList before = written(c());
        ScriptedResponder r;
        bool stayed = false;
        withWindow([&] { openers::requestCancel().open({hospNum, idNum, "9030"}); },
                   [&](QWidget* w) {
                       typeQuantity(w, "1");
                       typeReason(w, "ONE RETURNED");
                       revoke(w);
                       stayed = w->isVisible();
                   });
        QCOMPARE(r.texts().size(), 1);
        QVERIFY2(r.texts().first().startsWith(QStringLiteral("Only the whole quantity of this line can be revoked")),
                 qPrintable(r.texts().first()));
        QVERIFY(stayed);
        QCOMPARE(written(c()), before);
        QVERIFY(!session().CancelMode);
        r.clear();
        withWindow([&] { openers::requestCancel().open({hospNum, idNum, "9030"}); },
                   [&](QWidget* w) {
                       typeReason(w, "ALL RETURNED");
                       revoke(w);
                   });
        QCOMPARE(r.texts(), QStringList{kRevoked});
        QCOMPARE(requestRows(c(), refNum, "PA003"),
                 QStringList{"9030|" + hospNum + u'|' + idNum + "|O|PA|2026-03-16 08:30:00|R|3|6600|ALL RETURNED|1001"});
        QCOMPARE(rows(c(), "SELECT RefNum FROM BILLING..tbCashUpdate"), QStringList{refNum});
    }

    // A visit numbered "T..." is charged like any other visit: the out-patient save posts the exam's bill
    // line and takes the supply off the stock. Revoking the whole line must give both back, so that a
    // revoked request leaves nothing charged and nothing issued.
    void revokedVisitChargeGivenBack_data() {
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("amount");
        QTest::newRow("exam of a visit numbered T") << "PA" << "PA003" << "1" << "2200.00";
        QTest::newRow("supply of a visit numbered T") << "CS" << "20005" << "2" << "240.00";
    }
    void revokedVisitChargeGivenBack() {
        QFETCH(QString, dept);
        QFETCH(QString, item);
        QFETCH(QString, quantity);
        QFETCH(QString, amount);
        SessionState& s = session();
        const charging::ChargeLine l = gridLine(dept, item, quantity, amount);
        charging::ChargeSaveInput in;
        in.window = charging::ChargeWindow::OutPatient;
        in.header = {"H2", "T7002", "OPD", "D1", "SANTIAGO, RAMON", "DELA CRUZ", "MARIA"};
        in.PatientNumber = QStringLiteral("T7002");
        in.NurseRequestNumbers = QStringList(2, QString());
        in.lines = {l};
        in.User = QStringLiteral("1001");
        in.EmployeeCode = QStringLiteral("1001");
        in.StockCardRevenueCS = QStringLiteral("CS");
        in.StockCardRevenuePH = QStringLiteral("PH");
        const charging::ChargeSaveResult saved = charging::SaveCharges(chargetest::saveGate(in), *s.SharedConnection, *s.DrugObj, in);
        QVERIFY2(saved.ChargesSaved, qPrintable(saved.message.text));
        QCOMPARE(saved.RequestNumbers.size(), 1);
        const QString request = saved.RequestNumbers.first();
        const QString billed = QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM BILLING..tbBillTransaction "
                                              "WHERE IdNum = 'T7002'");
        const QString issued = QStringLiteral("SELECT COALESCE(SUM(Quantity), 0) FROM INVENTORY..tbStockCard "
                                              "WHERE IdNum = 'T7002'");
        const QString onHand = QStringLiteral("SELECT OnHand FROM INVENTORY..tbinvent WHERE ItemID = '20005'");
        // The save charged the visit: a bill line for the exam, the supply off the stock.
        if (dept == u"PA")
            QCOMPARE(c().scalar(billed).toDouble(), 2200.0);
        else
            QCOMPARE(c().scalar(issued).toDouble(), 2.0);

        ScriptedResponder r;
        withWindow([&] { openers::requestCancel().open({"H2", "T7002", request}); },
                   [&](QWidget* w) {
                       typeReason(w, "DOUBLE ENTRY");
                       revoke(w);
                   });
        QCOMPARE(r.texts(), QStringList{kRevoked});
        QCOMPARE(status(request.toLongLong()), QStringLiteral("R"));
        // Revoked: nothing of it stays on the visit's bill or off the stock.
        QCOMPARE(c().scalar(billed).toDouble(), 0.0);
        QCOMPARE(c().scalar(issued).toDouble(), 0.0);
        QCOMPARE(c().scalar(onHand).toDouble(), 50.0);
    }

    // A revoked request takes with it the nurse's rows its charge marked processed, whatever road it was
    // charged by and whichever path revokes it: the log-book row the save wrote for the section's own line
    // (under the request's number, for a line paid under a receipt too) and the communication-file and
    // log-book rows of a nurse's request, out-patient's as in-patient's, for an exam as for a supply or a
    // doctor's fee.
    void nurseRowsFollowRevokedRequest_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("receipt");
        QTest::addColumn<bool>("nurse");
        QTest::addColumn<QString>("dept");
        QTest::addColumn<QStringList>("nurseRows");
        const QStringList both{"communication", "log book"};
        const QStringList book{"log book"};
        QTest::newRow("in-patient's own line") << "I" << QString() << false << "PA" << book;
        QTest::newRow("in-patient's nurse request") << "I" << QString() << true << "PA" << both;
        QTest::newRow("in-patient's nurse request for a supply") << "I" << QString() << true << "CS" << both;
        QTest::newRow("in-patient's line under a receipt") << "I"
                                                           << "OR-5570" << false << "PA" << book;
        QTest::newRow("out-patient's own line") << "O" << QString() << false << "PA" << book;
        QTest::newRow("out-patient's nurse request") << "O" << QString() << true << "PA" << both;
        QTest::newRow("out-patient's nurse request for a supply") << "O" << QString() << true << "CS" << both;
        QTest::newRow("in-patient's nurse request for a doctor's fee") << "I" << QString() << true << "MD" << both;
        QTest::newRow("out-patient's nurse request for a doctor's fee") << "O" << QString() << true << "MD" << both;
    }
    void nurseRowsFollowRevokedRequest() {
        QFETCH(QString, window);
        QFETCH(QString, receipt);
        QFETCH(bool, nurse);
        QFETCH(QString, dept);
        QFETCH(QStringList, nurseRows);
        const bool inPatient = window == u"I";
        const bool supply = dept == u"CS";
        const QString hospNum = inPatient ? QStringLiteral("H1") : QStringLiteral("H2");
        const QString idNum = inPatient ? QStringLiteral("4001") : QStringLiteral("7001B");
        const bool fee = dept == u"MD";
        const QString item = supply      ? QStringLiteral("20005")
                             : fee       ? QStringLiteral("D1")
                             : inPatient ? QStringLiteral("PA001")
                                         : QStringLiteral("PA003");
        const double amount = supply ? 120 : fee ? 500 : inPatient ? 1450 : 2200;
        if (nurse) {
            // The nurse's request waiting in the communications.
            for (const char* table : {"STATION..tbNurseCommunicationFile", "STATION..tbNurseLogBook"})
                c().execute(QStringLiteral("INSERT INTO %1 (IdNum, HospNum, PatientType, DepartmentID, RevenueID, "
                                           "ItemID, RequestNum, referencenum, RequestDate) "
                                           "VALUES (?, ?, ?, 'PA', ?, ?, 'N77', 'NR77', '2026-03-16 08:00:00')")
                                .arg(QLatin1String(table)),
                            {idNum, hospNum, window, dept, item});
        }
        const charging::ChargeLine l = gridLine(dept, item, QStringLiteral("1"), QString::number(amount, 'f', 2));
        charging::ChargeSaveInput in;
        in.window = inPatient ? charging::ChargeWindow::InPatient : charging::ChargeWindow::OutPatient;
        in.header = {hospNum,           idNum,       inPatient ? "301" : "OPD",   "D1",
                     "SANTIAGO, RAMON", "DELA CRUZ", inPatient ? "JUAN" : "MARIA"};
        in.PatientNumber = idNum;
        in.CashBasis = !receipt.isEmpty();
        in.CashOrNum = receipt;
        in.NurseCommnunication = nurse;
        in.NurseRequestNumbers = {QString(), nurse ? QStringLiteral("N77") : QString()};
        in.lines = {l};
        in.User = QStringLiteral("1001");
        in.EmployeeCode = QStringLiteral("1001");
        in.StockCardRevenueCS = QStringLiteral("CS");
        in.StockCardRevenuePH = QStringLiteral("PH");
        // A cash-basis request is opened on a receipt that paid for its line.
        if (in.CashBasis)
            chargetest::payUnder(c(), in, in.CashOrNum);
        SessionState& s = session();
        const charging::ChargeSaveResult saved = charging::SaveCharges(chargetest::saveGate(in), *s.SharedConnection, *s.DrugObj, in);
        QVERIFY2(saved.ChargesSaved, qPrintable(saved.message.text));
        const QString request = saved.RequestNumbers.value(0);
        const QString nurseSql =
            QStringLiteral("SELECT 'communication', RecordStatus FROM STATION..tbNurseCommunicationFile "
                           "WHERE referencenum = ? UNION ALL SELECT 'log book', RecordStatus FROM "
                           "STATION..tbNurseLogBook WHERE referencenum = ?");
        const auto withStatus = [&](const QString& status) {
            QStringList out;
            for (const QString& table : nurseRows)
                out << table + u'|' + status;
            return out;
        };
        // The charge marked them processed.
        QCOMPARE(rows(c(), nurseSql, {saved.ChargeSlipNumber, saved.ChargeSlipNumber}), withStatus("X"));

        ScriptedResponder r;
        withWindow(
            [&] {
                openers::requestCancel().open({hospNum, idNum, request});
            },
            [&](QWidget* w) {
                typeReason(w, "DOUBLE ENTRY");
                revoke(w);
            });
        QCOMPARE(r.texts(), QStringList{kRevoked});
        QCOMPARE(status(request.toLongLong()), QStringLiteral("R"));
        QCOMPARE(rows(c(), nurseSql, {saved.ChargeSlipNumber, saved.ChargeSlipNumber}), withStatus("R"));
    }

    // A medicine paid under a receipt leaves the stock on the cashier's side, when the receipt is paid (the
    // stand-in hospital plays the cashier): the section's request of the receipt posts neither a bill line nor a
    // stock card, and its revocation goes through the cashier's cash update alone, which takes the medicine
    // back into the stock. The stock moves once each way, whichever window requested the receipt.
    void paidMedicineMovedByTheCashierAlone_data() {
        QTest::addColumn<bool>("inPatient");
        QTest::addColumn<QString>("receipt");
        QTest::newRow("in-patient under cash basis") << true << "OR-5580";
        QTest::newRow("walk-in's cash link") << false << "OR-5581";
    }
    void paidMedicineMovedByTheCashierAlone() {
        QFETCH(bool, inPatient);
        QFETCH(QString, receipt);
        const QString hospNum = inPatient ? QStringLiteral("H1") : QStringLiteral("W1");
        const QString idNum = inPatient ? QStringLiteral("4001") : QStringLiteral("CASH");
        charging::ChargeSaveInput in;
        in.window = inPatient ? charging::ChargeWindow::InPatient : charging::ChargeWindow::OutPatient;
        in.header = {hospNum, idNum, inPatient ? "301" : "OPD", "D1", "SANTIAGO, RAMON", "DELA CRUZ", "JUAN"};
        in.PatientNumber = idNum;
        in.CashBasis = true;
        in.CashOrNum = receipt;
        in.NurseRequestNumbers = {QString(), QString()};
        in.lines = {chargetest::line(QStringLiteral("PH"), QStringLiteral("10001"), QStringLiteral("5"),
                                     QStringLiteral("160.00"))};
        in.User = QStringLiteral("1001");
        in.EmployeeCode = QStringLiteral("1001");
        in.StockCardRevenueCS = QStringLiteral("CS");
        in.StockCardRevenuePH = QStringLiteral("PH");
        const QString onHand = QStringLiteral("SELECT OnHand FROM INVENTORY..tbinvent WHERE ItemID = '10001'");
        const QString card = QStringLiteral("SELECT HospNum, IdNum, ItemID, RefNum, Quantity, Amount, LocationID, "
                                            "UserID FROM INVENTORY..tbStockCard WHERE RefNum = ? ORDER BY StockCardID");
        const QString bills = QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillTransaction WHERE RefNum = ?");
        const QString cashUpdates =
            QStringLiteral("SELECT RefNum, RevenueID, ItemID FROM BILLING..tbCashUpdate ORDER BY CashUpdateID");
        QCOMPARE(rows(c(), onHand), QStringList{"100"});
        chargetest::payUnder(c(), in, receipt);
        hospitaldb::cashierPaid(c(), receipt);
        const QString issued = QStringLiteral("%1|%2|10001|%3|5|160|20|CASHIER").arg(hospNum, idNum, receipt);
        QCOMPARE(rows(c(), onHand), QStringList{"95"});
        QCOMPARE(rows(c(), card, {receipt}), QStringList{issued});
        hospitaldb::cashierPaid(c(), receipt); // a receipt is issued once
        QCOMPARE(rows(c(), card, {receipt}), QStringList{issued});

        SessionState& s = session();
        const charging::ChargeSaveResult saved = charging::SaveCharges(chargetest::saveGate(in), *s.SharedConnection, *s.DrugObj, in);
        QVERIFY2(saved.ChargesSaved, qPrintable(saved.message.text + u' ' + saved.message.details));
        const QString request = saved.RequestNumbers.value(0);
        QCOMPARE(rows(c(),
                      "SELECT PatientType, RevenueID, ItemID, Quantity, Amount, RefNum FROM "
                      "CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = ?",
                      {request}),
                 QStringList{(inPatient ? "I" : "O") + QStringLiteral("|PH|10001|5|160|") + receipt});
        QCOMPARE(rows(c(), onHand), QStringList{"95"});
        QCOMPARE(rows(c(), card, {receipt}), QStringList{issued});
        QCOMPARE(c().scalar(bills, {receipt}).toInt(), 0);

        ScriptedResponder r;
        withWindow([&] { openers::requestCancel().open({hospNum, idNum, request}); },
                   [&](QWidget* w) {
                       typeReason(w, "NOT GIVEN");
                       revoke(w);
                   });
        QCOMPARE(r.texts(), QStringList{kRevoked});
        QCOMPARE(status(request.toLongLong()), QStringLiteral("R"));
        QCOMPARE(rows(c(), cashUpdates), QStringList{receipt + QStringLiteral("|PA|10001")});
        QCOMPARE(rows(c(), onHand), QStringList{"100"});
        QCOMPARE(rows(c(), card, {receipt}),
                 (QStringList{issued, QStringLiteral("%1|%2|10001|%3|-5|-160|20|CASHIER").arg(hospNum, idNum, receipt)}));
        QCOMPARE(c().scalar(bills, {receipt}).toInt(), 0);
        hospitaldb::cashierPaid(c(), receipt); // nothing is returned twice
        QCOMPARE(rows(c(), onHand), QStringList{"100"});
    }

    // A receipt whose medicine the last version's request window issued under it (and its revocation
    // returned), and one paid then and not requested: the stand-in cashier counts what the card holds under
    // the receipt, so an issue already there is never made again, a request revoked under it is never returned
    // twice, and a paid medicine nobody issued yet leaves the stock once.
    void paidMedicineIssuedByTheLastVersion() {
        charging::ChargeSaveInput in;
        in.header = {QStringLiteral("H1"), QStringLiteral("4001"), "301", "D1", "SANTIAGO, RAMON", "DELA CRUZ", "JUAN"};
        in.lines = {chargetest::line(QStringLiteral("PH"), QStringLiteral("10001"), QStringLiteral("5"),
                                     QStringLiteral("160.00"))};
        const QString onHand = QStringLiteral("SELECT OnHand FROM INVENTORY..tbinvent WHERE ItemID = '10001'");
        const QString card = QStringLiteral("SELECT RefNum, Quantity FROM INVENTORY..tbStockCard WHERE RefNum LIKE "
                                            "'OR-559%' ORDER BY StockCardID");
        const auto issue = [&](const QString& receipt, double quantity) {
            c().call(QStringLiteral("INVENTORY..sp_AppendStockCard"),
                     {"H1", "4001", "10001", "03/16/2026 09:00", receipt, quantity, 0, quantity * 32, "1001", "PRN",
                      QString(), "20", QString(), "301", 0, "PHARMA", "PHARMA", QString(), QVariant(), QVariant(),
                      QVariant(), "O"});
        };
        for (const QString& receipt : {QStringLiteral("OR-5590"), QStringLiteral("OR-5591"), QStringLiteral("OR-5592")})
            chargetest::payUnder(c(), in, receipt);
        // OR-5590 requested and issued by the request window; OR-5591 requested, issued and revoked (returned)
        // by it; OR-5592 paid and not requested.
        issue(QStringLiteral("OR-5590"), 5);
        issue(QStringLiteral("OR-5591"), 5);
        issue(QStringLiteral("OR-5591"), -5);
        c().execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoMaster (RequestNum, HospNum, IDNum, ItemID, "
                                   "RevenueID, Quantity, Amount, RefNum, RequestStatus) VALUES (9901, 'H1', '4001', "
                                   "'10001', 'PH', 5, 160, 'OR-5591', 'R')"));
        QCOMPARE(rows(c(), onHand), QStringList{"95"});
        for (const QString& receipt : {QStringLiteral("OR-5590"), QStringLiteral("OR-5591"), QStringLiteral("OR-5592")})
            hospitaldb::cashierPaid(c(), receipt);
        QCOMPARE(rows(c(), onHand), QStringList{"90"});
        QCOMPARE(rows(c(), card),
                 (QStringList{"OR-5590|5", "OR-5591|5", "OR-5591|-5", "OR-5592|5"}));
        c().call(QStringLiteral("BILLING..spGlobal_CashUpdate"), {"OR-5591", "PA", "10001", ""});
        QCOMPARE(rows(c(), onHand), QStringList{"90"});
    }

    // A walk-in's exam paid at the cashier under a payment that is no official receipt: the cash request
    // gives it a slip of the second counter and bills nothing (the cashier has the money). Its revocation goes
    // back through the cashier's cash update; billing, which never charged it, must take no credit for it.
    void revokedPaidLineCreditsNoBill() {
        c().execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoSlip (ID, ChargeSlip) VALUES (1, 1221)"));
        c().execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, TransDate, RevenueID, "
                                   "ItemID, Quantity, Amount, IdNum, HospNum, Ornumber, ORDate) VALUES ('PA3011', "
                                   "'BUENAVENTURA, SUSAN', '2026-03-16 08:00:00', 'PA', 'PA003', 1, 2200, 'CASH', "
                                   "'W1', 'CS-5001', '2026-03-16 08:30:00')"));
        cashrequest::SaveInput in;
        in.txtHospNo = QStringLiteral("W1");
        in.txtOPDNo = QStringLiteral("CASH");
        in.txtDoctorID = QStringLiteral("D1");
        in.txtOrNo = QStringLiteral("CS-5001");
        in.lines = {QStringList{"", "PA", "PA003", "SPIROMETRY", "2200.00", "1", "2200.00", "", ""}};
        in.user = QStringLiteral("1001");
        const cashrequest::SaveOutcome saved = cashrequest::SaveRequests(
            rights::Gate(rights::Action::CashReceiptRequestSave), *session().SharedConnection, in);
        QVERIFY2(saved.saved, qPrintable(saved.refusal));
        QCOMPARE(saved.slip, QStringLiteral("C1221R"));
        const QString bill = QStringLiteral("SELECT Amount, Quantity FROM BILLING..tbBillTransaction WHERE RefNum = "
                                            "'C1221R'");
        QCOMPARE(rows(c(), bill), QStringList{});
        const QString request =
            c().scalar(QStringLiteral("SELECT RequestNum FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = 'C1221R'"))
                .toString();
        QVERIFY(!request.isEmpty());

        ScriptedResponder r;
        withWindow([&] { openers::requestCancel().open({"W1", "CASH", request}); },
                   [&](QWidget* w) {
                       typeReason(w, "NOT DONE");
                       revoke(w);
                   });
        QCOMPARE(r.texts(), QStringList{kRevoked});
        QCOMPARE(status(request.toLongLong()), QStringLiteral("R"));
        QCOMPARE(rows(c(), "SELECT RefNum, ItemID FROM BILLING..tbCashUpdate"), QStringList{"C1221R|PA003"});
        // Nothing was billed under the slip, so nothing is credited under it.
        QCOMPARE(rows(c(), bill).join(u';'), QString());
    }

    // A whole line can always be revoked, its quantity compared as stored: a line charged with no quantity,
    // a fractional quantity, and the rest of a fractional quantity after a part of it went.
    void wholeLineAlwaysRevocable_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("returns");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("charged with no quantity")
            << "PA001" << 0.0 << 1450.0 << QStringList{""} << QStringList{"-1450|0"} << QStringList{"R|0|1450"};
        QTest::newRow("a fractional quantity") << "10001" << 2.5 << 375.0 << QStringList{""}
                                               << QStringList{"-2.5|-375"} << QStringList{"R|2.5|375"};
        QTest::newRow("two of a fractional quantity, then the rest")
            << "10001" << 2.5 << 375.0 << QStringList{"2", ""} << QStringList{"-2|-300", "-0.5|-75"}
            << QStringList{"R|0.5|75", "R|2|300"};
    }
    void wholeLineAlwaysRevocable() {
        QFETCH(QString, item);
        QFETCH(double, quantity);
        QFETCH(double, amount);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, returns);
        QFETCH(QStringList, requests);
        const bool exam = item == u"PA001";
        const Line charged{.number = 9040,
                           .hospNum = "H1",
                           .idNum = "4001",
                           .item = item,
                           .revenue = exam ? "PA" : "PH",
                           .amount = amount,
                           .quantity = quantity,
                           .refNum = "C130PA"};
        addLine(c(), charged);
        postCharge(c(), charged);
        ScriptedResponder r;
        QStringList loaded;
        for (const QString& part : typed) {
            withWindow([&] { openers::requestCancel().open({"H1", "4001", "9040"}); },
                       [&](QWidget* w) {
                           loaded << text(w, "txtQuantity");
                           if (!part.isEmpty())
                               typeQuantity(w, part);
                           typeReason(w, "RETURNED");
                           revoke(w);
                       });
        }
        QCOMPARE(r.texts(), QStringList(typed.size(), kRevoked));
        QCOMPARE(loaded.first(), chargeslips::plainNumber(quantity));
        QCOMPARE(
            rows(c(), exam ? "SELECT Amount, Quantity FROM BILLING..tbBillTransaction WHERE Amount < 0 ORDER BY BillID"
                           : "SELECT Quantity, Amount FROM INVENTORY..tbStockCard WHERE Quantity < 0 "
                             "ORDER BY StockCardID"),
            returns);
        QCOMPARE(rows(c(), "SELECT RequestStatus, Quantity, Amount FROM CLINICAL_AREA..tbPulmoMaster "
                           "WHERE RefNum = 'C130PA' ORDER BY RequestNum"),
                 requests);
    }

    // The quantity box, typed with real keys, is checked for what it holds once the key has landed: a
    // number typed into the emptied box is taken and priced at once; a number above the charged one, a part
    // of an item, a sign, or a paste that is no number is refused at once and again when the box is left,
    // with words that say which, the box keeping what was typed (never set to the whole charged quantity,
    // which Revoke would revoke) and the price box nothing; nothing is revoked.
    void quantityChecks_data() {
        QTest::addColumn<QString>("typed");       // keys typed over the whole box; "paste:" pastes the rest
        QTest::addColumn<QStringList>("messages"); // at the keys, then on leaving the box; none: taken
        QTest::addColumn<QString>("shown");        // the box and the price after the keys
        const QString above = QStringLiteral("You cannot post a quantity higher than what is originally charged.");
        const QString noNumber = requestcancel::quantityMessage(requestcancel::QuantityProblem::NotANumber);
        const QString notWhole =
            QStringLiteral("Please enter the quantity as a whole number of items, from 1 to the quantity charged.");
        QTest::newRow("a first digit into the emptied box") << "2" << QStringList{} << "2 300";
        QTest::newRow("the charged quantity again") << "3" << QStringList{} << "3 450";
        QTest::newRow("above the charged") << "5" << QStringList{above, above} << "5 0";
        QTest::newRow("a digit above the charged after one") << "15" << QStringList{above, above} << "15 0";
        QTest::newRow("a minus sign") << "-" << QStringList{noNumber, noNumber} << "- 0";
        QTest::newRow("a letter") << "x" << QStringList{noNumber, noNumber} << "x 0";
        QTest::newRow("a half") << "0.5" << QStringList{notWhole, notWhole} << "0.5 0";
        QTest::newRow("one and a half") << "1.5" << QStringList{notWhole, notWhole} << "1.5 0";
        QTest::newRow("a point and a digit") << ".5" << QStringList{noNumber, notWhole, notWhole} << ".5 0";
        QTest::newRow("a plus sign") << "+5" << QStringList{noNumber, above, above} << "+5 0";
        QTest::newRow("a pasted negative") << "paste:-5" << QStringList{noNumber, noNumber} << "-5 0";
        QTest::newRow("a pasted half") << "paste:2.5" << QStringList{notWhole, notWhole} << "2.5 0";
        QTest::newRow("a pasted power of ten") << "paste:1e999" << QStringList{noNumber, noNumber} << "1e999 0";
        QTest::newRow("a pasted NaN") << "paste:NaN" << QStringList{noNumber, noNumber} << "NaN 0";
    }
    void quantityChecks() {
        QFETCH(QString, typed);
        QFETCH(QStringList, messages);
        QFETCH(QString, shown);
        ScriptedResponder r;
        QString afterKeys, afterLeaving;
        withCancel(9009, [&](QWidget* w) {
            auto* box = child<QLineEdit>(w, "txtQuantity");
            click(w, "cmdCM");
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Backspace);
            if (typed.startsWith(u"paste:")) {
                QGuiApplication::clipboard()->setText(typed.mid(6));
                QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            } else {
                QTest::keyClicks(box, typed);
            }
            afterKeys = text(w, "txtQuantity") + u' ' + text(w, "txtPrice");
            QTest::keyClick(box, Qt::Key_Tab);
            afterLeaving = text(w, "txtQuantity") + u' ' + text(w, "txtPrice");
        });
        QCOMPARE(r.texts(), messages);
        for (const auto& prompt : r.prompts())
            QCOMPARE(prompt.icon, forms::Icon::Information);
        QCOMPARE(afterKeys, shown);
        QCOMPARE(afterLeaving, shown);
        QCOMPARE(status(9009), QStringLiteral("X"));
    }

    // A credit memo takes whole items, from 1 to the quantity charged: a part of an item typed and followed
    // by Revoke is refused, and nothing is revoked (the line is not revoked whole either).
    void creditMemoOfAPartOfAnItem_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("a point and a digit") << ".5";
        QTest::newRow("a half") << "0.5";
        QTest::newRow("a plus sign") << "+5";
    }
    void creditMemoOfAPartOfAnItem() {
        QFETCH(QString, typed);
        const QStringList before = written(c());
        ScriptedResponder r;
        bool stayed = false;
        QString box;
        withCancel(9009, [&](QWidget* w) {
            typeReason(w, "WRONG ENTRY");
            typeQuantity(w, typed);
            r.clear();
            revoke(w);
            stayed = w->isVisible();
            box = text(w, "txtQuantity");
        });
        // Refused in the quantity's words (leaving the box for Revoke says so once more), never revoked.
        QVERIFY(!r.texts().isEmpty());
        for (const QString& said : r.texts())
            QVERIFY2(said.contains(QStringLiteral("quantity")), qPrintable(said));
        QVERIFY(stayed);
        QVERIFY2(box != u"3", qPrintable(box));
        QCOMPARE(status(9009), QStringLiteral("X"));
        QCOMPARE(written(c()), before);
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
        // Blanks are no reason: a stray Space before Alt+C revokes nothing.
        QTest::newRow("a single space") << false << " " << ""
                                        << "Please Enter Reason for Cancellation." << int(forms::Icon::Information);
        QTest::newRow("blanks only") << false << "     " << ""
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

    // The reason box takes as many characters as the request row's reason holds: a paste or a key past
    // them is refused as it comes, in words that say what was not taken, and the revocation stores the
    // reason as the box held it (blanks around words included).
    void reasonTakesNoMoreThanItsLength_data() {
        testsupport::addPastTheLengthRows(QStringLiteral("Reason for Cancellation"), 100);
    }
    void reasonTakesNoMoreThanItsLength() {
        QFETCH(QString, pasted);
        QFETCH(QString, keys);
        QFETCH(QStringList, said);
        QString reason = QStringLiteral(" CHARGED TO THE WRONG PATIENT; THE REQUEST WAS MEANT FOR BED 301-B");
        reason += QString(100 - reason.size(), u'.');
        ScriptedResponder r;
        QStringList refusals;
        QString held;
        withCancel(9001, [&](QWidget* w) {
            typeReason(w, reason);
            auto* box = child<QLineEdit>(w, "txtReason");
            box->setFocus();
            box->end(false);
            r.clear();
            if (!pasted.isEmpty()) {
                QGuiApplication::clipboard()->setText(pasted);
                box->paste();
            }
            QTest::keyClicks(box, keys);
            refusals = r.texts();
            held = box->text();
            r.clear();
            revoke(w);
        });
        QCOMPARE(held, reason);
        QCOMPARE(refusals, said);
        QCOMPARE(r.texts(), QStringList{kRevoked});
        QCOMPARE(rows(c(), "SELECT RequestStatus, reasoncancellation FROM CLINICAL_AREA..tbPulmoMaster "
                           "WHERE RequestNum = 9001"),
                 QStringList{"R|" + reason});
    }

    // A closed in-patient account: nothing is revoked or reversed, so nothing goes to the audit trail or the
    // user-update log either; the window closes as after a revocation.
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
        QCOMPARE(rows(c(), "SELECT COUNT(*) FROM BILLING..tbBillTransaction WHERE Amount < 0"), QStringList{"0"});
        QVERIFY(auditRows(c()).isEmpty());
        QCOMPARE(rows(c(), "SELECT COUNT(*) FROM BUILD_FILE..tbLogUserUpdate"), QStringList{"0"});
    }

    // A line resulted, or partly revoked, at another workstation after the window loaded it is not revoked:
    // the window says so, nothing is written, and it stays open.
    void requestChangedMeanwhile_data() {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("change");
        QTest::newRow("resulted") << qint64(9001) << ""
                                  << "UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'W' WHERE RequestNum = 9001";
        QTest::newRow("one of three returned there, all three here")
            << qint64(9009) << ""
            << "UPDATE CLINICAL_AREA..tbPulmoMaster SET Quantity = 2, Amount = 300 WHERE RequestNum = 9009";
        QTest::newRow("one of three returned there, one here")
            << qint64(9009) << "1"
            << "UPDATE CLINICAL_AREA..tbPulmoMaster SET Quantity = 2, Amount = 300 WHERE RequestNum = 9009";
    }
    void requestChangedMeanwhile() {
        QFETCH(qint64, number);
        QFETCH(QString, typed);
        QFETCH(QString, change);
        auto other = m_fx->openAnother();
        const QStringList before = written(c());
        ScriptedResponder r;
        bool stayed = false;
        QStringList afterOther;
        withCancel(number, [&](QWidget* w) {
            if (!typed.isEmpty())
                typeQuantity(w, typed);
            typeReason(w, "DOUBLE ENTRY");
            other->execute(change);
            afterOther = written(c());
            revoke(w);
            stayed = w->isVisible();
        });
        QCOMPARE(r.texts().size(), 1);
        QVERIFY(r.texts().first().startsWith(QStringLiteral("This request can no longer be revoked")));
        QVERIFY(stayed);
        QCOMPARE(written(c()), afterOther);
        QCOMPARE(rows(c(), "SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster"), QStringList{"10"});
        QVERIFY(before != afterOther);
    }

    // Billing closes the admission's bill while one of its lines is revoked, billing's step set going at
    // every statement of Revoke: the revocation either reverses the line before the bill is closed (the
    // closing waits for it, and sees the reversal), or finds the bill closed and says so, reversing nothing.
    // Never a reversal posted to a bill closed before it was committed.
    void billClosedWhileRevoking() {
        const auto closeBill = [](db::Connection& on) {
            on.execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-03-16 10:30:00' "
                                      "WHERE IdNum = '4001'"));
        };
        const auto stored = [this] {
            return written(c()) << rows(c(), "SELECT IdNum, BillingDate FROM PATIENT_DATA..tbPatient ORDER BY IdNum");
        };
        const auto fresh = [this] {
            m_fx.reset();
            init();
        };
        const QString closedText = QStringLiteral("Patient`s account has already been closed.\nIf you have charges to "
                                                  "adjust, pls. notify the billing for further instructions.");
        QStringList revokedThenClosed, closed;
        {
            ScriptedResponder r;
            withCancel(9001, [&](QWidget* w) {
                typeReason(w, "DOUBLE ENTRY");
                revoke(w);
            });
            QCOMPARE(r.texts(), QStringList{kRevoked});
            closeBill(c());
            revokedThenClosed = stored();
        }
        fresh();
        {
            closeBill(c());
            ScriptedResponder r;
            withCancel(9001, [&](QWidget* w) {
                typeReason(w, "DOUBLE ENTRY");
                revoke(w);
            });
            QCOMPARE(r.texts(), QStringList{closedText});
            closed = stored();
        }
        QVERIFY(revokedThenClosed != closed);

        testsupport::atEveryStatement([&](int at, int& statements) {
            fresh();
            bool reversedBefore = false;
            testsupport::OtherWorkstation billing([this] { return m_fx->openAnother(); }, [&](db::Connection& on) {
                db::Transaction tx(on);
                closeBill(on);
                reversedBefore =
                    on.scalar(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillTransaction WHERE Amount < 0"))
                        .toInt() > 0;
                tx.commit();
            });
            ScriptedResponder r;
            QString billingFailure;
            withCancel(9001, [&](QWidget* w) {
                typeReason(w, "DOUBLE ENTRY");
                testsupport::StatementMeeting meeting(c(), billing, at);
                revoke(w);
                billingFailure = meeting.end();
                statements = meeting.statements();
            });
            QVERIFY2(billingFailure.isEmpty(), qPrintable(billingFailure));
            const bool revoked = status(9001) == u"R";
            QVERIFY2(revoked == reversedBefore, qPrintable(QStringLiteral("revoked: %1, seen by billing before its "
                                                                          "close: %2")
                                                               .arg(revoked)
                                                               .arg(reversedBefore)));
            QCOMPARE(r.texts(), QStringList{revoked ? kRevoked : closedText});
            QCOMPARE(stored(), revoked ? revokedThenClosed : closed);
        });
    }

    // A failure at any statement of a revocation leaves nothing of it: the window says so once and stays.
    void failureAtAnyStatementLeavesNothing_data() {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<int>("statements");
        QTest::newRow("in-patient exam") << qint64(9001) << 6;
        QTest::newRow("in-patient supply") << qint64(9003) << 5;
        QTest::newRow("out-patient exam") << qint64(9004) << 7;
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

    // The audit row goes with the revocation, on the connection it is given and inside its transaction: on a
    // connection other than the session's, a revocation lands its audit row with its other rows; one whose
    // user-update row fails, or whose caller's transaction rolls back, leaves no audit row; and none is seen
    // before the revocation's transaction ends.
    void auditRowGoesWithTheRevocation_data() {
        QTest::addColumn<int>("failAt");
        QTest::addColumn<bool>("callerCommits");
        QTest::addColumn<bool>("revoked");
        QTest::newRow("revoked") << 0 << true << true;
        QTest::newRow("user-update row fails") << 1 << true << false;
        QTest::newRow("caller rolls back") << 0 << false << false;
    }
    void auditRowGoesWithTheRevocation() {
        QFETCH(int, failAt);
        QFETCH(bool, callerCommits);
        QFETCH(bool, revoked);
        testsupport::installFaults(c(), {"BUILD_FILE..tbLogUserUpdate"});
        testsupport::failAt(c(), failAt);
        const QStringList before = written(c());
        const QString audits = QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs");
        requestcancel::CancelLine l;
        l.ItemID = QStringLiteral("PA003");
        l.RevenueID = QStringLiteral("PA");
        l.LineDept = requestcancel::lineDepartment(l.RevenueID, QString());
        l.BillLineKind = requestcancel::billLineKind(l.RevenueID);
        l.ChargedQuantity = 1;
        l.ChargedAmount = 2200;
        l.UnitPrice = 2200;
        const requestcancel::RevocationInput in{
            QStringLiteral("9004"), QStringLiteral("7001B"),
            {"H2", "7001B", "OPD", "C101PA", "1", "2,200.00", "DOUBLE ENTRY"}, l, QStringLiteral("1001")};
        auto other = m_fx->openAnother();
        int seenDuring = -1;
        QString failure;
        try {
            db::Transaction caller(*other);
            QCOMPARE(requestcancel::revoke(rights::Gate(rights::Action::RequestCancellation), *other, *session().DrugObj, in, {requestcancel::Branch::OutPatient}),
                     requestcancel::Outcome::Revoked);
            seenDuring = c().scalar(audits).toInt();
            if (callerCommits)
                caller.commit();
        } catch (const db::DbError& e) {
            failure = e.message();
        }
        testsupport::failAt(c(), 0);
        QVERIFY2(failAt == 0 ? failure.isEmpty() : failure.contains(QStringLiteral("injected failure")),
                 qPrintable(failure));
        if (failAt == 0)
            QCOMPARE(seenDuring, 0);
        if (!revoked) {
            QCOMPARE(written(c()), before);
            return;
        }
        QCOMPARE(status(9004), QStringLiteral("R"));
        QCOMPARE(rows(c(), "SELECT Remarks FROM CLINICAL_AREA..tbPulmoUserLogs"),
                 QStringList{"Cancel Request : C101PA - PA003"});
        QCOMPARE(rows(c(), "SELECT Action FROM BUILD_FILE..tbLogUserUpdate"), QStringList{"CANCEL REQUEST C101PA"});
    }

    // A control character or an invisible one (a mark that turns the text's direction, a line separator, a
    // zero-width space, a byte-order mark) pasted into the reason is refused as it arrives, whole, in words
    // that name the box; the reason stays as it was, and the revocation stores it so.
    void invisibleCharacterPastedIntoTheReason_data() {
        QTest::addColumn<QString>("pasted");
        QTest::newRow("escape") << QString(QChar(0x1B));
        QTest::newRow("right-to-left override") << QString(QChar(0x202E));
        QTest::newRow("line separator") << QString(QChar(0x2028));
        QTest::newRow("zero-width space") << QString(QChar(0x200B));
        QTest::newRow("byte-order mark") << QString(QChar(0xFEFF));
    }
    void invisibleCharacterPastedIntoTheReason() {
        QFETCH(QString, pasted);
        ScriptedResponder r;
        QString reason;
        QStringList said;
        withCancel(9001, [&](QWidget* w) {
            typeReason(w, "DOUBLE ENTRY");
            auto* box = child<QLineEdit>(w, "txtReason");
            box->setFocus();
            box->end(false);
            QGuiApplication::clipboard()->setText(QStringLiteral(" AT") + pasted + QStringLiteral("ONCE"));
            box->paste();
            reason = box->text();
            said = r.texts();
            revoke(w);
        });
        QCOMPARE(reason, QStringLiteral("DOUBLE ENTRY"));
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.first().contains(QStringLiteral("\"Reason for Cancellation\"")) &&
                     said.first().contains(QStringLiteral("invisible character")),
                 qPrintable(said.first()));
        QCOMPARE(rows(c(), "SELECT RequestStatus, reasoncancellation FROM CLINICAL_AREA..tbPulmoMaster "
                           "WHERE RequestNum = 9001"),
                 QStringList{"R|DOUBLE ENTRY"});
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
                       // The list reads itself again once the cancellation closes: the revoked request is
                       // gone from it, so it cannot be processed a second time.
                       for (int row = 0; row < grid->model()->rowCount(); ++row)
                           second << grid->model()->index(row, 5).data().toString();
                   });
        QVERIFY(!listed.isEmpty());
        QCOMPARE(handedOver, listed);
        QCOMPARE(status(listed.toLongLong()), QStringLiteral("R"));
        QVERIFY2(!second.contains(listed), qPrintable(second.join(u',')));
    }
};

QTEST_MAIN(TestRequestCancel)
#include "test_requestcancel.moc"
