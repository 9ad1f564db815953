#pragma once

#include "platform/db/query.h"

// The result work list's statements: its nine list procedures (four of result entry, five of request
// cancellation) and the re-read of the chosen request. Example values come from the demo data set.
namespace resultentry::queries {

// Result entry: the section's own exams awaiting a result.
inline const QString ResultsByLastName = QStringLiteral("Clinical_Area..sp_pulmoGetResultsEntry");
inline const QString ResultsByFirstName = QStringLiteral("Clinical_Area..sp_Pulmogetpatientbyfirstname");
inline const QString ResultsByIdNum = QStringLiteral("Clinical_Area..sp_Pulmogetpatientbyidnum");
inline const QString ResultsByHospNum = QStringLiteral("Clinical_Area..sp_Pulmogetpatientbyhospnum");
// Request cancellation: every charged line still awaiting a result.
inline const QString CancelByLastName = QStringLiteral("Clinical_Area..sp_Pulmogetcancelbylastname");
inline const QString CancelByFirstName = QStringLiteral("Clinical_Area..sp_Pulmogetcancelbyfirstname");
inline const QString CancelByChargeSlip = QStringLiteral("Clinical_Area..sp_PulmogetcancelbyChargeSlip");
inline const QString CancelByIdNum = QStringLiteral("Clinical_Area..sp_Pulmogetcancelbyidnum");
inline const QString CancelByHospNum = QStringLiteral("Clinical_Area..sp_Pulmogetcancelbyhospnum");

// Process re-reads the chosen request with its status, so a request resulted or cancelled elsewhere since
// the list was read is not processed again.
inline const db::Query RequestWithStatus{
    QStringLiteral("result work list: the chosen request with its status"),
    QStringLiteral("SELECT RequestNum, HospNum, IDNum, ItemID, Amount, DoctorID, PatientType, RefNum, UserID, "
                   "NurseRequestNum, Formtype, Quantity, RequestFlag, RevenueID, Stat, Remarks, Discount, "
                   "DoctorName, transdate, RequestStatus, Printed, reasoncancellation, CancelledBy, CancelledDate "
                   "FROM CLINICAL_AREA..tbPulmoMaster WHERE requestnum = ? AND requeststatus = ?"),
    {QStringLiteral("5001"), QStringLiteral("X")}};

inline db::Queries all() {
    return {RequestWithStatus};
}

// The list procedures with the values a search sends.
inline db::Queries procedures() {
    return {{QStringLiteral("work list by last name"), ResultsByLastName, {QStringLiteral("DELA CRUZ")}},
            {QStringLiteral("work list by family and given name"),
             ResultsByFirstName,
             {QStringLiteral("DELA CRUZ,"), QStringLiteral(" JUAN")}},
            {QStringLiteral("work list by admission"), ResultsByIdNum, {QStringLiteral("250106")}},
            {QStringLiteral("work list by hospital number"), ResultsByHospNum, {QStringLiteral("100106")}},
            {QStringLiteral("cancellation list by last name"), CancelByLastName, {QStringLiteral("MENDOZA")}},
            {QStringLiteral("cancellation list by family and given name"),
             CancelByFirstName,
             {QStringLiteral("MENDOZA,"), QStringLiteral(" CARMELITA")}},
            {QStringLiteral("cancellation list by charge slip"), CancelByChargeSlip, {QStringLiteral("C1251PA")}},
            {QStringLiteral("cancellation list by admission"), CancelByIdNum, {QStringLiteral("250106")}},
            {QStringLiteral("cancellation list by hospital number"), CancelByHospNum, {QStringLiteral("100106")}}};
}

} // namespace resultentry::queries
