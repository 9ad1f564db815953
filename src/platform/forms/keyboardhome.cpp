#include "platform/forms/keyboardhome.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

namespace forms {

namespace {

// A box the user types in: text, a number or a date, or a list that takes typing; a locked one is not.
bool typesIn(const QWidget* w) {
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return !line->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return !plain->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(w))
        return !text->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return !spin->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->isEditable();
    return false;
}

// Whether the user sees `w` in `window` and the keyboard can reach it there.
bool reachable(const QWidget* window, const QWidget* w) {
    return w && window->isAncestorOf(w) && w->isVisibleTo(window) && w->isEnabled() &&
           (w->focusPolicy() & Qt::TabFocus) != 0;
}

// The line a text box's editor is part of (a list box's or a number box's own line edit) counts as the
// box itself.
const QWidget* boxOf(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p))
            return p;
        if (p->isWindow())
            break;
    }
    return w;
}

class KeyboardHolders : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusIn || !watched->isWidgetType())
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::MouseFocusReason || reason == Qt::PopupFocusReason ||
            reason == Qt::MenuBarFocusReason)
            return false;
        auto* w = static_cast<QWidget*>(watched);
        QWidget* window = w->window();
        if (typesIn(boxOf(w)) || !window || window->testAttribute(Qt::WA_KeyboardFocusChange))
            return false;
        // Drawn as a Tab draws it: the style shows the frame of the control that holds the keyboard.
        window->setAttribute(Qt::WA_KeyboardFocusChange);
        w->update();
        return false;
    }
};

} // namespace

QWidget* firstShownBox(QWidget* window) {
    if (!window)
        return nullptr;
    QWidget* w = window->nextInFocusChain();
    for (int seen = 0; w && w != window && seen < 10000; w = w->nextInFocusChain(), ++seen) {
        if (reachable(window, w) && typesIn(boxOf(w)) && w->window() == window)
            return w;
    }
    return nullptr;
}

void focusShownBox(QWidget* window, QWidget* preferred) {
    if (!window)
        return;
    if (preferred && reachable(window, preferred)) {
        preferred->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (QWidget* box = firstShownBox(window))
        box->setFocus(Qt::OtherFocusReason);
}

void drawEveryKeyboardHolder() {
    static QPointer<KeyboardHolders> every;
    if (every || !QCoreApplication::instance() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    every = new KeyboardHolders;
    every->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(every);
}

} // namespace forms

namespace {

// Every application of the program, and every test's, draws the control that holds the keyboard.
void drawKeyboardHoldersFromTheStart() {
    forms::drawEveryKeyboardHolder();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(drawKeyboardHoldersFromTheStart)
