/*
 * Names the billing procedures the fund balance calls by name and the one inline query it opens,
 * whose only parameter is the hospital number.
 */
#pragma once

#include "platform/db/query.h"

// The dialysis fund balance: billing's procedures and the allotments of a hospital number.
namespace cdfqueries {

inline const QString kAdmissionBill = QStringLiteral("billing..sp_billing_search_for_patient_transactions_Kidney");
inline const QString kVisitBill =
    QStringLiteral("billing..sp_billing_search_for_patient_transactions_Kidney_Consolidated");
inline const QString kUsedCdf = QStringLiteral("Billing..sp_Pars_Get_UtilizedCDF");

inline const db::Query allotments{
    QStringLiteral("dialysis fund: allotments of a hospital number"),
    QStringLiteral("SELECT COUNT(*) AS Allotments, SUM(Amount) AS Amount FROM Billing..tbParsCDFTransaction "
                   "WHERE hospnum = ?"),
    {QStringLiteral("100119")}};

// Lists only the inline query; the procedure names are not part of it.
inline db::Queries all() {
    return {allotments};
}

} // namespace cdfqueries
