// Four workstations saving charges on one database at once, each with its own connection: no charge-slip,
// request or tax-authority number is given twice, and every counter moves by exactly what was drawn.

#include "chargefixture.h"

#include "platform/db/dberror.h"
#include "support/fixture.h"

#include <QSet>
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

} // namespace

class TestChargeConcurrency : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fourWorkstationsNeverShareANumber();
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

QTEST_GUILESS_MAIN(TestChargeConcurrency)
#include "test_chargeconcurrency.moc"
