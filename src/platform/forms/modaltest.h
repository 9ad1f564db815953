#pragma once

#include "platform/forms/msgbox.h"

#include <QList>
#include <QWidget>
#include <functional>

// Helpers for tests that drive real windows: act on a modal window once it is shown, and answer the
// message boxes of the code under test from a script while recording them.
namespace forms::test {

// Arms a one-shot watcher: as soon as a new modal window (other than those open now) is shown, `act` runs
// on it; when `act` leaves it open, the watcher closes it. Call before the code that opens the window.
void whenModalShown(std::function<void(QWidget*)> act, int timeoutMs = 5000);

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
