#pragma once

#include "platform/forms/msgbox.h"

#include <QApplication>
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

// The error boundary. Every handler of a window (slot, event filter, timer) runs inside it: whatever the
// handler throws is shown to the user in one message (in words a clerk understands, the engine's own text
// folded under "details"), what the handler opened on the database is rolled back, and the window stays
// as it was, with what the user typed. Nothing a handler throws ends the program.
namespace forms {

// What a failure says: the sentence for the user, the technical text under it, and what became of the
// step (empty: nothing of it was saved, which is what a rolled-back step leaves).
struct FailureText {
    QString summary;
    QString details;
    QString outcome;
};

// Lower layers describe their own failures (the database layer turns a lost connection or a locked file
// into plain words) and undo what a failed handler left open (a transaction begun inside it). A snapshot
// is taken when a handler starts; when it fails, the restore the snapshot returned runs.
using FailureDescriber = std::function<bool(const std::exception&, FailureText&)>;
using Snapshot = std::function<std::function<void()>()>;
void addFailureDescriber(FailureDescriber describer);
void addBoundarySnapshot(Snapshot snapshot);

// A step that stops with words of its own, not a failure (a right taken away while its window was open):
// what the handler opened on the database is undone as for a failure, and the words are shown as they are.
// It is no std::exception, so that a handler's own catch of failures does not take it for one.
struct Stop {
    QString text;
    Icon icon = Icon::Critical;
    QString title;
};

// Shows the failure of the exception in flight (call from a catch block) and undoes what restore undoes.
void reportFailure(std::exception_ptr failure, const QString& context = {});

// Runs a handler inside the boundary; false when it failed (the failure has been shown).
bool guard(const std::function<void()>& handler, const QString& context = {}) noexcept;

// An event filter's answer inside the boundary: a failed filter has shown its failure and eats the event.
bool guardFilter(const std::function<bool()>& filter) noexcept;

// connect() through the boundary: the handler may take the signal's values or none, and may be a
// member function of the receiver.
template <typename Sender, typename Signal, typename Receiver, typename Handler>
QMetaObject::Connection on(Sender* sender, Signal signal, Receiver* receiver, Handler handler) {
    return QObject::connect(sender, signal, receiver, [receiver, handler](auto&&... values) {
        guard([&] {
            if constexpr (std::is_member_function_pointer_v<Handler>) {
                if constexpr (std::is_invocable_v<Handler, Receiver*, decltype(values)...>)
                    (receiver->*handler)(std::forward<decltype(values)>(values)...);
                else
                    (receiver->*handler)();
            } else {
                Q_UNUSED(receiver);
                if constexpr (std::is_invocable_v<Handler, decltype(values)...>)
                    handler(std::forward<decltype(values)>(values)...);
                else
                    handler();
            }
        });
    });
}

// Chooses, before the application object connects to the window system, how it draws there: on X, every
// picture is sent through the connection rather than shared memory, so a repaint never waits for a round trip
// to the server (which shared memory needs before the same pixels are drawn again: each frame of a character,
// each step of a blink). What the environment already says of it is kept.
void chooseWindowSystemOptions();

// The program's application object: the last resort around the event loop. Anything that escapes a
// handler's own boundary is logged and reported, and the program goes on. The work started ahead
// (platform/forms/ahead.h) ends before the application does. Its style is the program's (programstyle.h).
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    ~Application() override;
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace forms
