// The windows that save, when the outcome of their save's COMMIT cannot be told: on the server, the session
// ends while the server holds the COMMIT (kept, waiting for a standby that does not exist), so no answer comes;
// on the embedded file, the disk refuses the commit's sync and the sync that would undo it, so the save is not
// in the running file but comes back once the file is opened again after a stop. Either way the window must
// not say that nothing was saved: it says that the outcome cannot be told yet and where to look, and keeps
// what was typed. What was stored is read back: kept once on the server; on the file, absent from the running
// file, and present in the file as a power cut leaves it at the refused sync.

#include "../charging/chargingsupport.h"
#include "../patients/patientrows.h"
#include "supplyentrysupport.h"

#include "chargeslips/windows.h"
#include "common/openers.h"
#include "common/sessionqueries.h"
#include "patients/frmaddwalkin.h"
#include "patients/frmwalkinupdate.h"
#include "patients/walkinrows.h"
#include "platform/db/connection.h"
#include "platform/grid/ctlgrid.h"
#include "supplies/frmsendpharmacy.h"
#include "supplies/frmsendpharmacyqueries.h"
#include "supplies/supplyrequestqueries.h"
#include "support/fileoutage.h"
#include "support/outage.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <thread>

using namespace supplyentrytest;

namespace {

enum class Window { PharmacyEntry, SupplyEntry, OlderPharmacySend, WalkInRegistration, WalkInUpdate, Revocation };

// The charged exam the revocation takes back: an in-patient's line whose charge posted nothing of its own, with
// the nurse's log-book row it came from.
const QString kRevokedRequest = QStringLiteral("99001");

bool onServer() {
    return testsupport::Fixture::onServer();
}

// A count of the rows a save writes, and how many it adds once kept.
struct Written {
    QString sql;
    int added;
};

QList<int> counted(db::Connection& c, const QList<Written>& written) {
    QList<int> counts;
    for (const Written& w : written)
        counts << c.scalar(w.sql).toInt();
    return counts;
}

QList<int> plus(QList<int> counts, const QList<Written>& written) {
    for (qsizetype i = 0; i < counts.size(); ++i)
        counts[i] += written[i].added;
    return counts;
}

// Types a cell of the older send window's grid as a user types it and presses Enter.
void typeCell(Tessellon::ctlGrid* g, int row, int col, const QString& text) {
    g->setRow(row);
    g->setCol(col);
    QTest::keyClicks(g, text);
    QTest::keyClick(g, Qt::Key_Return);
}

} // namespace

Q_DECLARE_METATYPE(Window)
Q_DECLARE_METATYPE(QList<Written>)

class TestSaveOutcomeUnknown : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Outage> m_outage;
    std::unique_ptr<testsupport::Fixture> m_fixture;

    db::Connection& db() { return m_fixture->db(); }

    // From now on the next COMMIT that writes gets no answer: on the server its session is ended while the
    // server holds it (kept); on the file the disk refuses its sync and the sync that would undo it.
    std::thread m_breaker;
    std::atomic<bool> m_broke{false};
    void breakTheNextCommit() {
        if (!onServer()) {
            testsupport::fileoutage::refuseSyncs(2);
            return;
        }
        const QString location = m_fixture->file();
        QVERIFY(m_outage->server()->holdCommitsForAStandby(location));
        // Looked for every 10 ms for half a minute; found or not, COMMITs answer again after.
        m_breaker = std::thread([this, location] {
            auto a = db::Connection::openPostgres(location);
            for (int i = 0; i < 3000 && !m_broke; ++i) {
                m_broke = a->scalar(QStringLiteral("SELECT COUNT(pg_terminate_backend(pid, 60000)) FROM "
                                                   "pg_stat_activity WHERE datname = current_database() AND "
                                                   "wait_event = 'SyncRep' AND pid <> pg_backend_pid()"))
                              .toInt() > 0;
                if (!m_broke)
                    QThread::msleep(10);
            }
            a->executeScript(QStringLiteral("ALTER SYSTEM RESET synchronous_standby_names"),
                             db::Connection::Translation::None);
            a->scalar(QStringLiteral("SELECT pg_reload_conf()"));
        });
    }
    void breakerDone() {
        if (m_breaker.joinable())
            m_breaker.join();
    }

    // Types what the window saves and presses Save.
    void typeAndSave(Window window, QWidget* w) {
        switch (window) {
        case Window::PharmacyEntry:
        case Window::SupplyEntry: {
            const bool pharmacy = window == Window::PharmacyEntry;
            chooseConfined(w, QStringLiteral("DELA CRUZ"));
            enter(w, pharmacy ? QStringLiteral("10001") : QStringLiteral("20001"));
            if (pharmacy)
                enter(w, QStringLiteral("BID"));
            enter(w, QStringLiteral("3"));
            enter(w, QStringLiteral("STAT"));
            click(w, "cmdMedOption_0");
            return;
        }
        case Window::OlderPharmacySend: {
            auto* g = child<Tessellon::ctlGrid>(w, "grdInput");
            g->setRows(3);
            answerPickList();
            typeCell(g, 1, 1, QStringLiteral("10001"));
            typeCell(g, 1, 4, QStringLiteral("3"));
            click(w, "cmdSave");
            return;
        }
        case Window::WalkInRegistration:
            QTest::keyClicks(child<QLineEdit>(w, "txtLastName"), QStringLiteral("zzunknown"));
            QTest::keyClicks(child<QLineEdit>(w, "txtFirstName"), QStringLiteral("una"));
            child<OptionalDateEdit>(w, "mskBdate")->setDate(QDate(1990, 6, 30));
            QTest::keyClick(child<OptionalDateEdit>(w, "mskBdate"), Qt::Key_Return);
            click(w, "cmdSave");
            return;
        case Window::WalkInUpdate: {
            auto* search = child<QLineEdit>(w, "txtSearch");
            QTest::keyClicks(search, QStringLiteral("ZZUPDATE"));
            QTest::keyClick(search, Qt::Key_Return);
            click(w, "cmdEdit");
            auto* last = child<QLineEdit>(w, "txtLastName");
            last->clear();
            QTest::keyClicks(last, QStringLiteral("zzunknown"));
            click(w, "cmdSave");
            return;
        }
        case Window::Revocation:
            QTest::keyClicks(child<QLineEdit>(w, "txtReason"), QStringLiteral("DOUBLE ENTRY"));
            click(w, "cmdRevoke");
            return;
        }
    }

    // What the window still shows of what was typed.
    static QString typedStill(Window window, QWidget* w) {
        switch (window) {
        case Window::PharmacyEntry:
        case Window::SupplyEntry:
            return static_cast<SupplyEntryWindow*>(w)->TextMatrix(1, supplyrequest::Code);
        case Window::OlderPharmacySend:
            return child<Tessellon::ctlGrid>(w, "grdInput")->CellText(1, 1);
        case Window::WalkInRegistration:
        case Window::WalkInUpdate:
            return child<QLineEdit>(w, "txtLastName")->text();
        case Window::Revocation:
            return child<QLineEdit>(w, "txtReason")->text();
        }
        return {};
    }

    // Opens the window as its menu or list opens it, and runs `act` while it is shown.
    static void withWindow(Window window, const std::function<void(QWidget*)>& act) {
        forms::test::whenModalShown([&](QWidget* w) { act(w); });
        switch (window) {
        case Window::PharmacyEntry:
            frmPHEntry::instance().open(openers::Showing::Modal);
            return;
        case Window::SupplyEntry:
            frmCSEntry::instance().open(openers::Showing::Modal);
            return;
        case Window::OlderPharmacySend:
            openers::sendPharmacy().open({QStringLiteral("250101"), QStringLiteral("I")});
            return;
        case Window::WalkInRegistration:
            frmAddWalkIn::instance().exec();
            return;
        case Window::WalkInUpdate:
            frmWalkInUpdate::instance().exec();
            return;
        case Window::Revocation:
            openers::requestCancel().open({QStringLiteral("100101"), QStringLiteral("250101"), kRevokedRequest});
            return;
        }
    }

private Q_SLOTS:
    void initTestCase() {
        m_outage = std::make_unique<testsupport::Outage>();
        if (onServer())
            qputenv("PULMO_TEST_POSTGRES", m_outage->server()->address().toUtf8());
    }
    void cleanupTestCase() { m_outage.reset(); }
    void init() {
        m_fixture = demoSession();
        settingsForWriting().ByGeneric = false;
        settingsForWriting().AllowZeroOnHand = false;
        rows::WalkIn walkIn(QStringLiteral("W7001"), QStringLiteral("ZZUPDATE"), QStringLiteral("UNA"));
        walkIn.birthDate = QStringLiteral("1990-06-15");
        rows::addWalkIn(db(), walkIn);
        rows::setWalkInCounter(db(), QStringLiteral("W7001"));
        chargeslips::provideWindows();
        db().execute(
            QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoMaster (RequestNum, HospNum, IDNum, ItemID, "
                           "Amount, DoctorID, PatientType, RefNum, UserID, NurseRequestNum, Formtype, Quantity, "
                           "RequestFlag, RevenueID, transdate, RequestStatus) VALUES (?, '100101', '250101', "
                           "'PA001', 1450, 'D103', 'I', 'C9901PA', '1001', ?, 'A', 1, '0', 'PA', "
                           "'2026-03-16 08:30:00', 'X')"),
            {kRevokedRequest.toLongLong(), kRevokedRequest});
        db().execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IdNum, HospNum, PatientType, DepartmentID, "
                                    "RevenueID, ItemID, RequestNum, referencenum, RecordStatus, RequestDate) VALUES "
                                    "('250101', '100101', 'I', 'PA', 'PA', 'PA001', ?, 'C9901PA', 'X', "
                                    "'2026-03-16 08:30:00')"),
                     {kRevokedRequest});
        m_broke = false;
    }
    void cleanup() {
        testsupport::fileoutage::refuseSyncs(0);
        testsupport::fileoutage::atRefusedSync({});
        breakerDone();
        closeEntries();
        frmSendPharmacy::instance().close();
        m_fixture.reset();
    }

    void toldUnknownNeverNotSaved_data() {
        QTest::addColumn<Window>("window");
        QTest::addColumn<QString>("armedAt"); // the save's procedure after which its COMMIT breaks
        QTest::addColumn<QString>("lookIn");  // where the message says to look before saving again
        const QString logBook = QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE IdNum = '250101'");
        const QString comm =
            QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE IdNum = '250101'");
        const QString audit = QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs");
        const QString updates = QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbLogUserUpdate");
        QTest::addColumn<QList<Written>>("written");
        QTest::newRow("pharmacy request entry")
            << Window::PharmacyEntry << sessionqueries::kLogUserUpdate << "Pharmacy Requests"
            << QList<Written>{{logBook, 1}, {comm, 1}, {audit, 1}, {updates, 1}};
        QTest::newRow("central supply request entry")
            << Window::SupplyEntry << supplyrequest::queries::kAppendLine << "CSR Requests"
            << QList<Written>{{logBook, 1}, {comm, 1}, {audit, 1}, {updates, 0}};
        QTest::newRow("older pharmacy send") << Window::OlderPharmacySend << sendpharmacy::queries::kAddLogBook
                                             << "Pharmacy Requests" << QList<Written>{{logBook, 1}, {comm, 1}};
        QTest::newRow("walk-in registration")
            << Window::WalkInRegistration << QStringLiteral("CLINICAL_AREA..sp_Pulmoaddcashpatient")
            << "Update Walk-In File"
            << QList<Written>{
                   {QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbCashPatient WHERE HospNum = 'W7002' "
                                   "AND LastName = 'ZZUNKNOWN'"),
                    1},
                   {QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbLastWalkInNum WHERE lastopd = 'W7002'"), 1}};
        QTest::newRow("walk-in update")
            << Window::WalkInUpdate << sessionqueries::kLogUserUpdate << "W7001"
            << QList<Written>{
                   {QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbCashPatient WHERE HospNum = 'W7001' "
                                   "AND LastName = 'ZZUNKNOWN'"),
                    1},
                   {updates, 1}};
        QTest::newRow("request revocation")
            << Window::Revocation << sessionqueries::kLogUserUpdate << kRevokedRequest
            << QList<Written>{
                   {QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestNum = 99001 AND "
                                   "RequestStatus = 'R' AND reasoncancellation = 'DOUBLE ENTRY'"),
                    1},
                   {QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestStatus = 'R'"), 1},
                   {QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE RequestNum = '99001' AND "
                                   "RecordStatus = 'R'"),
                    1},
                   {QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoUserLogs WHERE Remarks = "
                                   "'Cancel Request : C9901PA - PA001'"),
                    1},
                   {audit, 1},
                   {QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbLogUserUpdate WHERE Action = "
                                   "'CANCEL REQUEST C9901PA'"),
                    1},
                   {updates, 1}};
    }
    void toldUnknownNeverNotSaved() {
        QFETCH(Window, window);
        QFETCH(QString, armedAt);
        QFETCH(QString, lookIn);
        QFETCH(QList<Written>, written);
        // Another workstation has the file open throughout, so that the file's log outlives the window's
        // connection.
        const std::shared_ptr<db::Connection> other = m_fixture->openAnother();
        const QList<int> before = counted(db(), written);
        const QByteArray name = armedAt.toLatin1();
        const db::Procedure real = chargingtest::standIn(name.constData());
        bool armed = false;
        std::optional<chargingtest::ProcedureOverride> arming;
        arming.emplace(name.constData(), [&, real](db::Connection& c, const QVariantList& a) {
            db::Recordset rs = real(c, a);
            if (!armed) {
                armed = true;
                breakTheNextCommit();
            }
            return rs;
        });
        forms::test::ScriptedResponder answers;
        QTemporaryDir crashed;
        QVERIFY(crashed.isValid());
        // On the file, the power cut comes as the disk refuses the commit's sync: what was written of the save
        // is on the disk, and nothing of it undone yet.
        QString copy;
        if (!onServer())
            testsupport::fileoutage::atRefusedSync(
                [&] { copy = testsupport::fileoutage::copiedAsACrashLeavesIt(m_fixture->file(), crashed); });
        bool stayed = false;
        QString still;
        withWindow(window, [&](QWidget* w) {
            typeAndSave(window, w);
            stayed = w->isVisible();
            still = typedStill(window, w);
            testsupport::fileoutage::refuseSyncs(0);
        });
        arming.reset();
        breakerDone();
        QVERIFY(armed);
        QVERIFY(!onServer() || m_broke);

        if (onServer()) {
            // The server kept it, once.
            QCOMPARE(counted(db(), written), plus(before, written));
        } else {
            // Not in the running file; but a stop then brings it back: "not saved" would have been wrong.
            QCOMPARE(counted(db(), written), before);
            QCOMPARE(counted(*other, written), before);
            QVERIFY(!copy.isEmpty());
            QCOMPARE(counted(*db::Connection::openSqlite(copy), written), plus(before, written));
        }

        QVERIFY(!answers.texts().isEmpty());
        const QString told = answers.texts().first();
        for (const char* notKept : {"Not Successfully", "not updated", "not saved", "nothing was kept", "Error While"})
            QVERIFY2(!told.contains(QLatin1String(notKept), Qt::CaseInsensitive), qPrintable(told));
        QVERIFY2(told.contains(QStringLiteral("cannot be told yet")), qPrintable(told));
        QVERIFY2(told.contains(lookIn), qPrintable(told));
        QVERIFY(stayed);
        QVERIFY(!still.isEmpty());
    }
};

QTEST_MAIN(TestSaveOutcomeUnknown)
#include "test_saveoutcomeunknown.moc"
