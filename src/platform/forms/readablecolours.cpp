#include "platform/forms/readablecolours.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QWidget>
#include <cmath>
#include <utility>

namespace forms {

namespace {

double luminance(const QColor& c) {
    const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

QColor mix(const QColor& from, const QColor& to, double t) {
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t));
}

} // namespace

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor& ground, const QColor& designed, const QColor& plain) {
    // A little over the least, so that rounding in the drawing never takes it under.
    constexpr double kAim = kReadableContrast + 0.2;
    if (contrast(designed, ground) >= kAim)
        return designed;
    if (contrast(plain, ground) >= kAim) {
        constexpr int kSteps = 20;
        for (int step = 1; step <= kSteps; ++step) {
            const QColor moved = mix(designed, plain, double(step) / kSteps);
            if (contrast(moved, ground) >= kAim)
                return moved;
        }
    }
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return contrast(black, ground) >= contrast(white, ground) ? black : white;
}

namespace {

// Keeps a widget's text, or its ground, in its designed colour as far as it reads: chosen again when the
// palette around the widget changes (the desktop's turned dark, the ground under it painted).
class DesignedColour : public QObject {
public:
    enum class Part { Text, Ground };

    DesignedColour(QWidget* w, Part part) : QObject(w), m_widget(w), m_part(part) {
        setObjectName(nameOf(part));
        w->installEventFilter(this);
    }

    static QString nameOf(Part part) {
        return part == Part::Text ? QStringLiteral("designedText") : QStringLiteral("designedGround");
    }

    void use(const QColor& designed) {
        m_designed = designed;
        apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // As it shows, in the palette of the moment (a window made before the desktop's palette changed).
        if (watched == m_widget && event->type() == QEvent::Show) {
            apply();
            return false;
        }
        if (watched == m_widget && !m_applying &&
            (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange ||
             event->type() == QEvent::ParentChange) &&
            !std::exchange(m_asked, true))
            // Once the palettes around it have changed too (a new palette reaches a window's widgets one by one).
            QMetaObject::invokeMethod(this, [this] {
                m_asked = false;
                apply();
            }, Qt::QueuedConnection);
        return false;
    }

private:
    void apply() {
        m_applying = true;
        // The ground and the plain text are those the widget takes from where it stands, whatever colour was
        // chosen before.
        QWidget* w = m_widget;
        const QPalette around = w->parentWidget() ? w->parentWidget()->palette() : QApplication::palette(w);
        QPalette p = w->palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            const QColor ground = around.color(group, w->backgroundRole());
            const QColor text = around.color(group, w->foregroundRole());
            if (m_part == Part::Text)
                p.setColor(group, w->foregroundRole(), readableOn(ground, m_designed, text));
            else
                // The ground moved towards the palette's own as far as the palette's text needs to read on it.
                p.setColor(group, w->backgroundRole(), m_designed.isValid() ? readableOn(text, m_designed, ground) : ground);
        }
        w->setPalette(p);
        m_applying = false;
    }

    QWidget* m_widget;
    Part m_part;
    QColor m_designed;
    bool m_applying = false;
    bool m_asked = false;
};

void useDesigned(QWidget* w, DesignedColour::Part part, const QColor& designed) {
    auto* keeper = w->findChild<DesignedColour*>(DesignedColour::nameOf(part), Qt::FindDirectChildrenOnly);
    if (!keeper)
        keeper = new DesignedColour(w, part);
    keeper->use(designed);
}

} // namespace

void designedText(QWidget* w, const QColor& designed) {
    useDesigned(w, DesignedColour::Part::Text, designed);
}

void designedGround(QWidget* w, const QColor& designed) {
    useDesigned(w, DesignedColour::Part::Ground, designed);
}

} // namespace forms
