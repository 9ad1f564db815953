// A bare Qt main window, shown, drawn once, and ended: what the program's start-up is measured against. Says
// when it was drawn, on the monotonic clock, as the program's probe does.

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>
#include <ctime>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(1024, 768);
    window.show();
    QCoreApplication::processEvents();
    window.repaint();
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    std::printf("drawn %lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
