#include "platform/forms/modaltest.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <memory>
#include <optional>

namespace forms::test {

namespace {
// How long a shown modal window is given to become the active one before `act` runs anyway.
constexpr int kActivationWaitMs = 5000;
// How often the watch for windows left open looks.
constexpr int kStuckLookMs = 250;

int millisecondsOf(const char* setting, int seconds) {
    bool ok = false;
    const int given = qEnvironmentVariableIntValue(setting, &ok);
    return 1000 * (ok && given > 0 ? given : seconds);
}

// A progress bar is shown and closed by the code that reads or prints; no helper acts on it.
bool isProgressBar(const QWidget* w) {
    return w->inherits("QProgressDialog");
}

QString describe(const QWidget* w) {
    QString text = QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle());
    if (!w->objectName().isEmpty())
        text += QStringLiteral(" (%1)").arg(w->objectName());
    return text;
}

// The test running now, as its failure names it.
QString currentTest() {
    const char* function = QTest::currentTestFunction();
    if (!function)
        return QStringLiteral("(no test)");
    const char* tag = QTest::currentDataTag();
    return tag ? QStringLiteral("%1(%2)").arg(QString::fromLatin1(function), QString::fromLatin1(tag))
               : QString::fromLatin1(function);
}

// Fails the running test at once; the line goes to the log as well, where a later hang cannot hide it.
void failTest(const QString& message, const char* file, int line) {
    qCritical("%s", qPrintable(message));
    if (QTest::currentTestFunction())
        QTest::qFail(qPrintable(message), file, line);
}

void closeWindow(QWidget* w) {
    if (auto* dialog = qobject_cast<QDialog*>(w))
        dialog->reject();
    else
        w->close();
}

// The windows a helper acts on now, or waits to act on once they are active.
QList<QPointer<QWidget>>& actedOn() {
    static QList<QPointer<QWidget>> windows;
    return windows;
}

class Acting {
public:
    explicit Acting(QWidget* w) : m_window(w) { actedOn().append(m_window); }
    ~Acting() {
        actedOn().removeOne(m_window);
        actedOn().removeAll(QPointer<QWidget>());
    }
    Acting(const Acting&) = delete;
    Acting& operator=(const Acting&) = delete;

private:
    QPointer<QWidget> m_window;
};

// The modal window on top, a progress bar passed over.
QWidget* topModal() {
    QWidget* active = QApplication::activeModalWidget();
    if (active && !isProgressBar(active))
        return active;
    QWidget* top = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->isModal() && !isProgressBar(w))
            top = w;
    }
    return top;
}

// A modal window shown since `before` was taken, a progress bar passed over.
QWidget* newModal(const QSet<QWidget*>& before) {
    QWidget* active = QApplication::activeModalWidget();
    if (active && !before.contains(active) && !isProgressBar(active))
        return active;
    QWidget* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->isModal() && !before.contains(w) && !isProgressBar(w))
            found = w;
    }
    return found;
}

// One armed watcher.
struct Watch {
    QSet<QWidget*> before;
    std::function<void(QWidget*)> act;
    QByteArray armedIn;
    QByteArray armedFor;
    std::source_location armedAt;
    QElapsedTimer waiting;
    QElapsedTimer activating;
    std::optional<Acting> acting;
};
} // namespace

int windowWaitMs() {
    return millisecondsOf("PULMO_TEST_WINDOW_WAIT", 60);
}

int stuckWindowMs() {
    return millisecondsOf("PULMO_TEST_STUCK_WINDOW", 90);
}

void typeText(QWidget* target, const QString& text) {
    for (const char32_t code : text.toUcs4()) {
        const QString character = QString::fromUcs4(&code, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(target, &release);
    }
}

void whenModalShown(std::function<void(QWidget*)> act, std::source_location armedAt) {
    auto watch = std::make_shared<Watch>();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->isModal())
            watch->before.insert(w);
    }
    watch->act = std::move(act);
    watch->armedIn = QTest::currentTestFunction();
    watch->armedFor = QTest::currentDataTag();
    watch->armedAt = armedAt;
    watch->waiting.start();
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, watch]() {
        const auto end = [timer] {
            timer->stop();
            timer->deleteLater();
        };
        // A watcher belongs to the test that armed it. One armed inside another watcher's action may first
        // tick once that action is over, in a later test: there it only ends.
        if (QTest::currentTestFunction() != watch->armedIn || QTest::currentDataTag() != watch->armedFor) {
            watch->acting.reset();
            end();
            return;
        }
        if (QWidget* modal = newModal(watch->before)) {
            if (!watch->acting)
                watch->acting.emplace(modal);
            // A user types into a window once it is active (has the keyboard); on a busy machine the
            // window system may take a while to make it so, and until then no box in it has the focus.
            if (!modal->isActiveWindow()) {
                if (!watch->activating.isValid())
                    watch->activating.start();
                if (watch->activating.elapsed() < kActivationWaitMs) {
                    modal->activateWindow();
                    return;
                }
            }
            timer->stop();
            const Acting acting(modal);
            watch->acting.reset();
            QPointer<QWidget> guard(modal);
            watch->act(modal);
            if (guard && guard->isVisible())
                closeWindow(guard.data());
            timer->deleteLater();
            return;
        }
        // The window it waited on went away before it became active: wait on for another.
        watch->acting.reset();
        watch->activating.invalidate();
        if (watch->waiting.elapsed() > windowWaitMs()) {
            end();
            failTest(QStringLiteral("No modal window came within %1 s for the watcher armed at %2:%3 (in %4)")
                         .arg(windowWaitMs() / 1000)
                         .arg(QString::fromUtf8(watch->armedAt.file_name()))
                         .arg(watch->armedAt.line())
                         .arg(currentTest()),
                     watch->armedAt.file_name(), int(watch->armedAt.line()));
        }
    });
    timer->start();
}

ModalSpy::ModalSpy() : ModalSpy(std::function<void(QWidget*)>{}) {}

ModalSpy::ModalSpy(std::function<void(QWidget*)> act) : m_act(std::move(act)) {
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
    if (!w->isWindow() || !w->isModal() || m_before.contains(w) || isProgressBar(w))
        return false;
    // A spy with an action acts on the first window alone: the windows that one opens are its action's.
    if (m_act && m_seen > 0)
        return false;
    ++m_seen;
    // Acted on and closed once it is up, from the loop that shows it.
    QMetaObject::invokeMethod(
        w,
        [window = QPointer<QWidget>(w), spy = QPointer<ModalSpy>(this), act = m_act] {
            if (!window) {
                if (spy)
                    ++spy->m_done;
                return;
            }
            // The action belongs to the code the spy was kept alive around; a spy that ended only closes.
            if (act && spy) {
                const Acting acting(window);
                // Asked again until it is: a window is made active only once the window system has it up.
                // One that never becomes active is acted on all the same (the action says what it finds).
                static_cast<void>(QTest::qWaitFor(
                    [&window] {
                        if (!window || window->isActiveWindow())
                            return true;
                        window->activateWindow();
                        return false;
                    },
                    kActivationWaitMs));
                if (window)
                    act(window);
            }
            if (window && window->isVisible())
                closeWindow(window);
            if (spy)
                ++spy->m_done;
        },
        Qt::QueuedConnection);
    return false;
}

namespace {
// The modal window on top and since when it stands there with nothing acting on it. A key or a click
// typed into the program (a test that drives its windows by their keys) starts the time again.
class Standing : public QObject {
public:
    QPointer<QWidget> window;
    QElapsedTimer since;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress)
            window = nullptr;
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void startStuckWindowWatch() {
    QCoreApplication* app = QCoreApplication::instance();
    auto* standing = new Standing;
    standing->setParent(app);
    app->installEventFilter(standing);
    auto* timer = new QTimer(app);
    timer->setInterval(kStuckLookMs);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, standing] {
        // A program without windows has none to leave open.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            timer->stop();
            return;
        }
        // A window stands open waiting for a user when the loop it runs (exec) is what turns now; a test
        // that shows a window and drives it itself turns none.
        QWidget* top = topModal();
        if (!top || QThread::currentThread()->loopLevel() == 0 || actedOn().contains(top)) {
            standing->window = nullptr;
            return;
        }
        if (standing->window != top) {
            standing->window = top;
            standing->since.start();
            return;
        }
        if (standing->since.elapsed() < stuckWindowMs())
            return;
        standing->window = nullptr;
        QStringList open;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->isModal())
                open << describe(w);
        }
        failTest(QStringLiteral("%1 stood open %2 s with nothing acting on it in %3, and is closed (open: %4)")
                     .arg(describe(top))
                     .arg(stuckWindowMs() / 1000)
                     .arg(currentTest(), open.join(QStringLiteral(", "))),
                 __FILE__, __LINE__);
        closeWindow(top);
    });
    timer->start();
}

ScriptedResponder::ScriptedResponder() {
    setResponder([this](const Prompt& p) {
        m_prompts.append(p);
        for (qsizetype i = 0; i < m_meanwhile.size(); ++i) {
            if (p.text.startsWith(m_meanwhile[i].first)) {
                const auto meanwhile = m_meanwhile.takeAt(i).second;
                meanwhile();
                break;
            }
        }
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
