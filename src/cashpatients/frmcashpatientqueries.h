#pragma once

#include "platform/db/query.h"

// The cash link list's and the cash patient listing's procedures.
namespace cashpatient::queries {

// The payments waiting for their request: 0 receipt, 1 payer, 2 item, 3 description, 4 amount, then the
// assessment number, hospital number and IdNum.
inline const QString kCashLink = QStringLiteral("Clinical_Area..spPulmo_CashLink");
// Walk-ins of a name: hospital number, visit number, last, first, middle name, house and street, barangay,
// town, birth date, age, civil-status code, sex.
inline const QString kCashPatient = QStringLiteral("Clinical_Area..spPulmo_CashPatient");

inline db::Queries procedures() {
    return {{QStringLiteral("cash link list"), kCashLink, {}},
            {QStringLiteral("cash patient listing: walk-ins of a name"), kCashPatient, {QStringLiteral("CORPUZ")}}};
}

} // namespace cashpatient::queries
