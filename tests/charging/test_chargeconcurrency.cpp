// Workstations saving charges on one database at once, each with its own connection: no charge-slip,
// request or tax-authority number is given twice, every counter moves by exactly what was drawn, and a
// save writing its rows keeps no other workstation waiting for a number.

#include "chargefixture.h"

#include "platform/db/dberror.h"
#include "platform/forms/clock.h"
#include "support/fixture.h"

#include <QElapsedTimer>
#include <QSet>
#include <algorithm>
#include <QTest>
#include <mutex>
#include <thread>

using charging::ChargeWindow;

namespace {

constexpr int kWorkstations = 4;
constexpr int kSaves = 200;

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

} // namespace

class TestChargeConcurrency : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fourWorkstationsNeverShareANumber();
    void secondSavesWhileTheFirstWritesItsRows_data();
    void secondSavesWhileTheFirstWritesItsRows();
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
                const charging::ChargeSaveResult r = charging::SaveCharges(*c, *drug, in);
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
    QTest::newRow("the first commits") << false;
    QTest::newRow("the first fails once it has its numbers") << true;
}

// One workstation is writing the rows of its save when a second saves: the second is not kept waiting for
// the first's numbers, it takes the next numbers and commits; the first then takes the numbers after it,
// or gives nothing back when it fails after drawing them. Every table ends as the two saves leave it one
// after the other (the second first).
void TestChargeConcurrency::secondSavesWhileTheFirstWritesItsRows() {
    if (!testsupport::Fixture::onServer())
        QSKIP("a write of the embedded engine takes the whole file: the second workstation waits for the first");
    QFETCH(bool, firstFails);
    const ClockPin pin(QDateTime(QDate(2026, 3, 16), QTime(10, 30, 0)));
    const charging::ChargeSaveInput first = chargetest::request(
        ChargeWindow::InPatient,
        {chargetest::line("PA", "PA001", "1", "1450.00"), chargetest::line("PH", "10001", "2", "64.00")});
    const charging::ChargeSaveInput second = chargetest::request(
        ChargeWindow::OutPatient,
        {chargetest::line("PH", "10001", "1", "32.00"), chargetest::line("PA", "PA002", "1", "900.00")});

    chargetest::Tables expected;
    {
        testsupport::Fixture one;
        chargetest::addMasters(one.db());
        auto drug = chargetest::drugOn(one.db());
        QVERIFY(charging::SaveCharges(one.db(), *drug, second).ChargesSaved);
        if (!firstFails)
            QVERIFY(charging::SaveCharges(one.db(), *drug, first).ChargesSaved);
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
            secondResult = charging::SaveCharges(*b, *drugB, second);
            secondTook = took.elapsed();
        }
        if (firstFails && isInsertInto(sql, QStringLiteral("tbLogUserUpdate")))
            throw db::DbError(QStringLiteral("injected failure"));
    });
    const charging::ChargeSaveResult firstResult = charging::SaveCharges(*a, *drugA, first);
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

QTEST_GUILESS_MAIN(TestChargeConcurrency)
#include "test_chargeconcurrency.moc"
