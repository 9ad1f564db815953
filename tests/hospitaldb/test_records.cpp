// The procedures of start-up, patients, charging and results that write: the records of a charge save, the
// nurse checks and their write-back, the result records, the charge-slip print
// table, walk-in registration, rights, census and the stock card.

#include "fixture.h"

#include "hospitaldb/hospitaldb.h"
#include "support/workstation.h"

#include "platform/compat/vbdates.h"
#include "platform/db/sqlscanner.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"
#include "platform/reports/report.h"
#include "support/fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <algorithm>
#include <memory>

namespace {

QString hospitalTime(const QDateTime& t) {
    return compat::toHospitalText(t);
}

using fixture::requestValues;

} // namespace

class TestRecords : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::Fixture> m_fx;

    db::Connection& c() { return m_fx->db(); }
    QVariant one(const QString& sql, const QVariantList& params = {}) { return c().scalar(sql, params); }

    // A statement of the server's own language on connection k, with no values; false (and why) if it failed.
    static bool onServer(db::Connection& k, const QString& sql) {
        QSqlQuery q(k.sqlDatabase());
        const bool done = q.exec(sql);
        if (!done)
            qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return done;
    }

    // The schema version a hospital database says it has.
    static int schemaVersionOf(db::Connection& k) {
        return k
            .scalar(k.dialect().engine() == db::Engine::Sqlite
                        ? QStringLiteral("PRAGMA user_version")
                        : QStringLiteral("SELECT MAX(version) FROM public.pulmo_schema"))
            .toInt();
    }

    // Twenty thousand more patients in the server's patient file, and its statistics renewed: a file the
    // planner would rather probe by key than read whole for a few hundred rows.
    static bool fillThePatientFile(db::Connection& k) {
        return onServer(k, QStringLiteral("INSERT INTO patient_data.tbmaster (hospnum, lastname, firstname) "
                                          "SELECT 'X' || g, 'PATIENT', 'TEST' FROM generate_series(1, 20000) g")) &&
               onServer(k, QStringLiteral("ANALYZE patient_data.tbmaster"));
    }

    // A census report opened on connection k as the main window opens it for 2026-03-16: the rows it lists
    // and the plan made of its statement as the program sends it (on the server prepared without the
    // values' types, then executed with them).
    struct ReportPlan {
        int rows = -1;
        QString plan;
    };
    static ReportPlan censusReportPlan(db::Connection& k, const QString& report) {
        reports::setContext({std::shared_ptr<db::Connection>(&k, [](db::Connection*) {}), QStringLiteral("HOSPITAL"),
                             QStringLiteral("ADDRESS")});
        modMain::OpenReport(reports::reportPath(report), QStringLiteral("CLINICAL_AREA"),
                            {QStringLiteral("03/16/2026")});
        ReportPlan out;
        if (!reports::CurrentReport())
            return out;
        const QString statement = reports::CurrentReport()->statement();
        const QString sql = k.dialect().translate(statement);
        const QVariantList values = reports::CurrentReport()->boundValues();
        out.rows = reports::CurrentReport()->rows().recordCount();
        reports::CurrentReport().reset();
        reports::setContext({});
        if (k.dialect().engine() == db::Engine::Sqlite) {
            QStringList steps;
            const db::Recordset explained = k.open(QStringLiteral("EXPLAIN QUERY PLAN ") + statement, values);
            for (const QVariantList& r : explained.rows())
                steps << r.last().toString();
            out.plan = steps.join(u'\n');
            return out;
        }
        out.plan = serverPlan(k, sql, values);
        return out;
    }

    // The server's plan of a statement (in its own language, values as '?') as the program sends it:
    // prepared without the values' types, then executed with them (not run).
    static QString serverPlan(db::Connection& k, const QString& sql, const QVariantList& values) {
        QString numbered;
        int n = 0;
        for (const db::sql::Token& t : db::sql::scan(sql))
            numbered += t.isSymbol(u"?") ? QStringLiteral("$%1").arg(++n) : t.text;
        QStringList literals;
        for (const QVariant& v : values)
            literals << u'\'' + k.dialect().bindValue(v).toString().replace(u'\'', QStringLiteral("''")) + u'\'';
        QSqlQuery q(k.sqlDatabase());
        QString plan;
        if (q.exec(QStringLiteral("PREPARE planned AS ") + numbered) &&
            q.exec(QStringLiteral("EXPLAIN EXECUTE planned(%1)").arg(literals.join(u',')))) {
            QStringList lines;
            while (q.next())
                lines << q.value(0).toString();
            plan = lines.join(u'\n');
        } else {
            qWarning("%s", qPrintable(q.lastError().text()));
        }
        q.exec(QStringLiteral("DEALLOCATE planned"));
        return plan;
    }

    // The server's plan of the statement that writes the rows of a census refresh for 2026-03-16 on
    // connection k (which it runs).
    static QString refreshInsertPlan(db::Connection& k, const QString& procedure) {
        QString insert;
        QVariantList values;
        k.setTrace([&](const QString& sql, const QVariantList& params) {
            if (sql.contains(QStringLiteral("INSERT INTO"), Qt::CaseInsensitive)) {
                insert = sql;
                values = params;
            }
        });
        k.call(procedure, {QStringLiteral("2026/03/16"), QString()});
        k.setTrace({});
        return serverPlan(k, insert, values);
    }

    // A census report as the main window opens it for 2026-03-16 on connection k, each row as its fields
    // joined by '|', in the report's order.
    static QStringList censusRows(db::Connection& k, const QString& report, const QStringList& fields) {
        reports::setContext({std::shared_ptr<db::Connection>(&k, [](db::Connection*) {}), QStringLiteral("HOSPITAL"),
                             QStringLiteral("ADDRESS")});
        modMain::OpenReport(reports::reportPath(report), QStringLiteral("CLINICAL_AREA"),
                            {QStringLiteral("03/16/2026")});
        QStringList out;
        if (reports::CurrentReport()) {
            const db::Recordset& rs = reports::CurrentReport()->rows();
            for (const QVariantList& r : rs.rows()) {
                QStringList cells;
                for (const QString& f : fields)
                    cells << r.value(rs.indexOf(f)).toString();
                out << cells.join(u'|');
            }
        }
        reports::CurrentReport().reset();
        reports::setContext({});
        return out;
    }

    // The census by station as the main window opens it for 2026-03-16 on connection k, each row as
    // "hospital number|patient|sex", sorted.
    static QStringList censusByStationRows(db::Connection& k) {
        QStringList out = censusRows(k, QStringLiteral("CensusByStation.RPT"),
                                     {QStringLiteral("HospNum"), QStringLiteral("PatientName"), QStringLiteral("Sex")});
        out.sort();
        return out;
    }

    // The same rows as the patient file has them now: the name "LAST, FIRST MIDDLE" (the number where the
    // family or the given name is missing) and the sex (empty where none is stored).
    static QStringList inPatientsOfTheFile(db::Connection& k) {
        const db::Recordset rs = k.open(QStringLiteral(
            "SELECT p.HospNum, m.LastName, m.FirstName, m.MiddleName, m.Sex FROM PATIENT_DATA..tbPatient p "
            "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum WHERE p.AdmDate < '2026-03-17' "
            "AND (p.DcrDate IS NULL OR p.DcrDate >= '2026-03-17')"));
        QStringList out;
        for (const QVariantList& r : rs.rows()) {
            const QString name = r[1].isNull() || r[2].isNull()
                                     ? r[0].toString()
                                     : r[1].toString() + QStringLiteral(", ") + r[2].toString() + u' ' + r[3].toString();
            out << QStringList{r[0].toString(), name, r[4].toString()}.join(u'|');
        }
        out.sort();
        return out;
    }

    // The census refreshes, each with the table it fills: the rows of a test of both.
    static void censusRefreshes() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("table");
        QTest::newRow("by station") << "PATIENT_DATA..sp_adm_censusbystation"
                                    << "PATIENT_DATA..tbCensusByStation";
        QTest::newRow("all patients") << "patient_data..sp_adm_censusallpatient"
                                      << "PATIENT_DATA..tbCensusAllPatient";
    }

private Q_SLOTS:
    void init() { m_fx = std::make_unique<testsupport::Fixture>(testsupport::Fixture::Data::Demo); }
    void cleanup() { m_fx.reset(); }

    // An edge case of the charge save: a "PA" exam, an "MD" fee and a medicine saved as one ordinary request.
    void ordinaryChargeSave() {
        const int auditBefore = one(QStringLiteral("SELECT COUNT(*) FROM Clinical_Area..tbPulmoUserLogs")).toInt();
        const int logBookBefore = one(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook")).toInt();
        const double onHand =
            one(QStringLiteral("SELECT OnHand FROM INVENTORY..tbinvent WHERE ItemID = '10002' AND LocationID = '20'"))
                .toDouble();
        db::Transaction tx(c());
        const QString serverTime =
            hospitalTime(QDateTime::fromString(one(QStringLiteral("select getdate() as [server date]")).toString(),
                                               QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        const qint64 n = c().call(QStringLiteral("CLINICAL_AREA..sp_pulmogetrefnum"))
                             .value(QStringLiteral("ChargeSlip"))
                             .toLongLong();
        c().call(QStringLiteral("CLINICAL_AREA..sp_pulmoincrefnum"));
        const QString slip = QStringLiteral("C%1PA").arg(n);
        QCOMPARE(slip, QStringLiteral("C1257PA"));
        struct Line {
            QString dept, item, description;
        };
        const QList<Line> lines{
            {QStringLiteral("PA"), QStringLiteral("PA001"), QStringLiteral("PULMONARY / RESPIRATORY CARE")},
            {QStringLiteral("MD"), QStringLiteral("D101"), QStringLiteral("DOCTOR'S / READER'S FEE")},
            {QStringLiteral("PH"), QStringLiteral("10002"), QStringLiteral("PULMO MEDICINES")}};
        QString lineFormType;
        QList<qint64> numbers;
        for (const Line& l : lines) {
            const qint64 r = c().call(QStringLiteral("CLINICAL_AREA..sp_pulmogetrequestnum"))
                                 .value(QStringLiteral("Requestnum"))
                                 .toLongLong();
            c().call(QStringLiteral("CLINICAL_AREA..sp_pulmoincrequestnum"));
            numbers << r;
            if (l.dept == u"PA")
                lineFormType = c().call(QStringLiteral("Clinical_area..sp_getPulmoFormtype"), {l.item})
                                   .text(QStringLiteral("Formtype"));
            c().call(QStringLiteral("CLINICAL_AREA..sp_pulmoaddrequest"),
                     requestValues(r, l.item, l.dept, slip, QString::number(r), lineFormType));
            if (l.dept == u"PA") {
                c().call(QStringLiteral("CLINICAL_AREA..sp_pulmoaddnurselogbook"),
                         {QStringLiteral("100101 "), QStringLiteral("250101"), l.item, l.description, 1450.0,
                          QStringLiteral("1002"), QStringLiteral("1002"), slip, QStringLiteral("PA"),
                          QStringLiteral("I"), QString::number(r), 1.0, QString()});
                c().call(QStringLiteral("Clinical_Area..sp_pulmoaddbill"),
                         {QStringLiteral("I"), QStringLiteral("250101 "), serverTime, slip, l.item, 1450.0,
                          QStringLiteral("PA"), QStringLiteral("1002"), 1.0, QString(), QStringLiteral("D"),
                          QStringLiteral("201"), 10.0, QStringLiteral("D103"), QStringLiteral("DR. ERNESTO MENDOZA")});
            } else if (l.dept == u"MD") {
                c().call(QStringLiteral("Clinical_Area..sp_pulmoaddbill"),
                         {QStringLiteral("I"), QStringLiteral("250101 "), serverTime, slip, l.item, 500.0,
                          QStringLiteral("MD"), QStringLiteral("1002"), 1.0, QString(), QStringLiteral("P"),
                          QStringLiteral("201")});
            } else {
                c().call(QStringLiteral("INVENTORY..sp_AppendStockCard"), fixture::stockCardValues(l.item, slip, 2.0));
            }
            c().call(QStringLiteral("Clinical_Area..spSaveUserLogs"),
                     {QStringLiteral("PA"), QStringLiteral("1002"),
                      QStringLiteral("Save Charges for Patient: DELA CRUZ,JUAN ( %1 - %2 ) ").arg(slip, l.item)});
        }
        c().call(QStringLiteral("BUILD_FILE..spBuild_LogUserUpdate"),
                 {QStringLiteral("1002"), QStringLiteral("PA"), QStringLiteral("IPD SAVE REQUEST 250101")});
        tx.commit();

        QCOMPARE(numbers, (QList<qint64>{5014, 5015, 5016}));
        const db::Recordset rows =
            c().open(QStringLiteral("SELECT RequestNum, RefNum, RequestStatus, NurseRequestNum, Formtype, "
                                    "RequestFlag, Stat, transdate FROM CLINICAL_AREA..tbPulmoMaster "
                                    "WHERE RefNum = ? ORDER BY RequestNum"),
                     {slip});
        QCOMPARE(rows.recordCount(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(rows.at(i, 2).toString(), QStringLiteral("X"));
            QCOMPARE(rows.at(i, 3).toString(), rows.at(i, 0).toString());
            QCOMPARE(rows.at(i, 4).toString(), QStringLiteral("A")); // the medicine carries the exam's form type
            QCOMPARE(rows.at(i, 7).toString(), QStringLiteral("2026-03-16 10:00:00"));
        }
        QCOMPARE(rows.at(0, 5).toString(), QStringLiteral("0"));
        QCOMPARE(rows.at(1, 5).toString(), QStringLiteral("1"));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook")).toInt(), logBookBefore + 1);
        QCOMPARE(one(QStringLiteral(
                         "SELECT RecordStatus || '/' || referencenum || '/' || processby FROM STATION..tbNurseLogBook "
                         "WHERE RequestNum = '5014'"))
                     .toString(),
                 QStringLiteral("X/C1257PA/1002"));
        const db::Recordset bills =
            c().open(QStringLiteral("SELECT RevenueID, BillKind, Markup, DoctorID, DoctorName, IdNum, HospNum, "
                                    "TransDate FROM BILLING..tbBillTransaction WHERE RefNum = ? ORDER BY BillID"),
                     {slip});
        QCOMPARE(bills.recordCount(), 2);
        QCOMPARE(bills.at(0, 0).toString(), QStringLiteral("PA"));
        QCOMPARE(bills.at(0, 2).toDouble(), 10.0);
        QCOMPARE(bills.at(0, 3).toString(), QStringLiteral("D103"));
        QCOMPARE(bills.at(0, 5).toString(), QStringLiteral("250101"));
        QCOMPARE(bills.at(0, 6).toString(), QStringLiteral("100101"));
        QCOMPARE(bills.at(0, 7).toString(), QStringLiteral("2026-03-16 10:00:00"));
        QCOMPARE(bills.at(1, 1).toString(), QStringLiteral("P"));
        QVERIFY(bills.at(1, 3).isNull() || bills.at(1, 3).toString().isEmpty());
        QCOMPARE(
            one(QStringLiteral("SELECT OnHand FROM INVENTORY..tbinvent WHERE ItemID = '10002' AND LocationID = '20'"))
                .toDouble(),
            onHand - 2);
        QCOMPARE(one(QStringLiteral("SELECT TransType || Dosage FROM INVENTORY..tbStockCard WHERE RefNum = ?"), {slip})
                     .toString(),
                 QStringLiteral("OPRN"));
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM Clinical_Area..tbPulmoUserLogs")).toInt(), auditBefore + 3);
        QCOMPARE(one(QStringLiteral("SELECT Action FROM BUILD_FILE..tbLogUserUpdate ORDER BY LogID DESC LIMIT 1"))
                     .toString(),
                 QStringLiteral("IPD SAVE REQUEST 250101"));
        // The request is on the result work list and awaits its result in the section's log book.
        QCOMPARE(c().call(QStringLiteral("Clinical_Area..sp_Pulmogetpatientbyidnum"), {QStringLiteral("250101")})
                     .recordCount(),
                 2);
        QCOMPARE(one(QStringLiteral("SELECT HospNum FROM CLINICAL_AREA..tbPulmoLogBook WHERE requestnum ='5014'"))
                     .toString(),
                 QStringLiteral("100101"));
    }

    void addRequestForms() {
        // 18 values (the request windows) and 14 (the older cash request entry, no STAT flag).
        c().call(QStringLiteral("CLINICAL_AREA..sp_pulmoaddrequest"),
                 requestValues(9001, QStringLiteral("PA003"), QStringLiteral("PA"), QStringLiteral("OR-1"), QString(),
                               QStringLiteral("S")));
        QVariantList fourteen = requestValues(9002, QStringLiteral("PA004"), QStringLiteral("PA"),
                                              QStringLiteral("C9PA"), QStringLiteral("9002"), QStringLiteral("P"));
        fourteen = fourteen.mid(0, 14);
        c().call(QStringLiteral("Clinical_Area..sp_PulmoAddRequest"), fourteen);
        const db::Recordset rs =
            c().open(QStringLiteral("SELECT RequestNum, Stat, NurseRequestNum, Remarks, Discount, DoctorName, "
                                    "RequestStatus, Amount, Quantity FROM CLINICAL_AREA..tbPulmoMaster "
                                    "WHERE RequestNum IN (9001, 9002) ORDER BY RequestNum"));
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(rs.at(0, 1).toString(), QStringLiteral("Y"));
        QCOMPARE(rs.at(0, 2).toString(), QString());
        QCOMPARE(rs.at(0, 4).toDouble(), 0.0);
        QCOMPARE(rs.at(0, 5).toString(), QStringLiteral("DR. ERNESTO MENDOZA"));
        QCOMPARE(rs.at(1, 1).toString(), QStringLiteral("N"));
        QVERIFY(rs.at(1, 5).isNull() || rs.at(1, 5).toString().isEmpty());
        QCOMPARE(rs.at(1, 6).toString(), QStringLiteral("X"));
        QCOMPARE(rs.at(1, 7).toDouble(), 1450.0);
        // A request number is drawn once: a second row with it is refused.
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 c().call(QStringLiteral("CLINICAL_AREA..sp_pulmoaddrequest"),
                                          requestValues(9001, QStringLiteral("PA001"), QStringLiteral("PA"),
                                                        QStringLiteral("C1PA"), QString(), QStringLiteral("A"))));
    }

    void addBillForms_data() {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QVariant>("markup");
        QTest::addColumn<QString>("doctor");
        QTest::addColumn<QString>("doctorName");
        const QVariantList twelve{QStringLiteral("O"),
                                  QStringLiteral("310201B"),
                                  QStringLiteral("03/16/2026 09:30:00 AM"),
                                  QStringLiteral("C77PA"),
                                  QStringLiteral("D101"),
                                  500.0,
                                  QStringLiteral("MD"),
                                  QStringLiteral("1001"),
                                  1.0,
                                  QString(),
                                  QStringLiteral("P"),
                                  QStringLiteral("OPD")};
        QTest::newRow("12: a doctor's fee") << twelve << QVariant() << QString() << QString();
        QVariantList fourteen = twelve;
        fourteen[6] = QStringLiteral("PA");
        fourteen << QStringLiteral("D108") << QStringLiteral("DR. ISABEL ROXAS");
        QTest::newRow("14: the receivable save") << fourteen << QVariant() << "D108"
                                                 << "DR. ISABEL ROXAS";
        QVariantList fifteen = twelve;
        fifteen[6] = QStringLiteral("PA");
        fifteen << 15.0 << QStringLiteral("D108") << QStringLiteral("DR. ISABEL ROXAS");
        QTest::newRow("15: the request windows") << fifteen << QVariant(15.0) << "D108"
                                                 << "DR. ISABEL ROXAS";
    }

    void addBillForms() {
        QFETCH(QVariantList, values);
        QFETCH(QVariant, markup);
        QFETCH(QString, doctor);
        QFETCH(QString, doctorName);
        c().call(QStringLiteral("Clinical_Area..sp_pulmoaddbill"), values);
        const db::Recordset rs =
            c().open(QStringLiteral("SELECT Markup, DoctorID, DoctorName, TransDate, HospNum, PatientType, "
                                    "Amount, DrCr FROM BILLING..tbBillTransaction WHERE RefNum = 'C77PA'"));
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.at(0, 0).isNull(), markup.isNull());
        if (!markup.isNull())
            QCOMPARE(rs.at(0, 0).toDouble(), markup.toDouble());
        QCOMPARE(rs.at(0, 1).toString(), doctor);
        QCOMPARE(rs.at(0, 2).toString(), doctorName);
        QCOMPARE(rs.at(0, 3).toString(), QStringLiteral("2026-03-16 09:30:00"));
        QCOMPARE(rs.at(0, 4).toString(), QStringLiteral("100115"));
        QCOMPARE(rs.at(0, 7).toString(), QStringLiteral("D"));
    }

    void addBillRefusesThirteenValues() {
        QVariantList values(13, QStringLiteral("x"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, c().call(QStringLiteral("Clinical_Area..sp_pulmoaddbill"), values));
        // A reversal (a negative amount) is a credit line.
        c().call(QStringLiteral("CLINICAL_AREA..sp_PulmoAddBill"),
                 {QStringLiteral("I"), QStringLiteral("250101"), QStringLiteral("03/16/2026 09:30:00 AM"),
                  QStringLiteral("C1250PA"), QStringLiteral("PA001"), -1450.0, QStringLiteral("PA"),
                  QStringLiteral("1001"), 1.0, QString(), QStringLiteral("D"), QStringLiteral("201")});
        QCOMPARE(one(QStringLiteral("SELECT SUM(Amount) FROM BILLING..tbBillTransaction WHERE RefNum = 'C1250PA'"))
                     .toDouble(),
                 0.0);
        QCOMPARE(
            one(QStringLiteral("SELECT DrCr FROM BILLING..tbBillTransaction WHERE Amount < 0 AND RefNum = 'C1250PA'"))
                .toString(),
            QStringLiteral("C"));
    }

    // A charged nurse request: the communication file's and the log book's rows of each item are found
    // with mode '0' and written back processed; the result later finds them with mode '1'.
    void nurseRequestChecks() {
        db::Transaction tx(c());
        db::Recordset comm = c().call(QStringLiteral("CLINICAL_AREA..sp_pulmochecknursecommunicationfile"),
                                      {QStringLiteral("0"), QStringLiteral("I"), QStringLiteral("PA"),
                                       QStringLiteral("PA005"), QStringLiteral("250102"), QStringLiteral("88101")});
        QCOMPARE(comm.recordCount(), 1);
        QVERIFY(comm.isUpdatable());
        comm.setValue(QStringLiteral("referencenum"), QStringLiteral("C1257PA"));
        comm.setValue(QStringLiteral("RecordStatus"), QStringLiteral("X"));
        comm.update();
        db::Recordset log = c().call(QStringLiteral("CLINICAL_AREA..sp_pulmochecknurselogbook"),
                                     {QStringLiteral("0"), QStringLiteral("I"), QStringLiteral("250102"),
                                      QStringLiteral("PA"), QStringLiteral("PA005"), QStringLiteral("88101")});
        QCOMPARE(log.recordCount(), 1);
        log.setValue(QStringLiteral("referencenum"), QStringLiteral("C1257PA"));
        log.setValue(QStringLiteral("RecordStatus"), QStringLiteral("X"));
        log.setValue(QStringLiteral("processby"), QStringLiteral("1002"));
        log.setValue(QStringLiteral("processdate"), QStringLiteral("2026-03-16 10:00:00"));
        log.update();
        // The supply item: the communication file with its own department, the log book with "PA".
        QCOMPARE(c().call(QStringLiteral("CLINICAL_AREA..sp_pulmochecknursecommunicationfile"),
                          {QStringLiteral("0"), QStringLiteral("I"), QStringLiteral("CS"), QStringLiteral("20001"),
                           QStringLiteral("250102"), QStringLiteral("88103")})
                     .recordCount(),
                 1);
        QCOMPARE(c().call(QStringLiteral("CLINICAL_AREA..sp_pulmochecknurselogbook"),
                          {QStringLiteral("0"), QStringLiteral("I"), QStringLiteral("250102"), QStringLiteral("PA"),
                           QStringLiteral("20001"), QStringLiteral("88103")})
                     .recordCount(),
                 1);
        // A row beyond the pre-filled items sends an empty nurse request number: nothing matches.
        QCOMPARE(c().call(QStringLiteral("CLINICAL_AREA..sp_pulmochecknursecommunicationfile"),
                          {QStringLiteral("0"), QStringLiteral("I"), QStringLiteral("PA"), QStringLiteral("PA005"),
                           QStringLiteral("250102"), QString()})
                     .recordCount(),
                 0);
        tx.commit();
        QCOMPARE(
            one(QStringLiteral(
                    "SELECT RecordStatus || referencenum FROM STATION..tbNurseCommunicationFile WHERE RequestNum = "
                    "'88101'"))
                .toString(),
            QStringLiteral("XC1257PA"));
        QCOMPARE(
            one(QStringLiteral("SELECT processby FROM STATION..tbNurseLogBook WHERE RequestNum = '88101'")).toString(),
            QStringLiteral("1002"));
        // Charged rows are no longer pending; the other two items of the request still are.
        QCOMPARE(c().call(QStringLiteral("Clinical_Area..sp_pulmocommsearchexam"),
                          {QStringLiteral("250102"), QStringLiteral("NR-24017")})
                     .recordCount(),
                 2);
        QCOMPARE(c().call(QStringLiteral("CLINICAL_AREA..sp_pulmochecknursecommunicationfile"),
                          {QStringLiteral("0"), QStringLiteral("I"), QStringLiteral("PA"), QStringLiteral("PA005"),
                           QStringLiteral("250102"), QStringLiteral("88101")})
                     .recordCount(),
                 0);
        // The result's check finds the processed row.
        db::Recordset resulted = c().call(QStringLiteral("CLINICAL_AREA..sp_pulmochecknurselogbook"),
                                          {QStringLiteral("1"), QStringLiteral("I"), QStringLiteral("250102"),
                                           QStringLiteral("PA"), QStringLiteral("PA005"), QStringLiteral("88101")});
        QCOMPARE(resulted.recordCount(), 1);
        resulted.setValue(QStringLiteral("RecordStatus"), QStringLiteral("W"));
        resulted.setValue(QStringLiteral("resultdate"), QStringLiteral("03/16/2026 10:30:00 AM"));
        resulted.setValue(QStringLiteral("resultby"), QStringLiteral("1001"));
        resulted.update();
        QCOMPARE(one(QStringLiteral("SELECT RecordStatus FROM STATION..tbNurseLogBook WHERE RequestNum = '88101'"))
                     .toString(),
                 QStringLiteral("W"));
    }

    // A new result, then the same result saved again from the inquiry, then cancelled
    // and resulted anew.
    void resultRecords() {
        const QString request = QStringLiteral("5001");
        QVariantList entry{QStringLiteral("0"), request, QStringLiteral("NORMAL")};
        for (int i = 0; i < 18; ++i)
            entry << QStringLiteral("v%1").arg(i + 1);
        entry << QStringLiteral("1|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|1|") << QStringLiteral("CN-1")
              << QStringLiteral("D101") << QStringLiteral("1002");
        {
            db::Transaction tx(c());
            QCOMPARE(c().call(QStringLiteral("CLINICAL_AREA..sp_pulmosearchresult"), {request}).recordCount(), 0);
            c().call(QStringLiteral("Clinical_Area..sp_pulmosaveresult"),
                     {QStringLiteral("0"), QStringLiteral("100101"), QStringLiteral("250101"), request,
                      QStringLiteral("PA001"), QStringLiteral("03/15/2026 07:00:00 AM"),
                      QStringLiteral("03/16/2026 10:15:00 AM"), QStringLiteral("I"), QStringLiteral("1002"),
                      QStringLiteral("D103"), QStringLiteral("NORMAL")});
            c().call(QStringLiteral("Clinical_Area..sp_PulmoSaveEntry"), entry);
            db::Recordset row =
                c().openUpdatable(QStringLiteral("SELECT * FROM CLINICAL_AREA..tbPulmoMaster WHERE requestnum ='5001'"),
                                  {}, QStringLiteral("CLINICAL_AREA..tbPulmoMaster"), {QStringLiteral("RequestNum")});
            row.setValue(QStringLiteral("requeststatus"), QStringLiteral("W"));
            row.update();
            tx.commit();
        }
        db::Recordset header = c().call(QStringLiteral("CLINICAL_AREA..sp_pulmosearchresult"), {request});
        QCOMPARE(header.text(QStringLiteral("resultdate")), QStringLiteral("2026-03-16 10:15:00"));
        QCOMPARE(header.text(QStringLiteral("transdate")), QStringLiteral("2026-03-15 07:00:00"));
        db::Recordset values = c().call(QStringLiteral("CLINICAL_AREA..sp_PulmoRetrieveResults"), {request});
        for (int i = 0; i < 18; ++i)
            QCOMPARE(values.text(i + 2), QStringLiteral("v%1").arg(i + 1));
        QCOMPARE(values.text(QStringLiteral("Interpret")), QStringLiteral("1|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|1|"));
        QCOMPARE(values.text(QStringLiteral("RT")), QStringLiteral("1002"));
        QCOMPARE(c().call(QStringLiteral("Clinical_Area..sp_pulmoGetResultsEntry"), {QStringLiteral("DELA CRUZ")})
                     .recordCount(),
                 0);
        QCOMPARE(c().call(QStringLiteral("Clinical_Area..sp_pulmogetpatresult"),
                          {QStringLiteral("N"), QStringLiteral("100101")})
                     .recordCount(),
                 1);

        // Saved again from the inquiry: mode '1' rewrites the rows.
        entry[0] = QStringLiteral("1");
        entry[3] = QStringLiteral("changed");
        c().call(QStringLiteral("Clinical_Area..sp_PulmoSaveEntry"), entry);
        c().call(QStringLiteral("Clinical_Area..sp_pulmosaveresult"),
                 {QStringLiteral("1"), QStringLiteral("100101"), QStringLiteral("250101"), request,
                  QStringLiteral("PA001"), QStringLiteral("03/15/2026 07:00:00 AM"),
                  QStringLiteral("03/16/2026 11:00:00 AM"), QStringLiteral("I"), QStringLiteral("1002"),
                  QStringLiteral("D103"), QStringLiteral("NORMAL")});
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoResultEntry WHERE RequestNum = 5001"))
                     .toInt(),
                 1);
        QCOMPARE(one(QStringLiteral("SELECT Result1 FROM CLINICAL_AREA..tbPulmoResultEntry WHERE RequestNum = 5001"))
                     .toString(),
                 QStringLiteral("changed"));

        // Result cancellation (the program's own statements), then a new result with mode '0': the values
        // left behind are replaced.
        db::Transaction tx(c());
        c().execute(
            QStringLiteral("Insert Into CLINICAL_AREa..tbPulmoCancelledResults(Hospnum,Idnum,PatientName,RequestNum,"
                           "RevenueID,ItemCode,Itemname,CancelledBy,CancelledDate,ReasonOfCancellation) "
                           "Values(?,?,?,?,?,?,?,?, getdate(), ?)"),
            {QStringLiteral("100101"), QStringLiteral("250101"), QStringLiteral("DELA CRUZ, JUAN SANTOS"), request,
             QStringLiteral("PA"), QStringLiteral("PA001"), QStringLiteral("ARTERIAL BLOOD GAS (ABG)"),
             QStringLiteral("1001"), QStringLiteral("WRONG SAMPLE")});
        c().execute(QStringLiteral("DELETE FROM CLINICAL_AREA..tbPulmoResult where RequestNum = ?"), {request});
        c().execute(QStringLiteral("Update CLINICAL_AREA..tbPulmoMaster Set RequestStatus = 'X' Where RequestNum = ?"),
                    {request});
        tx.commit();
        QCOMPARE(c().call(QStringLiteral("CLINICAL_AREA..sp_pulmosearchresult"), {request}).recordCount(), 0);
        entry[0] = QStringLiteral("0");
        entry[3] = QStringLiteral("again");
        c().call(QStringLiteral("Clinical_Area..sp_PulmoSaveEntry"), entry);
        QCOMPARE(one(QStringLiteral("SELECT Result1 FROM CLINICAL_AREA..tbPulmoResultEntry WHERE RequestNum = 5001"))
                     .toString(),
                 QStringLiteral("again"));
        QCOMPARE(c().call(QStringLiteral("Clinical_Area..sp_pulmoGetResultsEntry"), {QStringLiteral("DELA CRUZ")})
                     .recordCount(),
                 1);
    }

    void saveEntryLayouts_data() {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("expected");
        const auto values = [](int count) {
            QVariantList v{QStringLiteral("0"), QStringLiteral("5007")};
            for (int i = 2; i < count; ++i)
                v << QStringLiteral("p%1").arg(i + 1);
            return v;
        };
        QTest::newRow("16: generic window, interpretation") << values(16) << "Interpretation"
                                                            << "p3";
        QTest::newRow("16: generic window, RT") << values(16) << "RT"
                                                << "p16";
        QTest::newRow("18: site NOREB, ABG states") << values(18) << "ABG"
                                                    << "p15";
        QTest::newRow("18: site NOREB, diagnosis") << values(18) << "Diagnosis"
                                                   << "p16";
        QTest::newRow("19: sites QVLB and ZAQ, first value") << values(19) << "Result1"
                                                             << "p3";
        QTest::newRow("19: sites QVLB and ZAQ, pulmonologist") << values(19) << "pulmonologist"
                                                               << "p18";
        QVariantList zob = values(20);
        zob[19] = QStringLiteral("1002");
        QTest::newRow("20: site ZOB, technician") << zob << "RT"
                                                  << "1002";
        QTest::newRow("20: site ZOB, interpretation") << zob << "Interpretation"
                                                      << "p3";
        QVariantList pxn = values(20);
        pxn[19] = QStringLiteral("10:45 AM");
        QTest::newRow("20: site PXN, collection time") << pxn << "TimeCollect"
                                                       << "10:45 AM";
        QTest::newRow("20: site PXN, first value") << pxn << "Result1"
                                                   << "p3";
        QTest::newRow("25: reference window, check states") << values(25) << "Interpret"
                                                            << "p22";
        QTest::newRow("25: reference window, value 18") << values(25) << "Result18"
                                                        << "p21";
        QTest::newRow("28: sample-detail window, sample") << values(28) << "SampleNum"
                                                          << "p3";
        QTest::newRow("28: sample-detail window, value 19") << values(28) << "Result19"
                                                            << "p28";
        QTest::newRow("28: sample-detail window, interpretation") << values(28) << "Interpretation"
                                                                  << "p27";
    }

    void saveEntryLayouts() {
        QFETCH(QVariantList, values);
        QFETCH(QString, column);
        QFETCH(QString, expected);
        c().call(QStringLiteral("Clinical_Area..sp_PulmoSaveEntry"), values);
        QCOMPARE(
            c().call(QStringLiteral("CLINICAL_AREA..sp_PulmoRetrieveResults"), {QStringLiteral("5007")}).text(column),
            expected);
    }

    void chargeSlipPrintTable() {
        c().execute(QStringLiteral("delete from CLINICAL_AREA..tbPulmoChargeSlip"));
        c().call(QStringLiteral("CLINICAL_AREA..sp_PulmoSaveChargeSlip2"),
                 {QStringLiteral("PA001"), QStringLiteral("PULMONARY / RESPIRATORY CARE"), QStringLiteral("1"),
                  QStringLiteral("1250.5"), QStringLiteral("1001"), QString()});
        c().call(QStringLiteral("Clinical_Area..sp_pulmosavechargeslip"),
                 {QStringLiteral("PA003"), QStringLiteral("SPIROMETRY "), QStringLiteral("1"), QStringLiteral("2200"),
                  QStringLiteral("REPRINT")});
        c().call(QStringLiteral("CLINICAL_AREA..spPulmo_DumpChargeSlip"),
                 {QStringLiteral("PAPA004"), QStringLiteral("PEAK FLOW"), QStringLiteral("2"), QStringLiteral("350"),
                  QStringLiteral("700"), QStringLiteral("1002")});
        const db::Recordset rs =
            c().open(QStringLiteral("SELECT ItemID, Description, Quantity, Price, Amount, UserID, Remarks "
                                    "FROM CLINICAL_AREA..tbPulmoChargeSlip ORDER BY LineID"));
        QCOMPARE(rs.recordCount(), 3);
        QCOMPARE(rs.at(0, 4).toDouble(), 1250.5);
        QCOMPARE(rs.at(1, 1).toString(), QStringLiteral("SPIROMETRY "));
        QCOMPARE(rs.at(1, 6).toString(), QStringLiteral("REPRINT"));
        QCOMPARE(rs.at(2, 0).toString(), QStringLiteral("PAPA004"));
        QCOMPARE(rs.at(2, 3).toDouble(), 350.0);
    }

    // Walk-in registration: the walk-in counter drawn by the program, then the register row.
    void walkInRegistration() {
        db::Transaction tx(c());
        db::Recordset counter =
            c().openUpdatable(QStringLiteral("SELECT * FROM PATIENT_DATA..tbLastWalkInNum"), {},
                              QStringLiteral("PATIENT_DATA..tbLastWalkInNum"), {QStringLiteral("ID")});
        const QString last = counter.text(QStringLiteral("lastopd"));
        const QString next = last.left(1) + QString::number(last.mid(1).toInt() + 1);
        QCOMPARE(next, QStringLiteral("W1005"));
        counter.setValue(QStringLiteral("lastopd"), next);
        counter.setValue(QStringLiteral("transnum"), next.mid(1));
        counter.update();
        QCOMPARE(
            one(QStringLiteral("select Count(*) [RecCount] from PATIENT_DATA..tbCashPatient where Hospnum = ?"), {next})
                .toInt(),
            0);
        c().call(QStringLiteral("CLINICAL_AREA..sp_Pulmoaddcashpatient"),
                 {QStringLiteral("0"), next, QStringLiteral("ESGUERRA"), QStringLiteral("NOEL"),
                  QStringLiteral("PINEDA"), QStringLiteral("4 MAGINHAWA ST."), QStringLiteral("TEACHERS VILLAGE"),
                  QStringLiteral("1100"), QStringLiteral("M"), QStringLiteral("02/28/1991"), QStringLiteral("1"),
                  QStringLiteral("35")});
        tx.commit();
        const db::Recordset row = c().call(QStringLiteral("PATIENT_DATA..spGlobal_LoadWalkIn"), {next});
        QCOMPARE(row.text(QStringLiteral("BirthDate")), QStringLiteral("1991-02-28"));
        QCOMPARE(row.text(QStringLiteral("Address3")), QStringLiteral("QUEZON CITY, METRO MANILA"));
        QCOMPARE(row.text(QStringLiteral("Age")), QStringLiteral("35"));
        QCOMPARE(c().call(QStringLiteral("Clinical_Area..sp_PulmoGet_Patientbylastname"),
                          {QStringLiteral("W"), QStringLiteral("ESG")})
                     .recordCount(),
                 1);
        // Mode '1' (another workstation registered the number) and a number already taken never overwrite.
        QVERIFY_THROWS_EXCEPTION(
            db::DbError,
            c().call(QStringLiteral("RADIOLOGY..sp_nucaddcashpatient"),
                     {QStringLiteral("1"), next, QStringLiteral("X"), QStringLiteral("Y"), QString(), QString(),
                      QString(), QString(), QStringLiteral("F"), QString(), QStringLiteral("1"), QString()}));
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 c().call(QStringLiteral("CLINICAL_AREA..sp_Pulmoaddcashpatient"),
                                          {QStringLiteral("0"), QStringLiteral("W1001"), QStringLiteral("X"),
                                           QStringLiteral("Y"), QString(), QString(), QString(), QString(),
                                           QStringLiteral("F"), QString(), QStringLiteral("1"), QString()}));
        QCOMPARE(c().call(QStringLiteral("PATIENT_DATA..spGlobal_LoadWalkIn"), {QStringLiteral("W1001")})
                     .text(QStringLiteral("LastName")),
                 QStringLiteral("ALCANTARA"));
        // The walk-in update: the town follows the zip code; the town box is not sent.
        c().call(QStringLiteral("PATIENT_DATA..spGlobal_UpdateWalkIn"),
                 {next, QStringLiteral("ESGUERRA"), QStringLiteral("NOEL"), QStringLiteral("P."), QString(),
                  QStringLiteral("35"), QStringLiteral("M"), QStringLiteral("2"), QStringLiteral("9 KATIPUNAN AVE."),
                  QStringLiteral("LOYOLA HEIGHTS"), QStringLiteral("1600")});
        const db::Recordset updated = c().call(QStringLiteral("PATIENT_DATA..spGlobal_LoadWalkIn"), {next});
        QVERIFY(updated.isNull(QStringLiteral("BirthDate")));
        QCOMPARE(updated.text(QStringLiteral("CivilStatusID")), QStringLiteral("2"));
        QCOMPARE(updated.text(QStringLiteral("Address3")), QStringLiteral("PASIG, METRO MANILA"));
    }

    // One user's rights checked at two workstations at the same moment (each check refills the user's rows
    // of the expanded rights first): both checks run through and the user's rights are there once each (on
    // the server the second refill, waiting on the first's rows, then met the rows the first wrote: a
    // doubled key, and the second check refused a right the user holds).
    void rightsCheckedAtTwoWorkstationsAtOnce() {
        c().call(QStringLiteral("CLINICAL_AREA..spPulmo_SaveUserRights"),
                 {QStringLiteral("1003"), QStringLiteral("|6|7|20"), QStringLiteral("1001")});
        const QVariantList user{QStringLiteral("1003")};
        const QString rights = QStringLiteral("SELECT RightsID FROM CLINICAL_AREA..tbPulmoDumpUserRights "
                                              "WHERE EmployeeID = '1003' ORDER BY RightsID");
        const QString location = testsupport::Fixture::onServer() ? m_fx->file() : m_fx->folder();
        testsupport::OtherWorkstation other(
            [&] { return hospitaldb::openHospital(location, hospitaldb::NewHospital::Empty); },
            [&](db::Connection& o) { o.call(QStringLiteral("CLINICAL_AREA..spPulmo_GetSavedUserRights"), user); });
        {
            db::Transaction tx(c());
            c().call(QStringLiteral("CLINICAL_AREA..spPulmo_GetSavedUserRights"), user);
            other.start();
            QVERIFY2(!other.finished(), "the second check ended before the first");
            tx.commit();
        }
        const QString failure = other.join();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(c().open(rights).rows(),
                 (QList<QVariantList>{{QStringLiteral("20")}, {QStringLiteral("6")}, {QStringLiteral("7")}}));
    }

    void rightsAndAuditTrail() {
        c().call(QStringLiteral("CLINICAL_AREA..spPulmo_SaveUserRights"),
                 {QStringLiteral("1003"), QStringLiteral("|6|7|20"), QStringLiteral("1001")});
        c().call(QStringLiteral("CLINICAL_AREA..spPulmo_GetSavedUserRights"), {QStringLiteral("1003")});
        QCOMPARE(
            one(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoDumpUserRights WHERE RightsID = '20' and "
                               "EmployeeID = '1003' "))
                .toInt(),
            1);
        QCOMPARE(
            one(QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoDumpUserRights WHERE EmployeeID = '1003'"))
                .toInt(),
            3);
        c().call(QStringLiteral("Clinical_Area..spSaveUserLogs"),
                 {QStringLiteral("PA"), QStringLiteral("1003"), QStringLiteral("Test")});
        const db::Recordset logs = c().call(
            QStringLiteral("Clinical_area..LoadUserLogs"),
            {QStringLiteral("03/16/2026"), QStringLiteral("03/16/2026"), QStringLiteral("PA"), QStringLiteral("1003")});
        QCOMPARE(logs.recordCount(), 1);
        QCOMPARE(logs.columns().mid(0, 2), (QStringList{QStringLiteral("transdate"), QStringLiteral("Remarks")}));
        // The demo's own charges left one audit row per line.
        QCOMPARE(c().call(QStringLiteral("Clinical_area..LoadUserLogs"),
                          {QStringLiteral("03/15/2026"), QStringLiteral("03/16/2026"), QStringLiteral("PA"), QString()})
                     .recordCount(),
                 14); // and the row written above
    }

    // The demo's charges are stored as the program's saves store them: every slip's request rows come to what
    // its bill lines and its stock-card issues come to; every medicine, supply, oxygen or equipment line, a
    // line paid under a receipt too, has its issue from the stock card with the request's quantity and amount;
    // and the walk-in's receipt, requested through the out-patient window, left no log-book row.
    void demoChargesAgreeWithBillingAndStock() {
        const auto rows = [&](const QString& sql) {
            QStringList out;
            const db::Recordset rs = c().open(sql);
            for (const QVariantList& r : rs.rows()) {
                QStringList values;
                for (const QVariant& v : r)
                    values << (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong ||
                                       v.typeId() == QMetaType::Int
                                   ? QString::number(v.toDouble(), 'f', 2)
                                   : v.toString());
                out << values.join(u'|');
            }
            return out;
        };
        QCOMPARE(rows(QStringLiteral(
                     "SELECT r.RefNum, r.ItemID FROM CLINICAL_AREA..tbPulmoMaster r WHERE r.RevenueID NOT IN ('PA', "
                     "'MD') AND NOT EXISTS (SELECT 1 FROM INVENTORY..tbStockCard s WHERE s.RefNum = r.RefNum AND "
                     "s.ItemID = r.ItemID AND s.IdNum = r.IDNum AND s.Quantity = r.Quantity AND s.Amount = r.Amount) "
                     "ORDER BY r.RequestNum")),
                 QStringList{});
        QCOMPARE(rows(QStringLiteral(
                     "SELECT m.RefNum, m.Amount, COALESCE((SELECT SUM(b.Amount) FROM BILLING..tbBillTransaction b "
                     "WHERE b.RefNum = m.RefNum AND b.Amount > 0), 0) + COALESCE((SELECT SUM(s.Amount) FROM "
                     "INVENTORY..tbStockCard s WHERE s.RefNum = m.RefNum AND s.Quantity > 0), 0) FROM (SELECT "
                     "RefNum, SUM(Amount) AS Amount FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum NOT LIKE 'OR%' "
                     "GROUP BY RefNum) m WHERE m.Amount <> COALESCE((SELECT SUM(b.Amount) FROM "
                     "BILLING..tbBillTransaction b WHERE b.RefNum = m.RefNum AND b.Amount > 0), 0) + COALESCE((SELECT "
                     "SUM(s.Amount) FROM INVENTORY..tbStockCard s WHERE s.RefNum = m.RefNum AND s.Quantity > 0), 0) "
                     "ORDER BY m.RefNum")),
                 QStringList{});
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseLogBook WHERE referencenum = 'OR-778812'"))
                     .toInt(),
                 0);
    }

    void census() {
        c().call(QStringLiteral("PATIENT_DATA..sp_adm_censusbystation"), {QStringLiteral("2026/03/16"), QString()});
        QCOMPARE(
            one(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbCensusByStation WHERE CensusDate = '2026-03-16'"))
                .toInt(),
            14);
        QCOMPARE(
            one(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbCensusByStation WHERE StationID = 'ICU'")).toInt(),
            1);
        c().call(QStringLiteral("patient_data..sp_adm_censusallpatient"), {QStringLiteral("2026/03/16"), QString()});
        c().call(QStringLiteral("patient_data..sp_adm_censusallpatient"), {QStringLiteral("2026/03/16"), QString()});
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbCensusAllPatient")).toInt(), 21);
    }

    // The report after a census refresh reads the day's rows alone, whatever the server believes of the
    // census table: its statistics lag behind a table whose day is deleted and written again at every
    // launch. Here they were taken when the day held twenty thousand patients, out of a file of as many: a
    // report joined to the file, sizing the join by them, would hash the file whole. Neither census reads
    // the patient file (the day's rows carry the names, and the sex by station): the refresh has just read
    // each patient's row. The embedded engine keeps no such counts.
    void censusReportPlanFollowsTheRefresh_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("listed"); // the rows the report lists
        QTest::newRow("by station") << "PATIENT_DATA..sp_adm_censusbystation"
                                    << "tbcensusbystation"
                                    << "CensusByStation.RPT"
                                    << "1 = 1";
        QTest::newRow("all patients") << "patient_data..sp_adm_censusallpatient"
                                      << "tbcensusallpatient"
                                      << "GrandCensus.RPT"
                                      << "PatientType = 'I'";
    }
    void censusReportPlanFollowsTheRefresh() {
        QFETCH(QString, procedure);
        QFETCH(QString, table);
        QFETCH(QString, report);
        QFETCH(QString, listed);
        for (int i = 0; i < 3; ++i)
            c().call(procedure, {QStringLiteral("2026/03/16"), QString()});
        c().call(procedure, {QStringLiteral("2026/03/15"), QString()});
        const int stored = one(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..%1").arg(table)).toInt();
        const int ofTheDay =
            one(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..%1 WHERE CensusDate = '2026-03-16'").arg(table))
                .toInt();
        QVERIFY(ofTheDay > 0);
        QVERIFY(stored > ofTheDay);
        if (c().dialect().engine() == db::Engine::Sqlite) {
            const ReportPlan r = censusReportPlan(c(), report);
            QVERIFY(r.rows > 0);
            QVERIFY2(!r.plan.contains(QStringLiteral("tbMaster"), Qt::CaseInsensitive), qPrintable(r.plan));
            return;
        }
        QVERIFY(fillThePatientFile(c()));
        const bool typed = listed.contains(QStringLiteral("PatientType"));
        QVERIFY(onServer(
            c(), QStringLiteral("INSERT INTO patient_data.%1 (censusdate, idnum, hospnum, patientname%2) SELECT "
                                "'2026-03-16', 'X' || g, 'X' || g, 'PATIENT, TEST'%3 FROM generate_series(1, 20000) g")
                     .arg(table, typed ? QStringLiteral(", patienttype") : QString(),
                          typed ? QStringLiteral(", 'I'") : QString())));
        QVERIFY(onServer(c(), QStringLiteral("ANALYZE patient_data.%1").arg(table)));
        c().call(procedure, {QStringLiteral("2026/03/16"), QString()});

        const ReportPlan r = censusReportPlan(c(), report);
        QCOMPARE(r.rows,
                 one(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..%1 WHERE CensusDate = '2026-03-16' AND %2")
                         .arg(table, listed))
                     .toInt());
        QVERIFY(r.rows > 0);
        QVERIFY2(!r.plan.contains(QStringLiteral("tbmaster")), qPrintable(r.plan));
    }

    // The census by station lists each in-patient of the day with the name and the sex the patient file has
    // at the refresh, which the refresh writes into the day's rows beside the name: a patient without a sex
    // shows none, one without a given name is listed by number. The rows carry them as stored.
    void censusReportShowsTheSexOfThePatientFile() {
        const QString inHouse = QStringLiteral(
            "SELECT p.HospNum FROM PATIENT_DATA..tbPatient p WHERE p.AdmDate < '2026-03-17' AND p.DcrDate IS NULL "
            "ORDER BY p.HospNum");
        const QList<QVariantList> patients = c().open(inHouse).rows();
        QVERIFY(patients.size() >= 4);
        const QStringList sexes{QStringLiteral("F"), QStringLiteral("M")};
        for (int i = 0; i < patients.size(); ++i)
            c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET Sex = ? WHERE HospNum = ?"),
                        {i == 0 ? QVariant() : QVariant(sexes[i % 2]), patients[i][0]});
        c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET FirstName = NULL WHERE HospNum = ?"),
                    {patients[1][0]});
        c().call(QStringLiteral("PATIENT_DATA..sp_adm_censusbystation"), {QStringLiteral("2026/03/16"), QString()});
        QCOMPARE(one(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbCensusByStation c JOIN PATIENT_DATA..tbMaster "
                                    "m ON m.HospNum = c.HospNum WHERE c.CensusDate = '2026-03-16' AND c.Sex = m.Sex"))
                     .toInt(),
                 one(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbCensusByStation c JOIN PATIENT_DATA..tbMaster "
                                    "m ON m.HospNum = c.HospNum WHERE c.CensusDate = '2026-03-16' AND m.Sex IS NOT NULL"))
                     .toInt());
        const QStringList listed = censusByStationRows(c());
        QCOMPARE(listed.size(), 14);
        QCOMPARE(listed, inPatientsOfTheFile(c()));
        QVERIFY(listed.contains(patients[1][0].toString() + u'|' + patients[1][0].toString() + QStringLiteral("|M")));
        QVERIFY(std::any_of(listed.begin(), listed.end(),
                            [&](const QString& r) { return r.startsWith(patients[0][0].toString()) && r.endsWith(u'|'); }));
    }

    // The census of all patients lists each in-patient of the day with the name the patient file has at the
    // refresh, which writes it into the day's rows: one without a given name by number, in the order of the
    // names as written (one in small letters after every name in capitals), admissions of one name by
    // number.
    void censusOfAllPatientsShowsTheNamesOfThePatientFile() {
        const QString inHouse = QStringLiteral(
            "SELECT p.HospNum FROM PATIENT_DATA..tbPatient p WHERE p.AdmDate < '2026-03-17' AND p.DcrDate IS NULL "
            "ORDER BY p.HospNum");
        const QList<QVariantList> patients = c().open(inHouse).rows();
        QVERIFY(patients.size() >= 3);
        c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET FirstName = NULL WHERE HospNum = ?"),
                    {patients[1][0]});
        c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET LastName = 'abad' WHERE HospNum = ?"),
                    {patients[2][0]});
        c().call(QStringLiteral("patient_data..sp_adm_censusallpatient"), {QStringLiteral("2026/03/16"), QString()});
        const QStringList listed =
            censusRows(c(), QStringLiteral("GrandCensus.RPT"),
                       {QStringLiteral("PatientName"), QStringLiteral("IdNum"), QStringLiteral("HospNum")});

        QList<QStringList> file;
        const db::Recordset inFile =
            c().open(QStringLiteral("SELECT p.IdNum, p.HospNum, m.LastName, m.FirstName, m.MiddleName "
                                    "FROM PATIENT_DATA..tbPatient p LEFT JOIN PATIENT_DATA..tbMaster m "
                                    "ON m.HospNum = p.HospNum WHERE p.AdmDate < '2026-03-17' "
                                    "AND (p.DcrDate IS NULL OR p.DcrDate >= '2026-03-17')"));
        for (const QVariantList& r : inFile.rows()) {
            const QString name = r[2].isNull() || r[3].isNull() ? r[1].toString()
                                                                : r[2].toString() + QStringLiteral(", ") +
                                                                      r[3].toString() + u' ' + r[4].toString();
            file << QStringList{name, r[0].toString(), r[1].toString()};
        }
        std::sort(file.begin(), file.end());
        QStringList expected;
        for (const QStringList& f : std::as_const(file))
            expected << f.join(u'|');
        QCOMPARE(listed.size(), 14);
        QCOMPARE(listed, expected);
        QVERIFY(listed.last().startsWith(QStringLiteral("abad, ")));
        QVERIFY(std::any_of(listed.begin(), listed.end(), [&](const QString& r) {
            return r.startsWith(patients[1][0].toString() + u'|');
        }));
    }

    // The census launch on the server runs the refresh's delete and insert (one statement) by one plan kept
    // for any day and reads the report's data set by a statement prepared on the session, as every
    // statement run again is. Here the hospital has a history (twenty thousand discharged admissions and as
    // many out-patient visits): the plan made for a day's values finds the day's few rows in it, and the
    // plan for any day, judged for many of them, looked dearer, so that the insert was planned again at
    // every launch, which cost more than its run. The embedded engine keeps every statement prepared with
    // its one plan.
    void censusLaunchKeepsItsPlansOnTheServer() {
        if (c().dialect().engine() == db::Engine::Sqlite)
            QSKIP("the embedded engine plans a kept statement once");
        QVERIFY(onServer(c(), QStringLiteral(
                                  "INSERT INTO patient_data.tbpatient (idnum, hospnum, admdate, dcrdate, roomid) "
                                  "SELECT 'H' || g, 'X' || g, to_char(timestamp '2023-01-01' + g * interval '1 hour', "
                                  "'YYYY-MM-DD HH24:MI:SS'), to_char(timestamp '2023-01-03' + g * interval '1 hour', "
                                  "'YYYY-MM-DD HH24:MI:SS'), '201' FROM generate_series(1, 20000) g")));
        QVERIFY(onServer(c(), QStringLiteral(
                                  "INSERT INTO patient_data.tboutpatient (idnum, hospnum, admdate) "
                                  "SELECT 'V' || g, 'X' || g, to_char(timestamp '2023-01-01' + g * interval '1 hour', "
                                  "'YYYY-MM-DD HH24:MI:SS') FROM generate_series(1, 20000) g")));
        QVERIFY(onServer(c(), QStringLiteral("ANALYZE patient_data.tbpatient, patient_data.tboutpatient")));
        const auto launch = [&] {
            c().call(QStringLiteral("patient_data..sp_adm_censusallpatient"), {QStringLiteral("2026/03/16"), QString()});
            QCOMPARE(censusRows(c(), QStringLiteral("GrandCensus.RPT"), {QStringLiteral("IdNum")}).size(), 14);
        };
        // The plans the session's prepared statements were run by, for any values and for their values.
        const auto plans = [&](const QString& statement) {
            const db::Recordset rs =
                c().open(QStringLiteral("SELECT COUNT(*), SUM(generic_plans), SUM(custom_plans) "
                                        "FROM pg_prepared_statements WHERE statement ILIKE ?"),
                         {statement});
            const QVariantList& r = rs.rows().first();
            return QList<qint64>{r[0].toLongLong(), r[1].toLongLong(), r[2].toLongLong()};
        };
        const QString insert = QStringLiteral("%INSERT INTO patient_data.tbcensusallpatient %");
        const QString data = QStringLiteral("SELECT %FROM patient_data.tbcensusallpatient %");
        for (int i = 0; i < 8; ++i)
            launch();
        const QList<qint64> insertBefore = plans(insert);
        const QList<qint64> dataBefore = plans(data);
        QCOMPARE(insertBefore.first(), 1);
        QCOMPARE(dataBefore.first(), 1);
        for (int i = 0; i < 3; ++i)
            launch();
        const QList<qint64> insertAfter = plans(insert);
        const QList<qint64> dataAfter = plans(data);
        // Three launches more: the insert three times by the plan kept, never planned for its values again.
        QCOMPARE(insertAfter[1], insertBefore[1] + 3);
        QCOMPARE(insertAfter[2], insertBefore[2]);
        QCOMPARE(dataAfter[1] + dataAfter[2], dataBefore[1] + dataBefore[2] + 3);
    }

    // The census refresh reads the census table by the day's index whatever the server believed of the
    // table when it planned the refresh, which keeps its plan for the session. Here the table is empty, as
    // a new hospital's is or as the server's vacuum leaves it after the day's rows of many launches were
    // rolled back: a plan made for it read the whole table at every launch after, while each launch
    // leaves the day's rows of before behind until the next vacuum. The embedded engine plans by the
    // index it has for the day.
    void censusRefreshReadsTheDayByItsIndex_data() { censusRefreshes(); }
    void censusRefreshReadsTheDayByItsIndex() {
        QFETCH(QString, procedure);
        QFETCH(QString, table);
        if (c().dialect().engine() == db::Engine::Sqlite)
            QSKIP("the embedded engine keeps no counts of a table's rows to plan by");
        const QString relation = table.section(u'.', -1).toLower();
        QVERIFY(onServer(c(), QStringLiteral("DELETE FROM patient_data.%1").arg(relation)));
        QVERIFY(onServer(c(), QStringLiteral("VACUUM patient_data.%1").arg(relation)));
        // How this session has read the census table so far: sequentially, by an index.
        const auto reads = [&] {
            const db::Recordset rs = c().open(
                QStringLiteral("SELECT seq_scan, idx_scan FROM pg_stat_xact_user_tables WHERE relname = ?"),
                {relation});
            return rs.rows().isEmpty() ? QList<qint64>{-1, -1}
                                       : QList<qint64>{rs.rows().first()[0].toLongLong(),
                                                       rs.rows().first()[1].toLongLong()};
        };
        db::Transaction tx(c());
        const QList<qint64> before = reads();
        for (int i = 0; i < 4; ++i)
            c().call(procedure, {QStringLiteral("2026/03/16"), QString()});
        const QList<qint64> after = reads();
        QCOMPARE(after[0], before[0]);
        QCOMPARE(after[1], before[1] + 4);
        QCOMPARE(c().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CensusDate = '2026-03-16'").arg(table))
                     .toInt(),
                 table.contains(QLatin1String("Station")) ? 14 : 21);
    }

    // Two workstations refresh the same day's census at the same moment: the second waits for the first's
    // refresh to end and then makes the day again, so that the day's rows are there once, as either would
    // have left them alone. Here the first's refresh is part of a transaction still open when the second
    // begins.
    void censusRefreshesAtTwoWorkstations_data() { censusRefreshes(); }
    void censusRefreshesAtTwoWorkstations() {
        QFETCH(QString, procedure);
        QFETCH(QString, table);
        const QVariantList day{QStringLiteral("2026/03/16"), QString()};
        const QString rows = QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT IdNum) FROM %1 WHERE CensusDate = "
                                            "'2026-03-16'")
                                 .arg(table);
        const int expected = table.contains(QLatin1String("Station")) ? 14 : 21;
        testsupport::OtherWorkstation other([this] { return m_fx->openAnother(); },
                                            [&](db::Connection& o) { o.call(procedure, day); });
        {
            db::Transaction tx(c());
            c().call(procedure, day);
            QCOMPARE(c().open(rows).rows().first()[0].toInt(), expected);
            other.start();
            QVERIFY(!other.finished());
            tx.commit();
        }
        const QString failure = other.join();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const db::Recordset rs = c().open(rows);
        QCOMPARE(rs.rows().first()[0].toInt(), expected);
        QCOMPARE(rs.rows().first()[1].toInt(), expected);
    }

    // A hospital of schema 23, where the section's request of a paid receipt issued its medicine, is
    // upgraded: the demo's receipt OR-778845, paid and not requested (2 x 10001, not issued yet), is issued once
    // under the receipt on the cashier's side; a receipt whose request issued its medicine keeps that one issue
    // and is not issued again.
    void upgradeIssuesTheReceiptsPaidBefore() {
        const QString onHand = QStringLiteral("SELECT OnHand FROM INVENTORY..tbinvent WHERE ItemID = '10001' AND "
                                              "LocationID = '20'");
        const QString card = QStringLiteral("SELECT RefNum, HospNum, IdNum, Quantity, Amount, UserID FROM "
                                            "INVENTORY..tbStockCard WHERE RefNum IN ('OR-778845', 'OR-5601') "
                                            "ORDER BY StockCardID");
        const double stock = c().scalar(onHand).toDouble();
        // As the last version left them.
        c().execute(QStringLiteral("DELETE INVENTORY..tbStockCard WHERE RefNum = 'OR-778845'"));
        c().execute(QStringLiteral("UPDATE INVENTORY..tbinvent SET OnHand = OnHand + 2 WHERE ItemID = '10001' AND "
                                   "LocationID = '20'"));
        c().execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, RevenueID, ItemID, "
                                   "Quantity, Amount, IdNum, HospNum, Ornumber, ORDate) VALUES ('PA3010', "
                                   "'SANTOS, MARIA', 'PH', '10001', 3, 96, '250101', '100101', 'OR-5601', "
                                   "'2026-03-15 09:00:00')"));
        c().call(QStringLiteral("INVENTORY..sp_AppendStockCard"),
                 {"100101", "250101", "10001", "03/15/2026 10:00", "OR-5601", 3, 0, 96, "1001", "PRN", QString(), "20",
                  QString(), "301", 0, "PHARMA", "PHARMA", QString(), QVariant(), QVariant(), QVariant(), "O"});
        QCOMPARE(c().scalar(onHand).toDouble(), stock - 1);
        if (c().dialect().engine() != db::Engine::Sqlite)
            c().execute(QStringLiteral("UPDATE public.pulmo_schema SET version = 23"));
        else
            c().executeScript(QStringLiteral("PRAGMA user_version = 23"));
        const auto upgraded = m_fx->openAnother();
        QCOMPARE(schemaVersionOf(*upgraded), hospitaldb::schemaVersion());
        QCOMPARE(upgraded->scalar(onHand).toDouble(), stock - 3);
        QStringList cards;
        const db::Recordset cardRows = upgraded->open(card);
        for (const QVariantList& r : cardRows.rows())
            cards << QStringList{r[0].toString(), r[1].toString(), r[2].toString(), QString::number(r[3].toDouble()),
                                 QString::number(r[4].toDouble()), r[5].toString()}
                         .join(u'|');
        QCOMPARE(cards, (QStringList{"OR-5601|100101|250101|3|96|1001", "OR-778845|W1003|CASH|2|64|CASHIER"}));
    }

    // A hospital of schema 22 is upgraded: its census rows by station get the patient's sex, which the
    // census launch's refresh writes; the report lists the patient file's sexes after it.
    void upgradeGivesTheCensusRowsTheSex() {
        const bool server = c().dialect().engine() != db::Engine::Sqlite;
        const QString refresh = QStringLiteral("PATIENT_DATA..sp_adm_censusbystation");
        c().call(refresh, {QStringLiteral("2026/03/16"), QString()});
        if (server) {
            QVERIFY(onServer(c(), QStringLiteral("ALTER TABLE patient_data.tbcensusbystation DROP COLUMN sex")));
            c().execute(QStringLiteral("UPDATE public.pulmo_schema SET version = 22"));
        } else {
            c().executeScript(
                QStringLiteral("ALTER TABLE PATIENT_DATA..tbCensusByStation DROP COLUMN Sex; PRAGMA user_version = 22"));
        }
        const auto upgraded = m_fx->openAnother();
        QCOMPARE(schemaVersionOf(*upgraded), hospitaldb::schemaVersion());
        upgraded->call(refresh, {QStringLiteral("2026/03/16"), QString()});
        const QStringList listed = censusByStationRows(*upgraded);
        QCOMPARE(listed.size(), 14);
        QCOMPARE(listed, inPatientsOfTheFile(*upgraded));
    }

    // A hospital of schema 17 is upgraded with its census; on the server it gets the hash of the patient
    // file's numbers, through which the census refresh then looks up its patients one by one.
    void upgradeHashesThePatientNumbersOnTheServer() {
        const QString refresh = QStringLiteral("patient_data..sp_adm_censusallpatient");
        const QString report = QStringLiteral("GrandCensus.RPT");
        c().call(refresh, {QStringLiteral("2026/03/16"), QString()});
        const int listed = censusReportPlan(c(), report).rows;
        QVERIFY(listed > 0);
        const bool server = c().dialect().engine() != db::Engine::Sqlite;
        if (server) {
            QVERIFY(onServer(c(), QStringLiteral("DROP INDEX patient_data.ixmaster_hospnumhash")));
            c().execute(QStringLiteral("UPDATE public.pulmo_schema SET version = 17"));
        } else {
            c().executeScript(QStringLiteral("PRAGMA user_version = 17"));
        }
        const auto upgraded = m_fx->openAnother();
        QCOMPARE(schemaVersionOf(*upgraded), hospitaldb::schemaVersion());
        upgraded->call(refresh, {QStringLiteral("2026/03/16"), QString()});
        QCOMPARE(censusReportPlan(*upgraded, report).rows, listed);
        if (!server)
            return;
        QCOMPARE(upgraded
                     ->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = 'patient_data' AND "
                                             "indexname = 'ixmaster_hospnumhash' AND indexdef LIKE '%USING hash%'"))
                     .toInt(),
                 1);
        QVERIFY(fillThePatientFile(*upgraded));
        const QString plan = refreshInsertPlan(*upgraded, refresh);
        QVERIFY2(plan.contains(QStringLiteral("Index Scan using ixmaster_hospnumhash on tbmaster")), qPrintable(plan));
    }

    // A hospital of schema 18 is upgraded: on the server it gets the age function the program ships (here
    // schema 18's stands in, one that answers alike but that the server cannot write into a statement) and
    // the hashes of the admissions', visits' and requests' patient numbers; a list of patients with their
    // ages reads the same before and after.
    void upgradeRenewsTheAgeFunctionAndHashesThePatientsRows() {
        const bool server = c().dialect().engine() != db::Engine::Sqlite;
        const QString ageFunction = QStringLiteral(
            "SELECT prosrc FROM pg_proc WHERE oid = CAST('clinical_area.fn_computeage(text, text)' AS regprocedure)");
        QFile shipped(QStringLiteral(":/hospitaldb/postgresql/functions.sql"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        const QString functions = QString::fromUtf8(shipped.readAll());
        const QStringList hashes{QStringLiteral("patient_data.ixpatient_hospnumhash"),
                                 QStringLiteral("patient_data.ixoutpatient_hospnumhash"),
                                 QStringLiteral("clinical_area.ixpulmomaster_hospnumhash")};
        const QString hashed = QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname || '.' || indexname "
                                              "IN ('%1') AND indexdef LIKE '%USING hash (hospnum)%'")
                                   .arg(hashes.join(QStringLiteral("', '")));
        if (server) {
            QVERIFY(functions.contains(one(ageFunction).toString()));
            QCOMPARE(one(hashed).toInt(), hashes.size());
            QVERIFY(onServer(c(), QStringLiteral("CREATE OR REPLACE FUNCTION clinical_area.fn_ComputeAge(birth text, "
                                                 "on_day text) RETURNS text LANGUAGE plpgsql STABLE AS $$ BEGIN "
                                                 "RETURN public.pulmo_age(birth, on_day); END $$")));
            for (const QString& index : hashes)
                QVERIFY(onServer(c(), QStringLiteral("DROP INDEX %1").arg(index)));
            QVERIFY(!functions.contains(one(ageFunction).toString()));
            QCOMPARE(one(hashed).toInt(), 0);
            c().execute(QStringLiteral("UPDATE public.pulmo_schema SET version = 18"));
        } else {
            c().executeScript(QStringLiteral("PRAGMA user_version = 18"));
        }
        const QString list = QStringLiteral("Clinical_Area..spGlobal_RegularPatients");
        const QVariantList byName{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("DELA CRUZ")};
        const QList<QVariantList> before = c().call(list, byName).rows();
        QCOMPARE(before.size(), 3);
        QVERIFY(std::any_of(before.begin(), before.end(), [](const QVariantList& r) { return !r[8].isNull(); }));
        const auto upgraded = m_fx->openAnother();
        QCOMPARE(schemaVersionOf(*upgraded), hospitaldb::schemaVersion());
        QCOMPARE(upgraded->call(list, byName).rows(), before);
        if (!server)
            return;
        QVERIFY(functions.contains(upgraded->scalar(ageFunction).toString()));
        QCOMPARE(upgraded->scalar(hashed).toInt(), hashes.size());
    }

    // A hospital of schema 19 is upgraded: on the server it gets the index of the open visits by patient, and
    // its patient file is read without parallel workers; the regular patients, each with the admission or
    // the open visit they are in, read the same before and after.
    // The server's own functions find an admission, a visit or a patient by its key: the number compared
    // as the key column's text without regard to case, so that its index is used (compared as plain text,
    // the whole index was read, 20 ms a call on a hospital of 80,000 admissions), and a number in other
    // case finds it as on SQLite. An upgrade renews the functions.
    void serverFunctionsFindTheirRowsByKey() {
        if (c().dialect().engine() == db::Engine::Sqlite)
            QSKIP("the embedded engine's functions are the program's own");
        QVERIFY(onServer(c(), QStringLiteral("INSERT INTO patient_data.tbpatient (idnum, hospnum, admdate, accountnum) "
                                             "SELECT 'ZK' || g, 'ZK' || g, '2026-03-01', 'C01' FROM generate_series(1, 20000) g")));
        QVERIFY(onServer(c(), QStringLiteral("INSERT INTO patient_data.tboutpatient (idnum, hospnum, admdate) "
                                             "SELECT 'ZKO' || g, 'ZK' || g, '2026-03-01' FROM generate_series(1, 20000) g")));
        QVERIFY(fillThePatientFile(c()));
        QVERIFY(onServer(c(), QStringLiteral("INSERT INTO patient_data.tbcashpatient (hospnum, lastname, firstname) "
                                             "SELECT 'ZW' || g, 'WALKIN', 'TEST' FROM generate_series(1, 20000) g")));
        QVERIFY(onServer(c(), QStringLiteral("INSERT INTO build_file.tbcocompany (accountnum, company, class) "
                                             "VALUES ('ZKHMO', 'ZK HMO', 'P')")));
        QVERIFY(onServer(c(), QStringLiteral("UPDATE patient_data.tbpatient SET accountnum = 'ZKHMO' WHERE idnum = 'ZK777'")));
        for (const char* table : {"tbpatient", "tboutpatient", "tbcashpatient"})
            QVERIFY(onServer(c(), QStringLiteral("ANALYZE patient_data.%1").arg(QLatin1String(table))));
        // The pages a call reads: a few for each key looked up, against every leaf of an index read whole.
        const auto pages = [&](db::Connection& k, const QString& call) {
            QSqlQuery q(k.sqlDatabase());
            if (!q.exec(QStringLiteral("EXPLAIN (ANALYZE, BUFFERS, FORMAT JSON) ") + call) || !q.next())
                return -1;
            const QJsonObject top = QJsonDocument::fromJson(q.value(0).toString().toUtf8())
                                        .array()
                                        .first()
                                        .toObject()
                                        .value(QStringLiteral("Plan"))
                                        .toObject();
            return int(top.value(QStringLiteral("Shared Hit Blocks")).toDouble() +
                       top.value(QStringLiteral("Shared Read Blocks")).toDouble());
        };
        const QList<std::pair<QString, QString>> calls{
            {QStringLiteral("SELECT clinical_area.fn_IsHMO(' zk777 ')"), QStringLiteral("Y")},
            {QStringLiteral("SELECT clinical_area.fn_IsHMO('ZKO5')"), QStringLiteral("N")},
            {QStringLiteral("SELECT patient_data.fn_GetPatientName('x12')"), QStringLiteral("PATIENT, TEST")},
            {QStringLiteral("SELECT patient_data.fn_GetPatientName('ZW12')"), QStringLiteral("WALKIN, TEST")}};
        for (const auto& [call, answer] : calls) {
            QCOMPARE(one(call).toString(), answer);
            const int read = pages(c(), call);
            QVERIFY2(read >= 0 && read < 40, qPrintable(call + u' ' + QString::number(read)));
        }
        // A hospital of the version before has the functions as they were; its upgrade renews them.
        QVERIFY(onServer(c(), QStringLiteral(
                                  "CREATE OR REPLACE FUNCTION clinical_area.fn_IsHMO(idnum text) RETURNS text "
                                  "LANGUAGE sql STABLE AS $$ SELECT CAST('?' AS text) $$")));
        c().execute(QStringLiteral("UPDATE public.pulmo_schema SET version = 20"));
        const auto upgraded = m_fx->openAnother();
        QCOMPARE(schemaVersionOf(*upgraded), hospitaldb::schemaVersion());
        QCOMPARE(upgraded->scalar(calls.first().first).toString(), QStringLiteral("Y"));
    }

    // A hospital of schema 21 is upgraded: it gets the index of each department's paid lines by the patient's
    // name, which the prepaid requests of a family name then read their walk-ins in; the list reads the
    // same before and after.
    void upgradeIndexesThePaidLinesByName() {
        const bool server = c().dialect().engine() != db::Engine::Sqlite;
        const QString indexed = server
                                    ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = 'billing' "
                                                     "AND indexname = 'ixcashassessment_paidname' "
                                                     "AND indexdef LIKE '%(patientname, hospnum, revenueid, status) WHERE %'")
                                    : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' "
                                                     "AND name = 'ixCashAssessment_PaidName'");
        QCOMPARE(one(indexed).toInt(), 1);
        if (server) {
            QVERIFY(onServer(c(), QStringLiteral("DROP INDEX billing.ixcashassessment_paidname")));
            c().execute(QStringLiteral("UPDATE public.pulmo_schema SET version = 21"));
        } else {
            c().executeScript(QStringLiteral("DROP INDEX ixCashAssessment_PaidName; PRAGMA user_version = 21"));
        }
        QCOMPARE(one(indexed).toInt(), 0);
        // Number, name, receipt, department, status: a revoked line and another department's are not listed.
        const QList<QVariantList> lines{{"ZW2", "ZZPAID, BEN", "OR-21", "PA", QVariant()},
                                        {"ZW1", "ZZPAID, ANA", "OR-11", "PA", QVariant()},
                                        {"ZW1", "ZZPAID, ANA", "OR-12", "PA", QVariant()},
                                        {"ZW3", "ZZPAID, CARLO", "OR-31", "PA", QStringLiteral("R")},
                                        {"ZW4", "ZZPAID, DINA", "OR-41", "LB", QVariant()}};
        for (const QVariantList& l : lines)
            c().execute(
                QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, RevenueID, ItemID, "
                               "Quantity, Amount, IdNum, HospNum, Ornumber, ORDate, Status) "
                               "VALUES ('PA1', ?, ?, 'PA001', 1, 1450, 'CASH', ?, ?, ?, ?)"),
                {l[1], l[3], l[0], l[2], QStringLiteral("2026-03-1%1 08:00:00").arg(l[2].toString().right(1)), l[4]});
        const QString list = QStringLiteral("Clinical_area..spPulmo_RequestTransaction");
        const QVariantList byName{QStringLiteral("PA"), QStringLiteral("ZZPAID")};
        const QList<QVariantList> before = c().call(list, byName).rows();
        QStringList receipts;
        for (const QVariantList& r : before)
            receipts << r[1].toString() + u'|' + r[8].toString();
        QCOMPARE(receipts, (QStringList{"ZW1|OR-12", "ZW1|OR-11", "ZW2|OR-21"}));
        const auto upgraded = m_fx->openAnother();
        QCOMPARE(schemaVersionOf(*upgraded), hospitaldb::schemaVersion());
        QCOMPARE(upgraded->scalar(indexed).toInt(), 1);
        QCOMPARE(upgraded->call(list, byName).rows(), before);
        if (server)
            return;
        // The embedded engine reads the name's paid lines of the section from the index alone.
        const db::Recordset plan = upgraded->open(
            QStringLiteral(
                "EXPLAIN QUERY PLAN SELECT DISTINCT ca.HospNum, ca.PatientName FROM BILLING..tbCashAssessment ca "
                "WHERE ca.RevenueID = ? AND ca.PatientName >= ? AND ca.PatientName < ? "
                "AND RTRIM(COALESCE(ca.Ornumber, '')) <> '' AND COALESCE(ca.Status, '') <> 'R' "
                "ORDER BY ca.PatientName, ca.HospNum"),
            {QStringLiteral("PA"), QStringLiteral("ZZPAID"), QStringLiteral("ZZPAIE")});
        const QString step = plan.rows().first().last().toString();
        QVERIFY2(step.contains(QStringLiteral("INDEX ixCashAssessment_PaidName (PatientName>? AND PatientName<?)")),
                 qPrintable(step));
    }

    // A hospital of schema 25 is upgraded: it gets the indexes of the section's out-patient slips by patient
    // and of the walk-ins' paid lines by walk-in, each holding every column the prepaid requests list; a
    // family name's slips and receipts are listed the same before and after, the revoked lines, the other
    // departments' and the in-patients' left out as before.
    void upgradeIndexesThePrepaidLinesWithTheirColumns() {
        const bool server = c().dialect().engine() != db::Engine::Sqlite;
        const QString indexed =
            server ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE indexname IN "
                                    "('ixpulmomaster_outpatientslips', 'ixcashassessment_paidpatient')")
                   : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name IN "
                                    "('ixPulmoMaster_OutPatientSlips', 'ixCashAssessment_PaidPatient')");
        QCOMPARE(one(indexed).toInt(), 2);
        if (server) {
            QVERIFY(onServer(c(), QStringLiteral("DROP INDEX clinical_area.ixpulmomaster_outpatientslips, "
                                                 "billing.ixcashassessment_paidpatient")));
            c().execute(QStringLiteral("UPDATE public.pulmo_schema SET version = 25"));
        } else {
            c().executeScript(QStringLiteral("DROP INDEX ixPulmoMaster_OutPatientSlips; "
                                             "DROP INDEX ixCashAssessment_PaidPatient; PRAGMA user_version = 25"));
        }
        QCOMPARE(one(indexed).toInt(), 0);
        c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) "
                                   "VALUES ('ZS1', 'ZZSLIP', 'ANA', 'M'), ('ZS2', 'ZZSLIP', 'BEN', '')"));
        // Request, patient, department, patient type, slip, status, day.
        const QList<QVariantList> slips{
            {990001, "ZS1", "PA", "O", "C91PA", "W", "01"}, {990002, "ZS1", "PA", "O", "C91PA", QVariant(), "01"},
            {990003, "ZS1", "PA", "O", "C92PA", "R", "02"}, {990004, "ZS1", "PA", "O", "OR-90", "W", "03"},
            {990005, "ZS1", "LB", "O", "C93LB", "W", "04"}, {990006, "ZS1", "PA", "I", "C94PA", "W", "05"},
            {990007, "ZS2", "PA", "O", "C95PA", "X", "06"}, {990008, "ZS2", "PA", "O", "C96PA", "W", "07"}};
        for (const QVariantList& l : slips)
            c().execute(
                QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoMaster (RequestNum, HospNum, IDNum, ItemID, "
                               "RevenueID, PatientType, RefNum, RequestStatus, transdate) "
                               "VALUES (?, ?, '700', 'PA001', ?, ?, ?, ?, ?)"),
                {l[0], l[1], l[2], l[3], l[4], l[5], QStringLiteral("2026-03-%1 08:00:00").arg(l[6].toString())});
        // Walk-in, receipt, department, status, day.
        const QList<QVariantList> paid{
            {"ZW9", "OR-91", "PA", QVariant(), "01"},    {"ZW9", "OR-91", "PA", QVariant(), "01"},
            {"ZW9", "OR-92", "PA", QVariant(), "03"},    {"ZW9", "OR-93", "PA", "R", "04"},
            {"ZW9", QVariant(), "PA", QVariant(), "05"}, {"ZW9", "OR-94", "LB", QVariant(), "06"}};
        for (const QVariantList& l : paid)
            c().execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, RevenueID, ItemID, "
                                       "Quantity, Amount, IdNum, HospNum, Ornumber, ORDate, Status) "
                                       "VALUES ('PA9', 'ZZSLIP, CARLO', ?, 'PA001', 1, 1450, 'CASH', ?, ?, ?, ?)"),
                        {l[2], l[0], l[1], QStringLiteral("2026-03-%1 08:00:00").arg(l[4].toString()), l[3]});
        const QString list = QStringLiteral("Clinical_area..spPulmo_RequestTransaction");
        const QVariantList byName{QStringLiteral("PA"), QStringLiteral("ZZSLIP")};
        const QList<QVariantList> before = c().call(list, byName).rows();
        QStringList listed;
        for (const QVariantList& r : before)
            listed << QStringLiteral("%1|%2|%3").arg(r[1].toString(), r[8].toString(), r[4].toString());
        QCOMPARE(listed, (QStringList{"ZW9|OR-92|1", "ZW9|OR-91|2", "ZS1|C91PA|2", "ZS2|C96PA|1", "ZS2|C95PA|1"}));
        const auto upgraded = m_fx->openAnother();
        QCOMPARE(schemaVersionOf(*upgraded), hospitaldb::schemaVersion());
        QCOMPARE(upgraded->scalar(indexed).toInt(), 2);
        QCOMPARE(upgraded->call(list, byName).rows(), before);
    }

    void upgradeIndexesTheOpenVisits() {
        const bool server = c().dialect().engine() != db::Engine::Sqlite;
        const QString indexed = QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = 'patient_data' "
                                               "AND indexname = 'ixoutpatient_open' "
                                               "AND indexdef LIKE '%(hospnum) WHERE (dcrdate IS NULL)%'");
        const QString serial = QStringLiteral("SELECT COUNT(*) FROM pg_class WHERE oid = "
                                              "CAST('patient_data.tbmaster' AS regclass) "
                                              "AND 'parallel_workers=0' = ANY (reloptions)");
        if (server) {
            QCOMPARE(one(indexed).toInt(), 1);
            QCOMPARE(one(serial).toInt(), 1);
            QVERIFY(onServer(c(), QStringLiteral("DROP INDEX patient_data.ixoutpatient_open")));
            QVERIFY(onServer(c(), QStringLiteral("ALTER TABLE patient_data.tbmaster RESET (parallel_workers)")));
            QCOMPARE(one(indexed).toInt(), 0);
            QCOMPARE(one(serial).toInt(), 0);
            c().execute(QStringLiteral("UPDATE public.pulmo_schema SET version = 19"));
        } else {
            c().executeScript(QStringLiteral("PRAGMA user_version = 19"));
        }
        c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES "
                                   "('ZV1', 'ZZVISIT', 'ANA'), ('ZV2', 'ZZVISIT', 'BEN'), ('ZV3', 'ZZVISIT', 'CARLO')"));
        c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate, DcrDate) VALUES "
                                   "('ZV1A', 'ZV1', '2026-03-01 08:00:00', '2026-03-01 12:00:00'), "
                                   "('ZV1B', 'ZV1', '2026-03-16 08:00:00', NULL), "
                                   "('ZV2A', 'ZV2', '2026-03-02 08:00:00', '2026-03-02 11:00:00')"));
        const QString list = QStringLiteral("Clinical_Area..spGlobal_RegularPatients");
        const QVariantList byName{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("ZZVISIT")};
        const QList<QVariantList> before = c().call(list, byName).rows();
        QStringList visits;
        for (const QVariantList& r : before)
            visits << r[0].toString() + u'|' + r[1].toString();
        QCOMPARE(visits, (QStringList{"ZV1|ZV1B", "ZV2|", "ZV3|"}));
        const auto upgraded = m_fx->openAnother();
        QCOMPARE(schemaVersionOf(*upgraded), hospitaldb::schemaVersion());
        QCOMPARE(upgraded->call(list, byName).rows(), before);
        if (!server)
            return;
        QCOMPARE(upgraded->scalar(indexed).toInt(), 1);
        QCOMPARE(upgraded->scalar(serial).toInt(), 1);
    }

    // A census counts the in-patients at the day's end: those still in or discharged after the day, admitted
    // before its end; not those discharged during it or admitted after it. An admission without a master
    // row counts too. Both refreshes list the same in-patients.
    void censusOfTheDaysEnd_data() { censusRefreshes(); }
    void censusOfTheDaysEnd() {
        QFETCH(QString, procedure);
        QFETCH(QString, table);
        const QList<QVariantList> admissions{
            {"990001", "100101", "2026-03-05 08:00:00", QVariant()},            // still in
            {"990002", "100102", "2026-03-05 08:00:00", "2026-03-10 15:00:00"}, // discharged during the day
            {"990003", "100103", "2026-03-05 08:00:00", "2026-03-11 09:00:00"}, // discharged the day after
            {"990004", "100105", "2026-03-10 23:30:00", QVariant()},            // admitted late that day
            {"990005", "100106", "2026-03-11 00:30:00", QVariant()},            // admitted the day after
            {"990006", "NO-MASTER", "2026-03-01 08:00:00", QVariant()}};        // no master row
        for (const QVariantList& a : admissions)
            c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, DcrDate, RoomID) "
                                       "VALUES (?, ?, ?, ?, '201')"),
                        a);
        c().call(procedure, {QStringLiteral("2026/03/10"), QString()});
        c().call(procedure, {QStringLiteral("2026/03/10"), QString()}); // made again, not added to
        const db::Recordset rs = c().open(QStringLiteral("SELECT IdNum FROM %1 WHERE CensusDate = '2026-03-10' "
                                                         "AND IdNum >= '990000' ORDER BY IdNum")
                                              .arg(table));
        QStringList counted;
        for (const QVariantList& r : rs.rows())
            counted << r[0].toString();
        QCOMPARE(counted, (QStringList{"990001", "990003", "990004", "990006"}));
    }

    // A census launched again for a day after the house has changed: its rows are then the day's census as a
    // first launch makes it, value for value (a name corrected only in its letters' case included), and
    // another day's rows stay as they were. Between the launches a patient moved to another station, one was
    // discharged during the day, one admitted, one given another doctor and one's name corrected; on the
    // whole hospital's census an out-patient visit came and one was found to be of another day.
    void censusFollowsTheChangesBetweenLaunches_data() { censusRefreshes(); }
    void censusFollowsTheChangesBetweenLaunches() {
        QFETCH(QString, procedure);
        QFETCH(QString, table);
        const bool allPatients = table.endsWith(QStringLiteral("AllPatient"));
        // Every column, the rows in one order whatever the engine.
        const auto stored = [&](const QString& day) {
            return c()
                .open(QStringLiteral("SELECT * FROM %1 WHERE CensusDate = ? ORDER BY %2IdNum")
                          .arg(table, allPatients ? QStringLiteral("PatientType, ") : QString()),
                      {day})
                .rows();
        };
        const auto launch = [&](const QString& day) { c().call(procedure, {day, QString()}); };
        const QList<QVariantList> admissions{
            {"990011", "100101", "2026-03-05 08:00:00", "201", "D101"},         // renamed
            {"990012", "100102", "2026-03-05 08:00:00", "305", "D101"},         // discharged during the day
            {"990013", "100103", "2026-03-06 08:00:00", "201", "D101"},         // moved to the ICU
            {"990015", "100105", "2026-03-07 08:00:00", "401", "D101"},         // given another doctor
            {"990016", "NO-MASTER", "2026-03-08 08:00:00", "202", QVariant()}}; // no master row, no doctor
        for (const QVariantList& a : admissions)
            c().execute(
                QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, RoomID, DoctorID) "
                               "VALUES (?, ?, ?, ?, ?)"),
                a);
        c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate, DoctorID1) VALUES "
                                   "('O990021', '100106', '2026-03-10 09:00:00', 'D102')"));
        launch(QStringLiteral("2026/03/09"));
        const QList<QVariantList> otherDay = stored(QStringLiteral("2026-03-09"));
        QVERIFY(!otherDay.isEmpty());
        launch(QStringLiteral("2026/03/10"));
        const QList<QVariantList> first = stored(QStringLiteral("2026-03-10"));

        c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET FirstName = 'Juan' WHERE HospNum = '100101'"));
        c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-03-10 15:00:00' "
                                   "WHERE IdNum = '990012'"));
        c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = 'ICU-1' WHERE IdNum = '990013'"));
        c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DoctorID = 'D102' WHERE IdNum = '990015'"));
        c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, RoomID, DoctorID) "
                                   "VALUES ('990017', '100107', '2026-03-10 20:00:00', '306', 'D102')"));
        c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET AdmDate = '2026-03-11 09:00:00' "
                                   "WHERE IdNum = 'O990021'"));
        c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate, DoctorID1) "
                                   "VALUES ('O990022', '100104', '2026-03-10 10:30:00', 'D101')"));
        launch(QStringLiteral("2026/03/10"));
        const QList<QVariantList> again = stored(QStringLiteral("2026-03-10"));
        launch(QStringLiteral("2026/03/10")); // nothing changed since
        QCOMPARE(stored(QStringLiteral("2026-03-10")), again);

        // The census as a launch makes it with none of the day's rows stored.
        c().execute(QStringLiteral("DELETE FROM %1 WHERE CensusDate = '2026-03-10'").arg(table));
        launch(QStringLiteral("2026/03/10"));
        QCOMPARE(again, stored(QStringLiteral("2026-03-10")));
        QVERIFY(again != first);
        QCOMPARE(stored(QStringLiteral("2026-03-09")), otherDay);

        // The changed patients as the census shows them: station, room, name and doctor by admission number.
        const QList<int> at = allPatients ? QList<int>{2, 6, 5, 4, 8} : QList<int>{3, 1, 2, 5, 8};
        QHash<QString, QStringList> byAdmission;
        for (const QVariantList& r : again) {
            QCOMPARE(r.size(), allPatients ? 9 : 10); // the census by station carries the sex too
            const QString id = r[at[0]].toString();
            QVERIFY2(!byAdmission.contains(id), qPrintable(id));
            byAdmission.insert(id,
                               {r[at[1]].toString(), r[at[2]].toString(), r[at[3]].toString(), r[at[4]].toString()});
        }
        QCOMPARE(byAdmission.value(QStringLiteral("990011")).value(2), QStringLiteral("DELA CRUZ, Juan SANTOS"));
        QVERIFY(!byAdmission.contains(QStringLiteral("990012")));
        QCOMPARE(byAdmission.value(QStringLiteral("990013")).mid(0, 2), (QStringList{"ICU", "ICU-1"}));
        QCOMPARE(byAdmission.value(QStringLiteral("990015")).value(3),
                 byAdmission.value(QStringLiteral("990017")).value(3));
        QVERIFY(byAdmission.value(QStringLiteral("990015")).value(3) !=
                byAdmission.value(QStringLiteral("990011")).value(3));
        QCOMPARE(byAdmission.value(QStringLiteral("990017")).mid(0, 2), (QStringList{"3N", "306"}));
        QVERIFY(byAdmission.contains(QStringLiteral("990016")));
        QCOMPARE(byAdmission.contains(QStringLiteral("O990021")), false);
        QCOMPARE(byAdmission.contains(QStringLiteral("O990022")), allPatients);
    }

    // A census launched again the same day writes only what changed since the launch before, on either
    // engine: with nothing changed no row is deleted or written, after a discharge during the day one row is
    // deleted and none written. A day that holds a row twice alike keeps it once. The rows are then those a
    // first launch makes.
    void censusLaunchedAgainWritesWhatChanged_data() { censusRefreshes(); }
    void censusLaunchedAgainWritesWhatChanged() {
        QFETCH(QString, procedure);
        QFETCH(QString, table);
        const QVariantList day{QStringLiteral("2026/03/16"), QString()};
        const QString rows =
            QStringLiteral("SELECT * FROM %1 WHERE CensusDate = '2026-03-16' ORDER BY 2, 3, 4, 5").arg(table);
        const QString relation = table.section(u'.', -1).toLower();
        const bool inTheFile = c().dialect().engine() == db::Engine::Sqlite;
        // On the file the census table's writes are counted by triggers of this connection alone.
        if (inTheFile) {
            const QString name = c().dialect().backendName(table);
            c().executeScript(QStringLiteral("CREATE TEMP TABLE census_writes (kind TEXT); "
                                             "CREATE TEMP TRIGGER census_i AFTER INSERT ON main.%1 "
                                             "BEGIN INSERT INTO census_writes VALUES ('i'); END; "
                                             "CREATE TEMP TRIGGER census_d AFTER DELETE ON main.%1 "
                                             "BEGIN INSERT INTO census_writes VALUES ('d'); END;")
                                  .arg(name),
                              db::Connection::Translation::None);
        }
        // The rows this transaction has written and deleted in the census table so far.
        const auto written = [&] {
            if (inTheFile)
                return QList<qint64>{
                    c().scalar(QStringLiteral("SELECT COUNT(*) FROM census_writes WHERE kind = 'i'"))
                        .toLongLong(),
                    c().scalar(QStringLiteral("SELECT COUNT(*) FROM census_writes WHERE kind = 'd'"))
                        .toLongLong()};
            const db::Recordset rs =
                c().open(QStringLiteral("SELECT n_tup_ins, n_tup_del FROM pg_stat_xact_user_tables WHERE relname = ?"),
                         {relation});
            return QList<qint64>{rs.rows().first()[0].toLongLong(), rs.rows().first()[1].toLongLong()};
        };
        c().call(procedure, day);
        const QList<QVariantList> census = c().open(rows).rows();
        QVERIFY(census.size() > 1);
        const QString discharged = c().scalar(QStringLiteral("SELECT MIN(IdNum) FROM PATIENT_DATA..tbPatient "
                                                             "WHERE DcrDate IS NULL AND AdmDate < '2026-03-16'"))
                                       .toString();
        QVERIFY(!discharged.isEmpty());
        {
            db::Transaction tx(c());
            const QList<qint64> before = written();
            c().call(procedure, day);
            QCOMPARE(written(), before);
            QCOMPARE(c().open(rows).rows(), census);
            c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-03-16 10:00:00' "
                                       "WHERE IdNum = ?"),
                        {discharged});
            c().call(procedure, day);
            QCOMPARE(written(), (QList<qint64>{before[0], before[1] + 1}));
            QCOMPARE(c().open(rows).rows().size(), census.size() - 1);
        }
        // A row of the day held twice alike (as an earlier version could leave it) is kept once.
        c().execute(
            QStringLiteral("INSERT INTO %1 SELECT * FROM %1 WHERE CensusDate = '2026-03-16' AND IdNum = ?").arg(table),
            {census.last().value(table.endsWith(QStringLiteral("AllPatient")) ? 2 : 3)});
        QCOMPARE(c().open(rows).rows().size(), census.size() + 1);
        c().call(procedure, day);
        QCOMPARE(c().open(rows).rows(), census);
    }

    // Another workstation admits a patient and discharges one between two launches of the day's census at
    // this one: the second launch shows both, as a first launch of the day would.
    void censusShowsAnotherWorkstationsMovesBetweenLaunches_data() { censusRefreshes(); }
    void censusShowsAnotherWorkstationsMovesBetweenLaunches() {
        QFETCH(QString, procedure);
        QFETCH(QString, table);
        const QVariantList day{QStringLiteral("2026/03/16"), QString()};
        const int id = table.endsWith(QStringLiteral("AllPatient")) ? 2 : 3;
        const auto admissions = [&] {
            QStringList out;
            const db::Recordset rs = c().open(QStringLiteral("SELECT * FROM %1 WHERE CensusDate = '2026-03-16'").arg(table));
            for (const QVariantList& r : rs.rows())
                out << r[id].toString();
            out.sort();
            return out;
        };
        c().call(procedure, day);
        const QStringList first = admissions();
        const QString discharged = c().scalar(QStringLiteral("SELECT MIN(IdNum) FROM PATIENT_DATA..tbPatient "
                                                             "WHERE DcrDate IS NULL AND AdmDate < '2026-03-16'"))
                                       .toString();
        QVERIFY(first.contains(discharged));
        QVERIFY(!first.contains(QStringLiteral("990031")));
        testsupport::OtherWorkstation other([this] { return m_fx->openAnother(); }, [&](db::Connection& o) {
            db::Transaction tx(o);
            o.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, RoomID) "
                                     "VALUES ('990031', '100101', '2026-03-16 09:00:00', '201')"));
            o.execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-03-16 10:00:00' WHERE IdNum = ?"),
                      {discharged});
            tx.commit();
        });
        other.start(std::chrono::milliseconds(0));
        const QString failure = other.join();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        c().call(procedure, day);
        const QStringList again = admissions();
        QVERIFY(again.contains(QStringLiteral("990031")));
        QVERIFY(!again.contains(discharged));
        QCOMPARE(again.size(), first.size());
        // As the day's first launch makes it.
        c().execute(QStringLiteral("DELETE FROM %1 WHERE CensusDate = '2026-03-16'").arg(table));
        c().call(procedure, day);
        QCOMPARE(admissions(), again);
    }

    // Two workstations launch the census of one day at the same moment, the day's rows stored already or
    // not: the second launch waits for the first to end and then makes the day's rows again, so that each
    // patient is counted once (on the server the second's delete, waiting on the first's rows, never saw
    // the rows the first wrote meanwhile, and the day was stored twice).
    void censusLaunchedByTwoWorkstationsAtOnce_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("storedBefore");
        QTest::newRow("by station, first launch") << "PATIENT_DATA..sp_adm_censusbystation"
                                                  << "PATIENT_DATA..tbCensusByStation" << false;
        QTest::newRow("by station, launched again") << "PATIENT_DATA..sp_adm_censusbystation"
                                                    << "PATIENT_DATA..tbCensusByStation" << true;
        QTest::newRow("all patients, first launch") << "patient_data..sp_adm_censusallpatient"
                                                    << "PATIENT_DATA..tbCensusAllPatient" << false;
        QTest::newRow("all patients, launched again") << "patient_data..sp_adm_censusallpatient"
                                                      << "PATIENT_DATA..tbCensusAllPatient" << true;
    }
    void censusLaunchedByTwoWorkstationsAtOnce() {
        QFETCH(QString, procedure);
        QFETCH(QString, table);
        QFETCH(bool, storedBefore);
        const QVariantList day{QStringLiteral("2026/03/16"), QString()};
        const QString rows =
            QStringLiteral("SELECT * FROM %1 WHERE CensusDate = '2026-03-16' ORDER BY 2, 3, 4").arg(table);
        c().call(procedure, day);
        const QList<QVariantList> census = c().open(rows).rows();
        QVERIFY(census.size() > 1);
        if (!storedBefore)
            c().execute(QStringLiteral("DELETE FROM %1").arg(table));

        const QString location = testsupport::Fixture::onServer() ? m_fx->file() : m_fx->folder();
        testsupport::OtherWorkstation other(
            [&] { return hospitaldb::openHospital(location, hospitaldb::NewHospital::Empty); },
            [&](db::Connection& o) { o.call(procedure, day); });
        {
            db::Transaction tx(c());
            c().call(procedure, day);
            other.start();
            QVERIFY2(!other.finished(), "the second launch ended before the first");
            tx.commit();
        }
        const QString failure = other.join();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(c().open(rows).rows(), census);
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "test_records.moc"
