#include "app/allwindows.h"
#include "platform/forms/boundary.h"
#include "platform/forms/msgbox.h"
#include "startup/modmain.h"

int main(int argc, char** argv) {
    forms::Application app(argc, argv);
    forms::Application::setApplicationName(QStringLiteral("pulmo"));
    forms::Application::setApplicationVersion(QStringLiteral(PULMO_VERSION));
    forms::setProgramTitle(QStringLiteral("Pulmonary Section"));
    // Each part of the program provides the windows that other parts open.
    app::provideAllWindows();
    if (!modMain::Main())
        return 0;
    return app.exec();
}
