/*
 * Wraps the application's current style in a proxy that changes two behaviours and passes every
 * other request to the base style. Asked for a tool bar extension icon without an option, the
 * proxy returns an icon whose engine asks the base style only when the icon is first painted,
 * sized or queried. When a menu bar item is selected and its widget has focus, the proxy draws
 * that item from a copy of its option with the sunken state added. `useProgramStyle` installs the
 * proxy once.
 */
#include "platform/forms/programstyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionMenuItem>
#include <QWidget>

namespace forms {

namespace {

// An icon of the base style, asked of it the first time anything about it is wanted.
class DeferredIconEngine : public QIconEngine {
public:
    // Qt's pointers that clear themselves hold no const object; nothing here changes either.
    DeferredIconEngine(QStyle* style, QStyle::StandardPixmap which, const QWidget* widget)
        : m_style(style), m_which(which), m_widget(const_cast<QWidget*>(widget)) {}

    // The copy takes the icon and the flag as they stand: a copy made after the first request
    // never asks the style again, while one made before asks on its own.
    QIconEngine* clone() const override {
        auto* copy = new DeferredIconEngine(m_style, m_which, m_widget);
        copy->m_icon = m_icon;
        copy->m_made = m_made;
        return copy;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const QPaintDevice* device = painter->device();
        // Without a paint device, the application's pixel ratio is used; the pixmap is then scaled
        // into `rect`.
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, icon().pixmap(rect.size(), ratio, mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, 1.0, mode, state);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        // Treats `size` as device pixels: at scale 2, a 32×32 request asks for a 16×16 icon at
        // ratio 2.
        return icon().pixmap(size / scale, scale, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }

    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override {
        icon().addPixmap(pixmap, mode, state);
    }

    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        icon().addFile(fileName, size, mode, state);
    }

    QString key() const override { return QStringLiteral("pulmo-deferred"); }
    QString iconName() override { return icon().name(); }
    bool isNull() override { return icon().isNull(); }

private:
    // `m_made` is set before the style is asked, so a null result, or a style already deleted, is
    // never asked again.
    QIcon& icon() {
        if (!m_made) {
            m_made = true;
            if (m_style)
                m_icon = m_style->standardIcon(m_which, nullptr, m_widget);
        }
        return m_icon;
    }

    // These pointers clear themselves if the style or widget is deleted first; a cleared widget
    // reaches `standardIcon` as null.
    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    QPointer<QWidget> m_widget;
    QIcon m_icon;
    bool m_made = false;
};

} // namespace

ProgramStyle::ProgramStyle(QStyle* style) : QProxyStyle(style) {
    // The proxy reports the base style's name.
    setObjectName(baseStyle()->objectName());
}

QIcon ProgramStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const {
    // A menu bar asks with no option; an icon asked with one (a tool bar's) is made as asked.
    if (!option &&
        (standardIcon == SP_ToolBarHorizontalExtensionButton || standardIcon == SP_ToolBarVerticalExtensionButton))
        return QIcon(new DeferredIconEngine(baseStyle(), standardIcon, widget));
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

void ProgramStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    // The option is copied, so the caller's option keeps its state.
    if (element == CE_MenuBarItem && (option->state & State_Selected) && widget && widget->hasFocus()) {
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            QStyleOptionMenuItem marked(*item);
            marked.state |= State_Sunken;
            QProxyStyle::drawControl(element, &marked, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void useProgramStyle() {
    // A second call adds no second proxy.
    if (qobject_cast<ProgramStyle*>(QApplication::style()))
        return;
    // The proxy takes over the old style; `setStyle` gives the proxy to the application.
    QApplication::setStyle(new ProgramStyle(QApplication::style()));
}

} // namespace forms
