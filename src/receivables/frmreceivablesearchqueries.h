#pragma once

#include "platform/db/query.h"

// The billed-patient search's statements. Example values come from the demo data set.
namespace receivablesearch::queries {

inline const QString kBilledPatients = QStringLiteral("RADIOLOGY..spGlobal_BilledPatients");

// The late-charge flag of an admission (a number of digits) and of a visit (any other number).
inline const db::Query kAdmissionLateCharges{
    QStringLiteral("late charges of an admission"),
    QStringLiteral("SELECT LateCharges FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"),
    {QStringLiteral("250111")}};
inline const db::Query kVisitLateCharges{
    QStringLiteral("late charges of a visit"),
    QStringLiteral("SELECT LateCharges FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ?"),
    {QStringLiteral("309950B")}};

inline db::Queries all() {
    return {kAdmissionLateCharges, kVisitLateCharges};
}

inline db::Queries procedures() {
    return {{QStringLiteral("billed patients by name"), kBilledPatients, {QStringLiteral("CASTRO")}},
            {QStringLiteral("billed patients by number"), kBilledPatients, {QStringLiteral("309950B")}},
            {QStringLiteral("billed patients by first name"), kBilledPatients, {QStringLiteral("CASTRO, FERD")}}};
}

} // namespace receivablesearch::queries
