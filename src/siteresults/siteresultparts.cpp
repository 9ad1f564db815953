#include "siteresults/siteresultparts.h"

#include "common/frmtransaction_uservalidation.h"
#include "common/sessionstate.h"
#include "platform/compat/vbdates.h"
#include "platform/forms/datebox.h"
#include "siteresults/siteresultrules.h"


namespace siteresults {

std::optional<SavingUser> approvingUser() {
    // The save's gate asked right 6 at the press, and asks it again inside the save, after this approval.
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
