// The plan table: every statement of the program with its example values, the procedures with the values
// the windows send, and the reports' data sets. The query-plan test checks each row's plans and work; the
// benchmarks time each row on the generated hospitals.

#include "plantable.h"

#include "admin/frmdailyreportqueries.h"
#include "admin/frmprogsettingsqueries.h"
#include "admin/frmtrailsqueries.h"
#include "admin/frmuserlogsqueries.h"
#include "admin/frmuserrightsqueries.h"
#include "cashpatients/frmassessmentqueries.h"
#include "cashpatients/frmcashpatientqueries.h"
#include "cashpatients/frmcashwalkinqueries.h"
#include "cashpatients/frmlistassessmentqueries.h"
#include "cashpatients/frmlistcashinpatientqueries.h"
#include "cashpatients/frmoutpatientqueries.h"
#include "chargeslips/dischargequeries.h"
#include "chargeslips/frmcancelqueries.h"
#include "chargeslips/frmchargeslipsearchqueries.h"
#include "chargeslips/frmchargeslipsettingqueries.h"
#include "chargeslips/frmledgerqueries.h"
#include "chargeslips/frmpatientledgerqueries.h"
#include "chargeslips/frmreprintingqueries.h"
#include "chargeslips/frmtransactionqueries.h"
#include "charging/cdfqueries.h"
#include "charging/chargesavequeries.h"
#include "charging/chargeslipqueries.h"
#include "charging/frmlistofpackagequeries.h"
#include "charging/frmrequestqueries.h"
#include "charging/paidreceiptnotice.h"
#include "charging/pricingqueries.h"
#include "charging/storedprocsqueries.h"
#include "common/approvalqueries.h"
#include "common/frmsearchqueries.h"
#include "common/modglobalsqueries.h"
#include "common/modmainqueries.h"
#include "common/sessionqueries.h"
#include "hospitaldb/paidlinequeries.h"
#include "hospitaldb/procsupport.h"
#include "outpatient/frmcommunicationqueries.h"
#include "outpatient/frmoutrequestqueries.h"
#include "patients/frmaddwalkinqueries.h"
#include "patients/frmdisplayoutpatientqueries.h"
#include "patients/frmlistpatientqueries.h"
#include "patients/frmpatientsqueries.h"
#include "patients/frmprecautionsqueries.h"
#include "patients/frmsearchpatientqueries.h"
#include "patients/frmwalkinupdatequeries.h"
#include "patients/patientsearchqueries.h"
#include "patients/picklistsqueries.h"
#include "patients/walkinqueries.h"
#include "receivables/frmreceivableentryqueries.h"
#include "receivables/frmreceivablerequestqueries.h"
#include "receivables/frmreceivablesearchqueries.h"
#include "resultlayouts/frmnebulizationqueries.h"
#include "resultlayouts/resultlayoutqueries.h"
#include "results/frmcancelresultqueries.h"
#include "results/frmlistinterpretationsqueries.h"
#include "results/frmresultentryqueries.h"
#include "results/frmresultver3queries.h"
#include "results/resultinquiryqueries.h"
#include "results/resultswitchqueries.h"
#include "siteresults/siteresultqueries.h"
#include "startup/frmmainmenuqueries.h"
#include "startup/modmainqueries.h"
#include "suite/codesearchqueries.h"
#include "suite/drugqueries.h"
#include "suite/loginqueries.h"
#include "suite/patientqueries.h"
#include "supplies/frmsendpharmacyqueries.h"
#include "supplies/supplyrequestqueries.h"
#include "supplies/supplystatusqueries.h"

namespace plans {

namespace {

// The patients of the patient file whose last name begins with the text.
// The range is the one the searches seek.
Scope patientsNamed(const QString& last, const char* reason) {
    // prefixRange gives the bounds lo and hi that the name searches seek, with names at or above
    // lo and below hi, so this count reads the same stretch of the patient file a search of that
    // name would. The Scope holds the count text, its two values and the reason, and the count's
    // answer is the number of scope rows the run is allowed perScopeRow for.
    const auto [lo, hi] = hospitaldb::detail::prefixRange(last);
    // The two ? marks take lo and then hi, in the order of the value list that follows.
    return {QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbMaster WHERE LastName >= ? AND LastName < ?"),
            {lo, hi},
            QString::fromUtf8(reason)};
}

// The same, in the patient file and in the walk-ins' file.
Scope patientsAndWalkInsNamed(const QString& last, const char* reason) {
    // One range serves both files, so each patient and each walk-in of the name counts once: a
    // name with 40 patients and 15 walk-ins gives a scope of 55 rows.
    const auto [lo, hi] = hospitaldb::detail::prefixRange(last);
    // The value list repeats lo and hi because each subquery has its own pair of marks, and the
    // marks are filled left to right.
    return {QStringLiteral("SELECT (SELECT COUNT(*) FROM PATIENT_DATA..tbMaster WHERE LastName >= ? AND LastName < ?) "
                           "+ (SELECT COUNT(*) FROM PATIENT_DATA..tbCashPatient WHERE LastName >= ? AND LastName < ?)"),
            {lo, hi, lo, hi},
            QString::fromUtf8(reason)};
}

// The paid lines of the cash lists' waiting period: thirty days back from the demo moment.
Scope waitingPaidLines() {
    // The count is bounded by the line's date alone and ignores whether a request carries the
    // receipt. Per the header's rule, every line the list must look at earns perScopeRow, not only
    // the lines it keeps.
    return {QStringLiteral("SELECT COUNT(*) FROM BILLING..tbCashAssessment WHERE ORDate >= ?"),
            {QStringLiteral("2026-02-14")},
            QStringLiteral("a payment waits while no request carries its receipt: each line of the period is "
                           "looked up in the requests, and no index of the paid lines can know which are requested")};
}

// The paid lines of the period as the waiting list reads them, each with the lines of its receipt: whether a
// line is still offered depends on the cashier's voids of it, which stand on the same receipt, so each line
// of the period looks over its receipt's few lines through the receipt index.
Scope waitingPaidLinesWithTheirReceipts() {
    // Only a is held to the period, while w is any line of the same receipt, so the count is of
    // line pairs. A receipt whose three lines all fall in the period adds 3 × 3 = 9. One with a
    // single line in the period and two other lines dated earlier adds 1 × 3 = 3. Both sides go
    // through db::cashier::held, so the receipts are compared in the same form.
    return {QStringLiteral("SELECT COUNT(*) FROM BILLING..tbCashAssessment a JOIN BILLING..tbCashAssessment w ON "
                           "%1 = %2 WHERE a.ORDate >= ?")
                .arg(db::cashier::held(QStringLiteral("w.Ornumber")), db::cashier::held(QStringLiteral("a.Ornumber"))),
            {QStringLiteral("2026-02-14")},
            QStringLiteral("a payment waits while no request carries its receipt and no void of the cashier "
                           "cancels it: each line of the period is looked up in the requests and in its receipt")};
}

// The section's requests awaiting a result (a partial index holds them).
Scope sectionAwaitingResult() {
    // Only the section is bound as a value, and the status is fixed in the text. The count is
    // therefore the section's requests in that status, whatever name the list searches: the name
    // narrows the answer, not the scope.
    return {
        QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE RequestStatus = 'X' AND RevenueID = ?"),
        {QStringLiteral("PA")},
        QStringLiteral("the name is in the patient files and the wait in the requests: the list reads the "
                       "requests awaiting a result and keeps those of the name (or the name's patients, more)")};
}

// One reason text is shared by every row whose scope is the patients of a searched name, whether
// they are counted in one file or in both.
const char* const kNameWithRequests = "the patients of the name with a request: each patient of the name is probed "
                                      "in the requests, as no index holds a name and a request together";

// The rows of procedureCalls() with a scope.
QList<QPair<QString, Scope>> scopes() {
    // both counts the name in the patient file and in the walk-ins' file, for lists that search
    // the two. file, below, counts the patient file only.
    const auto both = [](const char* last) {
        return patientsAndWalkInsNamed(QString::fromUtf8(last), kNameWithRequests);
    };
    const auto file = [](const char* last) { return patientsNamed(QString::fromUtf8(last), kNameWithRequests); };
    // Each pair's first text must equal a row name of procedureCalls() exactly, case included,
    // because the loop there compares with ==. A text that matches no row sets no scope. A window
    // row and the procedure row behind it get the same scope. For the procedure rows shown, the
    // name counted is the one the row's own values search, so the scope matches that run's answer.
    return {
        {QStringLiteral("window: work list by last name"), sectionAwaitingResult()},
        {QStringLiteral("Clinical_Area..sp_pulmoGetResultsEntry"), sectionAwaitingResult()},
        {QStringLiteral("window: work list by family and given name"), sectionAwaitingResult()},
        {QStringLiteral("Clinical_Area..sp_Pulmogetpatientbyfirstname"), sectionAwaitingResult()},
        {QStringLiteral("window: in-patients under cash basis"), waitingPaidLines()},
        {QStringLiteral("Clinical_Area..get_cashinpatient"), waitingPaidLines()},
        {QStringLiteral("window: cash link list"), waitingPaidLinesWithTheirReceipts()},
        {QStringLiteral("Clinical_Area..sp_nucashlink"), waitingPaidLinesWithTheirReceipts()},
        {QStringLiteral("window: cancellation list by last name"), both("MENDOZA")},
        {QStringLiteral("Clinical_Area..sp_Pulmogetcancelbylastname"), both("REYES")},
        {QStringLiteral("window: requests by last name"), both("MENDOZA")},
        {QStringLiteral("charge-slip search by name"), both("REYES")},
        {QStringLiteral("window: inquiry: regular patients by name"), file("SANTOS")},
        {QStringLiteral("Clinical_Area..sp_pulmogetpatient"), file("SANTOS")},
        {QStringLiteral("window: prepaid requests by name"), file("SORIANO")},
        {QStringLiteral("prepaid requests by name"), file("REYES")},
        {QStringLiteral("window: billed patients by name"),
         patientsNamed(QStringLiteral("CASTRO"),
                       "the patients of the name with a billed admission: each patient of the name is probed in "
                       "the admissions, as no index holds a name and a bill together")},
        {QStringLiteral("window: cash picker: patients of a name"),
         patientsNamed(QStringLiteral("VILLANUEVA"),
                       "the admitted and out-patients of the name: each patient of the name is probed in the "
                       "admissions and the visits")},
    };
}

} // namespace

// Flattens the queries headers' lists into Statement rows, header by header in the order given and
// each list in its own order, keeping each query's name, text and example values. Names are not
// checked for repeats, so two headers could give rows of one name.
QList<Statement> programStatements() {
    QList<Statement> out;
    // A header's statements reach the table only through this list: a header left out of it, even
    // if included above, adds no rows.
    for (const db::Queries& list : {sessionqueries::all(),
                                    approval::queries::all(),
                                    search::queries::all(),
                                    modglobalsqueries::all(),
                                    modmainqueries::all(),
                                    modMain::queries::all(),
                                    mainmenu::queries::all(),
                                    codesearchqueries::all(),
                                    drugqueries::all(),
                                    loginqueries::all(),
                                    patientqueries::all(),
                                    patientsearch::queries::all(),
                                    picklists::queries::all(),
                                    listpatient::queries::all(),
                                    displaylist::queries::all(),
                                    addwalkin::queries::all(),
                                    olderwalkin::queries::all(),
                                    walkin::queries::all(),
                                    walkinupdate::queries::all(),
                                    precautions::queries::all(),
                                    searchpatient::queries::all(),
                                    pricingqueries::all(),
                                    storedprocsqueries::all(),
                                    cdfqueries::all(),
                                    charging::savequeries::all(),
                                    chargeslipqueries::all(),
                                    charging::paidreceipt::all(),
                                    frmrequestqueries::all(),
                                    frmlistofpackagequeries::all(),
                                    resultentry::queries::all(),
                                    ResultWindowSwitch::queries::all(),
                                    resultver3::queries::all(),
                                    resultinquiry::queries::all(),
                                    cancelresult::queries::all(),
                                    interpretations::queries::all(),
                                    frmoutrequestqueries::all(),
                                    frmcommunicationqueries::all(),
                                    requestcancel::queries::all(),
                                    reprinting::queries::all(),
                                    discharge::queries::all(),
                                    patientledger::queries::all(),
                                    chargeslipsetting::queries::all(),
                                    chargeslipsearch::queries::all(),
                                    prepaid::queries::all(),
                                    olderledger::queries::all(),
                                    assessment::queries::all(),
                                    cashwalkin::queries::all(),
                                    listassessment::queries::all(),
                                    cashrequest::queries::all(),
                                    supplystatus::queries::all(),
                                    supplyrequest::queries::all(),
                                    nebulization::queries::all(),
                                    receivablerequest::queries::all(),
                                    receivableentry::queries::all(),
                                    siteresults::queries::all(),
                                    userrights::queries::all(),
                                    hospitaldb::paidlinequeries::all()})
        for (const db::Query& q : list)
            out.append({q.name, q.sql, q.example});
    return out;
}

// Only the charging save queries listed by serverOnly() go here. They are kept apart from
// programStatements(), whose lists never include them.
QList<Statement> serverStatements() {
    QList<Statement> out;
    for (const db::Query& q : charging::savequeries::serverOnly())
        out.append({q.name, q.sql, q.example});
    return out;
}

// Statements written out here instead of coming from a queries header, each with its example
// values. Their table names mix cases, which does not affect the small-table check, since tablesOf
// lowercases the names it finds.
QList<Statement> comingStatements() {
    QList<Statement> out;
    // The lambda turns the name and text from UTF-8 C strings into QString. The values are stored
    // as given, each a QVariant built from a text literal.
    const auto row = [&out](const char* name, const char* sql, const QVariantList& params) {
        out.append({QString::fromUtf8(name), QString::fromUtf8(sql), params});
    };
    row("nurse communications of a patient",
        "SELECT * FROM STATION..tbNurseCommunicationFile WHERE IdNum = ? AND RequestNum = ?", {"4000010", "N100200"});
    row("nurse log book of a patient", "SELECT * FROM STATION..tbNurseLogBook WHERE IdNum = ? AND RequestNum = ?",
        {"4000010", "100200"});
    row("visit status", "SELECT OPDStatus FROM PATIENT_DATA..tbOutPatient WHERE IDNum = ?", {"5000010B"});
    row("emergency-room visit", "Select ERNum from PATIENT_DATA..tboutpatient where IDNum = ?", {"5000010B"});
    row("late charges, admission", "Select Latecharges from Patient_data..tbPatient where idnum = ?", {"4000010"});
    row("late charges, visit", "Select Latecharges from Patient_data..tboutPatient where idnum = ?", {"5000010B"});
    return out;
}

// In these rows the sql field holds a procedure's name, not a statement, and the values are its
// arguments in call order. The windows' procedures come first, each named "window: " plus its
// query's name, followed by the fixed calls below. Scopes are attached by name at the end, so each
// row's name decides which scope, if any, it gets.
QList<Statement> procedureCalls() {
    QList<Statement> out;
    // When name is nullptr, the procedure's text doubles as the row name. Passing a name is how
    // two calls of one procedure with different values stay apart.
    const auto row = [&out](const char* procedure, const QVariantList& args, const char* name = nullptr) {
        out.append({QString::fromUtf8(name ? name : procedure), QString::fromUtf8(procedure), args});
    };
    // The procedures the windows call, as their queries headers list them with example values.
    for (const db::Queries& list : {charging::savequeries::procedures(),
                                    frmrequestqueries::procedures(),
                                    frmlistofpackagequeries::procedures(),
                                    resultentry::queries::procedures(),
                                    resultver3::queries::procedures(),
                                    resultinquiry::queries::procedures(),
                                    interpretations::queries::procedures(),
                                    frmoutrequestqueries::procedures(),
                                    frmcommunicationqueries::procedures(),
                                    requestcancel::queries::procedures(),
                                    reprinting::queries::procedures(),
                                    discharge::queries::procedures(),
                                    patientledger::queries::procedures(),
                                    chargeslipsetting::queries::procedures(),
                                    chargeslipsearch::queries::procedures(),
                                    prepaid::queries::procedures(),
                                    olderledger::queries::procedures(),
                                    assessment::queries::procedures(),
                                    cashwalkin::queries::procedures(),
                                    listassessment::queries::procedures(),
                                    cashinpatient::queries::procedures(),
                                    cashpatient::queries::procedures(),
                                    cashrequest::queries::procedures(),
                                    supplystatus::queries::procedures(),
                                    sendpharmacy::queries::procedures(),
                                    nebulization::queries::procedures(),
                                    resultlayouts::queries::procedures(),
                                    receivablesearch::queries::procedures(),
                                    receivablerequest::queries::procedures(),
                                    receivableentry::queries::procedures(),
                                    siteresults::queries::procedures(),
                                    userrights::queries::procedures(),
                                    progsettings::queries::procedures(),
                                    dailyreport::queries::procedures(),
                                    trails::queries::procedures(),
                                    userlogs::queries::procedures()})
        for (const db::Query& q : list)
            out.append({QStringLiteral("window: ") + q.name, q.sql, q.example});
    // Start-up.
    row("Clinical_area..sp_PulmoCheckPending", {});
    // Procedures that take no arguments get an empty value list. Their rows are still named after
    // the procedure, like every unnamed row.
    row("Clinical_Area..sp_Pulmo_LoadDischargeNoticeCount", {});
    row("Clinical_Area..sp_pulmoCommunication", {});
    row("Clinical_Area..sp_Get_Package_List", {"PA"});
    row("Build_file..Build_GetHolidayToday", {});
    row("BUILD_FILE..global_VerifyHoliday", {});
    // The log-in takes five values, some of them empty texts. They are bound as texts like every
    // other value.
    row("Clinical_Area..SP_KLV_UserLogin", {"", "1001", "LogIn:", "3/16/2026 10:00:00 AM", ""});
    row("Clinical_Area..sp_KLV_UpdateLogRemarks", {"1001", "Open Request Entry Form; "});
    row("Clinical_Area..SP_KLV_UserLogin_Update", {"1001"});
    row("Clinical_Area..spSaveUserLogs", {"PA", "1001", "text"});
    row("BUILD_FILE..spBuild_LogUserUpdate", {"1001", "PA", "IPD SAVE REQUEST 4000010"});
    row("CLINICAL_AREA..spPulmo_GetSavedUserRights", {"1001"});
    row("Clinical_area..spPulmo_CheckUserAccess", {"1001", "x"});
    // This is the same procedure as the row above with another second value. The explicit name
    // keeps the two rows apart, since both would otherwise carry the procedure's name.
    row("Clinical_area..spPulmo_CheckUserAccess", {"1001", "5796598CB569"}, "spPulmo_CheckUserAccess, accepted");
    row("PASSWORD..sp_CheckUserLogin", {"1001", "pulmo", "PA"});
    row("PASSWORD..sp_CheckUserPassword", {"1001", "5796598CB569"});
    row("Clinical_area..LoadUserLogs", {"03/01/2026", "03/16/2026", "PA", "1001"});
    // An empty user text makes the every-user case a row of its own, named apart from the one-user
    // row above.
    row("Clinical_area..LoadUserLogs", {"03/01/2026", "03/16/2026", "PA", ""}, "LoadUserLogs, every user");
    // Patient look-up.
    row("Clinical_Area..sp_pulmoGet_patient", {"I"});
    // The first value picks the list: the unnamed row above asks for I, and these two ask for W
    // and O. Each is named for its kind, so a result can be traced to the call that gave it.
    row("Clinical_Area..sp_pulmoGet_patient", {"W"}, "all walk-ins");
    row("Clinical_Area..sp_pulmoGet_patient", {"O"}, "all out-patients");
    row("Clinical_Area..sp_pulmoget_patientbylastname", {"I", "SANTOS"});
    row("Clinical_Area..sp_pulmoget_patientbylastname", {"W", "SANTOS"}, "walk-ins by last name");
    row("Clinical_Area..sp_pulmoget_patientbyfirstname", {"I", "DELA CRUZ", " MARIA"});
    row("Clinical_Area..get_Pulmopatientbyfirstname", {"W", "DELA CRUZ", " MARIA"});
    row("Clinical_Area..sp_pulmoget_patientbyidnum", {"I", "4000010"});
    row("Clinical_Area..sp_pulmoget_patientbyhospnum", {"I", "2000010"});
    row("Clinical_Area..sp_pulmoget_patientbyhospnum", {"W", "W200010"}, "walk-in by hospital number");
    row("Clinical_Area..sp_searchcashpatient", {"W200010"});
    row("Clinical_Area..sp_searchcashpatient", {"REYES"}, "cash patients by name");
    row("CLINICAL_AREA..sp_pulmoSearch_FullCashPatient", {"W200010"});
    row("Clinical_Area..spGlobal_RegisteredOPD", {"0", "1", "5000010B"});
    // An empty search text is checked as a case of its own, separate from the search by visit
    // number above.
    row("Clinical_Area..spGlobal_RegisteredOPD", {"0", "1", ""}, "registered out-patients, empty text");
    row("Clinical_Area..spGlobal_RegisteredOPD", {"1", "0", "GARCIA, ANA"}, "registered out-patients by name");
    row("Clinical_Area..spGlobal_RegularPatients", {"", "1", "SORIANO"});
    row("Clinical_Area..spGlobal_RegularPatients", {"0", "0", "TAN"}, "regular patients by name");
    row("RADIOLOGY..spGlobal_CashPatients", {"", "1", "W200010"});
    row("RADIOLOGY..spGlobal_CashPatients", {"", "0", "LIM"}, "cash patients pick list");
    row("PATIENT_DATA..spGlobal_ListWalkIn", {"0", "REYES"});
    row("PATIENT_DATA..spGlobal_ListWalkIn", {"1", "W2000"}, "walk-ins by number");
    row("PATIENT_DATA..spGlobal_LoadWalkIn", {"W200010"});
    row("PATIENT_DATA..spGlobal_UpdateWalkIn",
        {"W200010", "REYES", "ANA", "CRUZ", "", "30", "F", "1", "12 RIZAL AVE.", "BRGY. 1", "1100"});
    row("CLINICAL_AREA..sp_Pulmoaddcashpatient",
        {"0", "W999999", "REYES", "ANA", "CRUZ", "12 RIZAL AVE.", "BRGY. 1", "1100", "F", "02/02/1990", "1", "36"});
    row("STATION..spKidney_GetPatient", {"A", "SANTOS", "", ""});
    row("STATION..spKidney_GetPatient", {"O", "", "2000010", ""}, "nursing station out-patients by number");
    row("CLINICAL_AREA..sp_Search_SubRegisteredOPD", {"SANTOS, MARIA"});
    row("CLINICAL_AREA..sp_Search_SubRegisteredOPD", {"5000010B"}, "display list by visit");
    row("CLINICAL_AREA..sp_Search_FullRegisteredOPD", {"5000010B"});
    row("Clinical_Area..sp_pulmosearchcashpatient", {"W200010"});
    row("PATIENT_DATA..sp_adm_censusbystation", {"2026/03/16", ""});
    row("PATIENT_DATA..sp_adm_censusallpatient", {"2026/03/16", ""});
    // Charging.
    row("CLINICAL_AREA..sp_pulmogetrefnum", {});
    row("CLINICAL_AREA..sp_pulmoincrefnum", {});
    row("CLINICAL_AREA..sp_pulmogetrequestnum", {});
    row("CLINICAL_AREA..sp_pulmoincrequestnum", {});
    row("Clinical_Area..spGenerateChargeSlipFormat", {"PA", "I"});
    row("Clinical_area..sp_getPulmoFormtype", {"PA001"});
    // These are eighteen arguments in the order the procedure takes them. The row after it calls
    // the same procedure with nineteen. Neither row is given a name, so both are named after the
    // procedure, and a scope given to that name would reach both.
    row("CLINICAL_AREA..sp_pulmoaddrequest", {"2000010", "4000010", "9999999", "PA001", "1450", "D101", "I", "C99PA",
                                              "1001", "9999999", "A", "1", "0", "PA", "N", "", "0", "DR. X"});
    // A cash-basis request of a paid line (whose revoked request may have let it go).
    row("CLINICAL_AREA..sp_pulmoaddrequest", {"100111", "250110", "9999998", "10001", "32", "D101", "I", "OR-778830",
                                              "1001", "", "", "1", "", "PH", "N", "", "0", "DR. X", "999999999"});
    // Compare the row called sp_PulmoAddBill further down: it is named "reversing bill line" and
    // differs in its values, including a negative amount and twelve arguments against fifteen
    // here.
    row("Clinical_Area..sp_pulmoaddbill", {"I", "4000010", "03/16/2026 10:00:00 AM", "C99PA", "PA001", "1450", "PA",
                                           "1001", "1", "", "D", "305", "0", "D101", "DR. X"});
    row("CLINICAL_AREA..sp_pulmoaddnurselogbook",
        {"2000010", "4000010", "PA001", "ABG", "1450", "1001", "1001", "C99PA", "PA", "I", "999999", "1", ""});
    row("CLINICAL_AREA..sp_pulmochecknursecommunicationfile", {"0", "I", "PA", "PA001", "4000010", "N100200"});
    row("CLINICAL_AREA..sp_pulmochecknurselogbook", {"1", "I", "4000010", "PA", "PA001", "100200"});
    row("CLINICAL_AREA..spPulmo_SearchRevenue", {"1", "PA"});
    row("CLINICAL_AREA..spPulmo_SearchRevenue", {"2", "P"}, "revenue count");
    row("CLINICAL_AREA..spPulmo_SearchRevenue", {"0", "OX"}, "revenue picker");
    row("CLINICAL_AREA..spPulmo_LoadExamEntry", {"PA001"});
    row("Clinical_Area..sp_Pulmo_SearchDailyCharges", {"2000010", "PA001"});
    row("CLINICAL_AREA..sp_PulmoSaveChargeSlip2", {"PA001", "ABG", "1", "1450", "1001", ""});
    row("Clinical_Area..sp_pulmosavechargeslip", {"PA001", "ABG ", "1", "1450", ""});
    row("CLINICAL_AREA..spPulmo_DumpChargeSlip", {"PAPA001", "ABG", "1", "1450", "1450", "1001"});
    // There are 22 arguments, twelve on the first line and ten on the second, in the procedure's
    // order; empty texts stay in their places.
    row("INVENTORY..sp_AppendStockCard",
        {"2000010", "4000010", "10001", "03/16/2026 10:00", "C99PA",  "1", "0", "32", "1001", "PRN", "", "20",
         "",        "305",     "0",     "PHARMA",           "PHARMA", "",  "",  "",   "",     "O"});
    row("Clinical_Area..sp_pulmocommsearchexam", {"4000010", "NR-900001"});
    row("Clinical_Area..sp_pulmogetcashexam", {"OR-800010"});
    row("Clinical_Area..get_cashinpatient", {});
    row("Clinical_Area..sp_nucashlink", {});
    row("RADIOLOGY..Radiology_CheckIfHMO", {"4000010"});
    row("STATION..sp_Nurse_Get_PatientType", {"4000010", "I"});
    row("STATION..sp_Nurse_Get_RoomClassification", {"305"});
    row("Station..CheckIfValidPHICPatient", {"4000010"});
    row("Station..CheckIfPNF", {"10001"});
    row("Hemodialysis..CheckClassificationType", {"10007"});
    row("Inventory..sp_Get_CompanyPrice", {"10001", "20"});
    row("Reports..sp_Check_CurrentCharges", {"4000010", "PA", "PA001"});
    row("STATION..Nurse_CheckExamStatus", {"4000010", "10001", "PH"});
    row("STATION..Nurse_CheckExam_Posted", {"4000010", "10001", "PH"});
    row("billing..sp_billing_search_for_patient_transactions_Kidney", {"4000010", ""});
    row("billing..sp_billing_search_for_patient_transactions_Kidney_Consolidated", {"", "5000010B"});
    row("Billing..sp_Pars_Get_UtilizedCDF", {"2000010"});
    row("CLINICAL_AREA..sp_Pulmo_GetChargeSlip", {"4000010"});
    // Charge slips, revocations, ledgers and discharge clearance, on the generated patients.
    row("CLINICAL_AREA..sp_pulmo_getchargeslip", {"4000010"});
    row("CLINICAL_AREA..sp_pulmo_getchargeslipbyrefnum", {"C20010PA"});
    row("Clinical_area..spPulmo_RequestTransaction_chargeslip", {"PA", "C20010PA"});
    // This row is named so that scopes() can find it. The name it searches is the one its scope
    // counts in the patient and walk-in files.
    row("Clinical_area..spPulmo_RequestTransaction_chargeslip", {"PA", "REYES"}, "charge-slip search by name");
    row("Clinical_area..spPulmo_RequestTransaction", {"PA", "OR-800010"});
    row("Clinical_area..spPulmo_RequestTransaction", {"PA", "W200010"}, "prepaid requests by hospital number");
    // This row has the same procedure and arguments as "charge-slip search by name" above, apart
    // from the procedure itself. Its scope counts the patient file only, not the walk-ins.
    row("Clinical_area..spPulmo_RequestTransaction", {"PA", "REYES"}, "prepaid requests by name");
    row("Clinical_Area..spPulmo_Ledger", {"I", "4000010", "PA", "1001"});
    row("Clinical_Area..spPulmo_Ledger", {"O", "5000010B", "PA", "1001"}, "ledger of a visit");
    row("RADIOLOGY..spRadio_PendingRequestPatient", {"4000010", "PA"});
    row("CLINICAL_AREA..sp_Pulmo_LoadDischargeNoticePatient", {"4000010"});
    row("Clinical_Area..sp_Pulmo_ClearPatientForDischarge", {"4000010", "1001", "NO PENDING"});
    row("CLINICAL_AREA..sp_PulmoCheckNursecommunicationfile", {"1", "I", "PA", "PA001", "4000010", "N100200"},
        "nurse communication of a revoked line");
    row("CLINICAL_AREA..sp_PulmoAddBill",
        {"I", "4000010", "03/16/2026 10:00:00 AM", "C20010PA", "PA001", "-1450", "PA", "1001", "1", "", "D", "305"},
        "reversing bill line");
    // This is a cash update by charge slip with an empty last value. The paid-medicine row after
    // it passes a receipt number instead and is named apart.
    row("BILLING..spGlobal_CashUpdate", {"C20010PA", "PA", "PA001", ""});
    // A paid medicine of a receipt revoked: the cashier's side takes back what was issued under the receipt,
    // counting the receipt's revoked requests of the item (by the receipt, not among every revoked request).
    row("BILLING..spGlobal_CashUpdate", {"OR-800001", "PH", "10001", ""}, "cash update of a paid medicine");
    row("Laboratory..Verifiy_Chargeslip", {"C20010W"});
    // Results.
    row("Clinical_Area..sp_pulmoGetResultsEntry", {"SANTOS"});
    // An empty text asks the work list for every request. Named apart from the row above, it takes
    // no scope, so its work is held to the rows it gives. The row above is scoped to the section's
    // awaiting requests.
    row("Clinical_Area..sp_pulmoGetResultsEntry", {""}, "work list, every request");
    row("Clinical_Area..sp_Pulmogetpatientbyfirstname", {"DELA CRUZ,", " MARIA"});
    row("Clinical_Area..sp_Pulmogetpatientbyidnum", {"4000010"});
    row("Clinical_Area..sp_Pulmogetpatientbyhospnum", {"2000010"});
    row("Clinical_Area..sp_Pulmogetcancelbylastname", {"REYES"});
    row("Clinical_Area..sp_Pulmogetcancelbyfirstname", {"REYES,", " ANA"});
    row("Clinical_Area..sp_PulmogetcancelbyChargeSlip", {"C20010PA"});
    row("Clinical_Area..sp_Pulmogetcancelbyidnum", {"5000010B"});
    row("Clinical_Area..sp_Pulmogetcancelbyhospnum", {"2000010"});
    row("Clinical_Area..sp_PulmoGetCancelRequest", {});
    // The first value chooses the search: L with a last name in the second place, and H with a
    // hospital number in the fourth. Only this row, named after the procedure, takes the inquiry
    // scope.
    row("Clinical_Area..sp_pulmogetpatient", {"L", "SANTOS", "", ""});
    row("Clinical_Area..sp_pulmogetpatient", {"H", "", "", "2000010"}, "inquiry by hospital number");
    row("Clinical_Area..sp_pulmocashgetpatient", {"L", "REYES", " ANA", ""});
    row("Clinical_Area..sp_pulmogetpatresult", {"N", "2000010"});
    row("Clinical_Area..sp_pulmogetpatresult", {"Y", "W200010"}, "saved results of a walk-in");
    row("Clinical_Area..sp_pulmosearchoutpatient", {"5000010B"});
    row("CLINICAL_AREA..sp_pulmosearchresult", {"100123"});
    row("CLINICAL_AREA..sp_PulmoRetrieveResults", {"100123"});
    row("Clinical_Area..sp_pulmosaveresult", {"1", "2000010", "4000010", "100123", "PA001", "03/16/2026 09:00:00 AM",
                                              "03/16/2026 10:00:00 AM", "I", "1001", "D101", "NORMAL"});
    // This builds the 25 values of sp_PulmoSaveEntry: three leading texts, then eighteen numbered
    // texts from "0" to "17", one joined text, and three trailing texts.
    QVariantList entry{"1", "100123", "NORMAL"};
    for (int i = 0; i < 18; ++i)
        entry << QString::number(i);
    // The joined text holds eighteen zeros, each followed by a bar, so it ends with a bar.
    entry << "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|"
          << "CN"
          << "D101"
          << "1001";
    row("Clinical_Area..sp_PulmoSaveEntry", entry);
    row("CLINICAL_AREA..sp_pulmolistinterpretation", {});
    row("CLINICAL_AREA..sp_pulmosearchinterpretation", {"01"});
    // This runs last, once every row exists. Each scope goes to every row whose name matches
    // exactly, and scopes() has no name twice, so a row gets at most one. Rows named apart, such
    // as "work list, every request", keep whatever Scope they were built with.
    for (const auto& [name, scope] : scopes()) {
        for (Statement& s : out) {
            if (s.name == name)
                s.scope = scope;
        }
    }
    // Row order is the windows' procedures first, then the fixed calls in the order written.
    return out;
}

// These are the names that carry a scope, in scopes()'s order. No two of its pairs share a name,
// so each of the 18 appears once.
QStringList scopedRows() {
    QStringList out;
    for (const auto& scoped : scopes())
        out << scoped.first;
    return out;
}

// Each control is a statement written to walk the history, with its values, the scope a good plan
// for the same answer would have, and a count of the whole table it walks. In the cash list,
// wrapping ORDate in COALESCE keeps the period's bound in the answer but leaves an index only the
// '0' bound to seek, which every date text beginning with a digit passes. The name control's UPPER
// and its transdate bound of '0' work the same way.
QList<Control> historyWalks() {
    // The waiting payments of both cash lists, with the date bound kept for the answer but no longer usable
    // by an index: the rows of the waiting period, found by reading every paid line of the history.
    const QString cashLink = QStringLiteral(
        "SELECT a.Ornumber, a.PatientName, a.ItemID, a.Amount, a.refnum, a.HospNum, a.IdNum "
        "FROM BILLING..tbCashAssessment a WHERE a.ORDate >= '0' AND COALESCE(a.ORDate, '') >= ? "
        "AND COALESCE(a.Status, '') <> 'R' AND NOT EXISTS (SELECT 1 FROM CLINICAL_AREA..tbPulmoMaster pm "
        "WHERE pm.RefNum = a.Ornumber) AND NOT EXISTS (SELECT 1 FROM BILLING..tbCashAssessment q "
        "WHERE q.Ornumber = a.Ornumber AND q.RequestRef IS NOT NULL) ORDER BY a.ORDate, a.AssessID");
    // The regular patients of a name, found from the requests: every resulted request is read and its patient
    // probed for the name, instead of the name's patients being probed for a request (SQLite keeps a cross
    // join's order; a server may read the whole patient file instead, no better).
    const QString namesFromRequests =
        QStringLiteral("SELECT DISTINCT p.HospNum, p.LastName, p.FirstName FROM CLINICAL_AREA..tbPulmoMaster pm "
                       "CROSS JOIN PATIENT_DATA..tbMaster p WHERE p.HospNum = pm.HospNum AND pm.transdate >= '0' "
                       "AND COALESCE(pm.RequestStatus, '') = 'W' AND UPPER(p.LastName) = ?");
    // The requests of three years in their item's order, cut at a hundred: a list whose answer before its
    // cut is the history, where a list of the day ranks the day's requests.
    const QString historyCut =
        QStringLiteral("SELECT TOP 100 pm.RequestNum, pm.HospNum, pm.ItemID FROM CLINICAL_AREA..tbPulmoMaster pm "
                       "WHERE pm.transdate >= ? ORDER BY pm.ItemID, pm.RequestNum");
    // For the first control, the header measured a million requests before the cut of a hundred.
    // rowsAllowedFor allows at most 10 × 100 = 1,000 rows, so on the embedded engine the allowance
    // is about 5,000 + 300 × 1,000 steps plus 30 per scope row. The walk costs at least 5 steps
    // for each of the million rows read, which is 5,000,000 or more, so the bound catches it.
    return {
        {QStringLiteral("requests of three years sorted and cut at a hundred"),
         historyCut,
         {QStringLiteral("2023-03-17")},
         {QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster WHERE transdate >= ?"),
          {QStringLiteral("2026-03-16")},
          QStringLiteral("a list of the day ranks the day's requests")},
         QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster")},
        {QStringLiteral("cash link list, every paid line read"),
         cashLink,
         {QStringLiteral("2026-02-14")},
         waitingPaidLines(),
         QStringLiteral("SELECT COUNT(*) FROM BILLING..tbCashAssessment")},
        {QStringLiteral("regular patients of a name, every request read"),
         namesFromRequests,
         {QStringLiteral("YSMAEL")},
         patientsNamed(QStringLiteral("YSMAEL"), kNameWithRequests),
         QStringLiteral("SELECT COUNT(*) FROM CLINICAL_AREA..tbPulmoMaster")},
    };
}

// Each report row holds a label, the report's file, the values handed to it in order, and whether
// it is a period report. h and a are shared texts, so every row passes the same two in those
// places.
QList<ReportRun> reportRuns() {
    QList<ReportRun> out;
    const auto row = [&out](const char* name, const char* file, const QVariantList& values, bool period) {
        out.append({QString::fromUtf8(name), QString::fromUtf8(file), values, period});
    };
    const QString h = QStringLiteral("HOSPITAL"), a = QStringLiteral("ADDRESS");
    // The charge slip and the assessment slip use the same file with different values. Their
    // labels keep the two rows apart.
    row("charge slip", "ChargeSlipNew.rpt", {h, a, "USER", "C20010PA", "4000010", "PA", "ORIGINAL COPY", "JOB1"},
        false);
    row("assessment slip", "ChargeSlipNew.rpt", {h, a, "USER", "PA50010", "CASH", "PA", "ORIGINAL COPY", "JOB1"},
        false);
    row("package slip", "Chargeslip_Package.RPT", {"4000010", "C20010PA", "VENTILATOR CARE", "USER", h, a}, false);
    row("blood gas result", "ABGResult.RPT", {"100123", h, a, "SECTION", "TITLE"}, false);
    row("blood gas result, fifteen values", "Pulmo_PrintResult.rpt", {"100123", h, a}, false);
    row("blood gas result, generic window", "pulmoresultABG.RPT", {"100123", h, a, "SECTION", "TITLE"}, false);
    row("peak flow result", "PrintResultPeak.RPT", {"100123"}, false);
    row("nebulization sheet", "PrintNebulization.RPT", {"4000010"}, false);
    row("late-charge slip", "PulmoChargeSlip_New.rpt", {"C20010PA", "4000010", "PA", "1001", h, a, "JOB1"}, false);
    row("pharmacy requests of a patient", "PharmacyRequestByPatient.RPT", {"4000010", h, a, "USER"}, false);
    row("supply requests of a patient", "CSRRequestByPatient.RPT", {"4000010", h, a, "USER"}, false);
    row("blood gas result, site ZAQ", "Pulmo_PrintResult_ZAQ.rpt", {"100123", h, a}, false);
    row("blood gas result, sample details", "PulmoResult_ABG.rpt", {"100123", h, a, "TECHNICIAN"}, false);
    row("census by station", "CensusByStation.RPT", {"03/16/2026"}, false);
    row("grand census", "GrandCensus.RPT", {"03/16/2026"}, false);
    row("ledger", "KLVLedger.rpt",
        {h, a, "TIN", "TITLE", "1001", "P", "A1", "A2", "ACCT", "CO", "4000010", "2000010", "ROOM", "03/01/2026", "",
         "", ""},
        false);
    row("nurse request form", "PulmoNurseRequestForm.rpt", {"4000010", h, a, "P", "N100200", "R", "D", "N", "U"},
        false);
    row("nurse request form, recognized", "PulmoNurseRequestForm_Recognize.rpt",
        {"4000010", h, a, "P", "N100200", "R", "D", "N", "U"}, false);
    row("request form", "RequestForm.rpt", {"PA", "2000010", "C20010PA", "USER"}, false);
    row("statement of account", "soa_departmental.rpt", {"4000010", a, "PA", "4000010"}, false);
    // The three rows marked as period reports open their values with a start text and an end text.
    row("monthly", "PulmoMonthlyReport.RPT", {"03/01/2026", "03/16/2026", "3", h, a}, true);
    row("monthly per exam", "PulmoMonthlyReport_PerExam.RPT", {"03/01/2026", "03/16/2026", "3", "PA001", a}, true);
    row("statistical", "PulmoStatisticalReport.RPT", {"03/01/2026", "03/16/2026", h}, true);
    // The menu bar's report launchers, with the values each one hands over.
    const QString s = QStringLiteral("03/01/2026"), e = QStringLiteral("03/16/2026"), u = QStringLiteral("USER");
    // The launchers pass their values as listed here. One file may appear more than once with
    // different values, as the daily income report does with four values and with one.
    const QList<QPair<const char*, QVariantList>> launched = {
        {"StatisticalReport.rpt", {s, e, h, a, u}},
        {"StatisticalReportMedsSupplies.rpt", {s, e, h, a, u}},
        {"IncomeReport_Newer.rpt", {s, e, "PA", h, a}},
        {"IncomeReport_OPDNewer.rpt", {s, e, "PA", h, a}},
        {"PulmoMonthly.rpt", {s, e, "PA", a, h, "DEMO"}},
        {"ABGMonthlyReport.rpt", {s, e, h, a, u}},
        {"PulmoMonthlyINV.rpt", {s, e, h, a}},
        {"DoctorsContribution.rpt", {h, a, "Pulmonary Department", s, e}},
        {"PulmoResultABGMonthly.rpt", {s, e, h, a}},
        {"PulmoMonthlyReport_InPatient.rpt", {s, e, h, a}},
        {"PulmoMonthlyReport_OutPatient.rpt", {s, e, h, a}},
        {"PulmoMonthlyReport_Cash.rpt", {s, e, h, a}},
        {"PulmoMonthlyReport_Prepaid.rpt", {s, e, h, a}},
        {"RentalReport.rpt", {h, a, s, e, u}},
        {"PulmoDailyIncomeReport.RPT", {"C", s, e, u}},
        {"PulmoDailyIncomeReport.RPT", {"A"}},
        {"CommissionReport.rpt", {s, e, a, h}},
        {"ReportStatistical.rpt", {s, e, "PA", a, h}},
        {"IncomeReport_Detailed.RPT", {s, e, "PA", h, a}},
        {"ReportIncome.rpt", {s, e, "PA", a, h}},
        {"IncomeReport_Summary.RPT", {s, e, "PA", h, a}},
        {"rptStatusReport.rpt", {s, e, h}},
        {"CensusReport_Exams.RPT", {s, e, h, a, u}},
        {"CensusReport_Procedures.RPT", {s, e, h, a, u}},
        {"CensusReport_Supplies.RPT", {s, e, h, a, u}},
        {"PromissoryNote.RPT", {s, e, h}},
        {"DailyRequestByStations.rpt", {s, e, "PA", h, a}},
    };
    // Each name is built from the file and its value count, so the two daily-income rows become
    // "PulmoDailyIncomeReport.RPT, 4 values" and "PulmoDailyIncomeReport.RPT, 1 values" and stay
    // apart. Every launched row is marked as a period report, including the one-value call.
    for (const auto& [file, values] : launched)
        out.append({QStringLiteral("%1, %2 values").arg(QString::fromLatin1(file)).arg(values.size()),
                    QString::fromLatin1(file), values, true});
    row("stock on hand", "StockCardReportSummary.rpt", {h, a}, false);
    // One file serves three rows that differ in their first value (3, 1 and 2) and in the user
    // text. Each row is named for its case.
    row("user logs, every log-in", "listuserlogs.rpt", {"3", "", "", h, a}, false);
    row("user logs of a user", "listuserlogs.rpt", {"1", "1001", "", h, a}, false);
    row("user logs, one log-in", "listuserlogs.rpt", {"2", "1100", "", h, a}, false);
    return out;
}

} // namespace plans
