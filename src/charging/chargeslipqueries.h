#pragma once

#include "platform/db/query.h"

// The charge-slip print's statements: the work table's writer and the removal of one print job's lines.
namespace chargeslipqueries {

// Item code, description, quantity, amount, user code, remarks and the print job.
inline const QString kSaveChargeSlip2 = QStringLiteral("CLINICAL_AREA..sp_PulmoSaveChargeSlip2");

inline const db::Query removeJob{QStringLiteral("charge slips: remove one print job's lines"),
                                 QStringLiteral("DELETE FROM CLINICAL_AREA..tbPulmoChargeSlip WHERE PrintJob = ?"),
                                 {QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e")}};

inline db::Queries all() {
    return {removeJob};
}

// The procedures, each with the values a print sends.
inline db::Queries procedures() {
    return {{QStringLiteral("charge-slip line"),
             kSaveChargeSlip2,
             {"PA001", "ARTERIAL BLOOD GAS (ABG)", 1.0, 1450.0, "1001", "", "0f8fad5b-d9cb-469f-a165-70867728950e"}}};
}

} // namespace chargeslipqueries
