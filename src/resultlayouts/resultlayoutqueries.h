#pragma once

#include "platform/db/query.h"

// The result layouts' own procedures (the header, the values row and the request's marks are the
// reference window's, results/frmresultver3queries.h). Example values come from the demo data set.
namespace resultlayouts::queries {

// The generic window rewrites a stored result's values without naming the database.
inline const QString SaveValuesInDefaultDatabase = QStringLiteral("sp_PulmoSaveEntry");
// The peak-flow readings: mode, request number, result date, the three trials, pulmonologist, user, height.
inline const QString SavePeakResult = QStringLiteral("Clinical_area..sp_PulmoSaveResultPeak");
inline const QString PeakResult = QStringLiteral("CLINICAL_AREA..sp_PulmoGetResultPeak");

inline db::Queries all() {
    return {};
}

inline db::Queries procedures() {
    return {{QStringLiteral("peak flow: the stored readings"), PeakResult, {QStringLiteral("5007")}},
            {QStringLiteral("peak flow: the readings saved"),
             SavePeakResult,
             {"1", "5007", "03/16/2026 9:15:00 AM", "350", "380", "360", "D2", "1001", "160"}}};
}

} // namespace resultlayouts::queries
