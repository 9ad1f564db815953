#include "platform/forms/readylayer.h"

#include "platform/forms/copyrepainted.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace forms {

ReadyLayer::ReadyLayer(QWidget* widget) : QObject(widget), m_widget(widget) {
    widget->installEventFilter(this);
}

void ReadyLayer::changed() {
    if (m_ready.isNull())
        return;
    m_ready = QPixmap();
    // Its own drawing needs the parent's background beneath it again.
    m_widget->setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_widget->update();
}

bool ReadyLayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_widget)
        return false;
    switch (event->type()) {
    case QEvent::Paint:
        return paint(*static_cast<QPaintEvent*>(event));
    case QEvent::Resize:
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        changed();
        break;
    default:
        break;
    }
    return false;
}

// True when the picture was shown in place of the widget's own drawing.
bool ReadyLayer::paint(const QPaintEvent& event) {
    if (m_making || !m_widget->isVisible()) {
        ++m_drawings;
        return false;
    }
    if (!m_ready.isNull() && (m_ready.deviceIndependentSize().toSize() != m_widget->size() ||
                              m_ready.devicePixelRatio() != m_widget->devicePixelRatioF()))
        changed();
    if (m_ready.isNull()) {
        // Something above the widget asked for a part of it: the picture is made once this drawing is done
        // (a widget cannot be drawn elsewhere while it paints).
        if (!(QRegion(m_widget->rect()) - event.region()).isEmpty() && !m_makeAsked) {
            m_makeAsked = true;
            QTimer::singleShot(0, this, &ReadyLayer::make);
        }
        ++m_drawings;
        return false;
    }
    // Only what is repainted is copied, a rectangle at a time (a shaped window above repaints by its outline,
    // which copied at once would be cut into a piece a row).
    QPainter p(m_widget);
    copyRepainted(p, event.region(), QPoint(), m_ready);
    return true;
}

void ReadyLayer::make() {
    m_makeAsked = false;
    if (!m_ready.isNull() || !m_widget->isVisible())
        return;
    const qreal ratio = m_widget->devicePixelRatioF();
    QPixmap ready(m_widget->size() * ratio);
    ready.setDevicePixelRatio(ratio);
    // What the parent draws beneath the widget, as it draws it there (its background's pattern in place),
    // then the widget's own drawing over it.
    if (QWidget* parent = m_widget->parentWidget())
        parent->render(&ready, QPoint(), QRegion(m_widget->geometry()), QWidget::DrawWindowBackground);
    else
        ready.fill(m_widget->palette().color(m_widget->backgroundRole()));
    m_making = true;
    m_widget->render(&ready, QPoint(), QRegion(), QWidget::DrawChildren);
    m_making = false;
    m_ready = ready;
    m_widget->setAttribute(Qt::WA_OpaquePaintEvent, true);
}

} // namespace forms
