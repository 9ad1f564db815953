/*
 * Holds the program's single hospital settings object and session state; resetSession replaces
 * both with fresh default values.
 */
#include "startup/sessionstate.h"

namespace {
HospitalSettings gSettings;
SessionState gSession;
} // namespace

const HospitalSettings& settings() { return gSettings; }
HospitalSettings& settingsForWriting() { return gSettings; }
SessionState& session() { return gSession; }

void resetSession() {
    gSettings = HospitalSettings();
    gSession = SessionState();
}
