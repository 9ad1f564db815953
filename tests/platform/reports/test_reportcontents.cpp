#include "platform/forms/clock.h"
#include "platform/reports/modmain.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "reportfixture.h"
#include "support/expectedtext.h"
#include "support/printedfields.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

// Every file of the Reports folder, opened with the values its launcher or window hands it, rendered on a
// section that holds rows of every kind (in-, out- and cash patients, revoked lines, other months,
// stations and departments), compared with the text a section head reads, and its totals checked
// against statements written here, apart from the report file.
namespace {

const QString kHospital = QStringLiteral("DEMO GENERAL HOSPITAL");
const QString kAddress = QStringLiteral("100 Main Road, Demo City");
const QString kUser = QStringLiteral("DELA CRUZ, MARIA");
const QString kStart = QStringLiteral("03/01/2026");
const QString kEnd = QStringLiteral("03/31/2026");

// A line of the printed report, found by how it begins (blanks aside), whose figures are the answer of a
// statement: its numbers, in order, are the last numbers of the line; its texts stand in the line.
struct Check {
    QString line;
    QString sql;
};

struct Case {
    const char* name;
    QString file; // as its launcher or window names it
    QVariantList values;
    QString expected;
    QList<Check> checks;
    QString site = {}; // the hospital's site code, where the report lays out by site
    bool atDatabase = false;
    std::function<void(ReportFixture&)> prepare = {};
};

// The section's request lines of March that a report over the month counts, by a condition of its own.
QString march(const QString& condition) {
    return QStringLiteral("FROM CLINICAL_AREA..tbPulmoMaster WHERE TransDate >= '2026-03-01' AND TransDate < "
                          "'2026-04-01' AND COALESCE(RequestStatus, '') <> 'R' AND (%1)")
        .arg(condition);
}
// A line paid at the cashier (under an official receipt or the older cash request's slip, or stored as a
// walk-in's): the cash patients' line, whatever patient type its request row carries.
const QString kCash =
    QStringLiteral("(PatientType = 'W' OR COALESCE(RefNum, '') LIKE 'OR%' OR COALESCE(RefNum, '') LIKE 'C%R')");
// The charge patients of a type: its lines that were not paid at the cashier.
QString charged(const QString& type) {
    return QStringLiteral("PatientType = '%1' AND NOT %2").arg(type, kCash);
}
// A line-by-line report's grand total and its count of lines.
QList<Check> lineTotals(const QString& condition) {
    return {{QStringLiteral("GRAND TOTAL"),
             QStringLiteral("SELECT SUM(COALESCE(Quantity, 1)), SUM(Amount) ") + march(condition)},
            {QStringLiteral("Transactions:"), QStringLiteral("SELECT COUNT(*) ") + march(condition)}};
}
// A census-like report's totals: quantities of in-, out- and cash patients, all of them, the amount.
Check countTotals(const QString& condition, const QString& label = QStringLiteral("TOTAL")) {
    return {label, QStringLiteral("SELECT SUM(CASE WHEN %1 THEN Quantity ELSE 0 END), "
                                  "SUM(CASE WHEN %2 THEN Quantity ELSE 0 END), "
                                  "SUM(CASE WHEN %3 THEN Quantity ELSE 0 END), SUM(Quantity), SUM(Amount) ")
                           .arg(charged(QStringLiteral("I")), charged(QStringLiteral("O")), kCash) +
                       march(condition)};
}
const QString kStockDepartments = QStringLiteral(
    "RevenueID IN (SELECT RevenueID FROM BUILD_FILE..tbCoRevenueCode WHERE StockCardRevenueID IN ('PH', 'CS'))");

// The log-book lines the department received from the stations in March, by a condition of their own:
// lines, pending, processed, revoked and their amount.
Check stationLines(const QString& label, const QString& condition) {
    return {label, QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN COALESCE(RecordStatus, '') = '' THEN 1 ELSE 0 END), "
                                  "SUM(CASE WHEN RecordStatus IN ('X', 'W', '1') THEN 1 ELSE 0 END), "
                                  "SUM(CASE WHEN RecordStatus IN ('R', 'C') THEN 1 ELSE 0 END), SUM(Amount) "
                                  "FROM STATION..tbNurseLogBook WHERE RequestDate >= '2026-03-01' AND RequestDate < "
                                  "'2026-04-01' AND (%1)")
                       .arg(condition)};
}

// The in-patients in the house at the end of the 5th: admitted by then and not yet discharged.
Check inHouse(const QString& label, const QString& condition) {
    return {label, QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE AdmDate < '2026-03-06' AND "
                                  "(DcrDate IS NULL OR DcrDate >= '2026-03-06') AND (%1)")
                       .arg(condition)};
}

void preparesLedger(ReportFixture& fx) {
    fx.connection->call(QStringLiteral("Clinical_Area..spPulmo_Ledger"), {"I", "100231", "PA", "U01"});
}
void preparesCensus(ReportFixture& fx) {
    fx.refreshCensus(QDate(2026, 3, 5));
}

// The values of blood gas request 1003, stored as each result window stores them.
const QString kInterpretation = QStringLiteral("PARTIALLY COMPENSATED RESPIRATORY ACIDOSIS WITH MILD HYPOXEMIA.");
void storeEntry(ReportFixture& fx, const QVariantList& values) {
    fx.connection->call(QStringLiteral("Clinical_Area..sp_PulmoSaveEntry"), QVariantList{"0", 1003} + values);
}
// The fifteen boxes of each window that sends fifteen, in the window's order.
// Site QVLB: pH, PCO2, PO2, HCO3, BE, O2 sat, O2 CT, ct CO2, PO2 (A-a), PO2 (a/A), temp, Hb, FiO2, RR, site.
const QVariantList kQvlb{"7.31", "52",  "68",   "26",   "-1",  "91", "18",      "24",
                         "35",   "0.8", "37.0", "13.5", "40%", "18", "R RADIAL"};
// Site ZAQ: FiO2, RR, temp, pH, PCO2, PO2, HCO3, B.E., O2 sat., pO2 (A-a), pO2 (a/A), four without a caption.
const QVariantList kZaq{"40%", "18", "37.0", "7.31", "52", "68", "26", "-1", "91", "35", "0.8", "", "", "", ""};
// Site PXN: T.V., R.R, FI O2, PH, PCO2, PO2, HCO3, TCO2, B.E., O2 sat., four hidden, O2 supplementation.
const QVariantList kPxn{
    "450", "18", "40", "7.31", "52", "68", "26", "27", "-1", "91", "", "", "", "", "NASAL CANNULA 2LPM"};
// Site ZOB: RR, FiO2, pH, pCO2, pO2, BE ecf, HCO3, TCO2, sO2, Na, temp, iCa, Hct, lactate, ventilator set-up.
const QVariantList kZob{"18", "40",  "7.32", "52.1", "68", "1.8", "26.4",     "27.5",
                        "91", "138", "37.2", "1.15", "38", "1.2", "AC 450/18"};
// The reference window: its eighteen boxes, then the ticked boxes (Allen's test done; partially
// compensated respiratory acidosis, mild hypoxemia) and the case number.
void storesReference(ReportFixture& fx) {
    storeEntry(fx, QVariantList{kInterpretation,
                                "0.40",
                                "18",
                                "37.2",
                                "L RADIAL",
                                "13.5",
                                "S-0412",
                                "NASAL CANNULA",
                                "450",
                                "2",
                                "NONE",
                                "7.32",
                                "52.1",
                                "68",
                                "26.4",
                                "1.8",
                                "91",
                                "35",
                                "0.66",
                                "10000010000010001000000000100000000",
                                "C-1003",
                                "D01",
                                "U01"});
}
// Site PNLVZ: the reference layout with eight values.
void storesEightValues(ReportFixture& fx) {
    QVariantList v{kInterpretation, "7.32", "52.1", "68", "26.4", "1.8", "27.5", "91", "40"};
    for (int i = 9; i <= 18; ++i)
        v << QString();
    v << "00000010000010001000000000100000000"
      << "C-1003"
      << "D01"
      << "U01";
    storeEntry(fx, v);
}
// The generic window: Vt, RR, FiO2%, others, pH, Pco2, Pao2, HCO3, ABE, O2sat, others.
void storesGeneric(ReportFixture& fx) {
    storeEntry(fx,
               {kInterpretation, "450", "18", "40", "", "7.32", "52.1", "68", "26.4", "1.8", "91", "", "D01", "U01"});
}
void storesZob(ReportFixture& fx) {
    storeEntry(fx, QVariantList{kInterpretation} + kZob + QVariantList{"D01", "U01"});
}
void storesQvlb(ReportFixture& fx) {
    storeEntry(fx, kQvlb + QVariantList{"D01", "U01"});
}
void storesZaq(ReportFixture& fx) {
    storeEntry(fx, kZaq + QVariantList{"D01", "U01"});
}
void storesPxn(ReportFixture& fx) {
    storeEntry(fx, kPxn + QVariantList{"D01", "U01", "03/04/2026 2:50:00 PM"});
}
// Site NOREB: MV/mode, FiO2, RR, puncture site, others, then pH, PCO2, PO2, HCO3, BE, SO2; the ticked oxygen
// devices and the diagnosis.
void storesEleven(ReportFixture& fx) {
    storeEntry(fx, {kInterpretation, "AC", "40", "18", "L RADIAL", "", "7.32", "52.1", "68", "26.4", "1.8", "91",
                    "1010000000", "COPD IN EXACERBATION", "D01", "U01"});
}
// The sample-detail window: the sample, then pH, PCO2, PO2, SO2 ... and the interpretation.
void storesSample(ReportFixture& fx) {
    QVariantList v{"S-1021",
                   "ACC-88",
                   "03/04/2026 3:05:00 PM",
                   "03/04/2026 2:55:00 PM",
                   "ARTERIAL",
                   "37.2",
                   "7.32",
                   "52.1",
                   "68",
                   "91",
                   "",
                   "",
                   "-2",
                   "1.8",
                   "24",
                   "26.4",
                   "27"};
    for (int i = 0; i < 7; ++i)
        v << QString();
    v << kInterpretation << "40";
    storeEntry(fx, v);
}
// What a result report prints on its pH line: the value the window stored as the pH, read here by its column.
Check phLine(const char* label, int column) {
    return {
        QString::fromLatin1(label),
        QStringLiteral("SELECT Result%1 FROM CLINICAL_AREA..tbPulmoResultEntry WHERE RequestNum = 1003").arg(column)};
}

const QList<Case>& cases() {
    const QString h = kHospital, a = kAddress, u = kUser, s = kStart, e = kEnd;
    static const QList<Case> all = {
        // The line-by-line reports of a period.
        {"blood gas exams",
         "ABGMonthlyReport.rpt",
         {s, e, h, a, u},
         "abgmonthlyreport",
         lineTotals("RevenueID = 'PA' AND Formtype = 'A'")},
        {"in-patient income",
         "IncomeReport_Newer.rpt",
         {s, e, "PA", h, a},
         "incomereport_newer",
         lineTotals("RevenueID = 'PA' AND " + charged("I"))},
        {"out-patient income",
         "IncomeReport_OPDNewer.rpt",
         {s, e, "PA", h, a},
         "incomereport_opdnewer",
         lineTotals("RevenueID = 'PA' AND " + charged("O"))},
        {"income, detailed, at ZAQ",
         "IncomeReport_Detailed.RPT",
         {s, e, "PA", h, a},
         "incomereport_detailed",
         lineTotals("RevenueID = 'PA'") +
             QList<Check>{{"C000101PA", "SELECT CONCAT(m.LastName, ', ', m.FirstName), e.KlvExam FROM "
                                        "CLINICAL_AREA..tbPulmoMaster r JOIN PATIENT_DATA..tbMaster m ON m.HospNum = "
                                        "r.HospNum JOIN BUILD_FILE..tbCoKlvExam e ON e.KlvExamID = r.ItemID WHERE "
                                        "r.RequestNum = 1001"}},
         {},
         true},
        {"income, elsewhere", "ReportIncome.rpt", {s, e, "PA", a, h}, "reportincome", lineTotals("RevenueID = 'PA'")},
        {"promissory notes",
         "PromissoryNote.RPT",
         {s, e, h},
         "promissorynote",
         lineTotals(charged("O"))},
        {"every line of the section",
         "PulmoMonthly.rpt",
         {s, e, "PA", a, h, "DEMO"},
         "pulmomonthly",
         lineTotals("RevenueID <> ''")},
        {"every line of the section, at ZAQ",
         "PulmoMonthly.RPT",
         {s, e, h},
         "pulmomonthly_zaq",
         lineTotals("RevenueID <> ''")},
        {"cash patients", "PulmoMonthlyReport_Cash.rpt", {s, e, h, a}, "pulmomonthlyreport_cash", lineTotals(kCash)},
        {"in-patients",
         "PulmoMonthlyReport_InPatient.rpt",
         {s, e, h, a},
         "pulmomonthlyreport_inpatient",
         lineTotals(charged("I"))},
        {"out-patients",
         "PulmoMonthlyReport_OutPatient.rpt",
         {s, e, h, a},
         "pulmomonthlyreport_outpatient",
         lineTotals(charged("O"))},
        {"paid in advance",
         "PulmoMonthlyReport_Prepaid.rpt",
         {s, e, h, a},
         "pulmomonthlyreport_prepaid",
         lineTotals(kCash)},
        {"blood gas results",
         "PulmoResultABGMonthly.rpt",
         {s, e, h, a},
         "pulmoresultabgmonthly",
         lineTotals("RevenueID = 'PA' AND Formtype = 'A' AND RequestStatus = 'W'")},
        {"rentals", "RentalReport.rpt", {h, a, s, e, u}, "rentalreport", lineTotals("RevenueID = 'EQ'")},
        // The transaction report of each patient group, and of one exam.
        {"transactions, all patients",
         "PulmoMonthlyReport.RPT",
         {s, e, "3", h, a},
         "pulmomonthlyreport_all",
         lineTotals("1 = 1")},
        {"transactions, in-patients",
         "PulmoMonthlyReport.RPT",
         {s, e, "0", h, a},
         "pulmomonthlyreport_in",
         lineTotals(charged("I"))},
        {"transactions, cash patients",
         "PulmoMonthlyReport.RPT",
         {s, e, "2", h, a},
         "pulmomonthlyreport_cashgroup",
         lineTotals(kCash)},
        {"transactions of one exam",
         "PulmoMonthlyReport_PerExam.RPT",
         {s, e, "3", "PF001", a},
         "pulmomonthlyreport_perexam",
         lineTotals("ItemID = 'PF001'")},
        // The daily income: today by the server's clock, or the days asked for.
        {"daily income, charge patients today",
         "PulmoDailyIncomeReport.RPT",
         {"A"},
         "pulmodailyincomereport_charge",
         {{"GRAND TOTAL", "SELECT SUM(Quantity), SUM(Amount) FROM CLINICAL_AREA..tbPulmoMaster WHERE TransDate >= "
                          "'2026-03-06' AND TransDate < '2026-03-07' AND COALESCE(RequestStatus, '') <> 'R' AND "
                          "PatientType IN ('I', 'O') AND NOT " +
                              kCash}}},
        {"daily income, cash patients today",
         "PulmoDailyIncomeReport.RPT",
         {"B"},
         "pulmodailyincomereport_cash",
         {{"GRAND TOTAL", "SELECT SUM(Quantity), SUM(Amount) FROM CLINICAL_AREA..tbPulmoMaster WHERE TransDate >= "
                          "'2026-03-06' AND TransDate < '2026-03-07' AND COALESCE(RequestStatus, '') <> 'R' AND " +
                              kCash}}},
        {"daily income, all patients of a day",
         "PulmoDailyIncomeReport.RPT",
         {"C", "03/05/2026", "03/05/2026", u},
         "pulmodailyincomereport_all",
         {{"GRAND TOTAL", "SELECT SUM(Quantity), SUM(Amount) FROM CLINICAL_AREA..tbPulmoMaster WHERE TransDate >= "
                          "'2026-03-05' AND TransDate < '2026-03-06' AND COALESCE(RequestStatus, '') <> 'R'"}}},
        // Counts of each item over a period.
        {"census of blood gas exams",
         "CensusReport_Exams.RPT",
         {s, e, h, a, u},
         "censusreport_exams",
         {countTotals("RevenueID = 'PA' AND Formtype = 'A'")}},
        {"census of procedures",
         "CensusReport_Procedures.RPT",
         {s, e, h, a, u},
         "censusreport_procedures",
         {countTotals("RevenueID = 'PA' AND COALESCE(Formtype, '') <> 'A'")}},
        {"census of supplies",
         "CensusReport_Supplies.RPT",
         {s, e, h, a, u},
         "censusreport_supplies",
         {countTotals(kStockDepartments)}},
        {"income, summary",
         "IncomeReport_Summary.RPT",
         {s, e, "PA", h, a},
         "incomereport_summary",
         {countTotals("RevenueID = 'PA'"),
          {"PF004", "SELECT KlvExam FROM BUILD_FILE..tbCoKlvExam WHERE KlvExamID = 'PF004'"}},
         {},
         true},
        {"medicines and supplies",
         "PulmoMonthlyINV.rpt",
         {s, e, h, a},
         "pulmomonthlyinv",
         {countTotals(kStockDepartments)}},
        {"the section's statistics",
         "PulmoStatisticalReport.RPT",
         {s, e, h},
         "pulmostatisticalreport",
         {countTotals("1 = 1")}},
        {"diagnostic report",
         "ReportStatistical.rpt",
         {s, e, "PA", a, h},
         "reportstatistical",
         {countTotals("RevenueID = 'PA'")}},
        {"procedures statistics",
         "StatisticalReport.rpt",
         {s, e, h, a, u},
         "statisticalreport",
         {countTotals("RevenueID = 'PA'")}},
        {"medicines and supplies statistics",
         "StatisticalReportMedsSupplies.rpt",
         {s, e, h, a, u},
         "statisticalreportmedssupplies",
         {countTotals(kStockDepartments)}},
        // Doctors.
        {"commission",
         "CommissionReport.rpt",
         {s, e, a, h},
         "commissionreport",
         {{"TOTAL", "SELECT COUNT(*), SUM(Quantity), SUM(Amount) " + march("RevenueID = 'MD'")}}},
        {"doctors' contribution",
         "DoctorsContribution.rpt",
         {h, a, "Pulmonary Department", s, e},
         "doctorscontribution",
         {{"TOTAL", "SELECT COUNT(*), SUM(Quantity), SUM(Amount) " +
                        march("RevenueID = 'PA' AND COALESCE(DoctorID, '') <> ''")}}},
        // The stations' requests and the section's own requests to the pharmacy and the central supply.
        {"requests from stations",
         "DailyRequestByStations.rpt",
         {s, e, "PA", h, a},
         "dailyrequestbystations",
         {stationLines("3RD", "DepartmentID = 'PA' AND StationID = '3RD'"),
          stationLines("SECTION'S OWN CHARGES", "DepartmentID = 'PA' AND COALESCE(StationID, '') = ''"),
          stationLines("TOTAL", "DepartmentID = 'PA'")}},
        {"pharmacy requests",
         "rptStatusReport.rpt",
         {s, e, h},
         "rptstatusreport",
         {stationLines("TOTAL", "DepartmentID = 'PH' AND StationID = 'PA'")}},
        {"pharmacy requests of a patient",
         "PharmacyRequestByPatient.RPT",
         {"100231", h, a, u},
         "pharmacyrequestbypatient",
         {{"PH001", "SELECT ItemID, Dosage, Quantity FROM STATION..tbNurseLogBook WHERE RequestNum = 'PH001'"},
          {"PH003", "SELECT 'REVOKED', Quantity FROM STATION..tbNurseLogBook WHERE RequestNum = 'PH003' AND "
                    "RecordStatus = 'R'"}}},
        {"supply requests of a patient",
         "CSRRequestByPatient.RPT",
         {"100231", h, a, u},
         "csrrequestbypatient",
         {{"CS001", "SELECT ItemID, Quantity FROM STATION..tbNurseLogBook WHERE RequestNum = 'CS001'"}}},
        {"package slip",
         "Chargeslip_Package.RPT",
         {"100232", "PT", "VENTILATOR CARE", u, h, a},
         "chargeslip_package",
         {{"TOTAL", "SELECT SUM(Amount) FROM STATION..tbNurseLogBook WHERE IdNum = '100232' AND Packageid = 'PKG01' "
                    "AND COALESCE(RecordStatus, '') <> 'R'"}}},
        // Census of a day.
        {"census by station",
         "CensusByStation.RPT",
         {"03/05/2026"},
         "censusbystation",
         {inHouse("TOTAL PATIENTS:", "1 = 1"), inHouse("Patients in ICU:", "RoomID = 'ICU1'")},
         {},
         false,
         preparesCensus},
        {"census of all patients",
         "GrandCensus.RPT",
         {"03/05/2026"},
         "grandcensus",
         {inHouse("TOTAL PATIENTS:", "1 = 1")},
         {},
         false,
         preparesCensus},
        // Slips, forms and ledgers of one patient.
        {"charge slip",
         "ChargeSlipNew.rpt",
         {h, a, u, "C000101PA", "100231", "PA", "ORIGINAL COPY", "JOB1"},
         "chargeslipnew",
         {{"TOTAL", "SELECT SUM(Amount) FROM CLINICAL_AREA..tbPulmoChargeSlip WHERE PrintJob = 'JOB1'"}}},
        {"assessment slip",
         "ChargeSlipNew.rpt",
         {h, a, u, "PA50010", "CASH", "PA", "ORIGINAL COPY", "JOB3"},
         "chargeslipnew_assessment",
         {{"TOTAL", "SELECT SUM(Amount) FROM CLINICAL_AREA..tbPulmoChargeSlip WHERE PrintJob = 'JOB3'"}}},
        {"late-charge slip",
         "PulmoChargeSlip_New.rpt",
         {"C000101PA", "100231", "PA", "U01", h, a, "JOB1"},
         "pulmochargeslip_new",
         {{"TOTAL", "SELECT SUM(Amount) FROM CLINICAL_AREA..tbPulmoChargeSlip WHERE PrintJob = 'JOB1'"}}},
        {"request form, cash patient",
         "RequestForm.rpt",
         {"PA", "W0001", "OR0000772", u},
         "requestform_cash",
         {{"TOTAL", "SELECT SUM(Amount) FROM BILLING..tbCashAssessment WHERE HospNum = 'W0001' AND Ornumber = "
                    "'OR0000772' AND COALESCE(Status, '') <> 'R'"}}},
        // The cashier's lines of a walk-in another system stored in lower case with blanks: the list hands the
        // number on as a line holds it, and the form still names the walk-in.
        {"request form, cash patient by the number as a line holds it",
         "RequestForm.rpt",
         {"PA", "w0001 ", "OR0000772", u},
         "requestform_cash_asheld",
         {{"TOTAL", "SELECT SUM(Amount) FROM BILLING..tbCashAssessment WHERE HospNum = 'W0001' AND Ornumber = "
                    "'OR0000772' AND COALESCE(Status, '') <> 'R'"}}},
        {"request form, out-patient",
         "RequestForm.rpt",
         {"PA", "H0003", "C000103PA", u},
         "requestform_outpatient",
         {{"TOTAL", "SELECT SUM(Amount) FROM CLINICAL_AREA..tbPulmoMaster WHERE HospNum = 'H0003' AND RefNum = "
                    "'C000103PA' AND COALESCE(RequestStatus, '') <> 'R'"}}},
        {"nurse request form",
         "PulmoNurseRequestForm.rpt",
         {"100231", h, a, "DELA CRUZ, JUAN SANTOS", "REF100", "301", "03/06/2026 08:00 AM", "L. CRUZ, RN", u},
         "pulmonurserequestform",
         {{"PA PF003", "SELECT ItemDesc, Quantity FROM STATION..tbNurseCommunicationFile WHERE CommID = 2"}}},
        {"nurse request form, to recognize",
         "PulmoNurseRequestForm_Recognize.rpt",
         {"100231", h, a, "DELA CRUZ, JUAN SANTOS", "REF100", "301", "03/06/2026 08:00 AM", "L. CRUZ, RN", u},
         "pulmonurserequestform_recognize",
         {{"PA PF001", "SELECT DoctorName, Quantity FROM STATION..tbNurseCommunicationFile WHERE CommID = 1"}}},
        {"ledger",
         "KLVLedger.rpt",
         {h, a, "000-123-456-000", "PATIENT'S LEDGER", "U01", "DELA CRUZ, JUAN SANTOS", "12 RIZAL STREET", "DEMO CITY",
          "H0001", "", "100231", "H0001", "301", "03/01/2026", "08:15AM", "", ""},
         "klvledger",
         {{"TOTAL", "SELECT SUM(CASE WHEN x.Amount >= 0 THEN x.Amount ELSE 0 END), SUM(CASE WHEN x.Amount < 0 THEN 0 "
                    "- x.Amount ELSE 0 END) FROM (SELECT b.Amount FROM BILLING..tbBillTransaction b WHERE b.IdNum = "
                    "'100231' AND b.RefNum IN (SELECT RefNum FROM CLINICAL_AREA..tbPulmoMaster) UNION ALL SELECT "
                    "s.Amount FROM INVENTORY..tbStockCard s WHERE s.IdNum = '100231' AND s.RefNum IN (SELECT RefNum "
                    "FROM CLINICAL_AREA..tbPulmoMaster)) x"}},
         {},
         false,
         preparesLedger},
        {"statement of account",
         "soa_departmental.rpt",
         {"100231", a, "PA", "100231"},
         "soa_departmental",
         {{"TOTAL", "SELECT SUM(CASE WHEN x.Amount >= 0 THEN x.Amount ELSE 0 END), SUM(CASE WHEN x.Amount < 0 THEN 0 "
                    "- x.Amount ELSE 0 END) FROM (SELECT b.Amount FROM BILLING..tbBillTransaction b WHERE b.IdNum = "
                    "'100231' AND b.RefNum IN (SELECT RefNum FROM CLINICAL_AREA..tbPulmoMaster) UNION ALL SELECT "
                    "s.Amount FROM INVENTORY..tbStockCard s WHERE s.IdNum = '100231' AND s.RefNum IN (SELECT RefNum "
                    "FROM CLINICAL_AREA..tbPulmoMaster)) x"}}},
        {"nebulization sheet",
         "PrintNebulization.RPT",
         {"100231"},
         "printnebulization",
         {{"03/03/2026 08:00:00 AM", "SELECT Medicine, Remarks FROM CLINICAL_AREA..tbPulmoNebulization WHERE IdNum = "
                                     "'100231' AND Counter = 3"}}},
        // Results, each stored as its window stores it.
        {"blood gas result",
         "ABGResult.RPT",
         {"1003", h, a, "RESPIRATORY CARE SECTION", "Arterial Blood Gas Result"},
         "abgresult",
         {phLine("pH", 11),
          phLine("pCO2", 12),
          {"Remarks", "SELECT Interpretation FROM CLINICAL_AREA..tbPulmoResult WHERE RequestNum = 1003"}},
         {},
         false,
         storesReference},
        {"blood gas result at PNLVZ",
         "ABGResult.RPT",
         {"1003", h, a, "RESPIRATORY CARE SECTION", "Arterial Blood Gas Result"},
         "abgresult_pnlvz",
         {phLine("PH", 1), phLine("O2Sat", 7)},
         "PNLVZ",
         false,
         storesEightValues},
        {"blood gas result of the generic window",
         "pulmoresultABG.RPT",
         {"1003", h, a, "RESPIRATORY CARE SECTION", "Arterial Blood Gas Result"},
         "pulmoresultabg",
         {phLine("pH", 5), phLine("O2sat", 10)},
         {},
         false,
         storesGeneric},
        {"blood gas result, fifteen values",
         "Pulmo_PrintResult.rpt",
         {"1003", h, a, "RESPIRATORY CARE SECTION", "Arterial Blood Gas Result"},
         "pulmo_printresult",
         {phLine("pH", 3), phLine("Ventilator Set-Up", 15)},
         {},
         false,
         storesZob},
        {"blood gas result, fifteen values at QVLB",
         "Pulmo_PrintResult.rpt",
         {"1003", h, a, "RESPIRATORY CARE SECTION", "Arterial Blood Gas Result"},
         "pulmo_printresult_qvlb",
         {phLine("pH", 1), phLine("Site", 15)},
         "QVLB",
         false,
         storesQvlb},
        {"blood gas result, the shown values at PXN",
         "Pulmo_PrintResult.rpt",
         {"1003", h, a, "RESPIRATORY CARE SECTION", "Arterial Blood Gas Result"},
         "pulmo_printresult_pxn",
         {phLine("PH", 4), phLine("O2 Supplementation", 15)},
         "PXN",
         false,
         storesPxn},
        {"blood gas result, eleven values at NOREB",
         "Pulmo_PrintResult.rpt",
         {"1003", h, a, "RESPIRATORY CARE SECTION", "Arterial Blood Gas Result"},
         "pulmo_printresult_noreb",
         {phLine("pH", 6), phLine("PUNCSITE", 4)},
         "NOREB",
         false,
         storesEleven},
        {"blood gas result at ZAQ",
         "Pulmo_PrintResult_ZAQ.rpt",
         {"1003", h, a},
         "pulmo_printresult_zaq",
         {phLine("pH", 4), phLine("pO2 (a/A)", 11)},
         "ZAQ",
         false,
         storesZaq},
        {"blood gas result with its sample",
         "PulmoResult_ABG.rpt",
         {"1003", h, a, "DELA CRUZ, MARIA S."},
         "pulmoresult_abg",
         {phLine("pH", 1)},
         "GLIBOX",
         false,
         storesSample},
        {"peak flow result",
         "PrintResultPeak.RPT",
         {"1001"},
         "printresultpeak",
         {{"Trial 2", "SELECT trial2 FROM CLINICAL_AREA..tbPulmoPeakResult WHERE RequestNum = 1001"}}},
        // The stock room and the log-ins.
        {"stock on hand",
         "StockCardReportSummary.rpt",
         {h, a},
         "stockcardreportsummary",
         {{"10002",
           "SELECT m.ItemName, i.OnHand, i.ReorderLevel FROM INVENTORY..tbinvent i JOIN INVENTORY..tbInvMaster m "
           "ON m.ItemID = i.ItemID WHERE i.ItemID = '10002' AND i.LocationID = '35'"},
          {"20005",
           "SELECT OnHand, ReorderLevel FROM INVENTORY..tbinvent WHERE ItemID = '20005' AND LocationID = '35'"}}},
        {"every log-in",
         "listuserlogs.rpt",
         {"3", "", "", h, a},
         "listuserlogs_all",
         {{"Log-ins listed:", "SELECT COUNT(*) FROM CLINICAL_AREA..tbKLV_UserLogin"}}},
        {"log-ins of a user",
         "listuserlogs.rpt",
         {"1", "U01", "", h, a},
         "listuserlogs_user",
         {{"Log-ins listed:", "SELECT COUNT(*) FROM CLINICAL_AREA..tbKLV_UserLogin WHERE EmployeeID = 'U01'"}}},
        {"one log-in",
         "listuserlogs.rpt",
         {"2", "2", "", h, a},
         "listuserlogs_one",
         {{"2 U01",
           "SELECT CONCAT(u.LastName, ', ', u.FirstName, ' ', u.MiddleName) FROM CLINICAL_AREA..tbKLV_UserLogin "
           "l JOIN PASSWORD..tbPasswordMaster u ON u.EmployeeID = l.EmployeeID WHERE l.logsequence = 2"}}},
    };
    return all;
}

// The numbers of a text, in order ("1,250.50" is one number).
QList<double> numbersIn(const QString& text) {
    static const QRegularExpression number(QStringLiteral(R"((?<![\w.])-?\d[\d,]*(?:\.\d+)?(?![\w]))"));
    QList<double> out;
    auto it = number.globalMatch(text);
    while (it.hasNext())
        out << it.next().captured().remove(u',').toDouble();
    return out;
}

} // namespace

// A case's report on the section, with the case's site and preparation, as plain text.
QString rendered(const Case& c, ReportFixture& fx, const std::function<void()>& before = {}) {
    QFile more(QStringLiteral(REPORTS_TEST_DIR "/content.sql"));
    if (!more.open(QIODevice::ReadOnly))
        qFatal("content.sql cannot be read");
    fx.connection->executeScript(QString::fromUtf8(more.readAll()));
    if (!c.site.isEmpty())
        fx.connection->execute(
            QStringLiteral("INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, Address1, ClientName) VALUES (?, ?, ?)"),
            {kHospital, kAddress, c.site});
    reports::setContext({fx.connection, kHospital, kAddress, [] { return kUser; }});
    if (c.prepare)
        c.prepare(fx);
    if (before)
        before();
    const QString path = reports::programFolder() + QStringLiteral("\\Reports\\") + c.file;
    if (c.atDatabase)
        modMain::OpenReportAtDatabase(path, "CLINICAL_AREA", c.values);
    else
        modMain::OpenReport(path, "CLINICAL_AREA", c.values);
    return reports::renderText(*reports::CurrentReport());
}

class TestReportContents : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { qputenv("PULMO_REPORTS", PULMO_SOURCE_REPORTS); }

    // A remark as a user typed it, far longer than its column, prints whole on every report that prints one:
    // every word, in order, wrapped under its column.
    void typedRemarksPrintWhole_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("store");
        QTest::newRow("pharmacy request")
            << "PharmacyRequestByPatient.RPT"
            << "UPDATE STATION..tbNurseLogBook SET Remarks = ? WHERE RequestNum = 'PH001'";
        QTest::newRow("supply request") << "CSRRequestByPatient.RPT"
                                        << "UPDATE STATION..tbNurseLogBook SET Remarks = ? WHERE RequestNum = 'CS001'";
        QTest::newRow("nurse request form") << "PulmoNurseRequestForm.rpt"
                                            << "UPDATE STATION..tbNurseCommunicationFile SET Remarks = ?";
        QTest::newRow("nurse request form, to recognize") << "PulmoNurseRequestForm_Recognize.rpt"
                                                          << "UPDATE STATION..tbNurseCommunicationFile SET Remarks = ?";
        QTest::newRow("nebulization") << "PrintNebulization.RPT"
                                      << "UPDATE CLINICAL_AREA..tbPulmoNebulization SET Remarks = ? WHERE IdNum = "
                                         "'100231' AND Counter = 3";
        QTest::newRow("user log") << "listuserlogs.rpt"
                                  << "UPDATE CLINICAL_AREA..tbKLV_UserLogin SET Remarks = ? WHERE logsequence = 2";
    }
    void typedRemarksPrintWhole() {
        QFETCH(QString, file);
        QFETCH(QString, store);
        QStringList words;
        for (int i = 0; i < 60; ++i)
            words << (i % 5 == 4 ? QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0')) : QStringLiteral("given"));
        const auto c = std::find_if(cases().cbegin(), cases().cend(), [&](const Case& k) { return k.file == file; });
        QVERIFY(c != cases().cend());
        ReportFixture fx;
        ClockPin pin(QDateTime(QDate(2026, 3, 6), QTime(10, 30, 15)));
        const QString text = rendered(*c, fx, [&] { fx.connection->execute(store, {words.join(u' ')}); });
        QVERIFY2(!text.contains(QChar(0x2026)), qPrintable(text));
        const QStringList printed = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        qsizetype at = 0;
        for (const QString& w : words) {
            at = printed.indexOf(w, at);
            QVERIFY2(at >= 0, qPrintable(w + u'\n' + text));
            ++at;
        }
    }

    // A quantity paid in parts of an item prints as it was stored, however many decimals it holds (a ten-
    // thousandth of a vial is not 0), a whole one without a point; the day's total and the grand total are
    // what a reader adds up under the column.
    void quantitiesPrintAsStored() {
        const auto c = std::find_if(cases().cbegin(), cases().cend(),
                                    [](const Case& k) { return k.expected == u"pulmomonthlyreport_all"; });
        QVERIFY(c != cases().cend());
        ReportFixture fx;
        ClockPin pin(QDateTime(QDate(2026, 3, 6), QTime(10, 30, 15)));
        // The four lines of the slip of March 2, in the report's order.
        const QList<std::pair<int, double>> stored{{1001, 0.0004}, {1002, 1.2345}, {1008, 2.5}, {1012, 3}};
        const QString text = rendered(*c, fx, [&] {
            for (const auto& [request, quantity] : stored)
                fx.connection->execute(
                    QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET Quantity = ? WHERE RequestNum = ?"),
                    {quantity, request});
        });
        QStringList slip;
        double printedLines = 0;
        for (const QString& line : text.split(u'\n')) {
            if (!QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/2026 ")).match(line).hasMatch())
                continue;
            const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
            const QString quantity = words.value(words.size() - 2);
            if (line.startsWith(QStringLiteral("03/02/2026 C000101PA")))
                slip << quantity;
            printedLines += quantity.toDouble();
        }
        QCOMPARE(slip, (QStringList{"0.0004", "1.2345", "2.5", "3"}));
        const auto totalOf = [&](const QString& label) {
            const QString line = text.section(label, 1).section(u'\n', 0, 0);
            return line.split(u' ', Qt::SkipEmptyParts).value(0);
        };
        QCOMPARE(totalOf(QStringLiteral("Total for 03/02/2026:")), QStringLiteral("6.7349"));
        QCOMPARE(totalOf(QStringLiteral("GRAND TOTAL:")), QString::number(printedLines, 'g', 15));
        reports::CurrentReport().reset();
    }

    // Each file of the Reports folder has its case below, and each case names a file there.
    void everyFileIsCovered() {
        QSet<QString> onDisk;
        for (const QString& f : QDir(QStringLiteral(PULMO_SOURCE_REPORTS)).entryList(QDir::Files))
            onDisk << f.toLower();
        QSet<QString> covered;
        for (const Case& c : cases())
            covered << c.file.toLower();
        QCOMPARE(QStringList((onDisk - covered).values()), QStringList());
        QCOMPARE(QStringList((covered - onDisk).values()), QStringList());
    }

    void contents_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < cases().size(); ++i)
            QTest::newRow(cases()[i].name) << i;
    }

    void contents() {
        QFETCH(int, index);
        const Case& c = cases()[index];
        ReportFixture fx;
        ClockPin pin(QDateTime(QDate(2026, 3, 6), QTime(10, 30, 15)));
        const QString text = rendered(c, fx);
        const QString difference = testsupport::differenceFromExpected(
            text, QStringLiteral(REPORTS_TEST_DIR "/expected/contents/") + c.expected + QStringLiteral(".txt"));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        // Printed from the viewer, each field shows what the page gives it, whole, inside its box.
        QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(), "pdftotext is not installed");
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        const reports::Document document = testsupport::printedReport(pdf);
        const QStringList mismatches = testsupport::pdfFieldMismatches(document, pdf);
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.mid(0, 12).join(u'\n')));

        const QStringList lines = text.split(u'\n');
        for (const Check& check : c.checks) {
            // The line's figures stand on its first line; a name that grows goes on over the lines below it,
            // whose first columns are blank.
            QString line;
            QString texts;
            for (int i = 0; i < lines.size(); ++i) {
                if (lines[i].simplified().startsWith(check.line)) {
                    line = lines[i].simplified().mid(check.line.size());
                    // Its words before the figures, then the words of the lines below.
                    QStringList words = line.split(u' ', Qt::SkipEmptyParts);
                    bool figure = true;
                    while (!words.isEmpty() && figure) {
                        QString last = words.last();
                        last.toDouble(&figure);
                        if (!figure)
                            last.remove(u',').toDouble(&figure);
                        if (figure)
                            words.removeLast();
                    }
                    texts = words.join(u' ');
                    for (int next = i + 1; next < lines.size() && next <= i + 3 && lines[next].startsWith(u' ') &&
                                           !lines[next].trimmed().isEmpty();
                         ++next)
                        texts += u' ' + lines[next].simplified();
                    break;
                }
            }
            QVERIFY2(!line.isNull(), qPrintable(QStringLiteral("no line begins with ") + check.line));
            const db::Recordset rs = fx.connection->open(check.sql);
            QVERIFY(!rs.eof());
            QList<double> want;
            for (int i = 0; i < rs.columns().size(); ++i) {
                const QVariant v = rs.at(0, i);
                bool number = false;
                const double n = v.toDouble(&number);
                if (number && v.typeId() != QMetaType::QString)
                    want << n;
                else
                    QVERIFY2(line.contains(v.toString()) || texts.contains(v.toString()),
                             qPrintable(QStringLiteral("%1: %2 not in \"%3\"").arg(check.line, v.toString(), texts)));
            }
            const QList<double> got = numbersIn(line).mid(qMax(0, int(numbersIn(line).size()) - int(want.size())));
            QCOMPARE(got.size(), want.size());
            for (int i = 0; i < want.size(); ++i)
                QVERIFY2(
                    qAbs(got[i] - want[i]) < 0.005,
                    qPrintable(QStringLiteral("%1: %2 printed, %3 counted").arg(check.line).arg(got[i]).arg(want[i])));
        }
    }
};

QTEST_MAIN(TestReportContents)
#include "test_reportcontents.moc"
