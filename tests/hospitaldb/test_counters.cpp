// The counters: drawn inside the caller's transaction, so a rolled-back caller leaves each where it was,
// and two workstations drawing at the same moment never share a number.

#include "fixture.h"

#include <QSet>
#include <QTest>
#include <functional>
#include <mutex>
#include <thread>

namespace {

struct Counters {
    qint64 chargeSlip, request, pharmacy, ipdSlip, opdSlip, walkIn, assessment, slip;
    bool operator==(const Counters&) const = default;
};

Counters read(db::Connection& c) {
    return {c.scalar(QStringLiteral("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoCounter")).toLongLong(),
            c.scalar(QStringLiteral("SELECT RequestNum FROM CLINICAL_AREA..tbPulmoCounter")).toLongLong(),
            c.scalar(QStringLiteral("SELECT PHChargeSlip FROM CLINICAL_AREA..tbPulmoCounter")).toLongLong(),
            c.scalar(QStringLiteral("SELECT IPDSlip FROM CLINICAL_AREA..tbChargeSlipSetUp WHERE DepartmentCode = 'PA'"))
                .toLongLong(),
            c.scalar(QStringLiteral("SELECT OPDSlip FROM CLINICAL_AREA..tbChargeSlipSetUp WHERE DepartmentCode = 'PA'"))
                .toLongLong(),
            c.scalar(QStringLiteral("SELECT transnum FROM PATIENT_DATA..tbLastWalkInNum")).toLongLong(),
            c.scalar(QStringLiteral("SELECT AssessmentNum FROM BILLING..tbAssessmentNum")).toLongLong(),
            c.scalar(QStringLiteral("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoSlip")).toLongLong()};
}

// Every counter a save draws, drawn once.
void drawEverything(db::Connection& c) {
    c.call(QStringLiteral("CLINICAL_AREA..sp_pulmogetrefnum"));
    c.call(QStringLiteral("CLINICAL_AREA..sp_pulmoincrefnum"));
    c.call(QStringLiteral("CLINICAL_AREA..sp_pulmogetrequestnum"));
    c.call(QStringLiteral("CLINICAL_AREA..sp_pulmoincrequestnum"));
    c.call(QStringLiteral("CLINICAL_AREA..sp_pulmogetphrefnum"));
    c.call(QStringLiteral("CLINICAL_AREA..sp_pulmophincrefnum"));
    c.call(QStringLiteral("Clinical_Area..spGenerateChargeSlipFormat"), {QStringLiteral("PA"), QStringLiteral("I")});
    c.call(QStringLiteral("Clinical_Area..spGenerateChargeSlipFormat"), {QStringLiteral("PA"), QStringLiteral("O")});
    // The program's own counter statements (walk-in number, assessment number, the older charge slip).
    c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbLastWalkInNum SET transnum = CAST(transnum AS INTEGER) + 1, "
                             "lastopd = CONCAT('W', CAST(transnum AS INTEGER) + 1)"));
    c.execute(QStringLiteral("UPDATE BILLING..tbAssessmentNum SET AssessmentNum = AssessmentNum + 1"));
    c.execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoSlip SET ChargeSlip = ChargeSlip + 1"));
}

// One save's draws: a charge slip, a request number and a tax-authority number, in one transaction.
struct Draw {
    QString chargeSlip;
    qint64 request;
    QString taxNumber;
};

Draw drawOnce(db::Connection& c) {
    db::Transaction tx(c);
    const qint64 slip = c.call(QStringLiteral("CLINICAL_AREA..sp_pulmogetrefnum")).value(0).toLongLong();
    c.call(QStringLiteral("CLINICAL_AREA..sp_pulmoincrefnum"));
    const qint64 request = c.call(QStringLiteral("CLINICAL_AREA..sp_pulmogetrequestnum")).value(0).toLongLong();
    c.call(QStringLiteral("CLINICAL_AREA..sp_pulmoincrequestnum"));
    const QString tax =
        c.call(QStringLiteral("Clinical_Area..spGenerateChargeSlipFormat"), {QStringLiteral("PA"), QStringLiteral("I")})
            .text(0);
    tx.commit();
    return {QStringLiteral("C%1PA").arg(slip), request, tax};
}

// Two workstations (two connections to the file in two threads) draw `draws` times each at the same moment.
// Every draw's result, in one list; `failure` gets the text of a draw that failed.
template <typename T>
QList<T> onTwoWorkstations(const fixture::DemoDatabase& database, int draws,
                           const std::function<T(db::Connection&)>& draw, QString* failure) {
    QList<T> results[2];
    std::mutex lock;
    const auto workstation = [&](int id) {
        try {
            auto c = database.another();
            for (int i = 0; i < draws; ++i)
                results[id].append(draw(*c));
            c->close();
        } catch (const db::DbError& e) {
            const std::lock_guard<std::mutex> guard(lock);
            *failure = e.message();
        }
    };
    std::thread a(workstation, 0);
    std::thread b(workstation, 1);
    a.join();
    b.join();
    return results[0] + results[1];
}

} // namespace

class TestCounters : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rolledBackCallerLeavesEveryCounter() {
        fixture::DemoDatabase d;
        const Counters before = read(d.c());
        {
            db::Transaction tx(d.c());
            drawEverything(d.c());
            QVERIFY(!(read(d.c()) == before));
        } // rolled back
        QVERIFY(read(d.c()) == before);
        // A committed caller moves each counter by one.
        {
            db::Transaction tx(d.c());
            drawEverything(d.c());
            tx.commit();
        }
        const Counters after = read(d.c());
        QCOMPARE(after.chargeSlip, before.chargeSlip + 1);
        QCOMPARE(after.request, before.request + 1);
        QCOMPARE(after.pharmacy, before.pharmacy + 1);
        QCOMPARE(after.ipdSlip, before.ipdSlip + 1);
        QCOMPARE(after.opdSlip, before.opdSlip + 1);
        QCOMPARE(after.walkIn, before.walkIn + 1);
        QCOMPARE(after.assessment, before.assessment + 1);
        QCOMPARE(after.slip, before.slip + 1);
    }

    void requestCounterAdvancesByACount_data() {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<int>("advance"); // -1: refused
        QTest::newRow("no count: by one") << QVariantList{} << 1;
        QTest::newRow("by one") << QVariantList{1} << 1;
        QTest::newRow("by twenty, as a number") << QVariantList{20} << 20;
        QTest::newRow("by three, as a text") << QVariantList{QStringLiteral("3")} << 3;
        QTest::newRow("zero") << QVariantList{0} << -1;
        QTest::newRow("below zero") << QVariantList{-4} << -1;
        QTest::newRow("not a number") << QVariantList{QStringLiteral("two")} << -1;
        QTest::newRow("a fraction") << QVariantList{QStringLiteral("1.5")} << -1;
    }

    // The request counter advanced by the count a save of several lines draws at once, as by as many draws
    // of one; a count that is no whole number above 0 is refused and moves nothing. A database without the
    // counter row gets one, the count on from 1.
    void requestCounterAdvancesByACount() {
        QFETCH(QVariantList, values);
        QFETCH(int, advance);
        fixture::DemoDatabase d;
        const qint64 before = read(d.c()).request;
        const auto call = [&d, &values] { d.c().call(QStringLiteral("CLINICAL_AREA..sp_pulmoincrequestnum"), values); };
        if (advance < 0) {
            QVERIFY_THROWS_EXCEPTION(db::DbError, call());
            QCOMPARE(read(d.c()).request, before);
            return;
        }
        call();
        QCOMPARE(read(d.c()).request, before + advance);
        d.c().execute(QStringLiteral("DELETE FROM CLINICAL_AREA..tbPulmoCounter"));
        call();
        QCOMPARE(read(d.c()).request, 1 + advance);
    }

    // The tax-authority number is drawn and its counter advanced in one step of the caller's transaction:
    // nothing is left to advance after the commit, a rolled-back save gives its number back, and a counter
    // set by the charge-slip set-up is the next number given.
    void taxAuthorityNumberDrawsAndAdvancesInOneStep() {
        fixture::DemoDatabase d;
        auto& c = d.c();
        const auto counter = [&c](const char* column) {
            return c
                .scalar(QStringLiteral("SELECT %1 FROM CLINICAL_AREA..tbChargeSlipSetUp WHERE DepartmentCode = 'PA'")
                            .arg(QLatin1String(column)))
                .toLongLong();
        };
        const auto draw = [&c](const char* kind, bool commit) {
            db::Transaction tx(c);
            const QString n = c.call(QStringLiteral("Clinical_Area..spGenerateChargeSlipFormat"),
                                     {QStringLiteral("PA"), QString::fromLatin1(kind)})
                                  .text(0);
            if (commit)
                tx.commit();
            return n;
        };
        QCOMPARE(draw("I", true), QStringLiteral("PAI0001001"));
        QCOMPARE(counter("IPDSlip"), 1002);
        QCOMPARE(draw("I", false), QStringLiteral("PAI0001002"));
        QCOMPARE(counter("IPDSlip"), 1002); // rolled back: the number is given again
        QCOMPARE(draw("I", true), QStringLiteral("PAI0001002"));
        QCOMPARE(draw("O", true), QStringLiteral("PAO0000501"));
        QCOMPARE(counter("OPDSlip"), 502);
        QCOMPARE(counter("IPDSlip"), 1003);
        c.execute(
            QStringLiteral("UPDATE CLINICAL_AREA..tbChargeSlipSetUp SET IPDSlip = 2000 WHERE DepartmentCode = 'PA'"));
        QCOMPARE(draw("I", true), QStringLiteral("PAI0002000"));
        // A department without a set-up row gives no number and changes nothing.
        QVERIFY(c.call(QStringLiteral("Clinical_Area..spGenerateChargeSlipFormat"),
                       {QStringLiteral("XX"), QStringLiteral("I")})
                    .isEmpty());
    }

    // The tax-authority number drawn outside any transaction, by two workstations at once: its read and its
    // write are still one step, so no number is given twice.
    void concurrentTaxNumbersOutsideATransaction() {
        fixture::DemoDatabase d;
        constexpr int kDraws = 300;
        QString failure;
        const QStringList all = onTwoWorkstations<QString>(
            d, kDraws,
            [](db::Connection& c) {
                return c
                    .call(QStringLiteral("Clinical_Area..spGenerateChargeSlipFormat"),
                          {QStringLiteral("PA"), QStringLiteral("O")})
                    .text(0);
            },
            &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(all.size(), 2 * kDraws);
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), 2 * kDraws);
    }

    // Two workstations (two connections in two threads), 300 saves each, each save in its own transaction.
    void concurrentDrawsNeverShareANumber() {
        fixture::DemoDatabase d;
        constexpr int kDraws = 300;
        QString failure;
        const QList<Draw> all = onTwoWorkstations<Draw>(d, kDraws, drawOnce, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(all.size(), 2 * kDraws);
        QSet<QString> slips;
        QSet<qint64> requests;
        QSet<QString> taxNumbers;
        for (const Draw& draw : all) {
            slips.insert(draw.chargeSlip);
            requests.insert(draw.request);
            taxNumbers.insert(draw.taxNumber);
        }
        QCOMPARE(slips.size(), 2 * kDraws);
        QCOMPARE(requests.size(), 2 * kDraws);
        QCOMPARE(taxNumbers.size(), 2 * kDraws);
        // No number was skipped either: the counters moved by exactly the draws.
        QCOMPARE(d.c().scalar(QStringLiteral("SELECT RequestNum FROM CLINICAL_AREA..tbPulmoCounter")).toLongLong(),
                 5014 + 2 * kDraws);
        QCOMPARE(d.c()
                     .scalar(QStringLiteral(
                         "SELECT IPDSlip FROM CLINICAL_AREA..tbChargeSlipSetUp WHERE DepartmentCode = 'PA'"))
                     .toLongLong(),
                 1001 + 2 * kDraws);
    }
};

QTEST_GUILESS_MAIN(TestCounters)
#include "test_counters.moc"
