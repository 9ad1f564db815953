#pragma once

#include <QString>

// The rules of the assessment list, without its window.
namespace listassessment {

// An assessment's state as the list shows it: blank is open, "REVOKED" revoked, anything else is the
// cashier's receipt in whatever case it was stored, and paid.
enum class State { Paid, Revoked, Open };
State stateOf(const QString& stateText);

// The audit texts of a revocation and of a reprint, and the user-update action of a reprint.
QString revokeAuditText(const QString& number);
QString reprintAuditText(const QString& number);
QString reprintAction(const QString& number);

} // namespace listassessment
