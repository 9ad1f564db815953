#include "platform/forms/wholeboxes.h"

#include "platform/forms/layoutfit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QTimer>
#include <algorithm>

namespace forms {

namespace {

// A desktop draws borders around a window; where the window system does not say them yet (before the
// window is first shown), this much is kept for them.
constexpr int kLeastFrame = 8;

// What a box keeps of its own: its designed least and most widths and its own tip.
const char* const kDesignedLeast = "pulmoDesignedLeastWidth";
const char* const kDesignedMost = "pulmoDesignedMostWidth";
const char* const kOwnTip = "pulmoOwnToolTip";
// Set while the box stands at its first letter because the program put its value there.
const char* const kAtStart = "pulmoShownFromStart";
// How often a window's title bar was brought onto the screen since the window last showed, and how often it
// may be (a window manager that keeps putting the window back is not fought).
const char* const kTitleBarMoves = "pulmoTitleBarMoves";
constexpr int kMostTitleBarMoves = 3;

bool holds(const QLayout* layout, const QWidget* w) {
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w || holds(item->layout(), w))
            return true;
    }
    return false;
}

// Whether the box's place is its parent's layout's to give (a box the program places over a grid's cell
// is not).
bool laidOut(const QLineEdit* box) {
    const QWidget* parent = box->parentWidget();
    return parent && holds(parent->layout(), box);
}

// A box of its own, laid out in its window: not the line of a list box, a number box or a date box, nor a
// password's, nor an editor the program places over a grid's cell (what it holds is being typed).
bool followed(const QLineEdit* box) {
    const QWidget* parent = box->parentWidget();
    return box->echoMode() == QLineEdit::Normal && !qobject_cast<const QAbstractSpinBox*>(parent) &&
           !qobject_cast<const QComboBox*>(parent) && laidOut(box);
}

bool cutShort(const QLineEdit* box) {
    return !box->text().isEmpty() && boxNeeds(box) > boxRoom(box);
}

// The box's tip: its value whole while the box cannot show it, its own tip otherwise.
void tipWhole(QLineEdit* box) {
    if (!box->property(kOwnTip).isValid())
        box->setProperty(kOwnTip, box->toolTip());
    const QString tip = cutShort(box) ? box->text() : box->property(kOwnTip).toString();
    if (box->toolTip() != tip)
        box->setToolTip(tip);
}

// A box the user is not in shows its value from its first letter.
void showFromStart(QLineEdit* box) {
    if (box->hasFocus() || box->text().isEmpty())
        return;
    if (box->cursorPosition() != 0 || box->hasSelectedText())
        box->setCursorPosition(0);
    box->setProperty(kAtStart, true);
}

// The window's layout made to see a box's new width at once (each layout between them would tell the next
// one up only at a later turn of the events).
void settle(QWidget* box) {
    for (QWidget* w = box; w && !w->isWindow(); w = w->parentWidget())
        w->updateGeometry();
    // The layouts under a scrolling body are not told by the window's own layout: every layout of the
    // window measures again.
    if (scrollsBody(box->window())) {
        for (QLayout* layout : box->window()->findChildren<QLayout*>()) {
            layout->invalidate();
            if (QWidget* w = layout->parentWidget(); w && !w->isWindow())
                w->updateGeometry();
        }
        for (QWidget* w : box->window()->findChildren<QAbstractScrollArea*>())
            w->updateGeometry();
    }
    // Each layout that sees a change asks the one above it by an event of its own: as many turns as there
    // are layouts between the box and its window.
    for (QWidget* w = box; w; w = w->parentWidget()) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (w->isWindow())
            break;
    }
    QLayout* top = box->window()->layout();
    top->invalidate();
    top->activate();
}

// A value a clerk reads whole or not at all: a number, a date, a code, a few characters with no words to
// them. Its box is never narrower than it needs, whatever the other boxes' values.
bool shortValue(const QString& text) {
    const QString value = text.trimmed();
    constexpr int kShortest = 12;
    constexpr int kLongestWithFigures = 24;
    return value.size() <= kShortest ||
           (value.size() <= kLongestWithFigures && std::any_of(value.begin(), value.end(), [](QChar c) {
                return c.isDigit();
            }));
}

// A box's share of its window's room: its designed least and most widths, what its value needs, and whether
// that value is a short one.
struct Share {
    QLineEdit* box;
    int least;
    int most;
    int needs;
    bool whole;
};

void setWidth(const Share& s, int width) {
    const int w = std::max(s.least, width);
    s.box->setMaximumWidth(std::max(s.most, w));
    s.box->setMinimumWidth(w);
}

// The boxes of a window that show a value, each with its share, their widths set back to the designed ones.
QList<Share> sharesOf(QWidget* window) {
    QList<Share> shares;
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (box->window() != window || !box->isVisibleTo(window) || !followed(box))
            continue;
        if (!box->property(kDesignedLeast).isValid()) {
            box->setProperty(kDesignedLeast, box->minimumWidth());
            box->setProperty(kDesignedMost, box->maximumWidth());
        }
        const Share s{box, box->property(kDesignedLeast).toInt(), box->property(kDesignedMost).toInt(),
                      box->width() - boxRoom(box) + boxNeeds(box), shortValue(box->text())};
        setWidth(s, s.least);
        shares << s;
    }
    return shares;
}

// The room the screen allows shared among the window's boxes by need: every short value whole; each longer
// value as much as it needs up to a share the same for all of them (as large as the window, within `most`,
// allows); then what is left, longest value first. A value longer than its share shows from its first
// letter (see showFromStart).
void shareRoom(QWidget* window, int most) {
    QList<Share> shares = sharesOf(window);
    if (shares.isEmpty())
        return;
    // The widths tried on the way are measured, not given to the window: a window the user sees would be
    // sized to each of them in turn (as wide as a long value whole, for one), and a window manager told so
    // may still be doing it after the last.
    QLayout* top = window->layout();
    const QLayout::SizeConstraint constraint = top->sizeConstraint();
    top->setSizeConstraint(QLayout::SetNoConstraint);
    const auto measured = qScopeGuard([top, constraint] { top->setSizeConstraint(constraint); });
    QList<Share> longer;
    for (const Share& s : std::as_const(shares)) {
        if (s.whole)
            setWidth(s, s.needs);
        else
            longer << s;
    }
    const auto fits = [window, most, box = shares.first().box] {
        settle(box);
        return window->minimumSizeHint().width() <= most;
    };
    const auto capAt = [&longer](int cap) {
        for (const Share& s : std::as_const(longer))
            setWidth(s, std::min(s.needs, cap));
    };
    int widest = 0;
    for (const Share& s : std::as_const(longer))
        widest = std::max(widest, s.needs);
    // The largest share every longer value may have.
    capAt(widest);
    if (fits())
        return;
    int lo = 0;
    int hi = widest;
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        capAt(mid);
        (fits() ? lo : hi) = mid;
    }
    capAt(lo);
    // What the share leaves, to the longest value first.
    std::stable_sort(longer.begin(), longer.end(), [](const Share& a, const Share& b) { return a.needs > b.needs; });
    for (const Share& s : std::as_const(longer)) {
        if (s.needs <= lo)
            break;
        int low = std::max(lo, s.least);
        int high = s.needs + 1;
        while (high - low > 1) {
            const int mid = (low + high) / 2;
            setWidth(s, mid);
            (fits() ? low : high) = mid;
        }
        setWidth(s, low);
    }
    settle(shares.first().box);
}

// Shares a window's room among its boxes, within its screen, and sizes the window to what they take.
// A window not yet shown keeps its middle where it was placed; one the user sees keeps its left edge.
void growWindow(QWidget* window, bool showing) {
    if (!window->layout() || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const int frame = std::max(kLeastFrame, window->frameGeometry().width() - window->width());
    const int most = std::min(area.width() - frame, window->maximumWidth());
    const int widthBefore = window->width();
    window->layout()->activate();
    // A window taller than its screen scrolls its body first: its boxes then share what the scroll bar leaves.
    fitScreenHeight(window, area);
    shareRoom(window, most);
    // As wide as its boxes need, never wider than the screen allows (a work window designed wider than a
    // small screen is made as narrow as its layout lets it be; the main window sizes itself to its screen).
    const int least = window->minimumSizeHint().width();
    const int narrowest = window->inherits("QMainWindow") ? widthBefore : least;
    const int width = std::min(std::max(least, widthBefore), std::max(most, narrowest));
    if (width != window->width())
        window->resize(width, window->height());
    window->layout()->activate();
    if (window->width() != widthBefore) {
        QPoint at = window->frameGeometry().topLeft();
        if (showing)
            at.rx() -= (window->width() - widthBefore) / 2;
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - window->width() - frame)));
        placeFrame(window, at);
    }
    // No taller than the screen at its new width either.
    fitScreenHeight(window, area);
}

// Grows a window to show its boxes' values, then sets each box's tip and the place it shows its value from.
void growToShowBoxes(QWidget* window, bool showing) {
    if (!window || (!window->isVisible() && !showing))
        return;
    growWindow(window, showing);
    // A window that shows puts every value it was given before at its first letter (the boxes are followed
    // from the moment the window first shows them).
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (box->window() == window && followed(box)) {
            tipWhole(box);
            if ((showing ? !box->isModified() : box->property(kAtStart).toBool()) ||
                (!box->hasFocus() && cutShort(box)))
                showFromStart(box);
        }
    }
}

// The boxes of the application: each box's value shown from its start as the program puts it there, and
// each window grown as it shows and as its boxes' values change.
class WholeBoxes : public QObject {
public:
    void follow(QLineEdit* box) {
        if (m_followed.contains(box))
            return;
        m_followed.insert(box);
        connect(box, &QObject::destroyed, this, [this, box] { m_followed.remove(box); });
        const QPointer<QLineEdit> guarded(box);
        connect(box, &QLineEdit::textChanged, this, [this, guarded] {
            if (!guarded || !followed(guarded))
                return;
            // A value the program put there (the user's typing marks the box as changed).
            if (!guarded->isModified()) {
                m_homing = true;
                showFromStart(guarded);
                m_homing = false;
            }
            growLater(guarded->window());
        });
        connect(box, &QLineEdit::cursorPositionChanged, this, [this, guarded] {
            if (guarded && !m_homing)
                guarded->setProperty(kAtStart, false);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType())
            return false;
        switch (event->type()) {
        case QEvent::Polish:
            if (auto* box = qobject_cast<QLineEdit*>(watched))
                follow(box);
            break;
        case QEvent::Show:
            if (static_cast<QWidget*>(watched)->isWindow()) {
                watched->setProperty(kTitleBarMoves, 0);
                growToShowBoxes(static_cast<QWidget*>(watched), true);
            }
            break;
        // The window system says where a window went, or hands it the keyboard: by then it has framed it.
        case QEvent::Move:
        case QEvent::WindowActivate:
            if (static_cast<QWidget*>(watched)->isWindow())
                titleBarLater(static_cast<QWidget*>(watched));
            break;
        case QEvent::Resize:
            resized(qobject_cast<QLineEdit*>(watched));
            break;
        case QEvent::FocusIn:
            enter(qobject_cast<QLineEdit*>(watched), static_cast<QFocusEvent*>(event)->reason());
            break;
        case QEvent::FocusOut:
            leave(qobject_cast<QLineEdit*>(watched), static_cast<QFocusEvent*>(event)->reason());
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The user comes into a box the program filled. A value the box shows whole keeps the cursor where a box
    // filled by the program has it, after the value, so that what is typed goes on from there; one longer
    // than the box is selected whole from its first letter, which stays in sight (what is typed replaces it,
    // as after a Tab).
    void enter(QLineEdit* box, Qt::FocusReason reason) {
        if (!box || !m_followed.contains(box) || !box->property(kAtStart).toBool())
            return;
        box->setProperty(kAtStart, false);
        if (reason == Qt::MouseFocusReason || box->hasSelectedText() || box->cursorPosition() != 0)
            return;
        m_homing = true;
        const int length = int(box->text().size());
        if (cutShort(box))
            box->setSelection(length, -length);
        else
            box->end(false);
        m_homing = false;
    }

    // A box made narrower or wider (its window's width changed, or its share): a box the user is not in that
    // can no longer show its value whole shows it from its first letter, whole in its tip.
    void resized(QLineEdit* box) {
        if (!box || !m_followed.contains(box) || !followed(box))
            return;
        tipWhole(box);
        if (box->hasFocus() || !cutShort(box))
            return;
        m_homing = true;
        showFromStart(box);
        m_homing = false;
    }

    // The user leaves a box that cannot show its value whole: it shows it from its first letter again.
    void leave(QLineEdit* box, Qt::FocusReason reason) {
        if (!box || !m_followed.contains(box) || !followed(box) || reason == Qt::ActiveWindowFocusReason ||
            reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason || !cutShort(box))
            return;
        // The box loses the keyboard after this event: its cursor is set once it has.
        const QPointer<QLineEdit> guarded(box);
        QTimer::singleShot(0, this, [this, guarded] {
            if (!guarded || guarded->hasFocus())
                return;
            m_homing = true;
            showFromStart(guarded);
            m_homing = false;
        });
    }

    // Once the events of the moment are done (a load fills many boxes at once).
    void growLater(QWidget* raw) {
        if (!raw || m_growing.contains(raw))
            return;
        m_growing.insert(raw);
        QTimer::singleShot(0, this, [this, raw, window = QPointer<QWidget>(raw)] {
            m_growing.remove(raw);
            growToShowBoxes(window, false);
        });
    }

    // Once the events of the moment are done, a framed window's title bar brought onto its screen (see
    // keepTitleBarOnScreen): a window grown or moved before the window manager framed it may stand with its
    // title bar above the screen, and a size asked for meanwhile may put it back there.
    void titleBarLater(QWidget* raw) {
        if (m_placing.contains(raw))
            return;
        m_placing.insert(raw);
        QTimer::singleShot(0, this, [this, raw, window = QPointer<QWidget>(raw)] {
            m_placing.remove(raw);
            if (!window)
                return;
            const int moves = window->property(kTitleBarMoves).toInt();
            if (moves < kMostTitleBarMoves && keepTitleBarOnScreen(window))
                window->setProperty(kTitleBarMoves, moves + 1);
        });
    }

    QSet<QLineEdit*> m_followed;
    QSet<QWidget*> m_growing;
    QSet<QWidget*> m_placing;
    bool m_homing = false;
};

} // namespace

int boxRoom(const QLineEdit* box) {
    const int frame = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box) : 0;
    const QMargins margins = box->textMargins();
    int room = box->width() - 2 * frame - margins.left() - margins.right() - 4;
    for (const QAbstractButton* inside : box->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        room -= inside->isVisibleTo(box) ? inside->width() + 3 : 0;
    return room;
}

int boxNeeds(const QLineEdit* box) {
    return box->fontMetrics().horizontalAdvance(box->text());
}

void showEveryBoxWhole() {
    static QPointer<WholeBoxes> every;
    if (every || !QCoreApplication::instance() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    every = new WholeBoxes;
    every->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(every);
}

} // namespace forms

namespace {

// Every application of the program, and every test's, shows its boxes' values whole from its start.
void showBoxesFromTheStart() {
    forms::showEveryBoxWhole();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(showBoxesFromTheStart)
