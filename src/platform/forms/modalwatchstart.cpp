// Linked into every test program: starts the watch for modal windows left open with the application.

#include "platform/forms/modaltest.h"

#include <QCoreApplication>

namespace {
void startWatch() {
    forms::test::startStuckWindowWatch();
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(startWatch)
