#include "common/sessionstate.h"

#include "common/holidaytoday.h"

#include <QCoreApplication>

namespace {
HospitalSettings gSettings;
SessionState gSession;
QDate gHolidayStateDay;

// The session's connections must close while the application (and the database drivers) still exist,
// not during the static destruction that follows it.
void releaseAtExit() {
    static const bool registered = [] {
        qAddPostRoutine(resetSession);
        return true;
    }();
    Q_UNUSED(registered);
}
} // namespace

const HospitalSettings& settings() {
    return gSettings;
}
HospitalSettings& settingsForWriting() {
    return gSettings;
}
SessionState& session() {
    releaseAtExit();
    return gSession;
}

QString currentEmployeeCode() {
    const SessionState& s = session();
    return s.CurrentUser ? s.CurrentUser->employeecode() : s.EmployeeCode;
}

QString currentEmployeeName() {
    const SessionState& s = session();
    return s.CurrentUser ? s.CurrentUser->employeename() : QString();
}

void resetSession() {
    gSettings = HospitalSettings();
    gSession = SessionState();
    gHolidayStateDay = QDate();
}

QDate& modMain::HolidayStateDay() {
    return gHolidayStateDay;
}
