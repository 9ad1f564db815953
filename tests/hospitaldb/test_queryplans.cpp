// Query plans and the work behind them: every list, search and poll query of the program, and every statement
// the procedures of start-up, patients, charging and results run (their INSERT ... SELECT too), on a populated
// database. A full scan of a large table (or an automatic index, SQLite's sign of a missing one) fails; so
// does a statement that works much more than the rows it gives call for (plans::WorkBound): an index search
// that walks the requests of three years to give today's few passes the plan check but not this one. The
// small master tables may be scanned.
//
// The database is generated for the test (20,000 patients, 100,000 requests, three years ending at the demo
// moment, so the windows' example values name its last day; PULMO_PLAN_SIZE another size), or given by
// PULMO_PLAN_DB (a database made by "pulmo-db generate", whose last day is the day it was made). The
// program's statements come from the windows' and services' queries headers; a window's statements join by
// being listed in its all().
//
// On PostgreSQL (the test registered for the server) the same data set is generated into a database of
// the test server; each statement's EXPLAIN must show no sequential scan of a large table, and its
// EXPLAIN ANALYZE no more rows read than its answer calls for.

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
#include "charging/cdfqueries.h"
#include "charging/chargesavequeries.h"
#include "charging/chargeslipqueries.h"
#include "charging/frmlistofpackagequeries.h"
#include "charging/frmrequestqueries.h"
#include "charging/pricingqueries.h"
#include "charging/storedprocsqueries.h"
#include "chargeslips/dischargequeries.h"
#include "chargeslips/frmcancelqueries.h"
#include "chargeslips/frmchargeslipsearchqueries.h"
#include "chargeslips/frmchargeslipsettingqueries.h"
#include "chargeslips/frmledgerqueries.h"
#include "chargeslips/frmpatientledgerqueries.h"
#include "chargeslips/frmreprintingqueries.h"
#include "chargeslips/frmtransactionqueries.h"
#include "receivables/frmreceivableentryqueries.h"
#include "receivables/frmreceivablerequestqueries.h"
#include "receivables/frmreceivablesearchqueries.h"
#include "common/approvalqueries.h"
#include "common/frmsearchqueries.h"
#include "common/modglobalsqueries.h"
#include "common/modmainqueries.h"
#include "common/sessionqueries.h"
#include "hospitaldb/generator.h"
#include "hospitaldb/hospitaldb.h"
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
#include "supplies/frmsendpharmacyqueries.h"
#include "supplies/supplyrequestqueries.h"
#include "supplies/supplystatusqueries.h"
#include "planchecks.h"
#include "platform/db/dialect.h"
#include "platform/forms/clock.h"
#include "platform/reports/context.h"
#include "platform/reports/modmain.h"
#include "platform/reports/report.h"
#include "resultlayouts/frmnebulizationqueries.h"
#include "resultlayouts/resultlayoutqueries.h"
#include "siteresults/siteresultqueries.h"
#include "results/frmcancelresultqueries.h"
#include "results/frmlistinterpretationsqueries.h"
#include "results/frmresultentryqueries.h"
#include "results/frmresultver3queries.h"
#include "results/resultinquiryqueries.h"
#include "results/resultswitchqueries.h"
#include "startup/frmmainmenuqueries.h"
#include "startup/modmainqueries.h"
#include "suite/codesearchqueries.h"
#include "suite/drugqueries.h"
#include "suite/patientqueries.h"
#include "support/fixture.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using plans::Run;

class TestQueryPlans : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<testsupport::Fixture::Database> m_serverDatabase;
    std::shared_ptr<db::Connection> m_connection;
    std::unique_ptr<plans::PlanChecker> m_checker;
    std::unique_ptr<plans::ServerPlanChecker> m_serverChecker;
    std::optional<ClockPin> m_clock;

    // The problems of a statement's work: over the bound, or not run at all.
    static QStringList workProblems(const QList<Run>& runs, const QString& error, const plans::WorkBound& bound) {
        QStringList problems;
        if (!error.isEmpty())
            problems << QStringLiteral("cannot run: %1").arg(error);
        for (const Run& r : runs) {
            // PULMO_PLAN_WORK lists every statement's work, to see where it stands against the bound.
            if (qEnvironmentVariableIsSet("PULMO_PLAN_WORK"))
                qInfo("work %lld %s for %lld rows: %s", r.work, bound.unit, r.rows, qPrintable(r.sql));
            problems << plans::workProblem(r, bound);
        }
        problems.removeAll(QString());
        return problems;
    }

    // The work of statements on the server: each run again under EXPLAIN ANALYZE (rolled back).
    QList<Run> serverWork(const QList<Run>& runs, QString* error) const {
        QList<Run> measured;
        for (const Run& r : runs) {
            QString failed;
            measured << m_serverChecker->work(r.sql, r.params, &failed);
            if (!failed.isEmpty())
                *error += failed + QStringLiteral("\n  ") + r.sql;
        }
        return measured;
    }

    // The problems of a statement's plan and of its work, run with its values (and rolled back).
    QStringList problemsOf(const QString& sql, const QVariantList& params) {
        QString error;
        if (m_serverChecker) {
            const QString engineSql = m_connection->dialect().translate(sql);
            const QList<Run> runs = serverWork({{engineSql, params, 0, 0}}, &error);
            return m_serverChecker->problems(engineSql, params) + workProblems(runs, error, plans::kServerWork);
        }
        const QList<Run> runs = plans::runsOfStatement(*m_connection, sql, params, &error);
        return m_checker->problems(db::dialect::translate(sql), params) + workProblems(runs, error, plans::kSqliteWork);
    }

    // The generated hospital's size: 20,000 patients and 100,000 requests, or PULMO_PLAN_SIZE
    // ("patients,requests") to see the work at another size.
    static hospitaldb::GenerateOptions generated() {
        hospitaldb::GenerateOptions options;
        options.patients = 20000;
        options.requests = 100000;
        const QStringList size = qEnvironmentVariable("PULMO_PLAN_SIZE").split(u',');
        if (size.size() == 2) {
            options.patients = size[0].toInt();
            options.requests = size[1].toInt();
        }
        return options;
    }

private Q_SLOTS:
    void initTestCase() {
        hospitaldb::ensureRegistered();
        // The generated activity ends at the demo moment: the example values' "today" is its last day.
        m_clock.emplace(testsupport::Fixture::demoMoment());
        if (testsupport::Fixture::onServer()) {
            m_serverDatabase = std::make_unique<testsupport::Fixture::Database>();
            hospitaldb::generate(m_serverDatabase->location(), generated());
            m_connection = m_serverDatabase->open();
            m_serverChecker = std::make_unique<plans::ServerPlanChecker>(*m_connection);
            return;
        }
        QString file = qEnvironmentVariable("PULMO_PLAN_DB");
        if (file.isEmpty()) {
            file = m_dir.filePath(QStringLiteral("hospital.db"));
            hospitaldb::generate(file, generated());
        } else {
            QVERIFY2(QFileInfo::exists(file), qPrintable(file));
            qInfo("plans on %s", qPrintable(file));
        }
        m_connection = db::Connection::openSqlite(file);
        m_checker = std::make_unique<plans::PlanChecker>(*m_connection);
    }

    void cleanupTestCase() {
        m_checker.reset();
        m_serverChecker.reset();
        m_connection.reset();
        m_serverDatabase.reset();
        m_clock.reset();
    }

    // The program's own statements: every window's and service's named statements, as the program issues
    // them, with their example values.
    void programQueries_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        for (const db::Queries& list : {sessionqueries::all(), approval::queries::all(), search::queries::all(),
                                        modglobalsqueries::all(), modmainqueries::all(), modMain::queries::all(),
                                        mainmenu::queries::all(), codesearchqueries::all(), drugqueries::all(),
                                        patientqueries::all(), patientsearch::queries::all(), picklists::queries::all(),
                                        listpatient::queries::all(), displaylist::queries::all(),
                                        addwalkin::queries::all(), olderwalkin::queries::all(), walkin::queries::all(),
                                        walkinupdate::queries::all(), precautions::queries::all(),
                                        searchpatient::queries::all(), pricingqueries::all(), storedprocsqueries::all(),
                                        cdfqueries::all(), charging::savequeries::all(), chargeslipqueries::all(),
                                        frmrequestqueries::all(), frmlistofpackagequeries::all(),
                                        resultentry::queries::all(), ResultWindowSwitch::queries::all(),
                                        resultver3::queries::all(), resultinquiry::queries::all(),
                                        cancelresult::queries::all(), interpretations::queries::all(),
                                        frmoutrequestqueries::all(), frmcommunicationqueries::all(),
                                        requestcancel::queries::all(), reprinting::queries::all(),
                                        discharge::queries::all(), patientledger::queries::all(),
                                        chargeslipsetting::queries::all(), chargeslipsearch::queries::all(),
                                        prepaid::queries::all(), olderledger::queries::all(),
                                        assessment::queries::all(), cashwalkin::queries::all(),
                                        listassessment::queries::all(), cashrequest::queries::all(),
                                        supplystatus::queries::all(),
                                        supplyrequest::queries::all(), nebulization::queries::all(),
                                        receivablesearch::queries::all(), receivablerequest::queries::all(),
                                        receivableentry::queries::all(),
                                        siteresults::queries::all(), userrights::queries::all()})
            for (const db::Query& q : list)
                QTest::newRow(qPrintable(q.name)) << q.sql << q.example;
    }

    // Statements of windows still to come, as they will issue them; each moves to its window's queries header
    // (and out of this list) when the window is built.
    void comingQueries_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        const auto row = [](const char* name, const char* sql, const QVariantList& params) {
            QTest::newRow(name) << QString::fromUtf8(sql) << params;
        };
        row("nurse communications of a patient",
            "SELECT * FROM STATION..tbNurseCommunicationFile WHERE IdNum = ? AND RequestNum = ?",
            {"4000010", "N100200"});
        row("nurse log book of a patient", "SELECT * FROM STATION..tbNurseLogBook WHERE IdNum = ? AND RequestNum = ?",
            {"4000010", "100200"});
        row("visit status", "SELECT OPDStatus FROM PATIENT_DATA..tbOutPatient WHERE IDNum = ?", {"5000010B"});
        row("emergency-room visit", "Select ERNum from PATIENT_DATA..tboutpatient where IDNum = ?", {"5000010B"});
        row("late charges, admission", "Select Latecharges from Patient_data..tbPatient where idnum = ?", {"4000010"});
        row("late charges, visit", "Select Latecharges from Patient_data..tboutPatient where idnum = ?", {"5000010B"});
    }

    void comingQueries() { programQueries(); }

    void programQueries() {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        const QStringList problems = problemsOf(sql, params);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    // The procedures of start-up, patients, charging and results, with the values the windows send; every statement
    // each runs.
    void procedureStatements_data() {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("args");
        const auto row = [](const char* procedure, const QVariantList& args, const char* name = nullptr) {
            QTest::newRow(name ? name : procedure) << QString::fromUtf8(procedure) << args;
        };
        // The procedures the windows call, as their queries headers list them with example values.
        for (const db::Queries& list : {charging::savequeries::procedures(), frmrequestqueries::procedures(),
                                        frmlistofpackagequeries::procedures(), resultentry::queries::procedures(),
                                        resultver3::queries::procedures(), resultinquiry::queries::procedures(),
                                        interpretations::queries::procedures(),
                                        frmoutrequestqueries::procedures(), frmcommunicationqueries::procedures(),
                                        requestcancel::queries::procedures(), reprinting::queries::procedures(),
                                        discharge::queries::procedures(), patientledger::queries::procedures(),
                                        chargeslipsetting::queries::procedures(), chargeslipsearch::queries::procedures(),
                                        prepaid::queries::procedures(), olderledger::queries::procedures(),
                                        assessment::queries::procedures(), cashwalkin::queries::procedures(),
                                        listassessment::queries::procedures(), cashinpatient::queries::procedures(),
                                        cashpatient::queries::procedures(), cashrequest::queries::procedures(),
                                        supplystatus::queries::procedures(), sendpharmacy::queries::procedures(),
                                        nebulization::queries::procedures(), resultlayouts::queries::procedures(),
                                        receivablesearch::queries::procedures(),
                                        receivablerequest::queries::procedures(),
                                        receivableentry::queries::procedures(),
                                        siteresults::queries::procedures(), userrights::queries::procedures(),
                                        progsettings::queries::procedures(), dailyreport::queries::procedures(),
                                        trails::queries::procedures(), userlogs::queries::procedures()})
            for (const db::Query& q : list)
                QTest::newRow(qPrintable(QStringLiteral("window: ") + q.name)) << q.sql << q.example;
        // Start-up.
        row("Clinical_area..sp_PulmoCheckPending", {});
        row("Clinical_Area..sp_Pulmo_LoadDischargeNoticeCount", {});
        row("Clinical_Area..sp_pulmoCommunication", {});
        row("Clinical_Area..sp_Get_Package_List", {"PA"});
        row("Build_file..Build_GetHolidayToday", {});
        row("BUILD_FILE..global_VerifyHoliday", {});
        row("Clinical_Area..SP_KLV_UserLogin", {"", "1001", "LogIn:", "3/16/2026 10:00:00 AM", ""});
        row("Clinical_Area..sp_KLV_UpdateLogRemarks", {"1001", "Open Request Entry Form; "});
        row("Clinical_Area..SP_KLV_UserLogin_Update", {"1001"});
        row("Clinical_Area..spSaveUserLogs", {"PA", "1001", "text"});
        row("BUILD_FILE..spBuild_LogUserUpdate", {"1001", "PA", "IPD SAVE REQUEST 4000010"});
        row("CLINICAL_AREA..spPulmo_GetSavedUserRights", {"1001"});
        row("Clinical_area..spPulmo_CheckUserAccess", {"1001", "x"});
        row("Clinical_area..spPulmo_CheckUserAccess", {"1001", "5796598CB569"}, "spPulmo_CheckUserAccess, accepted");
        row("PASSWORD..sp_CheckUserLogin", {"1001", "pulmo"});
        row("Clinical_area..LoadUserLogs", {"03/01/2026", "03/16/2026", "PA", "1001"});
        row("Clinical_area..LoadUserLogs", {"03/01/2026", "03/16/2026", "PA", ""}, "LoadUserLogs, every user");
        // Patient look-up.
        row("Clinical_Area..sp_pulmoGet_patient", {"I"});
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
        row("CLINICAL_AREA..sp_pulmoaddrequest",
            {"2000010", "4000010", "9999999", "PA001", "1450", "D101", "I", "C99PA", "1001", "9999999", "A", "1", "0",
             "PA", "N", "", "0", "DR. X"});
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
        row("Clinical_area..spPulmo_RequestTransaction_chargeslip", {"PA", "REYES"}, "charge-slip search by name");
        row("Clinical_area..spPulmo_RequestTransaction", {"PA", "OR-800010"});
        row("Clinical_area..spPulmo_RequestTransaction", {"PA", "REYES"}, "prepaid requests by name");
        row("Clinical_Area..spPulmo_Ledger", {"I", "4000010", "PA", "1001"});
        row("Clinical_Area..spPulmo_Ledger", {"O", "5000010B", "PA", "1001"}, "ledger of a visit");
        row("RADIOLOGY..spRadio_PendingRequestPatient", {"4000010", "PA"});
        row("CLINICAL_AREA..sp_Pulmo_LoadDischargeNoticePatient", {"4000010"});
        row("Clinical_Area..sp_Pulmo_ClearPatientForDischarge", {"4000010", "1001", "NO PENDING"});
        row("CLINICAL_AREA..sp_PulmoCheckNursecommunicationfile", {"1", "I", "PA", "PA001", "4000010", "N100200"},
            "nurse communication of a revoked line");
        row("CLINICAL_AREA..sp_PulmoAddBill", {"I", "4000010", "03/16/2026 10:00:00 AM", "C20010PA", "PA001", "-1450",
                                                "PA", "1001", "1", "", "D", "305"}, "reversing bill line");
        row("BILLING..spGlobal_CashUpdate", {"C20010PA", "PA", "PA001", ""});
        row("Laboratory..Verifiy_Chargeslip", {"C20010W"});
        // Results.
        row("Clinical_Area..sp_pulmoGetResultsEntry", {"SANTOS"});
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
        row("Clinical_Area..sp_pulmogetpatient", {"L", "SANTOS", "", ""});
        row("Clinical_Area..sp_pulmogetpatient", {"H", "", "", "2000010"}, "inquiry by hospital number");
        row("Clinical_Area..sp_pulmocashgetpatient", {"L", "REYES", " ANA", ""});
        row("Clinical_Area..sp_pulmogetpatresult", {"N", "2000010"});
        row("Clinical_Area..sp_pulmogetpatresult", {"Y", "W200010"}, "saved results of a walk-in");
        row("Clinical_Area..sp_pulmosearchoutpatient", {"5000010B"});
        row("CLINICAL_AREA..sp_pulmosearchresult", {"100123"});
        row("CLINICAL_AREA..sp_PulmoRetrieveResults", {"100123"});
        row("Clinical_Area..sp_pulmosaveresult",
            {"1", "2000010", "4000010", "100123", "PA001", "03/16/2026 09:00:00 AM", "03/16/2026 10:00:00 AM", "I",
             "1001", "D101", "NORMAL"});
        QVariantList entry{"1", "100123", "NORMAL"};
        for (int i = 0; i < 18; ++i)
            entry << QString::number(i);
        entry << "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|"
              << "CN"
              << "D101"
              << "1001";
        row("Clinical_Area..sp_PulmoSaveEntry", entry);
        row("CLINICAL_AREA..sp_pulmolistinterpretation", {});
        row("CLINICAL_AREA..sp_pulmosearchinterpretation", {"01"});
    }

    // The reports' data sets, opened as the windows open them, with values of the generated hospital. A
    // report over a period reads that period: the plan check stands, the per-row bound does not apply.
    void reportQueries_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<bool>("period");
        const QString h = QStringLiteral("HOSPITAL"), a = QStringLiteral("ADDRESS");
        QTest::newRow("charge slip") << "ChargeSlipNew.rpt"
                                     << QVariantList{h, a, "USER", "C20010PA", "4000010", "PA", "ORIGINAL COPY", "JOB1"}
                                     << false;
        QTest::newRow("assessment slip") << "ChargeSlipNew.rpt"
                                         << QVariantList{h, a, "USER", "PA50010", "CASH", "PA", "ORIGINAL COPY", "JOB1"}
                                         << false;
        QTest::newRow("package slip") << "Chargeslip_Package.RPT"
                                      << QVariantList{"4000010", "C20010PA", "VENTILATOR CARE", "USER", h, a} << false;
        QTest::newRow("blood gas result") << "ABGResult.RPT" << QVariantList{"100123", h, a, "SECTION", "TITLE"}
                                          << false;
        QTest::newRow("blood gas result, fifteen values") << "Pulmo_PrintResult.rpt" << QVariantList{"100123", h, a}
                                                          << false;
        QTest::newRow("blood gas result, generic window")
            << "pulmoresultABG.RPT" << QVariantList{"100123", h, a, "SECTION", "TITLE"} << false;
        QTest::newRow("peak flow result") << "PrintResultPeak.RPT" << QVariantList{"100123"} << false;
        QTest::newRow("nebulization sheet") << "PrintNebulization.RPT" << QVariantList{"4000010"} << false;
        QTest::newRow("late-charge slip") << "PulmoChargeSlip_New.rpt"
                                          << QVariantList{"C20010PA", "4000010", "PA", "1001", h, a, "JOB1"} << false;
        QTest::newRow("pharmacy requests of a patient")
            << "PharmacyRequestByPatient.RPT" << QVariantList{"4000010", h, a, "USER"} << false;
        QTest::newRow("supply requests of a patient")
            << "CSRRequestByPatient.RPT" << QVariantList{"4000010", h, a, "USER"} << false;
        QTest::newRow("blood gas result, site ZAQ") << "Pulmo_PrintResult_ZAQ.rpt" << QVariantList{"100123", h, a}
                                                    << false;
        QTest::newRow("blood gas result, sample details")
            << "PulmoResult_ABG.rpt" << QVariantList{"100123", h, a, "TECHNICIAN"} << false;
        QTest::newRow("census by station") << "CensusByStation.RPT" << QVariantList{"03/16/2026"} << false;
        QTest::newRow("grand census") << "GrandCensus.RPT" << QVariantList{"03/16/2026"} << false;
        QTest::newRow("ledger") << "KLVLedger.rpt"
                                << QVariantList{h, a, "TIN", "TITLE", "1001", "P", "A1", "A2", "ACCT", "CO", "4000010",
                                                "2000010", "ROOM", "03/01/2026", "", "", ""}
                                << false;
        QTest::newRow("nurse request form") << "PulmoNurseRequestForm.rpt"
                                            << QVariantList{"4000010", h, a, "P", "N100200", "R", "D", "N", "U"} << false;
        QTest::newRow("nurse request form, recognized")
            << "PulmoNurseRequestForm_Recognize.rpt" << QVariantList{"4000010", h, a, "P", "N100200", "R", "D", "N", "U"}
            << false;
        QTest::newRow("request form") << "RequestForm.rpt" << QVariantList{"PA", "2000010", "C20010PA", "USER"} << false;
        QTest::newRow("statement of account") << "soa_departmental.rpt"
                                              << QVariantList{"4000010", a, "PA", "4000010"} << false;
        QTest::newRow("monthly") << "PulmoMonthlyReport.RPT" << QVariantList{"03/01/2026", "03/16/2026", "3", h, a}
                                 << true;
        QTest::newRow("monthly per exam") << "PulmoMonthlyReport_PerExam.RPT"
                                          << QVariantList{"03/01/2026", "03/16/2026", "3", "PA001", a} << true;
        QTest::newRow("statistical") << "PulmoStatisticalReport.RPT" << QVariantList{"03/01/2026", "03/16/2026", h}
                                     << true;
        // The menu bar's report launchers, with the values each one hands over.
        const QString s = QStringLiteral("03/01/2026"), e = QStringLiteral("03/16/2026"), u = QStringLiteral("USER");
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
        for (const auto& [file, values] : launched)
            QTest::addRow("%s, %d values", file, int(values.size())) << QString::fromLatin1(file) << values << true;
        QTest::newRow("stock on hand") << "StockCardReportSummary.rpt" << QVariantList{h, a} << false;
        QTest::newRow("user logs, recent") << "listuserlogs.rpt" << QVariantList{"3", "", "", h, a} << false;
        QTest::newRow("user logs of a user") << "listuserlogs.rpt" << QVariantList{"1", "1001", "", h, a} << false;
        QTest::newRow("user logs, one log-in") << "listuserlogs.rpt" << QVariantList{"2", "1500", "", h, a} << false;
    }

    void reportQueries() {
        QFETCH(QString, file);
        QFETCH(QVariantList, params);
        QFETCH(bool, period);
        reports::setContext({m_connection, QStringLiteral("HOSPITAL"), QStringLiteral("ADDRESS")});
        modMain::OpenReport(reports::reportPath(file), QStringLiteral("CLINICAL_AREA"), params);
        QVERIFY(reports::CurrentReport());
        const QString sql = reports::CurrentReport()->statement();
        const QVariantList values = reports::CurrentReport()->boundValues();
        reports::CurrentReport().reset();
        QStringList problems;
        if (period) {
            const QString engineSql = m_connection->dialect().translate(sql);
            problems = m_serverChecker ? m_serverChecker->problems(engineSql, values)
                                       : m_checker->problems(db::dialect::translate(sql), values);
        } else {
            problems = problemsOf(sql, values);
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    void procedureStatements() {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, args);
        QString error;
        QElapsedTimer timer;
        timer.start();
        const QList<Run> runs = m_serverChecker ? plans::serverRunsOf(*m_connection, procedure, args, &error)
                                                : plans::runsOf(*m_connection, procedure, args, &error);
        // A backstop for a procedure that hangs; the work bound is what catches growth.
        const qint64 ms = timer.elapsed();
        QVERIFY2(ms < 5000, qPrintable(QStringLiteral("%1 took %2 ms").arg(procedure).arg(ms)));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList problems = m_serverChecker ? workProblems(serverWork(runs, &error), error, plans::kServerWork)
                                               : workProblems(runs, error, plans::kSqliteWork);
        QSet<QString> planned;
        for (const Run& r : runs) {
            const QString key = r.sql + QVariant(r.params).toStringList().join(u'|');
            if (planned.contains(key))
                continue;
            planned.insert(key);
            problems << (m_serverChecker ? m_serverChecker->problems(r.sql, r.params) : m_checker->problems(r.sql, {}));
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestQueryPlans)
#include "test_queryplans.moc"
