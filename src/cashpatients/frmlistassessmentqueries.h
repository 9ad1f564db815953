#pragma once

#include "platform/db/query.h"

// The assessment list's statements: the search, the revocation and the lines of a reprinted slip.
namespace listassessment::queries {

// The assessments of a name (or number) and a date range: 0 patient, 1 date, 2 requesting doctor,
// 3 assessment number, 4 amount, 5 state (receipt, "REVOKED" or ""), 6 hospital number, 7 IdNum.
inline const QString kSearch = QStringLiteral("CLINICAL_AREA..sp_PulmoAssessment");
// Revokes an assessment neither paid nor revoked; answers Revoked (lines revoked) and Status.
inline const QString kRevoke = QStringLiteral("Clinical_Area..sp_PulmoAssessmentByAssessnum");

// A saved assessment's lines as its reprinted slip shows them: department and code joined, the item's
// name, the quantity, the unit price its first print showed (a line saved without it: the amount over the
// quantity) and the amount.
inline const db::Query slipLines{
    QStringLiteral("assessment list: the lines of a reprinted slip"),
    QStringLiteral("SELECT CONCAT(a.RevenueID, a.ItemID) AS ItemCode, "
                   "COALESCE(e.KlvExam, i.ItemName, CASE WHEN d.DoctorID IS NOT NULL "
                   "THEN CONCAT('(PF) DR. ', d.LastName, ', ', d.FirstName) END, a.ItemID) AS Particular, "
                   "COALESCE(a.Quantity, 0) AS Quantity, "
                   "COALESCE(a.Price, CASE WHEN COALESCE(a.Quantity, 0) <> 0 THEN a.Amount / a.Quantity "
                   "ELSE a.Amount END) AS Price, "
                   "a.Amount FROM BILLING..tbCashAssessment a "
                   "LEFT JOIN BUILD_FILE..tbCoKLVExam e ON a.RevenueID = 'PA' AND e.KLVExamID = a.ItemID "
                   "LEFT JOIN INVENTORY..tbInvMaster i ON a.RevenueID <> 'PA' AND a.RevenueID <> 'MD' "
                   "AND i.ItemID = a.ItemID "
                   "LEFT JOIN BUILD_FILE..tbCoDoctor d ON a.RevenueID = 'MD' AND d.DoctorID = a.ItemID "
                   "WHERE a.refnum = ? ORDER BY a.AssessID"),
    {QStringLiteral("PA3003")}};

inline db::Queries all() {
    return {slipLines};
}

inline db::Queries procedures() {
    return {{QStringLiteral("assessment list: search"),
             kSearch,
             {QStringLiteral("DELA CRUZ"), QStringLiteral("03/16/2026"), QStringLiteral("03/16/2026")}},
            {QStringLiteral("assessment list: every assessment of a day"),
             kSearch,
             {QString(), QStringLiteral("03/16/2026"), QStringLiteral("03/16/2026")}},
            {QStringLiteral("assessment list: revocation"), kRevoke, {QStringLiteral("PA3004")}}};
}

} // namespace listassessment::queries
