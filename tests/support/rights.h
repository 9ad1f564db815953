#pragma once

#include "support/fixture.h"

#include <QString>

// A user's rights as another workstation's User Rights changes them while the test's window is open.
namespace testsupport {

// The rights string of every numbered right but one ("|1|2|…|20" without it).
inline QString everyRightBut(int right) {
    QString rights;
    for (int r = 1; r <= 20; ++r) {
        if (r != right)
            rights += u'|' + QString::number(r);
    }
    return rights;
}

// Stores a user's rights string on a connection of its own, as another workstation would.
inline void setRightsElsewhere(const Fixture& fixture, const QString& user, const QString& rights) {
    fixture.openAnother()->execute(
        QStringLiteral("UPDATE CLINICAL_AREA..tbPulmoUserRights SET EmployeeRights = ? WHERE EmployeeID = ?"),
        {rights, user});
}

// Whether a message is the refusal of a right taken away: the button bar's words, then the right named.
inline bool refusesNaming(const QString& text, int right) {
    return (text.startsWith(QStringLiteral("Access denied")) || text.startsWith(QStringLiteral("Unauthorized"))) &&
           text.contains(QStringLiteral("right %1 (").arg(right), Qt::CaseInsensitive);
}

} // namespace testsupport
