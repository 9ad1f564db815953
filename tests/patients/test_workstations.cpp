// Four workstations on one hospital database at once (four connections in four threads, each its own
// workstation), on the test's engine: each registers walk-ins and draws every counter of a save hundreds
// of times. No number may be given twice, none may be lost, and a draw that another workstation's work
// stood in the way of is tried again, never counted as done when it was not.

#include "hospitaldb/hospitaldb.h"
#include "patients/walkin.h"
#include "platform/db/dberror.h"
#include "support/fixture.h"

#include <QMutex>
#include <QSet>
#include <QTest>
#include <QThread>

namespace {

constexpr int kWorkstations = 4;
constexpr int kRounds = 150;

// One round's numbers: a walk-in registered, and a save's charge slip, request, pharmacy and tax numbers.
struct Round {
    QString walkIn;
    qint64 chargeSlip = 0;
    qint64 request = 0;
    qint64 pharmacy = 0;
    QString taxNumber;
};

Round oneRound(db::Connection& c, int workstation, int round) {
    Round r;
    walkin::Patient p;
    p.lastName = QStringLiteral("STATION%1").arg(workstation);
    p.firstName = QStringLiteral("ROUND%1").arg(round);
    p.sex = QStringLiteral("F");
    p.civilStatus = QStringLiteral("1");
    p.age = QStringLiteral("30");
    r.walkIn = walkin::registerPatient(c, QStringLiteral("CLINICAL_AREA..sp_Pulmoaddcashpatient"), p);
    db::Transaction tx(c);
    r.chargeSlip = c.call(QStringLiteral("CLINICAL_AREA..sp_pulmogetrefnum")).value(0).toLongLong();
    c.call(QStringLiteral("CLINICAL_AREA..sp_pulmoincrefnum"));
    r.request = c.call(QStringLiteral("CLINICAL_AREA..sp_pulmogetrequestnum")).value(0).toLongLong();
    c.call(QStringLiteral("CLINICAL_AREA..sp_pulmoincrequestnum"));
    r.pharmacy = c.call(QStringLiteral("CLINICAL_AREA..sp_pulmogetphrefnum")).value(0).toLongLong();
    c.call(QStringLiteral("CLINICAL_AREA..sp_pulmophincrefnum"));
    r.taxNumber =
        c.call(QStringLiteral("Clinical_Area..spGenerateChargeSlipFormat"), {QStringLiteral("PA"), QStringLiteral("I")})
            .text(0);
    tx.commit();
    return r;
}

// A failure another workstation caused: the engine was busy, a lock wait or a serialization failed, or
// the row a draw read was changed meanwhile.
bool worthRetrying(const db::DbError& e) {
    return db::Connection::isBusyFailure(e.message()) ||
           e.message().contains(QStringLiteral("Row cannot be located"), Qt::CaseInsensitive);
}

} // namespace

class TestWorkstations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fourWorkstationsDrawAtOnce() {
        testsupport::Fixture fixture(testsupport::Fixture::Data::Demo);
        const QString location = testsupport::Fixture::onServer() ? fixture.file() : fixture.folder();
        const qint64 registeredBefore =
            fixture.db().scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbCashPatient")).toLongLong();
        const qint64 slipBefore =
            fixture.db().scalar(QStringLiteral("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoCounter")).toLongLong();

        QMutex lock;
        QList<Round> rounds;
        QStringList failures;
        int retries = 0;
        QList<QThread*> threads;
        for (int w = 0; w < kWorkstations; ++w) {
            threads << QThread::create([&, w] {
                try {
                    auto c = hospitaldb::openHospital(location, hospitaldb::NewHospital::Empty);
                    for (int round = 0; round < kRounds; ++round) {
                        for (int attempt = 1;; ++attempt) {
                            try {
                                const Round r = oneRound(*c, w, round);
                                const QMutexLocker l(&lock);
                                rounds << r;
                                break;
                            } catch (const db::DbError& e) {
                                const QMutexLocker l(&lock);
                                if (!worthRetrying(e) || attempt == 20) {
                                    failures << e.message();
                                    break;
                                }
                                ++retries;
                            }
                        }
                    }
                } catch (const std::exception& e) {
                    const QMutexLocker l(&lock);
                    failures << QString::fromUtf8(e.what());
                }
            });
        }
        for (QThread* t : threads)
            t->start();
        for (QThread* t : threads) {
            QVERIFY(t->wait(600000));
            delete t;
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));

        QSet<QString> walkIns, taxNumbers;
        QSet<qint64> slips, requests, pharmacy;
        for (const Round& r : rounds) {
            walkIns.insert(r.walkIn);
            slips.insert(r.chargeSlip);
            requests.insert(r.request);
            pharmacy.insert(r.pharmacy);
            taxNumbers.insert(r.taxNumber);
        }
        const int draws = kWorkstations * kRounds;
        const qsizetype duplicates =
            5 * rounds.size() - walkIns.size() - slips.size() - requests.size() - pharmacy.size() - taxNumbers.size();
        qInfo("%s: %d workstations, %lld rounds of 5 draws (%lld draws), %lld duplicates, %d retries",
              testsupport::Fixture::onServer() ? "PostgreSQL" : "SQLite", kWorkstations, qlonglong(rounds.size()),
              qlonglong(5 * rounds.size()), qlonglong(duplicates), retries);
        QCOMPARE(rounds.size(), draws);
        QCOMPARE(walkIns.size(), draws);
        QCOMPARE(slips.size(), draws);
        QCOMPARE(requests.size(), draws);
        QCOMPARE(pharmacy.size(), draws);
        QCOMPARE(taxNumbers.size(), draws);
        // Nothing lost: every registration is in the register, the counter moved by every draw.
        QCOMPARE(fixture.db().scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbCashPatient")).toLongLong(),
                 registeredBefore + draws);
        QCOMPARE(
            fixture.db().scalar(QStringLiteral("SELECT ChargeSlip FROM CLINICAL_AREA..tbPulmoCounter")).toLongLong(),
            slipBefore + draws);
    }
};

QTEST_GUILESS_MAIN(TestWorkstations)
#include "test_workstations.moc"
