#pragma once

#include "platform/db/query.h"

// The charge-slip number set-up's statements: the second counter of the section and the laboratory's
// charge-slip register. Example values come from the demo data set.
namespace chargeslipsetting::queries {

inline const QString kVerifyChargeSlip = QStringLiteral("Laboratory..Verifiy_Chargeslip");

inline const db::Query NextChargeSlip{QStringLiteral("charge-slip set-up: the counter"),
                                      QStringLiteral("SELECT chargeslip FROM CLINICAL_AREA..tbPulmoSlip"),
                                      {}};

// The table holds one row; the number replaces what every row holds.
inline const db::Query CounterSet{QStringLiteral("charge-slip set-up: the counter replaced"),
                                  QStringLiteral("Update  CLINICAL_AREA..tbPulmoSlip set chargeslip = ?"),
                                  {1400}};

// A database without the row gets it (a database with it is left alone).
inline const db::Query CounterMade{
    QStringLiteral("charge-slip set-up: the counter's row made"),
    QStringLiteral("INSERT INTO CLINICAL_AREA..tbPulmoSlip (ID, ChargeSlip) SELECT 1, ? "
                   "WHERE NOT EXISTS (SELECT ID FROM CLINICAL_AREA..tbPulmoSlip)"),
    {1400}};

inline db::Queries all() {
    return {NextChargeSlip, CounterSet, CounterMade};
}

inline db::Queries procedures() {
    return {{QStringLiteral("the laboratory's charge-slip register"), kVerifyChargeSlip, {QStringLiteral("C1300W")}}};
}

} // namespace chargeslipsetting::queries
