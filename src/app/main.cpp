#include "admin/windows.h"
#include "cashpatients/windows.h"
#include "chargeslips/windows.h"
#include "charging/windows.h"
#include "outpatient/windows.h"
#include "patients/windows.h"
#include "platform/forms/boundary.h"
#include "platform/forms/msgbox.h"
#include "receivables/windows.h"
#include "resultlayouts/windows.h"
#include "results/windows.h"
#include "siteresults/windows.h"
#include "startup/modmain.h"
#include "startup/windows.h"
#include "supplies/windows.h"

int main(int argc, char** argv) {
    forms::Application app(argc, argv);
    forms::Application::setApplicationName(QStringLiteral("pulmo"));
    forms::Application::setApplicationVersion(QStringLiteral(PULMO_VERSION));
    forms::setProgramTitle(QStringLiteral("Pulmonary Section"));
    // Each part of the program provides the windows that other parts open.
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
    if (!modMain::Main())
        return 0;
    return app.exec();
}
