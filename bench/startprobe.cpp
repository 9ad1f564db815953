// Starts the program to its first drawn main window and ends: as main() starts it (the same libraries, every
// part's windows provided), with the log-in dialog answered at once (the user given, 1001 by default,
// password "pulmo") and the splash's own time left out. The benchmark times it from its start to its drawn
// window, as it times bareprobe's.

#include "app/allwindows.h"
#include "platform/forms/boundary.h"
#include "platform/forms/msgbox.h"
#include "startup/frmmainmenu.h"
#include "startup/frmshow.h"
#include "startup/modmain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

QElapsedTimer gClock;

long long monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// With PULMO_PROBE_TRACE set, says how long each step took (for profiling start-up).
void trace(const char* step) {
    static const bool on = qEnvironmentVariableIsSet("PULMO_PROBE_TRACE");
    if (on)
        std::fprintf(stderr, "%7.1f ms  %s\n", double(gClock.nsecsElapsed()) / 1e6, step);
}

// Fills in the log-in dialog as soon as it shows and presses OK, and times the splash from its showing
// to its hiding, which the benchmark leaves out up to the splash's own time.
class LoginAnswer : public QObject {
public:
    explicit LoginAnswer(QString user) : m_user(std::move(user)) {}

    qint64 splashNanoseconds() const { return m_splashShown.isValid() ? m_splash : 0; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched->inherits("frmshow")) {
            if (event->type() == QEvent::Show)
                m_splashShown.start();
            else if (event->type() == QEvent::Hide && m_splashShown.isValid())
                m_splash = m_splashShown.nsecsElapsed();
        }
        if (event->type() == QEvent::Show && watched->inherits("Tavrin_User::frmLogin")) {
            auto* dialog = static_cast<QWidget*>(watched);
            QTimer::singleShot(0, dialog, [dialog, user = m_user] {
                dialog->findChild<QLineEdit*>(QStringLiteral("txtUserID"))->setText(user);
                dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(QStringLiteral("pulmo"));
                trace("log-in dialog shown");
                dialog->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
                trace("log-in checked");
            });
        }
        return false;
    }

private:
    QString m_user;
    QElapsedTimer m_splashShown;
    qint64 m_splash = 0;
};

// Lets the shown window lay itself out, draws it once, says when on the monotonic clock ("drawn <ns>",
// which the benchmark reads against the moment it started the process), and ends.
int drawAndEnd(QApplication& app, QWidget& window) {
    QCoreApplication::processEvents();
    trace("events processed");
    window.repaint();
    std::printf("drawn %lld\n", static_cast<long long>(monotonicNs()));
    trace("main window drawn");
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}

} // namespace

int main(int argc, char** argv) {
    gClock.start();
    forms::Application app(argc, argv);
    trace("application object");
    forms::Application::setApplicationName(QStringLiteral("pulmo"));
    forms::Application::setApplicationVersion(QStringLiteral(PULMO_VERSION));
    forms::setProgramTitle(QStringLiteral("Pulmonary Section"));
    // Short, but long enough that the splash is up before its timer ends it; its time is said on the
    // standard output ("splash <ns>") for the benchmark to leave out.
    frmshow::setDuration(15);
    LoginAnswer answer(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("1001"));
    app.installEventFilter(&answer);
    app::provideAllWindows();
    if (!modMain::Main())
        return 1;
    trace("main window shown");
    const int rc = drawAndEnd(app, frmMainMenu::instance());
    // Only the time the splash stands anyway is left out: work that keeps it up past its time is start-up.
    const qint64 standing = qint64(frmshow::duration()) * 1000000;
    std::printf("splash %lld\n", static_cast<long long>(std::min(answer.splashNanoseconds(), standing)));
    return rc;
}
