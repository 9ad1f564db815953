#pragma once

#include "platform/db/query.h"

// The older pharmacy send window's procedures, and the searches of its patient list.
namespace sendpharmacy::queries {

// The pharmacy reference counter: the get answers it (column ChargeSlip), the inc advances it.
inline const QString kGetRefNum = QStringLiteral("CLINICAL_AREA..sp_pulmogetphrefnum");
inline const QString kIncRefNum = QStringLiteral("CLINICAL_AREA..sp_pulmophincrefnum");
// One medicine line: its communication row, then its log-book row (11 values each).
inline const QString kAddCommunication = QStringLiteral("CLINICAL_AREA..sp_pulmophaddnursecommunication");
inline const QString kAddLogBook = QStringLiteral("CLINICAL_AREA..sp_pulmophaddnurselogbook");
// The header of a visit and of a walk-in.
inline const QString kOutPatient = QStringLiteral("Clinical_Area..sp_pulmosearchoutpatient");
inline const QString kWalkIn = QStringLiteral("Clinical_Area..sp_pulmosearchcashpatient");

inline db::Queries procedures() {
    return {{QStringLiteral("older pharmacy list: every in-patient"), QStringLiteral("Clinical_Area..sp_pulmoGet_patient"),
             {QStringLiteral("I")}},
            {QStringLiteral("older pharmacy list: by last name"),
             QStringLiteral("Clinical_Area..sp_pulmoget_patientbylastname"),
             {QStringLiteral("I"), QStringLiteral("DELA CRUZ")}},
            {QStringLiteral("older pharmacy list: by last and first name"),
             QStringLiteral("Clinical_Area..sp_pulmoget_patientbyfirstname"),
             {QStringLiteral("I"), QStringLiteral("DELA CRUZ"), QStringLiteral(" JUAN")}},
            {QStringLiteral("older pharmacy list: by admission"),
             QStringLiteral("Clinical_Area..sp_pulmoget_patientbyidnum"),
             {QStringLiteral("I"), QStringLiteral("250101")}},
            {QStringLiteral("older pharmacy list: by hospital number"),
             QStringLiteral("Clinical_Area..sp_pulmoget_patientbyhospnum"),
             {QStringLiteral("I"), QStringLiteral("100001")}},
            {QStringLiteral("older pharmacy send: reference counter"), kGetRefNum, {}},
            {QStringLiteral("older pharmacy send: a visit's header"), kOutPatient, {QStringLiteral("310201B")}},
            {QStringLiteral("older pharmacy send: a walk-in's header"), kWalkIn, {QStringLiteral("W0001")}}};
}

} // namespace sendpharmacy::queries
