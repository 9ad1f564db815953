#pragma once

#include "platform/forms/msgbox.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <source_location>

// Helpers for tests that drive real windows: act on a modal window once it is shown, and answer the
// message boxes of the code under test from a script while recording them.
namespace forms::test {

// How long the helpers wait, in seconds of the clock, never in turns of the event loop, so that a busy
// machine cannot make a test give up before its window comes: a watcher waits for its window for
// PULMO_TEST_WINDOW_WAIT seconds (60 unless set); a modal window that stands open for
// PULMO_TEST_STUCK_WINDOW seconds (90 unless set) with nothing acting on it, while its own event loop
// runs, fails the test that left it so, named, and is closed. A report's progress bar is never the
// window a helper waits for: the code that shows it closes it.
int windowWaitMs();
int stuckWindowMs();

// Arms a one-shot watcher: as soon as a new modal window (other than those open now) is shown and active
// (waited for up to five seconds more, as a user waits for the window to take the keyboard), `act` runs
// on it; when `act` leaves it open, the watcher closes it. Call before the code that opens the window.
// It belongs to the test function (and data row) that armed it: it never acts in a later one. When no
// window comes within windowWaitMs(), it fails that test, naming the line that armed it. For a window
// that may or may not open, use ModalSpy.
void whenModalShown(std::function<void(QWidget*)> act, std::source_location armedAt = std::source_location::current());

// For as long as it lives, sees every modal window shown other than those open when it was made, and
// closes each; given an action, it acts on the first alone, once it is active, and closes that one after
// (the windows the action opens are its own business). It sees a window as it is shown,
// through an event filter, so it works where a watcher's timer cannot tick (inside another watcher's
// action); it never gives up by time, and stops watching when it ends. To check that no window opens,
// or to act on a window that opens only in some cases, keep one alive around the code that may open it.
class ModalSpy : public QObject {
public:
    ModalSpy();
    explicit ModalSpy(std::function<void(QWidget*)> act);
    ~ModalSpy() override;
    int seen() const { return m_seen; }
    // Whether every window seen has been dealt with (acted on and closed): a window shown without a loop
    // of its own is dealt with at a later turn, to be waited for by this condition.
    bool done() const { return m_done == m_seen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<QWidget>> m_before;
    std::function<void(QWidget*)> m_act;
    int m_seen = 0;
    int m_done = 0;
};

// Watches the modal windows of a test program for windows left open (see stuckWindowMs()); started
// once the program's application object exists.
void startStuckWindowWatch();

// Types Text into a widget one key at a time, each key carrying its character as a keyboard of any
// layout sends it; unlike QTest::keyClicks it takes characters outside ASCII.
void typeText(QWidget* target, const QString& text);

// Records every prompt and answers from a queue; when the queue is empty a message gets its first button
// (Ok, Yes, Retry, Abort) and an input or file prompt is cancelled.
class ScriptedResponder {
public:
    ScriptedResponder();
    ~ScriptedResponder();
    ScriptedResponder(const ScriptedResponder&) = delete;
    ScriptedResponder& operator=(const ScriptedResponder&) = delete;

    void answer(Answer a) { m_replies.append(Reply{a, {}}); }
    void answerValue(const QString& value) { m_replies.append(Reply{Answer::Ok, value}); }
    // Runs `meanwhile` once, while the first prompt whose text begins with `text` is open (before it is
    // answered): what another workstation does while the user reads a question.
    void whileAsked(const QString& text, std::function<void()> meanwhile) {
        m_meanwhile.append({text, std::move(meanwhile)});
    }
    const QList<Prompt>& prompts() const { return m_prompts; }
    QStringList texts() const;
    Prompt last() const { return m_prompts.isEmpty() ? Prompt{} : m_prompts.last(); }
    void clear() { m_prompts.clear(); }

private:
    QList<Prompt> m_prompts;
    QList<Reply> m_replies;
    QList<std::pair<QString, std::function<void()>>> m_meanwhile;
};

} // namespace forms::test
