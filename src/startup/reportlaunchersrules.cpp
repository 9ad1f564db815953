/*
 * Builds the report launcher for each report menu item, partly from a fixed table and partly from
 * cases that depend on the site, and turns a launcher's value list into the report's ordered
 * values. launcherFor checks its special controls first: the daily income items, the detailed
 * income report, the month report and the station report. Any other control falls back to the
 * static table. launcherControls lists the same controls, so it must change whenever either source
 * does. The small helpers build one launcher together: plain sets the right, path, values and
 * title, guarded adds the file test and the export offer, and atDatabase and withoutPrompt each
 * switch one flag on a copy.
 */
#include "startup/reportlaunchersrules.h"

#include "startup/frmmainmenurules.h"

#include <QHash>

namespace launchers {

namespace {

// These constants stand for the period, hospital, user and site fields, which valuesFor reads from
// Answers at run time. Their literal text stays empty; only lit fills it.
const Value S{Source::Start, {}};
const Value E{Source::End, {}};
const Value C{Source::Company, {}};
const Value A{Source::Address1, {}};
const Value U{Source::User, {}};
const Value N{Source::ClientName, {}};
// The text is converted as Latin-1, so the literals must be plain Latin-1 text.
Value lit(const char* text) {
    return Value{Source::Literal, QString::fromLatin1(text)};
}

// The menu an item sits in decides the right it asks: the right of the button-bar item that pops that
// menu up.
commands::Command commandOf(const QString& control) {
    using commands::Command;
    // The table is built once, on the first call. Any control not listed here, which includes
    // every item of the Reports menu, gets MonthlyReport from the default at the return. For
    // example, "mnuCash" gives DailyIncomeReport and "mnuStockCard" gives MonthlyReport.
    static const QHash<QString, Command> popUps = {
        {QStringLiteral("mnuProcedureStatistical"), Command::StatisticalReport},
        {QStringLiteral("mnuMedsStat"), Command::StatisticalReport},
        {QStringLiteral("mnuInPatient"), Command::AuditReport},
        {QStringLiteral("mnuOutPatient"), Command::AuditReport},
        {QStringLiteral("mnuCharge"), Command::DailyIncomeReport},
        {QStringLiteral("mnuCash"), Command::DailyIncomeReport},
        {QStringLiteral("mnuAll"), Command::DailyIncomeReport}};
    return popUps.value(control, Command::MonthlyReport);
}

// A launcher that asks its menu's right and the period, opens its file and shows it.
Launcher plain(const char* control, const char* file, QList<Value> values, const char* title) {
    Launcher l;
    l.control = QString::fromLatin1(control);
    l.command = commandOf(l.control);
    // The file name is prefixed with the Reports folder. For example, "RentalReport.rpt" becomes
    // \Reports\RentalReport.rpt in the string's value.
    l.reportFile = QStringLiteral("\\Reports\\") + QString::fromLatin1(file);
    l.values = std::move(values);
    l.title = QString::fromLatin1(title);
    return l;
}

// A launcher of the Reports menu that tests its file or offers the export.
Launcher guarded(const char* control, const char* file, QList<Value> values, const char* title, bool fileTest,
                 bool offerExport) {
    // It builds on plain, so the right, path, values and title are set the same way, and only the
    // two flags differ.
    Launcher l = plain(control, file, std::move(values), title);
    l.fileTest = fileTest;
    l.offerExport = offerExport;
    return l;
}

// It takes the launcher by value and returns the changed copy, so it can wrap a plain or guarded
// call inside the table's initializer.
Launcher atDatabase(Launcher l) {
    l.atDatabase = true;
    return l;
}

Launcher withoutPrompt(Launcher l) {
    l.datePrompt = false;
    return l;
}

// The list is built once and kept for the program's life, and both launcherFor and
// launcherControls walk it in this order. The five controls that launcherFor handles in its own
// branches do not appear in it.
const QList<Launcher>& table() {
    static const QList<Launcher> all = {
        plain("mnuProcedureStatistical", "StatisticalReport.rpt", {S, E, C, A, U}, "Statistical Report"),
        plain("mnuMedsStat", "StatisticalReportMedsSupplies.rpt", {S, E, C, A, U}, "Statistical Report"),
        plain("mnuInPatient", "IncomeReport_Newer.rpt", {S, E, lit("PA"), C, A}, "In-Patient Income Report"),
        plain("mnuOutPatient", "IncomeReport_OPDNewer.rpt", {S, E, lit("PA"), C, A}, "Out-Patient Income Report"),
        plain("mnuABGMonth", "PulmoMonthly.rpt", {S, E}, "ABG Daily Report"),
        plain("mnuABGDaily", "ABGMonthlyReport.rpt", {S, E, C, A, U}, "ABG Monthly Report"),
        plain("mnuProcedureStat", "StatisticalReport.rpt", {S, E, C, A, U}, "Statistical Report"),
        plain("mnuMedsSuppliesDaily", "PulmoMonthlyINV.rpt", {S, E, C, A}, "ABG Monthly Report"),
        plain("mnuMedsSuppliesStat", "StatisticalReportMedsSupplies.rpt", {S, E, C, A, U}, "Statistical Report"),
        plain("mnuDoctorContribution", "DoctorsContribution.rpt", {C, A, lit("Pulmonary Department"), S, E},
              "Doctor Contribution Report"),
        plain("mnuABGReport", "PulmoResultABGMonthly.rpt", {S, E, C, A}, "Monthly Report"),
        plain("mnuInSummary", "PulmoMonthlyReport_InPatient.rpt", {S, E, C, A}, "In Patient Summary Report"),
        plain("mnuOutSummary", "PulmoMonthlyReport_OutPatient.rpt", {S, E, C, A}, "Out Patient Summary Report"),
        plain("mnuCashSummary", "PulmoMonthlyReport_Cash.rpt", {S, E, C, A}, "Cash Patient Summary Report"),
        plain("mnuPrepaid", "PulmoMonthlyReport_Prepaid.rpt", {S, E, C, A}, "In Patient Summary Report"),
        plain("menuRental", "RentalReport.rpt", {C, A, S, E, U}, "Rental Report"),
        plain("mnuMonthlyReportSupplies", "PulmoMonthlyINV.rpt", {S, E, C, A}, "Monthly Report Supplies"),
        withoutPrompt(plain("mnuStockCard", "StockCardReportSummary.rpt", {C, A}, "Stocks On Hand Report")),
        plain("mnuAll", "PulmoDailyIncomeReport.RPT", {lit("C"), S, E, U}, "Daily Income Report (ALL PATIENTS)"),

        guarded("mnuCommission", "CommissionReport.rpt", {S, E, A, C}, "COMMISSION REPORT", true, false),
        guarded("mnuMonthDiagnostic", "ReportStatistical.rpt", {S, E, lit("PA"), A, C}, "INCOME REPORT", true, false),
        atDatabase(guarded("menuIncomeReportSummary", "IncomeReport_Summary.RPT", {S, E, lit("PA"), C, A},
                           "Monthly Report", false, true)),
        guarded("mnuPharmaRequest", "rptStatusReport.rpt", {S, E, C}, "Pharmacy Request Report", false, false),
        guarded("mnuABGExam", "CensusReport_Exams.RPT", {S, E, C, A, U}, "Monthly Report", false, true),
        guarded("mnuProcedureCensus", "CensusReport_Procedures.RPT", {S, E, C, A, U}, "Monthly Report", false, true),
        guarded("mnuSuppliesCensus", "CensusReport_Supplies.RPT", {S, E, C, A, U}, "Monthly Report", false, true),
        guarded("mnuPromissory", "PromissoryNote.RPT", {S, E, C}, "Monthly Report", false, true),
    };
    return all;
}

// The daily income reports: one file for three patient groups; only site YOP asks for the period.
Launcher dailyIncome(const QString& control, const QString& clientName) {
    // dailyIncome is only reached for "mnuCharge" or "mnuCash". The charge item passes the literal
    // "A", and the cash item passes "B".
    const bool charge = control == QLatin1String("mnuCharge");
    const char* letter = charge ? "A" : "B";
    Launcher l = plain(charge ? "mnuCharge" : "mnuCash", "PulmoDailyIncomeReport.RPT", {lit(letter)},
                       "Daily Income Report (CHARGE PATIENTS)");
    // At site YOP the values become the letter, the period and the user, and the date prompt stays
    // on. At any other site only the letter is passed and the prompt is switched off. For example,
    // "mnuCash" at " yop " gives {"B", start, end, user}.
    if (isSite(clientName, "YOP"))
        l.values = {lit(letter), S, E, U};
    else
        l.datePrompt = false;
    return l;
}

} // namespace

// Only the client name is trimmed and upper-cased, so the site argument must already be in
// capitals. " yop " matches "YOP", but "YOPX" does not.
bool isSite(const QString& clientName, const char* site) {
    return clientName.trimmed().toUpper() == QLatin1String(site);
}

std::optional<Launcher> launcherFor(const QString& control, const QString& clientName) {
    // This is computed once, but only the detailed income and month report branches use it.
    const bool zaq = isSite(clientName, "ZAQ");
    // The special controls are tested before the table, so their site-dependent launchers are the
    // ones returned.
    if (control == QLatin1String("mnuCharge") || control == QLatin1String("mnuCash"))
        return dailyIncome(control, clientName);
    // ZAQ gets the detailed income file, pointed at the database, with the export offered. Every
    // other site gets a file-tested report whose values put the address before the company.
    if (control == QLatin1String("menuIncomeReportDetailed")) {
        if (zaq)
            return atDatabase(guarded("menuIncomeReportDetailed", "IncomeReport_Detailed.RPT",
                                      {S, E, lit("PA"), C, A}, "Monthly Report", false, true));
        return guarded("menuIncomeReportDetailed", "ReportIncome.rpt", {S, E, lit("PA"), A, C}, "INCOME REPORT", true,
                       false);
    }
    if (control == QLatin1String("mnuMonthRepMonth")) {
        if (zaq)
            return guarded("mnuMonthRepMonth", "PulmoMonthly.RPT", {S, E, C}, "Monthly Report", false, true);
        return guarded("mnuMonthRepMonth", "PulmoMonthly.rpt", {S, E, lit("PA"), A, C, N}, "Monthly REPORT", true,
                       false);
    }
    if (control == QLatin1String("mnuStation")) {
        // This launcher is built with plain and then only fileTest is set, so it offers no export
        // and, through commandOf, asks the MonthlyReport right.
        Launcher l = plain("mnuStation", "DailyRequestByStations.rpt", {S, E, lit("PA"), C, A},
                           "Daily Requests from Stations Report");
        l.fileTest = true;
        return l;
    }
    // The first table entry with the control wins. A control found neither in the branches nor in
    // the table yields no launcher.
    for (const Launcher& l : table()) {
        if (l.control == control)
            return l;
    }
    return std::nullopt;
}

// The table's controls come first, in table order, followed by the five controls handled by
// branches in launcherFor. A new branch there needs its control added here.
QStringList launcherControls() {
    QStringList out;
    for (const Launcher& l : table())
        out << l.control;
    out << QStringLiteral("mnuCharge") << QStringLiteral("mnuCash") << QStringLiteral("menuIncomeReportDetailed")
        << QStringLiteral("mnuMonthRepMonth") << QStringLiteral("mnuStation");
    return out;
}

// There is one output per Value, in launcher order, so the order of the list is the report's
// parameter order. For example, {S, E, lit("PA"), C, A} yields start, end, "PA", company,
// address1. An empty value list gives an empty result.
QVariantList valuesFor(const Launcher& launcher, const Answers& a) {
    QVariantList out;
    for (const Value& v : launcher.values) {
        switch (v.source) {
        case Source::Start:
            out << a.start;
            break;
        case Source::End:
            out << a.end;
            break;
        case Source::Company:
            out << a.company;
            break;
        case Source::Address1:
            out << a.address1;
            break;
        case Source::User:
            out << a.user;
            break;
        case Source::ClientName:
            out << a.clientName;
            break;
        case Source::Literal:
            out << v.literal;
            break;
        }
    }
    return out;
}

QString reportDatabase() {
    return QStringLiteral("CLINICAL_AREA");
}

QString missingFileMessage(const QString& fullPath) {
    return QStringLiteral("The file ") + fullPath + QStringLiteral(" does not exists. Please inform Technical Support.");
}

// Only the first two dot-separated parts are kept. For example, "3.12.7" gives "Title 3.12", and
// "3" gives "Title 3.0" through the default for the missing second part.
QString missingFileTitle(const QString& programTitle, const QString& version) {
    const QStringList parts = version.split(u'.');
    return programTitle + u' ' + parts.value(0, QStringLiteral("0")) + u'.' + parts.value(1, QStringLiteral("0"));
}

// QDate compares whole days. An invalid date on either side fails. A start equal to the end, or an
// end equal to today, passes, while a start one day after the end fails.
bool isValidPeriod(const QDate& start, const QDate& end, const QDate& today) {
    return start.isValid() && end.isValid() && end <= today && start <= end;
}

} // namespace launchers
