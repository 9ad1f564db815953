/*
 * Declares named statements for the status lists. Each db::Query pairs a label and its SQL or
 * procedure name with a list of arguments. The two SELECTs read the communication-file row and the
 * log-book row of one request by IdNum and RequestNum, which a revocation writes back.
 * procedures() lists the calls of both list procedures. all() and procedures() return the
 * statements as db::Queries.
 */
#pragma once

#include "platform/db/query.h"

// The status lists' statements: the list procedures of both twins and the two rows a revocation changes.
namespace supplystatus::queries {

// The first row of each nursing-station table for a request (admission number, request number), opened
// to be written back.
inline const db::Query communicationRow{
    QStringLiteral("supply status: the communication row of a request"),
    QStringLiteral("SELECT CommID, IdNum, HospNum, PatientType, DepartmentID, RevenueID, ItemID, ItemDesc, Type, "
                   "Quantity, Amount, Dosage, GenericFlag, DoctorID, DoctorName, RequestNum, referencenum, "
                   "RequestCode, RecordStatus, RequestDate, RequestBy, Remarks, StationID, RoomID, Printed, "
                   "PrintDate, Highlight, RevokedBy, RevokeDate FROM STATION..tbNurseCommunicationFile WHERE IdNum = "
                   "? AND RequestNum = ? ORDER BY CommID"),
    {QStringLiteral("250101"), QStringLiteral("PH1")}};
// The parameters come in the order IdNum, then RequestNum. Ordering by LogBookID makes the lowest
// id the first row.
inline const db::Query logBookRow{
    QStringLiteral("supply status: the log-book row of a request"),
    QStringLiteral("SELECT LogBookID, HospNum, IdNum, PatientType, DepartmentID, RevenueID, ItemID, Description, "
                   "Quantity, Amount, Dosage, GenericFlag, DoctorID, RequestNum, referencenum, RecordStatus, "
                   "RequestDate, RequestBy, EnteredBy, processby, processdate, resultdate, resultby, "
                   "RequestPrintedBy, RequestPrintDate, Packageid, Remarks, StationID, RevokedBy, RevokeDate FROM "
                   "STATION..tbNurseLogBook "
                   "WHERE IdNum = ? AND RequestNum = ? ORDER BY LogBookID"),
    {QStringLiteral("250101"), QStringLiteral("PH1")}};

// Returns only the two row statements, not the procedure calls.
inline db::Queries all() {
    return {communicationRow, logBookRow};
}

// The pharmacy procedure appears with an empty argument, an admission and a last name. The
// central-supply procedure appears with only an empty argument and a last name.
inline db::Queries procedures() {
    return {{QStringLiteral("pharmacy status: latest lines"), QStringLiteral("CLINICAL_AREA..spPulmo_PHStatus"),
             {QString()}},
            {QStringLiteral("pharmacy status: an admission"), QStringLiteral("CLINICAL_AREA..spPulmo_PHStatus"),
             {QStringLiteral("250101")}},
            {QStringLiteral("pharmacy status: a last name"), QStringLiteral("CLINICAL_AREA..spPulmo_PHStatus"),
             {QStringLiteral("DELA CRUZ")}},
            {QStringLiteral("supply status: latest lines"), QStringLiteral("CLINICAL_AREA..spPulmo_CSStatus"),
             {QString()}},
            {QStringLiteral("supply status: a last name"), QStringLiteral("CLINICAL_AREA..spPulmo_CSStatus"),
             {QStringLiteral("DELA CRUZ")}}};
}

} // namespace supplystatus::queries
