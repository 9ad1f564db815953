#pragma once

#include "platform/db/cashiercolumns.h"
#include "platform/db/query.h"

// The request cancellation's statements and procedures. Example values come from the demo data set
// (request 5001: an arterial blood gas of admission 250101 awaiting its result).
namespace requestcancel::queries {

inline const QString kCashPatient = QStringLiteral("CLINICAL_AREA..sp_pulmosearchcashpatient");
inline const QString kCheckCommunicationFile = QStringLiteral("CLINICAL_AREA..sp_PulmoCheckNursecommunicationfile");
inline const QString kCheckLogBook = QStringLiteral("CLINICAL_AREA..sp_PulmoCheckNurseLogbook");
// The in-patient own line spells the bill procedure one way, the other lines the other.
inline const QString kAddBillOwnInPatient = QStringLiteral("CLINICAL_AREA..sp_PulmoAddBill");
inline const QString kAddBill = QStringLiteral("CLINICAL_AREA..sp_PulmoAddbill");
inline const QString kCashUpdate = QStringLiteral("BILLING..spGlobal_CashUpdate");

// The admission's discharge notice: a clear date of the section closes the admission to revocations.
inline const db::Query DischargeNotice{
    QStringLiteral("request cancellation: the admission's discharge notice"),
    QStringLiteral("SELECT NoticeID, IdNum, HospNum, RoomID, NoticeDate, OrderedDate, DischargeNurse, Remarks, "
                   "PAClearDate, PAClearedBy, PAClearRemarks FROM STATION..tbNurseDischargeNotice WHERE IdNum = ?"),
    {QStringLiteral("250112")}};

// The admission's bill: a billing date closes the account to revocations.
inline const db::Query AdmissionBill{QStringLiteral("request cancellation: the admission's bill"),
                                     QStringLiteral("SELECT BillingDate FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"),
                                     {QStringLiteral("250112")}};

inline const db::Query OutPatientVisit{QStringLiteral("request cancellation: the out-patient visit"),
                                       QStringLiteral("select IdNum, HospNum, AdmDate, DcrDate, BillingDate, "
                                                      "AccountNum, ERNum, HosPlan, Velanto, LateCharges, OPDStatus, "
                                                      "DoctorID1, Class, Complaint from patient_data..tboutpatient "
                                                      "where idnum = ?"),
                                       {QStringLiteral("310202B")}};

// The request line with the inventory of its department.
inline const db::Query RequestLine{
    QStringLiteral("request cancellation: the request line"),
    QStringLiteral("SELECT A.RequestNum, A.HospNum, A.IDNum, A.ItemID, A.Amount, A.DoctorID, A.PatientType, "
                   "A.RefNum, A.UserID, A.NurseRequestNum, A.Formtype, A.Quantity, A.RequestFlag, A.RevenueID, "
                   "A.Stat, A.Remarks, A.Discount, A.DoctorName, A.transdate, A.RequestStatus, A.Printed, "
                   "A.reasoncancellation, A.CancelledBy, A.CancelledDate, R.StockCardRevenueID, R.LocationID FROM "
                   "Clinical_area..tbpulmoMaster A LEFT OUTER JOIN BUILD_FILE..tbCoRevenueCode R ON A.RevenueID = "
                   "R.RevenueID WHERE requestnum = ?"),
    {QStringLiteral("5001")}};

inline const db::Query ItemName{QStringLiteral("request cancellation: the item's name"),
                                QStringLiteral("SELECT ItemName FROM INVENTORY..tbInvMaster WHERE ItemID = ?"),
                                {QStringLiteral("20005")}};

inline const db::Query DoctorName{QStringLiteral("request cancellation: the doctor's name"),
                                  QStringLiteral("SELECT LastName,FirstName FROM Build_file..tbcodoctor "
                                                 "WHERE DoctorID = ?"),
                                  {QStringLiteral("D101")}};

// The request row revoked, only while it is still charged and awaiting its result with the quantity the
// window loaded: a row resulted, revoked or partly revoked at another workstation since then is left as
// that workstation left it.
inline const db::Query RequestRevoked{
    QStringLiteral("request cancellation: the request row revoked"),
    QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET reasoncancellation = ?, requeststatus = 'R', "
                   "CancelledBy = ?, CancelledDate = ? WHERE requestnum = ? AND requeststatus = 'X' "
                   "AND COALESCE(Quantity, 0) = ?"),
    {QStringLiteral("DOUBLE ENTRY"), QStringLiteral("1001"), QStringLiteral("2026-03-16 10:00:00"),
     QStringLiteral("5001"), 1.0}};

// A credit memo: the request keeps the units still charged (and its number, its nurse rows and its place in
// the result work list), under the same conditions as a whole revocation.
inline const db::Query RequestReduced{
    QStringLiteral("request cancellation: the request row keeps what stays charged"),
    QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoMaster SET Quantity = ?, Amount = ? "
                   "WHERE requestnum = ? AND requeststatus = 'X' AND COALESCE(Quantity, 0) = ?"),
    {2.0, 2900.0, QStringLiteral("5001"), 3.0}};

// ... and the units it took back become a revoked request row of their own, under a new request number: a
// copy of the charged row with the part's quantity and amount, the reason and the canceller.
inline const db::Query RevokedPartAdded{
    QStringLiteral("request cancellation: the part revoked by a credit memo"),
    QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoMaster (RequestNum, HospNum, IDNum, ItemID, Amount, DoctorID, "
                   "PatientType, RefNum, UserID, NurseRequestNum, Formtype, Quantity, RequestFlag, RevenueID, Stat, "
                   "Remarks, Discount, DoctorName, transdate, RequestStatus, Printed, reasoncancellation, "
                   "CancelledBy, CancelledDate) "
                   "SELECT ?, HospNum, IDNum, ItemID, ?, DoctorID, PatientType, RefNum, UserID, NurseRequestNum, "
                   "Formtype, ?, RequestFlag, RevenueID, Stat, Remarks, Discount, DoctorName, transdate, 'R', Printed, "
                   "?, ?, ? FROM CLINICAL_AREA..tbPulmoMaster WHERE requestnum = ?"),
    {qint64(5101), 1450.0, 1.0, QStringLiteral("ONE RETURNED"), QStringLiteral("1001"),
     QStringLiteral("2026-03-16 10:00:00"), QStringLiteral("5001")}};

// What a revocation takes back is what the charge posted for the line's slip and item: a charge line on the
// patient's bill (the section's own items and doctors' fees) ...
inline const db::Query ChargeBilled{
    QStringLiteral("request cancellation: the line's charge on the bill"),
    QStringLiteral("SELECT COUNT(*) FROM BILLING..tbBillTransaction WHERE RefNum = ? AND IdNum = ? AND ItemID = ? "
                   "AND Amount > 0"),
    {QStringLiteral("C1250PA"), QStringLiteral("250101"), QStringLiteral("PA001")}};

// ... or an issue from the stock card (every other item).
inline const db::Query ChargeIssued{
    QStringLiteral("request cancellation: the line's issue from the stock"),
    QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbStockCard WHERE RefNum = ? AND IdNum = ? AND ItemID = ? "
                   "AND Quantity > 0"),
    {QStringLiteral("C1250PA"), QStringLiteral("250101"), QStringLiteral("10001")}};

// A request the older cash request window made marked the cashier's paid line it took with its slip: the
// request revoked, the line is unmarked and waits to be requested again, as a receipt's line a revoked
// request lets go. The line is the one the request names; a request made before requests named their lines
// lets go one of its patient's lines of its item marked under its slip with the quantity and amount it was
// requested with (the lines a save took were taken so; sought among the patient's paid lines, a few, where
// the marks have no index). The patient's number is compared as the cashier's column holds it (blanks at the
// end, case), through the index of the paid lines by that number: a marked line is a paid one. A line
// another request took since keeps that request's mark.
inline const db::Query PaidLineLetGo{
    QStringLiteral("request cancellation: the paid line the request took let go"),
    QStringLiteral("UPDATE BILLING..tbCashAssessment SET RequestRef = NULL WHERE AssessID = (SELECT "
                   "COALESCE(pm.AssessID, (SELECT MIN(a.AssessID) FROM BILLING..tbCashAssessment a WHERE ") +
        db::cashier::held(QStringLiteral("a.HospNum")) + QStringLiteral(" = ") +
        db::cashier::held(QStringLiteral("pm.HospNum")) +
        QStringLiteral(" AND RTRIM(COALESCE(a.Ornumber, '')) <> '' AND ") +
        db::cashier::notRevoked(QStringLiteral("a")) +
        QStringLiteral(" AND a.RequestRef = pm.RefNum AND %1 = %2 AND ABS(%3 - COALESCE(pm.Quantity, 0)) < 0.0005 AND "
                       "ABS(%4 - COALESCE(pm.Amount, 0)) < 0.005)) FROM CLINICAL_AREA..tbPulmoMaster pm WHERE "
                       "pm.RequestNum = ?) AND RequestRef = (SELECT RefNum FROM CLINICAL_AREA..tbPulmoMaster WHERE "
                       "RequestNum = ?)")
            .arg(db::cashier::held(QStringLiteral("a.ItemID")), db::cashier::held(QStringLiteral("pm.ItemID")),
                 db::cashier::paidQuantity(QStringLiteral("a")), db::cashier::paidAmount(QStringLiteral("a"))),
    {qint64(5001), qint64(5001)}};

inline db::Queries all() {
    return {DischargeNotice, AdmissionBill, OutPatientVisit, RequestLine,      ItemName,     DoctorName,
            RequestRevoked,  RequestReduced,  RevokedPartAdded, ChargeBilled, ChargeIssued, PaidLineLetGo};
}

// The procedures a revocation calls, with the values it sends.
inline db::Queries procedures() {
    return {{QStringLiteral("cash patient"), kCashPatient, {QStringLiteral("W1002")}},
            {QStringLiteral("nurse communication of the line"),
             kCheckCommunicationFile,
             {"1", "I", "PA", "PA001", "250101", "5001"}},
            {QStringLiteral("nurse log book of the line"), kCheckLogBook, {"1", "I", "250101", "PA", "PA001", "5001"}},
            {QStringLiteral("reversing bill line"),
             kAddBillOwnInPatient,
             {"I", "250101", "03/16/2026 10:00:00 AM", "C1250PA", "PA001", -1450.0, "PA", "1001", 1.0, "", "D", "201"}},
            {QStringLiteral("cash update"), kCashUpdate, {"OR-778812", "PA", "PA003", ""}}};
}

} // namespace requestcancel::queries
