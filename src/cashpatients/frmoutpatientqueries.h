#pragma once

#include "platform/db/query.h"

// The older cash request window's procedures (its request and slip numbers are the charge engine's).
namespace cashrequest::queries {

// The receipt's item requested: the official receipt, the item, the department.
inline const QString kUpdateCash = QStringLiteral("Clinical_Area..sp_PulmoUpdateCash");
// The request row, its first fourteen values.
inline const QString kAddRequest = QStringLiteral("Clinical_Area..sp_PulmoAddRequest");
// A nurse's order taken up: hospital number, IdNum, item, department.
inline const QString kInNurseUpdate = QStringLiteral("RADIOLOGY..spRadio_InNurseUpdate");
// A doctor's fee: patient type, slip, IdNum, doctor's code, amount, user.
inline const QString kDoctorCharge = QStringLiteral("RADIOLOGY..spRadio_DoctorCharge");
// The paid exams of a payment: Code, Description, Price, Quantity, Amount.
inline const QString kListOutExams = QStringLiteral("CLINICAL_AREA..spPulmo_ListOutExams");

inline db::Queries procedures() {
    return {{QStringLiteral("cash request: paid exams of a payment"), kListOutExams, {QStringLiteral("OR-778845")}},
            {QStringLiteral("cash request: the receipt's item"),
             kUpdateCash,
             {QStringLiteral("OR-778845"), QStringLiteral("PA005"), QStringLiteral("PA")}},
            {QStringLiteral("cash request: request row"),
             kAddRequest,
             {"W1003", "CASH", "9999999", "PA005", "560.00", "", "O", "OR-778845", "1001", "", "", "2", "", "PA"}},
            {QStringLiteral("cash request: nurse's order taken up"),
             kInNurseUpdate,
             {QStringLiteral("100102"), QStringLiteral("250102"), QStringLiteral("PA005"), QStringLiteral("PA")}},
            {QStringLiteral("cash request: doctor's fee"),
             kDoctorCharge,
             {"O", "C1221R", "310201B", "D101", "500.00", "1001"}}};
}

} // namespace cashrequest::queries
