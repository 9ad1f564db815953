#pragma once

#include <QString>

// The rules of the assessment list, without its window.
namespace listassessment {

// An assessment's state as the list shows it: a text holding "OR" anywhere (the cashier's receipt, capitals
// only) is paid, "REVOKED" (exactly) revoked, anything else open.
enum class State { Paid, Revoked, Open };
State stateOf(const QString& stateText);

// The audit texts of a revocation and of a reprint, and the user-update action of a reprint.
QString revokeAuditText(const QString& number);
QString reprintAuditText(const QString& number);
QString reprintAction(const QString& number);

} // namespace listassessment
