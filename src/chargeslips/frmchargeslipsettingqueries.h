#pragma once

#include "platform/db/query.h"

// The charge-slip number set-up's statements: the second counter of the section and the laboratory's
// charge-slip register. Example values come from the demo data set.
namespace chargeslipsetting::queries {

inline const QString kVerifyChargeSlip = QStringLiteral("Laboratory..Verifiy_Chargeslip");

inline const db::Query NextChargeSlip{QStringLiteral("charge-slip set-up: the counter"),
                                      QStringLiteral("SELECT chargeslip FROM CLINICAL_AREA..tbPulmoSlip"),
                                      {}};

// The counter as the set-up is about to replace it, its row held until the set-up commits: a slip drawn at
// another workstation meanwhile waits, and is drawn from the number saved.
inline const db::Query CounterHeld{QStringLiteral("charge-slip set-up: the counter, held"),
                                   QStringLiteral("SELECT ID, ChargeSlip FROM CLINICAL_AREA..tbPulmoSlip ORDER BY ID "
                                                  "FOR UPDATE"),
                                   {}};

// The counter's slips ("C", number, "R") of one run of numbers already given: on the request rows of the
// older cash requests, and on the bill lines of their doctors' fees (a slip of fees alone has no request
// row). The slips of a run of numbers of one length lie between its first and last slip (with the longer
// numbers that begin like them, which the caller leaves out); the counter's slips have an index of their
// own.
inline const db::Query GivenSlipsOnRequests{
    QStringLiteral("charge-slip set-up: the counter's slips on request rows"),
    QStringLiteral("SELECT RefNum FROM CLINICAL_AREA..tbPulmoMaster WHERE RefNum LIKE 'C%R' AND RefNum >= ? "
                   "AND RefNum <= ?"),
    {QStringLiteral("C1215R"), QStringLiteral("C1220R")}};
inline const db::Query GivenSlipsOnBills{
    QStringLiteral("charge-slip set-up: the counter's slips on bill lines"),
    QStringLiteral("SELECT RefNum FROM BILLING..tbBillTransaction WHERE RefNum LIKE 'C%R' AND RefNum >= ? "
                   "AND RefNum <= ?"),
    {QStringLiteral("C1215R"), QStringLiteral("C1220R")}};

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
    return {NextChargeSlip, CounterHeld, GivenSlipsOnRequests, GivenSlipsOnBills, CounterSet, CounterMade};
}

inline db::Queries procedures() {
    return {{QStringLiteral("the laboratory's charge-slip register"), kVerifyChargeSlip, {QStringLiteral("C1300W")}}};
}

} // namespace chargeslipsetting::queries
