/*
 * Builds the main window's rules as plain values: the menu groups with their items and commands,
 * the per-site list of controls to show or hide with their designed visibility, the accelerator
 * handling of captions, the blink colour cycle, the test for when a character announces, and the
 * report launches for the census, statistical and transaction reports. Nothing here touches
 * widgets or runs a statement; the census launches only carry their refresh procedure and its
 * values for the caller to run.
 */
#include "startup/frmmainmenurules.h"

#include "platform/compat/vbdates.h"
#include "startup/frmmainmenuqueries.h"

#include <QDir>
#include <QFileInfo>

namespace mainmenu {

namespace {

// An empty command leaves the item with no command attached, as for the two Quit Application
// entries.
Item item(const char* caption, const char* tip, std::optional<commands::Command> command) {
    return Item{QString::fromLatin1(caption), QString::fromLatin1(tip), command};
}

// A date the prompts handed back as text, in the form a report parameter takes; a text that is not a
// date goes on as it stands.
QString asReportDate(const QString& text) {
    // When parsing fails, the text passes on unchanged, so a blank or free-typed entry reaches the
    // report as typed.
    const auto d = compat::parseDateTime(text);
    return d ? compat::formatDate(d->date(), QStringLiteral("mm/dd/yyyy")) : text;
}

} // namespace

const QList<Group>& groups() {
    using C = commands::Command;
    // Built once on first call and returned by reference, so each caller sees the same list for
    // the life of the program.
    static const QList<Group> all = {
        {QStringLiteral("&Data Entry"),
         1,
         {item("Assessment", "Assessment Entry", C::Assessment),
          item("Charge Entry", "Out-Patient Request Entry (CHARGE)", C::ChargeEntry),
          item("In-Patient Request Entry", "In-Patient Request Entry", C::InPatientRequest),
          item("Discharge Notice", "Discharge Notice", C::DischargeNotice),
          item("Pharmacy Request Entry", "Pharmacy Request Entry", C::PharmacyRequest),
          item("CSR Request Entry", "Cash Link Entry", C::SupplyRequest)}},
        {QStringLiteral("&Results"),
         10,
         {item("Result Entry", "Result Entry", C::ResultEntry),
          item("Result Inquiry", "Result Inquiry", C::ResultInquiry)}},
        {QStringLiteral("&File Maintenance"),
         20,
         {item("Request Cancellation", "Request Cancellation", C::RequestCancellation),
          item("Re-Print Chargeslip", "Re-Print Chargeslip", C::RePrintChargeslip),
          item("Patient's Ledger", "Patient's LEdger", C::PatientLedger),
          item("Census by Station", "Census by Station", C::CensusByStation),
          item("All Patient Census", "All Patient Census", C::AllPatientCensus),
          item("Receivable Entry", "Recievable Entry", C::ReceivableEntry)}},
        {QStringLiteral("R&eports"),
         30,
         {item("Audit Report", "Audit Report", C::AuditReport),
          item("Statistical Report", "Statistical Report", C::StatisticalReport),
          item("Monthly Report", "Monthly Report", C::MonthlyReport),
          item("Daily Income Report", "Daily Income Report", C::DailyIncomeReport),
          item("Assessment Status", "Assessment Status", C::AssessmentStatus),
          item("Pharmacy Request Status", "Pharmacy Request Status", C::PharmacyStatus),
          item("CSR Request Status", "CSR Request Status", C::SupplyStatus)}},
        {QStringLiteral("&Quit Application"),
         40,
         {item("Quit Application", "Exit Application", std::nullopt),
          item("User Rights", "User Rights", std::nullopt)}},
    };
    return all;
}

QList<QPair<QString, bool>> siteSwitches(const QString& clientName) {
    // Trimming and upper-casing make " zaq" and "ZAQ" the same site.
    const QString site = clientName.trimmed().toUpper();
    QList<QPair<QString, bool>> out;
    auto set = [&out](const char* name, bool visible) { out.append({QString::fromLatin1(name), visible}); };
    // Pairs come out in the order they are set, and a name can appear twice: for ZAQ, mnuCensus is
    // set false and then true, so a caller that applies them in order ends with it shown.
    if (site != QLatin1String("QVLB")) {
        set("mnuSummary", false);
        set("menuRental", false);
    }
    if (site != QLatin1String("ZAQ")) {
        set("mnuCensus", false);
        set("mnuPromissory", false);
    }
    if (site == QLatin1String("ZAQ")) {
        set("mnuAuditReport", true);
        set("mnuReportMonthly", false);
        set("mnuCensus", false);
        set("mnuPromissory", false);
        set("mnuCensus", true);
        set("mnuMonthlyReportSupplies", false);
        set("mnuABGReport", false);
    }
    // isGreenSite normalises the name itself, so passing the already normalised site gives the
    // same answer.
    if (isGreenSite(site)) {
        set("mnuMonthRepMonth", false);
        set("mnuMonthIncome", false);
        set("mnuProcedure", true);
        set("mnuMedsSupplies", true);
        set("mnuMedsSupsSep", true);
    }
    if (site == QLatin1String("YOP")) {
        set("cmdPending", true);
        set("mnuAll", true);
    }
    if (site == QLatin1String("KEPLO")) {
        set("btnTransaction", true);
        set("Label2", true);
    }
    return out;
}

// Every control that siteSwitches can name appears here with its designed visibility; most are the
// opposite of what the switches set.
QList<QPair<QString, bool>> designVisibility() {
    return {{QStringLiteral("mnuSummary"), true},
            {QStringLiteral("menuRental"), true},
            {QStringLiteral("mnuCensus"), true},
            {QStringLiteral("mnuPromissory"), true},
            {QStringLiteral("mnuAuditReport"), false},
            {QStringLiteral("mnuReportMonthly"), true},
            {QStringLiteral("mnuMonthlyReportSupplies"), true},
            {QStringLiteral("mnuABGReport"), true},
            {QStringLiteral("mnuMonthRepMonth"), true},
            {QStringLiteral("mnuMonthIncome"), true},
            {QStringLiteral("mnuProcedure"), false},
            {QStringLiteral("mnuMedsSupplies"), false},
            {QStringLiteral("mnuMedsSupsSep"), false},
            {QStringLiteral("cmdPending"), false},
            {QStringLiteral("mnuAll"), false},
            {QStringLiteral("btnTransaction"), false},
            {QStringLiteral("Label2"), false}};
}

bool isGreenSite(const QString& clientName) {
    const QString site = clientName.trimmed().toUpper();
    return site == QLatin1String("GLIBOX") || site == QLatin1String("TERVAN");
}

// A zero count never announces. An idle character announces on every positive poll, while a busy
// one announces only when the count changes: busy with 3 against a last count of 3 gives false,
// and busy with 4 against 3 gives true.
bool shouldAnnounce(bool busy, int count, int lastCount) {
    return count > 0 && (!busy || count != lastCount);
}

// A '&' followed by another character is dropped and that character kept, so "&&" becomes "&" and
// "R&eports" becomes "Reports"; a '&' at the very end stays.
QString withoutKey(const QString& caption) {
    QString plain;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        plain += caption[i];
    }
    return plain;
}

QChar keyOf(const QString& caption) {
    // The first '&' not followed by a second '&' marks the key, returned upper-cased: "R&eports"
    // gives 'E', while "A&&B" has no key and gives a null QChar.
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            return caption[i + 1].toUpper();
        ++i;
    }
    return {};
}

QColor blinkColour(int step) {
    static const QColor colours[12] = {{255, 255, 192}, {255, 255, 128}, {255, 255, 0},   {192, 192, 0},
                                       {128, 128, 0},   {64, 64, 0},     {64, 64, 0},     {128, 128, 0},
                                       {192, 192, 0},   {255, 255, 0},   {255, 255, 128}, {255, 255, 192}};
    // The double modulo wraps any step into 0..11, including negative ones: -1 gives ((-1 % 12) +
    // 12) % 12 = 11, and 25 gives 1.
    return colours[((step % 12) + 12) % 12];
}

namespace {
ReportLaunch census(const QDate& today, const QString& procedure, const char* file, const char* title) {
    ReportLaunch r;
    r.refreshProcedure = procedure;
    // The refresh procedure takes the day as yyyy/MM/dd (Qt format) and an empty second value,
    // while the report's parameter is written with the compat formatter's mm/dd/yyyy pattern.
    r.refreshParameters = {today.toString(QStringLiteral("yyyy/MM/dd")), QString()};
    r.reportFile = QString::fromLatin1(file);
    r.parameters = {compat::formatDate(today, QStringLiteral("mm/dd/yyyy"))};
    r.title = QString::fromLatin1(title);
    return r;
}
} // namespace

ReportLaunch censusByStation(const QDate& today) {
    return census(today, queries::CensusByStation, "\\Reports\\CensusByStation.RPT", "Census by Station");
}

ReportLaunch allPatientCensus(const QDate& today) {
    return census(today, queries::CensusAllPatients, "\\Reports\\GrandCensus.RPT", "All Patients Census");
}

ReportLaunch statisticalReport(const QString& startDate, const QString& endDate, const QString& company) {
    ReportLaunch r;
    r.reportFile = QStringLiteral("\\Reports\\PulmoStatisticalReport.RPT");
    // The dates go on exactly as given, unlike the transaction report, which converts them through
    // asReportDate.
    r.parameters = {startDate, endDate, company};
    r.title = QStringLiteral("Statistical Report");
    return r;
}

ReportLaunch transactionReport(const TransactionOptions& o, const QString& clientName, const QString& company,
                               const QString& address) {
    ReportLaunch r;
    // Only the exact text "OK" picks the per-exam file, which takes the exam code in place of the
    // company.
    if (o.perExam == QLatin1String("OK")) {
        r.reportFile = QStringLiteral("\\Reports\\PulmoMonthlyReport_PerExam.RPT");
        r.parameters = {asReportDate(o.startDate), asReportDate(o.endDate), o.patientGroup, o.examCode, address};
    } else {
        r.reportFile = QStringLiteral("\\Reports\\PulmoMonthlyReport.RPT");
        r.parameters = {asReportDate(o.startDate), asReportDate(o.endDate), o.patientGroup, company, address};
    }
    r.title = QStringLiteral("Transaction Report");
    // Export is offered only for the ZAQ site, normalised the same way as in siteSwitches.
    r.offerExport = clientName.trimmed().toUpper() == QLatin1String("ZAQ");
    return r;
}

} // namespace mainmenu
