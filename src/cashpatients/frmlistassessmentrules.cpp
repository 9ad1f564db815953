#include "cashpatients/frmlistassessmentrules.h"

namespace listassessment {

State stateOf(const QString& stateText) {
    if (stateText.contains(QStringLiteral("OR"), Qt::CaseSensitive))
        return State::Paid;
    if (stateText == u"REVOKED")
        return State::Revoked;
    return State::Open;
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
