// A bare Qt main window, shown, drawn once, and ended: what the program's start-up is measured against.

#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(1024, 768);
    window.show();
    QCoreApplication::processEvents();
    window.repaint();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
