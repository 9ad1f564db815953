#pragma once

#include "suite/components.h"
#include "suite/currentuser.h"

#include <QVariant>
#include <functional>
#include <memory>

namespace modMain {

// What start-up creates by name; tests put their own in place.
struct StartupComponents {
    std::function<std::shared_ptr<Tavrin_User::clsCurrentUser>()> currentUser;
    std::function<std::shared_ptr<Quorvex::clsPatientSearch>()> patientSearch;
    std::function<void()> showMainWindow;
};

// The program's entry: log-in, settings, components, the log-in row and the main window. Returns true
// when the main window was shown; false when start-up ended (a cancelled log-in and a refused patient
// search end silently; a failure is reported first).
bool Main(const StartupComponents& components = {});

// The session of the user CurrentUser has logged in: the connection taken over as LoginConnection and
// SharedConnection, EmployeeCode, the hospital settings, the suite components and, last, the log-in row.
// False when the patient-search component refuses the connection. Throws StartupError or db::DbError on a
// failure. A start that ends either way has written no log-in row.
bool StartSession(std::shared_ptr<Quorvex::clsPatientSearch> patientSearch = nullptr);

// Opens the log-in row of the session's EmployeeCode on LoginConnection. Throws db::DbError.
void OpenLoginRow();

// After an unlock by another user the session becomes that user's: the first user's log-in row is closed,
// the new user's opened, the windows holding the first user's work close (common/userwindows.h), and
// EmployeeCode (the trail and the entered-by values) follows. The two rows change in one transaction: on a
// failure (db::DbError) nothing has changed. Nothing changes either when the same user unlocks.
void TakeOverSession(const QString& newEmployeeCode);

} // namespace modMain
