#include "patients/windows.h"
#include "platform/forms/msgbox.h"
#include "startup/modmain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pulmo"));
    QApplication::setApplicationVersion(QStringLiteral(PULMO_VERSION));
    forms::setProgramTitle(QStringLiteral("Pulmonary Section"));
    patients::provideWindows();
    if (!modMain::Main())
        return 0;
    return app.exec();
}
