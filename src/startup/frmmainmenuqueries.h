#pragma once

#include "platform/db/query.h"

// The main window's statements: the notifiers' polls and the lists
// they open, and the census refreshes of the button bar.
namespace mainmenu::queries {

// Package lines of the section, processed, whose package request has not been printed: the section's
// code and the processed status.
inline const db::Query PackageCount{
    QStringLiteral("main window: pending package requests"),
    QStringLiteral("SELECT COUNT(*) AS RecCount FROM STATION..tbNurseLogBook A "
                   "WHERE A.PackageID <> '' AND A.RevenueID = ? AND A.RecordStatus = ? "
                   "AND A.RequestPrintDate IS NULL"),
    {QStringLiteral("PA"), QStringLiteral("X")}};

// The pending nurse requests (TotalPending) and discharge notices (recCount).
inline const QString CheckPending = QStringLiteral("Clinical_area..sp_PulmoCheckPending");
inline const QString DischargeNoticeCount = QStringLiteral("Clinical_Area..sp_Pulmo_LoadDischargeNoticeCount");
// The pending nurse requests themselves: the character's click asks the one, the button, the label and
// F2 the other (the hospital keeps both names).
inline const QString CommunicationForCharacter = QStringLiteral("Clinical_Area..sp_pulmoCommunication");
inline const QString Communication = QStringLiteral("Clinical_Area..sp_PulmoCommunication");
// Whether any request can still be cancelled (File Maintenance's Request Cancellation).
inline const QString CancellableRequests = QStringLiteral("Clinical_Area..sp_PulmoGetCancelRequest");
// The census refreshes: the day ("yyyy/mm/dd") and an empty value.
inline const QString CensusByStation = QStringLiteral("PATIENT_DATA..sp_adm_censusbystation");
inline const QString CensusAllPatients = QStringLiteral("patient_data..sp_adm_censusallpatient");

inline db::Queries all() {
    return {PackageCount};
}

// The procedures the window calls, with the values it sends (the hospital name in place of a statement).
inline db::Queries procedures() {
    return {{QStringLiteral("main window: pending nurse requests"), CheckPending, {}},
            {QStringLiteral("main window: discharge notices"), DischargeNoticeCount, {}},
            {QStringLiteral("main window: the pending requests' list"), Communication, {}},
            {QStringLiteral("main window: census by station refresh"),
             CensusByStation,
             {QStringLiteral("2026/03/16"), QString()}},
            {QStringLiteral("main window: all-patient census refresh"),
             CensusAllPatients,
             {QStringLiteral("2026/03/16"), QString()}}};
}

} // namespace mainmenu::queries
