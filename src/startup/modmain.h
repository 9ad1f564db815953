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

// The next free log-in row number (null on an empty table).
QVariant NextLogSequence();

} // namespace modMain
