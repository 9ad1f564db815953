#pragma once

#include "platform/forms/msgbox.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

// Helpers for tests that drive real windows: act on a modal window once it is shown, and answer the
// message boxes of the code under test from a script while recording them.
namespace forms::test {

// Arms a one-shot watcher: as soon as a new modal window (other than those open now) is shown and active
// (waited for up to five seconds more, as a user waits for the window to take the keyboard), `act` runs
// on it; when `act` leaves it open, the watcher closes it. Call before the code that opens the window.
// It belongs to the test function (and data row) that armed it: it never acts in a later one.
// To check that no window opens, use ModalSpy.
void whenModalShown(std::function<void(QWidget*)> act, int timeoutMs = 5000);

// For as long as it lives, counts every modal window shown other than those open when it was made, and
// closes each. It sees a window as it is shown, through an event filter, so it works where a watcher's
// timer cannot tick (inside another watcher's action) and stops watching when the test that made it ends.
class ModalSpy : public QObject {
public:
    ModalSpy();
    ~ModalSpy() override;
    int seen() const { return m_seen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<QWidget>> m_before;
    int m_seen = 0;
};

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
    const QList<Prompt>& prompts() const { return m_prompts; }
    QStringList texts() const;
    Prompt last() const { return m_prompts.isEmpty() ? Prompt{} : m_prompts.last(); }
    void clear() { m_prompts.clear(); }

private:
    QList<Prompt> m_prompts;
    QList<Reply> m_replies;
};

} // namespace forms::test
