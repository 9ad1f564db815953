#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace forms {
class DateTimeBox;
}

// What the site result windows do alike: their time pickers, and the approving user of a save.
namespace siteresults {

// The user a save writes as, code and name.
struct SavingUser {
    QString code;
    QString name;
};
// The logged-in user, or, where the site validates saves, the user the validation prompt accepted;
// nothing when it accepted nobody.
std::optional<SavingUser> approvingUser();

// A picker that nothing has set yet: shown blank, and saved as an empty time.
void startUnset(forms::DateTimeBox* picker);
// A stored or server time given to a picker; a text that is no date leaves the picker unset.
void setTime(forms::DateTimeBox* picker, const QVariant& value);

} // namespace siteresults
