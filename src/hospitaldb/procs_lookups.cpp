// The charging look-ups of other hospital databases (charging): holidays, HMO class, patient type and
// room class, health-insurance and formulary checks, company prices, charges already posted, the
// duplicate-request checks of the nursing log book, and billing's dialysis-fund figures.

#include "hospitaldb/procsupport.h"
#include "hospitaldb/registration.h"

namespace hospitaldb::detail {

namespace {

using db::Access;
using db::Connection;
using db::Recordset;

Recordset holidayToday(Connection& c, bool greetingFirst) {
    const QString columns =
        greetingFirst ? QStringLiteral("HolidayGreeting, HolidayName") : QStringLiteral("HolidayName, HolidayGreeting");
    return c.open(QStringLiteral("SELECT %1 FROM BUILD_FILE..tbCoHoliday WHERE HolidayDate = ?").arg(columns),
                  {isoDay(serverToday())});
}

// The company class of an admission or visit ('P' an HMO plan): the admission's company account, else the
// account charged.
const QString kCompanyClassSql = QStringLiteral(
    "SELECT COALESCE(co.Class, '') AS Class, co.Company, x.Account AS AccountNum FROM ("
    "SELECT COALESCE(NULLIF(AccountNum1, ''), AccountNum) AS Account FROM PATIENT_DATA..tbPatient WHERE IdNum = ? "
    "UNION ALL SELECT AccountNum FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ?) x "
    "LEFT JOIN BUILD_FILE..tbCoCompany co ON co.AccountNum = x.Account");

Recordset billLines(Connection& c, const QString& idNum) {
    return c.open(QStringLiteral("SELECT RevenueID, Amount, ItemID, BillKind AS DrCr, LGRP, RefNum, TransDate "
                                 "FROM BILLING..tbBillTransaction WHERE IdNum = ? ORDER BY TransDate"),
                  {idNum});
}

Recordset Build_GetHolidayToday(Connection& c, const QVariantList&) {
    return holidayToday(c, false);
}

Recordset global_VerifyHoliday(Connection& c, const QVariantList&) {
    return holidayToday(c, true);
}

// Class 'P' marks an HMO patient; no row when the admission or visit is unknown.
Recordset Radiology_CheckIfHMO(Connection& c, const QVariantList& a) {
    return c.open(kCompanyClassSql, {trimmedArg(a, 0), trimmedArg(a, 0)});
}

// isSpecial 1 for a special admission (admission type '9'), else 0; always one row.
Recordset sp_Nurse_Get_PatientType(Connection& c, const QVariantList& a) {
    const QVariant type = c.scalar(
        QStringLiteral("SELECT AdmissionTypeID FROM PATIENT_DATA..tbPatient2 WHERE IdNum = ?"), {trimmedArg(a, 0)});
    return Recordset({QStringLiteral("isSpecial")}, {{type.toString().trimmed() == u"9" ? 1 : 0}});
}

// The room's class letter; always one row (null for an unknown room).
Recordset sp_Nurse_Get_RoomClassification(Connection& c, const QVariantList& a) {
    const QVariant v =
        c.scalar(QStringLiteral("SELECT RoomClassID FROM BUILD_FILE..tbCoRoom WHERE RoomID = ?"), {trimmedArg(a, 0)});
    return Recordset({QStringLiteral("RoomClassID")}, {{v}});
}

// Any row: the admission or visit is a valid PHIC member; the drug is on the formulary; the drug is
// dialysis-classified.
Recordset CheckIfValidPHICPatient(Connection& c, const QVariantList& a) {
    return c.open(
        QStringLiteral("SELECT IdNum FROM PATIENT_DATA..tbPatient2 WHERE IdNum = ? AND IsPHIC = 1 "
                       "UNION ALL SELECT IdNum FROM PATIENT_DATA..tbOutPatient2 WHERE IdNum = ? AND IsPHIC = 1"),
        {trimmedArg(a, 0), trimmedArg(a, 0)});
}

Recordset CheckIfPNF(Connection& c, const QVariantList& a) {
    return c.open(QStringLiteral("SELECT ItemID, ItemName FROM INVENTORY..tbInvMaster WHERE ItemID = ? AND IsPNF = 1"),
                  {trimmedArg(a, 0)});
}

Recordset CheckClassificationType(Connection& c, const QVariantList& a) {
    return c.open(QStringLiteral("SELECT ItemID, HemoClassification FROM INVENTORY..tbInvMaster WHERE ItemID = ? "
                                 "AND COALESCE(HemoClassification, '') <> ''"),
                  {trimmedArg(a, 0)});
}

// The price of an item for company accounts (the in-patient selling price when none is set).
Recordset sp_Get_CompanyPrice(Connection& c, const QVariantList& a) {
    return c.open(QStringLiteral("SELECT COALESCE(CompanyPrice, SellingPriceIn) AS CompanyPrice, ItemID "
                                 "FROM INVENTORY..tbInvMaster WHERE ItemID = ?"),
                  {trimmedArg(a, 0)});
}

// Charges of an item already posted to an account: one row (total and last date) when there are any.
Recordset sp_Check_CurrentCharges(Connection& c, const QVariantList& a) {
    return c.open(QStringLiteral("SELECT SUM(Amount) AS Amount, MAX(TransDate) AS DateCharge "
                                 "FROM BILLING..tbBillTransaction WHERE IdNum = ? AND RevenueID = ? AND ItemID = ? "
                                 "HAVING COUNT(*) > 0"),
                  {trimmedArg(a, 0), trimmedArg(a, 1), trimmedArg(a, 2)});
}

// Duplicate-request checks of the pharmacy and supply entry (admission, item, 'PH' or 'CS'): a request
// still pending in the log book (RequestDate); a request processed today (processdate).
Recordset Nurse_CheckExamStatus(Connection& c, const QVariantList& a) {
    return c.open(QStringLiteral("SELECT RequestDate, RequestNum FROM STATION..tbNurseLogBook WHERE IdNum = ? AND "
                                 "ItemID = ? AND RevenueID = ? AND (RecordStatus IS NULL OR RecordStatus = '') "
                                 "ORDER BY RequestDate DESC"),
                  {trimmedArg(a, 0), trimmedArg(a, 1), trimmedArg(a, 2)});
}

Recordset Nurse_CheckExam_Posted(Connection& c, const QVariantList& a) {
    const QDate today = serverToday();
    return c.open(QStringLiteral("SELECT processdate, RequestNum FROM STATION..tbNurseLogBook WHERE IdNum = ? AND "
                                 "ItemID = ? AND RevenueID = ? AND COALESCE(RecordStatus, '') IN ('X', 'W', '1') "
                                 "AND processdate >= ? AND processdate < ? ORDER BY processdate DESC"),
                  {trimmedArg(a, 0), trimmedArg(a, 1), trimmedArg(a, 2), isoDay(today), isoDay(today.addDays(1))});
}

// Billing's lines of an admission (first value) or of a visit (second value of the consolidated form).
Recordset sp_billing_search_for_patient_transactions_Kidney(Connection& c, const QVariantList& a) {
    return billLines(c, trimmedArg(a, 0));
}

Recordset sp_billing_search_for_patient_transactions_Kidney_Consolidated(Connection& c, const QVariantList& a) {
    return billLines(c, trimmedArg(a, 1).isEmpty() ? trimmedArg(a, 0) : trimmedArg(a, 1));
}

// The dialysis fund used outside the bill: always one row.
Recordset sp_Pars_Get_UtilizedCDF(Connection& c, const QVariantList& a) {
    return c.open(QStringLiteral("SELECT COALESCE(SUM(Amount), 0) AS Amount FROM BILLING..tbParsCDFUtilization "
                                 "WHERE hospnum = ?"),
                  {trimmedArg(a, 0)});
}

} // namespace

QString companyClassSql() {
    return kCompanyClassSql;
}

const QList<db::ProcedureRow>& lookupProcedures() {
    static const QList<db::ProcedureRow> table{
        {"Build_file..Build_GetHolidayToday", {0}, Access::Reads, Build_GetHolidayToday},
        {"BUILD_FILE..global_VerifyHoliday", {0}, Access::Reads, global_VerifyHoliday},
        {"RADIOLOGY..Radiology_CheckIfHMO", {1}, Access::Reads, Radiology_CheckIfHMO},
        {"STATION..sp_Nurse_Get_PatientType", {1, 2}, Access::Reads, sp_Nurse_Get_PatientType},
        {"STATION..sp_Nurse_Get_RoomClassification", {1}, Access::Reads, sp_Nurse_Get_RoomClassification},
        {"Station..CheckIfValidPHICPatient", {1}, Access::Reads, CheckIfValidPHICPatient},
        {"Station..CheckIfPNF", {1}, Access::Reads, CheckIfPNF},
        {"Hemodialysis..CheckClassificationType", {1}, Access::Reads, CheckClassificationType},
        {"Inventory..sp_Get_CompanyPrice", {1, 2}, Access::Reads, sp_Get_CompanyPrice},
        {"Reports..sp_Check_CurrentCharges", {3}, Access::Reads, sp_Check_CurrentCharges},
        {"STATION..Nurse_CheckExamStatus", {3}, Access::Reads, Nurse_CheckExamStatus},
        {"STATION..Nurse_CheckExam_Posted", {3}, Access::Reads, Nurse_CheckExam_Posted},
        {"billing..sp_billing_search_for_patient_transactions_Kidney",
         {1, 2},
         Access::Reads,
         sp_billing_search_for_patient_transactions_Kidney},
        {"billing..sp_billing_search_for_patient_transactions_Kidney_Consolidated",
         {2},
         Access::Reads,
         sp_billing_search_for_patient_transactions_Kidney_Consolidated},
        {"Billing..sp_Pars_Get_UtilizedCDF", {1}, Access::Reads, sp_Pars_Get_UtilizedCDF},
    };
    return table;
}

} // namespace hospitaldb::detail
