/*
 * Holds the cancellation's widget-free rules: when a retrieval is complete, the audit text, and
 * the message shown when the request changed meanwhile.
 */
#include "results/frmcancelresultrules.h"

namespace cancelresult {

bool Retrieval::isComplete() const {
    return !HospNum.isEmpty() && !PatientName.isEmpty() && !RefNum.isEmpty() && !Exam.isEmpty();
}

// Example: ("SANTOS, PEDRO", "ABG", "5007") gives "Cancel Result : SANTOS, PEDRO( ABG - 5007 ) ".
QString auditText(const QString& patientName, const QString& examName, const QString& requestNum) {
    return QStringLiteral("Cancel Result : ") + patientName + QStringLiteral("( ") + examName + QStringLiteral(" - ") +
           requestNum + QStringLiteral(" ) ");
}

QString requestChangedText() {
    return QStringLiteral("This result can no longer be cancelled: its request was revoked or its result "
                          "cancelled at another workstation. Nothing was changed.");
}

} // namespace cancelresult
