#include "platform/forms/readablecolours.h"

#include <QPalette>
#include <QWidget>
#include <cmath>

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

void designedText(QWidget* w, const QColor& designed) {
    QPalette p = w->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor ground = p.color(group, w->backgroundRole());
        p.setColor(group, w->foregroundRole(), readableOn(ground, designed, p.color(group, w->foregroundRole())));
    }
    w->setPalette(p);
}

} // namespace forms
