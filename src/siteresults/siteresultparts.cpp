#include "siteresults/siteresultparts.h"

#include "common/commandrights.h"
#include "common/frmtransaction_uservalidation.h"
#include "common/sessionstate.h"
#include "platform/compat/vbdates.h"
#include "platform/forms/datebox.h"
#include "siteresults/siteresultrules.h"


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

void startUnset(forms::DateTimeBox* picker) {
    picker->setBlankAllowed(true);
    picker->clear();
}

void setTime(forms::DateTimeBox* picker, const QVariant& value) {
    const auto when = compat::parseDateTime(value.toString().trimmed());
    picker->setDateTime(when ? *when : QDateTime());
}

} // namespace siteresults
