#pragma once

#include "common/sessionstate.h"
#include "platform/forms/modaltest.h"

#include <QLineEdit>
#include <functional>

// What a window shows after its main action ran on a closed connection.
struct ClosedConnectionOutcome {
    bool stillOpen = false;
    QString box; // the text of the box the user typed into
    int messages = -1;
    QString details; // what the database said, under the first message
};

// Opens a window through `open`; once it is shown, `type` puts the user's text in, the shared connection
// closes and `act` drives the window's main action. Messages are answered as a user would (OK, Yes).
inline ClosedConnectionOutcome withClosedConnection(const std::function<void()>& open, const QString& boxName,
                                                    const std::function<void(QWidget*)>& type,
                                                    const std::function<void(QWidget*)>& act) {
    forms::test::ScriptedResponder answers;
    ClosedConnectionOutcome out;
    forms::test::whenModalShown([&](QWidget* w) {
        type(w);
        session().SharedConnection->close();
        act(w);
        out.stillOpen = w->isVisible();
        if (auto* box = w->findChild<QLineEdit*>(boxName))
            out.box = box->text();
        out.messages = int(answers.prompts().size());
        if (!answers.prompts().isEmpty())
            out.details = answers.prompts().first().details;
    });
    open();
    return out;
}
