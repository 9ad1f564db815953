/*
 * Plain string rules for the lock screen: whether an unlock changes the session's owner, and the
 * trail and failure texts it produces.
 */
#include "startup/frmstandbyrules.h"

namespace standby {

// An empty unlocking code returns false, even when the current code is empty too; "ab" against
// "AB" also returns false.
bool isTakeOver(const QString& currentUser, const QString& unlockingUser) {
    return !unlockingUser.isEmpty() && unlockingUser.compare(currentUser, Qt::CaseInsensitive) != 0;
}

QString takeOverTrailText(const QString& unlockingUser) {
    return QStringLiteral("Locked; unlocked by ") + unlockingUser + u';';
}

QString takeOverFailedText(const QString& unlockingName, const QString& keepingName) {
    return QStringLiteral("The session could not be handed over to %1, so it stays with %2 and the computer "
                          "stays locked.")
        .arg(unlockingName, keepingName);
}

} // namespace standby
