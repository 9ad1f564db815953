#include "platform/forms/modaltest.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <memory>

namespace forms::test {

namespace {
// How long a shown modal window is given to become the active one before `act` runs anyway.
constexpr int kActivationWaitMs = 5000;
} // namespace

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
    auto activating = std::make_shared<QElapsedTimer>();
    timer->setInterval(10);
    const QByteArray armedIn = QTest::currentTestFunction();
    const QByteArray armedFor = QTest::currentDataTag();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, elapsed, activating, before, act, timeoutMs, armedIn, armedFor]() {
        // A watcher belongs to the test that armed it. One armed inside another watcher's action may first
        // tick once that action is over, in a later test: there it only ends.
        if (QTest::currentTestFunction() != armedIn || QTest::currentDataTag() != armedFor) {
            timer->stop();
            delete elapsed;
            timer->deleteLater();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->isVisible() && w->isModal() && !before.contains(w))
                    modal = w;
            }
        }
        if (modal && !before.contains(modal)) {
            // A user types into a window once it is active (has the keyboard); on a busy machine the
            // window system may take a while to make it so, and until then no box in it has the focus.
            if (!modal->isActiveWindow()) {
                if (!activating->isValid())
                    activating->start();
                if (activating->elapsed() < kActivationWaitMs) {
                    modal->activateWindow();
                    return;
                }
            }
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

ModalSpy::ModalSpy() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->isModal())
            m_before.append(w);
    }
    qApp->installEventFilter(this);
}

ModalSpy::~ModalSpy() {
    qApp->removeEventFilter(this);
}

bool ModalSpy::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    if (!w->isWindow() || !w->isModal() || m_before.contains(w))
        return false;
    ++m_seen;
    // Closed once it is up, from the loop that shows it.
    QMetaObject::invokeMethod(
        w,
        [window = QPointer<QWidget>(w)] {
            if (!window)
                return;
            if (auto* dialog = qobject_cast<QDialog*>(window.data()))
                dialog->reject();
            else
                window->close();
        },
        Qt::QueuedConnection);
    return false;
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
