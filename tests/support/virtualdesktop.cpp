/*
 * Runs a private Xvfb server, and optionally openbox on it, as child processes for as long as the
 * object lives. run forks and execs a program with its output sent to /dev/null. start picks a
 * free display number, launches Xvfb and polls with xcb until a connection succeeds. When framed,
 * startManager then launches openbox and polls until the root window names a supporting window.
 * ended and end reap or terminate the children; stop, called by the destructor and at the top of
 * start, ends the manager before the server and clears the name.
 */
#include "support/virtualdesktop.h"

#include <QFile>
#include <QStandardPaths>

#include <csignal>
#include <vector>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace testsupport {

namespace {

// How often and how long a start is looked for: every tenth of a second, twenty seconds.
constexpr int kTries = 200;
// 200 tries with a pause of 100000 µs each comes to 20 seconds.
constexpr useconds_t kPauseUs = 100000;

pid_t run(const char* program, const QList<QByteArray>& arguments, const QByteArray& display) {
    const pid_t pid = fork();
    // The parent gets the child's pid, or -1 when fork fails, which the callers treat as a failed
    // start.
    if (pid != 0)
        return pid;
    // An empty display leaves the inherited DISPLAY alone; Xvfb is run that way, and openbox gets
    // the new display's name.
    if (!display.isEmpty())
        setenv("DISPLAY", display.constData(), 1);
    // Its output is not the test's.
    if (FILE* quiet = std::freopen("/dev/null", "w", stdout))
        static_cast<void>(quiet);
    if (FILE* quiet = std::freopen("/dev/null", "w", stderr))
        static_cast<void>(quiet);
    // execvp takes a null-terminated array of non-const pointers; the argument strings stay alive
    // in the child until exec replaces it.
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const QByteArray& a : arguments)
        argv.push_back(const_cast<char*>(a.constData()));
    argv.push_back(nullptr);
    execvp(program, argv.data());
    // Reached only when exec fails; _exit leaves the forked copy without running the parent's exit
    // handlers or flushing its stdio.
    _exit(127);
}

// Reaps the child without blocking, and once it has exited sets pid to -1 so later calls never
// wait on the old number; any pid of 0 or less counts as ended.
bool ended(pid_t& pid) {
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == pid)
        pid = -1;
    return pid <= 0;
}

void end(pid_t& pid) {
    if (pid > 0) {
        kill(pid, SIGTERM);
        // The blocking wait after SIGTERM reaps the child so no zombie stays behind.
        waitpid(pid, nullptr, 0);
    }
    pid = -1;
}

// Whether a window manager answers on the display: the root window names the window it keeps for the
// desktop's other programs to see it by.
bool managed(xcb_connection_t* c) {
    // 24 is the name's length; only_if_exists is 1, so the atom is not created and comes back as
    // XCB_ATOM_NONE when no program has made it.
    auto* atomReply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, 24, "_NET_SUPPORTING_WM_CHECK"), nullptr);
    if (!atomReply)
        return false;
    const xcb_atom_t check = atomReply->atom;
    std::free(atomReply);
    if (check == XCB_ATOM_NONE)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    auto* reply = xcb_get_property_reply(c, xcb_get_property(c, 0, root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    // Exactly one window-typed value of 4 bytes, a single 32-bit window id; the window it names is
    // not checked further.
    const bool there = reply && reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply) == 4;
    std::free(reply);
    return there;
}

} // namespace

VirtualDesktop::~VirtualDesktop() {
    stop();
}

bool VirtualDesktop::available(bool framed) {
    return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() &&
           (!framed || !QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty());
}

bool VirtualDesktop::start(QSize screen, bool framed) {
    stop();
    if (!available(framed)) {
        m_why = framed ? QStringLiteral("Xvfb or openbox is not installed (the xvfb and openbox packages)")
                       : QStringLiteral("Xvfb is not installed (the xvfb package)");
        return false;
    }
    // A screen of 1280 by 1024 gives "1280x1024x24", a 24-bit depth.
    const QByteArray size = QByteArray::number(screen.width()) + 'x' + QByteArray::number(screen.height()) + "x24";
    // The first display number from 170 on that no X server holds; a server that fails to start (another
    // took the number meanwhile) makes way for the next number.
    for (int n = 170 + getpid() % 50; n < 400 && m_name.isEmpty(); ++n) {
        // A lock file or socket for the number marks it as held by another server.
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) || QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            continue;
        const QByteArray name = ':' + QByteArray::number(n);
        m_server = run("Xvfb", {name, "-screen", "0", size, "-nolisten", "tcp"}, {});
        // A failed fork ends the search for a display altogether.
        if (m_server < 0)
            break;
        // Also stops early when Xvfb exits, as a server whose number was taken meanwhile does.
        for (int tries = 0; tries < kTries && !ended(m_server); ++tries) {
            xcb_connection_t* c = xcb_connect(name.constData(), nullptr);
            const bool up = !xcb_connection_has_error(c);
            xcb_disconnect(c);
            if (up) {
                m_name = name;
                break;
            }
            usleep(kPauseUs);
        }
        // A server that never accepted a connection is ended before the next number is tried.
        if (m_name.isEmpty())
            end(m_server);
    }
    if (m_name.isEmpty()) {
        m_why = QStringLiteral("no Xvfb display could be started");
        return false;
    }
    if (framed && !startManager()) {
        stop();
        m_why = QStringLiteral("openbox did not start on the virtual display");
        return false;
    }
    return true;
}

bool VirtualDesktop::startForApplication(QSize screen, bool framed) {
    if (!start(screen, framed))
        return false;
    // Set in this process's environment, so an application object made afterwards connects to this
    // display over xcb.
    qputenv("DISPLAY", m_name);
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

bool VirtualDesktop::startManager() {
    m_manager = run("openbox", {"--sm-disable"}, m_name);
    if (m_manager < 0)
        return false;
    xcb_connection_t* c = xcb_connect(m_name.constData(), nullptr);
    bool up = false;
    // One connection serves every poll; an error on it or openbox exiting ends the wait early.
    for (int tries = 0; tries < kTries && !up && !xcb_connection_has_error(c) && !ended(m_manager); ++tries) {
        up = managed(c);
        if (!up)
            usleep(kPauseUs);
    }
    xcb_disconnect(c);
    return up;
}

void VirtualDesktop::stop() {
    end(m_manager);
    end(m_server);
    // Clearing the name lets a later start search again, since its loop runs only while the name
    // is empty.
    m_name.clear();
}

} // namespace testsupport
