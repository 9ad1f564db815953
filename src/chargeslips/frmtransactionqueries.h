#pragma once

#include "platform/db/cashiercolumns.h"
#include "platform/db/query.h"

// The prepaid requests' statements: the search and the printed marks. Example values come from the demo
// data set (walk-in W1002's paid spirometry, receipt OR-778812).
namespace prepaid::queries {

inline const QString kRequests = QStringLiteral("Clinical_area..spPulmo_RequestTransaction");

// Only rows not marked yet are touched, so a second print changes nothing. The cashier's hospital and receipt
// numbers are compared as its columns hold them (blanks and tabs at either end, case).
inline const db::Query CashFormPrinted{
    QStringLiteral("prepaid requests: a cash patient's form printed"),
    QStringLiteral("Update Billing..tbcashAssessment set Printed = 'Y' where %1 and %2 and isnull(Printed,'') = ''")
        .arg(db::cashier::sameHeld(QStringLiteral("HospNum")), db::cashier::sameHeld(QStringLiteral("Ornumber"))),
    {QStringLiteral("W1002"), QStringLiteral("OR-778812")}};

inline const db::Query OutPatientFormPrinted{
    QStringLiteral("prepaid requests: an out-patient's form printed"),
    QStringLiteral("Update Clinical_Area..tbPulmoMaster set Printed = 'Y' where HospNum = ? and Refnum = ? "
                   "and isnull(Printed,'') = ''"),
    {QStringLiteral("100116"), QStringLiteral("C1255PA")}};

inline db::Queries all() {
    return {CashFormPrinted, OutPatientFormPrinted};
}

inline db::Queries procedures() {
    return {{QStringLiteral("prepaid requests of the last days"), kRequests, {QStringLiteral("PA"), QStringLiteral("")}},
            {QStringLiteral("prepaid requests by receipt"), kRequests, {QStringLiteral("PA"), QStringLiteral("OR-778812")}},
            {QStringLiteral("prepaid requests by hospital number"), kRequests,
             {QStringLiteral("PA"), QStringLiteral("W1002")}},
            {QStringLiteral("prepaid requests by name"), kRequests, {QStringLiteral("PA"), QStringLiteral("SORIANO")}}};
}

} // namespace prepaid::queries
