#pragma once

#include "platform/db/query.h"

// The cash assessment window's statements: the station of a room, the assessment counter and the check of
// a drawn number; the procedures it calls (its look-ups and prices are the charge engine's statements).
// Example values come from the demo data set.
namespace assessment::queries {

// One line of an assessment: the fourteen values of the assessment record, then the unit price its slip
// shows.
inline const QString kAssessmentEntry = QStringLiteral("Clinical_Area..spPulmo_AssessmentEntry");
// The audit row of a saved line and of a print.
inline const QString kAudit = QStringLiteral("Clinical_Area..spSaveUserLogs");
// One printed line of the slip in the charge-slip print table, under the print's job.
inline const QString kDumpChargeSlip = QStringLiteral("CLINICAL_AREA..spPulmo_DumpChargeSlip");

inline const db::Query stationOfRoom{QStringLiteral("assessment: station of a room"),
                                     QStringLiteral("SELECT StationID FROM Build_file..tbcoroom WHERE RoomID = ?"),
                                     {QStringLiteral("ICU-1")}};

// The counter is raised before it is read, so the save's transaction holds its row until it commits: two
// workstations never read the same number.
inline const db::Query advanceCounter{
    QStringLiteral("assessment: advance the counter"),
    QStringLiteral("UPDATE BILLING..tbAssessmentNum SET AssessmentNum = AssessmentNum + 1 "
                   "WHERE ID = (SELECT MIN(ID) FROM BILLING..tbAssessmentNum)"),
    {}};
inline const db::Query drawnCounter{
    QStringLiteral("assessment: the counter drawn"),
    QStringLiteral("SELECT AssessmentNum - 1 AS AssessmentNum FROM BILLING..tbAssessmentNum "
                   "WHERE ID = (SELECT MIN(ID) FROM BILLING..tbAssessmentNum)"),
    {}};
inline const db::Query numberInUse{
    QStringLiteral("assessment: lines under a number"),
    QStringLiteral("SELECT COUNT(*) AS RecCount FROM BILLING..tbCashAssessment WHERE refnum = ?"),
    {QStringLiteral("PA3004")}};

inline db::Queries all() {
    return {stationOfRoom, advanceCounter, drawnCounter, numberInUse};
}

// The procedures, each with the values a save or a print sends.
inline db::Queries procedures() {
    return {{QStringLiteral("assessment line"),
             kAssessmentEntry,
             {"", "DELA CRUZ, MARIA CLARA SANTOS", "03/16/2026", "PA", "PA004", "1", "350.00", "1001", "PA3005",
              "310207B", "N", "D101", "100121", "DR. RAMON SANTIAGO", 350.0}},
            {QStringLiteral("assessment slip line"),
             kDumpChargeSlip,
             {"PAPA004", "PEAK FLOW MEASUREMENT", 1.0, 350.0, 350.0, "1001", "0f8fad5b-d9cb-469f-a165-70867728950e"}},
            {QStringLiteral("assessment audit row"),
             kAudit,
             {"PA", "1001", "Save Assessment for Patient: DELA CRUZ( PA3005 - PA004 ) "}}};
}

} // namespace assessment::queries
