// Workstations on one hospital database at once (a connection and a thread each), on the test's engine:
// two register a walk-in at the same moment; four register walk-ins and draw every counter of a save
// hundreds of times. No number may be given twice, none may be lost, and a draw that another workstation's work
// stood in the way of is tried again, never counted as done when it was not.

#include "hospitaldb/hospitaldb.h"
#include "patients/walkin.h"
#include "platform/db/dberror.h"
#include "support/fixture.h"

#include <QAtomicInt>
#include <QMutex>
#include <QSet>
#include <QTest>
#include <QThread>
#include <optional>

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
    // Two workstations register a walk-in at the same moment: the second one's draw waits for the first
    // one's save and then takes the number after it, never the same one.
    void aSecondRegistrationWaitsForTheFirst() {
        testsupport::Fixture fixture(testsupport::Fixture::Data::Demo);
        const QString location = testsupport::Fixture::onServer() ? fixture.file() : fixture.folder();
        const QString procedure = QStringLiteral("CLINICAL_AREA..sp_Pulmoaddcashpatient");
        fixture.db().execute(
            QStringLiteral("UPDATE PATIENT_DATA..tbLastWalkInNum SET lastopd = 'W900000', transnum = '900000'"));
        auto first = hospitaldb::openHospital(location, hospitaldb::NewHospital::Empty);
        walkin::Patient a;
        a.lastName = QStringLiteral("FIRSTSTATION");
        a.sex = QStringLiteral("M");
        a.civilStatus = QStringLiteral("1");
        walkin::Patient b = a;
        b.lastName = QStringLiteral("SECONDSTATION");
        b.sex = QStringLiteral("F");

        // The first workstation has drawn its number and written its patient, and not yet committed.
        std::optional<db::Transaction> tx(std::in_place, *first);
        const QString firstNumber = walkin::GetNextWalkInNumber(*first);
        first->call(procedure, {QStringLiteral("0"), firstNumber, a.lastName, a.firstName, a.middleName, a.houseStreet,
                                a.barangay, a.zipCode, a.sex, a.birthDate, a.civilStatus, a.age});

        QString secondNumber, failure;
        QAtomicInt finished = 0;
        QThread* second = QThread::create([&] {
            try {
                auto c = hospitaldb::openHospital(location, hospitaldb::NewHospital::Empty);
                secondNumber = walkin::registerPatient(*c, procedure, b);
            } catch (const std::exception& e) {
                failure = QString::fromUtf8(e.what());
            }
            finished = 1;
        });
        second->start();
        QTest::qWait(700);
        const bool waited = finished.loadRelaxed() == 0;
        tx->commit();
        tx.reset();
        QVERIFY(second->wait(60000));
        delete second;
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY(waited);

        QCOMPARE(firstNumber, QStringLiteral("W900001"));
        QCOMPARE(secondNumber, QStringLiteral("W900002"));
        QCOMPARE(fixture.db().scalar(QStringLiteral("SELECT lastopd FROM PATIENT_DATA..tbLastWalkInNum")).toString(),
                 secondNumber);
        const db::Recordset rs = fixture.db().open(
            QStringLiteral("SELECT HospNum, LastName, Sex FROM PATIENT_DATA..tbCashPatient WHERE HospNum IN (?, ?) "
                           "ORDER BY LastName"),
            {firstNumber, secondNumber});
        QStringList registered;
        for (const QVariantList& r : rs.rows())
            registered << r[0].toString() + u'|' + r[1].toString() + u'|' + r[2].toString();
        QCOMPARE(registered, (QStringList{firstNumber + QStringLiteral("|FIRSTSTATION|M"),
                                          secondNumber + QStringLiteral("|SECONDSTATION|F")}));
    }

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
