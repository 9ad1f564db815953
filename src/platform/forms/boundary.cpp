/*
 * Runs window handlers inside a boundary. guard first collects one restore from each registered
 * snapshot, then runs the handler; if it throws, every restore runs and reportFailure shows the
 * failure. reportFailure shows a Stop's own words; for anything else, the registered describers
 * are asked in the order they were added, and the generic text is the fallback. Application adds a
 * last catch around event delivery and waits for the work started ahead before it goes.
 */
#include "platform/forms/boundary.h"

#include "platform/forms/ahead.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/programstyle.h"

#include <QList>
#include <QtGlobal>

namespace forms {

namespace {

QList<FailureDescriber>& describers() {
    static QList<FailureDescriber> list;
    return list;
}

QList<Snapshot>& snapshots() {
    static QList<Snapshot> list;
    return list;
}

// Rethrowing lets the catch clauses sort the failure by type. The first describer that returns
// true decides the text, and anything that is no std::exception gets fixed words.
FailureText describe(std::exception_ptr failure) {
    FailureText text;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        for (const auto& d : describers())
            if (d(e, text))
                return text;
        text.summary = QStringLiteral("The program could not complete this step.");
        text.details = QString::fromLocal8Bit(e.what());
    } catch (...) {
        text.summary = QStringLiteral("The program could not complete this step.");
        text.details = QStringLiteral("An unknown failure.");
    }
    return text;
}

QList<std::function<void()>> takeSnapshots() {
    QList<std::function<void()>> restores;
    for (const auto& s : snapshots())
        restores.append(s());
    return restores;
}

// Each restore runs even when an earlier one throws; a failing restore is only logged, so it never
// hides the failure being reported.
void restore(const QList<std::function<void()>>& restores) noexcept {
    for (const auto& r : restores) {
        try {
            if (r)
                r();
        } catch (const std::exception& e) {
            qWarning("could not undo after a failure: %s", e.what());
        } catch (...) {
            qWarning("could not undo after a failure");
        }
    }
}

} // namespace

void addFailureDescriber(FailureDescriber describer) {
    describers().append(std::move(describer));
}

void addBoundarySnapshot(Snapshot snapshot) {
    snapshots().append(std::move(snapshot));
}

namespace {

// The words of a stop, shown as they are; false when the exception is no stop.
bool showStop(std::exception_ptr thrown) {
    try {
        std::rethrow_exception(thrown);
    } catch (const Stop& stop) {
        try {
            msgBox(stop.text, Buttons::Ok, stop.icon, stop.title);
        } catch (...) {
            qWarning("a stop could not be shown: %s", qPrintable(stop.text));
        }
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

void reportFailure(std::exception_ptr failure, const QString& context) {
    if (showStop(failure))
        return;
    const FailureText text = describe(failure);
    // The colon follows only a non-empty context, so "save" gives "save: <details>" and an empty
    // context gives " <details>".
    qWarning("%s%s %s", qPrintable(context), context.isEmpty() ? "" : ":", qPrintable(text.details));
    QString message = text.summary + QStringLiteral("\n\n");
    message += text.outcome.isEmpty()
                   ? QStringLiteral("Nothing was saved by this step, and what you typed is still in the window. "
                                    "Try again; if it keeps failing, call the system administrator.")
                   : text.outcome;
    try {
        msgBoxWithDetails(message, text.details, Icon::Critical, QStringLiteral("Message"));
    } catch (...) {
        qWarning("the failure could not be shown");
    }
}

bool guard(const std::function<void()>& handler, const QString& context) noexcept {
    QList<std::function<void()>> restores;
    // If taking a snapshot throws, no restore is kept, so nothing is undone for this handler.
    try {
        restores = takeSnapshots();
    } catch (...) {
        restores.clear();
    }
    bool ok = true;
    try {
        handler();
    } catch (...) {
        ok = false;
        // The undo runs before the message is shown, not after the user closes it.
        restore(restores);
        reportFailure(std::current_exception(), context);
    }
    return ok;
}

bool guardFilter(const std::function<bool()>& filter) noexcept {
    // Starting at true means a filter that throws, and so never assigns, eats the event.
    bool eaten = true;
    guard([&] { eaten = filter(); });
    return eaten;
}

void chooseWindowSystemOptions() {
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

namespace {
// Called in the base-class initializer, so the window-system options are set before the
// QApplication constructor runs.
int& beforeTheWindowSystem(int& argc) {
    chooseWindowSystemOptions();
    return argc;
}
} // namespace

Application::Application(int& argc, char** argv) : QApplication(beforeTheWindowSystem(argc), argv) {
    useProgramStyle();
}

Application::~Application() {
    // Waits for the ahead work here, while the QApplication base is still alive.
    finishAhead();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportFailure(std::current_exception(), QStringLiteral("unhandled in an event handler"));
        // A failed event counts as handled, so delivery goes no further.
        return true;
    }
}

} // namespace forms
