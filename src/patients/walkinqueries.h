#pragma once

#include "platform/db/query.h"

// The statements of walk-in registration that both registration windows run: the walk-in counter and the
// check that a drawn number is free in the walk-in register.
namespace walkin::queries {

// The counter's one row, read for update: lastopd is part of the key it is written back by, so an update
// finds no row when another workstation has drawn since.
inline const db::Query counter{
    QStringLiteral("walk-in registration: counter"),
    QStringLiteral("SELECT ID, lastopd, transnum FROM PATIENT_DATA..tbLastWalkInNum"),
    {}};
inline const QString counterTable = QStringLiteral("PATIENT_DATA..tbLastWalkInNum");

inline const db::Query numberHeld{QStringLiteral("walk-in registration: number held by the register"),
                                  QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbCashPatient WHERE Hospnum = ?"),
                                  {QStringLiteral("W1004")}};

inline db::Queries all() {
    return {counter, numberHeld};
}

} // namespace walkin::queries
