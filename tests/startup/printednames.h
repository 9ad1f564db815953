#pragma once

#include "common/sessionstate.h"
#include "platform/db/connection.h"
#include "platform/reports/context.h"
#include "platform/reports/render.h"
#include "platform/reports/report.h"
#include "platform/reports/textmetrics.h"
#include "support/fixture.h"
#include "support/printedfields.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>

// The names the printed-names test gives the hospital's masters and types into the windows, each longer than
// the box any report gives it, and how a printed report is read back for them.
namespace printednames {

// The hospital's masters, each far longer than the box a report gives it.
inline const QString kHospital =
    QStringLiteral("OUR LADY OF PERPETUAL SUCCOUR HOSPITAL AND MEDICAL CENTER OF DASMARI\u00D1AS, CAVITE, INC.");
inline const QString kAddress =
    QStringLiteral("BLOCK 12 LOT 34, EMILIO AGUINALDO HIGHWAY CORNER GOVERNOR'S DRIVE, BARANGAY "
                   "SALITRAN II, DASMARI\u00D1AS CITY, CAVITE 4114");

struct PersonName {
    QString last, first, middle;
    QStringList parts() const { return {last, first, middle}; }
};
// The user at the keyboard (1001), the requesting doctor (D101), the pulmonologist (D102), the in-patient of
// admission 250101 (100101) and the out-patient of visit 310201B (100115).
inline const PersonName kUser{QStringLiteral("VILLASE\u00D1OR-DE LOS SANTOS"), QStringLiteral("JUAN CARLOS MIGUEL"),
                              QStringLiteral("BUENCAMINO")};
inline const PersonName kDoctor{QStringLiteral("DELA CRUZ-MACAPAGAL Y BUENAVENTURA"),
                                QStringLiteral("MARIA CONCEPCION"), QStringLiteral("SANTISTEBAN")};
inline const PersonName kPulmonologist{QStringLiteral("\u00D1U\u00D1EZ-VILLAFUERTE Y GONZAGA"),
                                       QStringLiteral("FRANCISCO JAVIER ISIDRO"), QStringLiteral("MONTEMAYOR")};
inline const PersonName kInPatient{QStringLiteral("IB\u00C1\u00D1EZ-DE LA PE\u00D1A Y CASTA\u00D1EDA"),
                                   QStringLiteral("MAR\u00CDA CONCEPCI\u00D3N"), QStringLiteral("\u00C1NGELES")};
inline const PersonName kOutPatient{QStringLiteral("MAGSAYSAY-Z\u00DA\u00D1IGA Y DE LOS REYES"),
                                    QStringLiteral("JOS\u00C9 MAR\u00CDA FERNANDO"), QStringLiteral("BUENSUCESO")};
inline const QString kExam = QStringLiteral("ARTERIAL BLOOD GAS (ABG) WITH ELECTROLYTES, LACTATE AND CO-OXIMETRY");
inline const QString kMedicine =
    QStringLiteral("SALBUTAMOL (AS SULFATE) 2.5 MG/2.5 ML NEBULIZING SOLUTION, UNIT-DOSE VIAL");
inline const QString kSupply =
    QStringLiteral("NEBULIZER KIT, ADULT, WITH MOUTHPIECE, T-PIECE AND TWO-METRE OXYGEN TUBING");
inline const QString kRental =
    QStringLiteral("MECHANICAL VENTILATOR RENTAL, INVASIVE, PER DAY (CIRCUIT AND HUMIDIFIER INCLUDED)");
inline const QString kUnit = QStringLiteral("UNIT-DOSE VIAL OF 2.5 ML");
// The departments the section's lines fall under, by their revenue code.
inline const QList<QPair<QString, QString>> kDepartments{
    {QStringLiteral("PA"), QStringLiteral("PULMONARY AND RESPIRATORY CARE SECTION, DEPARTMENT OF INTERNAL MEDICINE")},
    {QStringLiteral("MD"), QStringLiteral("PROFESSIONAL FEES OF ATTENDING, READING AND REFERRING PHYSICIANS")},
    {QStringLiteral("EQ"), QStringLiteral("RESPIRATORY EQUIPMENT RENTAL AND BIOMEDICAL SERVICES")},
    {QStringLiteral("PH"), QStringLiteral("PULMONARY MEDICINES ISSUED BY THE HOSPITAL PHARMACY SERVICE")},
    {QStringLiteral("CS"), QStringLiteral("PULMONARY SUPPLIES ISSUED BY THE CENTRAL SUPPLY AND STERILIZATION ROOM")}};

// The patients of the other wards' package line and nurse requests (100102, 100106 and 100110).
inline const PersonName kWardPatient{QStringLiteral("CONCEPCI\u00D3N-DE GUZM\u00C1N Y VILLAVICENCIO"),
                                     QStringLiteral("ROSARIO PERPETUA DEL CARMEN"), QStringLiteral("SA\u00D1O")};

// What the nursing stations type into a request: the nurse who asks, the doctor who ordered, a remark.
inline const QString kNurse =
    QStringLiteral("STA. MARIA-MAGDALENA Y BUENDIA, RN, CHARGE NURSE OF THE FOURTH FLOOR WEST");
inline const QString kStationDoctor = QStringLiteral("DR. CONCEPCI\u00D3N DE LOS SANTOS-VILLAVICENCIO Y QUI\u00D1ONES");
inline const QString kStationRemark =
    QStringLiteral("NEBULIZE EVERY FOUR HOURS WHILE AWAKE, THEN AS NEEDED FOR WHEEZING; HOLD IF HEART RATE ABOVE 120");
inline const QString kPackage =
    QStringLiteral("COMPREHENSIVE ASTHMA EXACERBATION CARE PACKAGE WITH NEBULIZATION AND CONTINUOUS MONITORING");
// The nebulization sheet's typed texts and the remark of a supply request, as long as its box takes.
inline const QString kNebulized = QStringLiteral("SALBUTAMOL 2.5 MG WITH IPRATROPIUM 500 MCG IN 3 ML PLAIN NSS VIA "
                                                 "NEBULIZER, FACE MASK, OXYGEN AT 8 LPM");
inline const QString kNebulizationRemark =
    QStringLiteral("TOLERATED WELL; BREATH SOUNDS IMPROVED OVER BOTH LUNG FIELDS; SPO2 FROM 91% TO 96% AFTER");
inline const QString kSupplyRemark = QStringLiteral("FOR NEBULIZATION Q4H AND PRN.");

// A walk-in's names as long as the walk-in register keeps them.
inline const PersonName kWalkIn{QStringLiteral("SANTO TOM\u00C1S-VILLARAMA Y DEL ROSARIO DE LA PAZ-ABAD"),
                                QStringLiteral("MA. GUADALUPE ESPERANZA DE LOS \u00C1NGELES DE ASUNCI\u00D3N"),
                                QStringLiteral("QUI\u00D1ONES-BUENAFLOR DE SAN JOS\u00C9 Y MART\u00CDNEZ DEL ARCE")};

// The words of a text as a page prints them: parted at blanks and at commas (a name's parts are joined by a
// comma with or without a blank).
inline QStringList tokens(const QString& text) {
    static const QRegularExpression parting(QStringLiteral("[\\s,]+"));
    return text.split(parting, Qt::SkipEmptyParts);
}

// Whether `part` stands in `text` word for word, its words together and in order.
inline bool holds(const QStringList& text, const QStringList& part) {
    for (qsizetype i = 0; i + part.size() <= text.size(); ++i) {
        if (text.mid(i, part.size()) == part)
            return true;
    }
    return false;
}

class PrintedNames {
public:
    // The report open now, shown in the report viewer and printed from there to a PDF, as a user prints it,
    // and read back: what is cut, what of `parts` no field holds whole, and what the PDF shows otherwise than
    // its fields. Empty when every name is whole. The report stays open.
    QStringList check(const QString& what, const QStringList& parts) {
        if (!reports::CurrentReport())
            return {what + QStringLiteral(": no report is open")};
        return check(what, reports::CurrentReport(), parts);
    }
    // The same for a report another viewer shows, printed from the report viewer as a user prints a report.
    QStringList check(const QString& what, const std::shared_ptr<reports::Report>& report, const QStringList& parts) {
        m_files.insert(QFileInfo(report->path()).fileName().toLower());
        const QString pdf = m_dir.filePath(QStringLiteral("%1.pdf").arg(++m_printed));
        // The viewer releases the report when it closes: it is kept open for what the caller does next.
        const std::shared_ptr<reports::Report> opened = reports::CurrentReport();
        reports::CurrentReport() = report;
        const reports::Document document = testsupport::printedReport(pdf);
        reports::CurrentReport() = opened;
        if (document.pages.isEmpty())
            return {what + QStringLiteral(": nothing was printed")};
        QStringList problems;
        const reports::TextMeasure measure(document.setup);
        QList<QStringList> fields;
        for (const reports::Page& page : document.pages) {
            for (const reports::Element& e : page.elements) {
                if (e.kind != reports::Element::Kind::Text)
                    continue;
                const QString shown = e.lines.isEmpty() ? reports::fitted(e.text, e.width) : e.lines.join(u' ');
                if (shown.contains(QChar(0x2026)))
                    problems << QStringLiteral("%1: \"%2\" is cut").arg(what, shown);
                else if (e.lines.isEmpty() && !measure.fits(e.text, e.width, e.size, e.bold))
                    problems << QStringLiteral("%1: \"%2\" is squeezed into its box").arg(what, e.text);
                fields << tokens(shown);
            }
        }
        for (const QString& part : parts) {
            const QStringList words = tokens(part);
            if (!std::any_of(fields.cbegin(), fields.cend(), [&](const QStringList& f) { return holds(f, words); }))
                problems << QStringLiteral("%1: no field holds \"%2\" whole").arg(what, part);
        }
        for (const QString& m : testsupport::pdfFieldMismatches(document, pdf))
            problems << what + QStringLiteral(": ") + m;
        return problems;
    }

    // The report files checked so far, in lower case.
    const QSet<QString>& files() const { return m_files; }

private:
    QTemporaryDir m_dir;
    int m_printed = 0;
    QSet<QString> m_files;
};

// The demo section with every master named at length, as the other departments keep them.
inline void nameMastersAtLength(db::Connection& c) {
    c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET Company = ?, Address1 = ?"),
              {kHospital, kAddress});
    const auto person = [&c](const char* table, const char* key, const QString& code, const PersonName& n) {
        c.execute(QStringLiteral("UPDATE %1 SET LastName = ?, FirstName = ?, MiddleName = ? WHERE %2 = ?")
                      .arg(QString::fromLatin1(table), QString::fromLatin1(key)),
                  {n.last, n.first, n.middle, code});
    };
    person("PASSWORD..tbPasswordMaster", "EmployeeID", QStringLiteral("1001"), kUser);
    person("BUILD_FILE..tbCoDoctor", "DoctorID", QStringLiteral("D101"), kDoctor);
    person("BUILD_FILE..tbCoDoctor", "DoctorID", QStringLiteral("D102"), kPulmonologist);
    person("PATIENT_DATA..tbMaster", "HospNum", QStringLiteral("100101"), kInPatient);
    person("PATIENT_DATA..tbMaster", "HospNum", QStringLiteral("100115"), kOutPatient);
    c.execute(QStringLiteral("UPDATE BUILD_FILE..tbCoKLVExam SET KlvExam = ? WHERE KLVExamID = 'PA001'"), {kExam});
    c.execute(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET ItemName = ? WHERE ItemID = '10001'"), {kMedicine});
    c.execute(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET ItemName = ? WHERE ItemID = '20001'"), {kSupply});
    c.execute(QStringLiteral("UPDATE BUILD_FILE..tbCoOtherRevenue SET OtherRevenue = ? WHERE OtherRevenueID = "
                             "'EQ002'"),
              {kRental});
    c.execute(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET Unit = ? WHERE ItemID IN ('10001', '20001')"), {kUnit});
    for (const auto& [code, name] : kDepartments)
        c.execute(QStringLiteral("UPDATE BUILD_FILE..tbCoRevenueCode SET Revenue = ? WHERE RevenueID = ?"),
                  {name, code});
    c.execute(QStringLiteral("UPDATE BUILD_FILE..tbCoPackage SET PackageName = ? WHERE PackageID = 'PKG02'"),
              {kPackage});
    for (const char* hospNum : {"100102", "100106", "100110"})
        person("PATIENT_DATA..tbMaster", "HospNum", QString::fromLatin1(hospNum), kWardPatient);
    // The nursing stations' requests as their nurses typed them.
    c.execute(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET ItemDesc = ?, DoctorName = ?, RequestBy = "
                             "?, Remarks = ? WHERE IdNum IN ('250102', '250109')"),
              {kExam, kStationDoctor, kNurse, kStationRemark});
}

inline QString userName() {
    return kUser.last + QStringLiteral(", ") + kUser.first + u' ' + kUser.middle;
}

// What each report of the day's lines prints of the day's charges, as the launcher (the menu item's control)
// opens it: the patients of the lines it lists (family and given names), the items, the doctor of the fee or
// of the request; the hospital on every one, the user who prints on those that name who printed them.
inline QStringList dayReportNames(const QString& control, const QString& file) {
    const QStringList in{kInPatient.last, kInPatient.first}, out{kOutPatient.last, kOutPatient.first},
        walkIn{kWalkIn.last, kWalkIn.first};
    const QStringList items{kExam, kMedicine, kSupply, kRental, kDoctor.last, kDoctor.first};
    const QStringList doctor{kDoctor.last, kDoctor.first};
    const QStringList printedBy{userName()};
    QStringList departments;
    for (const auto& d : kDepartments)
        departments << d.second;
    // The daily income of the charge patients, and of the cash patients.
    if (control == u"mnuCharge")
        return in + out + items + printedBy + QStringList{kHospital, kAddress};
    if (control == u"mnuCash")
        return walkIn + QStringList{kExam, kMedicine} + printedBy + QStringList{kHospital, kAddress};
    const QHash<QString, QStringList> names{
        {"ABGMonthlyReport.rpt", in + out + walkIn + QStringList{kExam} + printedBy},
        {"IncomeReport_Newer.rpt", in + QStringList{kExam}},
        {"IncomeReport_OPDNewer.rpt", out + QStringList{kExam}},
        {"IncomeReport_Detailed.RPT", in + out + walkIn + QStringList{kExam}},
        {"ReportIncome.rpt", in + out + walkIn + QStringList{kExam}},
        {"PromissoryNote.RPT", out + items},
        {"PulmoMonthly.rpt", in + out + walkIn + items},
        {"PulmoMonthlyReport_Cash.rpt", walkIn + QStringList{kExam, kMedicine}},
        {"PulmoMonthlyReport_Prepaid.rpt", walkIn + QStringList{kExam, kMedicine}},
        {"PulmoMonthlyReport_InPatient.rpt", in + items},
        {"PulmoMonthlyReport_OutPatient.rpt", out + items},
        {"RentalReport.rpt", in + out + QStringList{kRental} + printedBy},
        {"PulmoDailyIncomeReport.RPT", in + out + walkIn + items + printedBy},
        {"PulmoResultABGMonthly.rpt", {}},
        {"CensusReport_Exams.RPT", QStringList{kExam} + printedBy},
        {"CensusReport_Procedures.RPT", printedBy},
        {"CensusReport_Supplies.RPT", QStringList{kMedicine, kSupply} + printedBy},
        {"IncomeReport_Summary.RPT", {kExam}},
        {"PulmoMonthlyINV.rpt", {kMedicine, kSupply}},
        {"ReportStatistical.rpt", {kExam}},
        {"StatisticalReport.rpt", QStringList{kExam} + printedBy},
        {"StatisticalReportMedsSupplies.rpt", QStringList{kMedicine, kSupply} + printedBy},
        {"PulmoStatisticalReport.RPT", items + departments},
        {"CommissionReport.rpt", doctor},
        {"DoctorsContribution.rpt", doctor},
        {"DailyRequestByStations.rpt", {}},
        {"rptStatusReport.rpt", {}},
        {"StockCardReportSummary.rpt", {kMedicine, kSupply, kUnit}},
    };
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.key().compare(file, Qt::CaseInsensitive) == 0)
            return it.value() + QStringList{kHospital, kAddress};
    }
    qFatal("no names are set down for %s", qPrintable(file));
}

// The demo's day, as the date prompt leaves it.
inline QString demoDay() {
    return testsupport::Fixture::demoMoment().date().toString(QStringLiteral("MM/dd/yyyy"));
}

} // namespace printednames
