#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <sys/types.h>

namespace testsupport {

// A virtual X display of the test's own (Xvfb) for as long as it lives, on the first display number no X
// server holds, optionally with a window manager (openbox) that frames, places and activates the windows as
// a desktop's does. Start it before the application object connects to a display.
class VirtualDesktop {
public:
    VirtualDesktop() = default;
    VirtualDesktop(const VirtualDesktop&) = delete;
    VirtualDesktop& operator=(const VirtualDesktop&) = delete;
    ~VirtualDesktop();

    // Starts the display with one screen of `screen` pixels, and the window manager when `framed`; waits for
    // each to answer, twenty seconds at most. False, with why() saying so, when either does not.
    bool start(QSize screen, bool framed);
    // Starts it and points the application to be made at it (DISPLAY, the xcb platform).
    bool startForApplication(QSize screen, bool framed);
    QByteArray name() const { return m_name; }
    QString why() const { return m_why; }

    // Whether the programs a framed desktop needs are installed.
    static bool available(bool framed);

private:
    bool startManager();
    void stop();

    pid_t m_server = -1;
    pid_t m_manager = -1;
    QByteArray m_name;
    QString m_why;
};

} // namespace testsupport
