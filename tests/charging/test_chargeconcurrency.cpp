// Workstations saving charges on one database at once, each with its own connection: no charge-slip,
// request or tax-authority number is given twice, every counter moves by exactly what was drawn, and a
// save writing its rows keeps no other workstation waiting for a number.

#include "chargefixture.h"

#include "charging/requestrules.h"
#include "charging/stockcard.h"
#include "platform/db/dberror.h"
#include "platform/forms/clock.h"
#include "support/fixture.h"
#include "support/interleaving.h"
#include "support/workstation.h"

#include <QElapsedTimer>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

using charging::ChargeWindow;

namespace {

constexpr int kWorkstations = 4;
constexpr int kSaves = 200;
// The stock of the medicine the tests charge.
constexpr const char* kOnHandSql =
    "SELECT OnHand FROM INVENTORY..tbinvent WHERE ItemID = '10001' AND LocationID = '20'";

struct Saved {
    QString slip;
    QStringList requests;
    bool taxAuthority = false;
    ChargeWindow window = ChargeWindow::InPatient;
};

// Every table a save writes, each table's rows in one order whatever order the saves wrote them in.
chargetest::Tables sortedWritten(db::Connection& c) {
    chargetest::Tables tables = chargetest::written(c);
    for (QList<QStringList>& rows : tables)
        std::sort(rows.begin(), rows.end());
    return tables;
}

bool isInsertInto(const QString& sql, const QString& table) {
    return sql.trimmed().startsWith(QStringLiteral("INSERT"), Qt::CaseInsensitive) &&
           sql.section(u'(', 0, 0).contains(table, Qt::CaseInsensitive);
}

// The first save, on `a`, sets the other workstation going at the first statement that `moment` picks, and
// waits for it to end once the first save has ended.
struct Meeting {
    charging::ChargeSaveResult first;
    bool met = false;         // the moment came
    bool otherWaited = false; // the other save had not ended a moment after it began
    QString otherFailure;
};
Meeting saveMeetingAnother(db::Connection& a, Zembrak::clsDrug& drug, const charging::ChargeSaveInput& in,
                           testsupport::OtherWorkstation& other, const std::function<bool(const QString&)>& moment) {
    Meeting m;
    a.setTrace([&](const QString& sql, const QVariantList&) {
        if (m.met || !moment(sql))
            return;
        m.met = true;
        other.start();
        m.otherWaited = !other.finished();
    });
    m.first = charging::SaveCharges(chargetest::saveGate(in), a, drug, in);
    a.setTrace({});
    m.otherFailure = other.join();
    return m;
}

} // namespace

class TestChargeConcurrency : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fourWorkstationsNeverShareANumber();
    void secondSavesWhileTheFirstWritesItsRows_data();
    void secondSavesWhileTheFirstWritesItsRows();
    void nurseRequestTakenWhileASaveHoldsIt_data();
    void nurseRequestTakenWhileASaveHoldsIt();
    void paidReceiptTakenWhileASaveHoldsIt_data();
    void paidReceiptTakenWhileASaveHoldsIt();
    void stockLoweredInEitherOrder();
};

void TestChargeConcurrency::fourWorkstationsNeverShareANumber() {
    testsupport::Fixture f;
    chargetest::addMasters(f.db());
    std::mutex lock; // opening and closing a connection are not made for several threads at once
    QList<Saved> saved[kWorkstations];
    QStringList failures;
    const auto workstation = [&](int id) {
        std::shared_ptr<db::Connection> c;
        try {
            {
                const std::lock_guard<std::mutex> guard(lock);
                c = f.openAnother();
            }
            auto drug = std::make_shared<Zembrak::clsDrug>();
            drug->connection = c;
            for (int i = 0; i < kSaves; ++i) {
                // Every workstation draws from every counter: both windows, with and without the tax number.
                const ChargeWindow window = (i + id) % 2 ? ChargeWindow::OutPatient : ChargeWindow::InPatient;
                charging::ChargeSaveInput in =
                    chargetest::request(window, {chargetest::line("PA", "PA001", "1", "1450.00"),
                                                 chargetest::line("PH", "10001", "1", "32.00")});
                in.isForBIR = (i / 2 + id) % 2 == 1;
                const charging::ChargeSaveResult r = charging::SaveCharges(chargetest::saveGate(in), *c, *drug, in);
                if (!r.ChargesSaved)
                    throw db::DbError(r.message.text + u' ' + r.message.details);
                saved[id].append({r.ChargeSlipNumber, r.RequestNumbers, in.isForBIR, window});
            }
        } catch (const std::exception& e) {
            const std::lock_guard<std::mutex> guard(lock);
            failures << QString::fromLocal8Bit(e.what());
        }
        const std::lock_guard<std::mutex> guard(lock);
        c.reset();
    };
    std::vector<std::thread> threads;
    for (int id = 0; id < kWorkstations; ++id)
        threads.emplace_back(workstation, id);
    for (std::thread& t : threads)
        t.join();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));

    QSet<QString> slips;
    QSet<QString> requests;
    int ordinary = 0, taxIn = 0, taxOut = 0;
    for (const QList<Saved>& list : saved) {
        QCOMPARE(list.size(), kSaves);
        for (const Saved& s : list) {
            slips.insert(s.slip);
            for (const QString& r : s.requests)
                requests.insert(r);
            if (!s.taxAuthority)
                ++ordinary;
            else if (s.window == ChargeWindow::InPatient)
                ++taxIn;
            else
                ++taxOut;
        }
    }
    QCOMPARE(slips.size(), kWorkstations * kSaves);
    QCOMPARE(requests.size(), 2 * kWorkstations * kSaves);
    QVERIFY(ordinary > 0 && taxIn > 0 && taxOut > 0);

    // The database holds exactly what was saved, and the counters moved by exactly the numbers drawn.
    db::Connection& c = f.db();
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(DISTINCT RequestNum) FROM CLINICAL_AREA..tbPulmoMaster")).toInt(),
             2 * kWorkstations * kSaves);
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(DISTINCT RefNum) FROM CLINICAL_AREA..tbPulmoMaster")).toInt(),
             kWorkstations * kSaves);
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(DISTINCT RefNum) FROM BILLING..tbBillTransaction")).toInt(),
             kWorkstations * kSaves);
    QCOMPARE(c.scalar(QStringLiteral("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoCounter")).toInt(), 1234 + ordinary);
    QCOMPARE(c.scalar(QStringLiteral("SELECT RequestNum FROM CLINICAL_AREA..tbPulmoCounter")).toInt(),
             56 + 2 * kWorkstations * kSaves);
    QCOMPARE(c.scalar(QStringLiteral("SELECT IPDSlip FROM CLINICAL_AREA..tbChargeSlipSetUp")).toInt(), 1001 + taxIn);
    QCOMPARE(c.scalar(QStringLiteral("SELECT OPDSlip FROM CLINICAL_AREA..tbChargeSlipSetUp")).toInt(), 501 + taxOut);
}

void TestChargeConcurrency::secondSavesWhileTheFirstWritesItsRows_data() {
    QTest::addColumn<bool>("firstFails");
    QTest::addColumn<bool>("samePatient");
    QTest::newRow("another patient, the first commits") << false << false;
    QTest::newRow("another patient, the first fails once it has its numbers") << true << false;
    QTest::newRow("the same patient, the first commits") << false << true;
    QTest::newRow("the same patient, the first fails once it has its numbers") << true << true;
}

// One workstation is writing the rows of its save when a second saves, for another patient or for the same
// one: the second is not kept waiting for the first's numbers nor for its hold on the patient, it takes the
// next numbers and commits; the first then takes the numbers after it, or gives nothing back when it fails
// after drawing them. Every table ends as the two saves leave it one after the other (the second first).
void TestChargeConcurrency::secondSavesWhileTheFirstWritesItsRows() {
    if (!testsupport::Fixture::onServer())
        QSKIP("a write of the embedded engine takes the whole file: the second workstation waits for the first");
    QFETCH(bool, firstFails);
    QFETCH(bool, samePatient);
    const ClockPin pin(QDateTime(QDate(2026, 3, 16), QTime(10, 30, 0)));
    const charging::ChargeSaveInput first =
        chargetest::request(ChargeWindow::InPatient, {chargetest::line("PA", "PA001", "1", "1450.00"),
                                                      chargetest::line("PH", "10001", "2", "64.00")});
    const charging::ChargeSaveInput second = chargetest::request(
        samePatient ? ChargeWindow::InPatient : ChargeWindow::OutPatient,
        {chargetest::line("PH", "10001", "1", "32.00"), chargetest::line("PA", "PA002", "1", "900.00")});

    chargetest::Tables expected;
    {
        testsupport::Fixture one;
        chargetest::addMasters(one.db());
        auto drug = chargetest::drugOn(one.db());
        QVERIFY(charging::SaveCharges(chargetest::saveGate(second), one.db(), *drug, second).ChargesSaved);
        if (!firstFails)
            QVERIFY(charging::SaveCharges(chargetest::saveGate(first), one.db(), *drug, first).ChargesSaved);
        expected = sortedWritten(one.db());
    }

    testsupport::Fixture f;
    chargetest::addMasters(f.db());
    auto a = f.openAnother();
    auto b = f.openAnother();
    // The second gives up on a lock held longer than this, and says so.
    b->executeScript(QStringLiteral("SET lock_timeout TO '3s'"), db::Connection::Translation::None);
    auto drugA = chargetest::drugOn(*a);
    auto drugB = chargetest::drugOn(*b);
    charging::ChargeSaveResult secondResult;
    qint64 secondTook = -1;
    a->setTrace([&](const QString& sql, const QVariantList&) {
        if (secondTook < 0 && isInsertInto(sql, QStringLiteral("tbPulmoMaster"))) {
            QElapsedTimer took;
            took.start();
            secondResult = charging::SaveCharges(chargetest::saveGate(second), *b, *drugB, second);
            secondTook = took.elapsed();
        }
        if (firstFails && isInsertInto(sql, QStringLiteral("tbLogUserUpdate")))
            throw db::DbError(QStringLiteral("injected failure"));
    });
    const charging::ChargeSaveResult firstResult = charging::SaveCharges(chargetest::saveGate(first), *a, *drugA, first);
    a->setTrace({});

    QVERIFY(secondTook >= 0);
    QVERIFY2(secondResult.ChargesSaved, qPrintable(secondResult.message.text + u' ' + secondResult.message.details));
    QVERIFY2(secondTook < 3000, qPrintable(QStringLiteral("the second save took %1 ms").arg(secondTook)));
    QCOMPARE(secondResult.ChargeSlipNumber, QStringLiteral("C1234PA"));
    QCOMPARE(secondResult.RequestNumbers, QStringList({QStringLiteral("56"), QStringLiteral("57")}));
    QCOMPARE(firstResult.ChargesSaved, !firstFails);
    if (firstFails) {
        QCOMPARE(firstResult.ChargeSlipNumber, first.ChargeSlipNumber);
        QVERIFY(firstResult.RequestNumbers.isEmpty());
        QVERIFY(firstResult.message.details.contains(QStringLiteral("injected failure")));
    } else {
        QCOMPARE(firstResult.ChargeSlipNumber, QStringLiteral("C1235PA"));
        QCOMPARE(firstResult.RequestNumbers, QStringList({QStringLiteral("58"), QStringLiteral("59")}));
    }
    const chargetest::Tables stored = sortedWritten(f.db());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(stored.value(it.key()), it.value());
}

void TestChargeConcurrency::nurseRequestTakenWhileASaveHoldsIt_data() {
    QTest::addColumn<bool>("revoke");
    QTest::newRow("a second workstation charges it") << false;
    QTest::newRow("the nurse list revokes it") << true;
}

// A nurse request (an exam and a medicine) is being charged: the save has read its rows pending and is about
// to mark them charged when another workstation takes the request too, charging it or revoking it from the
// nurse list. That workstation waits for the save, and then finds the request charged: a second charge is
// refused with the request's number and keeps nothing, a revocation revokes nothing. The request is charged
// once, and the counters move for one save only.
void TestChargeConcurrency::nurseRequestTakenWhileASaveHoldsIt() {
    QFETCH(bool, revoke);
    const ClockPin pin(QDateTime(QDate(2026, 3, 16), QTime(10, 30, 0)));
    testsupport::Fixture f;
    chargetest::addMasters(f.db());
    charging::ChargeSaveInput in =
        chargetest::request(ChargeWindow::InPatient, {chargetest::line("PA", "PA001", "1", "1450.00"),
                                                      chargetest::line("PH", "10001", "1", "32.00")});
    in.NurseCommnunication = true;
    in.NurseRequestNumbers = {QString(), QStringLiteral("N901"), QStringLiteral("N902")};
    for (int i = 0; i < 2; ++i) {
        const charging::ChargeLine& l = in.lines[i];
        const QString number = in.NurseRequestNumbers[i + 1];
        f.db().execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (IdNum, HospNum, PatientType, "
                                      "DepartmentID, RevenueID, ItemID, RequestNum, referencenum, RequestCode) "
                                      "VALUES (?, ?, 'I', 'PA', ?, ?, ?, 'NR-77', 'NR-77')"),
                       {in.PatientNumber, in.header.txtHospNum, l.Dept, l.Code, number});
        f.db().execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (HospNum, IdNum, PatientType, "
                                      "DepartmentID, RevenueID, ItemID, Description, Quantity, Amount, RequestNum, "
                                      "RequestBy) VALUES (?, ?, 'I', 'PA', ?, ?, ?, 1, 0, ?, 'NURSE')"),
                       {in.header.txtHospNum, in.header.txtIdNum, l.Dept, l.Code, l.Description, number});
    }
    const auto value = [&](const QString& sql) { return f.db().scalar(sql).toString(); };
    const QString onHandSql = QString::fromLatin1(kOnHandSql);
    const double onHand = value(onHandSql).toDouble();

    auto a = f.openAnother();
    auto drugA = chargetest::drugOn(*a);
    charging::ChargeSaveResult second;
    QString revoked;
    testsupport::OtherWorkstation other(
        [&f] { return f.openAnother(); },
        [&](db::Connection& b) {
            if (revoke) {
                const db::Recordset answer =
                    b.call(QStringLiteral("CLINICAL_AREA..spPulmo_RevokeNurseRequest"),
                           {QStringLiteral("NR-77"), in.PatientNumber, QStringLiteral("1002")});
                revoked = answer.eof() ? QStringLiteral("no answer") : answer.text(0);
                return;
            }
            auto drugB = chargetest::drugOn(b);
            second = charging::SaveCharges(chargetest::saveGate(in), b, *drugB, in);
        });
    // The save has read the request's first row pending and is about to mark it.
    const Meeting m = saveMeetingAnother(*a, *drugA, in, other, [](const QString& sql) {
        return sql.trimmed().startsWith(QStringLiteral("UPDATE"), Qt::CaseInsensitive) &&
               sql.contains(QStringLiteral("tbNurseCommunicationFile"), Qt::CaseInsensitive);
    });
    const charging::ChargeSaveResult& first = m.first;
    QVERIFY(m.met);
    QVERIFY(m.otherWaited);
    QVERIFY2(m.otherFailure.isEmpty(), qPrintable(m.otherFailure));

    QVERIFY2(first.ChargesSaved, qPrintable(first.message.text + u' ' + first.message.details));
    QCOMPARE(first.ChargeSlipNumber, QStringLiteral("C1234PA"));
    QCOMPARE(first.RequestNumbers, (QStringList{"56", "57"}));
    if (revoke) {
        QCOMPARE(revoked, QStringLiteral("0"));
    } else {
        QVERIFY(!second.ChargesSaved);
        QCOMPARE(second.message.text, QStringLiteral("Line 1: the nurse's request N901 was charged or revoked after "
                                                     "this window was opened. Nothing was saved."));
        QCOMPARE(second.message.icon, forms::Icon::Exclamation);
        QVERIFY(second.RequestNumbers.isEmpty());
        QCOMPARE(second.ChargeSlipNumber, in.ChargeSlipNumber);
        QCOMPARE(second.lines, in.lines);
    }
    const auto rows = [&](const char* sql) {
        QList<QStringList> out;
        const db::Recordset rs = f.db().open(QString::fromLatin1(sql));
        for (const QVariantList& r : rs.rows()) {
            QStringList texts;
            for (const QVariant& v : r)
                texts << chargetest::textOf(v);
            out << texts;
        }
        return out;
    };
    QCOMPARE(rows("SELECT RequestNum, ItemID, RefNum, NurseRequestNum FROM CLINICAL_AREA..tbPulmoMaster ORDER BY "
                  "RequestNum"),
             (QList<QStringList>{{"56", "PA001", "C1234PA", "N901"}, {"57", "10001", "C1234PA", "N902"}}));
    QCOMPARE(rows("SELECT Requestnum, ItemID, RefNum FROM CLINICAL_AREA..tbPulmoLogBook ORDER BY Requestnum"),
             (QList<QStringList>{{"56", "PA001", "C1234PA"}, {"57", "10001", "C1234PA"}}));
    QCOMPARE(rows("SELECT RefNum, ItemID FROM BILLING..tbBillTransaction"), (QList<QStringList>{{"C1234PA", "PA001"}}));
    QCOMPARE(rows("SELECT RefNum, ItemID FROM INVENTORY..tbStockCard"), (QList<QStringList>{{"C1234PA", "10001"}}));
    QCOMPARE(value(onHandSql).toDouble(), onHand - 1);
    QCOMPARE(rows("SELECT Remarks FROM CLINICAL_AREA..tbPulmoUserLogs ORDER BY LogID"),
             (QList<QStringList>{{"Save Charges for Patient: SANTOS,MARIA ( C1234PA - PA001 ) "},
                                 {"Save Charges for Patient: SANTOS,MARIA ( C1234PA - 10001 ) "}}));
    QCOMPARE(rows("SELECT Action FROM BUILD_FILE..tbLogUserUpdate"),
             (QList<QStringList>{{QStringLiteral("IPD SAVE REQUEST ") + in.PatientNumber}}));
    QCOMPARE(rows("SELECT ChargeSlip, RequestNum FROM CLINICAL_AREA..tbPulmoCounter"),
             (QList<QStringList>{{"1235", "58"}}));
    QCOMPARE(rows("SELECT RequestNum, RecordStatus, referencenum FROM STATION..tbNurseCommunicationFile ORDER BY "
                  "RequestNum"),
             (QList<QStringList>{{"N901", "X", "C1234PA"}, {"N902", "X", "C1234PA"}}));
    QCOMPARE(rows("SELECT RequestNum, RecordStatus, referencenum, processby FROM STATION..tbNurseLogBook ORDER BY "
                  "RequestNum"),
             (QList<QStringList>{{"N901", "X", "C1234PA", "1001"}, {"N902", "X", "C1234PA", "1001"}}));
}

void TestChargeConcurrency::paidReceiptTakenWhileASaveHoldsIt_data() {
    QTest::addColumn<ChargeWindow>("window");
    QTest::addColumn<QString>("idNum"); // of the paid lines
    QTest::newRow("an in-patient's receipt") << ChargeWindow::InPatient << QString::fromLatin1(chargetest::kAdmission);
    QTest::newRow("a walk-in's cash link") << ChargeWindow::OutPatient << QStringLiteral("CASH");
}

// A receipt (an exam and a medicine paid at the cashier) is open in the request window at two workstations,
// both showing its lines waiting. The first is saving them when the second saves too: the second waits for
// the first, and then finds the lines requested: it is refused with the line and the receipt, keeps
// nothing and uses no number, and its window keeps its lines. The receipt's lines are requested once, with
// no bill line and no stock-card row (the cashier's side issues a receipt's medicine), as one save alone
// leaves them.
void TestChargeConcurrency::paidReceiptTakenWhileASaveHoldsIt() {
    QFETCH(ChargeWindow, window);
    QFETCH(QString, idNum);
    const ClockPin pin(QDateTime(QDate(2026, 3, 16), QTime(10, 30, 0)));
    const QString receipt = QStringLiteral("OR-9001");
    const auto addReceipt = [&](db::Connection& c, const QString& hospNum) {
        c.execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, RevenueID, ItemID, "
                                 "Quantity, Amount, IdNum, HospNum, Ornumber, ORDate, TransDate) VALUES "
                                 "('PA3101', 'SANTOS, MARIA', 'PA', 'PA001', 1, 1450, ?, ?, ?, '2026-03-16 08:00:00', "
                                 "'2026-03-16 07:50:00'), ('PA3101', 'SANTOS, MARIA', 'PH', '10001', 2, 64, ?, ?, ?, "
                                 "'2026-03-16 08:00:00', '2026-03-16 07:50:00')"),
                  {idNum, hospNum, receipt, idNum, hospNum, receipt});
    };
    // The window's lines: the receipt's lines still waiting, as the window reads them when it opens.
    const auto opened = [&](db::Connection& c) {
        charging::ChargeSaveInput in = chargetest::request(window, {});
        in.CashBasis = true;
        in.CashOrNum = receipt;
        db::Recordset rs = c.call(QStringLiteral("Clinical_Area..sp_pulmogetcashexam"), {receipt});
        for (; !rs.eof(); rs.moveNext())
            in.lines << charging::paidAssessmentLine(rs.text(QStringLiteral("RevenueID")),
                                                     rs.text(QStringLiteral("ItemID")), rs.text(QStringLiteral("Exam")),
                                                     rs.value(QStringLiteral("Quantity")),
                                                     rs.value(QStringLiteral("Amount")));
        return in;
    };

    chargetest::Tables expected;
    {
        testsupport::Fixture one;
        chargetest::addMasters(one.db());
        const charging::ChargeSaveInput alone = opened(one.db());
        addReceipt(one.db(), alone.header.txtHospNum);
        auto drug = chargetest::drugOn(one.db());
        QVERIFY(charging::SaveCharges(chargetest::saveGate(alone), one.db(), *drug, opened(one.db())).ChargesSaved);
        expected = sortedWritten(one.db());
    }

    testsupport::Fixture f;
    chargetest::addMasters(f.db());
    addReceipt(f.db(), opened(f.db()).header.txtHospNum);
    const auto value = [&](const QString& sql) { return f.db().scalar(sql).toString(); };
    const QString onHandSql = QString::fromLatin1(kOnHandSql);
    const double onHand = value(onHandSql).toDouble();

    auto a = f.openAnother();
    auto drugA = chargetest::drugOn(*a);
    const charging::ChargeSaveInput mine = opened(*a);
    charging::ChargeSaveInput theirs;
    charging::ChargeSaveResult second;
    testsupport::OtherWorkstation other([&f] { return f.openAnother(); },
                                        [&](db::Connection& b) {
                                            auto drugB = chargetest::drugOn(b);
                                            second = charging::SaveCharges(chargetest::saveGate(theirs), b, *drugB, theirs);
                                        });
    theirs = opened(f.db());
    QCOMPARE(mine.lines.size(), 2);
    QCOMPARE(theirs.lines, mine.lines);
    // The first save is writing its first request row.
    const Meeting m = saveMeetingAnother(
        *a, *drugA, mine, other, [](const QString& sql) { return isInsertInto(sql, QStringLiteral("tbPulmoMaster")); });
    const charging::ChargeSaveResult& first = m.first;
    QVERIFY(m.met);
    QVERIFY2(m.otherFailure.isEmpty(), qPrintable(m.otherFailure));

    QVERIFY2(first.ChargesSaved, qPrintable(first.message.text + u' ' + first.message.details));
    QCOMPARE(first.ChargeSlipNumber, receipt);
    QCOMPARE(first.RequestNumbers, (QStringList{"56", "57"}));
    QVERIFY(!second.ChargesSaved);
    QCOMPARE(second.message.text, QStringLiteral("Line 1: the paid line PA001 of receipt OR-9001 was requested after "
                                                 "this window was opened. Nothing was saved."));
    QCOMPARE(second.message.icon, forms::Icon::Exclamation);
    QVERIFY(second.RequestNumbers.isEmpty());
    QCOMPARE(second.ChargeSlipNumber, theirs.ChargeSlipNumber);
    QCOMPARE(second.lines, theirs.lines);
    QVERIFY(m.otherWaited);

    const chargetest::Tables stored = sortedWritten(f.db());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(stored.value(it.key()), it.value());
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum = 'OR-9001'")),
             QStringLiteral("2"));
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillTransaction")), QStringLiteral("0"));
    QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbStockCard")), QStringLiteral("0"));
    QCOMPARE(value(onHandSql).toDouble(), onHand);
    QCOMPARE(value(QStringLiteral("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoCounter")), QStringLiteral("1234"));
    QCOMPARE(value(QStringLiteral("SELECT RequestNum FROM CLINICAL_AREA..tbPulmoCounter")), QStringLiteral("58"));
    QVERIFY(f.db().call(QStringLiteral("Clinical_Area..sp_pulmogetcashexam"), {receipt}).eof());
}

// Two workstations lower the stock of the same two items, each in the order of its own lines (a save of a
// medicine and a supply; another workstation posting the supply and the medicine to the stock card), met at
// each statement of the save: both are kept (neither is ended by the server as a deadlock), and the stock
// comes down by both.
void TestChargeConcurrency::stockLoweredInEitherOrder() {
    const ClockPin pin(QDateTime(QDate(2026, 3, 16), QTime(10, 30, 0)));
    const charging::ChargeSaveInput save =
        chargetest::request(ChargeWindow::InPatient, {chargetest::line("PH", "10001", "2", "64.00"),
                                                      chargetest::line("CS", "20001", "1", "15.10")});
    const auto posting = [](const QString& inventory, const QString& item, double quantity, const QString& location) {
        return modMain::StockCardPost{inventory,
                                      QStringLiteral("100202"),
                                      QStringLiteral("5000010B"),
                                      item,
                                      QStringLiteral("C9000PA"),
                                      quantity,
                                      quantity * 10,
                                      QString(),
                                      location,
                                      QStringLiteral("OPD")};
    };
    testsupport::atEveryStatement([&](int at, int& statements) {
        testsupport::Fixture f;
        chargetest::addMasters(f.db());
        auto first = f.openAnother();
        auto drug = chargetest::drugOn(*first);
        testsupport::OtherWorkstation other(
            [&f] { return f.openAnother(); },
            [&](db::Connection& c) {
                auto otherDrug = chargetest::drugOn(c);
                db::Transaction tx(c);
                modMain::PostStockCards(
                    *otherDrug,
                    {posting(QStringLiteral("CSR"), QStringLiteral("20001"), 3, QStringLiteral("21")),
                     posting(QStringLiteral("PHARMA"), QStringLiteral("10001"), 1, QStringLiteral("20"))},
                    QDateTime(QDate(2026, 3, 16), QTime(10, 30, 0)), QStringLiteral("1002"));
                tx.commit();
            });
        testsupport::StatementMeeting meeting(*first, other, at);
        const charging::ChargeSaveResult r = charging::SaveCharges(chargetest::saveGate(save), *first, *drug, save);
        const QString otherFailure = meeting.end();
        statements = meeting.statements();
        QVERIFY2(r.ChargesSaved, qPrintable(r.message.text + u' ' + r.message.details));
        QVERIFY2(otherFailure.isEmpty(), qPrintable(otherFailure));
        QCOMPARE(f.db().scalar(QString::fromLatin1(kOnHandSql)).toDouble(), 100.0 - 2 - 1);
        QCOMPARE(f.db()
                     .scalar(QStringLiteral("SELECT OnHand FROM INVENTORY..tbinvent WHERE ItemID = '20001' AND "
                                            "LocationID = '21'"))
                     .toDouble(),
                 50.0 - 1 - 3);
    });
}

QTEST_GUILESS_MAIN(TestChargeConcurrency)
#include "test_chargeconcurrency.moc"
