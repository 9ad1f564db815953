#include "platform/forms/readylooks.h"

#include "platform/forms/copyrepainted.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace forms {

ReadyLooks::ReadyLooks(QWidget* widget) : QObject(widget), m_widget(widget) {
    widget->installEventFilter(this);
}

void ReadyLooks::changed() {
    m_looks.clear();
}

bool ReadyLooks::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_widget)
        return false;
    switch (event->type()) {
    case QEvent::Paint:
        return paint(*static_cast<QPaintEvent*>(event));
    case QEvent::PaletteChange:
        // A new colour of a blink: its picture is made now, if it is new, and the repaint that follows shows it.
        if (m_widget->isVisible())
            make();
        break;
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        changed();
        break;
    default:
        break;
    }
    return false;
}

// Everything the widget's drawing depends on besides what it shows: its colours in every group, its size and
// pixel ratio, and the state the style draws it in.
QByteArray ReadyLooks::look() const {
    QByteArray key;
    key.reserve((int(QPalette::NColorGroups) * int(QPalette::NColorRoles) + 8) * int(sizeof(QRgb)));
    const auto add = [&key](auto value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
    const QPalette& palette = m_widget->palette();
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            add(palette.color(QPalette::ColorGroup(group), QPalette::ColorRole(role)).rgba());
    }
    add(m_widget->width());
    add(m_widget->height());
    add(m_widget->devicePixelRatioF());
    quint32 state = 0;
    const auto flag = [&state](bool on) { state = (state << 1) | (on ? 1U : 0U); };
    flag(m_widget->isEnabled());
    flag(m_widget->underMouse());
    flag(m_widget->hasFocus());
    flag(m_widget->isActiveWindow());
    flag(m_widget->window()->testAttribute(Qt::WA_KeyboardFocusChange));
    const auto* button = qobject_cast<const QAbstractButton*>(m_widget);
    flag(button && button->isDown());
    flag(button && button->isChecked());
    const auto* push = qobject_cast<const QPushButton*>(m_widget);
    flag(push && push->isDefault());
    add(state);
    return key;
}

// True when a picture was shown in place of the widget's own drawing.
bool ReadyLooks::paint(const QPaintEvent& event) {
    if (m_making || !m_widget->isVisible()) {
        ++m_drawings;
        return false;
    }
    const auto ready = m_looks.constFind(look());
    if (ready == m_looks.constEnd()) {
        // A look that came otherwise (the pointer over the widget, the widget resized): a widget cannot be drawn
        // elsewhere while it paints, so its picture is made once this drawing is done.
        if (!m_makeAsked) {
            m_makeAsked = true;
            QTimer::singleShot(0, this, &ReadyLooks::make);
        }
        ++m_drawings;
        return false;
    }
    QPainter p(m_widget);
    copyRepainted(p, event.region(), QPoint(), *ready);
    return true;
}

void ReadyLooks::make() {
    m_makeAsked = false;
    if (!m_widget->isVisible())
        return;
    const QByteArray key = look();
    if (m_looks.contains(key))
        return;
    if (m_looks.size() >= kMostLooks)
        m_looks.clear();
    const qreal ratio = m_widget->devicePixelRatioF();
    QPixmap ready(m_widget->size() * ratio);
    ready.setDevicePixelRatio(ratio);
    // What shows beneath the widget where it leaves its ground unfilled, then the widget's own drawing over it.
    if (QWidget* parent = m_widget->parentWidget())
        parent->render(&ready, QPoint(), QRegion(m_widget->geometry()), QWidget::DrawWindowBackground);
    else
        ready.fill(Qt::transparent);
    m_making = true;
    m_widget->render(&ready, QPoint(), QRegion(),
                     m_widget->autoFillBackground() ? QWidget::DrawWindowBackground | QWidget::DrawChildren
                                                    : QWidget::RenderFlags(QWidget::DrawChildren));
    m_making = false;
    m_looks.insert(key, ready);
}

} // namespace forms
