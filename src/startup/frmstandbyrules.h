#pragma once

#include <QString>

// The lock screen's rules: when an unlock hands the session over, and what the trail and the user are told.
namespace standby {

// An unlock by another user (codes compared without regard to case, as the server compares them) takes
// the session over; the same user, or nobody, changes nothing.
bool isTakeOver(const QString& currentUser, const QString& unlockingUser);

// What the first user's click trail says before the row is closed.
QString takeOverTrailText(const QString& unlockingUser);

// The message when the hand-over fails: it says who keeps the session.
QString takeOverFailedText(const QString& unlockingName, const QString& keepingName);

} // namespace standby
