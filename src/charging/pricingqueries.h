#pragma once

#include "platform/db/query.h"

// The pricing service's statements and the procedures it calls (the admission extension, the visit, the
// stock and the switches are modGlobals' statements, modglobalsqueries.h).
namespace pricingqueries {

inline const QString kCheckIfHMO = QStringLiteral("RADIOLOGY..Radiology_CheckIfHMO");
inline const QString kDailyCharges = QStringLiteral("Clinical_Area..sp_Pulmo_SearchDailyCharges");
inline const QString kCompanyPrice = QStringLiteral("Inventory..sp_Get_CompanyPrice");

// One exam of the master file with every price column, its rate lock and its restriction.
inline const db::Query exam{
    QStringLiteral("pricing: exam with its prices"),
    QStringLiteral("SELECT KLVExamID, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI, Outpatient, "
                   "HMORateA, HMORateB, HMORateC, HMORateD, HMORateE, HMORateF, HMORateG, HMORateH, HMORateI, "
                   "HMORateJ, ICURate, HMOICURate, FixRate, Unrestricted FROM Build_File..tbcoKLVExam "
                   "WHERE KLVExamID = ?"),
    {QStringLiteral("PA001")}};

// An admission as the pricing asks about it: its accounts, its company's international flag (by the
// admission's company account) and its room's station.
inline const db::Query admission{
    QStringLiteral("pricing: admission accounts, international company and station"),
    QStringLiteral("SELECT z.HospNum, z.AccountNum, COALESCE(y.InterNational, '') AS InterNational, r.StationID "
                   "FROM Patient_data..tbpatient z "
                   "LEFT JOIN Build_file..tbcoCompany y ON z.AccountNum1 = y.AccountNum "
                   "LEFT JOIN BUILD_FILE..TbCoRoom r ON r.RoomID = z.RoomID "
                   "WHERE z.IdNum = ?"),
    {QStringLiteral("250104")}};

// An out-patient visit's company as the pricing asks about it: whether it is charged international rates.
inline const db::Query visitCompany{
    QStringLiteral("pricing: visit's international company"),
    QStringLiteral("SELECT COALESCE(y.InterNational, '') AS InterNational FROM PATIENT_DATA..tbOutPatient o "
                   "LEFT JOIN Build_file..tbcoCompany y ON o.AccountNum = y.AccountNum WHERE o.IdNum = ?"),
    {QStringLiteral("310203B")}};

inline const db::Query markupList{QStringLiteral("pricing: the markup list"),
                                  QStringLiteral("SELECT MarkupID, Markup, Description FROM Build_file..tbcoMarkup "
                                                 "ORDER BY MarkupID"),
                                  {}};

inline const db::Query age{QStringLiteral("pricing: age on a day"),
                           QStringLiteral("SELECT Clinical_Area.dbo.fn_ComputeAge(?, ?) AS Age"),
                           {QStringLiteral("03/14/1958"), QStringLiteral("03/16/2026 10:00:00 AM")}};

inline db::Queries all() {
    return {exam, admission, visitCompany, markupList, age};
}

} // namespace pricingqueries
