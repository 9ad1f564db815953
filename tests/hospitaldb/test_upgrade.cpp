// An older hospital upgraded while the section works: another program that opens it meanwhile is told at
// once, in plain words, that it is being upgraded and how far the upgrade is, instead of waiting for the
// hospital and saying it is locked; an upgrade cut short by its program's end is gone on with by the next
// program that opens the hospital, from the step it stopped in, and finished once. The upgrading program is
// another process (tests/support/upgrading.h), stopped inside a step's transaction.

#include "fixture.h"

#include "hospitaldb/hospitaldb.h"
#include "hospitaldb/schemaguard.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "support/fixture.h"
#include "support/upgrading.h"

#include <QElapsedTimer>
#include <QThread>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <thread>

#include <atomic>

namespace {

// The receipt-stock upgrade's own case (a receipt paid before, its medicine not issued yet) on top of the
// demo section: what the hospital of schema 23 held.
const QString kOnHand =
    QStringLiteral("SELECT OnHand FROM INVENTORY..tbinvent WHERE ItemID = '10001' AND LocationID = '20'");
const QString kReceiptCards = QStringLiteral("SELECT Quantity, UserID FROM INVENTORY..tbStockCard WHERE RefNum = "
                                             "'OR-778845' ORDER BY StockCardID");
// The indexes schema 23's hospital is made without: those the receipts' step reads through, and the one of
// the paid lines the requests name.
const QStringList kLacking = {QStringLiteral("ixPulmoMaster_RefNum"), QStringLiteral("ixCashAssessment_OrNumber"),
                              QStringLiteral("ixStockCard_RefNum"), QStringLiteral("ixPulmoMaster_PaidLine"),
                              QStringLiteral("ixPulmoMaster_HeldLine")};

// The paid lines the requests of the receipts name, "receipt|item|paid line's quantity|amount" each.
const QString kNamedLines = QStringLiteral(
    "SELECT pm.RefNum, pm.ItemID, a.Quantity, a.Amount FROM CLINICAL_AREA..tbPulmoMaster pm JOIN "
    "BILLING..tbCashAssessment a ON a.AssessID = pm.AssessID ORDER BY pm.RequestNum");

bool onServer(db::Connection& c) {
    return c.dialect().engine() != db::Engine::Sqlite;
}

int versionOf(db::Connection& c) {
    return c
        .scalar(onServer(c) ? QStringLiteral("SELECT MAX(version) FROM public.pulmo_schema")
                            : QStringLiteral("PRAGMA user_version"))
        .toInt();
}

// How the hospital keeps an index's definition: the embedded file its statement, the server its own words.
QString indexMade(db::Connection& c, const QString& index) {
    return c
        .scalar(onServer(c) ? QStringLiteral("SELECT indexdef FROM pg_indexes WHERE indexname = ?")
                            : QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"),
                {onServer(c) ? index.toLower() : index})
        .toString();
}

bool hasIndex(db::Connection& c, const QString& index) {
    return c
               .scalar(onServer(c) ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname = ?")
                                   : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND "
                                                    "name = ?"),
                       {onServer(c) ? index.toLower() : index})
               .toInt() > 0;
}

// The upgrade's record the hospital keeps while it lasts: "step|done" a step; empty when none.
QStringList recordOf(db::Connection& c) {
    const QString table = onServer(c) ? QStringLiteral("public.pulmo_upgrade") : QStringLiteral("pulmo_upgrade");
    const bool kept = c.scalar(onServer(c) ? QStringLiteral("SELECT COUNT(*) FROM pg_tables WHERE schemaname = "
                                                            "'public' AND tablename = 'pulmo_upgrade'")
                                           : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = "
                                                            "'pulmo_upgrade'"))
                          .toInt() > 0;
    QStringList out;
    if (!kept)
        return out;
    const db::Recordset rs = c.open(QStringLiteral("SELECT stepno, done FROM %1 ORDER BY stepno").arg(table));
    for (const QVariantList& r : rs.rows())
        out << QStringLiteral("%1|%2").arg(r[0].toInt()).arg(r[1].toInt());
    return out;
}

// A connection to the hospital that only looks: opening it as the program does would go on with an upgrade.
std::shared_ptr<db::Connection> lookAt(const QString& location) {
    return db::Connection::isServerAddress(location)
               ? db::Connection::openPostgres(location)
               : db::Connection::openSqlite(hospitaldb::databaseFile(location));
}

// "step 2 of 4, making the index … of …" of what the upgrade said on the status line.
QString stepOf(const QString& status) {
    static const QRegularExpression step(QStringLiteral("(step \\d+ of \\d+, [^…]*)"));
    return step.match(status).captured(1);
}

} // namespace

class TestUpgrade : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::Fixture::Database> m_hospital;
    double m_stock = 0;

    // A hospital of schema 23 with the demo section, its receipt OR-778845 paid and not issued yet.
    void makeTheOlderHospital() {
        ClockPin pin(fixture::demoMoment());
        m_hospital = std::make_unique<testsupport::Fixture::Database>();
        auto c = m_hospital->open();
        hospitaldb::loadDemoData(*c);
        c->execute(QStringLiteral("DELETE INVENTORY..tbStockCard WHERE RefNum = 'OR-778845'"));
        c->execute(QStringLiteral("UPDATE INVENTORY..tbinvent SET OnHand = OnHand + 2 WHERE ItemID = '10001' AND "
                                  "LocationID = '20'"));
        m_stock = c->scalar(kOnHand).toDouble();
        // The in-patient's receipt OR-778830 paid exam PA005 on two lines, 1 for 280.00 and 2 for 560.00, and a
        // request under it took one PA005 before requests named their paid lines (as OR-778812's did).
        for (const int quantity : {1, 2})
            c->execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, RevenueID, ItemID, "
                                      "Quantity, Amount, IdNum, HospNum, Ornumber, ORDate) SELECT refnum, PatientName, "
                                      "'PA', 'PA005', ?, ?, IdNum, HospNum, Ornumber, ORDate FROM "
                                      "BILLING..tbCashAssessment WHERE Ornumber = 'OR-778830' AND ItemID = 'PA001'"),
                       {quantity, 280 * quantity});
        c->call(QStringLiteral("CLINICAL_AREA..sp_pulmoaddrequest"),
                {"100111", "250110", "9000001", "PA005", "280", "D108", "I", "OR-778830", "1001", "", "", "1", "0",
                 "PA"});
        testsupport::makeOlder(*c, 23, kLacking);
        c->execute(QStringLiteral("ALTER TABLE CLINICAL_AREA..tbPulmoMaster DROP COLUMN AssessID"));
    }

    // The upgraded hospital: this program's version, no record left, every index made, the receipt issued
    // once on the cashier's side.
    void checkUpgraded(db::Connection& c) {
        QCOMPARE(versionOf(c), hospitaldb::schemaVersion());
        QCOMPARE(recordOf(c), QStringList());
        for (const QString& index : kLacking)
            QVERIFY2(hasIndex(c, index), qPrintable(index));
        QCOMPARE(c.scalar(kOnHand).toDouble(), m_stock - 2);
        const db::Recordset cards = c.open(kReceiptCards);
        QCOMPARE(cards.rows().size(), 1);
        QCOMPARE(cards.rows().first()[0].toDouble(), 2.0);
        QCOMPARE(cards.rows().first()[1].toString(), QStringLiteral("CASHIER"));
        // Each earlier request of a receipt names the paid line the rule of waiting lines gave it: of an item,
        // the first paid; the receipt offers the lines no request took.
        QList<QStringList> named;
        const db::Recordset requests = c.open(kNamedLines);
        for (const QVariantList& r : requests.rows())
            named << QStringList{r[0].toString(), r[1].toString(), QString::number(r[2].toDouble()),
                                 QString::number(r[3].toDouble())};
        QCOMPARE(named, (QList<QStringList>{{"OR-778812", "PA003", "1", "2200"}, {"OR-778830", "PA005", "1", "280"}}));
        QList<QStringList> offered;
        const db::Recordset waiting = c.call(QStringLiteral("Clinical_Area..sp_pulmogetcashexam"), {"OR-778830"});
        for (const QVariantList& r : waiting.rows())
            offered << QStringList{r[0].toString(), QString::number(r[2].toDouble()), QString::number(r[3].toDouble())};
        QCOMPARE(offered, (QList<QStringList>{{"PA001", "1", "1740"}, {"PA005", "2", "560"}}));
    }

private Q_SLOTS:
    void initTestCase() { hospitaldb::ensureRegistered(); }
    void init() { makeTheOlderHospital(); }
    void cleanup() { m_hospital.reset(); }

    // A hospital of the version `version` with the demo data and the walk-in CORPUZ's paid line `line` (the
    // values of an insert of refnum, PatientName, TransDate, RevenueID, ItemID, Quantity, Amount, UserID,
    // IdNum, HospNum, Ornumber and ORDate), its indexes `indexes` made as `script` makes them.
    void lastVersionWithPaidLine(int version, const QString& line, const QStringList& indexes, const QString& script) {
        m_hospital = std::make_unique<testsupport::Fixture::Database>();
        ClockPin pin(fixture::demoMoment());
        auto c = m_hospital->open();
        hospitaldb::loadDemoData(*c);
        c->execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, TransDate, RevenueID, "
                                  "ItemID, Quantity, Amount, UserID, IdNum, HospNum, Ornumber, ORDate) VALUES (%1)")
                       .arg(line));
        testsupport::makeOlder(*c, version, indexes);
        c->executeScript(script);
    }

    // A hospital of the last version, where a paid line named by a request was taken for good: its in-patient
    // receipt OR-778830's exam PA001 requested and the request revoked. Upgraded, the revoked request lets the
    // line go (it waits again, named still by the revoked request), a new request takes it, and a second
    // request that stands cannot take it as well.
    void revokedRequestsOfTheLastVersionLetTheirLinesGo() {
        m_hospital = std::make_unique<testsupport::Fixture::Database>();
        qint64 line = 0;
        {
            ClockPin pin(fixture::demoMoment());
            auto c = m_hospital->open();
            hospitaldb::loadDemoData(*c);
            line = c->scalar(QStringLiteral("SELECT AssessID FROM BILLING..tbCashAssessment WHERE Ornumber = "
                                            "'OR-778830' AND ItemID = 'PA001'"))
                       .toLongLong();
            testsupport::makeOlder(
                *c, 28, {QStringLiteral("ixPulmoMaster_PaidLine"), QStringLiteral("ixPulmoMaster_HeldLine")});
            c->executeScript(
                QStringLiteral("CREATE UNIQUE INDEX ixPulmoMaster_PaidLine ON CLINICAL_AREA..tbPulmoMaster "
                               "(AssessID) WHERE AssessID IS NOT NULL"));
            c->call(QStringLiteral("CLINICAL_AREA..sp_pulmoaddrequest"),
                    {"100111", "250110", "9000001", "PA001", "1740", "D108", "I", "OR-778830", "1001", "", "", "1", "",
                     "PA", "N", "", "0", "", QString::number(line)});
            c->execute(QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET RequestStatus = 'R' WHERE RequestNum = "
                                      "9000001"));
            QVERIFY_THROWS_EXCEPTION(db::DbError,
                                     c->call(QStringLiteral("CLINICAL_AREA..sp_pulmoaddrequest"),
                                             {"100111", "250110", "9000002", "PA001", "1740", "D108", "I", "OR-778830",
                                              "1001", "", "", "1", "", "PA", "N", "", "0", "", QString::number(line)}));
        }
        const auto c = m_hospital->open();
        QCOMPARE(versionOf(*c), hospitaldb::schemaVersion());
        QCOMPARE(recordOf(*c), QStringList());
        for (const QString& index :
             {QStringLiteral("ixPulmoMaster_PaidLine"), QStringLiteral("ixPulmoMaster_HeldLine")})
            QVERIFY2(hasIndex(*c, index), qPrintable(index));
        const auto waiting = [&] {
            QStringList items;
            const db::Recordset rs = c->call(QStringLiteral("Clinical_Area..sp_pulmogetcashexam"), {"OR-778830"});
            for (const QVariantList& r : rs.rows())
                items << r[0].toString();
            return items;
        };
        QCOMPARE(waiting(), QStringList{"PA001"});
        const QVariantList again{
            "100111", "250110", "9000003", "PA001", "1740", "D108", "I", "OR-778830",          "1001", "", "",
            "1",      "",       "PA",      "N",     "",     "0",    "",  QString::number(line)};
        c->call(QStringLiteral("CLINICAL_AREA..sp_pulmoaddrequest"), again);
        QCOMPARE(waiting(), QStringList{});
        QVariantList twice = again;
        twice[2] = QStringLiteral("9000004");
        QVERIFY_THROWS_EXCEPTION(db::DbError, c->call(QStringLiteral("CLINICAL_AREA..sp_pulmoaddrequest"), twice));
        QCOMPARE(
            c->scalar(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE AssessID = ?"), {line})
                .toInt(),
            2);
    }

    // A hospital of the last version, whose indexes of the paid lines took a receipt column holding blanks
    // for a receipt given, as its statements did: the walk-in W1003's assessment PA3090, never paid, stored by
    // another cashier's system with blanks for "no receipt". Upgraded, those indexes hold the lines with a
    // receipt number alone (made again, the walk-in's paid lines by number made besides): the prepaid
    // requests of the walk-in's number list its receipt and not the assessment, which the assessment
    // list's revocation revokes as an open one.
    void blankReceiptsOfTheLastVersionReadUnpaid() {
        const QStringList paidLineIndexes{QStringLiteral("ixCashAssessment_PaidName"),
                                          QStringLiteral("ixCashAssessment_PaidPatient")};
        m_hospital = std::make_unique<testsupport::Fixture::Database>();
        {
            ClockPin pin(fixture::demoMoment());
            auto c = m_hospital->open();
            hospitaldb::loadDemoData(*c);
            c->execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, TransDate, "
                                      "RevenueID, ItemID, Quantity, Amount, UserID, IdNum, HospNum, Ornumber) VALUES "
                                      "('PA3090', 'CORPUZ, MARK ANTHONY DE GUZMAN', '2026-03-16 08:00:00', 'PA', "
                                      "'PA003', 1, 2200, '1002', 'CASH', 'W1003', '          ')"));
            for (const QString& index : paidLineIndexes + QStringList{QStringLiteral("ixCashAssessment_PaidPayer")}) {
                if (hasIndex(*c, index))
                    testsupport::makeOlder(*c, 29, {index});
            }
            c->executeScript(QStringLiteral(
                "CREATE INDEX ixCashAssessment_PaidName ON BILLING..tbCashAssessment (PatientName, RevenueID, "
                "HospNum) WHERE COALESCE(Ornumber, '') <> '' AND COALESCE(Status, '') <> 'R'"));
            c->executeScript(QStringLiteral(
                "CREATE INDEX ixCashAssessment_PaidPatient ON BILLING..tbCashAssessment (HospNum, RevenueID, "
                "Ornumber, ORDate, IdNum, PatientName, ItemID, Printed, Status) WHERE COALESCE(Ornumber, '') <> '' "
                "AND COALESCE(Status, '') <> 'R'"));
            testsupport::makeOlder(*c, 29, {});
        }
        const auto c = m_hospital->open();
        QCOMPARE(versionOf(*c), hospitaldb::schemaVersion());
        QCOMPARE(recordOf(*c), QStringList());
        QVERIFY(hasIndex(*c, QStringLiteral("ixCashAssessment_PaidPayer")));
        for (const QString& index : paidLineIndexes) {
            const QString made = indexMade(*c, index);
            QVERIFY2(made.contains(QStringLiteral("rtrim(coalesce(ornumber"), Qt::CaseInsensitive) ||
                         made.contains(QStringLiteral("rtrim((coalesce(ornumber"), Qt::CaseInsensitive),
                     qPrintable(index + u' ' + made));
        }
        QStringList listed;
        const db::Recordset prepaid =
            c->call(QStringLiteral("Clinical_area..spPulmo_RequestTransaction"), {"PA", "W1003"});
        for (const QVariantList& r : prepaid.rows())
            listed << r[8].toString().trimmed();
        QCOMPARE(listed, QStringList{"OR-778845"});
        const db::Recordset revoked =
            c->call(QStringLiteral("Clinical_Area..sp_PulmoAssessmentByAssessnum"), {"PA3090"});
        QCOMPARE(revoked.rows().value(0).value(0).toInt(), 1);
        QCOMPARE(c->scalar(QStringLiteral("SELECT Status FROM BILLING..tbCashAssessment WHERE refnum = 'PA3090'"))
                     .toString(),
                 QStringLiteral("R"));
    }

    // A hospital of the last version, whose index of each walk-in's paid lines was ordered by the number as
    // stored, and whose walk-in CORPUZ has a receipt stored 'w1003 ' beside the one stored 'W1003'. Upgraded,
    // the index is made again over the number as the cashier's columns hold it (the prepaid requests of a name
    // read a walk-in's receipts there), and the search by the walk-in's name lists both receipts once each, the
    // newest first.
    void paidLinesOfTheLastVersionByTheNumberAsHeld() {
        const QString index = QStringLiteral("ixCashAssessment_PaidPatient");
        lastVersionWithPaidLine(
            30,
            QStringLiteral("'pa3091 ', 'CORPUZ, MARK ANTHONY DE GUZMAN ', '2026-03-16 08:00:00', 'pa ', 'pa003 ', 1, "
                           "2200, '1002 ', 'cash ', 'w1003 ', 'or-778899 ', '2026-03-16 08:30:00'"),
            {index},
            QStringLiteral(
                "CREATE INDEX ixCashAssessment_PaidPatient ON BILLING..tbCashAssessment (HospNum, RevenueID, "
                "Ornumber, ORDate, IdNum, PatientName, ItemID, Printed, Status) WHERE "
                "RTRIM(COALESCE(Ornumber, '')) <> '' AND COALESCE(Status, '') <> 'R'"));
        const auto c = m_hospital->open();
        QCOMPARE(versionOf(*c), hospitaldb::schemaVersion());
        QCOMPARE(recordOf(*c), QStringList());
        const QString made = indexMade(*c, index);
        QVERIFY2(made.contains(QStringLiteral("(upper(trim("), Qt::CaseInsensitive) ||
                     made.contains(QStringLiteral("(upper(btrim("), Qt::CaseInsensitive),
                 qPrintable(made));
        QStringList listed;
        const db::Recordset prepaid =
            c->call(QStringLiteral("Clinical_area..spPulmo_RequestTransaction"), {"PA", "CORPUZ"});
        for (const QVariantList& r : prepaid.rows())
            listed << r[8].toString().trimmed().toUpper();
        QCOMPARE(listed, (QStringList{"OR-778899", "OR-778845"}));
    }

    // A hospital of the last version, whose index of the paid lines by name was ordered by department before
    // walk-in (the search by a family name read every paid line of the name to sort its first walk-ins out).
    // Upgraded, the index is made again with each name's walk-ins in order (and the revoked mark held), and the
    // search by the name still lists the walk-in's receipts, the newest first.
    void paidLinesByNameOfTheLastVersionInWalkInOrder() {
        const QString index = QStringLiteral("ixCashAssessment_PaidName");
        lastVersionWithPaidLine(
            31,
            QStringLiteral("'PA3092', 'CORPUZ, MARK ANTHONY DE GUZMAN', '2026-03-16 08:00:00', 'PA', 'PA003', 1, 2200, "
                           "'1002', 'CASH', 'W1003', 'OR-778900', '2026-03-16 08:40:00'"),
            {index},
            QStringLiteral(
                "CREATE INDEX ixCashAssessment_PaidName ON BILLING..tbCashAssessment (PatientName, RevenueID, "
                "HospNum) WHERE RTRIM(COALESCE(Ornumber, '')) <> '' AND COALESCE(Status, '') <> 'R'"));
        const auto c = m_hospital->open();
        QCOMPARE(versionOf(*c), hospitaldb::schemaVersion());
        QCOMPARE(recordOf(*c), QStringList());
        const QString made = indexMade(*c, index);
        QVERIFY2(made.simplified().contains(QStringLiteral("(PatientName, HospNum, RevenueID, Status)"), Qt::CaseInsensitive),
                 qPrintable(made));
        QStringList listed;
        const db::Recordset prepaid =
            c->call(QStringLiteral("Clinical_area..spPulmo_RequestTransaction"), {"PA", "CORPUZ"});
        for (const QVariantList& r : prepaid.rows())
            listed << r[8].toString().trimmed();
        QCOMPARE(listed, (QStringList{"OR-778900", "OR-778845"}));
    }

    // A hospital of the last version, whose indexes of the paid lines by receipt and by walk-in were made over
    // the numbers with the blanks at their end removed, and a receipt another system stored ' or-778898' under
    // the walk-in '\tw1003 ' (a blank and a tab before the numbers). Upgraded, those indexes are made again
    // over the numbers with blanks and tabs at either end removed, as every statement reads them, and the
    // receipt is read by its number and the walk-in's: its paid line offered, the walk-in's prepaid requests
    // listing it.
    void paidLinesOfTheLastVersionByNumbersTrimmedAtBothEnds() {
        const QStringList indexes{QStringLiteral("ixCashAssessment_Receipt"),
                                  QStringLiteral("ixCashAssessment_PaidPatient"),
                                  QStringLiteral("ixCashAssessment_PaidPayer")};
        lastVersionWithPaidLine(
            33,
            QStringLiteral("'pa3093 ', 'CORPUZ, MARK ANTHONY DE GUZMAN ', '2026-03-16 08:00:00', 'pa ', 'pa003 ', 1, "
                           "2200, '1002 ', 'cash ', '\tw1003 ', ' or-778898', '2026-03-16 08:30:00'"),
            indexes,
            QStringLiteral(
                "CREATE INDEX ixCashAssessment_Receipt ON BILLING..tbCashAssessment (UPPER(RTRIM(Ornumber)));"
                "CREATE INDEX ixCashAssessment_PaidPatient ON BILLING..tbCashAssessment (UPPER(RTRIM(HospNum)), "
                "RevenueID, HospNum, Ornumber, ORDate, IdNum, PatientName, ItemID, Printed, Status) WHERE "
                "RTRIM(COALESCE(Ornumber, '')) <> '' AND COALESCE(Status, '') <> 'R';"
                "CREATE INDEX ixCashAssessment_PaidPayer ON BILLING..tbCashAssessment (UPPER(RTRIM(HospNum))) "
                "WHERE RTRIM(COALESCE(Ornumber, '')) <> '' AND COALESCE(Status, '') <> 'R'"));
        const auto c = m_hospital->open();
        QCOMPARE(versionOf(*c), hospitaldb::schemaVersion());
        QCOMPARE(recordOf(*c), QStringList());
        for (const QString& index : indexes) {
            const QString made = indexMade(*c, index);
            QVERIFY2(made.contains(QStringLiteral("upper(trim("), Qt::CaseInsensitive) ||
                         made.contains(QStringLiteral("upper(btrim("), Qt::CaseInsensitive),
                     qPrintable(index + u' ' + made));
        }
        const db::Recordset paid =
            c->call(QStringLiteral("Clinical_Area..sp_pulmogetcashexam"), {"OR-778898", "W1003"});
        QCOMPARE(paid.rows().size(), 1);
        QCOMPARE(paid.rows().first().value(paid.indexOf(QStringLiteral("ItemID"))).toString(), QStringLiteral("PA003"));
        QStringList listed;
        const db::Recordset prepaid =
            c->call(QStringLiteral("Clinical_area..spPulmo_RequestTransaction"), {"PA", "W1003"});
        for (const QVariantList& r : prepaid.rows())
            listed << r[8].toString().trimmed().toUpper();
        QVERIFY2(listed.contains(QStringLiteral("OR-778898")), qPrintable(listed.join(u',')));
    }

    // Another workstation opens the hospital while a program upgrades it (stopped in its second step,
    // holding the hospital): it is told at once which upgrade runs and how far it is; once the upgrade has
    // finished it opens the hospital as always.
    void openingDuringAnUpgradeSaysHowFarItIs() {
        testsupport::PausedUpgrade upgrading(m_hospital->location(), 2);
        QVERIFY2(upgrading.atStep(), qPrintable(upgrading.output()));
        const QString step = stepOf(upgrading.status());
        QVERIFY2(step.startsWith(QStringLiteral("step 2 of ")), qPrintable(upgrading.status()));

        QString message;
        QElapsedTimer waited;
        waited.start();
        try {
            m_hospital->open();
        } catch (const db::DbError& e) {
            message = e.message();
        }
        // Not the quarter of a minute a step waits for another workstation's hold before it gives up.
        QVERIFY2(waited.elapsed() < 10000, qPrintable(QString::number(waited.elapsed())));
        const QString where = db::Connection::isServerAddress(m_hospital->location())
                                  ? m_hospital->location()
                                  : hospitaldb::databaseFile(m_hospital->location());
        for (const QString& said :
             {where, QStringLiteral("is being upgraded from schema version 23 to %1").arg(hospitaldb::schemaVersion()),
              step, QStringLiteral("try again in a few minutes")})
            QVERIFY2(message.contains(said), qPrintable(QStringLiteral("%1\nnot in: %2").arg(said, message)));

        QVERIFY2(upgrading.goOn(), qPrintable(upgrading.output()));
        const auto c = m_hospital->open();
        checkUpgraded(*c);
    }

    // The upgrading program ends in its third step (a crash): that step's work is undone with its
    // transaction, the two before stay done in the record, and the version is this program's already, so
    // no older program opens the half-upgraded hospital. The next program that opens it goes on from the
    // third step and finishes the upgrade, the receipt issued once.
    void anUpgradeCutShortGoesOnAtTheNextOpening() {
        testsupport::PausedUpgrade upgrading(m_hospital->location(), 3);
        QVERIFY2(upgrading.atStep(), qPrintable(upgrading.output()));
        static const QRegularExpression making(QStringLiteral("making the index (\\w+)"));
        const QString third = making.match(upgrading.status()).captured(1);
        QVERIFY2(!third.isEmpty(), qPrintable(upgrading.status()));
        upgrading.kill();

        {
            const auto left = lookAt(m_hospital->location());
            QCOMPARE(versionOf(*left), hospitaldb::schemaVersion());
            const QStringList record = recordOf(*left);
            QVERIFY2(record.size() > 3, qPrintable(record.join(u' ')));
            QCOMPARE(record.mid(0, 3), (QStringList{"1|1", "2|1", "3|0"}));
            QVERIFY2(!hasIndex(*left, third), qPrintable(third));
        }

        const auto c = m_hospital->open();
        checkUpgraded(*c);
    }

    // An older program left running while a newer one upgrades the hospital: its next save is refused inside
    // its own transaction, with the words it would have said at opening, and nothing of the save is kept.
    void anOlderProgramStopsSavingOnceTheHospitalIsUpgraded() {
        fixture::DemoDatabase demo; // opened as the program opens it
        db::Connection& older = demo.c();
        const auto save = [&older](const QString& remark) {
            db::Transaction tx(older);
            older.execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoUserLogs (DeptID, EmployeeID, Remarks, "
                                         "LogDate) VALUES ('PA', '1001', ?, '2026-03-16 10:00:00')"),
                          {remark});
            tx.commit();
        };
        const QString kept = QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks = ?");
        save(QStringLiteral("before the upgrade"));
        // The newer program's upgrade raises the hospital's schema number.
        auto newer = lookAt(demo.database.location());
        if (onServer(*newer))
            newer->execute(QStringLiteral("UPDATE public.pulmo_schema SET version = ?"),
                           {hospitaldb::schemaVersion() + 1});
        else
            newer->executeScript(QStringLiteral("PRAGMA user_version = %1").arg(hospitaldb::schemaVersion() + 1));
        QString refusal;
        try {
            save(QStringLiteral("after the upgrade"));
        } catch (const db::DbError& e) {
            refusal = e.message();
        }
        QString atOpening;
        try {
            demo.database.open();
        } catch (const db::DbError& e) {
            atOpening = e.message();
        }
        QVERIFY(atOpening.contains(u"newer than the version"));
        QCOMPARE(refusal, atOpening);
        QCOMPARE(newer->scalar(kept, {QStringLiteral("before the upgrade")}).toInt(), 1);
        QCOMPARE(newer->scalar(kept, {QStringLiteral("after the upgrade")}).toInt(), 0);
        // The refused save left no transaction open: the session still reads.
        QCOMPARE(older.scalar(kept, {QStringLiteral("before the upgrade")}).toInt(), 1);
    }

    // On a server the schema number read at the start of every transaction costs no write: a transaction
    // that only reads is given no transaction number (so its end waits for no disk), while a save that
    // begins as a newer program's upgrade step holds the schema still waits for that step and is refused
    // once it is done.
    void theSchemaCheckWritesNothingYetWaitsForAnUpgradeStep() {
        fixture::DemoDatabase demo;
        if (!onServer(demo.c()))
            QSKIP("a server's transaction numbers and locks");
        {
            db::Transaction tx(demo.c());
            QVERIFY(demo.c().scalar(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs")).toInt() >= 0);
            QVERIFY2(demo.c().scalar(QStringLiteral("SELECT txid_current_if_assigned()")).isNull(),
                     "a transaction that only read was given a transaction number");
        }
        auto newer = lookAt(demo.database.location());
        db::Transaction step(*newer);
        newer->execute(QStringLiteral("SELECT pg_advisory_xact_lock(2461)"));
        newer->execute(QStringLiteral("UPDATE public.pulmo_schema SET version = ?"), {hospitaldb::schemaVersion() + 1});
        const QString location = demo.database.location();
        QString refusal;
        std::atomic<bool> ended = false;
        QThread* older = QThread::create([&] {
            try {
                auto c = lookAt(location);
                hospitaldb::refuseNewerSchemaAtEverySave(*c);
                db::Transaction tx(*c);
                c->execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoUserLogs (DeptID, EmployeeID, Remarks, "
                                          "LogDate) VALUES ('PA', '1001', 'during the step', '2026-03-16 10:00:00')"));
                tx.commit();
            } catch (const db::DbError& e) {
                refusal = e.message();
            }
            ended = true;
        });
        older->start();
        // The older program's save waits on the step's hold.
        QTRY_VERIFY_WITH_TIMEOUT(newer->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE NOT granted")).toInt() > 0,
                                 10000);
        QVERIFY(!ended);
        step.commit();
        QVERIFY(older->wait(20000));
        delete older;
        QVERIFY2(refusal.contains(u"newer than the version"), qPrintable(refusal));
        QCOMPARE(newer->scalar(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks = "
                                              "'during the step'"))
                     .toInt(),
                 0);
    }

    // A workstation logs in on a server while the others save: the log-in, proving that its user may write,
    // must not wait for the saves under way, nor for the next ones one after the other. Here a save is held
    // open for eight seconds: the log-in is through long before.
    void aLogInDoesNotWaitForSavesUnderWay() {
        fixture::DemoDatabase demo; // opened as the program opens it
        if (!onServer(demo.c()))
            QSKIP("the embedded file takes one writer at a time: a log-in's write waits for the save's commit");
        db::Connection& saving = demo.c();
        saving.begin(); // a save under way, as every transaction begins on the server
        saving.execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoUserLogs (DeptID, EmployeeID, Remarks, "
                                      "LogDate) VALUES ('PA', '1001', 'a save under way', '2026-03-16 10:00:00')"));
        std::thread ending([&saving] {
            QThread::msleep(8000);
            saving.rollback();
        });
        QElapsedTimer waited;
        waited.start();
        QString failure;
        try {
            demo.database.open();
        } catch (const db::DbError& e) {
            failure = e.message();
        }
        const qint64 ms = waited.elapsed();
        ending.join();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(ms < 4000, qPrintable(QStringLiteral("the log-in took %1 ms").arg(ms)));
    }
};

QTEST_GUILESS_MAIN(TestUpgrade)
#include "test_upgrade.moc"
