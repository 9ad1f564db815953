#include "siteresults/siteresultparts.h"

#include "common/commandrights.h"
#include "common/frmtransaction_uservalidation.h"
#include "common/sessionstate.h"
#include "platform/compat/vbdates.h"
#include "siteresults/siteresultrules.h"

#include <QDateTimeEdit>

namespace siteresults {

std::optional<SavingUser> approvingUser() {
    // Saving a result is right 6's work, whichever list opened the window and however long it has been
    // open.
    if (!commands::mayRun(commands::Command::ResultEntry))
        return std::nullopt;
    if (!settings().IsAllowValidate)
        return SavingUser{session().CurrentUser->employeecode(), session().CurrentUser->employeename()};
    frmTransaction_UserValidation::instance().exec();
    const QString code = session().ValidatedUserID.trimmed();
    if (code.isEmpty())
        return std::nullopt;
    return SavingUser{code, session().ValidatedUserName};
}

void startUnset(QDateTimeEdit* picker) {
    picker->setMinimumDateTime(unsetTime());
    picker->setSpecialValueText(QStringLiteral(" "));
    picker->setDateTime(unsetTime());
}

void setTime(QDateTimeEdit* picker, const QVariant& value) {
    const auto when = compat::parseDateTime(value.toString().trimmed());
    picker->setDateTime(when ? *when : unsetTime());
}

} // namespace siteresults
