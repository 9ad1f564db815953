#include "cashpatients/frmlistassessmentrules.h"

namespace listassessment {

State stateOf(const QString& stateText) {
    const QString text = stateText.trimmed();
    if (text.isEmpty())
        return State::Open;
    if (text == u"REVOKED")
        return State::Revoked;
    // Anything else is the cashier's receipt, as stored (another cashier's system writes it in lower case):
    // the revocation refuses any receipt, so the list calls it paid as well.
    return State::Paid;
}

QString revokeAuditText(const QString& number) {
    return QStringLiteral("Cancel Assessment : ") + number + u';';
}

QString reprintAuditText(const QString& number) {
    return QStringLiteral("Re-Print Assessment Slip : ") + number.trimmed();
}

QString reprintAction(const QString& number) {
    return QStringLiteral("REPRINT ASSESSMENT ") + number.trimmed();
}

} // namespace listassessment
