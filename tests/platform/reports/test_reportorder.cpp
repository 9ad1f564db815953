#include "platform/forms/clock.h"
#include "platform/reports/modmain.h"
#include "platform/reports/report.h"
#include "reportfixture.h"

#include <QTest>

// The order every report lists its rows in is the same on the embedded file and on the server, and total:
// a row without a reference, a date or a room stands where it does on both engines (NULLs sort first on
// one and last on the other unless a statement says where), rows alike in every key but the last are told
// apart by a key of their own, and a name that differs from another only in its letters' case sorts the
// same way on both (a column compares without case on both, an expression of it with case on one and
// without on the other unless a statement says which). The rows here are the kind older data and other
// departments' programs leave: no save of the program writes a line without a reference or a date. Each
// case runs on both engines against the same expected order.
namespace {

const QString kHospital = QStringLiteral("DEMO GENERAL HOSPITAL");
const QString kAddress = QStringLiteral("100 Main Road, Demo City");
const QString kUser = QStringLiteral("DELA CRUZ, MARIA");
const QString kDay = QStringLiteral("03/25/2026");

struct Case {
    const char* name;
    void (*rows)(db::Connection&); // the rows the report is to list
    QString file;
    QVariantList values;
    QString key; // the data set's column that tells the rows apart
    QStringList expected;
};

// Request lines of the 25th, all at 08:00: four without a reference (an in-patient's blood gas and rental,
// a walk-in's and an out-patient's blood gas), two under one slip written in either case, and one each
// under a slip, a receipt and the rental's own slip. The request numbers run against the order expected.
void addLines(db::Connection& c) {
    struct Line {
        int number;
        const char* ref; // nullptr: none
        const char* hospNum;
        const char* idNum;
        const char* item;
        const char* revenue;
        const char* type;
        const char* status;
    };
    const Line lines[] = {
        {9101, "C000902PA", "H0001", "100231", "PF002", "PA", "I", "W"},
        {9102, nullptr, "H0001", "100231", "PF002", "PA", "I", "W"},
        {9103, nullptr, "H0001", "100231", "EQ01", "EQ", "I", "X"},
        {9104, nullptr, "W0001", "CASH", "PF002", "PA", "W", "W"},
        {9105, "OR0000903", "H0003", "5501B", "PF002", "PA", "O", "W"},
        {9106, nullptr, "H0003", "5501B", "PF002", "PA", "O", "W"},
        {9107, "C000901PA", "H0003", "5501B", "PF002", "PA", "O", "W"},
        {9108, "c000901pa", "H0003", "5501B", "PF002", "PA", "O", "W"},
        {9109, "C000900PA", "H0001", "100231", "EQ01", "EQ", "I", "X"},
    };
    for (const Line& l : lines)
        c.execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoMaster (RequestNum, RefNum, HospNum, IDNum, "
                                 "ItemID, RevenueID, Quantity, Amount, PatientType, TransDate, RequestStatus, "
                                 "Formtype) VALUES (?, ?, ?, ?, ?, ?, 1, 100, ?, '2026-03-25 08:00:00', ?, ?)"),
                  {l.number, l.ref ? QVariant(QString::fromLatin1(l.ref)) : QVariant(QMetaType(QMetaType::QString)),
                   QString::fromLatin1(l.hospNum), QString::fromLatin1(l.idNum), QString::fromLatin1(l.item),
                   QString::fromLatin1(l.revenue), QString::fromLatin1(l.type), QString::fromLatin1(l.status),
                   QString::fromLatin1(l.revenue) == u"PA" ? QVariant(QStringLiteral("A"))
                                                           : QVariant(QMetaType(QMetaType::QString))});
}

// Each line-by-line report lists the lines it selects of addLines(): the day's lines without a reference
// first, then by reference, then by request.
QList<Case> lineCases() {
    const QString h = kHospital, a = kAddress, u = kUser, d = kDay;
    const QStringList pa{"9102", "9104", "9106", "9107", "9108", "9101", "9105"};
    const QStringList all{"9102", "9103", "9104", "9106", "9109", "9107", "9108", "9101", "9105"};
    const QStringList inPatients{"9102", "9103", "9109", "9101"};
    const QStringList outPatients{"9106", "9107", "9108"};
    const QStringList cash{"9104", "9105"};
    return {
        {"blood gas exams", addLines, "ABGMonthlyReport.rpt", {d, d, h, a, u}, "RequestNum", pa},
        {"in-patient income", addLines, "IncomeReport_Newer.rpt", {d, d, "PA", h, a}, "RequestNum", {"9102", "9101"}},
        {"out-patient income", addLines, "IncomeReport_OPDNewer.rpt", {d, d, "PA", h, a}, "RequestNum", outPatients},
        {"income, detailed", addLines, "IncomeReport_Detailed.RPT", {d, d, "PA", h, a}, "RequestNum", pa},
        {"income", addLines, "ReportIncome.rpt", {d, d, "PA", a, h}, "RequestNum", pa},
        {"promissory notes", addLines, "PromissoryNote.RPT", {d, d, h}, "RequestNum", outPatients},
        {"every line of the section", addLines, "PulmoMonthly.rpt", {d, d, "PA", a, h, "DEMO"}, "RequestNum", all},
        {"cash patients", addLines, "PulmoMonthlyReport_Cash.rpt", {d, d, h, a}, "RequestNum", cash},
        {"paid in advance", addLines, "PulmoMonthlyReport_Prepaid.rpt", {d, d, h, a}, "RequestNum", cash},
        {"in-patients", addLines, "PulmoMonthlyReport_InPatient.rpt", {d, d, h, a}, "RequestNum", inPatients},
        {"out-patients", addLines, "PulmoMonthlyReport_OutPatient.rpt", {d, d, h, a}, "RequestNum", outPatients},
        {"transactions, all patients", addLines, "PulmoMonthlyReport.RPT", {d, d, "3", h, a}, "RequestNum", all},
        {"transactions, in-patients", addLines, "PulmoMonthlyReport.RPT", {d, d, "0", h, a}, "RequestNum", inPatients},
        {"transactions of one exam",
         addLines,
         "PulmoMonthlyReport_PerExam.RPT",
         {d, d, "3", "PF002", a},
         "RequestNum",
         pa},
        {"blood gas results", addLines, "PulmoResultABGMonthly.rpt", {d, d, h, a}, "RequestNum", pa},
        {"rentals", addLines, "RentalReport.rpt", {h, a, d, d, u}, "RequestNum", {"9103", "9109"}},
        {"daily income, all patients", addLines, "PulmoDailyIncomeReport.RPT", {"C", d, d, u}, "RequestNum", all},
        {"daily income, charge patients",
         addLines,
         "PulmoDailyIncomeReport.RPT",
         {"A", d, d, u},
         "RequestNum",
         {"9102", "9103", "9106", "9109", "9107", "9108", "9101"}},
    };
}

// The nursing stations' log book lines of admission 100231 (and its package), one of each kind without a
// request date: given in the order P1 (09:00), P2 (none), P3 and P4 (both 08:00).
void addLogBook(db::Connection& c) {
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoPackage (PackageID, PackageName) VALUES ('PKG9', "
                             "'VENTILATOR CARE')"));
    for (const char* department : {"PH", "CS", "PA"}) {
        const bool package = QLatin1String(department) == u"PA";
        int n = 0;
        for (const char* date :
             {"2026-03-25 09:00:00", static_cast<const char*>(nullptr), "2026-03-25 08:00:00", "2026-03-25 08:00:00"}) {
            ++n;
            c.execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IdNum, HospNum, PatientType, DepartmentID, "
                                     "RevenueID, ItemID, Quantity, Amount, RequestNum, RecordStatus, RequestDate, "
                                     "StationID, Packageid) VALUES ('100231', 'H0001', 'I', ?, ?, ?, 1, 10, ?, "
                                     "'X', ?, ?, ?)"),
                      {QString::fromLatin1(department), QString::fromLatin1(department), QStringLiteral("P%1").arg(n),
                       QStringLiteral("P%1").arg(n),
                       date ? QVariant(QString::fromLatin1(date)) : QVariant(QMetaType(QMetaType::QString)),
                       package ? QStringLiteral("3RD") : QStringLiteral("PA"),
                       package ? QVariant(QStringLiteral("PKG9")) : QVariant(QMetaType(QMetaType::QString))});
        }
    }
}

// The census of the 25th as the admitting office's census leaves it: patients without a station or a room,
// two of one name in one room, one whose name is written in small letters.
void addCensus(db::Connection& c) {
    const QList<QVariantList> rows{{QVariant(), QVariant(), "A7", "ZAMORA, LIZA"},
                                   {QVariant(), "305", "A6", "ABAD, RITA"},
                                   {"3RD", "301", "A5", "SAME, NAME"},
                                   {"3RD", "301", "A4", "SAME, NAME"},
                                   {"3RD", QVariant(), "A3", "YAP, TOM"},
                                   {"3RD", "301", "A2", "abad, ben"}};
    for (const QVariantList& r : rows)
        c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbCensusByStation (CensusDate, StationID, RoomID, IdNum, "
                                 "HospNum, PatientName, AdmDate, Sex) VALUES ('2026-03-25', ?, ?, ?, ?, ?, "
                                 "'2026-03-20 08:00:00', 'F')"),
                  {r[0].isNull() ? QVariant(QMetaType(QMetaType::QString)) : r[0],
                   r[1].isNull() ? QVariant(QMetaType(QMetaType::QString)) : r[1], r[2], r[2], r[3]});
}

// Lines of admission 100231 without a date among dated ones: its ledger as the ledger's procedure prepared
// it for user U01, its bill lines under its slip C000101PA, the nebulizations given, a receipt's lines.
void addUndated(db::Connection& c) {
    const QVariant none(QMetaType(QMetaType::QString));
    const QList<QVariant> dates{QStringLiteral("2026-03-25 09:00:00"), none, QStringLiteral("2026-03-25 08:00:00"),
                                QStringLiteral("2026-03-25 08:00:00")};
    for (int i = 0; i < dates.size(); ++i) {
        const QString code = QStringLiteral("L%1").arg(i + 1);
        c.execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoLedger (UserID, IdNum, PatientType, TransDate, "
                                 "RefNum, ItemID, Description, Quantity, Charges, Credits) VALUES ('U01', '100231', "
                                 "'I', ?, 'C000101PA', ?, ?, 1, 10, 0)"),
                  {dates[i], code, code});
        c.execute(QStringLiteral("INSERT INTO BILLING..tbBillTransaction (PatientType, IdNum, TransDate, RefNum, "
                                 "ItemID, Amount, RevenueID, Quantity) VALUES ('I', '100231', ?, 'C000101PA', ?, 10, "
                                 "'PA', 1)"),
                  {dates[i], code});
        c.execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoNebulization (IdNum, dateorder, DateGiven, "
                                 "TimeGiven, Medicine, HospNum, Counter) VALUES ('100231', ?, '2026-03-25', "
                                 "'08:00', ?, 'H0001', ?)"),
                  {dates[i], code, i + 1});
        c.execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (refnum, PatientName, TransDate, RevenueID, "
                                 "ItemID, Quantity, Amount, IdNum, HospNum, Ornumber, ORDate) VALUES ('PA9001', "
                                 "'VILLAR, ROSA', ?, 'PA', ?, 1, 10, 'CASH', 'W0001', 'OR0000990', "
                                 "'2026-03-25 10:00:00')"),
                  {dates[i], code});
    }
}

// Log-ins of user U09, one never given its log-in time, given as 901 (08:00 of the 25th), 902 (none), 903
// (08:00 of the 25th) and 904 (the 24th).
void addLogIns(db::Connection& c) {
    const QVariant none(QMetaType(QMetaType::QString));
    const QList<QPair<int, QVariant>> rows{{901, QStringLiteral("2026-03-25 08:00:00")},
                                           {902, none},
                                           {903, QStringLiteral("2026-03-25 08:00:00")},
                                           {904, QStringLiteral("2026-03-24 08:00:00")}};
    for (const auto& r : rows)
        c.execute(QStringLiteral("INSERT INTO CLINICAL_AREA..tbKLV_UserLogin (logsequence, EmployeeID, LogInDate) "
                                 "VALUES (?, 'U09', ?)"),
                  {r.first, r.second});
}

// Masters named in both cases: stock items of the section's room, medicines, departments; a station's code
// written in either case.
void addNamesInEitherCase(db::Connection& c) {
    c.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, RevenueID) VALUES "
                             "('S1', 'Nasal cannula', 'CS'), ('S2', 'NEBULIZER KIT', 'CS'), "
                             "('M1', 'Salbutamol neb', 'PH'), ('M2', 'SALBUTAMOL TAB', 'PH')"));
    c.execute(QStringLiteral("INSERT INTO INVENTORY..tbinvent (ItemID, LocationID, OnHand, ReorderLevel) VALUES "
                             "('S1', '35', 5, 1), ('S2', '35', 5, 1), ('S0', '35', 5, 1)"));
    for (const char* item : {"M1", "M2"})
        c.execute(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IdNum, HospNum, PatientType, DepartmentID, "
                                 "RevenueID, ItemID, Quantity, Amount, RequestNum, RequestDate, StationID) VALUES "
                                 "('100231', 'H0001', 'I', 'PH', 'PH', ?, 1, 10, ?, '2026-03-25 08:00:00', 'PA')"),
                  {QString::fromLatin1(item), QString::fromLatin1(item)});
    for (const char* station : {"icu", "3RD", "ICU", static_cast<const char*>(nullptr)})
        c.execute(
            QStringLiteral("INSERT INTO STATION..tbNurseLogBook (IdNum, HospNum, PatientType, DepartmentID, "
                           "RevenueID, ItemID, Quantity, Amount, RequestNum, RequestDate, StationID) VALUES "
                           "('100231', 'H0001', 'I', 'PA', 'PA', 'PF001', 1, 10, 'N1', '2026-03-25 08:00:00', ?)"),
            {station ? QVariant(QString::fromLatin1(station)) : QVariant(QMetaType(QMetaType::QString))});
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, Revenue, paactive) VALUES "
                             "('ZA', 'Zeta rentals', 'Y'), ('ZB', 'ZZ CARE', 'Y')"));
    for (const char* revenue : {"ZA", "ZB"})
        c.execute(
            QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoMaster (RequestNum, RefNum, HospNum, IDNum, ItemID, "
                           "RevenueID, Quantity, Amount, PatientType, TransDate, RequestStatus) VALUES (?, "
                           "'C000950PA', 'H0001', '100231', 'Z1', ?, 1, 10, 'I', '2026-03-25 08:00:00', 'X')"),
            {QLatin1String(revenue) == u"ZA" ? 9201 : 9202, QString::fromLatin1(revenue)});
}

QList<Case> otherCases() {
    const QString h = kHospital, a = kAddress, u = kUser, d = kDay;
    return {
        {"pharmacy requests of a patient",
         addLogBook,
         "PharmacyRequestByPatient.RPT",
         {"100231", h, a, u},
         "RequestNum",
         {"P2", "P3", "P4", "P1"}},
        {"supply requests of a patient",
         addLogBook,
         "CSRRequestByPatient.RPT",
         {"100231", h, a, u},
         "RequestNum",
         {"P2", "P3", "P4", "P1"}},
        {"package slip",
         addLogBook,
         "Chargeslip_Package.RPT",
         {"100231", "PT", "VENTILATOR CARE", u, h, a},
         "ItemCode",
         {"P2", "P3", "P4", "P1"}},
        {"census by station", addCensus, "CensusByStation.RPT", {d}, "IdNum", {"A7", "A6", "A3", "A4", "A5", "A2"}},
        {"ledger",
         addUndated,
         "KLVLedger.rpt",
         {h, a, "000-123-456-000", "PATIENT'S LEDGER", "U01", "DELA CRUZ, JUAN SANTOS", "12 RIZAL STREET", "DEMO CITY",
          "H0001", "", "100231", "H0001", "301", "03/01/2026", "08:15AM", "", ""},
         "ItemCode",
         {"L2", "L3", "L4", "L1"}},
        {"statement of account",
         addUndated,
         "soa_departmental.rpt",
         {"100231", a, "PA", "100231"},
         "ItemCode",
         {"L2", "L3", "L4", "L1"}},
        {"nebulization sheet", addUndated, "PrintNebulization.RPT", {"100231"}, "Medicine", {"L2", "L3", "L4", "L1"}},
        {"request form",
         addUndated,
         "RequestForm.rpt",
         {"PA", "W0001", "OR0000990", u},
         "ItemCode",
         {"L2", "L3", "L4", "L1"}},
        {"log-ins of a user",
         addLogIns,
         "listuserlogs.rpt",
         {"1", "U09", "", h, a},
         "logsequence",
         {"903", "901", "904", "902"}},
        {"stock on hand", addNamesInEitherCase, "StockCardReportSummary.rpt", {h, a}, "ItemID", {"S2", "S1", "S0"}},
        {"pharmacy requests", addNamesInEitherCase, "rptStatusReport.rpt", {d, d, h}, "GroupCode", {"M2", "M1"}},
        {"requests from stations",
         addNamesInEitherCase,
         "DailyRequestByStations.rpt",
         {d, d, "PA", h, a},
         "GroupCode",
         {"3RD", "ICU", "icu", ""}},
        {"the section's statistics",
         addNamesInEitherCase,
         "PulmoStatisticalReport.RPT",
         {d, d, h},
         "Dept",
         {"ZB", "ZA"}},
    };
}

} // namespace

class TestReportOrder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { qputenv("PULMO_REPORTS", PULMO_SOURCE_REPORTS); }

    void listedAlike_data() {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("index");
        for (int i = 0; i < lineCases().size(); ++i)
            QTest::newRow(lineCases()[i].name) << 0 << i;
        for (int i = 0; i < otherCases().size(); ++i)
            QTest::newRow(otherCases()[i].name) << 1 << i;
    }
    void listedAlike() {
        QFETCH(int, group);
        QFETCH(int, index);
        const Case c = group == 0 ? lineCases()[index] : otherCases()[index];
        ReportFixture fx;
        ClockPin pin(QDateTime(QDate(2026, 3, 26), QTime(10, 30, 15)));
        c.rows(*fx.connection);
        modMain::OpenReport(reports::reportPath(c.file), QStringLiteral("CLINICAL_AREA"), c.values);
        QVERIFY(reports::CurrentReport());
        const db::Recordset& rows = reports::CurrentReport()->data();
        const int column = rows.indexOf(c.key);
        QVERIFY2(column >= 0, qPrintable(c.key));
        QStringList listed;
        for (int r = 0; r < rows.recordCount(); ++r) {
            const QVariant v = rows.at(r, column);
            listed << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : v.toString());
        }
        QCOMPARE(listed, c.expected);
    }
};

QTEST_MAIN(TestReportOrder)
#include "test_reportorder.moc"
