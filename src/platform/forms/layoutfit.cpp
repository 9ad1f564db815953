#include "platform/forms/layoutfit.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <functional>

namespace forms {

void closeUpRows(QWidget* window, int spacing, int margin) {
    for (QLayout* layout : window->findChildren<QLayout*>()) {
        if (auto* grid = qobject_cast<QGridLayout*>(layout))
            grid->setVerticalSpacing(spacing);
        else if (auto* form = qobject_cast<QFormLayout*>(layout))
            form->setVerticalSpacing(spacing);
        else if (auto* box = qobject_cast<QBoxLayout*>(layout);
                 box && (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop))
            box->setSpacing(spacing);
        QMargins m = layout->contentsMargins();
        m.setTop(qMin(m.top(), margin));
        m.setBottom(qMin(m.bottom(), margin));
        layout->setContentsMargins(m);
    }
}

namespace {

// A desktop's title bar and bottom border; where the window system does not say them yet (before the
// window is first shown), this much is kept for them.
constexpr int kLeastFrameHeight = 34;
constexpr int kLeastFrameWidth = 8;

// The name of the scroll area that holds a window's body once its screen is too short for it.
const char* const kBodyName = "pulmoScreenBody";

// The body of a window that scrolls: as wide as the body needs (it never scrolls sideways), as short as
// a few rows.
class ScrolledBody : public QScrollArea {
public:
    explicit ScrolledBody(QWidget* parent) : QScrollArea(parent) {
        setObjectName(QString::fromLatin1(kBodyName));
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    QSize minimumSizeHint() const override {
        const QWidget* body = widget();
        if (!body)
            return QScrollArea::minimumSizeHint();
        const QSize least = body->minimumSizeHint();
        return {least.width() + barWidth(), std::min(least.height(), 120)};
    }
    QSize sizeHint() const override {
        const QWidget* body = widget();
        if (!body)
            return QScrollArea::sizeHint();
        const QSize hint = body->sizeHint().expandedTo(body->minimumSizeHint());
        return {hint.width() + barWidth(), hint.height()};
    }

private:
    int barWidth() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this); }
};

bool holdsWidget(QLayoutItem* item, const std::function<bool(QWidget*)>& is) {
    if (QWidget* w = item->widget()) {
        const QList<QWidget*> inside = w->findChildren<QWidget*>();
        return is(w) || std::any_of(inside.cbegin(), inside.cend(), is);
    }
    if (QLayout* layout = item->layout()) {
        for (int i = 0; i < layout->count(); ++i) {
            if (holdsWidget(layout->itemAt(i), is))
                return true;
        }
    }
    return false;
}

// Whether a part of the window's layout holds its work: a group of boxes or a list it shows.
bool holdsWork(QLayoutItem* item) {
    return holdsWidget(item, [](QWidget* w) {
        return (qobject_cast<QGroupBox*>(w) || qobject_cast<QAbstractItemView*>(w)) && !w->isHidden();
    });
}

// Puts the window's body into a scroll area in its place in the window's layout; the parts that stay in
// view stay where they are. The order the keyboard goes through the window stays as it was.
bool scrollBody(QWidget* window) {
    if (scrollsBody(window))
        return false;
    // The part of the window that holds its work: a window made of one form is the form.
    QWidget* holder = window;
    auto* top = qobject_cast<QBoxLayout*>(holder->layout());
    while (top && top->count() == 1 && top->itemAt(0)->widget() &&
           qobject_cast<QBoxLayout*>(top->itemAt(0)->widget()->layout())) {
        holder = top->itemAt(0)->widget();
        top = qobject_cast<QBoxLayout*>(holder->layout());
    }
    if (!top)
        return false;
    QList<QPointer<QWidget>> order;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        order << w;
    // The window's own parts that show: a part given a new parent shows again only at a later turn of the
    // events, and the window is measured now.
    QList<QPointer<QWidget>> showing;
    for (QWidget* w : holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isHidden())
            showing << w;
    }
    auto* area = new ScrolledBody(holder);
    auto* body = new QWidget;
    auto* layout = new QBoxLayout(top->direction(), body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(top->spacing());
    // What follows the window's last group or list (its totals, its row of Save, Print and Close; a column
    // of buttons beside the work) stays in view.
    int last = -1;
    for (int i = 0; i < top->count(); ++i) {
        if (holdsWork(top->itemAt(i)))
            last = i;
    }
    int at = -1;
    for (int i = 0; i <= last;) {
        QLayoutItem* item = top->itemAt(i);
        if (at < 0)
            at = i;
        const int stretch = top->stretch(i);
        const Qt::Alignment alignment = item->alignment();
        top->takeAt(i);
        --last;
        if (QWidget* w = item->widget()) {
            delete item;
            layout->addWidget(w, stretch, alignment);
        } else if (QLayout* inner = item->layout()) {
            inner->setParent(nullptr);
            layout->addLayout(inner, stretch);
        } else {
            layout->addItem(item);
        }
    }
    if (at < 0) {
        delete area;
        delete body;
        return false;
    }
    area->setWidget(body);
    top->insertWidget(at, area, 1);
    area->show();
    body->show();
    for (const QPointer<QWidget>& w : std::as_const(showing)) {
        if (w && w->parentWidget() == body)
            w->show();
    }
    QWidget* before = nullptr;
    for (const QPointer<QWidget>& w : std::as_const(order)) {
        if (!w || w->window() != window || w == area || w == body || w == area->viewport())
            continue;
        if (before)
            QWidget::setTabOrder(before, w);
        before = w;
    }
    return true;
}

} // namespace

bool scrollsBody(const QWidget* window) {
    return window->findChild<QScrollArea*>(QString::fromLatin1(kBodyName)) != nullptr;
}

void placeFrame(QWidget* window, const QPoint& at) {
    const bool placed = window->testAttribute(Qt::WA_Moved);
    const bool framed = window->frameGeometry() != window->geometry();
    window->move(at);
    // Shown but not framed yet: the window manager is told that `at` is where the frame goes (a move alone
    // would put the window's inside there, and its title bar above).
    if (!framed && window->testAttribute(Qt::WA_WState_Created) && window->windowHandle())
        window->windowHandle()->setFramePosition(at);
    // A window placed by its dialog (in the middle of its parent) is placed so again at its next showing.
    window->setAttribute(Qt::WA_Moved, placed);
}

bool keepTitleBarOnScreen(QWidget* window) {
    const Qt::WindowType type = window->windowType();
    const QScreen* screen = window->screen();
    if (!screen || !window->isVisible() || (type != Qt::Window && type != Qt::Dialog) ||
        (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return false;
    // Not framed (yet): nothing to look at.
    const QRect frame = window->frameGeometry();
    const QRect area = screen->availableGeometry();
    if (frame == window->geometry() || frame.top() >= area.top())
        return false;
    // Its left edge too, where the screen is wide enough for it.
    const int left = std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - frame.width()));
    placeFrame(window, QPoint(left, area.top()));
    return true;
}

void fitWithinScreen(QWidget* window, const QRect& area) {
    const QSize frame = (window->frameGeometry().size() - window->size()).expandedTo(QSize(kLeastFrameWidth, kLeastFrameHeight));
    const QSize most = (area.size() - frame).expandedTo(window->minimumSizeHint()).expandedTo(window->minimumSize());
    const QSize fitted = window->size().boundedTo(most);
    if (fitted != window->size())
        window->resize(fitted);
}

void fitScreenHeight(QWidget* window, const QRect& area) {
    if (!window->layout() || window->inherits("QMainWindow"))
        return;
    const int frame = std::max(kLeastFrameHeight, window->frameGeometry().height() - window->height());
    const int most = area.height() - frame;
    if (most <= 0)
        return;
    window->layout()->activate();
    if (window->height() > most || window->minimumHeight() > most) {
        if (window->minimumHeight() > most)
            window->setMinimumHeight(std::max(0, most));
        // The least height its layout takes at its width (a label that wraps takes more than its least).
        QLayout* layout = window->layout();
        const int least = std::max(window->minimumSizeHint().height(),
                                   layout->hasHeightForWidth() ? layout->totalMinimumHeightForWidth(window->width()) : 0);
        if (least > most && scrollBody(window))
            window->layout()->activate();
        window->resize(window->width(), most);
        window->layout()->activate();
    }
    // Its bottom on the screen: moved up as far as its top allows.
    const QRect at = window->frameGeometry();
    const int bottom = at.top() + window->height() + frame;
    if (bottom > area.bottom() + 1)
        placeFrame(window, QPoint(at.left(), std::max(area.top(), area.bottom() + 1 - window->height() - frame)));
}

} // namespace forms
