#pragma once

#include "platform/db/query.h"

// The result window switch's own reads: the request log book and the request with its saved result, by
// request number (the work list hands the switch its own read of the request). Example values come from
// the demo data set.
namespace ResultWindowSwitch::queries {

inline const db::Query LogBookRow{QStringLiteral("result window switch: the request log book"),
                                  QStringLiteral("SELECT Requestnum, HospNum, IDNum, ItemID, RefNum, PatientType, "
                                                 "transdate FROM CLINICAL_AREA..tbPulmoLogBook WHERE requestnum =?"),
                                  {QStringLiteral("5007")}};

inline const db::Query SavedRequest{
    QStringLiteral("result window switch: the request with its saved result"),
    QStringLiteral("SELECT RequestNum, HospNum, IDNum, ItemID, Amount, DoctorID, PatientType, RefNum, UserID, "
                   "NurseRequestNum, Formtype, Quantity, RequestFlag, RevenueID, Stat, Remarks, Discount, "
                   "DoctorName, transdate, RequestStatus, Printed, reasoncancellation, CancelledBy, CancelledDate "
                   "FROM CLINICAL_AREA..tbPulmoMaster WHERE requestnum = ? AND requeststatus = ?"),
    {QStringLiteral("5007"), QStringLiteral("W")}};

inline db::Queries all() {
    return {LogBookRow, SavedRequest};
}

} // namespace ResultWindowSwitch::queries
