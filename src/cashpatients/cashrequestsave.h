#pragma once

#include "cashpatients/frmoutpatientrules.h"
#include "charging/chargesave.h"
#include "platform/db/connection.h"

#include <QString>

// The save of the older cash request window: a payment's paid items turned into request rows.
namespace cashrequest {

// What a save did: saved (with the receipt or slip number the requests carry), or refused with the message
// that says why (nothing written, no number drawn).
struct SaveOutcome {
    bool saved = false;
    QString slip;
    QString refusal;
};

// Requests the lines of `in` (requestedLines) in one transaction on the connection, through the action's
// gate (its right asked inside the transaction first: taken away, rights::Refused and nothing written). The slip is the
// official receipt's number, or for any other payment a new older slip number drawn inside the transaction.
// Each line must be a paid item of the payment (the reference as the box shows it, trimmed) that the patient
// paid, with its quantity and amount as paid, and not requested yet: it is marked requested under the slip,
// then its request row is written naming the paid line (with the receipt's item update) or, for a doctor's
// fee, the doctor's charge. A line that is none of these refuses the whole save,
// naming it; a line a second workstation requests at the same moment is refused at whichever save comes
// second. Throws db::DbError, having saved nothing.
SaveOutcome SaveRequests(const rights::Gate& gate, db::Connection& connection, const SaveInput& in);

// An official receipt is requested whole, as the request windows request it: through their cash-basis save,
// each paid line of the receipt under its own department with what was paid, billed nowhere, a medicine or
// supply issued from the stock card. Before it, the refusal (none when every line may be requested) when a
// line is no paid line of the receipt, was paid by another patient, is not as it was paid or is requested
// already (reads only).
// With it, the doctor the assessment names as asking for the receipt's first line, for a window that shows
// none (the older road fills the doctor of an in-patient only).
struct ReceiptCheck {
    QString refusal;
    QString doctorId, doctorName;
};
ReceiptCheck checkReceipt(db::Connection& connection, const SaveInput& in);
// The cash-basis save's input of the window's lines (those with a code) under the receipt.
charging::ChargeSaveInput receiptRequest(const SaveInput& in, const charging::ChargeHeader& header);

} // namespace cashrequest
