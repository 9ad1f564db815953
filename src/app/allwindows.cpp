/*
 * Calls the provideWindows function of each of the twelve parts once, in the order listed, and
 * does nothing else.
 */
#include "app/allwindows.h"

#include "admin/windows.h"
#include "cashpatients/windows.h"
#include "chargeslips/windows.h"
#include "charging/windows.h"
#include "outpatient/windows.h"
#include "patients/windows.h"
#include "receivables/windows.h"
#include "resultlayouts/windows.h"
#include "results/windows.h"
#include "siteresults/windows.h"
#include "startup/windows.h"
#include "supplies/windows.h"

namespace app {

// Keeps no state of its own, so a second call runs every part's provider a second time.
void provideAllWindows() {
    patients::provideWindows();
    charging::provideWindows();
    results::provideWindows();
    outpatient::provideWindows();
    cashpatients::provideWindows();
    chargeslips::provideWindows();
    supplies::provideWindows();
    resultlayouts::provideWindows();
    siteresults::provideWindows();
    receivables::provideWindows();
    startup::provideWindows();
    admin::provideWindows();
}

} // namespace app
