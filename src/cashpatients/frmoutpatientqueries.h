#pragma once

#include "platform/db/cashiercolumns.h"
#include "platform/db/query.h"

// The older cash request window's statements and procedures (its request and slip numbers are the charge
// engine's).
namespace cashrequest::queries {

// The receipt's item requested: the official receipt, the item, the department.
inline const QString kUpdateCash = QStringLiteral("Clinical_Area..sp_PulmoUpdateCash");
// The request row, its first fourteen values.
inline const QString kAddRequest = QStringLiteral("Clinical_Area..sp_PulmoAddRequest");
// A doctor's fee: patient type, slip, IdNum, doctor's code, amount, user.
inline const QString kDoctorCharge = QStringLiteral("RADIOLOGY..spRadio_DoctorCharge");
// The paid exams of a payment (of the patient given after it): Code, Description, Price, Quantity, Amount.
inline const QString kListOutExams = QStringLiteral("CLINICAL_AREA..spPulmo_ListOutExams");

// The paid lines of an item of a payment (not revoked; neither a void, an adjustment nor a line a void
// cancelled; codes and departments compared as the section reads the cashier's columns): who paid, what was
// paid (less what the cashier voided of it) and under which receipt or slip it was requested, if it was (marked by this window, or named by a
// request row not revoked: a revoked request lets its paid line go), and the doctor who asked for it.
inline const db::Query paidLines{
    QStringLiteral("cash request: the paid lines of an item"),
    QStringLiteral("SELECT a.AssessID, a.HospNum, ") + db::cashier::paidQuantity(QStringLiteral("a")) +
        QStringLiteral(", ") + db::cashier::paidAmount(QStringLiteral("a")) +
        QStringLiteral(", COALESCE(a.RequestRef, "
                   "(SELECT MIN(pm.RefNum) FROM CLINICAL_AREA..tbPulmoMaster pm WHERE pm.AssessID = a.AssessID AND "
                   "COALESCE(pm.RequestStatus, '') <> 'R')) AS RequestRef, a.DoctorID, a.DoctorName "
                   "FROM BILLING..tbCashAssessment a WHERE ") +
        db::cashier::sameHeld(QStringLiteral("a.Ornumber")) + QStringLiteral(" AND ") +
        db::cashier::sameHeld(QStringLiteral("a.RevenueID")) + QStringLiteral(" AND ") +
        db::cashier::sameHeld(QStringLiteral("a.ItemID")) + QStringLiteral(" AND ") +
        db::cashier::notRevoked(QStringLiteral("a")) + QStringLiteral(" AND ") +
        db::cashier::paidLineOffered(QStringLiteral("a")) + QStringLiteral(" ORDER BY a.AssessID"),
    {QStringLiteral("OR-778845"), QStringLiteral("PA"), QStringLiteral("PA005")}};
// A paid line requested under a receipt or slip, unless a save at another workstation requested it first
// (no row changes then).
inline const db::Query markRequested{
    QStringLiteral("cash request: a paid line requested"),
    QStringLiteral("UPDATE BILLING..tbCashAssessment SET RequestRef = ? WHERE AssessID = ? AND RequestRef IS NULL"),
    {QStringLiteral("OR-778845"), 3}};

// The request row of a paid line names the line it took, as a receipt's request does: revoked, the request
// lets its line go (the revocation unmarks it), and the line waits to be requested again.
inline const db::Query requestNamesLine{
    QStringLiteral("cash request: a request names its paid line"),
    QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET AssessID = ? WHERE RequestNum = ?"),
    {qint64(3), qint64(5001)}};

inline db::Queries all() {
    return {paidLines, markRequested, requestNamesLine};
}

inline db::Queries procedures() {
    return {{QStringLiteral("cash request: paid exams of a payment"), kListOutExams, {QStringLiteral("OR-778845")}},
            {QStringLiteral("cash request: paid exams of the patient's payment"),
             kListOutExams,
             {QStringLiteral("OR-778845"), QStringLiteral("W1003")}},
            {QStringLiteral("cash request: the receipt's item"),
             kUpdateCash,
             {QStringLiteral("OR-778845"), QStringLiteral("PA005"), QStringLiteral("PA")}},
            {QStringLiteral("cash request: request row"),
             kAddRequest,
             {"W1003", "CASH", "9999999", "PA005", "560.00", "", "O", "OR-778845", "1001", "", "", "2", "", "PA"}},
            {QStringLiteral("cash request: doctor's fee"),
             kDoctorCharge,
             {"O", "C1221R", "310201B", "D101", "500.00", "1001"}}};
}

} // namespace cashrequest::queries
