// Starts the program to its first drawn main window and ends: as main() starts it (the same libraries, every
// part's windows provided), with the log-in dialog answered (the user given, 1001 by default, password
// "pulmo") at once, or as a user does, a given number of milliseconds after the dialog was first drawn
// (the second argument), and the splash's own time left out. The benchmark times it from its start to its
// drawn window, as it times bareprobe's, less the user's time in the dialog. Asked, it then measures the
// session instead of ending: the main window at rest, or the first and later launches of two reports.

#include "app/allwindows.h"
#include "common/hospitalsettings.h"
#include "common/sessionstate.h"
#include "platform/agent/character.h"
#include "platform/compat/vbdates.h"
#include "platform/db/connection.h"
#include "platform/forms/ahead.h"
#include "platform/forms/boundary.h"
#include "platform/forms/clock.h"
#include "platform/forms/msgbox.h"
#include "platform/reports/firstuse.h"
#include "startup/frmmainmenu.h"
#include "startup/frmshow.h"
#include "startup/modmain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {

QElapsedTimer gClock;

long long monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// With PULMO_PROBE_TRACE set, says when each step ended, and the main thread's processor time by then (a
// steadier measure than the clock on a busy machine; the work of other threads is not in it).
void trace(const char* step) {
    static const bool on = qEnvironmentVariableIsSet("PULMO_PROBE_TRACE");
    if (!on)
        return;
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    std::fprintf(stderr, "%7.1f ms  (cpu %7.1f ms)  %s\n", double(gClock.nsecsElapsed()) / 1e6,
                 double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6, step);
}

// Fills in the log-in dialog and presses OK, as soon as it shows, or the user's time after it was first
// drawn (the time a user takes to read and type: what the program does on other threads meanwhile costs
// the user nothing, while what holds the dialog's own thread past it delays the answer, and counts). Times
// the splash from its showing to its hiding, which the benchmark leaves out up to the splash's own time.
class LoginAnswer : public QObject {
public:
    LoginAnswer(QString user, int typingMs) : m_user(std::move(user)), m_typingMs(typingMs) {}

    qint64 splashNanoseconds() const { return m_splashShown.isValid() ? m_splash : 0; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched->inherits("frmshow")) {
            if (event->type() == QEvent::Show) {
                m_splashShown.start();
                trace("splash shown");
            } else if (event->type() == QEvent::Hide && m_splashShown.isValid()) {
                m_splash = m_splashShown.nsecsElapsed();
                trace("splash hidden");
            }
        }
        // The window drawn while hidden (readied while the dialog waits) is not its first drawing on the screen.
        if (watched->inherits("frmMainMenu") && event->type() == QEvent::Paint && !m_windowDrawn &&
            static_cast<QWidget*>(watched)->isVisible()) {
            m_windowDrawn = true;
            trace("main window first painted");
        }
        if (!watched->inherits("Tavrin_User::frmLogin"))
            return false;
        if (event->type() == QEvent::Hide)
            trace("log-in dialog closed");
        auto* dialog = static_cast<QWidget*>(watched);
        const auto answer = [dialog, user = m_user] {
            dialog->findChild<QLineEdit*>(QStringLiteral("txtUserID"))->setText(user);
            dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(QStringLiteral("pulmo"));
            trace("log-in answered");
            dialog->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
            trace("log-in checked");
            // A refused log-in leaves the dialog up with its message: said, since the start goes no further.
            if (dialog->isVisible())
                if (const auto* message = dialog->findChild<QLabel*>(QStringLiteral("lblMessage")))
                    std::fprintf(stderr, "log-in refused: %s\n", qPrintable(message->text()));
        };
        if (m_typingMs <= 0 && event->type() == QEvent::Show) {
            QTimer::singleShot(0, dialog, answer);
        } else if (m_typingMs > 0 && event->type() == QEvent::Paint && !m_dialogDrawn) {
            // The user's time starts once the dialog's first drawing is done.
            m_dialogDrawn = true;
            QTimer::singleShot(0, dialog, [dialog, answer, typing = m_typingMs] {
                trace("log-in dialog drawn");
                QTimer::singleShot(typing, Qt::PreciseTimer, dialog, answer);
            });
        }
        return false;
    }

private:
    QString m_user;
    int m_typingMs = 0;
    bool m_dialogDrawn = false;
    bool m_windowDrawn = false;
    QElapsedTimer m_splashShown;
    qint64 m_splash = 0;
};

// The processor time of the whole program (every thread) so far, in ms.
double processorMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// The program's resident memory now, in KiB (0 where the system does not say).
long residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// What woke the program at rest: the paintings and timer events its objects were given, each object named
// by its class, its parent's name and its own, the most frequent first. Counted by the object, named once.
class Wakings : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::Paint && type != QEvent::Timer)
            return false;
        Counted& c = m_counts[{watched, type}];
        if (c.name.isEmpty())
            c.name = QStringLiteral("%1 %2 %3/%4")
                         .arg(QLatin1String(type == QEvent::Paint ? "paint" : "timer"),
                              QLatin1String(watched->metaObject()->className()),
                              watched->parent() ? watched->parent()->objectName() : QString(), watched->objectName());
        ++c.count;
        return false;
    }
    QString said(double seconds) const {
        QList<std::pair<int, QString>> sorted;
        for (const Counted& c : m_counts)
            sorted.append({c.count, c.name});
        std::sort(sorted.begin(), sorted.end(), std::greater<>());
        QStringList parts;
        for (const auto& [count, what] : sorted)
            parts << QStringLiteral("%1 %2/s").arg(what).arg(count / seconds, 0, 'f', 1);
        return parts.join(QStringLiteral(", "));
    }

private:
    struct Counted {
        QString name;
        int count = 0;
    };
    QHash<std::pair<const QObject*, int>, Counted> m_counts;
};

// PULMO_PROBE_REST=S: the main window left at rest for S seconds (after 3 s in which the first polls start
// the characters); says the share of one processor the program used meanwhile ("rest <percent> <seconds>")
// and how many characters stood on the window at its end, what woke it ("woken frames <per second>; …": the
// characters' frame clock, then each object's paintings and timer events a second) and the program's resident
// memory then ("resident <KiB>").
void measureRest(QApplication& app, int seconds) {
    QTimer::singleShot(3000, &app, [&app, seconds] {
        const double from = processorMs();
        const int ticks = agent::Character::frameClockTicks();
        auto* wakings = new Wakings;
        app.installEventFilter(wakings);
        QElapsedTimer clock;
        clock.start();
        QTimer::singleShot(seconds * 1000, &app, [&app, from, clock, ticks, wakings] {
            const double used = processorMs() - from;
            const double wall = double(clock.nsecsElapsed()) / 1e6;
            app.removeEventFilter(wakings);
            int shown = 0;
            for (const agent::Character* c : frmMainMenu::instance().findChildren<agent::Character*>())
                shown += c->isVisible() ? 1 : 0;
            std::printf("rest %.2f %.1f characters %d\n", 100.0 * used / wall, wall / 1e3, shown);
            std::printf("woken frames %.1f/s; %s\n", (agent::Character::frameClockTicks() - ticks) / (wall / 1e3),
                        qPrintable(wakings->said(wall / 1e3)));
            std::printf("resident %ld\n", residentKiB());
            delete wakings;
            app.quit();
        });
    });
}

// Ends the first report viewer shown once its page has been drawn, and says how long from `launched`.
class FirstPage : public QObject {
public:
    explicit FirstPage(QElapsedTimer* launched) : m_launched(launched) {}
    qint64 nanoseconds = -1;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (nanoseconds >= 0 || event->type() != QEvent::Paint)
            return false;
        auto* label = qobject_cast<QLabel*>(watched);
        if (!label || label->pixmap().isNull())
            return false;
        QWidget* viewer = label->window();
        if (!viewer->inherits("frmReportViewer"))
            return false;
        // Once this drawing is done.
        QTimer::singleShot(0, viewer, [this, viewer] {
            nanoseconds = m_launched->nsecsElapsed();
            viewer->close();
        });
        return false;
    }

private:
    QElapsedTimer* m_launched;
};

// The pages the program has faulted in so far, every thread's.
long faultsSoFar() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt + u.ru_majflt;
}

// The main thread's processor time so far, in ms.
double threadMs() {
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6;
}

// PULMO_PROBE_REPORTS=N: the monthly transaction report of the hospital's last whole month and the census by
// station of its last day, each launched N times in turn as the menus launch them, one after the other;
// says each launch's time from the launch to its first page drawn, the pages the program faulted in meanwhile
// and the main thread's processor time ("report <name> <i> <ms> faults <pages> cpu <ms>"). The first launch
// waits, as a user takes that long to reach a report's menu, until the start's own work after the window's
// first drawing is done (the log-in row), what it started on other threads and the reports' one-off work it does
// on idle, and says how long that took from the drawing ("ready <ms>"); PULMO_PROBE_REPORTS_AT_ONCE launches at
// once instead.
//
// PULMO_PROBE_MONTH_BACK=1 takes the month before it as the monthly report's month. PULMO_PROBE_OTHER_DATA then
// launches, once after those rounds, the monthly report of the neighbouring month (the one after with
// PULMO_PROBE_MONTH_BACK=1, else the one before) and the census of the day before, data the session has not
// read yet with a program that has launched both reports already ("report monthly-other 1 …", "report
// census-other 1 …"): against a session's first launches, what the program pays once apart from what reading
// data for the first time costs. Last, the program's resident memory after them ("resident <KiB>").
constexpr qint64 kReadyWaitMs = 10000;

QDate firstOfMonthsBefore(const QDate& day, int months) {
    return QDate(day.year(), day.month(), 1).addMonths(-months);
}

mainmenu::ReportLaunch monthlyOf(const QDate& first) {
    return mainmenu::transactionReport({compat::shortDate(first), compat::shortDate(first.addMonths(1).addDays(-1)),
                                        QStringLiteral("3"), QString(), QString()},
                                       QString(), settings().Company, settings().Address1);
}

void launchAndSay(QApplication& app, const char* name, int i, const mainmenu::ReportLaunch& launch) {
    QElapsedTimer launched;
    FirstPage page(&launched);
    app.installEventFilter(&page);
    const long faults = faultsSoFar();
    const double cpu = threadMs();
    launched.start();
    frmMainMenu::instance().launchReport(launch);
    app.removeEventFilter(&page);
    std::printf("report %s %d %.1f faults %ld cpu %.1f\n", name, i, double(page.nanoseconds) / 1e6,
                faultsSoFar() - faults, threadMs() - cpu);
}

void measureReports(QApplication& app, int times) {
    QTimer::singleShot(0, &app, [&app, times] {
        if (!qEnvironmentVariableIsSet("PULMO_PROBE_REPORTS_AT_ONCE")) {
            QElapsedTimer ready;
            ready.start();
            forms::finishAhead();
            while (reports::preparingFirstUse() && ready.elapsed() < kReadyWaitMs)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            std::printf("ready %.1f\n", double(ready.nsecsElapsed()) / 1e6);
        }
        db::Connection& c = *session().SharedConnection;
        const auto last = compat::parseDateTime(
            c.scalar(QStringLiteral("SELECT MAX(TransDate) FROM CLINICAL_AREA..tbPulmoMaster")).toString());
        const QDate end = last ? last->date() : QDate::currentDate();
        const int back = qEnvironmentVariableIntValue("PULMO_PROBE_MONTH_BACK") == 1 ? 2 : 1;
        const QList<std::pair<const char*, mainmenu::ReportLaunch>> launches{
            {"monthly", monthlyOf(firstOfMonthsBefore(end, back))}, {"census", mainmenu::censusByStation(end)}};
        for (int i = 1; i <= times; ++i)
            for (const auto& [name, launch] : launches)
                launchAndSay(app, name, i, launch);
        if (qEnvironmentVariableIsSet("PULMO_PROBE_OTHER_DATA")) {
            launchAndSay(app, "monthly-other", 1, monthlyOf(firstOfMonthsBefore(end, back == 1 ? 2 : 1)));
            launchAndSay(app, "census-other", 1, mainmenu::censusByStation(end.addDays(-1)));
        }
        std::printf("resident %ld\n", residentKiB());
        app.quit();
    });
}

// Lets the shown window lay itself out, draws it once, says when on the monotonic clock ("drawn <ns>",
// which the benchmark reads against the moment it started the process), and ends (or first measures the
// session after it, as asked).
int drawAndEnd(QApplication& app, QWidget& window) {
    QCoreApplication::processEvents();
    trace("events processed");
    window.repaint();
    std::printf("drawn %lld\n", static_cast<long long>(monotonicNs()));
    trace("main window drawn");
    if (const int rest = qEnvironmentVariableIntValue("PULMO_PROBE_REST"); rest > 0)
        measureRest(app, rest);
    else if (const int reports = qEnvironmentVariableIntValue("PULMO_PROBE_REPORTS"); reports > 0)
        measureReports(app, reports);
    else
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
    const int typingMs = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 0;
    LoginAnswer answer(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("1001"), typingMs);
    app.installEventFilter(&answer);
    app::provideAllWindows();
    // PULMO_PROBE_TODAY=2026-03-16T10:00: the program's clock pinned there from the start, as at a hospital
    // whose activity runs up to today (the generated hospitals' ends at their demo moment): what the session
    // does with today's date (the day's census, the month so far) meets the hospital's rows.
    if (const QString today = qEnvironmentVariable("PULMO_PROBE_TODAY"); !today.isEmpty())
        Clock::pin(QDateTime::fromString(today, Qt::ISODate));
    if (!modMain::Main())
        return 1;
    trace("main window shown");
    const int rc = drawAndEnd(app, frmMainMenu::instance());
    // Only the time the splash stands anyway is left out: work that keeps it up past its time is start-up.
    const qint64 standing = qint64(frmshow::duration()) * 1000000;
    std::printf("splash %lld\n", static_cast<long long>(std::min(answer.splashNanoseconds(), standing)));
    // The user's own time in the dialog, as asked: a later answer (the dialog's thread busy) is start-up.
    std::printf("typing %lld\n", static_cast<long long>(typingMs) * 1000000);
    return rc;
}
