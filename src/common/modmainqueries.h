#pragma once

#include "platform/db/query.h"

// The charging services of modMain: the holiday and stock-department look-ups, the server's day, the
// duplicate-request checks of the pharmacy and supply entry.
namespace modmainqueries {

inline const QString kHolidayToday = QStringLiteral("Build_file..Build_GetHolidayToday");
inline const QString kVerifyHoliday = QStringLiteral("BUILD_FILE..global_VerifyHoliday");
inline const QString kExamStatus = QStringLiteral("STATION..Nurse_CheckExamStatus");
inline const QString kExamPosted = QStringLiteral("STATION..Nurse_CheckExam_Posted");

inline const db::Query serverClock{
    QStringLiteral("charging services: the server's clock"), QStringLiteral("SELECT getdate() AS Tdate"), {}};

// 'CS' supplies, 'PH' medicines.
inline const db::Query stockCardRevenue{
    QStringLiteral("charging services: the active department of a stock card"),
    QStringLiteral("SELECT COALESCE(RevenueID, '') AS RevenueID FROM BUILD_FILE..tbCoRevenueCode "
                   "WHERE paactive = 'Y' AND StockCardRevenueID = ? ORDER BY RevenueID"),
    {QStringLiteral("CS")}};

inline db::Queries all() {
    return {serverClock, stockCardRevenue};
}

} // namespace modmainqueries
