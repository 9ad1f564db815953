#include "platform/forms/modaltest.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QTimer>

namespace forms::test {

void typeText(QWidget* target, const QString& text) {
    for (const char32_t code : text.toUcs4()) {
        const QString character = QString::fromUcs4(&code, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(target, &release);
    }
}

void whenModalShown(std::function<void(QWidget*)> act, int timeoutMs) {
    QSet<QWidget*> before;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->isModal())
            before.insert(w);
    }
    auto* timer = new QTimer(qApp);
    auto* elapsed = new QElapsedTimer;
    elapsed->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, elapsed, before, act, timeoutMs]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->isVisible() && w->isModal() && !before.contains(w))
                    modal = w;
            }
        }
        if (modal && !before.contains(modal)) {
            timer->stop();
            QPointer<QWidget> guard(modal);
            act(modal);
            if (guard && guard->isVisible()) {
                if (auto* dlg = qobject_cast<QDialog*>(guard.data()))
                    dlg->reject();
                else
                    guard->close();
            }
            delete elapsed;
            timer->deleteLater();
            return;
        }
        if (elapsed->elapsed() > timeoutMs) {
            timer->stop();
            delete elapsed;
            timer->deleteLater();
        }
    });
    timer->start();
}

ScriptedResponder::ScriptedResponder() {
    setResponder([this](const Prompt& p) {
        m_prompts.append(p);
        if (!m_replies.isEmpty())
            return m_replies.takeFirst();
        if (p.kind != Prompt::Kind::Message)
            return Reply{Answer::Cancel, {}};
        switch (p.buttons) {
        case Buttons::YesNo:
        case Buttons::YesNoCancel:
            return Reply{Answer::Yes, {}};
        case Buttons::RetryCancel:
            return Reply{Answer::Retry, {}};
        case Buttons::AbortRetryIgnore:
            return Reply{Answer::Abort, {}};
        default:
            return Reply{Answer::Ok, {}};
        }
    });
}

ScriptedResponder::~ScriptedResponder() {
    setResponder({});
}

QStringList ScriptedResponder::texts() const {
    QStringList out;
    for (const Prompt& p : m_prompts)
        out.append(p.text);
    return out;
}

} // namespace forms::test
