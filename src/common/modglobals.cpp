/*
 * Sets the section's department codes and writes the user-update log.
 */
#include "common/modglobals.h"

#include "common/actionrights.h"
#include "common/sessionqueries.h"

#include "common/sessionstate.h"

namespace modGlobals {

void SetDepartment(const QString& code) {
    if (code == u"8") {
        session().DeptRevenueID = QStringLiteral("PA");
        session().DeptCode = QStringLiteral("PA");
    }
}

void LogUserUpdate(const rights::Passage& passage, const QString& user, const QString& department,
                   const QString& actionWithKey) {
    // The three values go to the log procedure in this order; a failure is not caught here.
    passage.connection().call(sessionqueries::kLogUserUpdate, {user, department, actionWithKey});
}

} // namespace modGlobals
