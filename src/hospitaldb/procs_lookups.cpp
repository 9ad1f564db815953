// The charging look-ups of other hospital databases (charging): holidays, HMO class, patient type and
// room class, health-insurance and formulary checks, company prices, charges already posted, the
// duplicate-request checks of the nursing log book, and billing's dialysis-fund figures.

#include "hospitaldb/procsupport.h"
#include "hospitaldb/registration.h"

namespace hospitaldb::detail {

namespace {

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

} // namespace

QString companyClassSql() {
    return kCompanyClassSql;
}

void registerLookupProcedures() {
    db::registerProcedure(QStringLiteral("Build_file..Build_GetHolidayToday"),
                          [](Connection& c, const QVariantList& a) {
                              expectArgs(QStringLiteral("Build_GetHolidayToday"), a, 0, 0);
                              return holidayToday(c, false);
                          });
    db::registerProcedure(QStringLiteral("BUILD_FILE..global_VerifyHoliday"), [](Connection& c, const QVariantList& a) {
        expectArgs(QStringLiteral("global_VerifyHoliday"), a, 0, 0);
        return holidayToday(c, true);
    });

    // Class 'P' marks an HMO patient; no row when the admission or visit is unknown.
    db::registerProcedure(QStringLiteral("RADIOLOGY..Radiology_CheckIfHMO"), [](Connection& c, const QVariantList& a) {
        expectArgs(QStringLiteral("Radiology_CheckIfHMO"), a, 1, 1);
        return c.open(kCompanyClassSql, {trimmedArg(a, 0), trimmedArg(a, 0)});
    });

    // isSpecial 1 for a special admission (admission type '9'), else 0; always one row.
    db::registerProcedure(QStringLiteral("STATION..sp_Nurse_Get_PatientType"), [](Connection& c,
                                                                                  const QVariantList& a) {
        expectArgs(QStringLiteral("sp_Nurse_Get_PatientType"), a, 1, 2);
        const QVariant type = c.scalar(
            QStringLiteral("SELECT AdmissionTypeID FROM PATIENT_DATA..tbPatient2 WHERE IdNum = ?"), {trimmedArg(a, 0)});
        return Recordset({QStringLiteral("isSpecial")}, {{type.toString().trimmed() == u"9" ? 1 : 0}});
    });
    // The room's class letter; always one row (null for an unknown room).
    db::registerProcedure(
        QStringLiteral("STATION..sp_Nurse_Get_RoomClassification"), [](Connection& c, const QVariantList& a) {
            expectArgs(QStringLiteral("sp_Nurse_Get_RoomClassification"), a, 1, 1);
            const QVariant v = c.scalar(QStringLiteral("SELECT RoomClassID FROM BUILD_FILE..tbCoRoom WHERE RoomID = ?"),
                                        {trimmedArg(a, 0)});
            return Recordset({QStringLiteral("RoomClassID")}, {{v}});
        });

    // Any row: the admission or visit is a valid PHIC member; the drug is on the formulary; the drug is
    // dialysis-classified.
    db::registerProcedure(QStringLiteral("Station..CheckIfValidPHICPatient"), [](Connection& c, const QVariantList& a) {
        expectArgs(QStringLiteral("CheckIfValidPHICPatient"), a, 1, 1);
        return c.open(
            QStringLiteral("SELECT IdNum FROM PATIENT_DATA..tbPatient2 WHERE IdNum = ? AND IsPHIC = 1 "
                           "UNION ALL SELECT IdNum FROM PATIENT_DATA..tbOutPatient2 WHERE IdNum = ? AND IsPHIC = 1"),
            {trimmedArg(a, 0), trimmedArg(a, 0)});
    });
    db::registerProcedure(QStringLiteral("Station..CheckIfPNF"), [](Connection& c, const QVariantList& a) {
        expectArgs(QStringLiteral("CheckIfPNF"), a, 1, 1);
        return c.open(
            QStringLiteral("SELECT ItemID, ItemName FROM INVENTORY..tbInvMaster WHERE ItemID = ? AND IsPNF = 1"),
            {trimmedArg(a, 0)});
    });
    db::registerProcedure(QStringLiteral("Hemodialysis..CheckClassificationType"), [](Connection& c,
                                                                                      const QVariantList& a) {
        expectArgs(QStringLiteral("CheckClassificationType"), a, 1, 1);
        return c.open(QStringLiteral("SELECT ItemID, HemoClassification FROM INVENTORY..tbInvMaster WHERE ItemID = ? "
                                     "AND COALESCE(HemoClassification, '') <> ''"),
                      {trimmedArg(a, 0)});
    });

    // The price of an item for company accounts (the in-patient selling price when none is set).
    db::registerProcedure(QStringLiteral("Inventory..sp_Get_CompanyPrice"), [](Connection& c, const QVariantList& a) {
        expectArgs(QStringLiteral("sp_Get_CompanyPrice"), a, 1, 2);
        return c.open(QStringLiteral("SELECT COALESCE(CompanyPrice, SellingPriceIn) AS CompanyPrice, ItemID "
                                     "FROM INVENTORY..tbInvMaster WHERE ItemID = ?"),
                      {trimmedArg(a, 0)});
    });

    // Charges of an item already posted to an account: one row (total and last date) when there are any.
    db::registerProcedure(QStringLiteral("Reports..sp_Check_CurrentCharges"), [](Connection& c, const QVariantList& a) {
        expectArgs(QStringLiteral("sp_Check_CurrentCharges"), a, 3, 3);
        return c.open(QStringLiteral("SELECT SUM(Amount) AS Amount, MAX(TransDate) AS DateCharge "
                                     "FROM BILLING..tbBillTransaction WHERE IdNum = ? AND RevenueID = ? AND ItemID = ? "
                                     "HAVING COUNT(*) > 0"),
                      {trimmedArg(a, 0), trimmedArg(a, 1), trimmedArg(a, 2)});
    });

    // Duplicate-request checks of the pharmacy and supply entry (admission, item, 'PH' or 'CS'): a request
    // still pending in the log book (RequestDate); a request processed today (processdate).
    db::registerProcedure(QStringLiteral("STATION..Nurse_CheckExamStatus"), [](Connection& c, const QVariantList& a) {
        expectArgs(QStringLiteral("Nurse_CheckExamStatus"), a, 3, 3);
        return c.open(QStringLiteral("SELECT RequestDate, RequestNum FROM STATION..tbNurseLogBook WHERE IdNum = ? AND "
                                     "ItemID = ? AND RevenueID = ? AND (RecordStatus IS NULL OR RecordStatus = '') "
                                     "ORDER BY RequestDate DESC"),
                      {trimmedArg(a, 0), trimmedArg(a, 1), trimmedArg(a, 2)});
    });
    db::registerProcedure(QStringLiteral("STATION..Nurse_CheckExam_Posted"), [](Connection& c, const QVariantList& a) {
        expectArgs(QStringLiteral("Nurse_CheckExam_Posted"), a, 3, 3);
        const QDate today = serverToday();
        return c.open(QStringLiteral("SELECT processdate, RequestNum FROM STATION..tbNurseLogBook WHERE IdNum = ? AND "
                                     "ItemID = ? AND RevenueID = ? AND +RecordStatus IN ('X', 'W', '1') "
                                     "AND processdate >= ? AND processdate < ? ORDER BY processdate DESC"),
                      {trimmedArg(a, 0), trimmedArg(a, 1), trimmedArg(a, 2), isoDay(today), isoDay(today.addDays(1))});
    });

    // Billing's lines of an admission (first value) or of a visit (second value of the consolidated form).
    db::registerProcedure(QStringLiteral("billing..sp_billing_search_for_patient_transactions_Kidney"),
                          [](Connection& c, const QVariantList& a) {
                              expectArgs(QStringLiteral("sp_billing_search_for_patient_transactions_Kidney"), a, 1, 2);
                              return billLines(c, trimmedArg(a, 0));
                          });
    db::registerProcedure(
        QStringLiteral("billing..sp_billing_search_for_patient_transactions_Kidney_Consolidated"),
        [](Connection& c, const QVariantList& a) {
            expectArgs(QStringLiteral("sp_billing_search_for_patient_transactions_Kidney_Consolidated"), a, 2, 2);
            return billLines(c, trimmedArg(a, 1).isEmpty() ? trimmedArg(a, 0) : trimmedArg(a, 1));
        });
    // The dialysis fund used outside the bill: always one row.
    db::registerProcedure(QStringLiteral("Billing..sp_Pars_Get_UtilizedCDF"), [](Connection& c, const QVariantList& a) {
        expectArgs(QStringLiteral("sp_Pars_Get_UtilizedCDF"), a, 1, 1);
        return c.open(QStringLiteral("SELECT COALESCE(SUM(Amount), 0) AS Amount FROM BILLING..tbParsCDFUtilization "
                                     "WHERE hospnum = ?"),
                      {trimmedArg(a, 0)});
    });
}

} // namespace hospitaldb::detail
