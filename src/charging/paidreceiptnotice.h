#pragma once

#include "platform/db/connection.h"
#include "platform/db/query.h"

#include <QString>

// What a window that takes an official receipt over (the request windows in cash-basis mode, the older cash
// request window) says of the receipt's lines it does not offer: the lines the cashier voided, lines of no
// quantity and adjustments such as a discount (they stay on the receipt, as money, and are never requested),
// or, when the receipt holds nothing of the patient the window was opened for, whose payment it holds.
namespace charging::paidreceipt {

// The receipt's lines paid by a patient (hospital number; an admission number too, or ''), not revoked, in
// the order paid: the code as the section reads it, the quantity (none stored is 1), the amount, and 1 when
// the line is offered to be requested.
extern const db::Query PatientLines;
// Who paid the lines of a receipt number (not revoked): hospital and admission numbers, as the cashier's
// columns hold them without their blanks.
extern const db::Query Payers;

inline db::Queries all() {
    return {PatientLines, Payers};
}

// The words a window says of the receipt `receipt` opened for the patient (hospital number, and the admission
// number of an in-patient's or ''), or nothing when every line of it is offered.
QString leftOut(db::Connection& c, const QString& receipt, const QString& hospNum, const QString& idNum);

// The same said once in a message box, if there is anything to say.
void sayLeftOut(db::Connection& c, const QString& receipt, const QString& hospNum, const QString& idNum);

} // namespace charging::paidreceipt
