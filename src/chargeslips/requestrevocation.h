#pragma once

#include "chargeslips/frmcancelrules.h"
#include "common/actionrights.h"
#include "platform/db/connection.h"

namespace Zembrak {
class clsDrug;
}
namespace suite {
class clsAdmission;
}

// The revocation of one request line, apart from its window: the path it takes, and its writes in one
// transaction on the connection it is given (the request row, the nurse rows, the reversing bill line or the
// stock-card return, the cashier's cash update, the audit row and the user-update log), all or nothing.
namespace requestcancel {

struct RevocationInput {
    QString PatRequestNum;
    QString PatIdNum;
    Shown shown;
    CancelLine line;
    QString employeeCode;
};

// The path, read before anything is written: a receipt, else the patient component's in-patient admission
// (a billing date closes its account), else an out-patient visit or cash patient.
struct Path {
    Branch branch = Branch::OutPatient;
    bool accountClosed = false;
};
Path choosePath(const Shown& shown, suite::clsAdmission& admission);

// True when the admission's discharge notice carries the section's clear date (the first notice decides).
bool isClearedInDepartment(db::Connection& c, const QString& idNum);

enum class Outcome { Revoked, RequestChanged, WholeLineOnly, Cleared, AccountClosed };

// Revokes the quantity in the box in one transaction on `c`, through the action's gate (its right asked
// inside the transaction first: taken away, rights::Refused and nothing written); the stock card is posted through `drug`,
// which must work on the same connection. The whole line marks the request row revoked; a part (a credit
// memo) leaves the rest charged on the request row and writes the part as a revoked row of its own, so the
// request records, billing and the stock card agree. Nothing is written when the request row is no longer
// charged and awaiting its result with the quantity loaded (RequestChanged), when a part is asked of a
// path that gives back no quantity (WholeLineOnly), or when the window's gates no longer let it through:
// the section cleared the patient for discharge (Cleared) or billing closed the admission's bill
// (AccountClosed) since the window read them. Those are read again with the admission's row held, so a
// clearing or a bill closed at another workstation either waits for the revocation or is read by it. Throws db::DbError on any failure, and nothing of the
// revocation is kept.
Outcome revoke(const rights::Gate& gate, db::Connection& c, Zembrak::clsDrug& drug, const RevocationInput& in,
               const Path& path);

} // namespace requestcancel
