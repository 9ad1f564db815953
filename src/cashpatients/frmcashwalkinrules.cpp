/*
 * Holds the picker's window-free rules. A numeric ID marks an admission, and each refusal needs a
 * present, non-null first value. Admissions that were found get their own room; every other ID
 * gets class "A".
 */
#include "cashpatients/frmcashwalkinrules.h"

#include "platform/compat/vbnumbers.h"

namespace cashwalkin {

bool isAdmission(const QString& idNum) {
    return compat::isNumeric(idNum);
}

bool refusedInPatient(const std::optional<QVariant>& okeyklv) {
    return okeyklv && !okeyklv->isNull() && okeyklv->toInt() != 0;
}

bool refusedOutPatient(const std::optional<QVariant>& accountIsNumeric) {
    // ISNUMERIC answers 0 for an account that is not a number, and only that 0 refuses.
    return accountIsNumeric && !accountIsNumeric->isNull() && accountIsNumeric->toInt() == 0;
}

RoomChoice roomFor(const QString& idNum, const std::optional<suite::RoomRecord>& admissionRoom) {
    if (isAdmission(idNum) && admissionRoom)
        return {admissionRoom->RoomClassID, admissionRoom->RoomID};
    return {QStringLiteral("A"), QString()};
}

} // namespace cashwalkin
